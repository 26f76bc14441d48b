// MainWindow's build and program commands: the ladder built into the instruction list,
// and the last build's byte code placed into a copy of the runtime core.
#include "app/MainWindow.h"

#include "app/InstructionListWindow.h"
#include "compiler/Build.h"
#include "compiler/MessageMeaning.h"
#include "document/Error.h"
#include "document/Integer.h"
#include "document/MessageText.h"
#include "io/FileIO.h"
#include "target/CoreImagePlaces.h"
#include "target/CoreSettings.h"
#include "target/FirmwareImage.h"
#include "target/RuntimeCore.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <filesystem>

namespace torvale {

void MainWindow::Build() {
    EndSimulation(); // a new build ends a simulation of the old one
    SetMessagePanelVisible(true);
    const bool ranToEnd = BuildProgram(state_.LadderRows, state_.editor, state_.build);
    messageList->clear();
    for (const auto& line : state_.build.compilerList) {
        auto* item = new QListWidgetItem(QString::fromLatin1(line), messageList);
        // Rich text in a table of fixed width, so a long meaning wraps into a few lines.
        const std::string meaning = BuildMessageMeaning(line);
        if (!meaning.empty())
            item->setToolTip("<table width=\"360\"><tr><td>" +
                             QString::fromLatin1(meaning).toHtmlEscaped() + "</td></tr></table>");
    }
    if (!ranToEnd) return;
    if (listWindow_) listWindow_->ShowInstructionList(state_.build.InstructionList);
    RepaintLadder();
}

void MainWindow::ForgetBuild() {
    EndSimulation();
    ClearBuild(state_.build);
    state_.byteCode.clear();
    messageList->clear();
    if (listWindow_) listWindow_->ShowInstructionList({});
    RepaintLadder();
}

void MainWindow::ShowMessageInTitle() {
    if (QListWidgetItem* line = messageList->currentItem()) setWindowTitle(line->text());
}

std::optional<Bytes> MainWindow::MakeFirmwareImage() {
    Encoding encoding = EncodeInstructionList(state_.build.InstructionList);
    state_.byteCode = std::move(encoding.byteCode);
    // An operand that acts on nothing is encoded as the core expects, but
    // the user sees it under the build's lines.
    if (!encoding.warnings.empty()) {
        SetMessagePanelVisible(true);
        for (const auto& warning : encoding.warnings)
            messageList->addItem(QString::fromLatin1(warning));
    }
    if (encoding.error) {
        prompts_.ShowError(this, *encoding.error, "Error");
        return std::nullopt;
    }

    const std::string corePath = FindCoreImage(state_.coreFolders);
    if (corePath.empty()) {
        // The text stays; the places looked in follow it, one per line.
        std::string message = "No FileExists";
        for (const auto& folder : state_.coreFolders) {
            message += '\n';
            message += (std::filesystem::path(folder) / CoreImageName).string();
        }
        prompts_.Inform(this, message, "Error");
        return std::nullopt;
    }
    try {
        Bytes core = ReadWholeFile(corePath);
        if (core.empty()) return std::nullopt;
        RequireCoreImage(core, corePath);
        if (const auto warning = ShortCoreWarning(core, corePath)) {
            SetMessagePanelVisible(true);
            messageList->addItem(QString::fromLocal8Bit(*warning));
        }
        auto image = PlaceUserProgram(std::move(core), ProgramBytes(state_.byteCode));
        if (!image) {
            prompts_.Inform(this, "user_PRo_size_place toobig", "Alarm");
            return image;
        }
        // The core talks at the rate the monitor polls at.
        CoreSettings settings;
        settings.baud = TryStrToInt(baudRateBox->currentText().toStdString()).value_or(0);
        settings.clock = state_.flash.sixClock ? ClockMode::SixClocks : ClockMode::TwelveClocks;
        if (const auto problem = BaudRateProblem(settings.baud)) {
            prompts_.ShowError(this, "BaudRate: " + *problem, "Error");
            return std::nullopt;
        }
        if (const auto warning = PutCoreSettings(*image, settings)) {
            SetMessagePanelVisible(true);
            messageList->addItem(QString::fromLocal8Bit(*warning));
        }
        return image;
    } catch (const TorvaleError& error) {
        prompts_.ShowError(this, error.what(), "Error");
        return std::nullopt;
    }
}

void MainWindow::WriteFirmwareImage() {
    // An image of a build made before the last edit or open would run another ladder.
    if (!HasCurrentBuild(state_.build, state_.LadderRows, state_.editor)) {
        prompts_.Inform(this, "Build the program first", "Program");
        return;
    }
    const auto image = MakeFirmwareImage();
    if (!image) return;
    try {
        // A cancelled dialog saves nothing.
        const auto name = prompts_.AskSaveName(this, state_.SaveDialog2);
        if (!name) return;
        // Saved over the core it was made from, the next image would have no core.
        if (IsSameFile(*name, FindCoreImage(state_.coreFolders))) {
            prompts_.ShowError(this,
                               Quoted(*name) + " is the core image itself; give another file "
                                               "to write",
                               "Error");
            return;
        }
        if (!ConfirmOverwrite(*name)) return;
        WriteFileAtomically(*name, *image);
        statusPanels[2]->setText(QString::fromLocal8Bit(
            "wrote " + *name + ": " + CountOf(state_.byteCode.size(), "byte") + " of byte code"));
    } catch (const TorvaleError& error) {
        prompts_.ShowError(this, error.what(), "Error");
    }
}

} // namespace torvale
