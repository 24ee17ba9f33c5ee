#include "toolkit/drawing/Image.h"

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

// Without a picture the control draws nothing and the form's background shows.
// Qt repaints the whole window when its ratio changes (another screen, a new
// scale), so the ratio read here is all the control needs to follow it.
void TImage::paintEvent(QPaintEvent*) {
    if (!canvas_) return;
    canvas_->SetDeviceRatio(ScreenRatio(*this));
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), canvas_->DeviceBitmap());
}
