#include "platform/services.h"

#include "platform/emblem.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QStyleFactory>
#include <QUrl>
#include <utility>
#include <vector>

namespace pyrelle {

namespace {
    // The replaceable parts live here, one of each for the whole program; tests swap them through
    // ScopedServices and get the originals back when it goes.
    MessageSink& MessageSinkSlot()
    {
        static MessageSink sink;
        return sink;
    }

    WebTargetSink& WebTargetSinkSlot()
    {
        static WebTargetSink sink;
        return sink;
    }

    QString& AppFolderOverride()
    {
        static QString folder;
        return folder;
    }

    QString WithoutTrailingSeparator(QString folder)
    {
        // A root folder ("/") keeps its only separator.
        while (folder.size() > 1
            && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
            folder.chop(1);
        return folder;
    }
} // namespace

QString ProgramTitle() { return QStringLiteral("Pyrelle"); }

void InstallFontSubstitutes()
{
    // The screens were laid out with Windows fonts. Liberation Sans has Arial's metrics, so text
    // keeps the width the layout expects; DejaVu Sans is the Debian default behind it.
    const QStringList sansSerif { QStringLiteral("Liberation Sans"),
        QStringLiteral("DejaVu Sans") };
    for (const char* family : { "MS Sans Serif", "Arial", "Comic Sans MS", "Verdana" })
        QFont::insertSubstitutions(QString::fromLatin1(family), sansSerif);
}

void SetUpApplication(QApplication& app)
{
    // The program ends when its last screen is unloaded (ScreenRegistry), hidden screens
    // included; Qt's own rule would end it when the last visible window closes.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    app.setApplicationName(ProgramTitle());
    app.setApplicationDisplayName(ProgramTitle());
    // Ties the windows to the menu entry: its name on Wayland; on X the window class is the
    // application name, the entry's StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pyrelle.Pyrelle"));
    app.setWindowIcon(ProgramIcon());
    // Fusion honours the background colours the screens give their boxes and buttons on every
    // desktop; native styles may paint over them.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    InstallFontSubstitutes();
}

namespace {
    int g_messagesShowing = 0;

    std::vector<QPointer<QObject>>& DeletionsWaiting()
    {
        static std::vector<QPointer<QObject>> waiting;
        return waiting;
    }
} // namespace

void ShowMessage(const QString& text)
{
    ++g_messagesShowing;
    if (const MessageSink& sink = MessageSinkSlot()) {
        sink(text);
    } else {
        QMessageBox box(QMessageBox::NoIcon, ProgramTitle(), text, QMessageBox::Ok,
            QApplication::activeWindow());
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
    if (--g_messagesShowing == 0) {
        // Posted from here, the deletions run once the handler that showed the box returns.
        for (const QPointer<QObject>& object : std::exchange(DeletionsWaiting(), {}))
            if (object)
                object->deleteLater();
    }
}

void DeleteWhenNoMessageShows(QObject* object)
{
    if (g_messagesShowing == 0)
        object->deleteLater();
    else
        DeletionsWaiting().emplace_back(object);
}

MessageSink SetMessageSink(MessageSink sink)
{
    MessageSink previous = std::move(MessageSinkSlot());
    MessageSinkSlot() = std::move(sink);
    return previous;
}

void OpenWebTarget(const QString& target)
{
    if (const WebTargetSink& sink = WebTargetSinkSlot()) {
        sink(target);
        return;
    }
    // The shell's verdict is not reported: a failure shows nothing.
    QDesktopServices::openUrl(QUrl(target, QUrl::TolerantMode));
}

WebTargetSink SetWebTargetSink(WebTargetSink sink)
{
    WebTargetSink previous = std::move(WebTargetSinkSlot());
    WebTargetSinkSlot() = std::move(sink);
    return previous;
}

QString DocumentFolderFor(const QString& executableFolder, const QString& installedFolder)
{
    const QDir executable(QDir::fromNativeSeparators(executableFolder));
    if (!installedFolder.isEmpty()) {
        const QString installed = QDir::cleanPath(
            executable.absoluteFilePath(QDir::fromNativeSeparators(installedFolder)));
        if (QFileInfo(installed).isDir())
            return installed;
    }
    return QDir::cleanPath(executable.absolutePath());
}

QString DocumentFolderFor(const QString& executableFolder)
{
    return DocumentFolderFor(executableFolder, QStringLiteral(PYRELLE_INSTALLED_DOCUMENTS));
}

QString AppFolder()
{
    const QString& override = AppFolderOverride();
    const QString folder
        = override.isEmpty() ? DocumentFolderFor(QCoreApplication::applicationDirPath()) : override;
    return QDir::toNativeSeparators(WithoutTrailingSeparator(QDir::fromNativeSeparators(folder)));
}

void SetAppFolder(const QString& folder) { AppFolderOverride() = folder; }

QString DocumentPath(const QString& name)
{
    QString relative = name;
    if (relative.startsWith(QLatin1Char('\\')) || relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    const QDir folder(QDir::fromNativeSeparators(AppFolder()));
    return QDir::toNativeSeparators(folder.filePath(relative));
}

ScopedServices::ScopedServices(
    MessageSink messages, WebTargetSink webTargets, const QString& appFolder)
    : previousMessages_(SetMessageSink(std::move(messages)))
    , previousWebTargets_(SetWebTargetSink(std::move(webTargets)))
    , previousFolder_(AppFolderOverride())
{
    SetAppFolder(appFolder);
}

ScopedServices::~ScopedServices()
{
    SetMessageSink(std::move(previousMessages_));
    SetWebTargetSink(std::move(previousWebTargets_));
    SetAppFolder(previousFolder_);
}

} // namespace pyrelle
