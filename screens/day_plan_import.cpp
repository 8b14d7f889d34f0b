#include "screens/day_plan_import.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace pyrelle {

std::optional<PlanImport> ReadPlanImport(const QString& path, QString& message)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        message = QStringLiteral("Cannot read %1: %2")
                      .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    calc::Input input = calc::Input::FromDescriptor(fd, path.toStdString());
    calc::PlanCsv csv = calc::ReadPlanCsv(input);
    ::close(fd);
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
