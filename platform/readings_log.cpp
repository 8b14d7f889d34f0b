#include "platform/readings_log.h"

#include "models/readings_log_columns.h"
#include "platform/services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <QtDebug>

namespace pyrelle {

namespace {
    ReadingsLog*& CurrentSlot()
    {
        static ReadingsLog* current = nullptr;
        return current;
    }

    const QString kVenueKey = QStringLiteral("log/venue");
    const QString kRecorderKey = QStringLiteral("log/recorder");
    const QString kLoggingKey = QStringLiteral("log/on");
    const QString kFirstUseKey = QStringLiteral("log/firstUseNoteShown");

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
                " wbgt = coalesce(json_extract(results, '$.\"wbgt-c\"'), '')",
                kCreateDayIndex,
                kCreateListIndexes[0],
                kCreateListIndexes[1],
                kCreateListIndexes[2],
            },
        };
        return kSteps;
    }

    bool Exec(QSqlQuery& query, const QString& statement)
    {
        if (query.exec(statement))
            return true;
        qWarning().noquote() << "readings log:" << statement
                             << "failed:" << query.lastError().text();
        return false;
    }

    bool Exec(QSqlDatabase& db, const char* statement)
    {
        QSqlQuery query(db);
        return Exec(query, QString::fromUtf8(statement));
    }

    // The single value a statement gives, or nothing when it fails.
    std::optional<QVariant> Single(QSqlDatabase& db, const char* statement)
    {
        QSqlQuery query(db);
        if (!query.exec(QString::fromUtf8(statement)) || !query.next())
            return std::nullopt;
        return query.value(0);
    }

    QString TimeText(const QDateTime& time)
    {
        const int offset = time.offsetFromUtc();
        const int minutes = std::abs(offset) / 60;
        return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
            + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
            + QStringLiteral("%1:%2")
                  .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                  .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }

    QString JsonOf(const QList<LoggedValue>& values)
    {
        QJsonObject object;
        for (const LoggedValue& value : values)
            object.insert(value.name, value.text);
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    // The values in export-column order, then any others (the event safety choices) by name.
    QList<LoggedValue> ValuesOf(const QString& json)
    {
        const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
        QList<LoggedValue> values;
        QStringList known;
        for (std::string_view column : logcolumns::kValues) {
            const QString name = QString::fromUtf8(column.data(), qsizetype(column.size()));
            known << name;
            if (object.contains(name))
                values.append({ name, object.value(name).toString() });
        }
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!known.contains(it.key()))
                values.append({ it.key(), it.value().toString() });
        }
        return values;
    }

    QString CsvField(const QString& text)
    {
        if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
            && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
            return text;
        QString quoted = text;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    }

    QString Latin(std::string_view text)
    {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

    int& ConnectionCounter()
    {
        static int counter = 0;
        return counter;
    }
} // namespace

QString ReadingEntry::Value(const QString& name) const
{
    for (const QList<LoggedValue>* values : { &results, &inputs }) {
        for (const LoggedValue& value : *values) {
            if (value.name == name)
                return value.text;
        }
    }
    return QString();
}

QString LogFilter::WhereClause() const
{
    QStringList terms;
    if (from)
        terms << QStringLiteral("day >= ?");
    if (to)
        terms << QStringLiteral("day <= ?");
    if (!venue.isEmpty())
        terms << QStringLiteral("venue = ?");
    if (!sport.isEmpty())
        terms << QStringLiteral("sport = ?");
    if (!level.isEmpty())
        terms << QStringLiteral("level = ?");
    return terms.isEmpty() ? QString()
                           : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

QVariantList LogFilter::Values() const
{
    QVariantList values;
    if (from)
        values << from->toString(Qt::ISODate);
    if (to)
        values << to->toString(Qt::ISODate);
    for (const QString* text : { &venue, &sport, &level }) {
        if (!text->isEmpty())
            values << *text;
    }
    return values;
}

QString EntryColumns()
{
    return QStringLiteral("id, time, venue, recorder, screen, model, sport, inputs, results, wbgt, "
                          "level, documents, note");
}

ReadingEntry EntryFromRow(const QSqlRecord& row)
{
    ReadingEntry entry;
    entry.id = row.value(QStringLiteral("id")).toLongLong();
    entry.time = QDateTime::fromString(row.value(QStringLiteral("time")).toString(), Qt::ISODate);
    entry.venue = row.value(QStringLiteral("venue")).toString();
    entry.recorder = row.value(QStringLiteral("recorder")).toString();
    entry.screen = row.value(QStringLiteral("screen")).toString();
    entry.model = row.value(QStringLiteral("model")).toString();
    entry.sport = row.value(QStringLiteral("sport")).toString();
    entry.inputs = ValuesOf(row.value(QStringLiteral("inputs")).toString());
    entry.results = ValuesOf(row.value(QStringLiteral("results")).toString());
    entry.wbgt = row.value(QStringLiteral("wbgt")).toString();
    entry.level = row.value(QStringLiteral("level")).toString();
    const QJsonArray documents
        = QJsonDocument::fromJson(row.value(QStringLiteral("documents")).toString().toUtf8())
              .array();
    for (const QJsonValue& document : documents)
        entry.documents << document.toString();
    entry.note = row.value(QStringLiteral("note")).toString();
    return entry;
}

ReadingsLog::ReadingsLog(const QString& folder, const QString& settingsFile)
    : folder_(folder)
    , connection_(QStringLiteral("readings-log-%1").arg(++ConnectionCounter()))
    , previous_(CurrentSlot())
{
    settings_ = settingsFile.isEmpty()
        ? std::make_unique<QSettings>(
            QSettings::IniFormat, QSettings::UserScope, ProgramTitle(), ProgramTitle())
        : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
    CurrentSlot() = this;

    if (!QDir().mkpath(folder_)) {
        TellOnce(CannotWriteMessage(Path()));
        return;
    }
    // Two copies starting at once may find the log half made or locked for a moment by the
    // other (switching to the write-ahead log takes the file for itself): each tries again
    // before it takes the file for damaged, so neither sets aside the other's new log.
    for (int attempt = 0; attempt < 3 && !open_; ++attempt) {
        if (attempt > 0) {
            CloseDatabase();
            QThread::msleep(50);
        }
        open_ = QFileInfo::exists(Path()) ? OpenExisting() : StartNew();
    }
    if (!open_ && QFileInfo::exists(Path())) {
        SetAside();
        open_ = StartNew();
    }
    if (!open_)
        TellOnce(CannotWriteMessage(Path()));
}

ReadingsLog::~ReadingsLog()
{
    CloseDatabase();
    if (CurrentSlot() == this)
        CurrentSlot() = previous_;
}

ReadingsLog* ReadingsLog::Current() { return CurrentSlot(); }

QString ReadingsLog::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString ReadingsLog::Path() const { return QDir(folder_).filePath(FileName()); }

bool ReadingsLog::IsOpen() const { return open_; }

QSqlDatabase ReadingsLog::Database() const { return QSqlDatabase::database(connection_, false); }

QString ReadingsLog::Venue() const { return settings_->value(kVenueKey).toString(); }

void ReadingsLog::SetVenue(const QString& venue)
{
    settings_->setValue(kVenueKey, venue.trimmed());
    settings_->sync();
}

QString ReadingsLog::Recorder() const { return settings_->value(kRecorderKey).toString(); }

void ReadingsLog::SetRecorder(const QString& recorder)
{
    settings_->setValue(kRecorderKey, recorder.trimmed());
    settings_->sync();
}

bool ReadingsLog::LoggingOn() const { return settings_->value(kLoggingKey, true).toBool(); }

void ReadingsLog::SetLoggingOn(bool on)
{
    settings_->setValue(kLoggingKey, on);
    settings_->sync();
}

QString ReadingsLog::FirstUseMessage(const QString& path)
{
    return QStringLiteral("Readings are logged in %1 (Directory > Readings Log).")
        .arg(QDir::toNativeSeparators(path));
}

QString ReadingsLog::SetAsideMessage(const QString& path, const QString& asideName)
{
    return QStringLiteral("The readings log %1 could not be read. It was set aside as %2 and a "
                          "new log was started.")
        .arg(QDir::toNativeSeparators(path), asideName);
}

QString ReadingsLog::CannotWriteMessage(const QString& path)
{
    return QStringLiteral("Readings cannot be written to the log %1; they are not being kept. "
                          "Calculating goes on.")
        .arg(QDir::toNativeSeparators(path));
}

void ReadingsLog::TellOnce(const QString& text)
{
    if (told_)
        return;
    told_ = true;
    ShowMessage(text);
}

bool ReadingsLog::OpenExisting()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(Path());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open())
        return false;
    // A file that is no SQLite database, or one held locked past the busy timeout, fails here.
    const std::optional<QVariant> applicationId = Single(db, "PRAGMA application_id");
    const std::optional<QVariant> version = Single(db, "PRAGMA user_version");
    if (!applicationId || !version)
        return false;
    // A database with nothing in it is a log whose start was cut short (the program killed
    // while making it): there is nothing to set aside, it is started in place.
    const std::optional<QVariant> tables = Single(db, "SELECT count(*) FROM sqlite_master");
    if (applicationId->toInt() == 0 && version->toInt() == 0 && tables && tables->toInt() == 0)
        return StartNew();
    if (applicationId->toInt() != kApplicationId)
        return false;
    if (version->toInt() < 1 || version->toInt() > kSchemaVersion)
        return false;
    const std::optional<QVariant> check = Single(db, "PRAGMA quick_check");
    if (!check || check->toString() != QLatin1String("ok"))
        return false;
    const std::optional<QVariant> mode = Single(db, "PRAGMA journal_mode=WAL");
    if (!mode || mode->toString() != QLatin1String("wal") || !Exec(db, "PRAGMA synchronous=FULL"))
        return false;

    const int from = version->toInt();
    if (from == kSchemaVersion)
        return true;
    // Taken for writing at once, so that another copy migrating too waits its turn (busy
    // timeout) rather than failing on the upgrade from a read; it then finds the work done.
    if (!Exec(db, "BEGIN IMMEDIATE"))
        return false;
    QSqlQuery query(db);
    const std::optional<QVariant> current = Single(db, "PRAGMA user_version");
    bool migrated = current.has_value();
    for (int step = current ? current->toInt() : kSchemaVersion; migrated && step < kSchemaVersion;
         ++step) {
        for (const char* statement : MigrationSteps()[std::size_t(step - 1)])
            migrated = migrated && Exec(query, QString::fromUtf8(statement));
    }
    if (!migrated || !Exec(query, QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion))
        || !Exec(db, "COMMIT")) {
        Exec(db, "ROLLBACK");
        return false;
    }
    return true;
}

bool ReadingsLog::StartNew()
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isValid())
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(Path());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open())
        return false;
    const std::optional<QVariant> mode = Single(db, "PRAGMA journal_mode=WAL");
    if (!mode || mode->toString() != QLatin1String("wal") || !Exec(db, "PRAGMA synchronous=FULL"))
        return false;
    // Another copy of the program may be starting the same log now: every step may find it done.
    // Taken for writing at once, so that the other copy waits its turn (busy timeout) rather
    // than failing on the upgrade from a read.
    if (!Exec(db, "BEGIN IMMEDIATE"))
        return false;
    QSqlQuery query(db);
    const bool made = Exec(query, QString::fromUtf8(kCreateEntries))
        && Exec(query, QString::fromUtf8(kCreateDayIndex))
        && Exec(query, QString::fromUtf8(kCreateListIndexes[0]))
        && Exec(query, QString::fromUtf8(kCreateListIndexes[1]))
        && Exec(query, QString::fromUtf8(kCreateListIndexes[2]))
        && Exec(query, QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId))
        && Exec(query, QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion));
    if (!made || !Exec(db, "COMMIT")) {
        Exec(db, "ROLLBACK");
        return false;
    }
    return true;
}

void ReadingsLog::CloseDatabase()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(connection_))
        QSqlDatabase::removeDatabase(connection_);
}

void ReadingsLog::SetAside()
{
    CloseDatabase();
    // The write-ahead file, the shared-memory index and a rollback journal belong with their
    // database: they move under the same new name, so the set-aside file still opens as it was
    // and no journal is left to be played into the new log.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QDir dir(folder_);
    QString asideName;
    for (int n = 1;; ++n) {
        asideName = QStringLiteral("readings-set-aside-%1%2.sqlite")
                        .arg(stamp, n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (!dir.exists(asideName) && !dir.exists(asideName + QStringLiteral("-wal")))
            break;
    }
    bool moved = dir.rename(FileName(), asideName);
    for (const char* suffix : { "-wal", "-shm", "-journal" }) {
        if (dir.exists(FileName() + QLatin1String(suffix)))
            moved
                = dir.rename(FileName() + QLatin1String(suffix), asideName + QLatin1String(suffix))
                && moved;
    }
    if (moved) {
        ShowMessage(SetAsideMessage(Path(), asideName));
        return;
    }
    // Where nothing can be renamed nothing can be written either: StartNew fails and says so.
}

std::optional<qint64> ReadingsLog::Record(ReadingEntry entry)
{
    if (!LoggingOn())
        return std::nullopt;
    entry.time = QDateTime::currentDateTime();
    entry.venue = Venue();
    entry.recorder = Recorder();
    const std::optional<qint64> id = Insert(entry);
    if (id && !settings_->value(kFirstUseKey, false).toBool()) {
        settings_->setValue(kFirstUseKey, true);
        settings_->sync();
        ShowMessage(FirstUseMessage(Path()));
    }
    return id;
}

std::optional<qint64> ReadingsLog::Insert(const ReadingEntry& entry)
{
    if (!open_)
        return std::nullopt;
    QSqlDatabase db = Database();
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO entries (time, day, venue, recorder, screen, model, sport, inputs, results, "
        "wbgt, level, documents, note) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QJsonArray documents;
    for (const QString& document : entry.documents)
        documents.append(document);
    for (const QVariant& value :
        QVariantList { TimeText(entry.time), entry.time.date().toString(Qt::ISODate), entry.venue,
            entry.recorder, entry.screen, entry.model, entry.sport, JsonOf(entry.inputs),
            JsonOf(entry.results), entry.wbgt, entry.level,
            QString::fromUtf8(QJsonDocument(documents).toJson(QJsonDocument::Compact)),
            entry.note })
        query.addBindValue(value.toString().isNull() ? QVariant(QStringLiteral("")) : value);
    // One statement outside a transaction commits on its own; with synchronous=FULL the commit
    // is on the disk when exec returns.
    if (!query.exec()) {
        qWarning().noquote() << "readings log: insert failed:" << query.lastError().text();
        TellOnce(CannotWriteMessage(Path()));
        return std::nullopt;
    }
    return query.lastInsertId().toLongLong();
}

bool ReadingsLog::SetNote(qint64 id, const QString& note)
{
    if (!open_)
        return false;
    QSqlQuery query(Database());
    query.prepare(QStringLiteral("UPDATE entries SET note = ? WHERE id = ?"));
    query.addBindValue(note);
    query.addBindValue(id);
    return query.exec() && query.numRowsAffected() == 1;
}

bool ReadingsLog::Delete(qint64 id)
{
    if (!open_)
        return false;
    QSqlQuery query(Database());
    query.prepare(QStringLiteral("DELETE FROM entries WHERE id = ?"));
    query.addBindValue(id);
    return query.exec() && query.numRowsAffected() == 1;
}

std::optional<ReadingEntry> ReadingsLog::Entry(qint64 id) const
{
    if (!open_)
        return std::nullopt;
    QSqlQuery query(Database());
    query.prepare(QStringLiteral("SELECT %1 FROM entries WHERE id = ?").arg(EntryColumns()));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return EntryFromRow(query.record());
}

QList<ReadingEntry> ReadingsLog::Entries(const LogFilter& filter) const
{
    QList<ReadingEntry> entries;
    if (!open_)
        return entries;
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM entries%2 ORDER BY id")
                      .arg(EntryColumns(), filter.WhereClause()));
    for (const QVariant& value : filter.Values())
        query.addBindValue(value);
    if (!query.exec())
        return entries;
    while (query.next())
        entries.append(EntryFromRow(query.record()));
    return entries;
}

QStringList ReadingsLog::Distinct(const QString& column) const
{
    QStringList values;
    static const QStringList kAllowed { QStringLiteral("venue"), QStringLiteral("sport"),
        QStringLiteral("level") };
    if (!open_ || !kAllowed.contains(column))
        return values;
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT DISTINCT %1 FROM entries WHERE %1 <> '' ORDER BY %1")
                        .arg(column)))
        return values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

bool ReadingsLog::ExportCsv(const QString& path, const LogFilter& filter, QString* error) const
{
    auto fail = [error](const QString& text) {
        if (error != nullptr)
            *error = text;
        return false;
    };
    if (!open_)
        return fail(QStringLiteral("The readings log is not open."));

    QStringList header;
    for (std::string_view column : logcolumns::kLeading)
        header << Latin(column);
    QList<QString> valueNames;
    for (std::string_view column : logcolumns::kValues)
        valueNames << Latin(column);
    header << valueNames;
    for (std::string_view column : logcolumns::kTrailing)
        header << Latin(column);

    QSqlQuery query(Database());
    query.setForwardOnly(true);
    // Each entry's two JSON objects are parsed once here, not once per column in SQL.
    query.prepare(QStringLiteral("SELECT time, venue, recorder, model, sport, inputs, results, "
                                 "level, note FROM entries%1 ORDER BY id")
                      .arg(filter.WhereClause()));
    for (const QVariant& value : filter.Values())
        query.addBindValue(value);
    if (!query.exec())
        return fail(query.lastError().text());

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    file.write(header.join(QLatin1Char(',')).toUtf8() + '\n');
    QHash<QString, int> columnOf;
    for (int i = 0; i < valueNames.size(); ++i)
        columnOf.insert(valueNames[i], i);
    std::vector<QString> values(std::size_t(valueNames.size()));
    QString text;
    while (query.next()) {
        text.clear();
        for (int i = 0; i < 5; ++i) {
            if (i > 0)
                text += QLatin1Char(',');
            text += CsvField(query.value(i).toString());
        }
        // Results first: where a name is both (the sling's humidity), the result is what shows.
        std::fill(values.begin(), values.end(), QString());
        for (int json : { 6, 5 }) {
            const QJsonObject object
                = QJsonDocument::fromJson(query.value(json).toString().toUtf8()).object();
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                const int column = columnOf.value(it.key(), -1);
                if (column >= 0 && values[std::size_t(column)].isNull())
                    values[std::size_t(column)] = it.value().toString();
            }
        }
        for (const QString& value : values) {
            text += QLatin1Char(',');
            // Numbers go out as the command line writes them, without the screens' leading blank.
            text += CsvField(value.trimmed());
        }
        text += QLatin1Char(',') + CsvField(query.value(7).toString());
        text += QLatin1Char(',') + CsvField(query.value(8).toString());
        text += QLatin1Char('\n');
        file.write(text.toUtf8());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace pyrelle
