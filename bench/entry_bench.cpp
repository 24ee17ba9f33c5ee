// The entry with long texts, in-process on the calculator window: a paste,
// one key, one caret-blink repaint and Enter to the error box, each until the
// entry has repainted, and a screen reader's pieces of the text, for texts of
// 1 KB to 10 MB; and the memory of a long
// session of random keys, clicks and pastes. Offscreen unless QT_QPA_PLATFORM
// names another platform.
#include "WindowBenchMain.h"
#include "toolkit/shell/ErrorMessageBox.h"
#include "ui/Form1.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <fstream>
#include <random>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Resident memory of the process in bytes, as the desktop's task manager shows it.
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0;
}

// Digits with a letter at the end: not a number, so Enter ends at the box.
QString NotANumber(qsizetype length) {
    return QString(length - 1, QLatin1Char('7')) + QLatin1Char('x');
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEdit* Entry() {
    return Form1->Edit1;
}

// The entry holds a text of the benchmark's size with the caret at its end.
void HoldText(const benchmark::State& state) {
    Entry()->setFocus(Qt::OtherFocusReason);
    Entry()->SetText(NotANumber(state.range(0)).toStdString());
    Entry()->repaint();
}

void BM_Paste(benchmark::State& state) {
    const QString pasted = NotANumber(state.range(0));
    QApplication::clipboard()->setText(pasted);
    double growth = 0;
    for (auto _ : state) {
        Entry()->setFocus(Qt::OtherFocusReason);
        Entry()->SetText("11,5");
        Entry()->SelectRange(0, Entry()->TextLength());
        Entry()->repaint();
        const double before = ResidentBytes();
        const Clock::time_point start = Clock::now();
        QTest::keyClick(Entry(), Qt::Key_V, Qt::ControlModifier);
        Entry()->repaint();
        state.SetIterationTime(Seconds(start));
        growth = ResidentBytes() - before;
        if (Entry()->TextLength() != pasted.size()) state.SkipWithError("the paste did not arrive whole");
    }
    state.counters["resident_growth_MB"] = growth / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// A digit typed at the end of the text, then taken back outside the clock.
void BM_OneKey(benchmark::State& state) {
    HoldText(state);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        QTest::keyClick(Entry(), Qt::Key_5);
        Entry()->repaint();
        state.SetIterationTime(Seconds(start));
        QTest::keyClick(Entry(), Qt::Key_Backspace);
    }
}

// A caret step to the left, and back.
void BM_CaretMove(benchmark::State& state) {
    HoldText(state);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        QTest::keyClick(Entry(), Qt::Key_Left);
        Entry()->repaint();
        state.SetIterationTime(Seconds(start));
        QTest::keyClick(Entry(), Qt::Key_Right);
    }
}

// What the caret's blink costs: the repaint of the rectangle it occupies.
void BM_CaretBlinkRepaint(benchmark::State& state) {
    HoldText(state);
    const QRect caret = Entry()->CaretRectAt(Entry()->Caret());
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Entry()->repaint(caret);
        state.SetIterationTime(Seconds(start));
    }
}

// Enter up to the error box on screen; the box is closed as soon as it shows.
void BM_EnterToErrorBox(benchmark::State& state) {
    HoldText(state);
    for (auto _ : state) {
        Clock::time_point shown;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<TErrorMessageBox*>(QApplication::activeModalWidget())) {
                box->repaint();
                shown = Clock::now();
                box->done(QDialog::Accepted);
            }
        });
        const Clock::time_point start = Clock::now();
        QTest::keyClick(Entry(), Qt::Key_Return);
        if (shown == Clock::time_point{}) {
            state.SkipWithError("no error box");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
        (void)QTest::qWaitForWindowActive(Form1);
    }
}

// What a screen reader asks while reading: the character and the word at the
// middle of the text (one run of digits), and both after the text's last one.
void BM_ScreenReaderPieces(benchmark::State& state) {
    HoldText(state);
    QAccessibleTextInterface* reading = QAccessible::queryAccessibleInterface(Entry())->textInterface();
    const int middle = static_cast<int>(state.range(0) / 2);
    int start = 0;
    int end = 0;
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        for (const QAccessible::TextBoundaryType type : {QAccessible::CharBoundary, QAccessible::WordBoundary}) {
            benchmark::DoNotOptimize(reading->textAtOffset(middle, type, &start, &end));
            benchmark::DoNotOptimize(reading->textAfterOffset(middle, type, &start, &end));
        }
        state.SetIterationTime(Seconds(begin));
    }
}

void EntrySizes(benchmark::internal::Benchmark* run) {
    run->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20);
    run->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Paste)->Apply(EntrySizes);
BENCHMARK(BM_OneKey)->Apply(EntrySizes);
BENCHMARK(BM_CaretMove)->Apply(EntrySizes);
BENCHMARK(BM_CaretBlinkRepaint)->Apply(EntrySizes);
BENCHMARK(BM_EnterToErrorBox)->Apply(EntrySizes);
BENCHMARK(BM_ScreenReaderPieces)->Apply(EntrySizes);

// 3,000 random events over the four entries: typing, deleting, caret and
// selection keys, clicks, undo and redo, and pastes of up to 200 KB. Reports
// how much the resident memory grew from before the first event.
void BM_RandomSession(benchmark::State& state) {
    const std::array<TEdit*, 4> entries = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4};
    std::mt19937 random(16);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    double growth = 0;
    double largest = 0;
    for (auto _ : state) {
        for (TEdit* entry : entries) entry->SetText("1");
        const double start = ResidentBytes();
        for (int event = 0; event < 3000; ++event) {
            TEdit* entry = entries[below(4)];
            entry->setFocus(Qt::OtherFocusReason);
            switch (below(8)) {
            case 0:
                QTest::keyClicks(entry, QString::number(below(1000)));
                break;
            case 1:
                QTest::keyClick(entry, Qt::Key_Backspace);
                break;
            case 2:
                QTest::keyClick(entry, below(2) ? Qt::Key_Home : Qt::Key_End,
                                below(2) ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            case 3:
                QTest::mouseClick(entry, Qt::LeftButton, Qt::NoModifier, QPoint(2 + below(entry->width() - 4), 10));
                break;
            case 4:
                QTest::keySequence(entry, QKeySequence::Undo);
                break;
            case 5:
                QTest::keySequence(entry, QKeySequence::Redo);
                break;
            default:
                QApplication::clipboard()->setText(QString(1 + below(200 << 10), QChar(u'0' + below(10))));
                if (below(2)) QTest::keySequence(entry, QKeySequence::SelectAll);
                QTest::keySequence(entry, QKeySequence::Paste);
                break;
            }
            entry->repaint();
            if (event % 100 == 0) QCoreApplication::processEvents();
            largest = std::max(largest, static_cast<double>(entry->TextLength()));
        }
        growth = ResidentBytes() - start;
    }
    state.counters["resident_growth_MB"] = growth / 1e6;
    state.counters["longest_text_MB"] = largest * 2 / 1e6;
}
BENCHMARK(BM_RandomSession)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksOnTheWindow(argc, argv);
}
