#include "records/log_store.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace pyrelle::records {

namespace {
    // The schema as it is now. A log of an earlier version is brought here by Migrate.
    const char* const kCreateEntries = "CREATE TABLE IF NOT EXISTS entries ("
                                       " id INTEGER PRIMARY KEY,"
                                       " time TEXT NOT NULL,"
                                       " venue TEXT NOT NULL,"
                                       " recorder TEXT NOT NULL,"
                                       " screen TEXT NOT NULL,"
                                       " model TEXT NOT NULL,"
                                       " sport TEXT NOT NULL,"
                                       " inputs TEXT NOT NULL,"
                                       " results TEXT NOT NULL,"
                                       " level TEXT NOT NULL,"
                                       " documents TEXT NOT NULL,"
                                       " day TEXT NOT NULL DEFAULT '',"
                                       " wbgt TEXT NOT NULL DEFAULT '',"
                                       " note TEXT NOT NULL DEFAULT '')";
    const char* const kCreateDayIndex
        = "CREATE INDEX IF NOT EXISTS entries_day ON entries(day, id)";
    // The filter lists are the distinct venues, sports and levels: read off these indexes rather
    // than a scan of every entry.
    const char* const kCreateListIndexes[] = {
        "CREATE INDEX IF NOT EXISTS entries_venue ON entries(venue)",
        "CREATE INDEX IF NOT EXISTS entries_sport ON entries(sport)",
        "CREATE INDEX IF NOT EXISTS entries_level ON entries(level)",
    };

    // The venues a coach plans for, and the last forecast fetched for each, kept as the service
    // answered it with the time it was fetched (UTC).
    const char* const kCreateVenues = "CREATE TABLE IF NOT EXISTS venues ("
                                      " id INTEGER PRIMARY KEY,"
                                      " name TEXT NOT NULL UNIQUE COLLATE NOCASE,"
                                      " latitude REAL NOT NULL,"
                                      " longitude REAL NOT NULL,"
                                      " elevation REAL NOT NULL,"
                                      " time_zone TEXT NOT NULL DEFAULT '')";
    const char* const kCreateForecasts = "CREATE TABLE IF NOT EXISTS forecasts ("
                                         " venue INTEGER PRIMARY KEY,"
                                         " fetched TEXT NOT NULL,"
                                         " answer TEXT NOT NULL)";

    // Each step takes a log from version (index + 1) to the next. Version 1 had no day, WBGT
    // or note columns: the day and WBGT are filled from what the entries already hold.
    const std::vector<std::vector<const char*>>& MigrationSteps()
    {
        static const std::vector<std::vector<const char*>> kSteps {
            {
                "ALTER TABLE entries ADD COLUMN day TEXT NOT NULL DEFAULT ''",
                "ALTER TABLE entries ADD COLUMN wbgt TEXT NOT NULL DEFAULT ''",
                "ALTER TABLE entries ADD COLUMN note TEXT NOT NULL DEFAULT ''",
                "UPDATE entries SET day = substr(time, 1, 10),"
                " wbgt = CASE WHEN json_valid(results)"
                " THEN coalesce(json_extract(results, '$.\"wbgt-c\"'), '') ELSE '' END",
                kCreateDayIndex,
                kCreateListIndexes[0],
                kCreateListIndexes[1],
                kCreateListIndexes[2],
            },
            { kCreateVenues, kCreateForecasts },
        };
        return kSteps;
    }

    // A prepared statement that finalizes itself.
    class Statement {
    public:
        Statement(sqlite3* db, const std::string& sql)
        {
            code_ = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt_, nullptr);
            ready_ = code_ == SQLITE_OK;
        }
        ~Statement() { sqlite3_finalize(stmt_); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        bool Ready() const { return ready_; }
        int Code() const { return code_; }
        void Bind(int index, const std::string& text)
        {
            sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        }
        void Bind(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
        void BindReal(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
        // SQLITE_ROW, SQLITE_DONE or the error.
        int Step() { return code_ = sqlite3_step(stmt_); }
        std::string Text(int column) const
        {
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
            return bytes != nullptr
                ? std::string(bytes, std::size_t(sqlite3_column_bytes(stmt_, column)))
                : std::string();
        }
        std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
        double Real(int column) const { return sqlite3_column_double(stmt_, column); }

    private:
        sqlite3_stmt* stmt_ = nullptr;
        int code_ = SQLITE_OK;
        bool ready_ = false;
    };

    bool IsDamage(int code)
    {
        const int primary = code & 0xff;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
    }

    std::string FolderOf(const std::string& path)
    {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        return folder.empty() ? std::string(".") : folder.string();
    }

    bool DiskFull(const std::string& path)
    {
        struct statvfs info { };
        if (::statvfs(FolderOf(path).c_str(), &info) != 0)
            return false;
        // Less than a few pages free: SQLite cannot grow a file or make its journal.
        return std::uint64_t(info.f_bavail) * info.f_frsize < 64 * 1024;
    }

    std::string Dated()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
        return text;
    }

    // The row's columns in the order RowOf reads them.
    LogRow RowOf(const Statement& statement)
    {
        LogRow row;
        row.id = statement.Int(0);
        std::string* const texts[]
            = { &row.time, &row.day, &row.venue, &row.recorder, &row.screen, &row.model, &row.sport,
                  &row.inputs, &row.results, &row.wbgt, &row.level, &row.documents, &row.note };
        int column = 1;
        for (std::string* text : texts)
            *text = statement.Text(column++);
        return row;
    }
} // namespace

int LogStore::BusyHandler(void* self, int /*count*/)
{
    // Waits in short steps until the store's deadline, then gives up: the caller is told "busy".
    const auto* store = static_cast<const LogStore*>(self);
    if (std::chrono::steady_clock::now() >= store->until_)
        return 0;
    // Short steps: a copy that writes again at once must not win every turn.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

std::string CauseOf(int code, int systemErrno, const std::string& path)
{
    const int primary = code & 0xff;
    if (systemErrno == EFBIG)
        return "the file may grow no larger (a file size limit)";
    if (primary == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT
        || ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) && DiskFull(path)))
        return "the disk is full";
    if (systemErrno == EROFS)
        return "its disk can be read but not written";
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another program holds it locked";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "its file or folder can be read but not written";
    case SQLITE_CANTOPEN:
        if (::access(FolderOf(path).c_str(), W_OK) != 0)
            return "its folder cannot be written";
        return "it cannot be opened";
    case SQLITE_IOERR:
        return "the disk reported an input/output error";
    case SQLITE_NOMEM:
        return "the computer is out of memory";
    default:
        return sqlite3_errstr(code);
    }
}

LogStore::~LogStore() { Close(); }

void LogStore::Close()
{
    if (db_ != nullptr)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    version_ = 0;
    immutable_ = false;
}

void LogStore::Fail(int code)
{
    const int systemErrno = db_ != nullptr ? sqlite3_system_errno(db_) : 0;
    damaged_ = IsDamage(code);
    cause_ = damaged_ ? std::string(sqlite3_errstr(code)) : CauseOf(code, systemErrno, path_);
}

void LogStore::Fail(int code, const std::string& words)
{
    damaged_ = IsDamage(code);
    cause_ = words;
}

bool LogStore::Exec(const char* sql)
{
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        return true;
    Fail(sqlite3_extended_errcode(db_));
    return false;
}

bool LogStore::OpenConnection(const std::string& uri, int flags)
{
    Close();
    const int code = sqlite3_open_v2(uri.c_str(), &db_, flags | SQLITE_OPEN_URI, nullptr);
    if (code != SQLITE_OK) {
        Fail(db_ != nullptr ? sqlite3_extended_errcode(db_) : code);
        Close();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &BusyHandler, this);
    return true;
}

std::string LogStore::Pragma(const std::string& name)
{
    if (db_ == nullptr)
        return {};
    Statement statement(db_, "PRAGMA " + name);
    if (!statement.Ready() || statement.Step() != SQLITE_ROW)
        return {};
    return statement.Text(0);
}

// Reads the file's marks. Damaged: not a database, corrupt, foreign, newer, or failing its quick
// check. Unavailable: it could not be read now (locked, I/O), which says nothing of the file.
LogStore::Verdict LogStore::Inspect(bool writing)
{
    std::int64_t values[3] = { 0, 0, 0 };
    const char* const statements[]
        = { "PRAGMA application_id", "PRAGMA user_version", "SELECT count(*) FROM sqlite_master" };
    for (int i = 0; i < 3; ++i) {
        Statement statement(db_, statements[i]);
        if (!statement.Ready() || statement.Step() != SQLITE_ROW) {
            Fail(sqlite3_extended_errcode(db_));
            return damaged_ ? Verdict::Damaged : Verdict::Unavailable;
        }
        values[i] = statement.Int(0);
    }
    const std::int64_t id = values[0];
    const std::int64_t version = values[1];
    // A database with nothing in it is a log whose start was cut short (the program killed while
    // making it): there is nothing to set aside, it is started in place.
    if (id == 0 && version == 0 && values[2] == 0) {
        Fail(SQLITE_OK, "it holds no readings log yet");
        damaged_ = false;
        return Verdict::Empty;
    }
    if (id != kApplicationId) {
        Fail(SQLITE_NOTADB, "it is not a readings log (another program's database)");
        return Verdict::Damaged;
    }
    if (version > kSchemaVersion) {
        Fail(SQLITE_NOTADB,
            "it has schema version " + std::to_string(version)
                + ", written by a newer Pyrelle than this one");
        return Verdict::Damaged;
    }
    if (version < 1) {
        Fail(SQLITE_NOTADB, "it has no log version");
        return Verdict::Damaged;
    }
    if (writing) {
        Statement check(db_, "PRAGMA quick_check");
        if (!check.Ready() || check.Step() != SQLITE_ROW) {
            Fail(sqlite3_extended_errcode(db_));
            return damaged_ ? Verdict::Damaged : Verdict::Unavailable;
        }
        if (check.Text(0) != "ok") {
            Fail(SQLITE_CORRUPT, "it is damaged (" + check.Text(0) + ")");
            return Verdict::Damaged;
        }
    }
    version_ = int(version);
    return Verdict::Sound;
}

bool LogStore::SetPragmas()
{
    Statement mode(db_, "PRAGMA journal_mode=WAL");
    if (!mode.Ready() || mode.Step() != SQLITE_ROW) {
        Fail(sqlite3_extended_errcode(db_));
        return false;
    }
    if (mode.Text(0) != "wal") {
        // The journal stays as it was when the switch could not take the file for itself.
        Fail(SQLITE_BUSY);
        return false;
    }
    return Exec("PRAGMA synchronous=FULL");
}

bool LogStore::MakeSchema()
{
    // Another copy of the program may be starting the same log now: every step may find it done.
    // Taken for writing at once, so that the other copy waits its turn rather than failing on the
    // upgrade from a read.
    if (!Exec("BEGIN IMMEDIATE"))
        return false;
    const std::string marks = "PRAGMA application_id=" + std::to_string(kApplicationId)
        + "; PRAGMA user_version=" + std::to_string(kSchemaVersion);
    const bool made = Exec(kCreateEntries) && Exec(kCreateDayIndex) && Exec(kCreateListIndexes[0])
        && Exec(kCreateListIndexes[1]) && Exec(kCreateListIndexes[2]) && Exec(kCreateVenues)
        && Exec(kCreateForecasts) && Exec(marks.c_str()) && Exec("COMMIT");
    if (!made)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    else
        version_ = kSchemaVersion;
    return made;
}

bool LogStore::Migrate()
{
    if (version_ == kSchemaVersion)
        return true;
    // Taken for writing at once, so that another copy migrating too waits its turn rather than
    // failing on the upgrade from a read; it then finds the work done.
    if (!Exec("BEGIN IMMEDIATE"))
        return false;
    const std::string current = Pragma("user_version");
    bool migrated = !current.empty();
    for (int step = migrated ? std::stoi(current) : kSchemaVersion;
         migrated && step < kSchemaVersion; ++step) {
        for (const char* statement : MigrationSteps()[std::size_t(step - 1)])
            migrated = migrated && Exec(statement);
    }
    const std::string mark = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    if (!migrated || !Exec(mark.c_str()) || !Exec("COMMIT")) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    version_ = kSchemaVersion;
    return true;
}

std::string LogStore::SetAside()
{
    Close();
    // The write-ahead file, the shared-memory index and a rollback journal belong with their
    // database: they move under the same new name, so the set-aside file still opens as it was
    // and no journal is left to be played into the new log.
    namespace fs = std::filesystem;
    const fs::path file(path_);
    const fs::path folder = file.parent_path();
    const std::string stamp = Dated();
    std::string aside;
    std::error_code error;
    for (int n = 1;; ++n) {
        aside = "readings-set-aside-" + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".sqlite";
        if (!fs::exists(folder / aside, error) && !fs::exists(folder / (aside + "-wal"), error))
            break;
    }
    fs::rename(file, folder / aside, error);
    if (error) {
        Fail(SQLITE_CANTOPEN, "it is damaged and could not be set aside (" + error.message() + ")");
        return {};
    }
    for (const char* suffix : { "-wal", "-shm", "-journal" }) {
        const fs::path companion(path_ + suffix);
        std::error_code ignored;
        if (fs::exists(companion, ignored))
            fs::rename(companion, folder / (aside + suffix), ignored);
    }
    return aside;
}

LogStore::Status LogStore::OpenForWriting(const std::string& path, std::chrono::milliseconds wait)
{
    path_ = path;
    until_ = std::chrono::steady_clock::now() + wait;
    Status status;
    std::error_code error;
    std::filesystem::create_directories(FolderOf(path), error);
    if (error) {
        cause_ = "its folder cannot be made (" + error.message() + ")";
        damaged_ = false;
        status.cause = cause_;
        return status;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
            status.cause = cause_;
            return status;
        }
        const Verdict verdict = Inspect(true);
        if (verdict == Verdict::Unavailable) {
            Close();
            status.cause = cause_;
            return status;
        }
        if (verdict == Verdict::Damaged && attempt == 0) {
            status.damage = cause_;
            status.asideName = SetAside();
            if (status.asideName.empty()) {
                status.cause = cause_;
                return status;
            }
            continue;
        }
        const bool ready = verdict != Verdict::Damaged && SetPragmas()
            && (verdict == Verdict::Empty ? MakeSchema() : Migrate());
        if (!ready) {
            // A damaged file found only while making or migrating is set aside as any other.
            if (damaged_ && attempt == 0) {
                status.damage = cause_;
                status.asideName = SetAside();
                if (!status.asideName.empty())
                    continue;
            }
            Close();
            status.cause = cause_;
            return status;
        }
        status.outcome = status.asideName.empty() ? Outcome::Open : Outcome::SetAside;
        cause_.clear();
        damaged_ = false;
        return status;
    }
    Close();
    status.cause = cause_;
    return status;
}

LogStore::Status LogStore::OpenForReading(const std::string& path, std::chrono::milliseconds wait)
{
    path_ = path;
    until_ = std::chrono::steady_clock::now() + wait;
    Status status;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        cause_ = "there is no log file";
        damaged_ = false;
        status.cause = cause_;
        return status;
    }
    // A log in WAL mode needs its shared-memory file; where it cannot be made (a folder that
    // cannot be written, a full disk) the file is read as it stands (immutable): no writer can
    // be adding to it either.
    bool opened = OpenConnection(path, SQLITE_OPEN_READONLY) && Inspect(false) == Verdict::Sound;
    if (!opened && !damaged_ && (::access(FolderOf(path).c_str(), W_OK) != 0 || DiskFull(path))) {
        const std::string firstCause = cause_;
        std::string uri = "file:";
        for (char c : std::filesystem::absolute(path, error).string()) {
            if (c == '?' || c == '#' || c == '%') {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", unsigned(c));
                uri += escaped;
            } else {
                uri += c;
            }
        }
        uri += "?immutable=1";
        opened = OpenConnection(uri, SQLITE_OPEN_READONLY) && Inspect(false) == Verdict::Sound;
        immutable_ = opened;
        if (!opened && !damaged_)
            cause_ = firstCause;
    }
    if (!opened) {
        // An empty file has no log in it yet: nothing to read, but no fault either.
        Close();
        status.cause = cause_;
        return status;
    }
    status.outcome = Outcome::Open;
    cause_.clear();
    return status;
}

std::optional<std::int64_t> LogStore::Insert(const LogRow& row)
{
    if (db_ == nullptr) {
        cause_ = cause_.empty() ? "the log is not open" : cause_;
        return std::nullopt;
    }
    until_ = std::chrono::steady_clock::now() + wait_;
    Statement statement(db_,
        "INSERT INTO entries (time, day, venue, recorder, screen, model, sport, inputs, results, "
        "wbgt, level, documents, note) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!statement.Ready()) {
        Fail(sqlite3_extended_errcode(db_));
        return std::nullopt;
    }
    const std::string* const texts[]
        = { &row.time, &row.day, &row.venue, &row.recorder, &row.screen, &row.model, &row.sport,
              &row.inputs, &row.results, &row.wbgt, &row.level, &row.documents, &row.note };
    int index = 1;
    for (const std::string* text : texts)
        statement.Bind(index++, *text);
    // One statement outside a transaction commits on its own; with synchronous=FULL the commit
    // is on the disk when it returns.
    if (statement.Step() != SQLITE_DONE) {
        Fail(sqlite3_extended_errcode(db_));
        return std::nullopt;
    }
    cause_.clear();
    return sqlite3_last_insert_rowid(db_);
}

bool LogStore::SetNote(std::int64_t id, const std::string& note)
{
    if (db_ == nullptr)
        return false;
    until_ = std::chrono::steady_clock::now() + wait_;
    Statement statement(db_, "UPDATE entries SET note = ? WHERE id = ?");
    statement.Bind(1, note);
    statement.Bind(2, id);
    if (!statement.Ready() || statement.Step() != SQLITE_DONE) {
        Fail(sqlite3_extended_errcode(db_));
        return false;
    }
    return sqlite3_changes(db_) == 1;
}

bool LogStore::Delete(std::int64_t id)
{
    if (db_ == nullptr)
        return false;
    until_ = std::chrono::steady_clock::now() + wait_;
    Statement statement(db_, "DELETE FROM entries WHERE id = ?");
    statement.Bind(1, id);
    if (!statement.Ready() || statement.Step() != SQLITE_DONE) {
        Fail(sqlite3_extended_errcode(db_));
        return false;
    }
    return sqlite3_changes(db_) == 1;
}

std::string LogStore::Columns() const
{
    // A first-version log (read, not migrated) has no day, WBGT or note: the day is the time's.
    return version_ >= 2
        ? "id, time, day, venue, recorder, screen, model, sport, inputs, results, wbgt, level, "
          "documents, note"
        : "id, time, substr(time, 1, 10), venue, recorder, screen, model, sport, inputs, "
          "results, '', level, documents, ''";
}

std::string LogStore::WhereOf(const LogQuery& query, std::vector<std::string>& values) const
{
    const std::string day = version_ >= 2 ? "day" : "substr(time, 1, 10)";
    std::string where;
    auto add = [&](const std::string& term, const std::string& value) {
        where += (where.empty() ? " WHERE " : " AND ") + term;
        values.push_back(value);
    };
    if (query.from)
        add(day + " >= ?", *query.from);
    if (query.to)
        add(day + " <= ?", *query.to);
    if (!query.venue.empty())
        add("venue = ?", query.venue);
    if (!query.sport.empty())
        add("sport = ?", query.sport);
    if (!query.level.empty())
        add("level = ?", query.level);
    return where;
}

std::optional<LogRow> LogStore::Entry(std::int64_t id)
{
    if (db_ == nullptr)
        return std::nullopt;
    until_ = std::chrono::steady_clock::now() + wait_;
    Statement statement(db_, "SELECT " + Columns() + " FROM entries WHERE id = ?");
    statement.Bind(1, id);
    if (!statement.Ready() || statement.Step() != SQLITE_ROW)
        return std::nullopt;
    return RowOf(statement);
}

bool LogStore::ForEach(const LogQuery& query, Order order, std::int64_t afterId, std::size_t limit,
    const std::function<bool(const LogRow&)>& each)
{
    if (db_ == nullptr)
        return false;
    until_ = std::chrono::steady_clock::now() + wait_;
    std::vector<std::string> values;
    std::string sql = "SELECT " + Columns() + " FROM entries" + WhereOf(query, values);
    if (afterId > 0)
        sql += std::string(values.empty() ? " WHERE " : " AND ")
            + (order == Order::Oldest ? "id > ?" : "id < ?");
    sql += order == Order::Oldest ? " ORDER BY id" : " ORDER BY id DESC";
    if (limit > 0)
        sql += " LIMIT " + std::to_string(limit);
    Statement statement(db_, sql);
    if (!statement.Ready()) {
        Fail(statement.Code());
        return false;
    }
    int index = 1;
    for (const std::string& value : values)
        statement.Bind(index++, value);
    if (afterId > 0)
        statement.Bind(index, afterId);
    int code = SQLITE_ROW;
    while ((code = statement.Step()) == SQLITE_ROW) {
        if (!each(RowOf(statement)))
            return true;
    }
    if (code != SQLITE_DONE) {
        Fail(sqlite3_extended_errcode(db_));
        return false;
    }
    return true;
}

std::vector<std::string> LogStore::Distinct(LogColumn column)
{
    std::vector<std::string> values;
    if (db_ == nullptr)
        return values;
    const char* name = column == LogColumn::Venue ? "venue"
        : column == LogColumn::Sport              ? "sport"
                                                  : "level";
    until_ = std::chrono::steady_clock::now() + wait_;
    Statement statement(db_,
        std::string("SELECT DISTINCT ") + name + " FROM entries WHERE " + name + " <> '' ORDER BY "
            + name);
    while (statement.Ready() && statement.Step() == SQLITE_ROW)
        values.push_back(statement.Text(0));
    return values;
}

// ---- Venues and their forecasts -----------------------------------------------------------

std::optional<std::string> CheckVenue(const Venue& venue)
{
    std::string_view name = venue.name;
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t'))
        name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    if (name.empty())
        return std::string("A venue needs a name.");
    if (name.size() > kVenueNameLimit)
        return "A venue's name may be at most " + std::to_string(kVenueNameLimit) + " characters.";
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return std::string("A venue's name may not hold control characters.");
    }
    if (!(venue.latitudeDeg >= -90 && venue.latitudeDeg <= 90))
        return std::string("The latitude must be from -90 to 90 (north positive).");
    if (!(venue.longitudeDeg >= -180 && venue.longitudeDeg <= 180))
        return std::string("The longitude must be from -180 to 180 (east positive).");
    if (!(venue.elevationM >= -500 && venue.elevationM <= 9000))
        return std::string("The elevation must be from -500 to 9000 m.");
    if (venue.timeZone.size() > 64)
        return std::string("The time zone may be at most 64 characters.");
    for (char c : venue.timeZone) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
            || (c >= '0' && c <= '9') || c == '/' || c == '_' || c == '-' || c == '+';
        if (!allowed)
            return std::string("The time zone is a name such as Europe/Berlin.");
    }
    return std::nullopt;
}

bool LogStore::WriteVenue(const Venue& venue, bool adding)
{
    if (db_ == nullptr) {
        cause_ = cause_.empty() ? "the log is not open" : cause_;
        return false;
    }
    if (const std::optional<std::string> refusal = CheckVenue(venue)) {
        damaged_ = false;
        cause_ = *refusal;
        return false;
    }
    until_ = std::chrono::steady_clock::now() + wait_;
    Statement statement(db_,
        adding ? "INSERT INTO venues (name, latitude, longitude, elevation, time_zone) "
                 "VALUES (?, ?, ?, ?, ?)"
               : "UPDATE venues SET name = ?, latitude = ?, longitude = ?, elevation = ?, "
                 "time_zone = ? WHERE id = ?");
    if (!statement.Ready()) {
        Fail(sqlite3_extended_errcode(db_));
        return false;
    }
    std::string name = venue.name;
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    statement.Bind(1, name);
    statement.BindReal(2, venue.latitudeDeg);
    statement.BindReal(3, venue.longitudeDeg);
    statement.BindReal(4, venue.elevationM);
    statement.Bind(5, venue.timeZone);
    if (!adding)
        statement.Bind(6, venue.id);
    const int code = statement.Step();
    if (code == SQLITE_CONSTRAINT || (code & 0xff) == SQLITE_CONSTRAINT) {
        Fail(code, "A venue named \"" + name + "\" is already kept.");
        return false;
    }
    if (code != SQLITE_DONE) {
        Fail(sqlite3_extended_errcode(db_));
        return false;
    }
    if (!adding && sqlite3_changes(db_) != 1) {
        Fail(SQLITE_NOTFOUND, "That venue is no longer kept.");
        return false;
    }
    cause_.clear();
    return true;
}

std::optional<std::int64_t> LogStore::AddVenue(const Venue& venue)
{
    if (!WriteVenue(venue, true))
        return std::nullopt;
    return sqlite3_last_insert_rowid(db_);
}

bool LogStore::UpdateVenue(const Venue& venue) { return WriteVenue(venue, false); }

bool LogStore::DeleteVenue(std::int64_t id)
{
    if (db_ == nullptr)
        return false;
    until_ = std::chrono::steady_clock::now() + wait_;
    // The venue and its forecast go together or not at all.
    if (!Exec("BEGIN IMMEDIATE"))
        return false;
    Statement forecast(db_, "DELETE FROM forecasts WHERE venue = ?");
    forecast.Bind(1, id);
    Statement venue(db_, "DELETE FROM venues WHERE id = ?");
    venue.Bind(1, id);
    const bool deleted = forecast.Ready() && venue.Ready() && forecast.Step() == SQLITE_DONE
        && venue.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
    if (!deleted) {
        Fail(sqlite3_extended_errcode(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return Exec("COMMIT");
}

std::vector<Venue> LogStore::Venues()
{
    std::vector<Venue> venues;
    if (db_ == nullptr || version_ < 3)
        return venues;
    until_ = std::chrono::steady_clock::now() + wait_;
    Statement statement(db_,
        "SELECT id, name, latitude, longitude, elevation, time_zone FROM venues "
        "ORDER BY name COLLATE NOCASE, id");
    if (!statement.Ready()) {
        Fail(statement.Code());
        return venues;
    }
    int code = SQLITE_ROW;
    while ((code = statement.Step()) == SQLITE_ROW) {
        Venue venue;
        venue.id = statement.Int(0);
        venue.name = statement.Text(1);
        venue.latitudeDeg = statement.Real(2);
        venue.longitudeDeg = statement.Real(3);
        venue.elevationM = statement.Real(4);
        venue.timeZone = statement.Text(5);
        venues.push_back(std::move(venue));
    }
    if (code != SQLITE_DONE)
        Fail(sqlite3_extended_errcode(db_));
    return venues;
}

bool LogStore::SaveForecast(const SavedForecast& forecast)
{
    if (db_ == nullptr)
        return false;
    until_ = std::chrono::steady_clock::now() + wait_;
    Statement statement(db_,
        "INSERT INTO forecasts (venue, fetched, answer) SELECT id, ?, ? FROM venues WHERE id = ? "
        "ON CONFLICT(venue) DO UPDATE SET fetched = excluded.fetched, answer = excluded.answer");
    statement.Bind(1, forecast.fetchedUtc);
    statement.Bind(2, forecast.answer);
    statement.Bind(3, forecast.venueId);
    if (!statement.Ready() || statement.Step() != SQLITE_DONE) {
        Fail(sqlite3_extended_errcode(db_));
        return false;
    }
    if (sqlite3_changes(db_) != 1) {
        Fail(SQLITE_NOTFOUND, "That venue is no longer kept.");
        return false;
    }
    cause_.clear();
    return true;
}

std::optional<SavedForecast> LogStore::ForecastOf(std::int64_t venueId)
{
    if (db_ == nullptr || version_ < 3)
        return std::nullopt;
    until_ = std::chrono::steady_clock::now() + wait_;
    Statement statement(db_, "SELECT fetched, answer FROM forecasts WHERE venue = ?");
    statement.Bind(1, venueId);
    if (!statement.Ready() || statement.Step() != SQLITE_ROW)
        return std::nullopt;
    return SavedForecast { venueId, statement.Text(0), statement.Text(1) };
}

} // namespace pyrelle::records
