// main() for GoogleTest programs that need widgets: one application object
// for the whole run, with the window's fonts registered.
#include <QApplication>
#include <QFontDatabase>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QFontDatabase::addApplicationFont("/usr/share/wine/fonts/tahoma.ttf");
    return RUN_ALL_TESTS();
}
