// The yardstick for the tool's start-up: an empty window of the same size and
// place, shown the same way, leaving after its first paint.

#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.move(198, 118);
    window.resize(505, 314);
    ExitAfterFirstPaint(window, [] { return true; });
    window.show();
    return application.exec();
}
