// The instruction list window's grid.
#include "MainWindowFixture.h"

#include <QTableWidget>

using namespace torvale;

namespace {

class InstructionListWindowTest : public test::MainWindowFixture {};

} // namespace

TEST_F(InstructionListWindowTest, ShorterListLeavesNoStaleRows) {
    listWindow->ShowInstructionList({{"LD", "X0"}, {"ADD", "D0", "D1", "D2"}, {"END"}});
    ASSERT_EQ(List<QTableWidget>("StringGrid2")->rowCount(), 4);
    EXPECT_EQ(List<QTableWidget>("StringGrid2")->item(2, 4)->text(), "D2");
    EXPECT_EQ(List<QTableWidget>("StringGrid2")->item(2, 5)->text(), "");
    listWindow->ShowInstructionList({{"END"}});
    EXPECT_EQ(List<QTableWidget>("StringGrid2")->rowCount(), 2);
    EXPECT_EQ(List<QTableWidget>("StringGrid2")->item(1, 1)->text(), "END");
    EXPECT_EQ(List<QTableWidget>("StringGrid2")->item(1, 2)->text(), "");
    EXPECT_FALSE(List<QTableWidget>("StringGrid2")->item(1, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(listWindow->size(), QSize(458, 283));
}
