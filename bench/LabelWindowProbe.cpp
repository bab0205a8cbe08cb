// A second yardstick for the tool's start-up: the empty window with one line
// of text in it. The first text a Qt program shows sets up the font system,
// which the empty window never does; this window shows what that alone costs.

#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.move(198, 118);
    window.resize(505, 314);
    auto* label = new QLabel(QStringLiteral("Referenz-Fax"), &window);
    label->move(56, 8);
    ExitAfterFirstPaint(window, [] { return true; });
    window.show();
    return application.exec();
}
