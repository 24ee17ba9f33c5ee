// main() for GoogleTest programs that need widgets: the application object
// (with the window's fonts registered) lives for the whole run.
#include "toolkit/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
