#include "toolkit/drawing/Font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QRawFont>
#include <QtEndian>
#include <cmath>
#include <map>

namespace {

constexpr const char* kFontFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/local/share/wine/fonts/tahoma.ttf",
};

// The outline metrics that Windows sizes a font by, in font design units.
struct DesignMetrics {
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;
};

int ReadUint16(const QByteArray& table, int offset) {
    if (table.size() < offset + 2) return 0;
    return qFromBigEndian<quint16>(table.constData() + offset);
}

// The Qt font that draws a face at a size in pixels.
QFont DrawnFont(const std::string& family, int pixelSize) {
    QFont qfont(QString::fromStdString(family));
    qfont.setPixelSize(pixelSize);
    qfont.setHintingPreference(QFont::PreferFullHinting);
    qfont.setStyleStrategy(QFont::NoAntialias);
    qfont.setKerning(false);
    return qfont;
}

// The tables are the same at every size: they are read through the font of
// the window's text size, which is loaded for the window anyway, rather than
// through a size of their own that would load the face once more.
constexpr int kTablesPixelSize = 11;

DesignMetrics ReadDesignMetrics(const std::string& family) {
    const QRawFont raw = QRawFont::fromFont(DrawnFont(family, kTablesPixelSize));
    DesignMetrics metrics;
    metrics.unitsPerEm = ReadUint16(raw.fontTable("head"), 18);
    const QByteArray os2 = raw.fontTable("OS/2");
    metrics.winAscent = ReadUint16(os2, 74);
    metrics.winDescent = ReadUint16(os2, 76);
    if (metrics.unitsPerEm == 0 || metrics.winAscent == 0) {
        // No usable tables: take the face's own ascent and descent at 64 px.
        constexpr int kMeasuredPixelSize = 64;
        const QFontMetrics fm(DrawnFont(family, kMeasuredPixelSize));
        metrics = {kMeasuredPixelSize, fm.ascent(), fm.descent()};
    }
    return metrics;
}

const DesignMetrics& DesignMetricsOf(const std::string& family) {
    static std::map<std::string, DesignMetrics> cache;
    auto found = cache.find(family);
    if (found == cache.end()) found = cache.emplace(family, ReadDesignMetrics(family)).first;
    return found->second;
}

int Scaled(int designUnits, int pixelSize, int unitsPerEm) {
    return static_cast<int>(std::lround(static_cast<double>(designUnits) * pixelSize / unitsPerEm));
}

// A negative height is the em size itself; a positive one is the cell
// (ascent plus descent), which holds a smaller em.
int PixelSize(const TFont& font) {
    if (font.Height <= 0) return -font.Height;
    const DesignMetrics& m = DesignMetricsOf(font.Name);
    return static_cast<int>(
        std::lround(static_cast<double>(font.Height) * m.unitsPerEm / (m.winAscent + m.winDescent)));
}

}  // namespace

QFont ToQFont(const TFont& font) {
    return DrawnFont(font.Name, PixelSize(font));
}

int Baseline(const TFont& font) {
    const DesignMetrics& m = DesignMetricsOf(font.Name);
    return Scaled(m.winAscent, PixelSize(font), m.unitsPerEm);
}

int LineHeight(const TFont& font) {
    const DesignMetrics& m = DesignMetricsOf(font.Name);
    return Baseline(font) + Scaled(m.winDescent, PixelSize(font), m.unitsPerEm);
}

void RegisterApplicationFonts() {
    for (const char* path : kFontFiles)
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0) return;
}
