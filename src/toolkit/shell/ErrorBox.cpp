#include "toolkit/shell/ErrorBox.h"

#include "core/FloatEnv.h"
#include "toolkit/shell/Application.h"
#include "toolkit/shell/ErrorMessageBox.h"
#include "toolkit/shell/TitleAndText.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

void ShowErrorBox(const Exception& failure) {
    ResetFloatEnvironment();
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();

    const QString caption =
        Application ? QString::fromStdString(Application->Title()) : QGuiApplication::applicationDisplayName();
    QPointer<QWidget> previous = QApplication::activeWindow();
    ExecErrorMessageBox(caption, ErrorBoxText(failure.Message()), previous);

    // Without a window manager nothing hands the activation back.
    if (previous) previous->activateWindow();
}

void ShowEscapedFailure(std::exception_ptr failure) noexcept {
    try {
        try {
            std::rethrow_exception(failure);
        } catch (const Exception& known) {
            ShowErrorBox(known);
        } catch (...) {
            ShowErrorBox(Exception(""));
        }
    } catch (...) {
        // The box itself failed (out of memory): nothing left to show it with.
    }
}
