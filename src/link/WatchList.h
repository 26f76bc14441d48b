// The Watch window's entries: bit devices and registers by their signal number (the bit
// address, or 256 + n for Dn, as runtime/Signals numbers them), what each row shows, the
// registers a read fetches for them, and the lists kept for each program.
#pragma once

#include "document/Ladder.h"
#include "link/DebugFrames.h"
#include "link/LiveValues.h"
#include "link/MonitorImage.h"

#include <string>
#include <utility>
#include <vector>

namespace torvale {

inline constexpr std::size_t MaxWatchEntries = 256;
inline constexpr std::size_t MaxKeptWatchLists = 32;

// "D5", "t3", "X0-X7" or "X0-7", several parted by blanks or commas: the signals in the
// order named, a range ascending within one letter. Throws TorvaleError naming the first
// part that is no device, and for a text that names none.
std::vector<int> ParseWatchEntries(const std::string& text);

// The devices and registers a cell's operands name, as a drag from the ladder carries them:
// a contact's or coil's device, a compare's or box's registers; none for an empty cell.
std::vector<int> CellWatchEntries(const RowList& rows, const EditorState& editor, int row,
                                  int column);

// Appends the signals not held yet, in order, while the list has room; how many it took.
std::size_t AddWatchEntries(std::vector<int>& entries, const std::vector<int>& added);

// "X0 Y0 D5", as the settings keep a list; read back leniently: a part that is no
// device (any more) is left out, so a damaged setting never stops the window.
std::string WatchEntriesText(const std::vector<int>& entries);
std::vector<int> ReadWatchEntriesText(const std::string& text);

// What a read request fetches for the entries beyond the monitor reply: Dn, a timer's
// elapsed time, a counter's count (DebugCycle leaves out D0 to D83, which every reply brings).
std::vector<RegisterRef> WatchedRegisters(const std::vector<int>& entries);

// Force On, Force Off and Release take X, Y, M and S; a write takes Dn.
bool IsForceableEntry(int signal);
bool IsWritableEntry(int signal);

// One row of the window. Nothing live (no image): state and value read "-".
struct WatchRow {
    std::string device; // "T3"
    std::string state;  // "on" or "off" for a bit device, empty for Dn
    std::string value;  // "123", "1200 ms", "3"; empty for X, Y, M, S; "?" before its first read
    std::string force;  // "F on", "F off" or empty
};
WatchRow ShowWatchEntry(int signal, const MonitorImage* image, const LiveValues* values,
                        const std::vector<ForceEntry>& forces);

// The lists kept for each program file: (its path, its entries' text), the latest first.
using KeptWatchLists = std::vector<std::pair<std::string, std::string>>;
// Puts the program's list first, its older one gone; an empty list is forgotten; at most
// MaxKeptWatchLists programs are kept.
void KeepWatchList(KeptWatchLists& lists, const std::string& program, const std::string& text);
std::string KeptWatchList(const KeptWatchLists& lists, const std::string& program);

} // namespace torvale
