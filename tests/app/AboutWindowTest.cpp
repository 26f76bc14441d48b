#include "app/AboutWindow.h"
#include "app/ShellOpen.h"

#include "WindowControls.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace torvale;

namespace {

QLabel* Label(const AboutWindow& window, const char* name) {
    return test::FindControl<QLabel>(window, name);
}

} // namespace

TEST(AboutWindow, SplashShowsOnceAndClosesItself) {
    QWidget owner;
    AboutWindow aboutWindow(&owner, [](const QString&) {});
    EXPECT_EQ(aboutWindow.windowTitle(), "About TORVALE");
    EXPECT_EQ(aboutWindow.size(), QSize(266, 146));
    EXPECT_FALSE(aboutWindow.isVisible());
    EXPECT_TRUE(aboutWindow.showSplashTimer.isActive());
    EXPECT_EQ(aboutWindow.showSplashTimer.interval(), 1000);
    EXPECT_EQ(aboutWindow.closeSplashTimer.interval(), 1500);
    EXPECT_FALSE(aboutWindow.closeSplashTimer.isActive());

    aboutWindow.ShowSplash();
    EXPECT_TRUE(aboutWindow.isVisible());
    EXPECT_FALSE(aboutWindow.showSplashTimer.isActive());
    EXPECT_TRUE(aboutWindow.closeSplashTimer.isActive());

    // Shown again from the Help menu while the splash is up: the splash still closes it.
    aboutWindow.show();
    aboutWindow.CloseSplash();
    EXPECT_FALSE(aboutWindow.isVisible());
    EXPECT_FALSE(aboutWindow.closeSplashTimer.isActive());

    aboutWindow.show();
    EXPECT_TRUE(aboutWindow.isVisible());
    test::FindControl<QPushButton>(aboutWindow, "BitBtn1")->click();
    EXPECT_FALSE(aboutWindow.isVisible());
    EXPECT_EQ(Label(aboutWindow, "Label1")->text(), "TORVALE v0.11 (build 20090808)");
}

TEST(AboutWindow, SplashTimersRunInRealTime) {
    QWidget owner;
    AboutWindow aboutWindow(&owner, [](const QString&) {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return aboutWindow.isVisible(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !aboutWindow.isVisible(); }, 4000));
}

TEST(AboutWindow, EachLinkHandsOverExactlyItsCaption) {
    QWidget owner;
    QStringList opened;
    AboutWindow aboutWindow(&owner, [&](const QString& caption) { opened << caption; });
    aboutWindow.show();
    for (QLabel* link :
         {Label(aboutWindow, "Label2"), Label(aboutWindow, "Label3"), Label(aboutWindow, "Label4")})
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    // The web page, the suggestion page and the bare mail address, as the labels show them.
    const QStringList captions{"http://www.example.org/torvale",
                               "http://www.example.org/torvale/ideas", "torvale@example.org"};
    EXPECT_EQ(opened, captions);
    EXPECT_EQ(Label(aboutWindow, "Label2")->text(), captions[0]);
    EXPECT_EQ(Label(aboutWindow, "Label3")->text(), captions[1]);
    EXPECT_EQ(Label(aboutWindow, "Label4")->text(), captions[2]);
}

TEST(ShellOpen, BareAddressBecomesAMailLink) {
    EXPECT_EQ(ShellUrl("torvale@example.org"), QUrl("mailto:torvale@example.org"));
    EXPECT_EQ(ShellUrl("http://www.example.org/torvale"), QUrl("http://www.example.org/torvale"));
    EXPECT_EQ(ShellUrl("www.example.org").scheme(), "http");
}
