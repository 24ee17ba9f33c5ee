/*
 * Presents a label to assistive technology through two Qt interfaces: the widget one gives its
 * name and buddy relation, the text one serves the same caption by offsets. Both fetch the caption
 * from the label on each call, so no copy is kept here.
 */
#include "toolkit/accessibility/LabelAccessible.h"

LabelAccessible::LabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

const TLabel* LabelAccessible::Label() const {
    // The unchecked cast holds because the constructor accepts only a TLabel.
    return static_cast<const TLabel*>(widget());
}

QString LabelAccessible::Caption() const {
    return QString::fromStdString(Label()->Caption());
}

// QLabel's own text, which Qt would take, stays empty.
QString LabelAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name) return Caption();
    return QAccessibleWidget::text(kind);
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> LabelAccessible::relations(
    QAccessible::Relation match) const {
    auto found = QAccessibleWidget::relations(match);
    if (match & QAccessible::Labelled)
        if (QAccessibleInterface* named = QAccessible::queryAccessibleInterface(Label()->buddy()))
            found.append({named, QAccessible::Labelled});
    return found;
}

void* LabelAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast to the second base must happen before the pointer becomes void*, which can no
    // longer be adjusted.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString LabelAccessible::text(int startOffset, int endOffset) const {
    // The end offset is exclusive: 1 and 3 on "Name" give "am".
    return Caption().mid(startOffset, endOffset - startOffset);
}

int LabelAccessible::characterCount() const {
    // Counts UTF-16 units, as the offsets do.
    return static_cast<int>(Caption().size());
}

void LabelAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

// The caption is one plain run without attributes.
QString LabelAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
