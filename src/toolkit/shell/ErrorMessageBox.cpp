#include "toolkit/shell/ErrorMessageBox.h"

#include "toolkit/shell/Desktop.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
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

// The widest box whose text is laid out on one line; a wider text wraps.
int SoftWidthLimit(const QRect& area) {
    return std::min(area.width() / 2, 500);
}

// The widest box at all: the whole of a small screen, less on a large one.
int HardWidthLimit(const QRect& area) {
    return area.width() <= 1024 ? area.width() : std::min(area.width() - 480, 1000);
}

// Room for the caption beside the frame's buttons.
int CaptionWidth(const QString& caption) {
    return QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(caption) + 50;
}

int LayoutMinimumWidth(QLayout& layout) {
    layout.activate();
    return layout.totalMinimumSize().width();
}

}  // namespace

TErrorMessageBox::TErrorMessageBox(const QString& caption, QString boxText, QWidget* owner)
    : QDialog(owner, Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      boxText_(std::move(boxText)),
      icon_(nullptr),
      label_(new QLabel),
      buttons_(new QDialogButtonBox) {
    label_->setTextFormat(Qt::PlainText);
    label_->setTextInteractionFlags(
        Qt::TextInteractionFlags(style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, this)));
    label_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    icon_ = new QLabel(this);
    icon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons_->setCenterButtons(style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);

    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon_->setPixmap(style()
                         ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                         .pixmap(QSize(iconSize, iconSize), devicePixelRatio()));
    // Icon at the top left over two rows, a small indent, the text, and the
    // button across the whole width below.
    auto* grid = new QGridLayout;
    grid->addWidget(icon_, 0, 0, 2, 1, Qt::AlignTop);
    grid->addItem(new QSpacerItem(7, 1, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 1, 2, 1);
    grid->addWidget(label_, 0, 2, 1, 1);
    grid->addWidget(buttons_, grid->rowCount(), 0, 1, grid->columnCount());
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    setLayout(grid);
    buttons_->addButton(QDialogButtonBox::Ok);
    // The button's word is the program's own, as its messages are, whatever
    // language Qt's catalogue speaks ("Aceptar" in Spanish).
    OkButton()->setText(QStringLiteral("OK"));
    label_->installEventFilter(this);

    setWindowTitle(caption);
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    ensurePolished();
    // The layout takes microseconds per character: a text that cannot fit
    // anyway never gets it.
    if (MightFit()) {
        label_->setText(boxText_);
        if (SizeForText().isValid()) return;
    }
    ShowDisplayText();
}

QPushButton* TErrorMessageBox::OkButton() const {
    return buttons_->button(QDialogButtonBox::Ok);
}

void TErrorMessageBox::showEvent(QShowEvent* event) {
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    QDialog::showEvent(event);
}

void TErrorMessageBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        CopyBoxText();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A click gives the label the focus; Ctrl+C there copies a selection the
// user made, and the whole text otherwise.
bool TErrorMessageBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == label_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) && !label_->hasSelectedText()) {
        CopyBoxText();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TErrorMessageBox::CopyBoxText() const {
    QGuiApplication::clipboard()->setText(ErrorBoxClipboardText(windowTitle(), boxText_, OkButton()->text()));
}

QRect TErrorMessageBox::Area() const {
    const QWidget* owner = parentWidget();
    const QScreen* screen = owner ? owner->screen() : this->screen();
    return screen->availableGeometry();
}

// The screen less the desktop's frame. The frame is known once a window is
// mapped: the owner's, before the box is; with no window of the program
// active the box has no owner, and any visible window of the program tells.
QSize TErrorMessageBox::Room() const {
    QMargins frame;
    const auto widenBy = [&frame](const QWidget* window) {
        if (!window || !window->windowHandle()) return;
        const QMargins m = window->windowHandle()->frameMargins();
        frame = QMargins(std::max(frame.left(), m.left()), std::max(frame.top(), m.top()),
                         std::max(frame.right(), m.right()), std::max(frame.bottom(), m.bottom()));
    };
    widenBy(this);
    widenBy(parentWidget());
    if (frame.isNull())
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) widenBy(window);
    return Area().size().shrunkBy(frame);
}

// Whether the text could fit this screen at all: not when it has more
// characters than the screen holds of the narrowest ASCII glyph, nor when it
// has a run of ASCII letters and digits (never broken at a blank) wider than
// the screen.
bool TErrorMessageBox::MightFit() const {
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

// Sizes the box for the label's text: one line while that is narrow enough,
// else wrapped at blanks. Returns the size, or an invalid one (and leaves
// the box unsized) when the box would not fit the screen.
QSize TErrorMessageBox::SizeForText() {
    const QRect area = Area();
    const int softLimit = SoftWidthLimit(area);
    const int hardLimit = HardWidthLimit(area);
    label_->setWordWrap(false);
    int width = LayoutMinimumWidth(*layout());
    if (width > softLimit) {
        label_->setWordWrap(true);
        width = std::max(softLimit, LayoutMinimumWidth(*layout()));
    }
    width = std::max(width, std::min(CaptionWidth(windowTitle()), hardLimit));
    layout()->activate();
    const int height =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalMinimumSize().height();
    const QSize room = Room();
    if (width > std::min(hardLimit, room.width()) || height > room.height()) return {};
    setFixedSize(width, height);
    return {width, height};
}

// Lines no wider than the one-line limit, as many as the screen holds.
void TErrorMessageBox::ShowDisplayText() {
    const QFontMetrics metrics = label_->fontMetrics();
    label_->clear();
    label_->setWordWrap(false);
    layout()->activate();
    const QSize chrome = layout()->totalMinimumSize();
    const QSize room = Room();
    // Two pixels spare: the layout measures in fractions, the label in whole pixels.
    const int lineWidth = std::min(SoftWidthLimit(Area()), room.width()) - chrome.width() - 2;
    int lines = (room.height() - chrome.height()) / std::max(metrics.lineSpacing(), 1);
    do {
        label_->setText(ErrorBoxDisplayText(boxText_, label_->font(), lineWidth, std::max(lines, 1)));
    } while (!SizeForText().isValid() && --lines > 0);
    label_->setTextInteractionFlags(Qt::NoTextInteraction);
    label_->setAccessibleName(boxText_);
}

void ExecErrorMessageBox(const QString& caption, QString boxText, QWidget* owner) {
    TErrorMessageBox box(caption, std::move(boxText), owner);
    box.exec();
}
