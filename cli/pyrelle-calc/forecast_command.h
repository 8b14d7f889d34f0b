#pragma once

// The Day Plan from a weather forecast on the command line.
//
//   pyrelle-calc plan --forecast FILE --sport SPORT --hours N [--date YYYY-MM-DD] [--json]
//                     [--model airport|station] [-o FILE]
//     a saved forecast (records/forecast_file.h) → each day's plan (models/forecast.h): one day's
//     plan as `plan --csv` writes it, or every day, as one table or one JSON object a line.
//   pyrelle-calc forecast --latitude LAT --longitude LON [-o FILE]
//     fetches a venue's 7-day forecast from the forecast service (libcurl; the address from
//     PYRELLE_FORECAST_URL, else the service's own) and saves it as it came, once it reads as a
//     forecast. Only the coordinates and the values asked for are sent.
//
// Exit status as for the plan: 0 planned (or fetched), 1 an hour missing or no window, 2 a bad
// command line, a forecast that cannot be read or fetched, or output that could not be written.

#include <string>
#include <vector>

#include "records/io.h"

namespace pyrelle::calc {

// Whether a `pyrelle-calc plan` command line plans from a forecast (it names --forecast).
bool NamesForecast(const std::vector<std::string>& arguments);

// `pyrelle-calc plan --forecast ...` (arguments[1] is "plan").
int RunForecastPlanCommand(const std::vector<std::string>& arguments, Output& out, Output& err);

// `pyrelle-calc forecast ...` (arguments[1] is "forecast"); `timeoutMs` is the time allowed the
// whole fetch.
int RunForecastCommand(
    const std::vector<std::string>& arguments, Output& out, Output& err, long timeoutMs = 10000);

} // namespace pyrelle::calc
