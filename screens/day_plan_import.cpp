#include "screens/day_plan_import.h"

#include <QFile>
#include <utility>

namespace pyrelle {

std::optional<PlanImport> ReadPlanImport(const QString& path, QString& message)
{
    // A regular file of at most a stated size only, read without waiting on anything: a named
    // pipe or a huge file cannot hold the window.
    calc::PlanCsv csv = calc::ReadPlanFile(QFile::encodeName(path).toStdString());
    if (csv.days.empty()) {
        message = QStringLiteral("%1: %2").arg(path,
            csv.fatal.empty() ? QStringLiteral("no row has readings of the hours 7 am to 7 pm")
                              : QString::fromStdString(csv.fatal));
        return std::nullopt;
    }
    PlanImport imported { std::move(csv), {} };
    if (!imported.csv.fatal.empty())
        imported.problems << QString::fromStdString(imported.csv.fatal);
    for (const calc::PlanRowProblem& problem : imported.csv.problems)
        imported.problems << QStringLiteral("line %1: %2")
                                 .arg(problem.line)
                                 .arg(QString::fromStdString(problem.message));
    return imported;
}

} // namespace pyrelle
