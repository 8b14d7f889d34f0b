#include "records/plan_files.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "records/csv_reader.h"
#include "records/json_text.h"
#include "records/text.h"

namespace pyrelle::calc {

namespace {

    // ---- reading ----------------------------------------------------------------------------

    enum class PlanColumn { Date, Hour, DryBulb, DryBulbF, RelHumidity, Sky };

    struct HeaderColumn {
        std::string_view name;
        PlanColumn column;
    };
    constexpr HeaderColumn kHeaderColumns[] = {
        { "date", PlanColumn::Date },
        { "hour", PlanColumn::Hour },
        { "dry-bulb", PlanColumn::DryBulb },
        { "dry-bulb-f", PlanColumn::DryBulbF },
        { "rh", PlanColumn::RelHumidity },
        { "sky", PlanColumn::Sky },
    };
    constexpr std::size_t kColumnCount = std::size(kHeaderColumns);

    // Whether `name` is `column` whatever its case ("Dry-Bulb", "RH").
    bool SameNameAnyCase(std::string_view name, std::string_view column)
    {
        if (name.size() != column.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const char c = name[i] >= 'A' && name[i] <= 'Z' ? char(name[i] - 'A' + 'a') : name[i];
            if (c != column[i])
                return false;
        }
        return true;
    }

    std::optional<std::size_t> HourIndex(std::string_view name)
    {
        for (std::size_t i = 0; i < kTimesOfDay.size(); ++i)
            if (kTimesOfDay[i].name == name)
                return i;
        return std::nullopt;
    }

    // A result text as the command line writes it: the screens' leading blank dropped.
    std::string_view Shown(std::string_view text) { return TrimBlanks(text); }

    std::string CsvField(std::string_view text)
    {
        if (text.find_first_of(",\"\r\n") == std::string_view::npos)
            return std::string(text);
        std::string quoted = "\"";
        for (char c : text) {
            if (c == '"')
                quoted += '"';
            quoted += c;
        }
        return quoted + "\"";
    }

    std::string Number(double value, int decimals = 1)
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        return buffer;
    }

    std::string XmlText(std::string_view text)
    {
        std::string escaped;
        for (char c : text) {
            switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
            }
        }
        return escaped;
    }

    std::string HexColour(Rgb colour)
    {
        char buffer[8];
        std::snprintf(
            buffer, sizeof buffer, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
        return buffer;
    }

    const char* UnitSign(TemperatureUnit unit)
    {
        return unit == TemperatureUnit::Celsius ? "°C" : "°F";
    }

} // namespace

std::string TooLargeText(std::size_t bytes, std::string_view what)
{
    char size[32];
    std::snprintf(size, sizeof size, "%.1f MB", double(bytes) / 1e6);
    return "is " + std::string(size) + "; " + std::string(what) + " may be at most "
        + std::to_string(kPlanFileLimit / 1000000) + " MB";
}

PlanCsv ReadPlanFile(
    const std::string& path, char delimiter, const std::vector<PlanColumnMapping>& columnMappings)
{
    PlanCsv refused;
    // Without waiting: opening a named pipe would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        refused.fatal = std::string("cannot be read: ") + std::strerror(errno);
        return refused;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        refused.fatal = "is not a regular file (a pipe, a device or a folder); only a file of "
                        "readings can be read";
        return refused;
    }
    if (std::uint64_t(info.st_size) > kPlanFileLimit) {
        ::close(fd);
        refused.fatal = TooLargeText(std::size_t(info.st_size), "a plan file");
        return refused;
    }
    // Read whole, and never past the limit, should the file grow while it is read.
    std::string bytes;
    bytes.resize(std::size_t(info.st_size) + 1);
    std::size_t length = 0;
    for (;;) {
        if (length == bytes.size()) {
            if (bytes.size() > kPlanFileLimit)
                break;
            bytes.resize(std::min(bytes.size() * 2, kPlanFileLimit + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + length, bytes.size() - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            refused.fatal = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return refused;
        }
        if (got == 0)
            break;
        length += std::size_t(got);
    }
    ::close(fd);
    if (length > kPlanFileLimit) {
        refused.fatal = TooLargeText(length, "a plan file");
        return refused;
    }
    bytes.resize(length);
    Input input = Input::FromMemory(bytes, path);
    return ReadPlanCsv(input, delimiter, columnMappings);
}

std::string PlanLevelText(int level, int levels)
{
    return std::to_string(level) + " of " + std::to_string(levels);
}

std::string PlanGuidanceText(const PlannedHour& hour)
{
    std::string text;
    for (const std::string& name : hour.guidance) {
        if (!text.empty())
            text += ';';
        text += DocumentName(name);
    }
    return text;
}

std::size_t PlanCsv::DayOf(std::string_view date) const
{
    return static_cast<std::size_t>(std::find(dates.begin(), dates.end(), date) - dates.begin());
}

bool IsPlanDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int parts[3] = { 0, 0, 0 };
    const std::size_t starts[3] = { 0, 5, 8 };
    const std::size_t lengths[3] = { 4, 2, 2 };
    for (int p = 0; p < 3; ++p) {
        for (std::size_t i = 0; i < lengths[p]; ++i) {
            const char c = text[starts[p] + i];
            if (c < '0' || c > '9')
                return false;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    }
    const int year = parts[0];
    const int month = parts[1];
    const int day = parts[2];
    if (month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int monthDays[] = { 31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return day <= monthDays[month - 1];
}

namespace {

    // Where each known column stands in a row, -1 for one the header does not name.
    struct PlanColumns {
        std::array<int, kColumnCount> at;
        int dryBulb = -1; // of dry-bulb or dry-bulb-f, whichever the header names

        int operator()(PlanColumn which) const { return at[static_cast<std::size_t>(which)]; }
    };

    // The header the reader stands on: its columns, or the fault in csv.fatal and nullopt. Sets
    // the unit and whether the rows have dates. A column is found by its name in any case, or by
    // the header name `mappings` gives it (which outranks the default name).
    std::optional<PlanColumns> ReadPlanHeader(
        const CsvReader& reader, const std::vector<PlanColumnMapping>& mappings, PlanCsv& csv)
    {
        PlanColumns columns;
        std::array<int, kColumnCount>& at = columns.at;
        at.fill(-1);
        std::array<const PlanColumnMapping*, kColumnCount> mappingOf {};
        for (const PlanColumnMapping& mapping : mappings) {
            for (std::size_t c = 0; c < kColumnCount; ++c) {
                if (kHeaderColumns[c].name == mapping.column)
                    mappingOf[c] = &mapping;
            }
        }
        for (std::size_t i = 0; i < reader.Size(); ++i) {
            const std::string_view name = TrimBlanks(reader.Field(i));
            int found = -1;
            for (std::size_t c = 0; c < kColumnCount; ++c) {
                const bool named = mappingOf[c] ? TrimBlanks(mappingOf[c]->header) == name
                                                : SameNameAnyCase(name, kHeaderColumns[c].name);
                if (!named)
                    continue;
                if (found >= 0) {
                    csv.fatal = "the column " + Excerpt(name) + " is given for both "
                        + std::string(kHeaderColumns[std::size_t(found)].name) + " and "
                        + std::string(kHeaderColumns[c].name);
                    return std::nullopt;
                }
                found = int(c);
            }
            if (found < 0) {
                csv.ignoredColumns.emplace_back(name);
                continue;
            }
            if (at[std::size_t(found)] >= 0) {
                csv.fatal = "the header names " + Excerpt(name) + " twice";
                return std::nullopt;
            }
            at[std::size_t(found)] = static_cast<int>(i);
        }
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            if (mappingOf[c] && at[c] < 0) {
                csv.fatal = "--column " + std::string(kHeaderColumns[c].name) + "="
                    + std::string(mappingOf[c]->header) + ": the header has no column "
                    + Excerpt(TrimBlanks(mappingOf[c]->header));
                return std::nullopt;
            }
        }
        const PlanColumns& column = columns;
        if (column(PlanColumn::DryBulb) >= 0 && column(PlanColumn::DryBulbF) >= 0) {
            csv.fatal = "the header names both dry-bulb and dry-bulb-f; give one";
            return std::nullopt;
        }
        columns.dryBulb = std::max(column(PlanColumn::DryBulb), column(PlanColumn::DryBulbF));
        std::string missing;
        if (columns.dryBulb < 0)
            missing += "dry-bulb (or dry-bulb-f)";
        for (PlanColumn needed : { PlanColumn::RelHumidity, PlanColumn::Hour, PlanColumn::Sky }) {
            if (column(needed) < 0)
                missing += std::string(missing.empty() ? "" : ", ")
                    + std::string(kHeaderColumns[static_cast<std::size_t>(needed)].name);
        }
        if (!missing.empty()) {
            csv.fatal = "the header has no " + missing + " column";
            return std::nullopt;
        }
        csv.unit = column(PlanColumn::DryBulbF) >= 0 ? TemperatureUnit::Fahrenheit
                                                     : TemperatureUnit::Celsius;
        csv.hasDates = column(PlanColumn::Date) >= 0;
        return columns;
    }

    // Why the row the reader stands on cannot be read, or nullopt when it can.
    std::optional<std::string> RowFault(const CsvReader& reader, std::size_t fieldCount)
    {
        if (reader.Size() != fieldCount)
            return std::to_string(reader.Size()) + " fields where the header has "
                + std::to_string(fieldCount);
        if (reader.Problem() == CsvProblem::StrayQuote)
            return "a stray quote";
        if (reader.Problem() == CsvProblem::FieldTooLong)
            return "a field over the size limit";
        return std::nullopt;
    }

} // namespace

bool IsPlanColumnName(std::string_view name)
{
    for (const HeaderColumn& column : kHeaderColumns) {
        if (column.name == name)
            return true;
    }
    return false;
}

PlanCsv ReadPlanCsv(
    Input& input, char delimiter, const std::vector<PlanColumnMapping>& columnMappings)
{
    PlanCsv csv;
    CsvReader reader(input, delimiter);
    if (!reader.Next()) {
        csv.fatal = reader.Fatal().empty() ? input.Name() + " is empty: no header" : reader.Fatal();
        return csv;
    }
    const std::optional<PlanColumns> columns = ReadPlanHeader(reader, columnMappings, csv);
    if (!columns)
        return csv;
    const PlanColumns& column = *columns;
    const int dryBulb = column.dryBulb;
    const int dateAt = column(PlanColumn::Date);
    const std::size_t fieldCount = reader.Size();
    // The field limit keeps readings short; a column the plan does not read (notes) may be as
    // long as a row.
    std::vector<bool> limited(fieldCount, false);
    for (int at : column.at) {
        if (at >= 0)
            limited[std::size_t(at)] = true;
    }
    reader.LimitFields(std::move(limited));

    std::unordered_map<std::string, std::size_t> dayOf;
    // Which hours of each day a row has filled, to refuse a second row for one.
    std::vector<std::array<bool, kPlanHours>> filled;
    const auto problem = [&](std::string message) {
        csv.problems.push_back({ reader.Line(), std::move(message), std::nullopt, std::string() });
    };
    const auto field = [&](int index) { return TrimBlanks(reader.Field(std::size_t(index))); };
    while (reader.Next()) {
        if (std::optional<std::string> fault = RowFault(reader, fieldCount)) {
            problem(std::move(*fault));
            // Said at its hour too, when the row's hour and date can be read: the plan then shows
            // the fault there rather than an hour without a reading.
            if (reader.Size() == fieldCount) {
                const std::optional<std::size_t> hour = HourIndex(field(column(PlanColumn::Hour)));
                const std::string date = dateAt >= 0 ? std::string(field(dateAt)) : std::string();
                if (hour && (dateAt < 0 || IsPlanDate(date))) {
                    csv.problems.back().hour = hour;
                    csv.problems.back().date = date;
                }
            }
            continue;
        }
        const std::string_view hourName = field(column(PlanColumn::Hour));
        const std::optional<std::size_t> hour = HourIndex(hourName);
        if (!hour) {
            problem("hour: " + Excerpt(hourName) + " is not an hour of the list (7 am to 7 pm)");
            continue;
        }
        std::string date;
        if (dateAt >= 0) {
            date = field(dateAt);
            if (!IsPlanDate(date)) {
                problem("date: " + Excerpt(date) + " is not a date written YYYY-MM-DD");
                continue;
            }
        }
        auto [entry, added] = dayOf.try_emplace(date, csv.dates.size());
        if (added) {
            csv.dates.push_back(date);
            csv.days.emplace_back();
            filled.emplace_back();
            filled.back().fill(false);
        }
        const std::size_t day = entry->second;
        if (filled[day][*hour]) {
            problem("hour: " + std::string(hourName) + (date.empty() ? "" : " of " + date)
                + " is given twice");
            continue;
        }
        filled[day][*hour] = true;
        HourCells& cells = csv.days[day][*hour];
        cells.airTemperature = field(dryBulb);
        cells.relHumidity = field(column(PlanColumn::RelHumidity));
        cells.sky = field(column(PlanColumn::Sky));
    }
    if (!reader.Fatal().empty())
        csv.fatal = reader.Fatal();
    if (csv.dates.empty() && !csv.hasDates) {
        // No date column and no row: one day, every hour empty.
        csv.dates.emplace_back();
        csv.days.emplace_back();
    }
    return csv;
}

Rgb LevelColour(int level, int levels)
{
    // Five steps, light enough for dark text and the WBGT line on top, from green to a dark red. A
    // shorter scale keeps its lowest level green and takes the top steps for the others.
    static constexpr Rgb kSteps[] = {
        { 200, 230, 201 },
        { 255, 243, 176 },
        { 255, 214, 153 },
        { 255, 171, 145 },
        { 229, 115, 115 },
    };
    level = std::clamp(level, 1, std::max(levels, 1));
    const int step = level == 1 ? 1 : 5 - (std::min(levels, 5) - level);
    return kSteps[std::clamp(step, 1, 5) - 1];
}

std::string PlanWindowText(const DayPlan& plan)
{
    if (!plan.window)
        return NoWindowText(plan.sessionHours);
    const PlanWindow& window = *plan.window;
    return "Safest " + std::to_string(plan.sessionHours)
        + (plan.sessionHours == 1 ? " hour: " : " hours: ") + WindowHoursText(window) + ", level "
        + PlanLevelText(window.maxLevel, window.levels) + ", peak WBGT "
        + std::string(Shown(FormatSignPadded(window.peakWbgtC))) + " °C ("
        + std::string(Shown(FormatSignPadded(window.peakWbgtF))) + " °F)";
}

std::string PlanTableCsv(const DayPlan& plan, const PlanContext& context)
{
    const bool withDate = !context.date.empty();
    std::string text = withDate ? "date," : "";
    text += std::string("hour,")
        + (context.unit == TemperatureUnit::Celsius ? "dry-bulb" : "dry-bulb-f")
        + ",rh,sky,wbgt-c,wbgt-f,max-hazard,level,levels,guidance,error\n";
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        const PlannedHour& hour = plan.hours[i];
        const HourCells empty;
        const HourCells& cells = context.cells ? (*context.cells)[i] : empty;
        if (withDate)
            text += context.date + ',';
        text += CsvField(HourName(i)) + ',' + CsvField(TrimBlanks(cells.airTemperature)) + ','
            + CsvField(TrimBlanks(cells.relHumidity)) + ',' + CsvField(TrimBlanks(cells.sky)) + ',';
        if (hour.HasResult())
            text += std::string(Shown(hour.wbgtCText)) + ',' + std::string(Shown(hour.wbgtFText))
                + ',' + std::to_string(hour.maxHazard) + ',' + std::to_string(hour.level) + ','
                + std::to_string(hour.levels) + ',' + CsvField(PlanGuidanceText(hour)) + ',';
        else
            text += ",,,,,,";
        if (hour.state == HourState::Faulty)
            text += CsvField(hour.fault);
        text += '\n';
    }
    return text;
}

std::string PlanJson(const DayPlan& plan, const PlanContext& context)
{
    std::string text = "{\n    \"date\": ";
    if (context.date.empty())
        text += "null";
    else
        json::AppendString(text, context.date);
    text += ",\n    \"sport\": ";
    json::AppendString(text, context.sport);
    text += ",\n    \"hours-asked\": " + std::to_string(plan.sessionHours);
    const auto field = [&](const char* name, const std::string& value, ResultKind kind) {
        text += ",\n    \"";
        text += name;
        text += "\": ";
        json::AppendValue(text, value, kind);
    };
    if (plan.window) {
        field("first-hour", std::string(HourName(plan.window->first)), ResultKind::Text);
        field("last-hour", std::string(HourName(plan.window->last)), ResultKind::Text);
        field("max-hazard", std::to_string(plan.window->maxHazard), ResultKind::Number);
        field("level", std::to_string(plan.window->maxLevel), ResultKind::Number);
        field("levels", std::to_string(plan.window->levels), ResultKind::Number);
        field("peak-wbgt-c", std::string(Shown(FormatSignPadded(plan.window->peakWbgtC))),
            ResultKind::Number);
        field("peak-wbgt-f", std::string(Shown(FormatSignPadded(plan.window->peakWbgtF))),
            ResultKind::Number);
    } else {
        for (const char* name : { "first-hour", "last-hour", "max-hazard", "level", "levels",
                 "peak-wbgt-c", "peak-wbgt-f" })
            field(name, "", ResultKind::Number);
    }
    field("window", PlanWindowText(plan), ResultKind::Text);
    text += ",\n    \"hours\": [";
    for (std::size_t i = 0; i < kPlanHours; ++i) {
        const PlannedHour& hour = plan.hours[i];
        text += i == 0 ? "\n        {" : ",\n        {";
        text += "\"hour\": ";
        json::AppendString(text, HourName(i));
        const bool result = hour.HasResult();
        text += ", \"wbgt-c\": ";
        json::AppendValue(text, result ? Shown(hour.wbgtCText) : "", ResultKind::Number);
        text += ", \"wbgt-f\": ";
        json::AppendValue(text, result ? Shown(hour.wbgtFText) : "", ResultKind::Number);
        text += ", \"max-hazard\": ";
        json::AppendValue(text, result ? std::to_string(hour.maxHazard) : "", ResultKind::Number);
        text += ", \"level\": ";
        json::AppendValue(text, result ? std::to_string(hour.level) : "", ResultKind::Number);
        text += ", \"levels\": ";
        json::AppendValue(text, result ? std::to_string(hour.levels) : "", ResultKind::Number);
        text += ", \"guidance\": ";
        json::AppendValue(text, result ? PlanGuidanceText(hour) : "", ResultKind::Text);
        text += ", \"error\": ";
        json::AppendValue(text, hour.fault, ResultKind::Text);
        text += '}';
    }
    text += "\n    ]\n}\n";
    return text;
}

namespace {

    // The chart's drawing area, and where an hour or a WBGT value falls in it.
    struct ChartFrame {
        static constexpr double kWidth = 800;
        static constexpr double kHeight = 420;
        static constexpr double kLeft = 64;
        static constexpr double kRight = 680;
        static constexpr double kTop = 40;
        static constexpr double kBottom = 360;

        double low = 0;
        double high = 0;
        double step = (kRight - kLeft) / double(kPlanHours); // an hour's width

        double X(std::size_t hour) const { return kLeft + (double(hour) + 0.5) * step; }
        double Y(double value) const
        {
            return kBottom - (value - low) / (high - low) * (kBottom - kTop);
        }
    };

    std::string ChartHeading(const PlanContext& context)
    {
        using F = ChartFrame;
        std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
            + Number(F::kWidth, 0) + "\" height=\"" + Number(F::kHeight, 0) + "\" viewBox=\"0 0 "
            + Number(F::kWidth, 0) + ' ' + Number(F::kHeight, 0)
            + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
        std::string title = "WBGT by hour, " + XmlText(context.sport);
        if (!context.date.empty())
            title += ", " + XmlText(context.date);
        svg += "<title>" + title
            + "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
        svg += "<text x=\"" + Number(F::kLeft, 0)
            + "\" y=\"18\" font-size=\"15\" font-weight=\"bold\">" + title + "</text>\n";
        return svg;
    }

    // Each hour's column in the colour of its sport's level; the levels named in a key at the
    // right.
    std::string ChartLevels(const DayPlan& plan, const ChartFrame& frame)
    {
        using F = ChartFrame;
        std::string svg;
        int levels = 0;
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            const PlannedHour& hour = plan.hours[i];
            if (!hour.HasResult())
                continue;
            levels = hour.levels;
            svg += "<rect class=\"level" + std::to_string(hour.level) + "\" x=\""
                + Number(frame.X(i) - frame.step / 2) + "\" y=\"" + Number(F::kTop) + "\" width=\""
                + Number(frame.step) + "\" height=\"" + Number(F::kBottom - F::kTop) + "\" fill=\""
                + HexColour(LevelColour(hour.level, hour.levels)) + "\"/>\n";
        }
        for (int level = levels; level >= 1; --level) {
            const double top = F::kTop + 22 * double(levels - level);
            svg += "<rect x=\"" + Number(F::kRight + 8) + "\" y=\"" + Number(top)
                + "\" width=\"14\" "
                  "height=\"14\" stroke=\"#444444\" fill=\""
                + HexColour(LevelColour(level, levels)) + "\"/>\n<text x=\""
                + Number(F::kRight + 28) + "\" y=\"" + Number(top + 12) + "\">Level "
                + std::to_string(level) + " of " + std::to_string(levels) + "</text>\n";
        }
        return svg;
    }

    // The window, shaded and hatched so that it shows without colour too.
    std::string ChartWindow(const DayPlan& plan, const ChartFrame& frame)
    {
        using F = ChartFrame;
        if (!plan.window)
            return {};
        const double left = frame.X(plan.window->first) - frame.step / 2;
        const double width = frame.step * double(plan.window->Hours());
        std::string svg = "<defs><pattern id=\"hatch\" width=\"8\" height=\"8\" "
                          "patternUnits=\"userSpaceOnUse\" "
                          "patternTransform=\"rotate(45)\"><line x1=\"0\" y1=\"0\" x2=\"0\" "
                          "y2=\"8\" stroke=\"#1f3a5f\" stroke-width=\"1.5\" "
                          "stroke-opacity=\"0.35\"/></pattern></defs>\n";
        svg += "<rect class=\"window\" x=\"" + Number(left) + "\" y=\"" + Number(F::kTop)
            + "\" width=\"" + Number(width) + "\" height=\"" + Number(F::kBottom - F::kTop)
            + "\" fill=\"url(#hatch)\" stroke=\"#1f3a5f\" stroke-width=\"2\"/>\n";
        svg += "<text x=\"" + Number(left + width / 2) + "\" y=\"" + Number(F::kTop - 4)
            + "\" text-anchor=\"middle\" font-weight=\"bold\">Safest "
            + std::to_string(plan.sessionHours) + (plan.sessionHours == 1 ? " hour" : " hours")
            + "</text>\n";
        return svg;
    }

    // The WBGT axis's tick step for a range of `span` degrees: every 2 degrees up to 24, every 5
    // up to 60, then 10, 20, 50, 100... so that the axis never has more than 12 labels. 0 for a
    // span that is no number.
    double TickStep(double span)
    {
        constexpr double kMostTicks = 12;
        if (!std::isfinite(span) || span < 0)
            return 0;
        const double step = span > 24 ? 5 : 2;
        if (span / step <= kMostTicks)
            return step;
        const double raw = span / kMostTicks;
        const double power = std::pow(10.0, std::floor(std::log10(raw)));
        const double mantissa = raw / power; // from 1 to 10
        return (mantissa <= 1 ? 1 : mantissa <= 2 ? 2 : mantissa <= 5 ? 5 : 10) * power;
    }

    // Axes: WBGT ticks on the left, the hours below.
    std::string ChartAxes(const ChartFrame& frame, TemperatureUnit unit)
    {
        using F = ChartFrame;
        std::string svg = "<rect x=\"" + Number(F::kLeft) + "\" y=\"" + Number(F::kTop)
            + "\" width=\"" + Number(F::kRight - F::kLeft) + "\" height=\""
            + Number(F::kBottom - F::kTop) + "\" fill=\"none\" stroke=\"#444444\"/>\n";
        const double tick = TickStep(frame.high - frame.low);
        if (tick > 0) {
            // Counted in whole ticks: a sum of steps would stop moving at a large enough value.
            const double first = std::ceil(frame.low / tick);
            const double last = std::floor(frame.high / tick);
            for (double k = first; k <= last; ++k) {
                const double value = k * tick;
                svg += "<text x=\"" + Number(F::kLeft - 6) + "\" y=\"" + Number(frame.Y(value) + 4)
                    + "\" text-anchor=\"end\">" + Number(value, 0) + "</text>\n";
            }
        }
        svg += "<text transform=\"translate(16," + Number((F::kTop + F::kBottom) / 2)
            + ") rotate(-90)\" text-anchor=\"middle\">WBGT " + UnitSign(unit) + "</text>\n";
        for (std::size_t i = 0; i < kPlanHours; ++i)
            svg += "<text x=\"" + Number(frame.X(i)) + "\" y=\"" + Number(F::kBottom + 18)
                + "\" text-anchor=\"middle\" font-size=\"11\">" + XmlText(HourName(i))
                + "</text>\n";
        return svg;
    }

    // The WBGT line, broken where an hour has no result.
    std::string ChartLine(const DayPlan& plan, const ChartFrame& frame, TemperatureUnit unit)
    {
        std::string svg;
        std::string points;
        const auto endLine = [&] {
            if (!points.empty())
                svg += "<polyline fill=\"none\" stroke=\"#0d47a1\" stroke-width=\"2.5\" points=\""
                    + points + "\"/>\n";
            points.clear();
        };
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            const PlannedHour& hour = plan.hours[i];
            if (!hour.HasResult()) {
                endLine();
                continue;
            }
            const double value = unit == TemperatureUnit::Celsius ? hour.wbgtC : hour.wbgtF;
            points
                += (points.empty() ? "" : " ") + Number(frame.X(i)) + ',' + Number(frame.Y(value));
        }
        endLine();
        return svg;
    }

    // Each point of the line with its value and level; an hour at fault marked below the axis.
    std::string ChartPoints(const DayPlan& plan, const ChartFrame& frame, TemperatureUnit unit)
    {
        using F = ChartFrame;
        std::string svg;
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            const PlannedHour& hour = plan.hours[i];
            const double x = frame.X(i);
            if (hour.state == HourState::Faulty)
                svg += "<text x=\"" + Number(x) + "\" y=\"" + Number(F::kBottom + 34)
                    + "\" text-anchor=\"middle\" font-size=\"11\">error</text>\n";
            if (!hour.HasResult())
                continue;
            const double value = unit == TemperatureUnit::Celsius ? hour.wbgtC : hour.wbgtF;
            const std::string shown(
                Shown(unit == TemperatureUnit::Celsius ? hour.wbgtCText : hour.wbgtFText));
            svg += "<circle cx=\"" + Number(x) + "\" cy=\"" + Number(frame.Y(value))
                + "\" r=\"4\" fill=\"#0d47a1\"/>\n";
            svg += "<text x=\"" + Number(x) + "\" y=\"" + Number(frame.Y(value) - 8)
                + "\" text-anchor=\"middle\" font-size=\"11\">" + shown + "</text>\n";
            svg += "<text x=\"" + Number(x) + "\" y=\"" + Number(F::kBottom + 34)
                + "\" text-anchor=\"middle\" font-size=\"11\">L" + std::to_string(hour.level)
                + "</text>\n";
        }
        return svg;
    }

} // namespace

std::string PlanChartSvg(const DayPlan& plan, const PlanContext& context)
{
    const TemperatureUnit unit = context.unit;
    const ChartRange range = PlanChartRange(plan, unit);
    ChartFrame frame;
    frame.low = range.low;
    frame.high = range.high;

    std::string svg = ChartHeading(context);
    svg += ChartLevels(plan, frame);
    svg += ChartWindow(plan, frame);
    svg += ChartAxes(frame, unit);
    svg += ChartLine(plan, frame, unit);
    svg += ChartPoints(plan, frame, unit);
    svg += "<text x=\"" + Number(ChartFrame::kLeft) + "\" y=\"" + Number(ChartFrame::kBottom + 52)
        + "\" font-size=\"11\">L = the sport's level of the hour. " + XmlText(PlanWindowText(plan))
        + "</text>\n";
    svg += "</svg>\n";
    return svg;
}

} // namespace pyrelle::calc
