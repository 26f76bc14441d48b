#include "app/About.h"
#include "app/ShellOpen.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace torvale;

TEST(About, SplashShowsOnceAndClosesItself) {
    QWidget owner;
    TForm4 form4(&owner, [](const QString&) {});
    EXPECT_EQ(form4.windowTitle(), "About TORVALE");
    EXPECT_EQ(form4.size(), QSize(266, 146));
    EXPECT_FALSE(form4.isVisible());
    EXPECT_TRUE(form4.Timer1.isActive());
    EXPECT_EQ(form4.Timer1.interval(), 1000);
    EXPECT_EQ(form4.Timer2.interval(), 1500);
    EXPECT_FALSE(form4.Timer2.isActive());

    form4.Timer1Timer();
    EXPECT_TRUE(form4.isVisible());
    EXPECT_FALSE(form4.Timer1.isActive());
    EXPECT_TRUE(form4.Timer2.isActive());

    // Shown again from the Help menu while the splash is up: the splash still closes it.
    form4.show();
    form4.Timer2Timer();
    EXPECT_FALSE(form4.isVisible());
    EXPECT_FALSE(form4.Timer2.isActive());

    form4.show();
    EXPECT_TRUE(form4.isVisible());
    form4.BitBtn1->click();
    EXPECT_FALSE(form4.isVisible());
    EXPECT_EQ(form4.Label1->text(), "TORVALE v0.11 (build 20090808)");
}

TEST(About, SplashTimersRunInRealTime) {
    QWidget owner;
    TForm4 form4(&owner, [](const QString&) {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return form4.isVisible(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form4.isVisible(); }, 4000));
}

TEST(About, EachLinkHandsOverExactlyItsCaption) {
    QWidget owner;
    QStringList opened;
    TForm4 form4(&owner, [&](const QString& caption) { opened << caption; });
    form4.show();
    for (QLabel* link : {form4.Label2, form4.Label3, form4.Label4})
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(opened, (QStringList{form4.Label2->text(), form4.Label3->text(), form4.Label4->text()}));
    for (const QString& caption : opened)
        EXPECT_TRUE(caption.contains("example.org")) << caption.toStdString();
}

TEST(ShellOpen, BareAddressBecomesAMailLink) {
    EXPECT_EQ(ShellUrl("torvale@example.org"), QUrl("mailto:torvale@example.org"));
    EXPECT_EQ(ShellUrl("http://www.example.org/torvale"), QUrl("http://www.example.org/torvale"));
    EXPECT_EQ(ShellUrl("www.example.org").scheme(), "http");
}
