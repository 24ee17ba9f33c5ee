/*
 * Declares the accessible interface of an entry, which joins Qt's widget interface with those for
 * reading and for editing text. Offsets count QString positions in the whole text, and an end
 * offset is exclusive. The object holds no copy of the entry's state, so each call answers from
 * the entry as it is then.
 */
#pragma once
// What a screen reader reads and sets through an entry: its whole text, which
// the entry holds itself (the line edit underneath holds none).

#include <QAccessibleWidget>

class TEdit;

// The widget base supplies what any control has, such as its name and place. Clients reach the
// other two bases through interface_cast, so a further text interface needs a case there as well
// as a base here.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(TEdit* edit);

    // Not to be confused with text(int, int) below: this one selects a kind of text, that one a
    // range.
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    // The before and after forms return the whole neighbouring piece, not the part of a piece next
    // to the offset. Both report an empty range when there is none.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    // The widget base keeps the pointer; this gives it back as the type the constructor received.
    TEdit* edit() const;
    // The piece of the given boundary type that holds `offset`.
    void PieceAt(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset, int* endOffset) const;
};
