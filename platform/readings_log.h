#pragma once

// The readings log: every successful Calculate kept in one SQLite file in the per-user data folder
// (QStandardPaths::AppDataLocation, "readings.sqlite"), through Qt SQL's QSQLITE driver.
//
//   screen's boxes → ReadingEntry (screens/calculation_log) → Record → committed, synchronous=FULL
//   → only then does the handler return and the results get painted.
//
// A file that cannot serve as the log (damaged, truncated, another program's database, written by
// a newer Pyrelle, held locked past the busy timeout) is set aside under a dated name, never
// deleted, and a new log starts. A folder or disk that refuses writing is told once; calculating
// goes on without logging. Every message goes through ShowMessage, so tests read it.
//
// main() owns the one log; while it lives it is Current(). No log: nothing is recorded.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSettings;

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

    // " WHERE ..." (or "") and its values in order, for a query over the entries table.
    QString WhereClause() const;
    QVariantList Values() const;
};

class ReadingsLog {
public:
    static constexpr int kSchemaVersion = 2;
    // 'Pyr1': marks the file as this program's log, so another program's SQLite file is told apart.
    static constexpr qint32 kApplicationId = 0x50797231;
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens (or starts) the log in `folder` and reads the settings from `settingsFile` (an INI
    // file; "" for the per-user settings). Never throws; see IsOpen().
    ReadingsLog(const QString& folder, const QString& settingsFile = QString());
    ~ReadingsLog();
    ReadingsLog(const ReadingsLog&) = delete;
    ReadingsLog& operator=(const ReadingsLog&) = delete;

    // The log alive now (the last made), or null.
    static ReadingsLog* Current();

    // Where the program keeps its log: QStandardPaths::AppDataLocation.
    static QString DefaultFolder();
    static QString FileName() { return QStringLiteral("readings.sqlite"); }

    QString Path() const;
    bool IsOpen() const;
    QSqlDatabase Database() const;

    // Settings, kept at once.
    QString Venue() const;
    void SetVenue(const QString& venue);
    QString Recorder() const;
    void SetRecorder(const QString& recorder);
    bool LoggingOn() const;
    void SetLoggingOn(bool on);

    // Stamps the entry with the time, venue and recorder and commits it. The id, or nothing when
    // logging is off or the log cannot take it (then the user has been told, once). The first
    // entry ever recorded also tells the user that readings are logged, and where.
    std::optional<qint64> Record(ReadingEntry entry);
    // As Record, with the time, venue and recorder the entry already carries (tests, benchmarks).
    std::optional<qint64> Insert(const ReadingEntry& entry);

    bool SetNote(qint64 id, const QString& note);
    bool Delete(qint64 id);
    std::optional<ReadingEntry> Entry(qint64 id) const;
    // The entries the filter keeps, oldest first.
    QList<ReadingEntry> Entries(const LogFilter& filter = {}) const;
    // The venues, sports and levels of the log, sorted, for the filter lists.
    QStringList Distinct(const QString& column) const;

    // The CSV of the entries the filter keeps: a header of kCsvColumns, one line per entry.
    bool ExportCsv(const QString& path, const LogFilter& filter, QString* error = nullptr) const;

    // The messages the user may see, in one place.
    static QString FirstUseMessage(const QString& path);
    static QString SetAsideMessage(const QString& path, const QString& asideName);
    static QString CannotWriteMessage(const QString& path);

private:
    bool OpenExisting();
    bool StartNew();
    void SetAside();
    void CloseDatabase();
    void TellOnce(const QString& text);

    QString folder_;
    QString connection_;
    std::unique_ptr<QSettings> settings_;
    bool open_ = false;
    bool told_ = false;
    ReadingsLog* previous_ = nullptr;
};

// An entry from a row of the entries table whose columns are those of kEntryColumns.
ReadingEntry EntryFromRow(const class QSqlRecord& row);
// "id, time, venue, ...": the columns EntryFromRow reads.
QString EntryColumns();

} // namespace pyrelle
