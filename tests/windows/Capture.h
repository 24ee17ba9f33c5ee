#pragma once
// Captures of the program's window as the tests' Windows programs read them,
// and where a control lies in one at a display scale.

#include <QImage>
#include <QRect>
#include <QString>
#include <cmath>
#include <cstdio>

// The capture at `path` (a PPM as windows_driver writes it) in 32-bit RGB;
// null, said on standard error, when it cannot be read.
inline QImage ReadCapture(const char* path) {
    QImage capture = QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_RGB32);
    if (capture.isNull()) std::fprintf(stderr, "cannot read %s\n", path);
    return capture;
}

// A logical rectangle in device pixels as Qt clips a control's painting to
// it: each edge scaled and rounded, halves up.
inline QRect DeviceRect(const QRect& logical, double scale) {
    const auto edge = [scale](int logicalEdge) { return static_cast<int>(std::floor(logicalEdge * scale + 0.5)); };
    const int left = edge(logical.left());
    const int top = edge(logical.top());
    return QRect(left, top, edge(logical.right() + 1) - left, edge(logical.bottom() + 1) - top);
}
