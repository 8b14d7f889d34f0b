#include "platform/readings_log.h"

#include "models/readings_log_columns.h"
#include "platform/services.h"
#include "records/log_export.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtDebug>
#include <algorithm>
#include <chrono>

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

    QString FromStd(const std::string& text)
    {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

    std::string ToStd(const QString& text) { return text.toStdString(); }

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

    // The values in export-column order, then any others (the event safety choices) by name;
    // numbers as written.
    QList<LoggedValue> ValuesOf(const std::string& json)
    {
        std::vector<std::pair<std::string, std::string>> members;
        QList<LoggedValue> values;
        if (!records::ReadFlatObject(json, members))
            return values;
        std::vector<bool> taken(members.size(), false);
        for (std::string_view column : logcolumns::kValues) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (!taken[i] && members[i].first == column) {
                    taken[i] = true;
                    values.append({ FromStd(members[i].first), FromStd(members[i].second) });
                }
            }
        }
        QList<LoggedValue> others;
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (!taken[i])
                others.append({ FromStd(members[i].first), FromStd(members[i].second) });
        }
        std::sort(others.begin(), others.end(),
            [](const LoggedValue& a, const LoggedValue& b) { return a.name < b.name; });
        return values + others;
    }

    records::LogRow RowOf(const ReadingEntry& entry)
    {
        QJsonArray documents;
        for (const QString& document : entry.documents)
            documents.append(document);
        records::LogRow row;
        row.time = ToStd(TimeText(entry.time));
        row.day = ToStd(entry.time.date().toString(Qt::ISODate));
        row.venue = ToStd(entry.venue);
        row.recorder = ToStd(entry.recorder);
        row.screen = ToStd(entry.screen);
        row.model = ToStd(entry.model);
        row.sport = ToStd(entry.sport);
        row.inputs = ToStd(JsonOf(entry.inputs));
        row.results = ToStd(JsonOf(entry.results));
        row.wbgt = ToStd(entry.wbgt);
        row.level = ToStd(entry.level);
        row.documents = QJsonDocument(documents).toJson(QJsonDocument::Compact).toStdString();
        row.note = ToStd(entry.note);
        return row;
    }

    ReadingEntry EntryOf(const records::LogRow& row)
    {
        ReadingEntry entry;
        entry.id = row.id;
        entry.time = QDateTime::fromString(FromStd(row.time), Qt::ISODate);
        entry.venue = FromStd(row.venue);
        entry.recorder = FromStd(row.recorder);
        entry.screen = FromStd(row.screen);
        entry.model = FromStd(row.model);
        entry.sport = FromStd(row.sport);
        entry.inputs = ValuesOf(row.inputs);
        entry.results = ValuesOf(row.results);
        entry.wbgt = FromStd(row.wbgt);
        entry.level = FromStd(row.level);
        const QJsonArray documents
            = QJsonDocument::fromJson(QByteArray::fromStdString(row.documents)).array();
        for (const QJsonValue& document : documents)
            entry.documents << document.toString();
        entry.note = FromStd(row.note);
        return entry;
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

records::LogQuery LogFilter::Query() const
{
    records::LogQuery query;
    if (from)
        query.from = ToStd(from->toString(Qt::ISODate));
    if (to)
        query.to = ToStd(to->toString(Qt::ISODate));
    query.venue = ToStd(venue);
    query.sport = ToStd(sport);
    query.level = ToStd(level);
    return query;
}

ReadingsLog::ReadingsLog(const QString& folder, const QString& settingsFile)
    : folder_(folder)
    , retry_(std::make_unique<QTimer>())
    , previous_(CurrentSlot())
{
    settings_ = settingsFile.isEmpty()
        ? std::make_unique<QSettings>(
            QSettings::IniFormat, QSettings::UserScope, ProgramTitle(), ProgramTitle())
        : std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
    CurrentSlot() = this;
    retry_->setInterval(kRetryMs);
    QObject::connect(retry_.get(), &QTimer::timeout, retry_.get(), [this] { Retry(); });
    OpenWriter(kOpenWaitMs);
}

ReadingsLog::~ReadingsLog()
{
    retry_->stop();
    if (!waiting_.isEmpty() && !Retry(1000))
        ShowMessage(NotKeptMessage(Path(), Waiting()));
    if (CurrentSlot() == this)
        CurrentSlot() = previous_;
}

ReadingsLog* ReadingsLog::Current() { return CurrentSlot(); }

QString ReadingsLog::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString ReadingsLog::Path() const { return QDir(folder_).filePath(FileName()); }

bool ReadingsLog::IsOpen() const { return writer_.IsOpen(); }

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
    return QStringLiteral("The readings log %1 is damaged or is not a log this Pyrelle can read. "
                          "It was set aside as %2 and a new log was started.")
        .arg(QDir::toNativeSeparators(path), asideName);
}

QString ReadingsLog::CannotWriteMessage(const QString& path, const QString& cause)
{
    return QStringLiteral("Readings cannot be written to the log %1 now: %2. The file is left as "
                          "it is; readings are kept in memory and written when the log can be "
                          "written again. Calculating goes on.")
        .arg(QDir::toNativeSeparators(path), cause);
}

QString ReadingsLog::NotKeptMessage(const QString& path, int count)
{
    return QStringLiteral("%1 reading(s) could not be written to the log %2 and were not kept.")
        .arg(count)
        .arg(QDir::toNativeSeparators(path));
}

void ReadingsLog::TellOnce(const QString& text)
{
    if (told_)
        return;
    told_ = true;
    ShowMessage(text);
}

bool ReadingsLog::OpenWriter(int waitMs)
{
    const records::LogStore::Status status
        = writer_.OpenForWriting(ToStd(Path()), std::chrono::milliseconds(waitMs));
    writer_.SetWait(std::chrono::milliseconds(kWriteWaitMs));
    if (!status.asideName.empty()) {
        qWarning().noquote() << "readings log:" << FromStd(status.damage);
        ShowMessage(SetAsideMessage(Path(), FromStd(status.asideName)));
        reader_.Close();
    }
    if (status.outcome == records::LogStore::Outcome::Unavailable) {
        TellOnce(CannotWriteMessage(Path(), FromStd(status.cause)));
        // Tried again while entries wait (and at each Calculate): an idle program does not
        // keep opening a log it cannot write.
        if (!waiting_.isEmpty())
            retry_->start();
        return false;
    }
    return true;
}

bool ReadingsLog::OpenReader() const
{
    if (reader_.IsOpen())
        return true;
    reader_.OpenForReading(ToStd(Path()), std::chrono::milliseconds(kWriteWaitMs));
    reader_.SetWait(std::chrono::milliseconds(kWriteWaitMs));
    return reader_.IsOpen();
}

void ReadingsLog::Flush(std::optional<qint64>* lastId)
{
    if (waiting_.isEmpty())
        return;
    if (!writer_.IsOpen() && !OpenWriter(kWriteWaitMs))
        return;
    bool wrote = false;
    while (!waiting_.isEmpty()) {
        const std::optional<std::int64_t> id = writer_.Insert(RowOf(waiting_.first()));
        if (!id) {
            qWarning().noquote() << "readings log: insert failed:" << FromStd(writer_.Cause());
            TellOnce(CannotWriteMessage(Path(), FromStd(writer_.Cause())));
            // Damage found while writing is judged by the next open, which sets it aside.
            if (writer_.LastFailureIsDamage())
                writer_.Close();
            retry_->start();
            break;
        }
        waiting_.removeFirst();
        wrote = true;
        if (lastId != nullptr)
            *lastId = *id;
    }
    if (waiting_.isEmpty()) {
        retry_->stop();
        // Written again: a later failure is told again.
        told_ = false;
    }
    if (wrote)
        Changed();
}

bool ReadingsLog::Retry(int waitMs)
{
    if (!writer_.IsOpen() && !OpenWriter(waitMs))
        return waiting_.isEmpty();
    Flush(nullptr);
    return waiting_.isEmpty();
}

std::optional<qint64> ReadingsLog::Record(ReadingEntry entry)
{
    if (!LoggingOn())
        return std::nullopt;
    entry.time = QDateTime::currentDateTime();
    entry.venue = Venue();
    entry.recorder = Recorder();
    waiting_.append(entry);
    std::optional<qint64> lastId;
    Flush(&lastId);
    // Entries are written in order and this one is the last: it was written when none waits.
    const std::optional<qint64> id = waiting_.isEmpty() ? lastId : std::nullopt;
    if (id && !settings_->value(kFirstUseKey, false).toBool()) {
        settings_->setValue(kFirstUseKey, true);
        settings_->sync();
        ShowMessage(FirstUseMessage(Path()));
    }
    return id;
}

std::optional<qint64> ReadingsLog::Insert(const ReadingEntry& entry)
{
    if (!writer_.IsOpen())
        return std::nullopt;
    // Nothing waits in memory here: the caller waits its turn at another copy's lock instead.
    writer_.SetWait(std::chrono::milliseconds(kInsertWaitMs));
    const std::optional<std::int64_t> id = writer_.Insert(RowOf(entry));
    writer_.SetWait(std::chrono::milliseconds(kWriteWaitMs));
    if (!id) {
        qWarning().noquote() << "readings log: insert failed:" << FromStd(writer_.Cause());
        TellOnce(CannotWriteMessage(Path(), FromStd(writer_.Cause())));
        return std::nullopt;
    }
    Changed();
    return *id;
}

bool ReadingsLog::SetNote(qint64 id, const QString& note)
{
    if (!writer_.IsOpen() && !OpenWriter(kWriteWaitMs))
        return false;
    writer_.SetWait(std::chrono::milliseconds(kEditWaitMs));
    const bool saved = writer_.SetNote(id, ToStd(note));
    writer_.SetWait(std::chrono::milliseconds(kWriteWaitMs));
    if (saved)
        Changed();
    return saved;
}

bool ReadingsLog::Delete(qint64 id)
{
    if (!writer_.IsOpen() && !OpenWriter(kWriteWaitMs))
        return false;
    writer_.SetWait(std::chrono::milliseconds(kEditWaitMs));
    const bool deleted = writer_.Delete(id);
    writer_.SetWait(std::chrono::milliseconds(kWriteWaitMs));
    if (deleted)
        Changed();
    return deleted;
}

template <typename Change> bool ReadingsLog::ChangeVenues(Change change, QString* error)
{
    if (!writer_.IsOpen() && !OpenWriter(kWriteWaitMs)) {
        if (error)
            *error = QStringLiteral("The readings log cannot be written now: %1.")
                         .arg(FromStd(writer_.Cause()));
        return false;
    }
    writer_.SetWait(std::chrono::milliseconds(kEditWaitMs));
    const bool changed = change();
    writer_.SetWait(std::chrono::milliseconds(kWriteWaitMs));
    if (!changed && error)
        *error = FromStd(writer_.Cause());
    return changed;
}

std::vector<records::Venue> ReadingsLog::Venues()
{
    if (!writer_.IsOpen() && !OpenWriter(kWriteWaitMs))
        return {};
    return writer_.Venues();
}

std::optional<qint64> ReadingsLog::AddVenue(const records::Venue& venue, QString* error)
{
    std::optional<qint64> id;
    ChangeVenues(
        [&] {
            id = writer_.AddVenue(venue);
            return id.has_value();
        },
        error);
    return id;
}

bool ReadingsLog::UpdateVenue(const records::Venue& venue, QString* error)
{
    return ChangeVenues([&] { return writer_.UpdateVenue(venue); }, error);
}

bool ReadingsLog::DeleteVenue(qint64 id, QString* error)
{
    return ChangeVenues([&] { return writer_.DeleteVenue(id); }, error);
}

bool ReadingsLog::SaveForecast(const records::SavedForecast& forecast, QString* error)
{
    return ChangeVenues([&] { return writer_.SaveForecast(forecast); }, error);
}

std::optional<records::SavedForecast> ReadingsLog::ForecastOf(qint64 venueId)
{
    if (!writer_.IsOpen() && !OpenWriter(kWriteWaitMs))
        return std::nullopt;
    return writer_.ForecastOf(venueId);
}

std::optional<ReadingEntry> ReadingsLog::Entry(qint64 id) const
{
    if (!OpenReader())
        return std::nullopt;
    const std::optional<records::LogRow> row = reader_.Entry(id);
    return row ? std::optional<ReadingEntry>(EntryOf(*row)) : std::nullopt;
}

QList<ReadingEntry> ReadingsLog::Entries(const LogFilter& filter) const
{
    QList<ReadingEntry> entries;
    if (!OpenReader())
        return entries;
    reader_.ForEach(filter.Query(), records::LogStore::Order::Oldest, 0, 0,
        [&entries](const records::LogRow& row) {
            entries.append(EntryOf(row));
            return true;
        });
    return entries;
}

QList<ReadingEntry> ReadingsLog::Page(const LogFilter& filter, qint64 beforeId, int limit) const
{
    QList<ReadingEntry> entries;
    if (!OpenReader())
        return entries;
    reader_.ForEach(filter.Query(), records::LogStore::Order::Newest, beforeId,
        std::size_t(std::max(limit, 1)), [&entries](const records::LogRow& row) {
            entries.append(EntryOf(row));
            return true;
        });
    return entries;
}

QStringList ReadingsLog::Distinct(const QString& column) const
{
    QStringList values;
    records::LogColumn which = records::LogColumn::Venue;
    if (column == QLatin1String("sport"))
        which = records::LogColumn::Sport;
    else if (column == QLatin1String("level"))
        which = records::LogColumn::Level;
    else if (column != QLatin1String("venue"))
        return values;
    if (!OpenReader())
        return values;
    for (const std::string& value : reader_.Distinct(which))
        values << FromStd(value);
    return values;
}

bool ReadingsLog::ExportCsv(const QString& path, const LogFilter& filter, QString* error) const
{
    auto fail = [error](const QString& text) {
        if (error != nullptr)
            *error = text;
        return false;
    };
    if (!OpenReader())
        return fail(
            QStringLiteral("the readings log cannot be read: %1").arg(FromStd(reader_.Cause())));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const records::ExportSummary summary
        = records::ExportLog(reader_, filter.Query(), records::ExportFormat::Csv,
            [&file](std::string_view text) { file.write(text.data(), qint64(text.size())); });
    if (!summary.complete) {
        file.cancelWriting();
        return fail(FromStd(summary.cause));
    }
    if (!file.commit())
        return fail(file.errorString());
    if (!summary.problems.empty() && error != nullptr) {
        // Written all the same: the entries that could not be read are named.
        QStringList problems;
        for (const std::string& problem : summary.problems)
            problems << FromStd(problem);
        *error = QStringLiteral("%1 entry(ies) could not be read and were left out: %2")
                     .arg(problems.size())
                     .arg(problems.join(QStringLiteral("; ")));
    }
    return true;
}

QString ReadingsLog::Pragma(const QString& statement)
{
    return FromStd(writer_.Pragma(ToStd(statement)));
}

int ReadingsLog::AddChangeListener(std::function<void()> listener)
{
    listeners_.emplace(nextListener_, std::move(listener));
    return nextListener_++;
}

void ReadingsLog::RemoveChangeListener(int id) { listeners_.erase(id); }

void ReadingsLog::Changed()
{
    // A reader that read the file as it stood sees nothing written since: it opens afresh.
    if (reader_.Immutable())
        reader_.Close();
    // A copy: a listener may remove itself.
    const std::map<int, std::function<void()>> listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        listener();
}

} // namespace pyrelle
