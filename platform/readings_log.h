#pragma once

// The readings log: every successful Calculate kept in one SQLite file in the per-user data folder
// (QStandardPaths::AppDataLocation, "readings.sqlite"), through the store beneath both front ends
// (records/log_store.h), which alone speaks SQLite.
//
//   screen's boxes → ReadingEntry (screens/calculation_log) → Record → committed, synchronous=FULL
//   → only then does the handler return and the results get painted.
//
// A damaged file (not a database, corrupt, another program's, written by a newer Pyrelle) is set
// aside under a dated name, never deleted, and a new log starts. A log that cannot be written now
// (locked by another program, a full disk, a read-only folder, an I/O error) is left as it is and
// told once, naming the cause; entries made meanwhile wait in memory and are written when the log
// can be written again (tried again every few seconds and at each Calculate). Opening never waits
// long on another program's lock. Every message goes through ShowMessage, so tests read it.
//
// Reads (the Readings Log screen, the exports, the heat record) go through a read-only connection
// of their own, one short statement at a time, so a reader never holds back the writer.
//
// main() owns the one log; while it lives it is Current(). No log: nothing is recorded.

#include "records/log_store.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QSettings;
class QTimer;
namespace pyrelle {

// A value of an entry: its column name (the command line's own: "dry-bulb", "wbgt-c") and the text
// exactly as the screen showed it.
struct LoggedValue {
    QString name;
    QString text;
    bool operator==(const LoggedValue& other) const
    {
        return name == other.name && text == other.text;
    }
};

struct ReadingEntry {
    qint64 id = 0; // set by the log
    QDateTime time; // local time; stored with its UTC offset
    QString venue;
    QString recorder;
    QString screen; // the window's caption
    QString model; // the command line's model name: "airport", "dew-point"...
    QString sport;
    QList<LoggedValue> inputs;
    QList<LoggedValue> results;
    QString wbgt; // the WBGT in °C as shown, or "" when the screen shows none
    QString level; // the hazard level as shown, or ""
    QStringList documents; // the guidance shown, in load order
    QString note;

    // The text of the input or result called `name`, or "".
    QString Value(const QString& name) const;
};

// What the log screen and the exports show: every bound given narrows.
struct LogFilter {
    std::optional<QDate> from; // local days, inclusive
    std::optional<QDate> to;
    QString venue; // exact; "" for any
    QString sport;
    QString level;

    records::LogQuery Query() const;
};

class ReadingsLog {
public:
    static constexpr int kSchemaVersion = records::LogStore::kSchemaVersion;
    static constexpr qint32 kApplicationId = records::LogStore::kApplicationId;
    // The longest a start waits on another program's lock, and a write (a Calculate, a note).
    static constexpr int kOpenWaitMs = 700;
    static constexpr int kWriteWaitMs = 250;
    // Insert, which keeps nothing waiting, waits this long for its turn; a note or a delete,
    // which the user waits for, this long.
    static constexpr int kInsertWaitMs = 5000;
    static constexpr int kEditWaitMs = 2000;
    // How often a log that cannot be written now is tried again while entries wait.
    static constexpr int kRetryMs = 3000;

    // Opens (or starts) the log in `folder` and reads the settings from `settingsFile` (an INI
    // file; "" for the per-user settings). Never throws; see IsOpen().
    ReadingsLog(const QString& folder, const QString& settingsFile = QString());
    // Entries still waiting are tried once more; any that cannot be written are told of.
    ~ReadingsLog();
    ReadingsLog(const ReadingsLog&) = delete;
    ReadingsLog& operator=(const ReadingsLog&) = delete;

    // The log alive now (the last made), or null.
    static ReadingsLog* Current();

    // Where the program keeps its log: QStandardPaths::AppDataLocation.
    static QString DefaultFolder();
    static QString FileName() { return QStringLiteral("readings.sqlite"); }

    QString Path() const;
    // Whether the log can be written now.
    bool IsOpen() const;

    // Settings, kept at once.
    QString Venue() const;
    void SetVenue(const QString& venue);
    QString Recorder() const;
    void SetRecorder(const QString& recorder);
    bool LoggingOn() const;
    void SetLoggingOn(bool on);

    // Stamps the entry with the time, venue and recorder and commits it. The id, or nothing when
    // logging is off or the log cannot take it now (then the entry waits in memory and the user
    // has been told, once, why). The first entry ever recorded also tells the user that readings
    // are logged, and where.
    std::optional<qint64> Record(ReadingEntry entry);
    // As Record, with the time, venue and recorder the entry already carries, and nothing kept
    // waiting: the id once committed, or nothing (tests, benchmarks, the kill loop).
    std::optional<qint64> Insert(const ReadingEntry& entry);
    // Entries recorded while the log could not be written, waiting in memory.
    int Waiting() const { return int(waiting_.size()); }
    // Opens the log if it is not open and writes the waiting entries; true when none wait.
    bool Retry(int waitMs = kWriteWaitMs);

    bool SetNote(qint64 id, const QString& note);
    bool Delete(qint64 id);
    std::optional<ReadingEntry> Entry(qint64 id) const;
    // The entries the filter keeps, oldest first.
    QList<ReadingEntry> Entries(const LogFilter& filter = {}) const;
    // At most `limit` entries the filter keeps, newest first, older than `beforeId` (0: the
    // newest): one page of the log screen's list.
    QList<ReadingEntry> Page(const LogFilter& filter, qint64 beforeId, int limit) const;
    // The venues, sports and levels of the log, sorted, for the filter lists.
    QStringList Distinct(const QString& column) const;

    // Venues and each venue's last forecast, kept in the same file (records/log_store.h). A
    // change is written at once; when it cannot be, false with `error` the cause in a sentence.
    std::vector<records::Venue> Venues();
    std::optional<qint64> AddVenue(const records::Venue& venue, QString* error);
    bool UpdateVenue(const records::Venue& venue, QString* error);
    bool DeleteVenue(qint64 id, QString* error);
    bool SaveForecast(const records::SavedForecast& forecast, QString* error);
    std::optional<records::SavedForecast> ForecastOf(qint64 venueId);

    // The CSV of the entries the filter keeps: a header of the export's columns, one line per
    // entry (records/log_export.h: formula cells guarded). An entry that cannot be read is left
    // out and named in `error`, and the export is still written (true).
    bool ExportCsv(const QString& path, const LogFilter& filter, QString* error = nullptr) const;

    // The value of PRAGMA `statement` on the connection that records ("synchronous" gives "2"),
    // for tests; "" when the log is not open.
    QString Pragma(const QString& statement);

    // Called after each change this log makes (an entry written, a note saved, a delete).
    int AddChangeListener(std::function<void()> listener);
    void RemoveChangeListener(int id);

    // The messages the user may see, in one place.
    static QString FirstUseMessage(const QString& path);
    static QString SetAsideMessage(const QString& path, const QString& asideName);
    static QString CannotWriteMessage(const QString& path, const QString& cause);
    static QString NotKeptMessage(const QString& path, int count);

private:
    bool OpenWriter(int waitMs);
    bool OpenReader() const;
    // Runs a venue change on the writer, and says why it failed.
    template <typename Change> bool ChangeVenues(Change change, QString* error);
    void Flush(std::optional<qint64>* lastId);
    void Changed();
    void TellOnce(const QString& text);

    QString folder_;
    std::unique_ptr<QSettings> settings_;
    records::LogStore writer_;
    mutable records::LogStore reader_;
    QList<ReadingEntry> waiting_;
    std::unique_ptr<QTimer> retry_;
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 1;
    bool told_ = false;
    ReadingsLog* previous_ = nullptr;
};

} // namespace pyrelle
