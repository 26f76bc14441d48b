// Device comments: the file read line by line with its faults named and kept, written in device
// order, named beside the program, and the comments of a cell.
#include "files/DeviceComments.h"

#include "LadderText.h"

#include <gtest/gtest.h>

using namespace torvale;

TEST(DeviceComments, ReadsSortsAndWritesBackWhatItCannotRead) {
    const CommentsRead read = ReadComments("\xEF\xBB\xBFY2 Conveyor motor\r\n"
                                           "X0   Start button  \n"
                                           "\n"
                                           "Start button\n"
                                           "X001 Stop button\n"
                                           "M7\n"
                                           "X0 again\n"
                                           "D5 L\xC3\xA4nge \xE2\x86\x92 mm\n"
                                           "T3 bad \xC3\n");
    EXPECT_EQ(
        read.problems,
        (std::vector<std::string>{
            "line 4: 'Start' is no device (X, Y, M, S, T, C or D and a number); kept as it is",
            "line 6: M7 has no comment; kept as it is",
            "line 7: X0 has its comment on line 2; kept as it is",
            "line 9: not UTF-8 text; kept as it is"}));
    EXPECT_EQ(CommentsText(read.comments), "X0 Start button\n"
                                           "X1 Stop button\n"
                                           "Y2 Conveyor motor\n"
                                           "D5 L\xC3\xA4nge \xE2\x86\x92 mm\n"
                                           "Start button\n"
                                           "M7\n"
                                           "X0 again\n"
                                           "T3 bad \xC3\n");
    // What was written reads back the same, the kept lines still reported.
    const CommentsRead again = ReadComments(CommentsText(read.comments));
    EXPECT_EQ(again.comments, read.comments);
    EXPECT_EQ(again.problems.size(), 4u);
}

TEST(DeviceComments, SetTidiesAndAnEmptyTextTakesAway) {
    DeviceComments comments;
    SetComment(comments, {'Y', 0}, "  Lamp\tred\nleft ");
    ASSERT_NE(CommentOf(comments, {'Y', 0}), nullptr);
    EXPECT_EQ(*CommentOf(comments, {'Y', 0}), "Lamp red left");
    SetComment(comments, {'Y', 0}, "  ");
    EXPECT_EQ(CommentOf(comments, {'Y', 0}), nullptr);
}

TEST(DeviceComments, FileNameAndWhenToWrite) {
    EXPECT_EQ(CommentsFileName("/p/traffic-light.tvl.txt"), "/p/traffic-light.comments.txt");
    EXPECT_EQ(CommentsFileName("prog.txt"), "prog.txt.comments.txt");
    EXPECT_EQ(CommentsFileName(".tvl.txt"), ".tvl.txt.comments.txt");
    EXPECT_FALSE(CommentsNeedWriting(std::nullopt, ""));
    EXPECT_TRUE(CommentsNeedWriting(std::nullopt, "X0 Start\n"));
    EXPECT_FALSE(CommentsNeedWriting(std::string("X0 Start\n"), "X0 Start\n"));
    EXPECT_TRUE(CommentsNeedWriting(std::string("X0 Start\n"), ""));
}

TEST(DeviceComments, ACellShowsTheCommentsOfItsDevices) {
    const RowList rows = test::Ladder({"X0 !X1 . . . . . . . . . {ADD,D0,D1,D0}"});
    const EditorState editor = test::EditorOf(rows);
    DeviceComments comments;
    SetComment(comments, {'X', 1}, "Stop");
    SetComment(comments, {'D', 0}, "Count");
    SetComment(comments, {'D', 1}, "Step");
    EXPECT_EQ(CellCommentText(rows, editor, 0, 0, comments), "");
    EXPECT_EQ(CellCommentText(rows, editor, 0, 1, comments), "X1 Stop");
    EXPECT_EQ(CellCommentText(rows, editor, 0, 11, comments), "D0 Count\nD1 Step");
    EXPECT_EQ(CellCommentText(rows, editor, 1, 0, comments), "");
}
