// Program folder and document paths, the message box and the shell hand-over.

#include "platform/services.h"
#include "tests/platform/platform_fixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

using namespace pyrelle;

class ServicesTest : public QObject {
    Q_OBJECT

private slots:
    void documentNameJoinsTheFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("leading backslash dropped")
            << QStringLiteral("/opt/pyrelle") << QStringLiteral("\\FootballHigh.rtf")
            << QStringLiteral("/opt/pyrelle/FootballHigh.rtf");
        QTest::newRow("blanks kept as they are")
            << QStringLiteral("/opt/pyrelle")
            << QStringLiteral("\\Risk Score  75 recommendation.rtf")
            << QStringLiteral("/opt/pyrelle/Risk Score  75 recommendation.rtf");
        QTest::newRow("folder given with a trailing separator")
            << QStringLiteral("/opt/pyrelle/") << QStringLiteral("\\PYR Disclaimer.rtf")
            << QStringLiteral("/opt/pyrelle/PYR Disclaimer.rtf");
        QTest::newRow("name without backslash")
            << QStringLiteral("/opt/pyrelle") << QStringLiteral("Asterisk.rtf")
            << QStringLiteral("/opt/pyrelle/Asterisk.rtf");
        QTest::newRow("folder with blanks")
            << QStringLiteral("/home/coach/My Programs") << QStringLiteral("\\Intro to PYR.rtf")
            << QStringLiteral("/home/coach/My Programs/Intro to PYR.rtf");
    }

    void documentNameJoinsTheFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, path);
        test::PlatformFixture fixture;
        SetAppFolder(folder);
        QCOMPARE(DocumentPath(name), QDir::toNativeSeparators(path));
        QVERIFY(!DocumentPath(name).contains(QStringLiteral("\\\\")));
    }

    void appFolderHasNoTrailingSeparator()
    {
        test::PlatformFixture fixture;
        SetAppFolder(QStringLiteral("/opt/pyrelle//"));
        QCOMPARE(AppFolder(), QStringLiteral("/opt/pyrelle"));
        SetAppFolder(QString());
        QCOMPARE(AppFolder(), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    }

    void documentFolderIsChosenFromTheExecutableFolder_data()
    {
        // Folders made under a temporary root: "dir/" a folder, any other entry an empty file.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("executableFolder");
        QTest::addColumn<QString>("installedFolder");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("installed: the data folder beside bin")
            << QStringList { QStringLiteral("usr/bin/"), QStringLiteral("usr/share/pyrelle/") }
            << QStringLiteral("usr/bin") << QStringLiteral("../share/pyrelle")
            << QStringLiteral("usr/share/pyrelle");
        QTest::newRow("built: no data folder, the documents beside the program")
            << QStringList { QStringLiteral("build/bin/"), QStringLiteral("build/share/") }
            << QStringLiteral("build/bin") << QStringLiteral("../share/pyrelle")
            << QStringLiteral("build/bin");
        QTest::newRow("a file by the data folder's name is no folder")
            << QStringList { QStringLiteral("usr/bin/"), QStringLiteral("usr/share/"),
                   QStringLiteral("usr/share/pyrelle") }
            << QStringLiteral("usr/bin") << QStringLiteral("../share/pyrelle")
            << QStringLiteral("usr/bin");
        QTest::newRow("executable folder with a trailing separator")
            << QStringList { QStringLiteral("opt/bin/"), QStringLiteral("opt/share/pyrelle/") }
            << QStringLiteral("opt/bin/") << QStringLiteral("../share/pyrelle")
            << QStringLiteral("opt/share/pyrelle");
        QTest::newRow("no data folder named")
            << QStringList { QStringLiteral("usr/bin/"), QStringLiteral("usr/share/pyrelle/") }
            << QStringLiteral("usr/bin") << QString() << QStringLiteral("usr/bin");
    }

    void documentFolderIsChosenFromTheExecutableFolder()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, executableFolder);
        QFETCH(QString, installedFolder);
        QFETCH(QString, chosen);
        QTemporaryDir root;
        const QDir rootDir(root.path());
        for (const QString& entry : entries) {
            if (entry.endsWith(QLatin1Char('/'))) {
                QVERIFY(rootDir.mkpath(entry));
            } else {
                QFile file(rootDir.filePath(entry));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        QCOMPARE(DocumentFolderFor(rootDir.filePath(executableFolder), installedFolder),
            QDir::cleanPath(rootDir.filePath(chosen)));
    }

    void installedProgramLooksInShare()
    {
        // The installation's own layout: bin/pyrelle reads share/pyrelle.
        QTemporaryDir root;
        const QDir rootDir(root.path());
        QVERIFY(rootDir.mkpath(QStringLiteral("bin")));
        QCOMPARE(DocumentFolderFor(rootDir.filePath(QStringLiteral("bin"))),
            rootDir.filePath(QStringLiteral("bin")));
        QVERIFY(rootDir.mkpath(QStringLiteral("share/pyrelle")));
        QCOMPARE(DocumentFolderFor(rootDir.filePath(QStringLiteral("bin"))),
            rootDir.filePath(QStringLiteral("share/pyrelle")));
    }

    void fixtureFolderIsTheDocumentFolderAndIsRestored()
    {
        const QString before = AppFolder();
        {
            test::PlatformFixture fixture;
            QCOMPARE(AppFolder(), QDir::toNativeSeparators(fixture.Folder()));
            const QString path
                = fixture.WriteDocument(QStringLiteral("\\Asterisk.rtf"), "{\\rtf1 x}");
            QVERIFY(QFile::exists(path));
            ShowMessage(QStringLiteral("Please Enter Dry Bulb Temp"));
            OpenWebTarget(QStringLiteral("mailto:someone@example.org"));
            QCOMPARE(
                fixture.messages, QStringList { QStringLiteral("Please Enter Dry Bulb Temp") });
            QCOMPARE(
                fixture.webTargets, QStringList { QStringLiteral("mailto:someone@example.org") });
        }
        QCOMPARE(AppFolder(), before);
    }

    void realMessageBoxHasTitleTextAndOneOkButton()
    {
        // No sink: the real modal box. It is read and closed from inside its own event loop.
        QString title;
        QString text;
        int buttons = 0;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            title = box->windowTitle();
            text = box->text();
            buttons = int(box->buttons().size());
            box->button(QMessageBox::Ok)->click();
        });
        ShowMessage(QStringLiteral("Please Enter Relative Humidity"));
        QCOMPARE(title, QStringLiteral("Pyrelle"));
        QCOMPARE(text, QStringLiteral("Please Enter Relative Humidity"));
        QCOMPARE(buttons, 1);
    }
};

PYRELLE_QTEST_MAIN(ServicesTest)
#include "services_test.moc"
