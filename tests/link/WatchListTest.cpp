// The Watch window's entries as typed, dragged and kept, their rows, and the live data grid.
#include "LadderText.h"

#include "document/Error.h"
#include "link/DebugCycle.h"
#include "link/LiveGrid.h"
#include "link/WatchList.h"
#include "runtime/Signals.h"
#include "target/RuntimeCore.h"

#include <gtest/gtest.h>

using namespace torvale;

namespace {

int D(int n) {
    return RegisterSignalBase + n;
}

} // namespace

TEST(WatchList, TypedEntriesAndRangesInTheOrderNamed) {
    const struct {
        const char* text;
        std::vector<int> entries;
    } cases[] = {
        {"D5", {D(5)}},
        {"x0-x3", {BaseX, BaseX + 1, BaseX + 2, BaseX + 3}},
        {"Y2-4, T3 C0", {BaseY + 2, BaseY + 3, BaseY + 4, BaseT + 3, BaseC}},
        {"D100 D100 M1", {D(100), BaseM + 1}},
        {" S63;\tD255 ", {BaseS + 63, D(255)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseWatchEntries(c.text), c.entries) << c.text;
}

TEST(WatchList, AnEntryThatIsNoDeviceIsNamedWithTheReason) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "name a device or register, such as X0, D5 or T3"},
        {"X0 K3", "'K3' is no device X, Y, M, S, T, C or register D"},
        {"M64", "M64 lies outside M0 to M63"},
        {"X0-Y3", "'X0-Y3' mixes two kinds of device: a range keeps to one letter"},
        {"D9-D2", "'D9-D2' runs backwards: name the lower one first"},
        {"X0-", "'' is no device X, Y, M, S, T, C or register D"},
    };
    for (const auto& c : cases) {
        try {
            ParseWatchEntries(c.text);
            ADD_FAILURE() << c.text << " was taken";
        } catch (const TorvaleError& error) {
            EXPECT_EQ(std::string(error.what()), c.why) << c.text;
        }
    }
}

TEST(WatchList, TheListHoldsEachEntryOnceUpToItsLimit) {
    std::vector<int> entries;
    EXPECT_EQ(AddWatchEntries(entries, {BaseX, D(5)}), 2u);
    EXPECT_EQ(AddWatchEntries(entries, {D(5), BaseY}), 1u);
    EXPECT_EQ(entries, (std::vector<int>{BaseX, D(5), BaseY}));
    EXPECT_EQ(AddWatchEntries(entries, ParseWatchEntries("D0-D255")), MaxWatchEntries - 3);
    EXPECT_EQ(entries.size(), MaxWatchEntries);

    // Kept as text and read back; a damaged setting loses only its bad parts.
    const std::vector<int> kept{BaseX + 3, BaseT + 1, D(84)};
    EXPECT_EQ(WatchEntriesText(kept), "X3 T1 D84");
    EXPECT_EQ(ReadWatchEntriesText("X3 T1 D84"), kept);
    EXPECT_EQ(ReadWatchEntriesText("X3 ZZ T1 M99 D84 X3"), kept);
}

TEST(WatchList, ReadsFetchRegistersTimersAndCountersButNoBits) {
    EXPECT_EQ(WatchedRegisters({BaseX, D(7), BaseT + 2, BaseC + 31, BaseM}),
              (std::vector<RegisterRef>{
                  {RegisterKind::Data, 7}, {RegisterKind::Elapsed, 2}, {RegisterKind::Count, 31}}));
    EXPECT_TRUE(IsForceableEntry(BaseS + 63));
    EXPECT_FALSE(IsForceableEntry(BaseT));
    EXPECT_TRUE(IsWritableEntry(D(0)));
    EXPECT_FALSE(IsWritableEntry(BaseC));
}

TEST(WatchList, RowsShowStatesValuesAndForces) {
    MonitorImage image;
    image.states[BaseY + 1] = true;
    image.states[BaseT + 2] = true;
    LiveValues values;
    values.Set({RegisterKind::Data, 100}, -5);
    values.Set({RegisterKind::Elapsed, 2}, 1200);
    const std::vector<ForceEntry> forces{{BaseY + 1, true}, {BaseX, false}};
    const struct {
        int entry;
        WatchRow row;
    } cases[] = {
        {BaseY + 1, {"Y1", "on", "", "F on"}},    {BaseX, {"X0", "off", "", "F off"}},
        {BaseT + 2, {"T2", "on", "1200 ms", ""}}, {BaseC + 4, {"C4", "off", "?", ""}},
        {D(100), {"D100", "", "-5", ""}},         {D(101), {"D101", "", "?", ""}},
    };
    for (const auto& c : cases) {
        const WatchRow row = ShowWatchEntry(c.entry, &image, &values, forces);
        EXPECT_EQ(std::tie(row.device, row.state, row.value, row.force),
                  std::tie(c.row.device, c.row.state, c.row.value, c.row.force))
            << c.row.device;
    }
    // Nothing live: no value pretends to be one.
    const WatchRow idle = ShowWatchEntry(BaseT + 2, nullptr, nullptr, {});
    EXPECT_EQ(std::tie(idle.state, idle.value, idle.force), std::make_tuple("-", "-", ""));
}

TEST(WatchList, ADragFromALadderCellCarriesItsOperands) {
    const RowList rows = test::Ladder(
        {"X0 =D5,#7 - - - - - - - - - {MOV,D100,D6}", "!M3 - - - - - - - - - - (T2,K10)"});
    EditorState editor;
    editor.EndLine = 2;
    EXPECT_EQ(CellWatchEntries(rows, editor, 0, 0), std::vector<int>{BaseX});
    EXPECT_EQ(CellWatchEntries(rows, editor, 0, 1), std::vector<int>{D(5)});
    EXPECT_EQ(CellWatchEntries(rows, editor, 0, 11), (std::vector<int>{D(100), D(6)}));
    EXPECT_EQ(CellWatchEntries(rows, editor, 1, 0), std::vector<int>{BaseM + 3});
    EXPECT_EQ(CellWatchEntries(rows, editor, 1, 11), std::vector<int>{BaseT + 2});
    EXPECT_TRUE(CellWatchEntries(rows, editor, 0, 5).empty()); // a wire
    EXPECT_TRUE(CellWatchEntries(rows, editor, 7, 0).empty()); // past the end
}

TEST(WatchList, EachProgramKeepsItsOwnListTheLatestFirst) {
    KeptWatchLists lists;
    KeepWatchList(lists, "/a.tvl.txt", "X0 D5");
    KeepWatchList(lists, "/b.tvl.txt", "Y0");
    KeepWatchList(lists, "/a.tvl.txt", "X1");
    EXPECT_EQ(lists, (KeptWatchLists{{"/a.tvl.txt", "X1"}, {"/b.tvl.txt", "Y0"}}));
    EXPECT_EQ(KeptWatchList(lists, "/b.tvl.txt"), "Y0");
    EXPECT_EQ(KeptWatchList(lists, "/c.tvl.txt"), "");
    KeepWatchList(lists, "/b.tvl.txt", ""); // emptied: forgotten
    EXPECT_EQ(lists.size(), 1u);
    for (std::size_t i = 0; i < MaxKeptWatchLists + 5; ++i)
        KeepWatchList(lists, "/p" + std::to_string(i), "X0");
    EXPECT_EQ(lists.size(), MaxKeptWatchLists);
    EXPECT_EQ(lists.front().first, "/p" + std::to_string(MaxKeptWatchLists + 4));
}

TEST(LiveGrid, TheSixtyFourCellsAreD0ToD63InTheirRowsOfSixteen) {
    EXPECT_EQ(GridCellRegister(1, 1), 0);
    EXPECT_EQ(GridCellRegister(16, 1), 15);
    EXPECT_EQ(GridCellRegister(1, 2), 16);
    EXPECT_EQ(GridCellRegister(16, 4), 63);
    EXPECT_EQ(LiveGridHeading(2), "D016");
    EXPECT_EQ(LiveGridHeading(4), "D048");
    LiveValues values;
    values.Set({RegisterKind::Data, 17}, -300);
    EXPECT_EQ(LiveGridText(values, 2, 2), "-300");
    EXPECT_EQ(LiveGridText(values, 3, 2), "?");
}

TEST(LiveGrid, AWriteSaysWhatItWroteOrWhyNot) {
    DebugOutcome outcome{WriteRegisterRequest(5, -123), true, {}};
    outcome.answer.status = DebugStatus::Acknowledged;
    EXPECT_EQ(WriteOutcomeText(outcome), "wrote -123 to D5");
    outcome.answer.status = DebugStatus::BadOperand;
    EXPECT_EQ(WriteOutcomeText(outcome), "D5 not written: the controller refused the request: a "
                                         "device or register it cannot take");
    outcome.answered = false;
    EXPECT_EQ(WriteOutcomeText(outcome),
              "D5 not written: the controller does not answer Torvale's debug requests");
}
