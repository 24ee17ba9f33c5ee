#include "toolkit/entry/Edit.h"

#include "toolkit/entry/EntryText.h"
#include "toolkit/shell/DispatchGuard.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>
#include <limits>
#include <span>
#include <utility>

namespace {

struct KeyCode {
    int qtKey;
    std::uint16_t virtualKey;
};

constexpr KeyCode kKeyCodes[] = {
    {Qt::Key_Backspace, 8},     {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},        {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},       {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},         {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},          {Qt::Key_AltGr, 18},       {Qt::Key_Pause, 19},         {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},       {Qt::Key_Space, 32},       {Qt::Key_PageUp, 33},        {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},          {Qt::Key_Home, 36},        {Qt::Key_Left, 37},          {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},        {Qt::Key_Down, 40},        {Qt::Key_Print, 44},         {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},       {Qt::Key_Meta, 91},        {Qt::Key_Menu, 93},          {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},  {Qt::Key_Semicolon, 186},  {Qt::Key_Equal, 187},        {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},       {Qt::Key_Period, 190},     {Qt::Key_Slash, 191},        {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220},  {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_Plus, 187},        {Qt::Key_NumberSign, 191}, {Qt::Key_Less, 226},         {Qt::Key_Greater, 226},
    {Qt::Key_Udiaeresis, 186},  {Qt::Key_Odiaeresis, 192}, {Qt::Key_Adiaeresis, 222},   {Qt::Key_ssharp, 219},
};

constexpr KeyCode kKeypadCodes[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Comma, 110}, {Qt::Key_Slash, 111},
};

std::uint16_t Lookup(std::span<const KeyCode> table, int qtKey) {
    for (const auto& entry : table)
        if (entry.qtKey == qtKey) return entry.virtualKey;
    return 0;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::AltModifier),
            modifiers.testFlag(Qt::ControlModifier)};
}

// The history of one entry: enough steps for any typing session, and a
// bound that keeps a session of large pastes from growing without end.
constexpr std::size_t kUndoSteps = 200;
constexpr qsizetype kUndoCharacters = 1 << 20;
// The line edit keeps a record per character it inserts or removes; past
// this many its list is dropped (our own history has the steps).
constexpr qsizetype kLineEditUndoCharacters = 1 << 14;
// Characters of a long text that an input method sees on each side of the caret.
constexpr qsizetype kSurroundingCharacters = 256;

// Where a caret key takes the caret in a long text.
enum class CaretTarget { NextCharacter, PreviousCharacter, Start, End, NextWord, PreviousWord };

struct CaretKey {
    QKeySequence::StandardKey key;
    CaretTarget target;
    bool extend;
};

constexpr CaretKey kCaretKeys[] = {
    {QKeySequence::MoveToNextChar, CaretTarget::NextCharacter, false},
    {QKeySequence::MoveToPreviousChar, CaretTarget::PreviousCharacter, false},
    {QKeySequence::MoveToStartOfLine, CaretTarget::Start, false},
    {QKeySequence::MoveToStartOfBlock, CaretTarget::Start, false},
    {QKeySequence::MoveToStartOfDocument, CaretTarget::Start, false},
    {QKeySequence::MoveToEndOfLine, CaretTarget::End, false},
    {QKeySequence::MoveToEndOfBlock, CaretTarget::End, false},
    {QKeySequence::MoveToEndOfDocument, CaretTarget::End, false},
    {QKeySequence::MoveToNextWord, CaretTarget::NextWord, false},
    {QKeySequence::MoveToPreviousWord, CaretTarget::PreviousWord, false},
    {QKeySequence::SelectNextChar, CaretTarget::NextCharacter, true},
    {QKeySequence::SelectPreviousChar, CaretTarget::PreviousCharacter, true},
    {QKeySequence::SelectStartOfLine, CaretTarget::Start, true},
    {QKeySequence::SelectStartOfBlock, CaretTarget::Start, true},
    {QKeySequence::SelectStartOfDocument, CaretTarget::Start, true},
    {QKeySequence::SelectEndOfLine, CaretTarget::End, true},
    {QKeySequence::SelectEndOfBlock, CaretTarget::End, true},
    {QKeySequence::SelectEndOfDocument, CaretTarget::End, true},
    {QKeySequence::SelectNextWord, CaretTarget::NextWord, true},
    {QKeySequence::SelectPreviousWord, CaretTarget::PreviousWord, true},
};

qsizetype CaretTargetIn(const QString& text, qsizetype caret, CaretTarget target) {
    switch (target) {
    case CaretTarget::NextCharacter:
        return NextCharacter(text, caret);
    case CaretTarget::PreviousCharacter:
        return PreviousCharacter(text, caret);
    case CaretTarget::Start:
        return 0;
    case CaretTarget::End:
        return text.size();
    case CaretTarget::NextWord:
        return NextWordStart(text, caret);
    case CaretTarget::PreviousWord:
        return PreviousWordStart(text, caret);
    }
    return caret;
}

// A key that types its text, as the line edit takes it: printable, and not a Ctrl combination.
bool TypesText(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
    const QString text = event.text();
    return !text.isEmpty() &&
           (text.front().isPrint() || text.front().isSurrogate() || text.front() == QLatin1Char('\t'));
}

EditKind KindOfKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backspace && !event.modifiers().testFlag(Qt::ControlModifier))
        return EditKind::Backspace;
    if (event.matches(QKeySequence::Delete)) return EditKind::DeleteForward;
    if (TypesText(event)) return EditKind::Typing;
    return EditKind::Other;
}

}  // namespace

std::uint16_t VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<std::uint16_t>(keypad ? 96 + (qtKey - Qt::Key_0) : qtKey);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<std::uint16_t>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<std::uint16_t>(112 + (qtKey - Qt::Key_F1));
    if (keypad) {
        if (const std::uint16_t code = Lookup(kKeypadCodes, qtKey)) return code;
    }
    return Lookup(kKeyCodes, qtKey);
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent), history_(kUndoSteps, kUndoCharacters) {
    setFocusPolicy(Qt::StrongFocus);
    // The line edit's own texts are short, but it still must not stop at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (!applying_) RecordLineEditChange(now);
    });
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const {
    return WholeText().toStdString();
}

void TEdit::SetText(const std::string& text) {
    hiddenSelection_.reset();
    history_.Clear();
    const QString whole = QString::fromStdString(text);
    SetWholeText(whole, whole.size(), whole.size());
}

QString TEdit::WholeText() const {
    return long_ ? long_->text : QLineEdit::text();
}

qsizetype TEdit::TextLength() const {
    return long_ ? long_->text.size() : QLineEdit::text().size();
}

QString TEdit::TextRange(qsizetype start, qsizetype end) const {
    const QString& text = long_ ? long_->text : QLineEdit::text();
    if (end < 0 || end > text.size()) end = text.size();
    start = std::clamp<qsizetype>(start, 0, end);
    return text.mid(start, end - start);
}

qsizetype TEdit::Caret() const {
    return long_ ? long_->caret : cursorPosition();
}

qsizetype TEdit::Anchor() const {
    if (long_) return long_->anchor;
    if (!hasSelectedText()) return cursorPosition();
    return cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
}

void TEdit::SelectRange(qsizetype anchor, qsizetype caret) {
    const QString& text = long_ ? long_->text : QLineEdit::text();
    anchor = CharacterStart(text, anchor);
    caret = CharacterStart(text, caret);
    history_.Separate();
    if (!long_) {
        if (anchor == caret)
            setCursorPosition(static_cast<int>(caret));
        else
            setSelection(static_cast<int>(anchor), static_cast<int>(caret - anchor));
        return;
    }
    long_->anchor = anchor;
    long_->caret = caret;
    RestartCaretBlink();
    update();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, static_cast<int>(caret));
        QAccessible::updateAccessibility(&moved);
    }
}

void TEdit::MoveCaret(qsizetype position, bool extend) {
    SelectRange(extend ? Anchor() : position, position);
}

// Puts the text where it belongs: a short one into the line edit, which then
// starts with an empty undo list, a long one into the entry's own store.
void TEdit::SetWholeText(const QString& text, qsizetype anchor, qsizetype caret) {
    const QString before = QAccessible::isActive() ? WholeText() : QString();
    applying_ = true;
    anchor = CharacterStart(text, anchor);
    caret = CharacterStart(text, caret);
    if (text.size() > kLongTextLength) {
        if (!long_) {
            long_.emplace();
            QLineEdit::setText(QString());
        }
        long_->text = text;
        long_->anchor = anchor;
        long_->caret = caret;
        long_->preedit.clear();
        lineEditText_.clear();
        RestartCaretBlink();
        update();
    } else {
        long_.reset();
        caretBlink_.stop();
        QLineEdit::setText(text);
        if (anchor == caret)
            setCursorPosition(static_cast<int>(caret));
        else
            setSelection(static_cast<int>(anchor), static_cast<int>(caret - anchor));
        lineEditText_ = text;
    }
    lineEditChanges_ = 0;
    applying_ = false;
    NotifyAccessibleText(before);
}

void TEdit::NotifyAccessibleText(const QString& before) {
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent changed(this, 0, before, WholeText());
    QAccessible::updateAccessibility(&changed);
}

void TEdit::Replace(qsizetype position, qsizetype length, const QString& text, EditKind kind) {
    const qsizetype size = TextLength();
    position = CharacterStart(WholeText(), position);
    length = std::clamp<qsizetype>(length, 0, size - position);
    const QString removed = TextRange(position, position + length);
    history_.Record(position, removed, text.size(), kind);
    const qsizetype caret = position + text.size();
    if (long_ && size - length + text.size() > kLongTextLength) {
        // In place: the long text is not copied for a key.
        long_->text.replace(position, length, text);
        long_->anchor = long_->caret = caret;
        RestartCaretBlink();
        update();
        if (QAccessible::isActive()) {
            if (!removed.isEmpty()) {
                QAccessibleTextRemoveEvent gone(this, static_cast<int>(position), removed);
                QAccessible::updateAccessibility(&gone);
            }
            if (!text.isEmpty()) {
                QAccessibleTextInsertEvent added(this, static_cast<int>(position), text);
                QAccessible::updateAccessibility(&added);
            }
        }
        return;
    }
    QString now = WholeText();
    now.replace(position, length, text);
    SetWholeText(now, caret, caret);
}

void TEdit::ReplaceSelection(const QString& text, EditKind kind) {
    const qsizetype start = std::min(Anchor(), Caret());
    Replace(start, std::max(Anchor(), Caret()) - start, text, kind);
}

void TEdit::PasteFrom(QClipboard::Mode mode) {
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (pasted.isEmpty() && Anchor() == Caret()) return;
    history_.Separate();
    ReplaceSelection(pasted, EditKind::Other);
}

void TEdit::CopySelection(QClipboard::Mode mode) const {
    const qsizetype start = std::min(Anchor(), Caret());
    const qsizetype end = std::max(Anchor(), Caret());
    if (start < end) QGuiApplication::clipboard()->setText(TextRange(start, end), mode);
}

void TEdit::UndoStep() {
    ApplyStep(history_.Undo(long_ ? long_->text : QLineEdit::text()));
}

void TEdit::RedoStep() {
    ApplyStep(history_.Redo(long_ ? long_->text : QLineEdit::text()));
}

void TEdit::ApplyStep(const std::optional<TextReplacement>& step) {
    if (!step) return;
    QString now = WholeText();
    now.replace(step->Position, step->Length, step->Text);
    const qsizetype caret = step->Position + step->Text.size();
    SetWholeText(now, caret, caret);
}

// The line edit changed its own text (typing, deleting, cutting, an input
// method): the change becomes a step of the entry's history.
void TEdit::RecordLineEditChange(const QString& now) {
    const QString& before = lineEditText_;
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), now.size());
    while (prefix < shorter && before[prefix] == now[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix]) ++suffix;
    const QString removed = before.mid(prefix, before.size() - prefix - suffix);
    const qsizetype inserted = now.size() - prefix - suffix;
    history_.Record(prefix, removed, inserted, keyKind_);
    lineEditChanges_ += removed.size() + inserted;
    lineEditText_ = now;
}

// Setting the same text again empties the line edit's own undo list; the
// caret, the selection and the scrolling stay.
void TEdit::ClearLineEditHistory() {
    SetWholeText(QLineEdit::text(), Anchor(), Caret());
}

bool TEdit::event(QEvent* event) {
    const bool handled = QLineEdit::event(event);
    if (!long_ && !applying_) {
        if (QLineEdit::text().size() > kLongTextLength)
            SetWholeText(QLineEdit::text(), Anchor(), Caret());
        else if (lineEditChanges_ > kLineEditUndoCharacters && !preeditActive_)
            ClearLineEditHistory();
    }
    return handled;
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
    // Undo, redo and paste keep one step each in the entry's own history.
    if (event->matches(QKeySequence::Undo)) {
        UndoStep();
    } else if (event->matches(QKeySequence::Redo)) {
        RedoStep();
    } else if (event->matches(QKeySequence::Paste)) {
        PasteFrom(QClipboard::Clipboard);
    } else if (long_) {
        HandleLongTextKey(event);
        return;
    } else {
        keyKind_ = KindOfKey(*event);
        if (keyKind_ == EditKind::Other) history_.Separate();
        QLineEdit::keyPressEvent(event);
        keyKind_ = EditKind::Other;
        return;
    }
    event->accept();
}

// The keys of a line edit, on a text the entry holds itself.
void TEdit::HandleLongTextKey(QKeyEvent* event) {
    LongText& t = *long_;
    const bool selected = t.anchor != t.caret;
    for (const CaretKey& caretKey : kCaretKeys) {
        if (!event->matches(caretKey.key)) continue;
        MoveCaret(CaretTargetIn(t.text, t.caret, caretKey.target), caretKey.extend);
        if (caretKey.extend && QGuiApplication::clipboard()->supportsSelection()) CopySelection(QClipboard::Selection);
        event->accept();
        return;
    }
    const auto deleteTo = [&](qsizetype to, EditKind kind) {
        if (selected) {
            ReplaceSelection(QString(), EditKind::Other);
        } else if (to != t.caret) {
            const qsizetype start = std::min(to, t.caret);
            Replace(start, std::max(to, t.caret) - start, QString(), kind);
        }
    };
    if (event->matches(QKeySequence::SelectAll)) {
        SelectRange(0, t.text.size());
    } else if (event->matches(QKeySequence::Copy)) {
        CopySelection(QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::Cut)) {
        CopySelection(QClipboard::Clipboard);
        if (selected) ReplaceSelection(QString(), EditKind::Other);
    } else if (event->matches(QKeySequence::Delete)) {
        deleteTo(NextCharacter(t.text, t.caret), EditKind::DeleteForward);
    } else if (event->matches(QKeySequence::DeleteEndOfWord)) {
        deleteTo(NextWordStart(t.text, t.caret), EditKind::Other);
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        deleteTo(PreviousWordStart(t.text, t.caret), EditKind::Other);
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        deleteTo(t.text.size(), EditKind::Other);
    } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        SelectRange(0, t.text.size());
        ReplaceSelection(QString(), EditKind::Other);
    } else if (event->key() == Qt::Key_Backspace && !event->modifiers().testFlag(Qt::ControlModifier)) {
        deleteTo(PreviousCharacter(t.text, t.caret), EditKind::Backspace);
    } else if (TypesText(*event)) {
        ReplaceSelection(event->text(), EditKind::Typing);
    } else {
        // Enter, Escape, Up and Down: the line edit leaves them to its parent too.
        event->ignore();
        return;
    }
    event->accept();
}

// Focus from the keyboard or the window's first activation selects the whole
// text; a mouse click only places the caret.
void TEdit::focusInEvent(QFocusEvent* event) {
    const bool firstInWindow = TakeWindowFirstFocus && TakeWindowFirstFocus();
    const std::optional<HiddenSelection> hidden = std::exchange(hiddenSelection_, std::nullopt);
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    const bool fromKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (fromKeyboard || (firstInWindow && reason != Qt::MouseFocusReason))
        SelectRange(0, TextLength());
    else if (hidden && reason == Qt::ActiveWindowFocusReason)
        SelectRange(hidden->anchor, hidden->cursor);
    RestartCaretBlink();
}

// An entry shows its selection only while it has the focus. A line edit keeps
// painting it while its window is inactive (under the error box, for one), so
// the selection is put aside until the window gives the focus back.
void TEdit::focusOutEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason && Anchor() != Caret()) {
        hiddenSelection_ = HiddenSelection{Anchor(), Caret()};
        SelectRange(Caret(), Caret());
    }
    QLineEdit::focusOutEvent(event);
    if (long_) {
        caretBlink_.stop();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) SelectRange(Caret(), Caret());
        update();
    }
}

// A click into an inactive window reaches the entry before the window's
// activation hands it the focus. The click has placed the caret already, so
// that focus must neither select all nor bring back a put-aside selection.
void TEdit::mousePressEvent(QMouseEvent* event) {
    if (!hasFocus()) {
        if (TakeWindowFirstFocus) TakeWindowFirstFocus();
        hiddenSelection_.reset();
    }
    history_.Separate();
    if (!long_) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::RightButton) return;
    const bool extend = event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::ShiftModifier);
    MoveCaret(PositionAt(event->position().toPoint()), extend);
    long_->dragging = event->button() == Qt::LeftButton;
    event->accept();
}

void TEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!long_) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    if (long_->dragging) MoveCaret(PositionAt(event->position().toPoint()), true);
    event->accept();
}

// The middle button pastes the primary selection, through the entry's own history.
void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        PasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    if (!long_) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    long_->dragging = false;
    if (event->button() == Qt::LeftButton && QGuiApplication::clipboard()->supportsSelection())
        CopySelection(QClipboard::Selection);
    event->accept();
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!long_) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const ::TextRange word = WordAt(long_->text, PositionAt(event->position().toPoint()));
    SelectRange(word.Start, word.End);
    event->accept();
}

// The line edit's own menu, its actions led through the entry, which holds
// the history and, for a long text, the text itself. The menu's actions are
// known by their texts, which the line edit takes from its translations.
void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool selected = Anchor() != Caret();
    const auto is = [](const QAction* action, const char* text) {
        return action->text().section(QLatin1Char('\t'), 0, 0) == QCoreApplication::translate("QLineEdit", text);
    };
    for (QAction* action : menu->actions()) {
        std::function<void()> run;
        bool enabled = true;
        const char* name = nullptr;
        if (is(action, "&Undo")) {
            name = "edit-undo";
            run = [this] { UndoStep(); };
            enabled = history_.CanUndo();
        } else if (is(action, "&Redo")) {
            name = "edit-redo";
            run = [this] { RedoStep(); };
            enabled = history_.CanRedo();
        } else if (is(action, "&Paste")) {
            name = "edit-paste";
            run = [this] { PasteFrom(QClipboard::Clipboard); };
            enabled = !QGuiApplication::clipboard()->text().isEmpty();
        } else if (!long_) {
            continue;  // cut, copy, delete and select all of a short text stay the line edit's
        } else if (is(action, "Cu&t")) {
            name = "edit-cut";
            run = [this] {
                CopySelection(QClipboard::Clipboard);
                ReplaceSelection(QString(), EditKind::Other);
            };
            enabled = selected;
        } else if (is(action, "&Copy")) {
            name = "edit-copy";
            run = [this] { CopySelection(QClipboard::Clipboard); };
            enabled = selected;
        } else if (is(action, "Delete")) {
            name = "edit-delete";
            run = [this] { ReplaceSelection(QString(), EditKind::Other); };
            enabled = selected;
        } else if (is(action, "Select All")) {
            name = "select-all";
            run = [this] { SelectRange(0, TextLength()); };
            enabled = Anchor() != 0 || Caret() != TextLength();
        } else {
            continue;
        }
        action->setObjectName(QString::fromLatin1(name));
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, run);
        action->setEnabled(enabled);
    }
    menu->popup(event->globalPos());
}

void TEdit::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const qsizetype at = PositionAt(event->position().toPoint());
    history_.Separate();
    Replace(at, 0, event->mimeData()->text(), EditKind::Other);
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    preeditActive_ = !event->preeditString().isEmpty();
    if (!long_) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    LongText& t = *long_;
    const qsizetype surroundingStart = std::max<qsizetype>(0, t.caret - kSurroundingCharacters);
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        if (t.anchor != t.caret && event->replacementLength() == 0) {
            ReplaceSelection(event->commitString(), EditKind::Typing);
        } else {
            const qsizetype start = std::max<qsizetype>(0, t.caret + event->replacementStart());
            Replace(start, event->replacementLength(), event->commitString(), EditKind::Typing);
        }
    }
    if (!long_) {
        // The replacement left a short text: the line edit takes the preedit.
        QInputMethodEvent rest(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&rest);
        return;
    }
    LongText& after = *long_;
    after.preedit = event->preeditString();
    after.preeditCursor = static_cast<int>(after.preedit.size());
    after.preeditAttributes.clear();
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            after.preeditCursor = attribute.start;
        else if (attribute.type == QInputMethodEvent::TextFormat)
            after.preeditAttributes.append(attribute);
        else if (attribute.type == QInputMethodEvent::Selection && after.preedit.isEmpty())
            SelectRange(surroundingStart + attribute.start, surroundingStart + attribute.start + attribute.length);
    }
    update();
    event->accept();
}

// An input method sees a window of a long text around the caret, not all of it.
QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (!long_) return QLineEdit::inputMethodQuery(query);
    const LongText& t = *long_;
    const qsizetype start = CharacterStart(t.text, t.caret - kSurroundingCharacters);
    const qsizetype end = CharacterStart(t.text, t.caret + kSurroundingCharacters);
    switch (query) {
    case Qt::ImCursorRectangle:
        return CaretRectAt(t.caret);
    case Qt::ImAnchorRectangle:
        return CaretRectAt(t.anchor);
    case Qt::ImFont:
        return font();
    case Qt::ImAbsolutePosition:
        return QVariant::fromValue(t.caret);
    case Qt::ImCursorPosition:
        return QVariant::fromValue(t.caret - start);
    case Qt::ImAnchorPosition:
        return QVariant::fromValue(std::clamp(t.anchor, start, end) - start);
    case Qt::ImSurroundingText:
        return TextRange(start, end);
    case Qt::ImTextBeforeCursor:
        return TextRange(start, t.caret);
    case Qt::ImTextAfterCursor:
        return TextRange(t.caret, end);
    case Qt::ImCurrentSelection:
        return TextRange(std::min(t.anchor, t.caret), std::max(t.anchor, t.caret));
    case Qt::ImMaximumTextLength:
        return QVariant();
    default:
        return QLineEdit::inputMethodQuery(query);
    }
}

void TEdit::timerEvent(QTimerEvent* event) {
    if (long_ && event->timerId() == caretBlink_.timerId()) {
        long_->caretShown = !long_->caretShown;
        update(CaretRectAt(long_->caret));
        return;
    }
    QLineEdit::timerEvent(event);
}

void TEdit::RestartCaretBlink() {
    if (!long_) return;
    long_->caretShown = true;
    const int flashTime = QApplication::cursorFlashTime();
    if (hasFocus() && flashTime >= 2)
        caretBlink_.start(flashTime / 2, this);
    else
        caretBlink_.stop();
}
