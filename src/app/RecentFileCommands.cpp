// MainWindow's recent files in the File menu: kept in the settings, opened as Open opens a file.
#include "app/MainWindow.h"

#include "app/Settings.h"
#include "files/RecentFiles.h"
#include "io/FileIO.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace torvale {
namespace {

// Long names keep their start and their file name.
QString MenuName(const QString& path) {
    constexpr int Longest = 64;
    if (path.size() <= Longest) return path;
    return path.left(Longest / 2 - 2) + "..." + path.right(Longest / 2 - 1);
}

} // namespace

std::vector<std::string> MainWindow::RecentFiles() const {
    std::vector<std::string> files;
    for (const QString& name : settings_.Value(setting::RecentFiles))
        files.push_back(name.toLocal8Bit().toStdString());
    return files;
}

void MainWindow::RememberRecentFile(const std::string& name) {
    const std::string absolute =
        QFileInfo(QString::fromLocal8Bit(name)).absoluteFilePath().toLocal8Bit().toStdString();
    QStringList names;
    for (const std::string& file : WithRecentFile(RecentFiles(), absolute))
        names.push_back(QString::fromLocal8Bit(file));
    settings_.SetValue(setting::RecentFiles, names);
    ShowRecentFiles();
}

void MainWindow::ShowRecentFiles() {
    const std::vector<std::string> files = RecentFiles();
    recentSeparator_->setVisible(!files.empty());
    for (int i = 0; i < static_cast<int>(RecentFileLimit); ++i) {
        QAction* item = Action("RecentFile" + std::to_string(i + 1));
        const bool used = i < static_cast<int>(files.size());
        item->setVisible(used);
        if (!used) continue;
        const QString path = QDir::toNativeSeparators(QString::fromLocal8Bit(files[i]));
        item->setText(QString("&%1 %2").arg(i + 1).arg(MenuName(path).replace('&', "&&")));
        item->setStatusTip(path);
    }
}

void MainWindow::OpenRecentFile(int index) {
    const std::vector<std::string> files = RecentFiles();
    if (index < 0 || index >= static_cast<int>(files.size())) return;
    const std::string name = files[static_cast<std::size_t>(index)];
    if (!FileExists(name)) {
        QStringList names;
        for (const std::string& file : WithoutRecentFile(files, name))
            names.push_back(QString::fromLocal8Bit(file));
        settings_.SetValue(setting::RecentFiles, names);
        ShowRecentFiles();
        prompts_.Inform(
            this, "'" + name + "': " + NoFileReason(name) + "; it is taken off the recent files.",
            "Recent files");
        return;
    }
    LoadProgramFile(name);
}

} // namespace torvale
