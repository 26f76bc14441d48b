// MainWindow's device comments: the file beside the program read with it, written with it when
// they changed, and a comment typed in the Devices window.
#include "app/MainWindow.h"

#include "app/DevicesWindow.h"
#include "document/Error.h"
#include "io/FileIO.h"

#include <QFileInfo>

namespace torvale {
namespace {

std::string FileTitle(const std::string& name) {
    return QFileInfo(QString::fromLocal8Bit(name)).fileName().toLocal8Bit().toStdString();
}

} // namespace

void MainWindow::LoadComments(const std::string& programName) {
    ClearComments();
    const std::string name = CommentsFileName(programName);
    state_.commentsFile = name;
    if (!FileExists(name)) return;
    try {
        const Bytes bytes = ReadWholeFile(name);
        const CommentsRead read = ReadComments(std::string(bytes.begin(), bytes.end()));
        state_.comments = state_.savedComments = read.comments;
        CommentsShown();
        if (!read.problems.empty()) {
            std::string text = FileTitle(name) + ":";
            for (const std::string& problem : read.problems)
                text += "\n" + problem;
            prompts_.Inform(this, text, "Device comments");
        }
    } catch (const TorvaleError& error) {
        prompts_.ShowError(this, error.what(), "Device comments");
    }
}

void MainWindow::SaveComments(const std::string& programName) {
    const std::string name = CommentsFileName(programName);
    // Saved under the same name as before and unchanged: the file is left alone.
    if (name == state_.commentsFile && state_.comments == state_.savedComments) return;
    try {
        const std::string text = CommentsText(state_.comments);
        std::optional<std::string> onDisk;
        if (FileExists(name)) {
            const Bytes bytes = ReadWholeFile(name);
            onDisk.emplace(bytes.begin(), bytes.end());
        }
        if (CommentsNeedWriting(onDisk, text))
            WriteFileAtomically(name, Bytes(text.begin(), text.end()));
        state_.savedComments = state_.comments;
        state_.commentsFile = name;
    } catch (const TorvaleError& error) {
        prompts_.ShowError(
            this, "The program is saved, its device comments are not: " + std::string(error.what()),
            "Device comments");
    }
}

void MainWindow::CommentsShown() {
    if (devicesWindow_) devicesWindow_->CommentsChanged();
    ShowLiveValues();
}

void MainWindow::ClearComments() {
    state_.comments = state_.savedComments = {};
    state_.commentsFile.clear();
    CommentsShown();
}

QString MainWindow::CommentTipAt(QPoint surfacePoint) const {
    EditorState at = state_.editor;
    at.CursorCol = at.CursorRow = -1;
    HitTest(at, surfacePoint.x(), surfacePoint.y());
    if (at.CursorCol < 0 || at.CursorRow < 0) return {};
    return QString::fromUtf8(CellCommentText(state_.LadderRows, state_.editor, at.CursorRow,
                                             at.CursorCol, state_.comments));
}

void MainWindow::SetDeviceComment(const Device& device, const std::string& comment) {
    SetComment(state_.comments, device, comment);
    CommentsShown();
    ShowHistoryState();
}

} // namespace torvale
