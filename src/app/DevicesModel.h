// The Devices window's table: every use of the cross-reference, with its device's findings.
#pragma once

#include "document/CrossReference.h"
#include "files/DeviceComments.h"

#include <QAbstractTableModel>

#include <vector>

namespace torvale {

class DevicesModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        DeviceColumn,
        RowColumn,
        ColumnColumn,
        RoleColumn,
        CommentColumn,
        CheckColumn,
        ColumnCount
    };

    // The comments are read as they are at each paint; they live as long as the model.
    DevicesModel(QObject* parent, const DeviceComments& comments);

    // The table shows this cross-reference from now on: its uses, then the devices
    // that have a comment but no place in the ladder.
    void Show(CrossReference reference);
    const CrossReference& Reference() const { return reference_; }
    // The use a table row shows; none for a device that is only commented.
    const DeviceUse* UseAt(int row) const;
    Device DeviceAt(int row) const;
    // A comment changed: the Comment column shows it.
    void ShowComments();
    // The words of the Check column for a use's device: "double coil", "never written", ...
    QString CheckText(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  signals:
    // The user typed a comment for the device (UTF-8; empty takes it away).
    void CommentEdited(const Device& device, const std::string& comment);

  private:
    const DeviceComments& comments_;
    CrossReference reference_;
    std::vector<Device> onlyCommented_;
    // For each use, the findings of its device (indexes into reference_.findings).
    std::vector<std::pair<int, int>> findingsOf_;
};

} // namespace torvale
