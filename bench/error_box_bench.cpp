// Enter in an entry holding a long text that is not a number, up to the
// error box's first paint, in-process; on Qt's offscreen platform unless
// QT_QPA_PLATFORM names another (xcb in Xvfb: the events in X's order).
#include "WindowBenchMain.h"
#include "core/Exceptions.h"
#include "model/NumberText.h"
#include "toolkit/shell/ErrorMessageBox.h"
#include "toolkit/shell/TitleAndText.h"
#include "ui/Form1.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Stops the clock when the box has painted itself: at the first event after
// the box's first paint that is not part of that paint; then closes the box.
class FirstPaintOfTheBox : public QObject {
public:
    Clock::time_point painted;
    bool seen = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (seen) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* box = widget ? qobject_cast<TErrorMessageBox*>(widget->window()) : nullptr;
        if (box && event->type() == QEvent::Paint) {
            box_ = box;
            return false;
        }
        if (box_) {
            painted = Clock::now();
            seen = true;
            QTimer::singleShot(0, box_, [box = box_] { box->accept(); });
        }
        return false;
    }

private:
    TErrorMessageBox* box_ = nullptr;
};

// Digits with one letter at the end: the scan reads all of it, there is no
// blank to wrap at, and without a letter in front the entry looks through the
// whole text for its writing direction whenever its caret moves or hides.
std::string NotANumber(std::size_t length) {
    std::string text(length - 1, '7');
    text += 'x';
    return text;
}

// German words, a pasted paragraph: at least `length` bytes.
std::string Words(std::size_t length) {
    std::string text;
    while (text.size() < length) text += "Größe über 7 ";
    return text;
}

// The main window active again and its repaints done: an entry repaints its
// whole text (about 0.2 s per MB), which must not fall into the next round.
void Settle() {
    (void)QTest::qWaitForWindowActive(Form1);
    QTest::qWait(50);
}

void BM_EnterToErrorBox(benchmark::State& state, std::string (*makeText)(std::size_t)) {
    const std::string entry = makeText(static_cast<std::size_t>(state.range(0)));
    Form1->Edit1->SetText(entry);
    Settle();
    for (auto _ : state) {
        FirstPaintOfTheBox probe;
        qApp->installEventFilter(&probe);
        const Clock::time_point start = Clock::now();
        QTest::keyPress(Form1->Edit1, Qt::Key_Return);
        qApp->removeEventFilter(&probe);
        QTest::keyRelease(Form1->Edit1, Qt::Key_Return);
        if (!probe.seen) {
            state.SkipWithError("no error box");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(probe.painted - start).count());
        Settle();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
// Entry texts of 1 KB, 100 KB, 1 MB and 10 MB, timed by the benchmark itself.
void EntrySizes(benchmark::internal::Benchmark* run) {
    run->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20);
    run->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(BM_EnterToErrorBox, digits, NotANumber)->Apply(EntrySizes);
BENCHMARK_CAPTURE(BM_EnterToErrorBox, words, Words)->Apply(EntrySizes);

// The entry's own share: the box takes the activation, and the entry loses
// the focus. Qt's line edit spends time on the whole text there.
void BM_EntryLosesFocus(benchmark::State& state, std::string (*makeText)(std::size_t)) {
    Form1->Edit1->SetText(makeText(static_cast<std::size_t>(state.range(0))));
    Form1->Edit1->setFocus();
    Settle();
    for (auto _ : state) {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        const Clock::time_point start = Clock::now();
        QCoreApplication::sendEvent(Form1->Edit1, &out);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(Form1->Edit1, &in);
    }
}
BENCHMARK_CAPTURE(BM_EntryLosesFocus, digits, NotANumber)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EntryLosesFocus, words, Words)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The steps before the box, one by one: the entry's text as UTF-8, the failed
// conversion with its message, the box text as a QString.
void BM_EntryText(benchmark::State& state) {
    Form1->Edit1->SetText(NotANumber(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(Form1->Edit1->Text());
}

void BM_TextToNumberFailure(benchmark::State& state) {
    const std::string text = NotANumber(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(TextToNumber(text));
        } catch (const EConvertError& failure) {
            benchmark::DoNotOptimize(failure.Message().data());
        }
    }
}

void BM_BoxTextAsQString(benchmark::State& state) {
    const std::string message =
        "'" + NotANumber(static_cast<std::size_t>(state.range(0))) + "' ist kein gültiger Gleitkommawert";
    for (auto _ : state) benchmark::DoNotOptimize(ErrorBoxText(message));
}

BENCHMARK(BM_EntryText)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextToNumberFailure)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoxTextAsQString)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // A blinking caret repaints the entry twice a second; that would land in
    // the measured span at random.
    return RunBenchmarksOnTheWindow(argc, argv, [] { QApplication::setCursorFlashTime(0); });
}
