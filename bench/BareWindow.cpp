// The floor for the start-up benchmark: the least a Qt Widgets program with
// one window and one label does before its first paint.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label("Veltrand's Pitchmoment Rechner");
    label.resize(681, 349);
    label.show();
    return QApplication::exec();
}
