#pragma once
// An entry's context menu as the user sees it and as a screen reader names
// its items, and what it says in each language of Qt's catalogues that the
// tests take: German, English, French and Spanish (whose key names differ).
// The keys are those of Qt's offscreen platform and of Windows (Redo is Ctrl+Y).

#include "toolkit/entry/Edit.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStringList>
#include <gtest/gtest.h>

#include <array>
#include <string_view>

struct EntryMenuWords {
    const char* language;
    // Each item's text, a tab and its key, in the menu's order.
    std::array<const char*, 7> items;
};

// clang-format off
inline constexpr EntryMenuWords kEntryMenus[] = {
    {"de", {"&Rückgängig\tStrg+Z", "Wieder&herstellen\tStrg+Y", "&Ausschneiden\tStrg+X", "&Kopieren\tStrg+C",
            "Einf&ügen\tStrg+V", "Löschen", "Alles auswählen\tStrg+A"}},
    {"en", {"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "Delete",
            "Select All\tCtrl+A"}},
    {"fr", {"&Annuler\tCtrl+Z", "&Rétablir\tCtrl+Y", "Co&uper\tCtrl+X", "Cop&ier\tCtrl+C", "Co&ller\tCtrl+V",
            "Supprimer", "Tout sélectionner\tCtrl+A"}},
    {"es", {"&Deshacer\tControl+Z", "&Rehacer\tControl+Y", "Cor&tar\tControl+X", "&Copiar\tControl+C",
            "&Pegar\tControl+V", "Borrar", "Seleccionar todo\tControl+A"}},
};
// clang-format on

inline const EntryMenuWords* EntryMenuIn(std::string_view language) {
    for (const EntryMenuWords& menu : kEntryMenus)
        if (language == menu.language) return &menu;
    return nullptr;
}

inline QStringList ExpectedItems(const EntryMenuWords& menu) {
    QStringList items;
    for (const char* item : menu.items) items.push_back(QString::fromUtf8(item));
    return items;
}

// What the user sees (the items' texts) and what a screen reader reads (the
// items' accessible names) of the entry's context menu, separators left out.
struct ShownMenu {
    QStringList texts;
    QStringList accessibleNames;
};

inline ShownMenu OpenEntryMenu(TEdit& entry) {
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), entry.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&entry, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(menu, nullptr);
    if (menu == nullptr) return {};
    ShownMenu shown;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) shown.texts.push_back(action->text());
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; reading != nullptr && i < reading->childCount(); ++i)
        if (reading->child(i)->role() != QAccessible::Separator)
            shown.accessibleNames.push_back(reading->child(i)->text(QAccessible::Name));
    menu->close();
    return shown;
}

// A screen reader hears an item as its text without the mnemonic's '&'.
inline QStringList WithoutMnemonics(QStringList items) {
    for (QString& item : items) item.remove(u'&');
    return items;
}
