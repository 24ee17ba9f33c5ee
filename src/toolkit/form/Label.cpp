#include "toolkit/form/Label.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

constexpr int kLineFlags = Qt::TextSingleLine | Qt::TextExpandTabs;

}  // namespace

TLabel::TLabel(QWidget* parent, const TFont& font) : QLabel(parent), font_(font) {
    setFont(ToQFont(font_));
    setFocusPolicy(Qt::NoFocus);
    Measure();
}

void TLabel::SetCaption(std::string caption) {
    std::string previous = std::exchange(caption_, std::move(caption));
    Measure();
    update();
    // Only while someone listens: each event builds the label's interface and
    // converts both texts, which would slow every calculation.
    if (!QAccessible::isActive()) return;
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    QAccessibleTextUpdateEvent textChanged(this, 0, QString::fromStdString(previous), QString::fromStdString(caption_));
    QAccessible::updateAccessibility(&textChanged);
}

void TLabel::SetFixedTextWidth(int width) {
    fixedWidth_ = width;
    Measure();
}

// A label of held width needs no text measurement: its width is fixed whatever
// the text, which spares the result labels a text layout per calculation. Nor
// does an empty caption, as every label has while the window is built.
void TLabel::Measure() {
    int width = std::max(fixedWidth_, 0);
    if (fixedWidth_ <= 0 && !caption_.empty())
        width = QFontMetrics(font()).size(kLineFlags, QString::fromStdString(caption_)).width();
    resize(width, LineHeight(font_));
}

// One plain line, its baseline where the layout expects it; the widget's own
// rectangle clips whatever does not fit.
void TLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(ToQColor(font_.Color));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int lineTop = Baseline(font_) - metrics.ascent();
    painter.drawText(QRect(0, lineTop, 1 << 20, metrics.height()), kLineFlags | Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(caption_));
}
