#pragma once
// What assistive technology asks of a widget: its interface, its texts and
// the objects it is related to.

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
