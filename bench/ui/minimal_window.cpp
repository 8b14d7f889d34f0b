// The peer of ui_startup: a minimal Qt Widgets program that shows one empty window and ends once
// it is painted.

#include "bench/ui/first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(625, 395); // the start-up screen's size
    pyrelle::bench::FirstPaint painted(window);
    window.show();
    return painted.Wait() ? 0 : 1;
}
