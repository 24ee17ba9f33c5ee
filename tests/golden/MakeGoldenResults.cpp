// Writes the results file: run once on x86 with the x87 type, and again only
// when the program's results are meant to change.
//   build/default/tests/golden/make_golden_results > tests/golden/results.txt
#include "golden/GoldenRecord.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    for (const EntryTexts& entries : GoldenEntries()) std::cout << RecordCalculation(entries);
    return 0;
}
