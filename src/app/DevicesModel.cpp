// The Devices window's table: every use of the cross-reference, with its device's findings.
#include "app/DevicesModel.h"

#include <QColor>

namespace torvale {
namespace {

QString CheckWords(const Finding& finding) {
    switch (finding.kind) {
    case FindingKind::DoubleCoil:
        return QString("coil in %1 places").arg(finding.items.size());
    case FindingKind::NeverWritten:
        return "never written";
    case FindingKind::Presets: {
        QString words = "presets";
        for (const std::string& preset : finding.items)
            words += ' ' + QString::fromLatin1(preset);
        return words;
    }
    }
    return {};
}

} // namespace

DevicesModel::DevicesModel(QObject* parent) : QAbstractTableModel(parent) {}

void DevicesModel::Show(CrossReference reference) {
    beginResetModel();
    reference_ = std::move(reference);
    // Uses and findings are both in device order: one walk pairs them.
    findingsOf_.assign(reference_.uses.size(), {0, 0});
    const auto& findings = reference_.findings;
    std::size_t finding = 0;
    for (std::size_t use = 0; use < reference_.uses.size(); ++use) {
        const Device& device = reference_.uses[use].device;
        while (finding < findings.size() && DeviceBefore(findings[finding].device, device))
            ++finding;
        std::size_t end = finding;
        while (end < findings.size() && findings[end].device == device)
            ++end;
        findingsOf_[use] = {static_cast<int>(finding), static_cast<int>(end)};
    }
    endResetModel();
}

QString DevicesModel::CheckText(int row) const {
    const auto [first, end] = findingsOf_[static_cast<std::size_t>(row)];
    QString text;
    for (int f = first; f < end; ++f) {
        if (!text.isEmpty()) text += ", ";
        text += CheckWords(reference_.findings[static_cast<std::size_t>(f)]);
    }
    return text;
}

int DevicesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(reference_.uses.size());
}

int DevicesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DevicesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const DeviceUse& use = UseAt(index.row());
    if (role == Qt::ForegroundRole) {
        const auto [first, end] = findingsOf_[static_cast<std::size_t>(index.row())];
        return first < end ? QColor(192, 0, 0) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
    case DeviceColumn:
        return QString::fromLatin1(use.device.Name());
    case RowColumn:
        return use.row;
    case ColumnColumn:
        return use.column;
    case RoleColumn:
        return QString::fromLatin1(RoleText(use));
    case CheckColumn:
        return CheckText(index.row());
    }
    return {};
}

QVariant DevicesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const headers[] = {"Device", "Row", "Column", "Role", "Check"};
    return section >= 0 && section < ColumnCount ? QString(headers[section]) : QVariant();
}

} // namespace torvale
