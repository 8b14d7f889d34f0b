#pragma once

// The Day Plan's import: a CSV with pyrelle-calc's columns, read as `pyrelle-calc plan` reads it
// (records/plan_files.h), into its days and dates, with each row that could not be used named.

#include "records/plan_files.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pyrelle {

struct PlanImport {
    calc::PlanCsv csv; // at least one day
    QStringList problems; // "line 3: ..." for each row left out, the file's own fault first
};

// The file's days, or nothing and `message` for the user when it cannot be read or holds no row
// with readings of the hours of the list.
std::optional<PlanImport> ReadPlanImport(const QString& path, QString& message);

} // namespace pyrelle
