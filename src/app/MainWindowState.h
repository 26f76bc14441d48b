// Everything the main window keeps for its whole life, in one plain struct.
#pragma once

#include "app/UserPrompts.h"
#include "compiler/BuildState.h"
#include "document/History.h"
#include "document/Ladder.h"
#include "files/DataFile.h"
#include "files/DeviceComments.h"
#include "files/ScratchFile.h"
#include "link/DebugState.h"
#include "link/ModbusMaster.h"
#include "link/MonitorState.h"
#include "target/Encoder.h"
#include "target/FlashSession.h"

#include <string>
#include <vector>

namespace torvale {

// Plain values only, no widgets: core functions take the members by reference,
// the window's handlers read and change them, and a test makes a fresh state
// in one line. New program-lifetime state (the connection, the monitor) gets
// its own section here.
struct MainWindowState {
    // The document and what its last build and encoding left behind.
    RowList LadderRows = StartRows();
    EditorState editor;
    // The undo steps of the ladder and the data grid, and the mark of the saved state.
    History history;
    // The rectangle selected for the clipboard: from the anchor to the cursor.
    struct Selection {
        bool active = false;
        int anchorCol = 0, anchorRow = 0;
    } selection;
    // The device Find looked for last, which F3 looks for again.
    std::string findText;
    // The program file the document was opened from or last saved to; empty for a new one.
    std::string programName;
    // The device comments as shown and edited, and as they were last read or saved, from
    // and to commentsFile beside the program; comments that differ are unsaved work.
    DeviceComments comments, savedComments;
    std::string commentsFile;
    // The pick that a right press on the ladder ended: the popup menu offers
    // to move or copy it to the cell pressed, since desktops often keep
    // Alt with the left button for moving windows.
    struct PickAtPopup {
        bool active = false;
        int col = 0, row = 0;
    } pickAtPopup;
    BuildState build;
    ByteCode byteCode; // of the last encoding
    DataGrid dataGrid = [] {
        DataGrid grid;
        InitDataGrid(grid);
        return grid;
    }();
    ScratchFile scratchFile;

    // The file dialogs, each offering the name last chosen in it.
    FileDialogMemory OpenDialog1{"*.txt", {}};
    FileDialogMemory SaveDialog1{"*.txt", {}};
    FileDialogMemory SaveDialog2{"*.bin", "Torvale_core_V011", "bin"};
    FileDialogMemory plantDialog{"*.plant *.txt", {}};
    FileDialogMemory vcdDialog{"*.vcd", {}, "vcd"};
    FileDialogMemory pdfDialog{"*.pdf", {}, "pdf"};
    // View > Zoom: 1, 2 or 3 screen pixels a ladder pixel each way.
    int zoom = 1;
    // Where the runtime core image is looked for, in order: beside the executable,
    // then in the installed data folder (CoreImageFolders).
    std::vector<std::string> coreFolders;

    // The show-next flags of the check buttons "Setting", "IOconfig", "Program"
    // and the messages button: the next press shows its target when true.
    bool showNextSetting = true;
    bool showNextIOconfig = true;
    bool showNextProgram = true;
    bool showNextMessages = true;

    // The connection and the online monitor: while ConnectedFlag is set the
    // ladder view lights up from monitor.image. The Modbus master stays dormant.
    bool ConnectedFlag = false;
    MonitorState monitor;
    DebugState debug;              // who the controller is, its forces and registers
    bool forcesConfirmed = false;  // the user agreed to force on this connection
    std::vector<int> watchEntries; // the Watch window's devices and registers, by signal number
    ModbusState modbus;

    // How Program > "Write to controller…" runs stcgal.
    struct FlashPreferences {
        std::string stcgalPath; // empty: PATH, then ~/.local/bin
        StcgalProtocol protocol = StcgalProtocol::Stc89;
        int uploadBaud = DefaultUploadBaud;
        bool sixClock = false;
        FlashLimits limits;
    } flash;
};

} // namespace torvale
