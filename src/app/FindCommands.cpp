// MainWindow's find and replace of devices: Ctrl+F, F3 and Ctrl+H over the core's whole-operand
// reading.
#include "app/MainWindow.h"

#include "editor/DeviceEdits.h"

namespace torvale {

void MainWindow::FindDevice() {
    const auto text =
        prompts_.AskText(this, "Find device (X1 finds X1, never X10):", "Find", state_.findText);
    if (!text) return;
    state_.findText = *text;
    FindNextDevice();
}

void MainWindow::FindNextDevice() {
    if (state_.findText.empty()) {
        FindDevice();
        return;
    }
    const auto device = ParseDevice(state_.findText);
    if (!device) {
        prompts_.Inform(
            this, "'" + state_.findText + "' is no device (X, Y, M, S, T, C or D and a number).",
            "Find");
        return;
    }
    const auto place = FindNextUse(state_.LadderRows, state_.editor, *device,
                                   state_.editor.CursorRow, state_.editor.CursorCol);
    if (!place) {
        prompts_.Inform(this, device->Name() + " is not used.", "Find");
        return;
    }
    state_.selection.active = false;
    state_.editor.CursorCol = place->col;
    state_.editor.CursorRow = place->row;
    RepaintLadder();
    ShowCursorCell();
}

void MainWindow::ReplaceDevice() {
    const auto from = prompts_.AskText(this, "Replace device or range (X0 or X0-X7):", "Replace",
                                       state_.findText);
    if (!from) return;
    const auto to = prompts_.AskText(this, "With (X10 or X10-X17):", "Replace", "");
    if (!to) return;
    const auto fromRange = ParseDeviceRange(*from);
    const auto toRange = ParseDeviceRange(*to);
    if (!fromRange || !toRange || fromRange->count != toRange->count) {
        prompts_.Inform(this,
                        "'" + *from + "' and '" + *to +
                            "' must be devices or ranges of one length (X0-X7 and X10-X17).",
                        "Replace");
        return;
    }
    std::optional<CursorPlace> onlyAt;
    if (!prompts_.AskYesNo(this, "Replace every use? No replaces the next one only.", "Replace")) {
        onlyAt = FindNextUse(state_.LadderRows, state_.editor, *fromRange, state_.editor.CursorRow,
                             state_.editor.CursorCol);
        if (!onlyAt) {
            prompts_.Inform(this, fromRange->first.Name() + " is not used.", "Replace");
            return;
        }
        state_.editor.CursorCol = onlyAt->col;
        state_.editor.CursorRow = onlyAt->row;
    }
    auto change =
        ReplaceDevicesStep(state_.LadderRows, state_.editor, *fromRange, *toRange, onlyAt);
    if (!change) {
        prompts_.Inform(this, RangeName(*fromRange) + " is not used.", "Replace");
        return;
    }
    state_.findText = toRange->first.Name();
    TakeChange(std::move(change));
    ShowCursorCell();
}

} // namespace torvale
