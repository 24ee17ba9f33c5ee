/*
 * Readies the process-wide settings, application and global Form1 that the benchmarks use, in that
 * order; returns 1 when activation times out or arguments are left over.
 */
#include "WindowBenchMain.h"

#include "core/FloatEnv.h"
#include "model/DecimalMark.h"
#include "toolkit/accessibility/Accessibility.h"
#include "toolkit/shell/Application.h"
#include "ui/Form1.h"

#include <QTest>
#include <benchmark/benchmark.h>

int RunBenchmarksOnTheWindow(int argc, char** argv, const std::function<void()>& beforeShow) {
    // Qt picks its platform while the application object is constructed, so a later default would
    // have no effect.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ResetFloatEnvironment();
    DecimalMark = ',';
    TApplication application(argc, argv);
    InstallToolkitAccessibility();
    if (beforeShow) beforeShow();
    Form1 = new TForm1(nullptr);
    Form1->show();
    Form1->activateWindow();
    if (!QTest::qWaitForWindowActive(Form1)) return 1;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Widgets must be destroyed while the application object still exists.
    delete Form1;
    return 0;
}
