// Reads the real program's texts off the screen and checks that each is
// whole at the display's scale: every glyph has all the ink that GDI itself
// draws for it at that scale (with a world transform, as Qt's GDI engine
// asks), where the program's layout puts its pen, and a label has no other ink.
//   text_look window CAPTURE.ppm ENTRY×4 RESULT×12
//   text_look box CAPTURE.ppm TEXT
// CAPTURE is the client area of the main window (after a calculation with
// the given entries and result texts) or of the error box showing TEXT.
// In window mode a control follows: "Fläche" with the first ink column of
// its F taken away, as the broken drawing showed it, must fail the check.
// Prints each text that is not whole; status 1 if any is not.
#include "Capture.h"
#include "toolkit/shell/Application.h"
#include "toolkit/shell/ErrorMessageBox.h"
#include "ui/Form1.h"
#include "ui/FormDefinition.h"
#include "ui/ResultLabels.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// The ink of one glyph as GDI draws it at the scale, in pixel offsets from
// its pen: every pixel it touches, and those it covers at least half (all of
// them where it draws without antialiasing).
struct GlyphInk {
    std::vector<QPoint> touched;
    std::vector<QPoint> solid;
};

class GdiGlyphs {
public:
    GdiGlyphs(const QFont& font, double scale) : scale_(scale) {
        const QFontInfo info(font);
        LOGFONTW logFont{};
        logFont.lfHeight = -info.pixelSize();
        logFont.lfWeight = info.bold() ? FW_BOLD : FW_NORMAL;
        logFont.lfItalic = info.italic();
        logFont.lfCharSet = DEFAULT_CHARSET;
        logFont.lfQuality = font.styleStrategy() & QFont::NoAntialias ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY;
        const std::wstring face = info.family().toStdWString();
        face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
        font_ = CreateFontIndirectW(&logFont);
        em_ = static_cast<int>(std::ceil(info.pixelSize() * scale)) + 4;
    }
    ~GdiGlyphs() { DeleteObject(font_); }
    GdiGlyphs(const GdiGlyphs&) = delete;
    GdiGlyphs& operator=(const GdiGlyphs&) = delete;

    const GlyphInk& Ink(quint32 glyph) {
        auto found = ink_.find(glyph);
        if (found == ink_.end()) found = ink_.emplace(glyph, Draw(glyph)).first;
        return found->second;
    }

private:
    // On white in a bitmap four em wide and high, the pen an em from the left
    // and two from the top: no glyph of a text font reaches its border.
    GlyphInk Draw(quint32 glyph) const {
        const int size = 4 * em_;
        BITMAPINFO bitmap{};
        bitmap.bmiHeader.biSize = sizeof(bitmap.bmiHeader);
        bitmap.bmiHeader.biWidth = size;
        bitmap.bmiHeader.biHeight = -size;
        bitmap.bmiHeader.biPlanes = 1;
        bitmap.bmiHeader.biBitCount = 32;
        HDC dc = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(dc, &bitmap, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, section);
        auto* pixels = static_cast<quint32*>(bits);
        std::fill(pixels, pixels + size * size, 0x00FFFFFFu);
        SelectObject(dc, font_);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_BASELINE | TA_LEFT);
        SetGraphicsMode(dc, GM_ADVANCED);
        const XFORM toDevice{FLOAT(scale_), 0, 0, FLOAT(scale_), FLOAT(em_), FLOAT(2 * em_)};
        SetWorldTransform(dc, &toDevice);
        const WCHAR index = static_cast<WCHAR>(glyph);
        ExtTextOutW(dc, 0, 0, ETO_GLYPH_INDEX, nullptr, &index, 1, nullptr);
        GdiFlush();
        GlyphInk ink;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = pixels[y * size + x];
                if ((pixel & 0x00FFFFFFu) == 0x00FFFFFFu) continue;
                ink.touched.emplace_back(x - em_, y - 2 * em_);
                if (qGray(pixel) < 128) ink.solid.emplace_back(x - em_, y - 2 * em_);
            }
        DeleteDC(dc);
        DeleteObject(section);
        return ink;
    }

    double scale_;
    HFONT font_;
    int em_;
    std::map<quint32, GlyphInk> ink_;
};

// One line of text as Qt lays it out: glyph indexes and pens, in logical
// pixels from the line's start on its baseline.
struct LaidOutGlyph {
    quint32 index;
    QPointF pen;
};

std::vector<LaidOutGlyph> LayOut(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1 << 20);
    layout.endLayout();
    std::vector<LaidOutGlyph> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            glyphs.push_back({indexes[i], positions[i] - QPointF(0, line.ascent())});
    }
    return glyphs;
}

// Where a text is looked for: the part of the capture it is drawn in, and
// where its first pen should be (none: anywhere in the area). Ink is what
// differs from the area's background, its most frequent colour.
struct TextPlace {
    QString name;
    QString text;
    QFont font;
    QRect area;
    std::optional<QPoint> firstPen;
    bool onlyInk;  // no ink in the area beyond the text's
};

QRgb Background(const QImage& capture, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[capture.pixel(x, y)];
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

class TextCheck {
public:
    TextCheck(const QImage& capture, double scale) : capture_(capture), scale_(scale) {}

    // Empty when the text is whole, else what is wrong.
    std::string Problem(const TextPlace& place) {
        area_ = place.area;
        background_ = Background(capture_, area_);
        glyphs_ = LayOut(place.text, place.font);
        gdi_.emplace(place.font, scale_);
        std::size_t first = 0;
        while (first < glyphs_.size() && gdi_->Ink(glyphs_[first].index).solid.empty()) ++first;
        if (first == glyphs_.size()) return "it has no glyph with ink";

        std::vector<QPoint> candidates;
        if (place.firstPen) {
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) candidates.push_back(*place.firstPen + QPoint(dx, dy));
        } else {
            for (int y = area_.top(); y <= area_.bottom(); ++y)
                for (int x = area_.left(); x <= area_.right(); ++x) candidates.emplace_back(x, y);
        }
        std::optional<std::size_t> furthest;
        for (const QPoint& candidate : candidates) {
            if (Fit(first, candidate) != Fitting::Whole) continue;
            const std::size_t placed = PlaceAll(candidate - Device(glyphs_[first].pen));
            if (placed == glyphs_.size()) {
                if (place.onlyInk && StrayInk()) return "it has ink that is none of its glyphs'";
                return {};
            }
            furthest = std::max(furthest.value_or(0), placed);
        }
        if (!furthest) return "its first glyph is nowhere whole";
        return "its glyph " + std::to_string(*furthest + 1) + " is not whole";
    }

private:
    enum class Fitting { Whole, Cut, BeyondTheEnd };

    bool IsInk(QPoint at) const { return capture_.pixel(at) != background_; }

    QPoint Device(QPointF logical) const {
        return {static_cast<int>(std::floor(logical.x() * scale_)), static_cast<int>(std::round(logical.y() * scale_))};
    }

    // Whether the glyph with its pen at `pen` has all its ink there. Ink right
    // of the area is cut by the control's width, as it is meant to be; ink
    // beyond any other edge is not.
    Fitting Fit(std::size_t glyph, QPoint pen) {
        bool shows = false;
        for (const QPoint& offset : gdi_->Ink(glyphs_[glyph].index).solid) {
            const QPoint at = pen + offset;
            if (at.x() > area_.right()) continue;
            if (!area_.contains(at) || !IsInk(at)) return Fitting::Cut;
            shows = true;
        }
        return shows ? Fitting::Whole : Fitting::BeyondTheEnd;
    }

    // Places every glyph within two pixels of where the layout puts it from
    // `origin`; returns the first that has no place, or the count when all
    // have (those wholly beyond the area's end included).
    std::size_t PlaceAll(QPoint origin) {
        covered_.assign(static_cast<std::size_t>(capture_.width()) * capture_.height(), false);
        for (std::size_t i = 0; i < glyphs_.size(); ++i) {
            if (gdi_->Ink(glyphs_[i].index).solid.empty()) continue;
            const QPoint expected = origin + Device(glyphs_[i].pen);
            std::optional<QPoint> placed;
            for (int distance = 0; distance <= 2 && !placed; ++distance)
                for (int dy = -distance; dy <= distance && !placed; ++dy)
                    for (int dx = -distance; dx <= distance && !placed; ++dx) {
                        if (std::max(std::abs(dx), std::abs(dy)) != distance) continue;
                        const Fitting fitting = Fit(i, expected + QPoint(dx, dy));
                        if (fitting == Fitting::BeyondTheEnd) return glyphs_.size();
                        if (fitting == Fitting::Whole) placed = expected + QPoint(dx, dy);
                    }
            if (!placed) return i;
            for (const QPoint& offset : gdi_->Ink(glyphs_[i].index).touched) {
                const QPoint at = *placed + offset;
                if (area_.contains(at)) covered_[static_cast<std::size_t>(at.y()) * capture_.width() + at.x()] = true;
            }
        }
        return glyphs_.size();
    }

    bool StrayInk() const {
        for (int y = area_.top(); y <= area_.bottom(); ++y)
            for (int x = area_.left(); x <= area_.right(); ++x)
                if (IsInk({x, y}) && !covered_[static_cast<std::size_t>(y) * capture_.width() + x]) return true;
        return false;
    }

    const QImage& capture_;
    double scale_;
    QRect area_;
    QRgb background_ = 0;
    std::vector<LaidOutGlyph> glyphs_;
    std::optional<GdiGlyphs> gdi_;
    std::vector<bool> covered_;
};

// Every label the window shows where the program draws it, and each entry's
// text that fits its entry somewhere in the entry (a longer one shows only in
// part, from where its view has scrolled to).
std::vector<TextPlace> WindowTexts(const TForm1& form, double scale, char** entries) {
    std::vector<TextPlace> places;
    int entry = 0;
    for (const ControlDefinition& row : kForm1Definition.Controls) {
        if (auto* label = form.FindControl<TLabel>(row.Name)) {
            if (label->Caption().empty() || !form.rect().contains(label->geometry())) continue;
            // The text starts on the label's first device column (TLabel::paintEvent).
            const QPoint pen(static_cast<int>(std::round(label->x() * scale)),
                             static_cast<int>(std::round((label->y() + Baseline(label->Font())) * scale)));
            places.push_back({row.Name, QString::fromStdString(label->Caption()), label->font(),
                              DeviceRect(label->geometry(), scale), pen, true});
        } else if (auto* edit = form.FindControl<TEdit>(row.Name)) {
            const QString text = QString::fromLocal8Bit(entries[entry++]);
            if (QFontMetrics(edit->font()).horizontalAdvance(text) >= edit->contentsRect().width()) continue;
            places.push_back({row.Name, text, edit->font(), DeviceRect(edit->geometry(), scale), std::nullopt, false});
        }
    }
    return places;
}

int Report(TextCheck& check, const std::vector<TextPlace>& places) {
    int notWhole = 0;
    for (const TextPlace& place : places) {
        const std::string problem = check.Problem(place);
        if (problem.empty()) continue;
        std::printf("%s \"%s\": %s\n", qPrintable(place.name), place.text.toUtf8().constData(), problem.c_str());
        ++notWhole;
    }
    return notWhole;
}

// "Fläche" as the broken drawing showed it: the F's first ink column gone.
bool BrokenStemFails(const QImage& capture, double scale, const TextPlace& label) {
    QImage broken = capture.copy();
    const QRgb background = Background(broken, label.area);
    int column = -1;
    for (int x = label.area.left(); x <= label.area.right() && column < 0; ++x)
        for (int y = label.area.top(); y <= label.area.bottom(); ++y)
            if (broken.pixel(x, y) != background) column = x;
    if (column < 0) return false;
    for (int y = label.area.top(); y <= label.area.bottom(); ++y) broken.setPixel(column, y, background);
    TextCheck check(broken, scale);
    return !check.Problem(label).empty();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const int windowArgs = 3 + 4 + static_cast<int>(kResultLabels.size());
    if (!((mode == "window" && argc == windowArgs) || (mode == "box" && argc == 4))) {
        std::fprintf(stderr, "usage: text_look window CAPTURE.ppm ENTRY×4 RESULT×12 | box CAPTURE.ppm TEXT\n");
        return 2;
    }
    const QImage capture = ReadCapture(argv[2]);
    if (capture.isNull()) return 2;

    TApplication application(argc, argv);
    const double scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    TextCheck check(capture, scale);
    if (mode == "box") {
        const QString text = QString::fromLocal8Bit(argv[3]);
        TErrorMessageBox box(QStringLiteral("Pitchmoment"), text, nullptr);
        const QRect all(QPoint(0, 0), capture.size());
        const std::vector<TextPlace> places{
            {"the box's text", text, box.TextLabel()->font(), all, std::nullopt, false},
            {"the box's button", box.OkButton()->text(), box.OkButton()->font(), all, std::nullopt, false},
        };
        const int notWhole = Report(check, places);
        if (notWhole == 0) std::printf("the box's text and button are whole at scale %g\n", scale);
        return notWhole == 0 ? 0 : 1;
    }

    application.CreateForm(Form1);
    TForm1& form = *Form1;
    for (std::size_t i = 0; i < kResultLabels.size(); ++i) (form.*kResultLabels[i].label)->SetCaption(argv[7 + i]);
    const QSize expected = DeviceRect(QRect(QPoint(0, 0), form.size()), scale).size();
    if (capture.size() != expected) {
        std::printf("the capture is %dx%d, the window at scale %g %dx%d\n", capture.width(), capture.height(), scale,
                    expected.width(), expected.height());
        return 1;
    }
    const std::vector<TextPlace> places = WindowTexts(form, scale, argv + 3);
    const int notWhole = Report(check, places);
    if (notWhole == 0) std::printf("all %zu texts of the window are whole at scale %g\n", places.size(), scale);
    const auto area = std::find_if(places.begin(), places.end(), [](const TextPlace& p) { return p.name == "Label1"; });
    if (area == places.end() || !BrokenStemFails(capture, scale, *area)) {
        std::printf("control: \"Fläche\" with the first ink column of its F taken away passes the check\n");
        return 1;
    }
    return notWhole == 0 ? 0 : 1;
}
