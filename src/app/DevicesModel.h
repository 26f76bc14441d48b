// The Devices window's table: every use of the cross-reference, with its device's findings.
#pragma once

#include "document/CrossReference.h"

#include <QAbstractTableModel>

#include <vector>

namespace torvale {

class DevicesModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { DeviceColumn, RowColumn, ColumnColumn, RoleColumn, CheckColumn, ColumnCount };

    explicit DevicesModel(QObject* parent);

    // The table shows this cross-reference from now on.
    void Show(CrossReference reference);
    const CrossReference& Reference() const { return reference_; }
    // The use a table row shows.
    const DeviceUse& UseAt(int row) const { return reference_.uses[static_cast<std::size_t>(row)]; }
    // The words of the Check column for a use's device: "double coil", "never written", ...
    QString CheckText(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    CrossReference reference_;
    // For each use, the findings of its device (indexes into reference_.findings).
    std::vector<std::pair<int, int>> findingsOf_;
};

} // namespace torvale
