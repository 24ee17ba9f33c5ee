#pragma once
// The undo and redo steps of one entry.

#include <QString>
#include <cstddef>
#include <deque>
#include <optional>

// What started an edit. Typing, Backspace and Delete repeated at the caret
// join the step before them, so a typed run undoes at once.
enum class EditKind { Typing, Backspace, DeleteForward, Other };

// Replace the text's characters [Position, Position + Length), which are
// Replaced, by Text.
struct TextReplacement {
    qsizetype Position;
    qsizetype Length;
    QString Text;
    QString Replaced;
};

// A step keeps only what the current text no longer holds: an applied step
// its removed characters, an undone step its inserted ones. A paste of any
// size therefore costs the history nothing until it is undone.
class EditHistory {
public:
    // Older steps go once there are more than maxSteps or the steps together
    // hold more than maxStoredCharacters; the steps next to the text (the one
    // to undo and the one to redo) always stay.
    EditHistory(std::size_t maxSteps, qsizetype maxStoredCharacters);

    // An edit that has just replaced `removed` at `position` by insertedLength characters.
    void Record(qsizetype position, const QString& removed, qsizetype insertedLength, EditKind kind);
    // The next edit starts a step of its own (the caret moved, a click).
    void Separate();
    void Clear();

    // The replacement that takes `text` one step back or forward; none when
    // there is no step.
    std::optional<TextReplacement> Undo(const QString& text);
    std::optional<TextReplacement> Redo(const QString& text);

    bool CanUndo() const { return !done_.empty(); }
    bool CanRedo() const { return !undone_.empty(); }
    std::size_t UndoSteps() const { return done_.size(); }
    qsizetype StoredCharacters() const { return stored_; }

private:
    struct Step {
        qsizetype position;
        qsizetype removedLength;
        qsizetype insertedLength;
        QString kept;  // removed text while done, inserted text while undone
        EditKind kind;
    };
    bool JoinsLast(qsizetype position, const QString& removed, qsizetype insertedLength, EditKind kind);
    std::optional<TextReplacement> MoveStep(std::deque<Step>& from, std::deque<Step>& to, qsizetype Step::*inText,
                                            const QString& text);
    void Trim();

    std::size_t maxSteps_;
    qsizetype maxStored_;
    std::deque<Step> done_;
    std::deque<Step> undone_;
    qsizetype stored_ = 0;
    bool separated_ = true;
};
