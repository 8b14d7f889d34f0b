// pyrelle-calc: Pyrelle's calculations from the command line. Everything but the process's own
// streams lives in calc_app.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

#include "calc_app.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QFile standardInput;
    if (!standardInput.open(stdin, QIODevice::ReadOnly))
        return pyrelle::calc::kExitUsage;
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = pyrelle::calc::runCalc(app.arguments(), standardInput, out, err);
    out.flush();
    err.flush();
    return status;
}
