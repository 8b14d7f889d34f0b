#pragma once

// The one fixture of the window tests: offscreen platform, a fixed C locale, a message box that
// records instead of blocking, a web-target sink that records, and a temporary document folder
// standing in for the program's folder. Use PYRELLE_QTEST_MAIN in place of QTEST_MAIN, and make a
// PlatformFixture in each test function (or in init()).

#include "platform/services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace pyrelle::test {

// Before the application object exists: no window may reach a real display, numbers are
// written the C way, and one twip is 1/15 pixel as on a standard desktop.
inline void PrepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QLocale::setDefault(QLocale::c());
}

class PlatformFixture {
public:
    PlatformFixture()
        : services_([this](const QString& text) { messages.append(text); },
            [this](const QString& target) { webTargets.append(target); }, folder_.path())
    {
        QLocale::setDefault(QLocale::c());
    }

    // Messages ShowMessage was asked to show, and targets OpenWebTarget was asked to open.
    QStringList messages;
    QStringList webTargets;

    QString Folder() const { return folder_.path(); }

    // Writes a document into the folder; `name` as the program spells it ("\Name.rtf").
    QString WriteDocument(const QString& name, const QByteArray& content) const
    {
        const QString path = DocumentPath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the test document %s", qUtf8Printable(path));
        return path;
    }

private:
    QTemporaryDir folder_;
    ScopedServices services_;
};

} // namespace pyrelle::test

#define PYRELLE_QTEST_MAIN(TestObject)                                                             \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        pyrelle::test::PrepareEnvironment();                                                       \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
