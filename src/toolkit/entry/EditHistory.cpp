#include "toolkit/entry/EditHistory.h"

EditHistory::EditHistory(std::size_t maxSteps, qsizetype maxStoredCharacters)
    : maxSteps_(maxSteps), maxStored_(maxStoredCharacters) {}

void EditHistory::Record(qsizetype position, const QString& removed, qsizetype insertedLength, EditKind kind) {
    for (const Step& step : undone_) stored_ -= step.kept.size();
    undone_.clear();
    if (!JoinsLast(position, removed, insertedLength, kind)) {
        done_.push_back({position, removed.size(), insertedLength, removed, kind});
        stored_ += removed.size();
    }
    separated_ = kind == EditKind::Other;
    Trim();
}

// A typed character right after the run, or one more Backspace or Delete at its edge.
bool EditHistory::JoinsLast(qsizetype position, const QString& removed, qsizetype insertedLength, EditKind kind) {
    if (separated_ || done_.empty() || kind == EditKind::Other || done_.back().kind != kind) return false;
    Step& last = done_.back();
    switch (kind) {
    case EditKind::Typing:
        if (!removed.isEmpty() || position != last.position + last.insertedLength) return false;
        last.insertedLength += insertedLength;
        return true;
    case EditKind::Backspace:
        if (insertedLength != 0 || last.insertedLength != 0 || position + removed.size() != last.position) return false;
        last.kept.prepend(removed);
        last.position = position;
        break;
    case EditKind::DeleteForward:
        if (insertedLength != 0 || last.insertedLength != 0 || position != last.position) return false;
        last.kept.append(removed);
        break;
    case EditKind::Other:
        return false;
    }
    last.removedLength += removed.size();
    stored_ += removed.size();
    return true;
}

void EditHistory::Separate() {
    separated_ = true;
}

void EditHistory::Clear() {
    done_.clear();
    undone_.clear();
    stored_ = 0;
    separated_ = true;
}

std::optional<TextReplacement> EditHistory::Undo(const QString& text) {
    return MoveStep(done_, undone_, &Step::insertedLength, text);
}

std::optional<TextReplacement> EditHistory::Redo(const QString& text) {
    return MoveStep(undone_, done_, &Step::removedLength, text);
}

// Takes the newest step of `from` back out of the text, keeps what it takes
// out in the step and hands the step to `to`: undo and redo are the same move
// in opposite directions. `inText` is the length the step now has in the text.
std::optional<TextReplacement> EditHistory::MoveStep(std::deque<Step>& from, std::deque<Step>& to,
                                                     qsizetype Step::*inText, const QString& text) {
    if (from.empty()) return std::nullopt;
    Step step = std::move(from.back());
    from.pop_back();
    TextReplacement replacement{step.position, step.*inText, std::move(step.kept),
                                text.mid(step.position, step.*inText)};
    step.kept = replacement.Replaced;
    stored_ += step.kept.size() - replacement.Text.size();
    to.push_back(std::move(step));
    separated_ = true;
    Trim();
    return replacement;
}

// The oldest applied steps go first, then the undone steps farthest from the
// text; the step next to the text on each side stays.
void EditHistory::Trim() {
    const auto over = [this] { return done_.size() + undone_.size() > maxSteps_ || stored_ > maxStored_; };
    while (over()) {
        std::deque<Step>* from = done_.size() > 1 ? &done_ : undone_.size() > 1 ? &undone_ : nullptr;
        if (!from) return;
        stored_ -= from->front().kept.size();
        from->pop_front();
    }
}
