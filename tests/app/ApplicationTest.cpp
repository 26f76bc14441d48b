#include "app/MainWindow.h"
#include "app/Settings.h"

#include "view/AppIcon.h"

#include "FakePrompts.h"
#include "TempFolder.h"

#include <QApplication>
#include <QIcon>

#include <gtest/gtest.h>

using namespace torvale;

TEST(Application, WindowsCarryTheIconInEveryInstalledSize) {
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (const int size : AppIconSizes)
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    const test::TempFolder temp;
    Settings settings(QString::fromStdString(temp.Path("torvale.ini")));
    FakePrompts prompts;
    MainWindow mainWindow(prompts, settings);
    EXPECT_FALSE(mainWindow.windowIcon().isNull());
    EXPECT_EQ(QGuiApplication::desktopFileName(), "torvale");
}
