#include "records/forecast_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "records/plan_files.h"
#include "records/text.h"

namespace pyrelle::records {

namespace {

    using nlohmann::json;

    // A series of hourly values: where it is, and the unit it must be in.
    struct Series {
        const char* key;
        std::string_view unit;
        bool required;
        std::optional<double> ForecastHour::*member;
        // What the weather can give, wider than any record: a value outside is a broken answer.
        double lowest;
        double highest;
    };

    constexpr Series kSeries[] = {
        { "temperature_2m", "°C", true, &ForecastHour::airTemperatureC, -90, 60 },
        { "relative_humidity_2m", "%", true, &ForecastHour::relHumidity, 0, 100 },
        { "cloud_cover", "%", true, &ForecastHour::cloudCover, 0, 100 },
        { "wind_speed_10m", "m/s", false, &ForecastHour::windSpeed, 0, 120 },
        { "shortwave_radiation", "W/m²", false, &ForecastHour::solarWm2, 0, 1500 },
        { "surface_pressure", "hPa", false, &ForecastHour::pressureHpa, 300, 1100 },
    };

    // "2026-07-07 7:00", an hour of the answer for a message.
    std::string HourText(const LocalTime& time)
    {
        return DateText(time) + " " + std::to_string(time.hour) + ":00";
    }

    ForecastRead Refused(std::string error)
    {
        ForecastRead read;
        read.error = std::move(error);
        return read;
    }

    // A text from the answer, as a message may quote it: at most `most` bytes (never half a
    // UTF-8 character), no control bytes.
    std::string Quoted(const std::string& text, std::size_t most = 40)
    {
        std::size_t end = std::min(text.size(), most);
        while (
            end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        std::string quoted = "\"";
        for (std::size_t i = 0; i < end; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            quoted += byte < 0x20 || byte == 0x7f ? '?' : text[i];
        }
        return quoted + (end < text.size() ? "...\"" : "\"");
    }

    // A text for a message as it is, but control bytes, and cut short after `most` bytes.
    std::string Clipped(std::string_view text, std::size_t most)
    {
        const std::string quoted = Quoted(std::string(text), most);
        return quoted.substr(1, quoted.size() - 2);
    }

    std::optional<double> NumberAt(const json& object, const char* key)
    {
        const auto found = object.find(key);
        if (found == object.end() || !found->is_number())
            return std::nullopt;
        const double value = found->get<double>();
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }

    ForecastRead ReadParsed(const json& answer)
    {
        if (!answer.is_object())
            return Refused("the forecast is not a JSON object");
        // The service's own refusal: {"error": true, "reason": "..."}.
        if (const auto error = answer.find("error");
            error != answer.end() && error->is_boolean() && error->get<bool>()) {
            const auto reason = answer.find("reason");
            return Refused("the forecast service refused the request"
                + (reason != answer.end() && reason->is_string()
                        ? ": " + Quoted(reason->get<std::string>(), 200)
                        : std::string()));
        }

        Forecast forecast;
        const std::optional<double> latitude = NumberAt(answer, "latitude");
        const std::optional<double> longitude = NumberAt(answer, "longitude");
        if (!latitude || !longitude)
            return Refused("the forecast has no latitude and longitude");
        if (const std::optional<std::string> refusal = CheckCoordinates(*latitude, *longitude))
            return Refused("the forecast's " + *refusal);
        forecast.latitudeDeg = *latitude;
        forecast.longitudeDeg = *longitude;
        forecast.elevationM = NumberAt(answer, "elevation").value_or(0);
        if (const auto zone = answer.find("timezone"); zone != answer.end() && zone->is_string())
            forecast.timeZone = zone->get<std::string>();
        const std::optional<double> offset = NumberAt(answer, "utc_offset_seconds");
        if (!offset || *offset != std::floor(*offset) || std::fabs(*offset) > 18 * 3600)
            return Refused("the forecast has no utc_offset_seconds (the venue's clock)");

        const auto hourly = answer.find("hourly");
        if (hourly == answer.end() || !hourly->is_object())
            return Refused("the forecast has no hourly values");
        const auto units = answer.find("hourly_units");
        if (units == answer.end() || !units->is_object())
            return Refused("the forecast does not say its units (hourly_units)");
        const auto times = hourly->find("time");
        if (times == hourly->end() || !times->is_array())
            return Refused("the forecast's hourly values have no time");
        if (times->empty())
            return Refused("the forecast holds no hour");

        std::vector<LocalTime> clock;
        clock.reserve(times->size());
        for (std::size_t i = 0; i < times->size(); ++i) {
            const json& time = (*times)[i];
            std::optional<LocalTime> local;
            if (time.is_string())
                local = ParseLocalTime(time.get<std::string>());
            if (!local) {
                return Refused("the forecast's time " + std::to_string(i + 1) + " ("
                    + (time.is_string() ? Quoted(time.get<std::string>()) : time.dump())
                    + ") is not a local time written YYYY-MM-DDTHH:MM");
            }
            clock.push_back(*local);
        }
        const std::vector<int> offsets = UtcOffsetsAlong(clock, static_cast<int>(*offset));
        forecast.hours.resize(clock.size());
        for (std::size_t i = 0; i < clock.size(); ++i) {
            forecast.hours[i].time = clock[i];
            forecast.hours[i].utcOffsetSeconds = offsets[i];
        }

        for (const Series& series : kSeries) {
            const auto values = hourly->find(series.key);
            if (values == hourly->end()) {
                if (series.required)
                    return Refused(std::string("the forecast has no ") + series.key);
                continue;
            }
            const auto unit = units->find(series.key);
            if (unit == units->end() || !unit->is_string())
                return Refused(std::string("the forecast does not say the unit of ") + series.key);
            if (unit->get<std::string>() != series.unit) {
                return Refused(std::string(series.key) + " is in "
                    + Quoted(unit->get<std::string>()) + "; the forecast must give "
                    + std::string(series.unit));
            }
            if (!values->is_array() || values->size() != clock.size()) {
                return Refused(std::string("the forecast's ") + series.key
                    + " does not hold one value" + " for each of its "
                    + std::to_string(clock.size()) + " hours");
            }
            for (std::size_t i = 0; i < clock.size(); ++i) {
                const json& value = (*values)[i];
                if (value.is_null())
                    continue;
                if (!value.is_number() || !std::isfinite(value.get<double>())) {
                    return Refused(std::string("the forecast's ") + series.key + " at "
                        + HourText(clock[i]) + " (" + Quoted(value.dump()) + ") is not a number");
                }
                const double number = value.get<double>();
                if (number < series.lowest || number > series.highest) {
                    char range[64];
                    std::snprintf(range, sizeof range, "%g to %g", series.lowest, series.highest);
                    return Refused(std::string("the forecast's ") + series.key + " at "
                        + HourText(clock[i]) + " (" + Quoted(value.dump()) + ") is outside " + range
                        + " " + std::string(series.unit));
                }
                forecast.hours[i].*series.member = value.get<double>();
            }
        }
        ForecastRead read;
        read.forecast = std::move(forecast);
        return read;
    }

} // namespace

ForecastRead ReadForecastJson(std::string_view text)
{
    json answer;
    try {
        answer = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& error) {
        return Refused(
            "the forecast is not valid JSON (at byte " + std::to_string(error.byte) + ")");
    }
    return ReadParsed(answer);
}

ForecastRead ReadForecastFile(const std::string& path)
{
    // Without waiting: opening a named pipe would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Refused(std::string("cannot be read: ") + std::strerror(errno));
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Refused("is not a regular file (a pipe, a device or a folder); only a saved "
                       "forecast can be read");
    }
    if (std::uint64_t(info.st_size) > kForecastFileLimit) {
        ::close(fd);
        return Refused("is too large for a forecast (at most "
            + std::to_string(kForecastFileLimit / 1000000) + " MB)");
    }
    // Never past the limit, should the file grow while it is read.
    std::string bytes(kForecastFileLimit + 1, '\0');
    std::size_t length = 0;
    while (length < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + length, bytes.size() - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int cause = errno;
            ::close(fd);
            return Refused(std::string("cannot be read: ") + std::strerror(cause));
        }
        if (got == 0)
            break;
        length += std::size_t(got);
    }
    ::close(fd);
    if (length > kForecastFileLimit) {
        return Refused("is too large for a forecast (at most "
            + std::to_string(kForecastFileLimit / 1000000) + " MB)");
    }
    bytes.resize(length);
    return ReadForecastJson(bytes);
}

std::string ForecastBase()
{
    const char* base = std::getenv(kForecastBaseVariable);
    return base && *base ? std::string(base) : std::string(kDefaultForecastBase);
}

bool IsForecastBase(std::string_view base)
{
    const bool scheme = base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0;
    if (!scheme)
        return false;
    for (char c : base) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f || c == '?' || c == '#')
            return false;
    }
    return true;
}

std::optional<std::string> CheckCoordinates(double latitudeDeg, double longitudeDeg)
{
    if (!(latitudeDeg >= -90 && latitudeDeg <= 90))
        return std::string("latitude must be from -90 to 90");
    if (!(longitudeDeg >= -180 && longitudeDeg <= 180))
        return std::string("longitude must be from -180 to 180");
    return std::nullopt;
}

std::string ForecastRequestUrl(std::string_view base, double latitudeDeg, double longitudeDeg)
{
    char coordinates[64];
    std::snprintf(
        coordinates, sizeof coordinates, "latitude=%.4f&longitude=%.4f", latitudeDeg, longitudeDeg);
    std::string hourly;
    for (const Series& series : kSeries)
        hourly += (hourly.empty() ? "" : ",") + std::string(series.key);
    return std::string(base) + "?" + coordinates + "&hourly=" + hourly
        + "&wind_speed_unit=ms&timezone=auto&forecast_days=7";
}

std::string ForecastWeekCsv(
    const std::vector<ForecastDay>& days, const std::vector<ForecastDayPlan>& plans)
{
    std::string csv = "date,weekday,hour,air-c,rh,sky,wbgt-c,wbgt-f,max-hazard,level,levels,"
                      "in-window,station-wbgt-c\n";
    for (std::size_t d = 0; d < days.size() && d < plans.size(); ++d) {
        const DayPlan& plan = plans[d].plan;
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            const PlannedHour& hour = plan.hours[i];
            const HourCells& cells = days[d].cells[i];
            // Every cell is the program's own: numbers, dates and listed names, none a formula.
            csv += DateText(days[d].date) + "," + std::string(WeekdayName(days[d].date, true)) + ","
                + std::string(HourName(i)) + "," + cells.airTemperature + "," + cells.relHumidity
                + "," + cells.sky + ",";
            if (hour.HasResult()) {
                csv += std::string(calc::TrimBlanks(hour.wbgtCText)) + ","
                    + std::string(calc::TrimBlanks(hour.wbgtFText)) + ","
                    + std::to_string(hour.maxHazard) + "," + std::to_string(hour.level) + ","
                    + std::to_string(hour.levels) + ",";
            } else {
                csv += ",,,,,";
            }
            const bool inWindow = plan.window && i >= plan.window->first && i <= plan.window->last;
            csv += inWindow ? "1," : "0,";
            if (const auto& station = plans[d].station[i]) {
                char text[16];
                std::snprintf(text, sizeof text, "%.1f", RoundHalfEven(station->wbgtC, 1));
                csv += text;
            }
            csv += "\n";
        }
    }
    return csv;
}

std::string FetchFailureText(
    FetchFailure failure, std::string_view host, int status, std::string_view detail)
{
    const std::string at = "the forecast service at " + Clipped(host, 80);
    switch (failure) {
    case FetchFailure::Offline:
        return "Cannot reach " + at
            + ": this computer seems to be offline, or the name is unknown.";
    case FetchFailure::Refused:
        return "The connection was refused by " + at + ": nothing answers there.";
    case FetchFailure::TimedOut:
        return "No answer from " + at + " within " + std::to_string(kForecastTimeoutSeconds)
            + " s; try again later.";
    case FetchFailure::HttpStatus:
        return "The forecast service at " + Clipped(host, 80) + " answered with an error (HTTP "
            + std::to_string(status) + "); try again later.";
    case FetchFailure::TooLarge:
        return "The answer of " + at + " is larger than "
            + std::to_string(kForecastFileLimit / 1000000) + " MB, too large for a forecast.";
    case FetchFailure::Other:
        break;
    }
    return "The forecast could not be fetched from " + Clipped(host, 80) + ": "
        + Clipped(detail, 120) + ".";
}

std::string MalformedAnswerText(const std::string& error)
{
    return "The forecast service's answer cannot be used: " + error + ".";
}

std::string HostOf(std::string_view address)
{
    const std::size_t scheme = address.find("://");
    if (scheme != std::string_view::npos)
        address.remove_prefix(scheme + 3);
    return std::string(address.substr(0, address.find('/')));
}

} // namespace pyrelle::records
