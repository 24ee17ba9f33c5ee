#pragma once
// A picture control with a persistent bitmap that a canvas draws on.

#include "toolkit/drawing/Canvas.h"

#include <QWidget>
#include <optional>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent);

    // The drawing surface; the first access creates a white bitmap of the
    // control's size with a black 1-pixel pen. Lines drawn on it reach the
    // screen at the window's current device pixel ratio.
    TCanvas& Canvas();
    bool HasPicture() const { return canvas_.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<TCanvas> canvas_;
};
