#include "forecast_command.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <curl/curl.h>
#include <dlfcn.h>

#include "batch.h"
#include "models/forecast.h"
#include "records/forecast_file.h"
#include "records/plan_files.h"
#include "text.h"

namespace pyrelle::calc {

namespace {

    using records::ForecastRead;

    // ---- the command lines ------------------------------------------------------------------

    struct Line {
        std::optional<std::string> forecast;
        std::optional<std::string> sport;
        std::optional<std::string> hours;
        std::optional<std::string> date;
        std::optional<std::string> model;
        std::optional<std::string> output;
        std::optional<std::string> latitude;
        std::optional<std::string> longitude;
        bool json = false;
        bool help = false;
    };

    const char* const kPlanUsage
        = "Usage: pyrelle-calc plan --forecast FILE --sport SPORT --hours N [--date YYYY-MM-DD] "
          "[--json] [--model airport|station] [-o FILE]\n";
    const char* const kFetchUsage
        = "Usage: pyrelle-calc forecast --latitude LAT --longitude LON [-o FILE]\n";

    std::string PlanHelp()
    {
        return std::string(kPlanUsage)
            + "\nPlans each day of a saved forecast, 7 am to 7 pm on the venue's clock: each\n"
              "hour's playing-field WBGT and max hazard as the Airport Data calculator computes\n"
              "them from the forecast's air temperature, humidity and cloud cover (the sky named\n"
              "by eighths of cover), and the safest window of N consecutive hours.\n\n"
              "  --forecast FILE  a forecast saved by `pyrelle-calc forecast` or the program\n"
              "  --sport SPORT    a sport of the list (pyrelle-calc plan --help)\n"
              "  --hours N        the session's length, 1 to 6 hours\n"
              "  --date DATE      the day to plan, YYYY-MM-DD; without it, every day\n"
              "  --json           one JSON object a day, one a line\n"
              "  --model MODEL    airport (the default: the one the sport bands were written\n"
              "                   for) or station (the physical model, from the forecast's sun\n"
              "                   and wind; its hours without them are left out)\n"
              "  -o FILE          write to FILE\n"
              "\nExit status: 0 planned; 1 an hour the forecast lacks, or no run of N hours;\n"
              "2 a bad command line, a forecast that cannot be read, or output that could not\n"
              "be written.\n";
    }

    std::string FetchHelp()
    {
        return std::string(kFetchUsage)
            + "\nFetches a venue's hourly forecast for 7 days and saves it as it came, once it\n"
              "reads as a forecast. Sent: the latitude and longitude (to 4 decimals) and the\n"
              "names of the values asked for, nothing else, to "
            + std::string(records::kDefaultForecastBase) + "\n(or the address in "
            + records::kForecastBaseVariable
            + "). Allowed 10 s in all.\n\n"
              "  --latitude LAT   -90 to 90, north positive\n"
              "  --longitude LON  -180 to 180, east positive\n"
              "  -o FILE          save to FILE (standard output without it)\n"
              "\nExit status: 0 fetched and saved; 2 a bad command line, offline, no answer,\n"
              "an answer that is not a forecast, or output that could not be written.\n";
    }

    std::string ParseLine(const std::vector<std::string>& arguments, Line& line, bool fetch)
    {
        for (std::size_t i = 2; i < arguments.size(); ++i) {
            std::string name = arguments[i];
            if ((name == "--json" && !fetch) || name == "--help" || name == "-h") {
                bool& flag = name == "--json" ? line.json : line.help;
                if (flag)
                    return name + " is given more than once";
                flag = true;
                continue;
            }
            std::optional<std::string> inlineValue;
            if (name.compare(0, 2, "--") == 0) {
                if (const auto equals = name.find('='); equals != std::string::npos) {
                    inlineValue = name.substr(equals + 1);
                    name.resize(equals);
                }
            }
            std::optional<std::string>* option = nullptr;
            if (name == "-o" || name == "--output")
                option = &line.output;
            else if (fetch)
                option = name == "--latitude" ? &line.latitude
                    : name == "--longitude"   ? &line.longitude
                                              : nullptr;
            else
                option = name == "--forecast" ? &line.forecast
                    : name == "--sport"       ? &line.sport
                    : name == "--hours"       ? &line.hours
                    : name == "--date"        ? &line.date
                    : name == "--model"       ? &line.model
                                              : nullptr;
            if (!option)
                return std::string(fetch ? "forecast" : "plan --forecast") + " takes no "
                    + Excerpt(arguments[i]);
            if (option->has_value())
                return name + " is given more than once";
            if (inlineValue)
                *option = *inlineValue;
            else if (i + 1 < arguments.size())
                *option = arguments[++i];
            else
                return name + " needs a value";
        }
        return {};
    }

    int UsageError(Output& err, const std::string& message, const char* command)
    {
        Complain(err, message + " (see pyrelle-calc " + command + " --help)");
        return ExitUsage;
    }

    // Writes `text` to `path` whole (or to `out` without a path), or says why not.
    bool Deliver(
        const std::optional<std::string>& path, std::string_view text, Output& out, Output& err)
    {
        if (!path || *path == "-") {
            out << text;
            return FlushOrComplain(out, err);
        }
        FileOutput file(*path);
        if (!file.Open()) {
            Complain(err, file.Error());
            return false;
        }
        file.Stream() << text;
        if (!file.Commit()) {
            Complain(err, file.Error());
            return false;
        }
        return true;
    }

    // ---- the plan ---------------------------------------------------------------------------

    std::string Padded(std::string text, std::size_t width)
    {
        if (DisplayWidth(text) < width)
            text.append(width - DisplayWidth(text), ' ');
        return text;
    }

    std::string Trimmed(std::string text)
    {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text + "\n";
    }

    std::string StationText(const std::optional<StationWbgtResult>& station)
    {
        if (!station)
            return "";
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", RoundHalfEven(station->wbgtC, 1));
        return text;
    }

    // One day, hour by hour: the forecast's readings, the plan's results and the other model's
    // WBGT beside them.
    std::string DayText(const ForecastDay& day, const ForecastDayPlan& planned,
        const std::string& sport, const std::string& missing)
    {
        const DayPlan& plan = planned.plan;
        std::string text = "Day plan from the forecast: " + sport + ", " + LongDateText(day.date)
            + ", a session of " + std::to_string(plan.sessionHours)
            + (plan.sessionHours == 1 ? " hour" : " hours") + " ("
            + (planned.model == ForecastModel::Airport ? "airport" : "station") + " model)\n";
        text += PlanWindowText(plan) + "\n";
        if (!missing.empty())
            text += "Missing: " + missing + "\n";
        text += "\n";
        const char* const header[] = { "hour", "air-c", "rh", "sky", "wbgt-c", "wbgt-f",
            "max-hazard", "level", "station-wbgt-c" };
        const std::size_t widths[] = { 9, 7, 7, 15, 8, 8, 12, 8, 0 };
        std::string row;
        for (std::size_t c = 0; c < std::size(header); ++c)
            row += Padded(header[c], widths[c]);
        text += Trimmed(row);
        for (std::size_t i = 0; i < kPlanHours; ++i) {
            const PlannedHour& hour = plan.hours[i];
            const HourCells& cells = day.cells[i];
            std::string name = std::string(HourName(i));
            if (plan.window && i >= plan.window->first && i <= plan.window->last)
                name = "*" + name;
            row = Padded(name, widths[0]) + Padded(cells.airTemperature, widths[1])
                + Padded(cells.relHumidity, widths[2]) + Padded(cells.sky, widths[3]);
            if (hour.HasResult()) {
                row += Padded(std::string(TrimBlanks(hour.wbgtCText)), widths[4])
                    + Padded(std::string(TrimBlanks(hour.wbgtFText)), widths[5])
                    + Padded(std::to_string(hour.maxHazard), widths[6])
                    + Padded(PlanLevelText(hour.level, hour.levels), widths[7]);
            } else {
                row += Padded(hour.state == HourState::Faulty ? "error: " + hour.fault
                                                              : std::string("(no forecast)"),
                    widths[4] + widths[5] + widths[6] + widths[7]);
            }
            row += StationText(planned.station[i]);
            text += Trimmed(row);
        }
        return text + "(* the window)\n";
    }

    // The days side by side: one line a day.
    std::string WeekText(const std::vector<ForecastDay>& days,
        const std::vector<ForecastDayPlan>& plans, const std::string& sport, int sessionHours)
    {
        std::string text = "Week from the forecast: " + sport + ", a session of "
            + std::to_string(sessionHours) + (sessionHours == 1 ? " hour\n\n" : " hours\n\n");
        text += Trimmed(Padded("date", 12) + Padded("day", 5) + "safest window");
        for (std::size_t d = 0; d < days.size(); ++d) {
            std::string line = Padded(DateText(days[d].date), 12)
                + Padded(std::string(WeekdayName(days[d].date, true)), 5)
                + PlanWindowText(plans[d].plan);
            if (!days[d].missingHours.empty())
                line += "; " + MissingHoursText(days[d]);
            text += Trimmed(line);
        }
        return text;
    }

    // PlanJson's object on one line: its line breaks and their indents dropped (a JSON string
    // holds no raw line break, so none is inside a value).
    std::string OneLine(const std::string& json)
    {
        std::string line;
        line.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            if (json[i] != '\n') {
                line += json[i];
                continue;
            }
            while (i + 1 < json.size() && json[i + 1] == ' ')
                ++i;
        }
        return line + "\n";
    }

    // ---- the fetch --------------------------------------------------------------------------

    struct Received {
        std::string body;
        bool tooLarge = false;
    };

    std::size_t Receive(char* data, std::size_t size, std::size_t count, void* received)
    {
        auto& into = *static_cast<Received*>(received);
        const std::size_t bytes = size * count;
        if (into.body.size() + bytes > records::kForecastFileLimit) {
            into.tooLarge = true;
            return 0; // ends the transfer
        }
        into.body.append(data, bytes);
        return bytes;
    }

    // libcurl, loaded when a forecast is fetched and not before: a batch never maps it and its
    // many libraries, so it keeps within its memory bound and starts at once.
    struct Curl {
        CURLcode (*globalInit)(long flags) = nullptr;
        CURL* (*init)() = nullptr;
        CURLcode (*setopt)(CURL* curl, CURLoption option, ...) = nullptr;
        CURLcode (*perform)(CURL* curl) = nullptr;
        CURLcode (*getinfo)(CURL* curl, CURLINFO info, ...) = nullptr;
        void (*cleanup)(CURL* curl) = nullptr;
        const char* (*strerror)(CURLcode code) = nullptr;
    };

    template <typename Function> bool Find(void* library, const char* name, Function& function)
    {
        function = reinterpret_cast<Function>(::dlsym(library, name));
        return function != nullptr;
    }

    std::optional<Curl> LoadCurl()
    {
        static void* const kLibrary = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        Curl curl;
        if (kLibrary == nullptr || !Find(kLibrary, "curl_global_init", curl.globalInit)
            || !Find(kLibrary, "curl_easy_init", curl.init)
            || !Find(kLibrary, "curl_easy_setopt", curl.setopt)
            || !Find(kLibrary, "curl_easy_perform", curl.perform)
            || !Find(kLibrary, "curl_easy_getinfo", curl.getinfo)
            || !Find(kLibrary, "curl_easy_cleanup", curl.cleanup)
            || !Find(kLibrary, "curl_easy_strerror", curl.strerror))
            return std::nullopt;
        return curl;
    }

    std::optional<double> Coordinate(const std::string& text)
    {
        const std::string_view trimmed = TrimBlanks(text);
        if (trimmed.empty())
            return std::nullopt;
        const std::string digits(trimmed);
        char* end = nullptr;
        const double value = std::strtod(digits.c_str(), &end);
        if (end != digits.c_str() + digits.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

} // namespace

bool NamesForecast(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        if (arguments[i] == "--forecast" || arguments[i].rfind("--forecast=", 0) == 0)
            return true;
    }
    return false;
}

int RunForecastPlanCommand(const std::vector<std::string>& arguments, Output& out, Output& err)
{
    const char* const command = "plan";
    Line line;
    if (const std::string problem = ParseLine(arguments, line, false); !problem.empty())
        return UsageError(err, problem, command);
    if (line.help) {
        out << PlanHelp();
        return FlushOrComplain(out, err) ? ExitSuccess : ExitUsage;
    }
    if (!line.sport)
        return UsageError(err, "plan needs --sport SPORT", command);
    if (!SportNamed(*line.sport))
        return UsageError(
            err, "--sport " + Excerpt(*line.sport) + " is not a sport of the list", command);
    if (!line.hours)
        return UsageError(err, "plan needs --hours N (1 to 6)", command);
    const std::string_view hoursText = TrimBlanks(*line.hours);
    if (hoursText.size() != 1 || hoursText[0] < '1' || hoursText[0] > '6')
        return UsageError(
            err, "--hours " + Excerpt(*line.hours) + " is not a whole number from 1 to 6", command);
    const int sessionHours = hoursText[0] - '0';
    if (line.date && !IsPlanDate(*line.date))
        return UsageError(
            err, "--date " + Excerpt(*line.date) + " is not a date written YYYY-MM-DD", command);
    ForecastModel model = ForecastModel::Airport;
    if (line.model && *line.model == "station")
        model = ForecastModel::Station;
    else if (line.model && *line.model != "airport")
        return UsageError(
            err, "--model " + Excerpt(*line.model) + " is neither airport nor station", command);

    const ForecastRead read = records::ReadForecastFile(*line.forecast);
    if (!read.forecast) {
        Complain(err, *line.forecast + ": " + read.error);
        return ExitUsage;
    }
    const std::vector<ForecastDay> days = ForecastDays(*read.forecast);
    if (days.empty()) {
        Complain(err, *line.forecast + ": the forecast holds no hour from 7 am to 7 pm");
        return ExitRefused;
    }

    std::vector<const ForecastDay*> chosen;
    for (const ForecastDay& day : days) {
        if (!line.date || DateText(day.date) == *line.date)
            chosen.push_back(&day);
    }
    if (chosen.empty()) {
        Complain(err,
            *line.forecast + ": the forecast has no " + *line.date + "; it runs from "
                + DateText(days.front().date) + " to " + DateText(days.back().date));
        return ExitUsage;
    }

    std::vector<ForecastDay> plannedDays;
    std::vector<ForecastDayPlan> plans;
    bool incomplete = false;
    std::string result;
    for (const ForecastDay* day : chosen) {
        const ForecastDayPlan planned
            = PlanForecastDay(*read.forecast, *day, *line.sport, sessionHours, model);
        const std::string missing = MissingHoursText(*day);
        if (!missing.empty())
            Complain(err, *line.forecast + ": " + DateText(day->date) + ": " + missing);
        incomplete = incomplete || !missing.empty() || !planned.plan.window
            || planned.plan.FaultyHours() > 0;
        if (line.json) {
            const PlanContext context { &day->cells, DateText(day->date), *line.sport,
                TemperatureUnit::Celsius };
            result += OneLine(PlanJson(planned.plan, context));
        } else if (line.date) {
            result += DayText(*day, planned, *line.sport, missing);
        }
        plannedDays.push_back(*day);
        plans.push_back(planned);
    }
    if (!line.json && !line.date)
        result = WeekText(plannedDays, plans, *line.sport, sessionHours);
    if (!Deliver(line.output, result, out, err))
        return ExitUsage;
    return incomplete ? ExitRefused : ExitSuccess;
}

int RunForecastCommand(
    const std::vector<std::string>& arguments, Output& out, Output& err, long timeoutMs)
{
    const char* const command = "forecast";
    Line line;
    if (const std::string problem = ParseLine(arguments, line, true); !problem.empty())
        return UsageError(err, problem, command);
    if (line.help) {
        out << FetchHelp();
        return FlushOrComplain(out, err) ? ExitSuccess : ExitUsage;
    }
    if (!line.latitude || !line.longitude)
        return UsageError(err, "forecast needs --latitude LAT and --longitude LON", command);
    const std::optional<double> latitude = Coordinate(*line.latitude);
    const std::optional<double> longitude = Coordinate(*line.longitude);
    if (!latitude)
        return UsageError(
            err, "--latitude " + Excerpt(*line.latitude) + " is not a number", command);
    if (!longitude)
        return UsageError(
            err, "--longitude " + Excerpt(*line.longitude) + " is not a number", command);
    if (const std::optional<std::string> refusal = records::CheckCoordinates(*latitude, *longitude))
        return UsageError(err, "the " + *refusal, command);
    const std::string base = records::ForecastBase();
    if (!records::IsForecastBase(base)) {
        Complain(err,
            std::string(records::kForecastBaseVariable) + " " + Excerpt(base)
                + " is not an http or https address without a query");
        return ExitUsage;
    }
    const std::string url = records::ForecastRequestUrl(base, *latitude, *longitude);
    const std::string host = records::HostOf(base);

    const std::optional<Curl> library = LoadCurl();
    if (!library) {
        Complain(err,
            "fetching a forecast needs libcurl (Debian's libcurl4), which is not installed; the "
            "program's Forecast Week fetches without it");
        return ExitUsage;
    }
    library->globalInit(CURL_GLOBAL_DEFAULT);
    CURL* curl = library->init();
    if (!curl) {
        Complain(
            err, records::FetchFailureText(records::FetchFailure::Other, host, 0, "no memory"));
        return ExitUsage;
    }
    Received received;
    char words[CURL_ERROR_SIZE] = "";
    library->setopt(curl, CURLOPT_URL, url.c_str());
    // Only web addresses, never a redirect elsewhere: the address comes from the environment.
    library->setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    library->setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    library->setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    library->setopt(curl, CURLOPT_NOSIGNAL, 1L);
    library->setopt(curl, CURLOPT_USERAGENT, "pyrelle-calc");
    curl_write_callback receive = Receive;
    library->setopt(curl, CURLOPT_WRITEFUNCTION, receive);
    library->setopt(curl, CURLOPT_WRITEDATA, static_cast<void*>(&received));
    library->setopt(curl, CURLOPT_ERRORBUFFER, words);
    const CURLcode code = library->perform(curl);
    long status = 0;
    library->getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    long systemError = 0;
    library->getinfo(curl, CURLINFO_OS_ERRNO, &systemError);
    library->cleanup(curl);

    std::optional<records::FetchFailure> failure;
    switch (code) {
    case CURLE_OK:
        if (status != 200)
            failure = records::FetchFailure::HttpStatus;
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        failure = records::FetchFailure::Offline;
        break;
    case CURLE_COULDNT_CONNECT:
        // Refused at a listening address; any other failure to connect is no network.
        failure = systemError == ECONNREFUSED ? records::FetchFailure::Refused
                                              : records::FetchFailure::Offline;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        failure = records::FetchFailure::TimedOut;
        break;
    case CURLE_WRITE_ERROR:
        failure
            = received.tooLarge ? records::FetchFailure::TooLarge : records::FetchFailure::Other;
        break;
    default:
        failure = records::FetchFailure::Other;
        break;
    }
    if (failure) {
        Complain(err,
            records::FetchFailureText(*failure, host, static_cast<int>(status),
                *words ? std::string_view(words) : std::string_view(library->strerror(code))));
        return ExitUsage;
    }
    const ForecastRead read = records::ReadForecastJson(received.body);
    if (!read.forecast) {
        Complain(err, records::MalformedAnswerText(read.error));
        return ExitUsage;
    }
    return Deliver(line.output, received.body, out, err) ? ExitSuccess : ExitUsage;
}

} // namespace pyrelle::calc
