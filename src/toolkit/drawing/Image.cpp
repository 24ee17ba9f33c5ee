#include "toolkit/drawing/Image.h"

#include <QEvent>
#include <QPainter>
#include <QWindow>

namespace {

// The ratio of the window's buffer, which is what reaches the screen. During a
// live scale change on Wayland (Qt 6.4) the widget already reports the
// screen's new ratio while the window still paints at the old one.
double ScreenRatio(const QWidget& widget) {
    const QWindow* window = widget.window()->windowHandle();
    return window ? window->devicePixelRatio() : widget.devicePixelRatioF();
}

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

TCanvas& TImage::Canvas() {
    if (!canvas_) {
        canvas_.emplace(size(), [this] { update(); });
        update();
    }
    canvas_->SetDeviceRatio(ScreenRatio(*this));
    return *canvas_;
}

// Qt 6.4 tells a widget of a new screen (and so perhaps a new ratio) only by
// ScreenChangeInternal; 6.6 adds DevicePixelRatioChange for a scale change on
// the same screen. Either way the paint that follows takes the new ratio.
bool TImage::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Without a picture the control draws nothing and the form's background shows.
// The ratio is read again here because a scale change need not announce
// itself to the widget before the window repaints at the new ratio.
void TImage::paintEvent(QPaintEvent*) {
    if (!canvas_) return;
    canvas_->SetDeviceRatio(ScreenRatio(*this));
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), canvas_->DeviceBitmap());
}
