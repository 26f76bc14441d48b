// The Devices window's table: every use of the cross-reference, with its device's findings.
#include "app/DevicesModel.h"

#include <QColor>

#include <algorithm>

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

DevicesModel::DevicesModel(QObject* parent, const DeviceComments& comments)
    : QAbstractTableModel(parent), comments_(comments) {}

const DeviceUse* DevicesModel::UseAt(int row) const {
    if (row < 0 || row >= static_cast<int>(reference_.uses.size())) return nullptr;
    return &reference_.uses[static_cast<std::size_t>(row)];
}

Device DevicesModel::DeviceAt(int row) const {
    if (const DeviceUse* use = UseAt(row)) return use->device;
    return onlyCommented_[static_cast<std::size_t>(row) - reference_.uses.size()];
}

void DevicesModel::ShowComments() {
    if (rowCount() > 0)
        emit dataChanged(index(0, CommentColumn), index(rowCount() - 1, CommentColumn));
}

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
    onlyCommented_.clear();
    const auto& uses = reference_.uses;
    for (const auto& [device, comment] : comments_.byDevice) {
        const auto at = std::lower_bound(uses.begin(), uses.end(), device,
                                         [](const DeviceUse& use, const Device& wanted) {
                                             return DeviceBefore(use.device, wanted);
                                         });
        if (at == uses.end() || !(at->device == device)) onlyCommented_.push_back(device);
    }
    endResetModel();
}

QString DevicesModel::CheckText(int row) const {
    if (!UseAt(row)) return {};
    const auto [first, end] = findingsOf_[static_cast<std::size_t>(row)];
    QString text;
    for (int f = first; f < end; ++f) {
        if (!text.isEmpty()) text += ", ";
        text += CheckWords(reference_.findings[static_cast<std::size_t>(f)]);
    }
    return text;
}

int DevicesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(reference_.uses.size() + onlyCommented_.size());
}

int DevicesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DevicesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const DeviceUse* use = UseAt(index.row());
    const Device device = DeviceAt(index.row());
    if (role == Qt::ForegroundRole) {
        if (!use) return QColor(Qt::gray);
        const auto [first, end] = findingsOf_[static_cast<std::size_t>(index.row())];
        return first < end ? QColor(192, 0, 0) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::EditRole) return {};
    switch (index.column()) {
    case DeviceColumn:
        return QString::fromLatin1(device.Name());
    case RowColumn:
        return use ? QVariant(use->row) : QVariant();
    case ColumnColumn:
        return use ? QVariant(use->column) : QVariant();
    case RoleColumn:
        return use ? QString::fromLatin1(RoleText(*use)) : QString("not used");
    case CommentColumn: {
        const std::string* comment = CommentOf(comments_, device);
        return comment ? QString::fromUtf8(*comment) : QString();
    }
    case CheckColumn:
        return CheckText(index.row());
    }
    return {};
}

Qt::ItemFlags DevicesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == CommentColumn) flags |= Qt::ItemIsEditable;
    return flags;
}

bool DevicesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != CommentColumn || index.row() >= rowCount())
        return false;
    emit CommentEdited(DeviceAt(index.row()), value.toString().toUtf8().toStdString());
    return true;
}

QVariant DevicesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const headers[] = {"Device", "Row", "Column", "Role", "Comment", "Check"};
    return section >= 0 && section < ColumnCount ? QString(headers[section]) : QVariant();
}

} // namespace torvale
