// Reads the real program's result labels off the screen, as far as each
// label's width shows its text (Wine 8's UI Automation client cannot read
// Qt's elements): shows the calculator's own form with the twelve expected
// texts in its result labels, captures it from the screen as windows_driver
// captures the program, and compares the two captures pixel for pixel,
// leaving out the entries and the chart (checked by other means).
//   result_labels_look CAPTURE.ppm TEXT×12
// CAPTURE is the program's client area.
// Prints each result label whose pixels differ; status 1 if any pixel does.
#include "Capture.h"
#include "toolkit/shell/Application.h"
#include "ui/Form1.h"
#include "ui/ResultLabels.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Lets the form be shown and painted: until its window is exposed, then
// painted at once, and a little longer for the screen to have it.
void Settle(QWidget& form) {
    QElapsedTimer waited;
    waited.start();
    while (!(form.windowHandle() && form.windowHandle()->isExposed()) && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    form.repaint();
    waited.restart();
    while (waited.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

QImage CaptureClientArea(QWidget& form) {
    const QPoint origin = form.mapToGlobal(QPoint(0, 0));
    return form.screen()
        ->grabWindow(0, origin.x(), origin.y(), form.width(), form.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) {
    constexpr int kFirstText = 2;
    if (argc != kFirstText + static_cast<int>(kResultLabels.size())) {
        std::fprintf(stderr, "usage: result_labels_look CAPTURE.ppm TEXT×12\n");
        return 2;
    }
    const QImage shown = ReadCapture(argv[1]);
    if (shown.isNull()) return 2;

    TApplication application(argc, argv);
    application.CreateForm(Form1);
    TForm1& form = *Form1;
    for (std::size_t i = 0; i < kResultLabels.size(); ++i)
        (form.*kResultLabels[i].label)->SetCaption(argv[kFirstText + i]);
    // Above the program's window, which has the same place.
    form.setWindowFlag(Qt::WindowStaysOnTopHint);
    form.show();
    form.raise();
    Settle(form);
    const QImage expected = CaptureClientArea(form);
    if (expected.size() != shown.size()) {
        std::printf("the capture is %dx%d, this form %dx%d\n", shown.width(), shown.height(), expected.width(),
                    expected.height());
        return 1;
    }

    // The capture is in device pixels, the form's geometry in logical ones.
    const double scale = form.devicePixelRatioF();
    const auto shownAt = [scale](const QWidget* control) { return DeviceRect(control->geometry(), scale); };
    const QRect leftOut[] = {shownAt(form.Edit1), shownAt(form.Edit2), shownAt(form.Edit3), shownAt(form.Edit4),
                             shownAt(form.Image1)};
    const auto isLeftOut = [&](QPoint at) {
        return std::any_of(std::begin(leftOut), std::end(leftOut),
                           [&](const QRect& area) { return area.contains(at); });
    };
    int differentInLabel[kResultLabels.size()] = {};
    int differentElsewhere = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QPoint at(x, y);
            if (expected.pixel(at) == shown.pixel(at) || isLeftOut(at)) continue;
            std::size_t label = 0;
            while (label < kResultLabels.size() && !shownAt(form.*kResultLabels[label].label).contains(at)) ++label;
            ++(label < kResultLabels.size() ? differentInLabel[label] : differentElsewhere);
        }

    bool alike = differentElsewhere == 0;
    for (std::size_t i = 0; i < kResultLabels.size(); ++i)
        if (differentInLabel[i] > 0) {
            std::printf("%s, \"%s\": %d pixels differ\n", kResultLabels[i].description, argv[kFirstText + i],
                        differentInLabel[i]);
            alike = false;
        }
    if (differentElsewhere > 0) std::printf("%d pixels outside the result labels differ\n", differentElsewhere);
    if (alike) std::printf("the twelve result labels show the expected texts\n");
    return alike ? 0 : 1;
}
