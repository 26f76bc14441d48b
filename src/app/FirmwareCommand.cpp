// MainWindow's Program menu command: the last build's byte code placed into a copy of the runtime core.
#include "app/MainWindow.h"

#include "document/Error.h"
#include "io/FileIO.h"
#include "target/FirmwareImage.h"
#include "target/RuntimeCore.h"

#include <filesystem>

namespace torvale {

void MainWindow::WriteFirmwareImage() {
    if (!build.BuildReady)
        return;
    Encoding encoding = EncodeInstructionList(build.InstructionList);
    byteCode = std::move(encoding.byteCode);
    if (encoding.error) {
        prompts_.ShowError(this, *encoding.error, "Error");
        return;
    }

    const std::string corePath = (std::filesystem::path(coreFolder) / CoreImageName).string();
    if (!FileExists(corePath)) {
        prompts_.Inform(this, "No FileExists", "Error");
        return;
    }
    try {
        Bytes core = ReadWholeFile(corePath);
        if (core.empty())
            return;
        const auto image = PlaceUserProgram(std::move(core), ProgramBytes(byteCode));
        if (!image) {
            prompts_.Inform(this, "user_PRo_size_place toobig", "Alarm");
            return;
        }
        // A cancelled dialog saves nothing.
        const auto name = prompts_.AskSaveName(this, SaveDialog2);
        if (!name || !ConfirmOverwrite(*name))
            return;
        WriteFileAtomically(*name, *image);
    } catch (const TorvaleError& error) {
        prompts_.ShowError(this, error.what(), "Error");
    }
}

} // namespace torvale
