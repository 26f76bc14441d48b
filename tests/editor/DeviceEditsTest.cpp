// Find and replace of devices: never a prefix, inside boxes and compares, ranges, one undo step.
#include "editor/DeviceEdits.h"

#include "LadderText.h"

#include <gtest/gtest.h>

using namespace torvale;
using test::Ladder;

TEST(DeviceEdits, FindMatchesWholeOperandsAndWraps) {
    const RowList rows =
        Ladder({"X10 X1 . . . . . . . . . (Y0)", "=X1,K5 . . . . . . . . . . {MOV,D1,D10}",
                "X100 . . . . . . . . . . (Y1)"});
    const EditorState editor = test::EditorOf(rows);
    const Device x1{'X', 1};
    auto at = FindNextUse(rows, editor, x1, 0, 0);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->col, 1);
    at = FindNextUse(rows, editor, x1, at->row, at->col);
    EXPECT_EQ(at->row, 1);
    EXPECT_EQ(at->col, 0);
    at = FindNextUse(rows, editor, x1, at->row, at->col); // round to the first again
    EXPECT_EQ(at->row, 0);
    EXPECT_EQ(FindNextUse(rows, editor, Device{'D', 1}, 0, 0)->col, 11);
    EXPECT_FALSE(FindNextUse(rows, editor, Device{'X', 2}, 0, 0));
    EXPECT_FALSE(FindNextUse(rows, editor, Device{'K', 5}, 0, 0)); // a constant is no device
}

TEST(DeviceEdits, ReplaceOneAllAndARangeAsOneStep) {
    const RowList start =
        Ladder({"X0 X1 X10 . . . . . . . . (Y0)", "X7 . . . . . . . . . . {MOV,D1,D10}"});
    const struct {
        const char* from;
        const char* to;
        std::optional<CursorPlace> onlyAt;
        std::vector<std::string> after;
    } cases[] = {
        {"X1",
         "X2",
         std::nullopt,
         {"X0 X2 X10 . . . . . . . . (Y0)", "X7 . . . . . . . . . . {MOV,D1,D10}"}},
        {"D1",
         "D5",
         std::nullopt,
         {"X0 X1 X10 . . . . . . . . (Y0)", "X7 . . . . . . . . . . {MOV,D5,D10}"}},
        {"X0-X7",
         "X10-X17",
         std::nullopt,
         {"X10 X11 X10 . . . . . . . . (Y0)", "X17 . . . . . . . . . . {MOV,D1,D10}"}},
        {"X0-X7",
         "X10-X17",
         CursorPlace{1, 0},
         {"X0 X11 X10 . . . . . . . . (Y0)", "X7 . . . . . . . . . . {MOV,D1,D10}"}},
    };
    for (const auto& c : cases) {
        RowList rows = start;
        EditorState editor = test::EditorOf(rows);
        auto change = ReplaceDevicesStep(rows, editor, *ParseDeviceRange(c.from),
                                         *ParseDeviceRange(c.to), c.onlyAt);
        ASSERT_TRUE(change) << c.from;
        EXPECT_EQ(rows, Ladder(c.after)) << c.from;
        History history;
        history.Push(*change);
        history.Undo(rows, editor);
        EXPECT_EQ(rows, start) << c.from;
    }
    RowList rows = start;
    EditorState editor = test::EditorOf(rows);
    EXPECT_FALSE(
        ReplaceDevicesStep(rows, editor, *ParseDeviceRange("X3"), *ParseDeviceRange("X4")));
    EXPECT_FALSE(
        ReplaceDevicesStep(rows, editor, *ParseDeviceRange("X0-X7"), *ParseDeviceRange("X10")));
    for (const char* bad : {"", "K1", "X7-X0", "X0-Y7", "X0-"})
        EXPECT_FALSE(ParseDeviceRange(bad)) << bad;
}
