#pragma once
// What assistive technology asks of a widget: its interface, its texts, the
// objects it is related to and the id that Windows' test tools address it by.

#include <QAccessible>
#include <gtest/gtest.h>

#include <string>
#include <vector>

inline QAccessibleInterface* Interface(QObject* object) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(found, nullptr);
    return found;
}

inline std::string Text(QObject* object, QAccessible::Text kind) {
    return Interface(object)->text(kind).toStdString();
}

inline std::vector<QObject*> Related(QObject* object, QAccessible::Relation relation) {
    std::vector<QObject*> objects;
    for (const auto& [other, kind] : Interface(object)->relations(relation)) objects.push_back(other->object());
    return objects;
}

// The AutomationId that Qt's UI Automation provider on Windows gives the
// object: the object names from it up to the first unnamed ancestor, outermost
// first, joined by dots.
inline std::string AutomationId(const QObject* object) {
    std::string id;
    for (; object && !object->objectName().isEmpty(); object = object->parent())
        id = object->objectName().toStdString() + (id.empty() ? "" : "." + id);
    return id;
}
