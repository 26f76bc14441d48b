// Controls and message boxes are wide enough to show their texts whole.
#include "MainWindowFixture.h"

#include "app/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>

using namespace torvale;

namespace {

class TextFitTest : public test::MainWindowFixture {};

} // namespace

TEST_F(TextFitTest, PortBoxesShowTheirLongestEntryWhole) {
    for (const char* name : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4", "ComboBox5"}) {
        auto* box = Main<QComboBox>(name);
        int longest = 0;
        for (int i = 0; i < box->count(); ++i)
            longest = std::max(longest,
                               box->lineEdit()->fontMetrics().horizontalAdvance(box->itemText(i)));
        EXPECT_GE(box->lineEdit()->contentsRect().width(), longest) << name;
    }
}

TEST_F(TextFitTest, PortBoxShowsADevicePathWhole) {
    auto* box = Main<QComboBox>("ComboBox1");
    box->setEditText("/dev/ttyUSB0");
    EXPECT_GE(box->lineEdit()->contentsRect().width(),
              box->lineEdit()->fontMetrics().horizontalAdvance("/dev/ttyUSB0"));
}

TEST_F(TextFitTest, MessageBoxesLeaveRoomForTheirCaption) {
    const auto box = MakeMessageBox(mainWindow.get(), QMessageBox::Information, "Save Comfirm",
                                    "File not save", QMessageBox::Ok);
    box->show();
    const int caption = box->fontMetrics().horizontalAdvance("Save Comfirm");
    EXPECT_GE(box->width(), caption + TitleBarAllowance);
    box->close();
}
