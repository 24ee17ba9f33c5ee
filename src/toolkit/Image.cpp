#include "toolkit/Image.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

TCanvas& TImage::Canvas() {
    if (!canvas_) {
        canvas_.emplace(size(), [this] { update(); });
        update();
    }
    return *canvas_;
}

// Without a picture the control draws nothing and the form's background shows.
void TImage::paintEvent(QPaintEvent*) {
    if (!canvas_) return;
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_->Bitmap());
}
