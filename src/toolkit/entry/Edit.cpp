#include "toolkit/entry/Edit.h"

#include "toolkit/entry/EditCommands.h"
#include "toolkit/entry/VirtualKey.h"
#include "toolkit/shell/DispatchGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::AltModifier),
            modifiers.testFlag(Qt::ControlModifier)};
}

// The context menu: the line edit's items with the key beside each, in Qt's
// words, which Qt's catalogue for the user's language translates.
struct MenuItem {
    EditCommand command;
    const char* name;  // the action's object name
    const char* text;  // the line edit's, untranslated
    QKeySequence::StandardKey key;
    bool separatorBefore;
};

constexpr MenuItem kMenuItems[] = {
    {EditCommand::Undo, "edit-undo", QT_TRANSLATE_NOOP("QLineEdit", "&Undo"), QKeySequence::Undo, false},
    {EditCommand::Redo, "edit-redo", QT_TRANSLATE_NOOP("QLineEdit", "&Redo"), QKeySequence::Redo, false},
    {EditCommand::Cut, "edit-cut", QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"), QKeySequence::Cut, true},
    {EditCommand::Copy, "edit-copy", QT_TRANSLATE_NOOP("QLineEdit", "&Copy"), QKeySequence::Copy, false},
    {EditCommand::Paste, "edit-paste", QT_TRANSLATE_NOOP("QLineEdit", "&Paste"), QKeySequence::Paste, false},
    {EditCommand::Delete, "edit-delete", QT_TRANSLATE_NOOP("QLineEdit", "Delete"), QKeySequence::UnknownKey, false},
    {EditCommand::SelectAll, "select-all", QT_TRANSLATE_NOOP("QLineEdit", "Select All"), QKeySequence::SelectAll, true},
};

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const {
    return Utf8Text().toStdString();
}

QByteArray TEdit::Utf8Text() const {
    return buffer_.Text().toUtf8();
}

void TEdit::SetText(const std::string& text) {
    ShowChange(buffer_.SetText(QString::fromStdString(text)));
}

QString TEdit::TextRange(qsizetype start, qsizetype end) const {
    const QString& text = buffer_.Text();
    if (end < 0 || end > text.size()) end = text.size();
    start = std::clamp<qsizetype>(start, 0, end);
    return text.mid(start, end - start);
}

void TEdit::SelectRange(qsizetype anchor, qsizetype caret) {
    ShowChange(buffer_.Select(anchor, caret));
}

void TEdit::Replace(qsizetype position, qsizetype length, const QString& text) {
    ShowChange(buffer_.Replace(position, length, text));
}

void TEdit::ShowChange(const EditChange& change) {
    RestartCaretBlink();
    update();
    updateMicroFocus();
    if (!QAccessible::isActive()) return;
    const int position = static_cast<int>(change.Position);
    if (!change.Removed.isEmpty()) {
        QAccessibleTextRemoveEvent removed(this, position, change.Removed);
        QAccessible::updateAccessibility(&removed);
    }
    if (!change.Inserted.isEmpty()) {
        QAccessibleTextInsertEvent inserted(this, position, change.Inserted);
        QAccessible::updateAccessibility(&inserted);
    }
    QAccessibleTextCursorEvent moved(this, static_cast<int>(Caret()));
    QAccessible::updateAccessibility(&moved);
}

void TEdit::RestartCaretBlink() {
    caretShown_ = true;
    const int flashTime = QApplication::cursorFlashTime();
    if (hasFocus() && flashTime >= 2)
        caretBlink_.start(flashTime / 2, this);
    else
        caretBlink_.stop();
}

void TEdit::timerEvent(QTimerEvent* event) {
    if (event->timerId() != caretBlink_.timerId()) {
        QLineEdit::timerEvent(event);
        return;
    }
    caretShown_ = !caretShown_;
    update(CaretRectAt(Caret()));
}

ViewFrame TEdit::Frame() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return {style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins()), font(),
            layoutDirection(), style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this)};
}

QRect TEdit::CaretRectAt(qsizetype position) const {
    return view_.Shown(buffer_, Frame()).CaretRect(position);
}

QRect TEdit::CharacterRectAt(qsizetype position) const {
    return view_.Shown(buffer_, Frame()).CharacterRect(position);
}

qsizetype TEdit::PositionAt(QPoint point) const {
    return view_.Shown(buffer_, Frame()).PositionAt(point.x());
}

// The line edit's painting (frame, selection, text, caret) for the part in view.
void TEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const ViewFrame frame = Frame();
    view_.ScrollToCaret(buffer_, frame);
    // The selection shows only while the entry has the focus, which its context
    // menu leaves it. While its window is inactive (under the error box, for
    // one) the selection stays in the buffer unseen, until the focus comes back.
    const bool focused = hasFocus();
    view_.Shown(buffer_, frame).Draw(painter, palette(), focused, focused && caretShown_ && !isReadOnly());
}

// A Tab that moves the focus never gets here: the widget's event() consumes it.
void TEdit::keyPressEvent(QKeyEvent* event) {
    if (OnKeyDown) {
        const std::uint16_t original = VirtualKeyCode(event->key(), event->modifiers());
        std::uint16_t key = original;
        const TShiftState shift = ShiftStateOf(event->modifiers());
        const bool completed = GuardedDispatch([&] { OnKeyDown(this, key, shift); });
        if (!completed || (original != 0 && key == 0)) {
            event->accept();
            return;
        }
    }
    if (const std::optional<EditChange> change = EditByKey(buffer_, *event)) {
        ShowChange(*change);
        event->accept();
    } else {
        event->ignore();
    }
}

// Focus from the keyboard or the window's first activation selects the whole
// text; the window's return and the context menu's end show the selection
// the entry kept; any other focus (a click) starts from the caret alone. The
// line edit's own handling would select and blink its empty text, so the
// widget's runs instead.
void TEdit::focusInEvent(QFocusEvent* event) {
    const bool firstInWindow = TakeWindowFirstFocus && TakeWindowFirstFocus();
    QWidget::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    const bool fromKeyboard =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (fromKeyboard || (firstInWindow && reason != Qt::MouseFocusReason))
        SelectRange(0, TextLength());
    else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        SelectRange(Caret(), Caret());
    RestartCaretBlink();
}

// The selection stays for the window's return and for the context menu; any
// other loss of the focus ends it, as in a line edit.
void TEdit::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (buffer_.HasSelection() && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        SelectRange(Caret(), Caret());
    caretBlink_.stop();
    QWidget::focusOutEvent(event);
}

// A click into an inactive window reaches the entry before the window's
// activation hands it the focus. The click has placed the caret already, so
// that focus must neither select all nor bring back a put-aside selection.
void TEdit::mousePressEvent(QMouseEvent* event) {
    if (!hasFocus()) {
        if (TakeWindowFirstFocus) TakeWindowFirstFocus();
        buffer_.Select(Caret(), Caret());
    }
    buffer_.Separate();
    if (event->button() == Qt::RightButton) return;
    const QPoint at = event->position().toPoint();
    if (!tripleClick_.hasExpired() && (at - tripleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        SelectRange(0, TextLength());
        return;
    }
    ShowChange(buffer_.MoveCaret(PositionAt(at), event->modifiers().testFlag(Qt::ShiftModifier)));
}

void TEdit::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons().testFlag(Qt::LeftButton))
        ShowChange(buffer_.MoveCaret(PositionAt(event->position().toPoint()), true));
}

// The left button's selection becomes the primary selection; the middle
// button pastes it, through the entry's own history.
void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (!QGuiApplication::clipboard()->supportsSelection()) return;
    if (event->button() == Qt::LeftButton)
        Copy(buffer_, QClipboard::Selection);
    else if (event->button() == Qt::MiddleButton)
        ShowChange(Paste(buffer_, QClipboard::Selection));
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const ::TextRange word = WordToSelectAt(buffer_.Text(), PositionAt(at));
    SelectRange(word.Start, word.End);
    tripleClick_.setRemainingTime(QApplication::doubleClickInterval());
    tripleClickAt_ = at;
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool showKeys = QGuiApplication::styleHints()->showShortcutsInContextMenus();
    for (const MenuItem& item : kMenuItems) {
        if (item.separatorBefore) menu->addSeparator();
        // Key names ("Strg+Z") come from the same catalogue, context "QShortcut".
        QString text = QCoreApplication::translate("QLineEdit", item.text);
        if (showKeys && item.key != QKeySequence::UnknownKey)
            text += u'\t' + QKeySequence(item.key).toString(QKeySequence::NativeText);
        QAction* action =
            menu->addAction(text, this, [this, command = item.command] { ShowChange(RunCommand(buffer_, command)); });
        action->setObjectName(QString::fromLatin1(item.name));
        action->setEnabled(CanRun(buffer_, item.command));
    }
    menu->popup(event->globalPos());
}

void TEdit::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    ShowChange(buffer_.Replace(PositionAt(event->position().toPoint()), 0, event->mimeData()->text()));
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    ShowChange(buffer_.Compose(*event));
    event->accept();
}

QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    const ::TextRange window = buffer_.SurroundingWindow();
    const qsizetype caret = Caret();
    switch (query) {
    case Qt::ImCursorRectangle:
        return CaretRectAt(caret);
    case Qt::ImAnchorRectangle:
        return CaretRectAt(Anchor());
    case Qt::ImFont:
        return font();
    case Qt::ImAbsolutePosition:
        return QVariant::fromValue(caret);
    case Qt::ImCursorPosition:
        return QVariant::fromValue(caret - window.Start);
    case Qt::ImAnchorPosition:
        return QVariant::fromValue(std::clamp(Anchor(), window.Start, window.End) - window.Start);
    case Qt::ImSurroundingText:
        return TextRange(window.Start, window.End);
    case Qt::ImTextBeforeCursor:
        return TextRange(window.Start, caret);
    case Qt::ImTextAfterCursor:
        return TextRange(caret, window.End);
    case Qt::ImCurrentSelection:
        return SelectedText();
    case Qt::ImMaximumTextLength:
        return QVariant();
    default:
        return QLineEdit::inputMethodQuery(query);
    }
}
