// Finding a window's controls by their object names, as tests and scripts do.
#pragma once

#include <QMenu>
#include <QObject>
#include <QWidget>

#include <stdexcept>
#include <string>
#include <vector>

namespace torvale::test {

// The one control of type Control named `name` inside `window`. The windows
// `window` owns are not searched: their controls reuse component names such
// as "Panel1". Throws when no control or more than one has the name, so the
// test fails there instead of crashing later.
template <class Control> Control* FindControl(const QObject& window, const QString& name) {
    std::vector<Control*> found;
    std::vector<const QObject*> pending{&window};
    while (!pending.empty()) {
        const QObject* object = pending.back();
        pending.pop_back();
        for (QObject* child : object->children()) {
            const auto* widget = qobject_cast<QWidget*>(child);
            if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget)) continue;
            if (child->objectName() == name)
                if (auto* control = dynamic_cast<Control*>(child)) found.push_back(control);
            pending.push_back(child);
        }
    }
    if (found.size() != 1)
        throw std::runtime_error(std::to_string(found.size()) + " controls named " +
                                 name.toStdString());
    return found.front();
}

} // namespace torvale::test
