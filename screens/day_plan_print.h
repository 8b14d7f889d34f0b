#pragma once

// The Day Plan on one printed page (PDF, A4): date, venue, sport, the window, the chart, the
// hour table and the emergency steps the guidance documents carry.

#include "models/day_plan.h"

#include <QString>
#include <QStringList>

namespace pyrelle {

struct PlanPrintout {
    QString date; // as the user gave it; may be empty
    QString venue;
    QString sport;
    TemperatureUnit unit = TemperatureUnit::Celsius;
    const DayCells* cells = nullptr;
};

// The emergency steps, from the documents' shared source, without its markup.
QStringList EmergencySteps();

// Writes the page; false when the file cannot be written.
bool WritePlanPdf(const DayPlan& plan, const PlanPrintout& printout, const QString& path);

} // namespace pyrelle
