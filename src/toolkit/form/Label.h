#pragma once
// A static one-line text that sizes itself to its text.
//
// A QLabel only so that Qt's entry interface finds it as the entry's label
// (setBuddy); it paints itself and QLabel's own text stays empty.

#include "toolkit/drawing/Font.h"

#include <QLabel>
#include <string>

class QPainter;

class TLabel : public QLabel {
    Q_OBJECT
public:
    TLabel(QWidget* parent, const TFont& font);

    const std::string& Caption() const { return caption_; }
    // Stores the whole text, re-measures the label and marks it for repainting;
    // tells a listening screen reader that name and text changed.
    void SetCaption(std::string caption);

    const TFont& Font() const { return font_; }

    // Width held at exactly this many pixels whatever the text (0: the text's width).
    void SetFixedTextWidth(int width);
    int FixedTextWidth() const { return fixedWidth_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Measure();
    void AlignToDevicePixels(QPainter& painter) const;

    TFont font_;
    std::string caption_;
    int fixedWidth_ = 0;
};
