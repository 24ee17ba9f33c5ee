// main() for GoogleTest programs that need widgets: the application object
// (with the window's fonts registered) lives for the whole run.
#include "toolkit/accessibility/Accessibility.h"
#include "toolkit/shell/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Widget tests need no display; CTest's test listing runs without one too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    InstallToolkitAccessibility();
    return RUN_ALL_TESTS();
}
