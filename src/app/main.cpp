// Start-up: floating-point environment, decimal mark, application, window, loop.

#include "app/SessionEnd.h"
#include "core/FloatEnv.h"
#include "model/DecimalMark.h"
#include "toolkit/accessibility/Accessibility.h"
#include "toolkit/shell/Application.h"
#include "toolkit/shell/ErrorBox.h"
#include "ui/Form1.h"

#include <exception>

int main(int argc, char** argv) {
    ResetFloatEnvironment();
    LoadDecimalMark();
    TApplication application(argc, argv, PITCHMOMENT_APP_ID);
    InstallToolkitAccessibility();
    application.OnSettingsChange = LoadDecimalMark;
    try {
        // Needs the application first, since QtDisplayLoss finds no display while qGuiApp is null.
        // Being local to the try block, the guard is already destroyed when the catch body runs.
        const SessionEndGuard sessionEnd(QtDisplayLoss());
        application.CreateForm(Form1);
        application.Run(StartShowRequest());
    } catch (...) {
        ShowEscapedFailure(std::current_exception());
    }
    // Also reached when ShowEscapedFailure returns, so a failure shown there still ends with
    // status 0.
    return 0;
}
