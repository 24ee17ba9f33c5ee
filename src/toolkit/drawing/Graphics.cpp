/*
 * Turns a packed colour into a Qt one: with the top bit set it is looked up in the application's
 * palette, otherwise split into bytes.
 */
#include "toolkit/drawing/Graphics.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr TColor kSystemColorFlag = 0x80000000;

struct SystemColorRole {
    TColor color;
    QPalette::ColorRole role;
};

constexpr SystemColorRole kSystemColorRoles[] = {
    {clWindow, QPalette::Base},
    {clWindowText, QPalette::WindowText},
    {clBtnFace, QPalette::Window},
};

}  // namespace

QColor ToQColor(TColor color) {
    if (color & kSystemColorFlag) {
        const QPalette palette = QGuiApplication::palette();
        for (const auto& entry : kSystemColorRoles)
            if (entry.color == color) return palette.color(QPalette::Active, entry.role);
        // Flagged colours outside the table fall back to the window background.
        return palette.color(QPalette::Active, QPalette::Window);
    }
    // Red is the lowest byte: 0x0000FF gives (255, 0, 0).
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}
