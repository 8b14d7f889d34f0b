// The readings log against the files it may meet and the faults it must survive: damaged, foreign,
// newer and locked files set aside (never deleted) with one message, a log of the first schema
// brought up to date, a full disk told once, and the exports' columns and the heat record's text.

#include "platform/heat_record.h"
#include "platform/readings_log.h"
#include "platform_fixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pyrelle {

namespace {
    ReadingEntry SampleEntry(const QString& wbgt, const QDateTime& time = {})
    {
        ReadingEntry entry;
        entry.time = time.isValid() ? time : QDateTime::currentDateTime();
        entry.venue = QStringLiteral("North Field");
        entry.recorder = QStringLiteral("A. Coach");
        entry.screen = QStringLiteral("Sling Psychrometer to WBGT");
        entry.model = QStringLiteral("sling");
        entry.sport = QStringLiteral("Football");
        entry.inputs = { { QStringLiteral("dry-bulb"), QStringLiteral("31.5") },
            { QStringLiteral("wet-bulb"), QStringLiteral("24") },
            { QStringLiteral("sky"), QStringLiteral("2") } };
        entry.results = { { QStringLiteral("wbgt-c"), QLatin1Char(' ') + wbgt },
            { QStringLiteral("max-hazard"), QStringLiteral(" 3") } };
        entry.wbgt = wbgt;
        entry.level = QStringLiteral("3");
        entry.documents = { QStringLiteral("FootballHigh.rtf") };
        return entry;
    }

    QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void WriteAll(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Runs statements on a database of its own connection and closes it.
    void RunSql(const QString& path, const QStringList& statements)
    {
        const QString name = QStringLiteral("test-sql");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            for (const QString& statement : statements)
                QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QStringList SetAsideFiles(const QString& folder)
    {
        return QDir(folder).entryList(
            { QStringLiteral("readings-set-aside-*.sqlite") }, QDir::Files);
    }

    int CountOf(const ReadingsLog& log) { return int(log.Entries().size()); }

    // A connection of the test's own to the log file, as another program would open it.
    class Peek {
    public:
        explicit Peek(const QString& path)
            : name_(QStringLiteral("peek-%1").arg(++Counter()))
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
            db.setDatabaseName(path);
            db.open();
        }
        ~Peek()
        {
            {
                QSqlDatabase db = QSqlDatabase::database(name_, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name_);
        }
        Peek(const Peek&) = delete;
        Peek& operator=(const Peek&) = delete;
        QSqlDatabase Db() const { return QSqlDatabase::database(name_, false); }

    private:
        static int& Counter()
        {
            static int counter = 0;
            return counter;
        }
        QString name_;
    };

    // Another process holding the log: it opens the file, runs `statement` (a BEGIN that takes a
    // lock, and maybe a write) and keeps the lock until Release.
    class Holder {
    public:
        Holder(const QString& path, const char* statement)
        {
            int ready[2];
            int release[2];
            if (::pipe(ready) != 0 || ::pipe(release) != 0)
                return;
            const QByteArray file = path.toUtf8();
            pid_ = ::fork();
            if (pid_ == 0) {
                // The child speaks to SQLite alone and leaves without running the parent's exit.
                ::close(ready[0]);
                ::close(release[1]);
                sqlite3* db = nullptr;
                char held = 'n';
                if (sqlite3_open(file.constData(), &db) == SQLITE_OK
                    && sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK)
                    held = 'y';
                (void)!::write(ready[1], &held, 1);
                char done = 0;
                (void)!::read(release[0], &done, 1);
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                sqlite3_close(db);
                ::_exit(0);
            }
            ::close(ready[1]);
            ::close(release[0]);
            release_ = release[1];
            char held = 'n';
            held_ = ::read(ready[0], &held, 1) == 1 && held == 'y';
            ::close(ready[0]);
        }
        ~Holder() { Release(); }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        bool Held() const { return held_; }
        void Release()
        {
            if (release_ >= 0) {
                ::close(release_);
                release_ = -1;
            }
            if (pid_ > 0) {
                int status = 0;
                ::waitpid(pid_, &status, 0);
                pid_ = -1;
            }
        }

    private:
        pid_t pid_ = -1;
        int release_ = -1;
        bool held_ = false;
    };

    // A small file system of its own at `folder` (root only): a disk that fills, or that is
    // remounted read-only. Unmounted when done.
    class SmallDisk {
    public:
        explicit SmallDisk(const QString& folder)
            : folder_(folder.toUtf8())
        {
            QDir().mkpath(folder);
            mounted_ = ::geteuid() == 0
                && ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=1m") == 0;
        }
        ~SmallDisk()
        {
            if (mounted_)
                ::umount2(folder_.constData(), MNT_DETACH);
        }
        SmallDisk(const SmallDisk&) = delete;
        SmallDisk& operator=(const SmallDisk&) = delete;
        bool Mounted() const { return mounted_; }
        bool SetReadOnly(bool readOnly)
        {
            return ::mount("tmpfs", folder_.constData(), "tmpfs",
                       MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=1m")
                == 0;
        }

    private:
        QByteArray folder_;
        bool mounted_ = false;
    };

    // The v1 schema exactly as the first logs were written.
    const QStringList kFirstSchema {
        QStringLiteral("CREATE TABLE entries (id INTEGER PRIMARY KEY, time TEXT "
                       "NOT NULL, venue TEXT NOT NULL, recorder TEXT NOT NULL, "
                       "screen TEXT NOT NULL, model TEXT NOT NULL, sport TEXT NOT "
                       "NULL, inputs TEXT NOT NULL, results TEXT NOT NULL, level "
                       "TEXT NOT NULL, documents TEXT NOT NULL)"),
        QStringLiteral("PRAGMA application_id=%1").arg(ReadingsLog::kApplicationId),
        QStringLiteral("PRAGMA user_version=1")
    };
} // namespace

class ReadingsLogTest : public QObject {
    Q_OBJECT

private slots:
    void aFreshLogRecordsInWalWithFullSync()
    {
        test::PlatformFixture fixture;
        ReadingsLog log(fixture.Folder(), fixture.Folder() + QStringLiteral("/settings.ini"));
        QVERIFY(log.IsOpen());
        QCOMPARE(ReadingsLog::Current(), &log);
        const std::optional<qint64> id = log.Insert(SampleEntry(QStringLiteral("27.4")));
        QVERIFY(id);
        QCOMPARE(log.Pragma(QStringLiteral("journal_mode")), QStringLiteral("wal"));
        QCOMPARE(log.Pragma(QStringLiteral("synchronous")), QStringLiteral("2")); // FULL
        QCOMPARE(log.Pragma(QStringLiteral("user_version")),
            QString::number(ReadingsLog::kSchemaVersion));

        // What went in comes back, values in order and as shown.
        const std::optional<ReadingEntry> back = log.Entry(*id);
        QVERIFY(back);
        const ReadingEntry sent = SampleEntry(QStringLiteral("27.4"));
        QCOMPARE(back->inputs, sent.inputs);
        QCOMPARE(back->results, sent.results);
        QCOMPARE(back->documents, sent.documents);
        QCOMPARE(back->venue, sent.venue);
        QVERIFY(fixture.messages.isEmpty());
    }

    void damagedFilesAreSetAsideAndANewLogStarts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << QStringLiteral("random");
        QTest::newRow("truncated log") << QStringLiteral("truncated");
        QTest::newRow("another program's SQLite") << QStringLiteral("foreign");
        QTest::newRow("newer user_version") << QStringLiteral("newer");
    }

    void damagedFilesAreSetAsideAndANewLogStarts()
    {
        QFETCH(QString, kind);
        test::PlatformFixture fixture;
        const QString folder = fixture.Folder();
        const QString settings = folder + QStringLiteral("/settings.ini");
        const QString path = QDir(folder).filePath(ReadingsLog::FileName());

        if (kind == QLatin1String("random")) {
            QRandomGenerator random(18);
            QByteArray bytes(8192, '\0');
            for (char& byte : bytes)
                byte = char(random.bounded(256));
            WriteAll(path, bytes);
        } else if (kind == QLatin1String("truncated")) {
            {
                ReadingsLog log(folder, settings);
                for (int i = 0; i < 400; ++i)
                    QVERIFY(log.Insert(SampleEntry(QString::number(20 + i % 10))));
            }
            const QByteArray whole = ReadAll(path);
            QVERIFY(whole.size() > 40000);
            WriteAll(path, whole.left(whole.size() / 3));
        } else if (kind == QLatin1String("foreign")) {
            RunSql(path,
                { QStringLiteral("CREATE TABLE photos (name TEXT, taken TEXT)"),
                    QStringLiteral("INSERT INTO photos VALUES ('beach', '2024')") });
        } else if (kind == QLatin1String("newer")) {
            {
                ReadingsLog log(folder, settings);
            }
            RunSql(path,
                { QStringLiteral("PRAGMA user_version=%1").arg(ReadingsLog::kSchemaVersion + 1) });
        }
        const QByteArray before = ReadAll(path);

        {
            ReadingsLog log(folder, settings);
            QVERIFY(log.IsOpen());
            const QStringList aside = SetAsideFiles(folder);
            QCOMPARE(aside.size(), 1);
            QCOMPARE(
                fixture.messages, QStringList { ReadingsLog::SetAsideMessage(path, aside[0]) });
            // Set aside, not deleted: the bytes are all there under the new name.
            QCOMPARE(ReadAll(QDir(folder).filePath(aside[0])), before);
            // Calculating goes on: the new log takes entries.
            QVERIFY(log.Insert(SampleEntry(QStringLiteral("25.0"))));
            QCOMPARE(CountOf(log), 1);
        }
        // The new log is a sound one: opened again, nothing more is set aside or told.
        ReadingsLog again(folder, settings);
        QVERIFY(again.IsOpen());
        QCOMPARE(CountOf(again), 1);
        QCOMPARE(SetAsideFiles(folder).size(), 1);
        QCOMPARE(fixture.messages.size(), 1);
    }

    // Faults that say nothing of the file: it is left as it was, the cause is told once, entries
    // made meanwhile wait in memory and are all written once the fault is gone.
    void faultsThatAreNoDamageLeaveTheFileAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("older log locked by another process")
            << QStringLiteral("locked") << QStringLiteral("another program holds it locked");
        QTest::newRow("another process writing (busy)")
            << QStringLiteral("busy") << QStringLiteral("another program holds it locked");
        QTest::newRow("full disk (a full 1 MB file system)")
            << QStringLiteral("full") << QStringLiteral("the disk is full");
        QTest::newRow("file size limit (RLIMIT_FSIZE)") << QStringLiteral(
            "fsize") << QStringLiteral("the file may grow no larger (a file size limit)");
        QTest::newRow("read-only folder")
            << QStringLiteral("readonly") << QStringLiteral("its folder cannot be written");
    }

    void faultsThatAreNoDamageLeaveTheFileAlone()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        test::PlatformFixture fixture;
        const QString folder = fixture.Folder() + QStringLiteral("/data");
        const QString settings = fixture.Folder() + QStringLiteral("/settings.ini");
        const QString path = QDir(folder).filePath(ReadingsLog::FileName());
        std::unique_ptr<SmallDisk> disk;
        if (kind == QLatin1String("full") || kind == QLatin1String("readonly")) {
            disk = std::make_unique<SmallDisk>(folder);
            if (!disk->Mounted() && kind == QLatin1String("full"))
                QSKIP("a small file system needs root");
        }
        int before = 37;
        if (kind == QLatin1String("locked")) {
            QDir().mkpath(folder);
            RunSql(path, kFirstSchema);
            before = 0;
        } else {
            ReadingsLog log(folder, settings);
            for (int i = 0; i < before; ++i)
                QVERIFY(log.Insert(SampleEntry(QString::number(20 + i % 10))));
        }
        const QByteArray bytes = ReadAll(path);
        QVERIFY(!bytes.isEmpty());

        // The fault.
        std::unique_ptr<Holder> holder;
        QString filler = fixture.Folder() + QStringLiteral("/data/filler");
        // Restored however the row ends: a later test must write freely.
        struct FileSizeLimit {
            rlimit before {};
            void (*handler)(int) = SIG_DFL;
            FileSizeLimit()
            {
                ::getrlimit(RLIMIT_FSIZE, &before);
                handler = std::signal(SIGXFSZ, SIG_IGN);
            }
            ~FileSizeLimit() { Lift(); }
            FileSizeLimit(const FileSizeLimit&) = delete;
            FileSizeLimit& operator=(const FileSizeLimit&) = delete;
            bool Set(rlim_t bytes)
            {
                rlimit limit = before;
                limit.rlim_cur = bytes;
                return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            }
            void Lift()
            {
                ::setrlimit(RLIMIT_FSIZE, &before);
                std::signal(SIGXFSZ, handler);
            }
        } fileSize;
        if (kind == QLatin1String("locked")) {
            holder = std::make_unique<Holder>(path, "BEGIN EXCLUSIVE");
            QVERIFY(holder->Held());
        } else if (kind == QLatin1String("busy")) {
            holder = std::make_unique<Holder>(path,
                "BEGIN IMMEDIATE; INSERT INTO entries (time, venue, recorder, screen, model, "
                "sport, inputs, results, level, documents) VALUES ('', '', '', '', '', '', '{}', "
                "'{}', '', '[]')");
            QVERIFY(holder->Held());
        } else if (kind == QLatin1String("full")) {
            QFile fill(filler);
            QVERIFY(fill.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (fill.write(block) == block.size() && fill.flush()) { }
        } else if (kind == QLatin1String("fsize")) {
            QVERIFY(fileSize.Set(4096));
        } else if (kind == QLatin1String("readonly")) {
            // Root writes through permissions: a read-only file system stands in for them.
            if (disk->Mounted())
                QVERIFY(disk->SetReadOnly(true));
            else
                QVERIFY(QFile::setPermissions(folder,
                    QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                        | QFileDevice::ExeGroup));
        }

        std::unique_ptr<ReadingsLog> log = std::make_unique<ReadingsLog>(folder, settings);
        QVERIFY(!log->Record(SampleEntry(QStringLiteral("25.0"))));
        QVERIFY(!log->Record(SampleEntry(QStringLiteral("26.0"))));
        QCOMPARE(log->Waiting(), 2);
        QCOMPARE(fixture.messages, QStringList { ReadingsLog::CannotWriteMessage(path, cause) });
        // Nothing set aside; the log still reads where the file can be read.
        QVERIFY(SetAsideFiles(folder).isEmpty());
        if (kind != QLatin1String("locked") && kind != QLatin1String("fsize"))
            QCOMPARE(CountOf(*log), before);

        // The fault gone, the waiting entries are written.
        fileSize.Lift();
        if (holder)
            holder->Release();
        if (kind == QLatin1String("full"))
            QVERIFY(QFile::remove(filler));
        if (kind == QLatin1String("readonly")) {
            if (disk->Mounted())
                QVERIFY(disk->SetReadOnly(false));
            else
                QVERIFY(QFile::setPermissions(folder,
                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
        QCOMPARE(ReadAll(path).left(100), bytes.left(100));
        QVERIFY(log->Retry());
        QCOMPARE(log->Waiting(), 0);
        QCOMPARE(CountOf(*log), before + 2);
        QCOMPARE(fixture.messages.size(), 1);
        log.reset();
        QVERIFY(SetAsideFiles(folder).isEmpty());
        const Peek peek(path);
        QSqlQuery check(peek.Db());
        QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
        QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    }

    // Entries that still cannot be written when the program ends are not kept: the user is told.
    void entriesStillWaitingAtTheEndAreToldOf()
    {
        test::PlatformFixture fixture;
        const QString folder = fixture.Folder();
        const QString path = QDir(folder).filePath(ReadingsLog::FileName());
        {
            ReadingsLog log(folder, folder + QStringLiteral("/s.ini"));
        }
        Holder holder(path, "BEGIN IMMEDIATE; DELETE FROM entries");
        QVERIFY(holder.Held());
        {
            ReadingsLog log(folder, folder + QStringLiteral("/s.ini"));
            QVERIFY(!log.Record(SampleEntry(QStringLiteral("25.0"))));
        }
        QCOMPARE(fixture.messages.size(), 2);
        QCOMPARE(fixture.messages[1], ReadingsLog::NotKeptMessage(path, 1));
    }

    // What a kill while the log was being made leaves: no data, so nothing to set aside or tell.
    void anEmptyFileStartsTheLogInPlace()
    {
        test::PlatformFixture fixture;
        const QString path = QDir(fixture.Folder()).filePath(ReadingsLog::FileName());
        WriteAll(path, {});
        ReadingsLog log(fixture.Folder(), fixture.Folder() + QStringLiteral("/settings.ini"));
        QVERIFY(log.IsOpen());
        QVERIFY(fixture.messages.isEmpty());
        QVERIFY(SetAsideFiles(fixture.Folder()).isEmpty());
        QVERIFY(log.Insert(SampleEntry(QStringLiteral("25.0"))));
        QCOMPARE(log.Pragma(QStringLiteral("application_id")),
            QString::number(ReadingsLog::kApplicationId));
    }

    void aLogOfTheFirstSchemaIsBroughtUpToDate()
    {
        test::PlatformFixture fixture;
        const QString path = QDir(fixture.Folder()).filePath(ReadingsLog::FileName());
        QStringList statements = kFirstSchema;
        statements << QStringLiteral(
            "INSERT INTO entries VALUES (1, '2026-07-04T15:10:00-04:00', 'North Field', 'Sam', "
            "'Sling Psychrometer to WBGT', 'sling', 'Soccer', '{\"dry-bulb\":\"33\"}', "
            "'{\"wbgt-c\":\" 29.1\",\"max-hazard\":\" 4\"}', '4', '[\"SoccerHigh.rtf\"]')")
                   << QStringLiteral(
                          "INSERT INTO entries VALUES (2, '2026-07-05T09:00:00-04:00', 'Gym', '', "
                          "'NWS Heat Index Calculator', 'nws-heat-index', '', '{\"rh\":\"50\"}', "
                          "'{\"heat-index-c\":\" 31\"}', '', '[]')");
        RunSql(path, statements);

        ReadingsLog log(fixture.Folder(), fixture.Folder() + QStringLiteral("/settings.ini"));
        QVERIFY(log.IsOpen());
        QVERIFY(fixture.messages.isEmpty());
        const Peek peek(path);
        QSqlQuery query(peek.Db());
        QVERIFY(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
        QCOMPARE(query.value(0).toInt(), ReadingsLog::kSchemaVersion);
        QVERIFY(query.exec(QStringLiteral("SELECT id, day, wbgt, note FROM entries ORDER BY id")));
        QVERIFY(query.next());
        QCOMPARE(query.value(1).toString(), QStringLiteral("2026-07-04"));
        QCOMPARE(query.value(2).toString(), QStringLiteral(" 29.1"));
        QCOMPARE(query.value(3).toString(), QString());
        QVERIFY(query.next());
        QCOMPARE(query.value(1).toString(), QStringLiteral("2026-07-05"));
        QCOMPARE(query.value(2).toString(), QString());

        // The migrated log does all a new one does.
        QVERIFY(log.SetNote(1, QStringLiteral("moved indoors at 3 pm")));
        QCOMPARE(log.Entry(1)->note, QStringLiteral("moved indoors at 3 pm"));
        LogFilter july4;
        july4.from = QDate(2026, 7, 4);
        july4.to = QDate(2026, 7, 4);
        QCOMPARE(log.Entries(july4).size(), 1);
        QVERIFY(log.Insert(SampleEntry(QStringLiteral("26.0"))));
        QVERIFY(query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("ok"));
    }

    void aFullDiskIsToldOnceAndCalculatingGoesOn()
    {
        test::PlatformFixture fixture;
        ReadingsLog log(fixture.Folder(), fixture.Folder() + QStringLiteral("/settings.ini"));
        QVERIFY(log.Insert(SampleEntry(QStringLiteral("27.0"))));
        // The database may grow no further: as on a full disk, every insert fails.
        const QString pages = log.Pragma(QStringLiteral("page_count"));
        QCOMPARE(log.Pragma(QStringLiteral("max_page_count=") + pages), pages);
        ReadingEntry big = SampleEntry(QStringLiteral("27.0"));
        big.note = QString(20000, QLatin1Char('x'));
        for (int i = 0; i < 5; ++i)
            QVERIFY(!log.Record(big));
        QCOMPARE(fixture.messages,
            QStringList {
                ReadingsLog::CannotWriteMessage(log.Path(), QStringLiteral("the disk is full")) });
        QCOMPARE(CountOf(log), 1);
        // Kept in memory, and written once the log has room again, in order.
        QCOMPARE(log.Waiting(), 5);
        log.Pragma(QStringLiteral("max_page_count=1000000"));
        QVERIFY(log.Retry());
        QCOMPARE(CountOf(log), 6);
    }

    void aFolderThatCannotBeMadeIsToldOnce()
    {
        test::PlatformFixture fixture;
        // A file where the folder should be: no user, root included, can make the folder.
        const QString blocker = fixture.Folder() + QStringLiteral("/blocker");
        WriteAll(blocker, "x");
        ReadingsLog log(blocker + QStringLiteral("/Pyrelle"),
            fixture.Folder() + QStringLiteral("/settings.ini"));
        QVERIFY(!log.IsOpen());
        QVERIFY(!log.Record(SampleEntry(QStringLiteral("27.0"))));
        QVERIFY(!log.Record(SampleEntry(QStringLiteral("27.0"))));
        QCOMPARE(fixture.messages,
            QStringList { ReadingsLog::CannotWriteMessage(
                log.Path(), QStringLiteral("its folder cannot be made (Not a directory)")) });
        QVERIFY(log.Entries().isEmpty());
    }

    void settingsStampEntriesAndTheFirstUseIsToldOnce()
    {
        test::PlatformFixture fixture;
        const QString settings = fixture.Folder() + QStringLiteral("/settings.ini");
        {
            ReadingsLog log(fixture.Folder(), settings);
            QVERIFY(log.LoggingOn());
            log.SetVenue(QStringLiteral("  East Oval "));
            log.SetRecorder(QStringLiteral("J. Trainer"));
            const std::optional<qint64> id = log.Record(SampleEntry(QStringLiteral("28.0")));
            QVERIFY(id);
            QCOMPARE(fixture.messages, QStringList { ReadingsLog::FirstUseMessage(log.Path()) });
            const ReadingEntry entry = *log.Entry(*id);
            QCOMPARE(entry.venue, QStringLiteral("East Oval"));
            QCOMPARE(entry.recorder, QStringLiteral("J. Trainer"));
            // Stamped now, in local time with its offset.
            QVERIFY(qAbs(entry.time.secsTo(QDateTime::currentDateTime())) < 60);
            QCOMPARE(entry.time.offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());
            QVERIFY(log.Record(SampleEntry(QStringLiteral("28.0"))));
            QCOMPARE(fixture.messages.size(), 1);
        }
        ReadingsLog log(fixture.Folder(), settings);
        QCOMPARE(log.Venue(), QStringLiteral("East Oval"));
        QVERIFY(log.Record(SampleEntry(QStringLiteral("28.0"))));
        QCOMPARE(fixture.messages.size(), 1);
        log.SetLoggingOn(false);
        QVERIFY(!log.Record(SampleEntry(QStringLiteral("28.0"))));
        QCOMPARE(CountOf(log), 3);
        QCOMPARE(fixture.messages.size(), 1);
    }

    void twoCopiesBothRecord()
    {
        test::PlatformFixture fixture;
        const QString settings = fixture.Folder() + QStringLiteral("/settings.ini");
        ReadingsLog first(fixture.Folder(), settings);
        ReadingsLog second(fixture.Folder(), settings);
        // A long read (another connection's snapshot held open) stops neither writing.
        const Peek peek(first.Path());
        QSqlQuery reading(peek.Db());
        QVERIFY(reading.exec(QStringLiteral("BEGIN")));
        QVERIFY(reading.exec(QStringLiteral("SELECT count(*) FROM entries")) && reading.next());
        for (int i = 0; i < 10; ++i) {
            QVERIFY(second.Insert(SampleEntry(QString::number(i))));
        }
        for (int i = 0; i < 10; ++i) {
            QVERIFY(first.Insert(SampleEntry(QString::number(i))));
            QVERIFY(second.Insert(SampleEntry(QString::number(i))));
        }
        // Each copy's own reads see every write, the other's too, while notes and deletes work.
        QCOMPARE(CountOf(first), 30);
        QVERIFY(second.SetNote(1, QStringLiteral("noted while another reads")));
        QVERIFY(first.Delete(2));
        QVERIFY(reading.exec(QStringLiteral("COMMIT")));
        QVERIFY(first.Insert(SampleEntry(QStringLiteral("1"))));
        QCOMPARE(CountOf(first), 30);
        QCOMPARE(CountOf(second), 30);
        QCOMPARE(second.Entry(1)->note, QStringLiteral("noted while another reads"));
        QVERIFY(fixture.messages.isEmpty());
    }

    void csvExportHasTheCommandLinesColumnsAndTheFilter()
    {
        test::PlatformFixture fixture;
        ReadingsLog log(fixture.Folder(), fixture.Folder() + QStringLiteral("/settings.ini"));
        const QDateTime morning(QDate(2026, 7, 4), QTime(9, 30));
        ReadingEntry kept = SampleEntry(QStringLiteral("27.4"), morning);
        kept.note = QStringLiteral("moved indoors at 3 pm, \"shade\" tent");
        ReadingEntry otherVenue = SampleEntry(QStringLiteral("30.0"), morning);
        otherVenue.venue = QStringLiteral("Gym");
        ReadingEntry otherDay = SampleEntry(QStringLiteral("31.0"), morning.addDays(1));
        for (const ReadingEntry& entry : { kept, otherVenue, otherDay })
            QVERIFY(log.Insert(entry));

        LogFilter filter;
        filter.venue = QStringLiteral("North Field");
        filter.to = QDate(2026, 7, 4);
        const QString csv = fixture.Folder() + QStringLiteral("/out.csv");
        QString error;
        QVERIFY2(log.ExportCsv(csv, filter, &error), qPrintable(error));
        const QList<QByteArray> lines = ReadAll(csv).split('\n');
        QCOMPARE(lines.size(), 3); // header, one entry, the empty text after the last newline
        const QList<QByteArray> header = lines[0].split(',');
        const QList<QByteArray> expectedStart { "time", "venue", "recorder", "model", "sport",
            "dry-bulb", "wet-bulb", "rh", "heat-index", "dew-point", "hour", "sky" };
        QCOMPARE(header.mid(0, expectedStart.size()), expectedStart);
        QCOMPARE(
            header.mid(header.size() - 3), (QList<QByteArray> { "document", "level", "note" }));
        for (const char* name : { "wbgt-c", "wbgt-f", "max-hazard", "guidance", "total" })
            QVERIFY2(header.contains(name), name);

        const QByteArray row = lines[1];
        QVERIFY(row.startsWith("2026-07-04T09:30:00"));
        // The note is quoted as CSV quotes; values lose the screens' leading blank.
        QVERIFY(row.endsWith(",3,\"moved indoors at 3 pm, \"\"shade\"\" tent\""));
        const QList<QByteArray> fields = row.left(row.indexOf('"')).split(',');
        QCOMPARE(fields[header.indexOf("wbgt-c")], QByteArray("27.4"));
        QCOMPARE(fields[header.indexOf("dry-bulb")], QByteArray("31.5"));
        QCOMPARE(fields[header.indexOf("venue")], QByteArray("North Field"));
        QCOMPARE(fields[header.indexOf("model")], QByteArray("sling"));
        QCOMPARE(fields[header.indexOf("rh")], QByteArray());
    }

    // The command line reads what the program writes: the two sides share no code but the
    // column names, so a change to the schema on one side shows here.
    void theCommandLineReadsTheLogTheProgramWrites()
    {
        test::PlatformFixture fixture;
        const QString data = fixture.Folder() + QStringLiteral("/data");
        {
            ReadingsLog log(
                data + QStringLiteral("/Pyrelle"), fixture.Folder() + QStringLiteral("/s.ini"));
            ReadingEntry first
                = SampleEntry(QStringLiteral("27.4"), QDateTime(QDate(2026, 7, 4), QTime(9, 0)));
            first.note = QStringLiteral("moved indoors at 3 pm");
            QVERIFY(log.Insert(first));
            QVERIFY(log.Insert(
                SampleEntry(QStringLiteral("29.1"), QDateTime(QDate(2026, 7, 5), QTime(9, 0)))));
        }
        QProcess calc;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        calc.setProcessEnvironment(environment);
        calc.start(QStringLiteral(PYRELLE_CALC_EXE),
            { QStringLiteral("log"), QStringLiteral("--format"), QStringLiteral("jsonl"),
                QStringLiteral("--to"), QStringLiteral("2026-07-04") });
        QVERIFY(calc.waitForFinished(30000));
        QCOMPARE(calc.exitCode(), 0);
        const QList<QByteArray> lines = calc.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(lines.size(), 1);
        for (const char* expected :
            { "\"venue\":\"North Field\"", "\"wbgt-c\":27.4", "\"max-hazard\":3",
                "\"note\":\"moved indoors at 3 pm\"", "\"dry-bulb\":31.5", "\"level\":\"3\"" })
            QVERIFY2(lines[0].contains(expected), lines[0].constData());
    }

    void heatRecordPrintsTheDayWithPageNumbers()
    {
        test::PlatformFixture fixture;
        QList<ReadingEntry> entries;
        const QDate day(2026, 8, 14);
        for (int i = 0; i < 50; ++i) {
            ReadingEntry entry = SampleEntry(QStringLiteral("%1.%2").arg(24 + i % 7).arg(i % 10),
                QDateTime(day, QTime(7, 0).addSecs(i * 600)));
            entry.id = i + 1;
            if (i == 17)
                entry.note = QStringLiteral("moved indoors at 3 pm");
            entries << entry;
        }
        const QString pdf = fixture.Folder() + QStringLiteral("/day.pdf");
        QString error;
        QVERIFY2(WriteHeatRecord(pdf, day, entries, &error), qPrintable(error));

        QProcess pdftotext;
        pdftotext.start(
            QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
        QVERIFY(pdftotext.waitForFinished(30000));
        QCOMPARE(pdftotext.exitCode(), 0);
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const QString& expected : { QStringLiteral("Heat record, Friday 14 August 2026"),
                 QStringLiteral("Date: 2026-08-14"), QStringLiteral("Venue: North Field"),
                 QStringLiteral("Recorder: A. Coach"), QStringLiteral("07:00"),
                 QStringLiteral("15:10"), QStringLiteral("dry bulb 31.5 °C, wet bulb 24 °C, sky 2"),
                 QStringLiteral("24.0 °C"), QStringLiteral("30.6 °C"),
                 QStringLiteral("moved indoors at 3 pm") })
            QVERIFY2(text.contains(expected), qPrintable(expected));
        const int pages = int(text.count(QLatin1Char('\f')));
        QVERIFY(pages >= 2);
        for (int page = 1; page <= pages; ++page)
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)));
    }

    // A reading in words, and a note of 3 000 characters read back whole across its pages.
    void heatRecordNamesTheReadingAndKeepsALongNoteWhole()
    {
        test::PlatformFixture fixture;
        const QDate day(2026, 8, 14);
        ReadingEntry entry;
        entry.time = QDateTime(day, QTime(14, 5));
        entry.venue = QStringLiteral("North Field");
        entry.recorder = QStringLiteral("A. Coach");
        entry.screen = QStringLiteral("Airport Data");
        entry.model = QStringLiteral("airport");
        entry.sport = QStringLiteral("Baseball");
        entry.inputs = { { QStringLiteral("dry-bulb"), QStringLiteral("31") },
            { QStringLiteral("rh"), QStringLiteral("95") },
            { QStringLiteral("hour"), QStringLiteral("2 pm") },
            { QStringLiteral("sky"), QStringLiteral("Sunny") } };
        entry.results = { { QStringLiteral("wbgt-c"), QStringLiteral("34.1") },
            { QStringLiteral("wbgt-f"), QStringLiteral("93.4") },
            { QStringLiteral("explanation"),
                QStringLiteral("WBGT 34.1 °C rates 5 of 5 on its own; Baseball's "
                               "air-temperature rule alone would say Low") } };
        entry.wbgt = QStringLiteral("34.1");
        entry.level = QStringLiteral("Level 2 of 2: High");
        QStringList words;
        for (int i = 0; i < 500; ++i)
            words << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
        entry.note = words.join(QLatin1Char(' ')); // 2 999 characters
        QList<ReadingEntry> entries;
        for (int i = 0; i < 12; ++i) {
            entry.time = entry.time.addSecs(60);
            entries << entry;
        }
        const QString pdf = fixture.Folder() + QStringLiteral("/long.pdf");
        QString error;
        QVERIFY2(WriteHeatRecord(pdf, day, entries, &error), qPrintable(error));

        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const QString& expected : { QStringLiteral("14:06 · Airport Data · Baseball"),
                 QStringLiteral("dry bulb 31 °C, relative humidity 95 %, hour 2 pm, sky Sunny"),
                 QStringLiteral("WBGT 34.1 °C (93.4 °F)"), QStringLiteral("Level 2 of 2: High"),
                 QStringLiteral("rates 5 of 5 on its own") })
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // Every word of every note, in order, nothing cut at a page's end.
        const QStringList printed = text.simplified().split(QLatin1Char(' '));
        qsizetype at = 0;
        for (int copy = 0; copy < entries.size(); ++copy)
            for (const QString& word : words) {
                at = printed.indexOf(word, at);
                QVERIFY2(at >= 0, qPrintable(QStringLiteral("note %1: %2").arg(copy).arg(word)));
                ++at;
            }
        QVERIFY(text.count(QLatin1Char('\f')) >= 3);
    }
};

} // namespace pyrelle

PYRELLE_QTEST_MAIN(pyrelle::ReadingsLogTest)
#include "readings_log_test.moc"
