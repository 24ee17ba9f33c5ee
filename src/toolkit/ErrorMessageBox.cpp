#include "toolkit/ErrorMessageBox.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// The end of the last whole character at or before `end`: a surrogate pair is never split.
qsizetype CharacterEnd(const QString& text, qsizetype end) {
    return end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate() ? end - 1 : end;
}

bool IsAsciiAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The line with an ellipsis, shortened by whole graphemes until both fit the width.
QString WithEllipsis(QString line, const QFontMetrics& metrics, int width) {
    const QString ellipsis = metrics.inFont(QChar(0x2026)) ? QString(QChar(0x2026)) : QStringLiteral("...");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
    graphemes.toEnd();
    while (!line.isEmpty() && metrics.horizontalAdvance(line + ellipsis) > width) {
        const qsizetype previous = graphemes.toPreviousBoundary();
        line.truncate(previous < 0 ? 0 : previous);
    }
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    return line + ellipsis;
}

}  // namespace

QString ErrorBoxDisplayText(const QString& boxText, const QFont& font, int width, int maxLines) {
    width = std::max(width, 1);
    maxLines = std::max(maxLines, 1);
    // Only what can show is laid out: no glyph of the font is narrower than one
    // pixel, save zero-width ones, which at worst leave lines unfilled.
    const qsizetype shownAtMost = static_cast<qsizetype>(width + 1) * maxLines;
    const qsizetype taken = CharacterEnd(boxText, std::min(boxText.size(), shownAtMost));
    QString part = boxText.left(taken);
    part.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextLayout layout(part, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    qsizetype consumed = 0;
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        QString text = part.mid(line.textStart(), line.textLength());
        consumed = line.textStart() + line.textLength();
        // A line ends in the blank or line separator it was broken at.
        while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator)) text.chop(1);
        lines.append(text);
    }
    layout.endLayout();

    const QFontMetrics metrics(font);
    if (consumed < boxText.size()) lines.back() = WithEllipsis(lines.back(), metrics, width);
    return lines.join(QLatin1Char('\n'));
}

namespace {

// QMessageBox lays out its whole text, slowly for a long one, and beyond its
// width limit it neither wraps a word nor grows taller: the rest is cut off,
// and a text taller than the screen runs off it. This box keeps Qt's own
// layout whenever that shows the whole text on the screen, and otherwise
// shows a version pre-broken to fit, cut with an ellipsis. The whole text
// stays what Ctrl+C copies and what assistive technology reads.
class ErrorMessageBox : public QMessageBox {
public:
    ErrorMessageBox(const QString& caption, QString boxText, QWidget* owner)
        : QMessageBox(QMessageBox::Critical, caption, QString(), QMessageBox::Ok, owner),
          boxText_(std::move(boxText)),
          label_(findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        setTextFormat(Qt::PlainText);
        setWindowModality(Qt::ApplicationModal);
        ensurePolished();
        // Qt's layout takes microseconds per character: a text that cannot
        // fit anyway never gets it.
        if (!label_ || MightFit()) {
            setText(boxText_);
            showsBoxText_ = true;
        }
        if (label_) label_->installEventFilter(this);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // sizes the box for the label's text
        if (!label_ || (showsBoxText_ && Fits())) return;
        ShowDisplayText();
        adjustPosition(parentWidget());
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            CopyBoxText();
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    // A click gives the label the focus; Ctrl+C there copies a selection
    // the user made, and the whole text otherwise.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) && !label_->hasSelectedText()) {
            CopyBoxText();
            return true;
        }
        return QMessageBox::eventFilter(watched, event);
    }

private:
    void CopyBoxText() const { QGuiApplication::clipboard()->setText(boxText_); }

    QRect Area() const {
        const QWidget* owner = parentWidget();
        const QScreen* screen = owner ? owner->screen() : this->screen();
        return screen->availableGeometry();
    }

    // The desktop's frame, known for the main window before the box is mapped.
    QMargins Frame() const {
        QMargins frame;
        const QWidget* windows[] = {this, parentWidget()};
        for (const QWidget* window : windows) {
            if (!window || !window->windowHandle()) continue;
            const QMargins m = window->windowHandle()->frameMargins();
            frame = QMargins(std::max(frame.left(), m.left()), std::max(frame.top(), m.top()),
                             std::max(frame.right(), m.right()), std::max(frame.bottom(), m.bottom()));
        }
        return frame;
    }

    QSize Room() const { return Area().size().shrunkBy(Frame()); }

    // Whether Qt's own layout could show the whole text on this screen: not
    // when it has more characters than the screen holds of the narrowest
    // ASCII glyph, nor when it has a run of ASCII letters and digits (never
    // broken by Qt) wider than the screen.
    bool MightFit() const {
        const QFontMetrics metrics = label_->fontMetrics();
        int narrowest = INT_MAX;
        int narrowestAlphanumeric = INT_MAX;
        for (char c = ' '; c <= '~'; ++c) {
            const int advance = std::max(metrics.horizontalAdvance(QLatin1Char(c)), 1);
            narrowest = std::min(narrowest, advance);
            if (IsAsciiAlphanumeric(c)) narrowestAlphanumeric = std::min(narrowestAlphanumeric, advance);
        }
        const QSize room = Room();
        const qsizetype lines = room.height() / std::max(metrics.lineSpacing(), 1) + 1;
        if (boxText_.size() > (room.width() / narrowest + 1) * lines) return false;
        const qsizetype longestRun = room.width() / narrowestAlphanumeric + 1;
        qsizetype run = 0;
        for (const QChar c : boxText_) {
            run = c.unicode() < 0x80 && IsAsciiAlphanumeric(static_cast<char>(c.unicode())) ? run + 1 : 0;
            if (run > longestRun) return false;
        }
        return true;
    }

    // The box is within the screen and its label shows all of its text.
    bool Fits() const {
        const QSize room = Room();
        if (width() > room.width() || height() > room.height()) return false;
        const QSize needed = label_->wordWrap()
                                 ? QSize(label_->minimumSizeHint().width(), label_->heightForWidth(label_->width()))
                                 : label_->sizeHint();
        return needed.width() <= label_->width() && needed.height() <= label_->height();
    }

    void ShowDisplayText() {
        const QFontMetrics metrics = label_->fontMetrics();
        const QSize room = Room();
        // Lines no wider than Qt's limit for a box that needs no wrapping keep
        // Qt from wrapping them again.
        const int softLimit = std::min(Area().width() / 2, 500);
        const int chromeWidth = width() - label_->width();
        const int chromeHeight = height() - label_->height();
        // Two pixels spare: the layout measures in fractions, the label in whole pixels.
        const int lineWidth = std::min(softLimit, room.width()) - chromeWidth - 2;
        int lines = (room.height() - chromeHeight) / metrics.lineSpacing();
        do {
            setText(ErrorBoxDisplayText(boxText_, label_->font(), lineWidth, lines));
        } while (!Fits() && --lines > 0);
        label_->setTextInteractionFlags(Qt::NoTextInteraction);
        label_->setAccessibleName(boxText_);
        showsBoxText_ = false;
    }

    QString boxText_;
    QLabel* label_;
    bool showsBoxText_ = false;
};

}  // namespace

void ExecErrorMessageBox(const QString& caption, QString boxText, QWidget* owner) {
    ErrorMessageBox box(caption, std::move(boxText), owner);
    box.exec();
}
