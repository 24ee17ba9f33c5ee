#pragma once
// Where a logical pixel drawing lands on a screen with another device pixel
// ratio: pen widths, pen positions and the resampling of a finished bitmap.

#include <QImage>
#include <QSize>
#include <cstdint>

// The device pen width for a logical one: round(width × ratio), halves up, at
// least 1, so every line of one width is equally wide on the screen.
int DevicePenWidth(int logicalWidth, double ratio);

// The device pixel a pen tip is stamped at for a logical pen position. A
// logical tip of odd width is centred on its pixel's centre, an even one on
// the pixel's top-left corner; the device tip sits as close as it can to the
// same point scaled by the ratio, the same way for every position, so lines
// never drift across the bitmap. `deviceWidth` is DevicePenWidth's.
std::int64_t DeviceTipAnchor(std::int64_t logical, int logicalWidth, int deviceWidth, double ratio);

// The size of a logical bitmap at a ratio, rounded up to whole device pixels.
QSize DeviceSize(QSize logical, double ratio);

// `source` stretched to `size` by nearest pixels, so every colour stays exact.
QImage ResampleNearest(const QImage& source, QSize size);
