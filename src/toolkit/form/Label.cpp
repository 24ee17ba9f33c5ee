#include "toolkit/form/Label.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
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
    AlignToDevicePixels(painter);
    painter.setPen(ToQColor(font_.Color));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int lineTop = Baseline(font_) - metrics.ascent();
    painter.drawText(QRect(0, lineTop, 1 << 20, metrics.height()), kLineFlags | Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(caption_));
}

// At a scale such as 1.25 or 1.5 a label's edges fall between device pixels,
// and its clip takes the nearer pixel of each, halves up. Left: a glyph is
// drawn from the pixel at or before its pen, so a first glyph without left
// bearing (K, N, 6, 8 in the GDI Tahoma) would lose its first column; the
// text starts on the clip's first column. Below: the baseline and the bottom
// edge round apart, and the line's descent, scaled, can lose a row (the p of
// "kpm" at 1.25); the baseline rises until the descent has its rows. At
// scales 1 and 2 nothing moves.
void TLabel::AlignToDevicePixels(QPainter& painter) const {
    const QTransform toDevice = painter.deviceTransform();
    const qreal scale = toDevice.m11();
    if (scale <= 0) return;
    const qreal left = (std::round(toDevice.dx()) - toDevice.dx()) / scale;
    const qreal bottom = std::round(toDevice.map(QPointF(0, height())).y());
    const qreal baseline = std::round(toDevice.map(QPointF(0, Baseline(font_))).y());
    const qreal descent = std::round((LineHeight(font_) - Baseline(font_)) * scale);
    const qreal rise = std::max<qreal>(descent - (bottom - baseline), 0) / scale;
    painter.translate(left, -rise);
}
