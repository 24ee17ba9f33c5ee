#pragma once
// The main routine of the benchmarks that need the calculator window: the
// program's start-up on Qt's offscreen platform (unless QT_QPA_PLATFORM names
// another), Form1 shown and active, then every registered benchmark.

#include <functional>

// `beforeShow` runs once the application object exists, before Form1 is made.
int RunBenchmarksOnTheWindow(int argc, char** argv, const std::function<void()>& beforeShow = {});
