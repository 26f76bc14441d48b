// Start to first paint: prints "painted" when the main window first paints, then ends the process.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace torvale::bench {

// The parent process times the line from its start of this process, so the
// figure holds the loading of the libraries as a user waits for them too.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QApplication& app) { app.installEventFilter(this); }

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget && qobject_cast<QMainWindow*>(widget->window())) {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            }
        }
        return false;
    }
};

} // namespace torvale::bench
