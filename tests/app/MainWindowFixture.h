// A main window with its three secondary windows, shown, with scripted prompts
// and a temporary folder; controls are reached by their object names.
#pragma once

#include "app/AboutWindow.h"
#include "app/EntryWindow.h"
#include "app/InstructionListWindow.h"
#include "app/MainWindow.h"
#include "app/PaintBox.h"
#include "app/Settings.h"

#include "FakePrompts.h"
#include "TempFolder.h"
#include "WindowControls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace torvale::test {

class MainWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        mainWindow = std::make_unique<MainWindow>(prompts, settings);
        entryWindow = std::make_unique<EntryWindow>(
            mainWindow.get(), state().LadderRows, state().editor, mainWindow->Images(),
            [this](std::optional<Change> change) { mainWindow->TakeChange(std::move(change)); });
        listWindow = std::make_unique<InstructionListWindow>(mainWindow.get());
        aboutWindow = std::make_unique<AboutWindow>(mainWindow.get(), [](const QString&) {});
        mainWindow->AttachWindows(entryWindow.get(), listWindow.get(), aboutWindow.get());
        mainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    }
    void TearDown() override {
        aboutWindow.reset();
        listWindow.reset();
        entryWindow.reset();
        mainWindow.reset();
    }

    MainWindowState& state() { return mainWindow->State(); }
    // A control of the main window, of the entry window, of the instruction list window.
    template <class Control> Control* Main(const char* name) const {
        return FindControl<Control>(*mainWindow, name);
    }
    template <class Control> Control* Entry(const char* name) const {
        return FindControl<Control>(*entryWindow, name);
    }
    template <class Control> Control* List(const char* name) const {
        return FindControl<Control>(*listWindow, name);
    }
    PaintBox* Surface() const { return Main<PaintBox>("PaintBox1"); }

    std::string Path(const char* name) const { return temp.Path(name); }

    void ClickCell(int column, int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(Surface(), Qt::LeftButton, modifiers,
                          QPoint(25 + 51 * column + 10, 41 * row + 10));
    }
    void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // The first press moves the cursor; the double-click event follows it.
    void DoubleClickCell(int column, int row) {
        const QPoint at(25 + 51 * column + 5, 41 * row + 20);
        QTest::mouseClick(Surface(), Qt::LeftButton, {}, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, Surface()->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, {});
        QApplication::sendEvent(Surface(), &dbl);
    }

    TempFolder temp;
    // A settings file of the test's own: a first start, and the user's settings untouched.
    Settings settings{QString::fromStdString(temp.Path("torvale.ini"))};
    FakePrompts prompts;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<EntryWindow> entryWindow;
    std::unique_ptr<InstructionListWindow> listWindow;
    std::unique_ptr<AboutWindow> aboutWindow;
};

} // namespace torvale::test
