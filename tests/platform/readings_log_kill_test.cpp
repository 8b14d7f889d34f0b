// Killed at any moment, the readings log keeps every entry whose commit returned, and the file
// stays sound: a recorder process is sent SIGKILL at random moments, 200 times, and every id it
// reported is looked up afterwards.

#include "platform/readings_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace pyrelle {

class ReadingsLogKillTest : public QObject {
    Q_OBJECT

private:
    // Ids present in the log, read through a connection of its own (no setting aside).
    static QSet<qint64> IdsIn(const QString& path, QString* integrity)
    {
        QSet<qint64> ids;
        const QString name = QStringLiteral("kill-check");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                    *integrity = query.value(0).toString();
                query.exec(QStringLiteral("SELECT id FROM entries"));
                while (query.next())
                    ids.insert(query.value(0).toLongLong());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return ids;
    }

private slots:
    void everyAcknowledgedEntrySurvivesSigkill()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = QDir(folder.path()).filePath(ReadingsLog::FileName());
        QRandomGenerator random(20261213);
        QSet<qint64> acknowledged;
        int killedWhileRecording = 0;
        for (int round = 0; round < 200; ++round) {
            QProcess recorder;
            recorder.setProgram(QStringLiteral(PYRELLE_RECORDER));
            recorder.setArguments({ folder.path() });
            recorder.start();
            QVERIFY(recorder.waitForStarted());
            // Most rounds are killed while recording, some while the log is still opening.
            const bool whileOpening = round % 5 == 0;
            if (!whileOpening)
                QVERIFY(recorder.waitForReadyRead(30000));
            QThread::msleep(random.bounded(0, whileOpening ? 40 : 25));
            recorder.kill(); // SIGKILL
            QVERIFY(recorder.waitForFinished());
            QCOMPARE(recorder.exitStatus(), QProcess::CrashExit);
            const QByteArray output = recorder.readAllStandardOutput();
            const QList<QByteArray> lines = output.split('\n');
            // The last piece is the text after the last newline: empty, as lines are whole.
            QCOMPARE(lines.last(), QByteArray());
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                acknowledged.insert(lines[i].toLongLong());
            if (lines.size() > 1)
                ++killedWhileRecording;
            // Nothing was ever set aside: the log never looked damaged to the next recorder.
            QVERIFY2(recorder.readAllStandardError().isEmpty(), "the recorder was told something");
        }
        QVERIFY(killedWhileRecording >= 160);

        QString integrity;
        const QSet<qint64> present = IdsIn(path, &integrity);
        QCOMPARE(integrity, QStringLiteral("ok"));
        QSet<qint64> lost = acknowledged;
        lost.subtract(present);
        QVERIFY2(lost.isEmpty(),
            qPrintable(QStringLiteral("%1 of %2 acknowledged entries lost")
                           .arg(lost.size())
                           .arg(acknowledged.size())));
        QVERIFY(QDir(folder.path())
                    .entryList({ QStringLiteral("readings-set-aside-*") }, QDir::Files)
                    .isEmpty());
    }

    void twoRecordersAtOnceBothRecord()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess first;
        QProcess second;
        for (QProcess* recorder : { &first, &second }) {
            recorder->setProgram(QStringLiteral(PYRELLE_RECORDER));
            recorder->setArguments({ folder.path() });
            recorder->start();
            QVERIFY(recorder->waitForStarted());
        }
        // Both write for a while, each waiting its turn at the lock rather than failing: a few
        // entries from each (a copy that waits for the lock may be slow to get it).
        QByteArray output[2];
        QProcess* recorders[2] = { &first, &second };
        QElapsedTimer clock;
        clock.start();
        while (
            (output[0].count('\n') < 3 || output[1].count('\n') < 3) && clock.elapsed() < 60000) {
            for (int i = 0; i < 2; ++i) {
                recorders[i]->waitForReadyRead(100);
                output[i] += recorders[i]->readAllStandardOutput();
            }
        }
        QSet<qint64> acknowledged;
        for (int i = 0; i < 2; ++i) {
            recorders[i]->kill();
            QVERIFY(recorders[i]->waitForFinished());
            QCOMPARE(recorders[i]->exitStatus(), QProcess::CrashExit); // killed, not given up
            output[i] += recorders[i]->readAllStandardOutput();
            const QList<QByteArray> lines = output[i].split('\n');
            QVERIFY(lines.size() > 2);
            for (qsizetype j = 0; j + 1 < lines.size(); ++j)
                acknowledged.insert(lines[j].toLongLong());
            QVERIFY(recorders[i]->readAllStandardError().isEmpty());
        }
        QString integrity;
        const QSet<qint64> present
            = IdsIn(QDir(folder.path()).filePath(ReadingsLog::FileName()), &integrity);
        QCOMPARE(integrity, QStringLiteral("ok"));
        QVERIFY(present.contains(acknowledged));
    }
};

} // namespace pyrelle

QTEST_GUILESS_MAIN(pyrelle::ReadingsLogKillTest)
#include "readings_log_kill_test.moc"
