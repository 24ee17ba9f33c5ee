#pragma once
// Whether any pixel of a widget is drawn in a selection colour, active or inactive.

#include <QImage>
#include <QPalette>
#include <QWidget>

inline bool ShowsASelection(QWidget& widget) {
    const QImage image = widget.grab().toImage();
    const QRgb active = widget.palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb inactive = widget.palette().color(QPalette::Inactive, QPalette::Highlight).rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == active || pixel == inactive) return true;
        }
    return false;
}
