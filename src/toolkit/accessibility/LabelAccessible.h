#pragma once
// A label as a screen reader reads it: a static text named by its whole
// caption, also where the held width cuts it off on screen.

#include "toolkit/form/Label.h"

#include <QAccessibleWidget>

class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelAccessible(TLabel* label);

    QString text(QAccessible::Text kind) const override;
    // Qt finds the label from its entry's side; this is the other direction.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // The caption as read-only text: without it the bridge drops the text-changed events.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    const TLabel* Label() const;
    QString Caption() const;
};
