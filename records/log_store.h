#pragma once

// The readings log's file: the one unit that speaks SQLite. The program records through it and
// its Readings Log screen reads through a second, read-only store; `pyrelle-calc log` reads
// through one too. Schema, pragmas (WAL, synchronous=FULL), migrations, read-only opening, what
// counts as damage and setting a damaged file aside are all here.
//
// Damage, judged by SQLite's own result codes and the file's marks: not a database, corrupt, a
// foreign application id, a schema newer than this program's. Only damage is set aside (renamed
// under a dated name, never deleted). A lock, a busy file, a full disk, a read-only folder or an
// I/O error leaves the file as it is: the open fails with the cause in words, and the caller
// tries again later.
//
// The standard library only above SQLite: the program and the command line share it as it is.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace pyrelle::records {

// One entry as the file holds it: texts, the values as JSON objects, the guidance as a JSON array.
struct LogRow {
    std::int64_t id = 0; // given by the store
    std::string time; // ISO 8601 with the UTC offset
    std::string day; // the time's local date, YYYY-MM-DD
    std::string venue;
    std::string recorder;
    std::string screen;
    std::string model;
    std::string sport;
    std::string inputs; // {"dry-bulb":"31.5",...}
    std::string results;
    std::string wbgt;
    std::string level;
    std::string documents; // ["FootballHigh.rtf"]
    std::string note;
};

// Every bound given narrows; an empty text or no date is any.
struct LogQuery {
    std::optional<std::string> from; // YYYY-MM-DD, inclusive
    std::optional<std::string> to;
    std::string venue;
    std::string sport;
    std::string level;
};

enum class LogColumn { Venue, Sport, Level };

// A place a coach plans for.
struct Venue {
    std::int64_t id = 0; // given by the store
    std::string name; // unique, whatever its case
    double latitudeDeg = 0; // north positive
    double longitudeDeg = 0; // east positive
    double elevationM = 0; // above sea level
    std::string timeZone; // "Europe/Berlin", as the forecast names it; may be empty
};

inline constexpr std::size_t kVenueNameLimit = 100;

// Why a venue may not be kept, in a sentence: no name or a name over kVenueNameLimit bytes or
// with control characters, latitude outside −90…90, longitude outside −180…180, elevation
// outside −500…9000 m, a time zone that is not a zone's name. Nothing when it may be kept.
std::optional<std::string> CheckVenue(const Venue& venue);

// A venue's last forecast: the service's answer as it came, and when it was fetched.
struct SavedForecast {
    std::int64_t venueId = 0;
    std::string fetchedUtc; // ISO 8601 in UTC: "2026-07-09T06:10:00Z"
    std::string answer;
};

class LogStore {
public:
    static constexpr int kSchemaVersion = 3;
    // 'Pyr1': marks the file as this program's log, so another program's SQLite file is told apart.
    static constexpr std::int32_t kApplicationId = 0x50797231;

    enum class Outcome {
        Open, // ready
        SetAside, // the file was damaged: renamed to asideName, and a new log is open
        Unavailable, // not open now; the file, if any, is untouched; cause says why
    };
    struct Status {
        Outcome outcome = Outcome::Unavailable;
        std::string cause; // Unavailable: why, in words ("the disk is full")
        std::string damage; // SetAside: what was wrong with the file
        std::string asideName; // SetAside: the file's new name, in the same folder
    };

    LogStore() = default;
    ~LogStore();
    LogStore(const LogStore&) = delete;
    LogStore& operator=(const LogStore&) = delete;

    // Opens the log at `path` to record: makes it (and its folder) when absent, brings an older
    // schema up to date, sets a damaged file aside and starts a new one. Waits at most `wait` in
    // all on another process's lock.
    Status OpenForWriting(const std::string& path, std::chrono::milliseconds wait);
    // Opens the log read-only: never changes the file, migrates nothing, sets nothing aside; a
    // log in a folder that cannot be written is read all the same. Unavailable with the cause
    // when the file is missing, damaged, foreign or newer.
    Status OpenForReading(const std::string& path, std::chrono::milliseconds wait);
    bool IsOpen() const { return db_ != nullptr; }
    // Whether a reader reads the file as it stands, without its write-ahead log (a folder that
    // cannot be written, a full disk): it sees no later writes, and should be opened again.
    bool Immutable() const { return immutable_; }
    void Close();
    const std::string& Path() const { return path_; }
    // The schema version of the open file (a reader may meet version 1).
    int SchemaVersion() const { return version_; }

    // How long each later statement may wait on another process's lock.
    void SetWait(std::chrono::milliseconds wait) { wait_ = wait; }

    // Commits the row (the id is ignored); its id, or nothing (then Cause() says why). With
    // synchronous=FULL the entry is on the disk when this returns.
    std::optional<std::int64_t> Insert(const LogRow& row);
    bool SetNote(std::int64_t id, const std::string& note);
    bool Delete(std::int64_t id);
    std::optional<LogRow> Entry(std::int64_t id);

    // Venues: added, changed and deleted after CheckVenue (Cause() says why not: the check's
    // sentence, or a name already kept). Deleting a venue deletes its forecast with it.
    std::optional<std::int64_t> AddVenue(const Venue& venue);
    bool UpdateVenue(const Venue& venue);
    bool DeleteVenue(std::int64_t id);
    // Every venue, by name.
    std::vector<Venue> Venues();
    // Keeps the venue's forecast in place of the one before; false for a venue not kept.
    bool SaveForecast(const SavedForecast& forecast);
    std::optional<SavedForecast> ForecastOf(std::int64_t venueId);

    enum class Order { Oldest, Newest };
    // Hands the rows the query keeps to `each`, in id order, those after `afterId` (past it in the
    // order asked; 0 for from the start), at most `limit` (0 for all). `each` returns false to
    // stop. False when reading failed part way (Cause() says why). Each call is one statement, so
    // a reader holds no snapshot between calls.
    bool ForEach(const LogQuery& query, Order order, std::int64_t afterId, std::size_t limit,
        const std::function<bool(const LogRow&)>& each);
    // The distinct non-empty values of a column, sorted, for the filter lists.
    std::vector<std::string> Distinct(LogColumn column);

    // Why the last failed call failed, in words; empty after a success.
    const std::string& Cause() const { return cause_; }
    // Whether the last failure was damage to the file rather than a passing condition.
    bool LastFailureIsDamage() const { return damaged_; }

    // The text of SQLite's PRAGMA `name` on the open file ("wal", "2"), for tests.
    std::string Pragma(const std::string& name);

private:
    enum class Verdict { Sound, Empty, Damaged, Unavailable };
    bool OpenConnection(const std::string& uri, int flags);
    Verdict Inspect(bool writing);
    bool MakeSchema();
    bool WriteVenue(const Venue& venue, bool adding);
    bool Migrate();
    bool SetPragmas();
    bool Exec(const char* sql);
    std::string SetAside();
    void Fail(int code);
    void Fail(int code, const std::string& words);
    std::string WhereOf(const LogQuery& query, std::vector<std::string>& values) const;
    std::string Columns() const;
    static int BusyHandler(void* self, int count);

    sqlite3* db_ = nullptr;
    std::string path_;
    int version_ = 0;
    std::chrono::milliseconds wait_ { 250 };
    std::chrono::steady_clock::time_point until_ {};
    std::string cause_;
    bool damaged_ = false;
    bool immutable_ = false;
};

// Words for a store failure's cause, as the messages put them ("the disk is full"), from SQLite's
// result code, the system's errno and the log's path.
std::string CauseOf(int sqliteCode, int systemErrno, const std::string& path);

} // namespace pyrelle::records
