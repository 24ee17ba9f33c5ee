// main() for unit tests that need Qt's GUI application but no window (key
// bindings, the clipboard, fonts): a QGuiApplication on the offscreen
// platform, with the window's fonts registered, for the whole run.
#include "toolkit/drawing/Font.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    RegisterApplicationFonts();
    return RUN_ALL_TESTS();
}
