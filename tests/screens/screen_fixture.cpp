#include "screen_fixture.h"

#include "screens/support/document_catalogue.h"
#include "screens/support/form_names.h"
#include "screens/support/program_screens.h"
#include "screens/support/temperature_setting.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace pyrelle::test {

namespace {
    QString FileName(const QString& documentName)
    {
        QString name = documentName;
        if (name.startsWith(QLatin1Char('\\')))
            name.remove(0, 1);
        return name;
    }
} // namespace

ScreenFixture::ScreenFixture()
{
    // Every result the engine writes has its box on the screen.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("has no box")));
    InstallFontSubstitutes();
    services_ = std::make_unique<ScopedServices>([this](const QString& text) { messages_ << text; },
        [this](const QString& target) { webTargets_ << target; }, folder_.path());
    // Every document of the catalogue, and no other: a screen that opened a name outside it
    // would be told the document could not be opened.
    for (const QString& document : CatalogueDocumentNames())
        WriteDocument(document);
    registry_.SetEndOfProgram([this] { ++programEnds_; });
    // The temperature unit from a settings file of the test's own, never the user's.
    TemperatureSetting::Instance().UseSettingsFile(
        QDir(folder_.path()).filePath(QStringLiteral("settings.ini")));
    RegisterProgramScreens(registry_);
}

ScreenFixture::~ScreenFixture() { TemperatureSetting::Instance().UseSettingsFile(QString()); }

std::unique_ptr<ScreenFixture> ScreenFixture::AtSelector()
{
    auto fixture = std::make_unique<ScreenFixture>();
    fixture->Registry().Show(form::kChooseSport);
    return fixture;
}

std::unique_ptr<ScreenFixture> ScreenFixture::AtDirectory()
{
    std::unique_ptr<ScreenFixture> fixture = AtSelector();
    Click(fixture->Control<QPushButton>(form::kChooseSport, QStringLiteral("cmdDirectory")));
    fixture->Settle();
    return fixture;
}

QStringList ScreenFixture::TakeMessages() { return std::exchange(messages_, {}); }

QStringList ScreenFixture::TakeWebTargets() { return std::exchange(webTargets_, {}); }

void ScreenFixture::Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ScreenFixture::WriteDocument(const QString& documentName)
{
    QString title = FileName(documentName);
    title.chop(4); // ".rtf"
    QFile file(QDir(folder_.path()).filePath(FileName(documentName)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the fixture document %s", qUtf8Printable(file.fileName()));
    file.write(QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 %1\\par "
                              "The guidance of this fixture.\\par}")
                   .arg(title)
                   .toLatin1());
}

void ScreenFixture::RemoveDocument(const QString& documentName)
{
    QFile::remove(QDir(folder_.path()).filePath(FileName(documentName)));
}

bool ScreenFixture::IsVisible(const QString& formName) const
{
    const Screen* screen = Find(formName);
    return screen != nullptr && screen->isVisible();
}

QString ScreenFixture::Text(const QString& formName, const QString& box) const
{
    if (const auto* line = Control<QLineEdit>(formName, box))
        return line->text();
    if (const auto* multi = Control<MultiLineBox>(formName, box))
        return multi->Text();
    return QStringLiteral("<no box %1 on %2>").arg(box, formName);
}

void ScreenFixture::ShowEach(const QStringList& formNames, const QStringList& except)
{
    for (const QString& name : formNames) {
        if (!except.contains(name))
            registry_.Show(name);
    }
}

Screen* ScreenFixture::OpenFieldCalculator(const QString& formName, const QString& sportOption)
{
    Click(Control<OptionButton>(form::kChooseSport, SourceOption(formName)));
    Click(Control<OptionButton>(form::kChooseSport, sportOption));
    Click(Control<QPushButton>(form::kChooseSport, QStringLiteral("cmdTableOfContents")));
    Settle();
    return Find(formName);
}

Screen* ScreenFixture::OpenFromDirectory(const QString& formName)
{
    auto* list = Control<DropDownBox>(form::kDirectory, QStringLiteral("cboChoose_Calculator"));
    if (list == nullptr || !Pick(list, DirectoryEntry(formName)))
        return nullptr;
    Settle();
    return Find(formName);
}

BoxEntry B(const char* box, const char* text)
{
    return { QString::fromLatin1(box), QString::fromUtf8(text) };
}

QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString SourceOption(const QString& formName)
{
    if (formName == form::kAirportData)
        return QStringLiteral("OptAirportData");
    if (formName == form::kMannix)
        return QStringLiteral("OptMannixDigital");
    return QStringLiteral("OptSlingPsychrometer");
}

QString DirectoryEntry(const QString& formName)
{
    if (formName == form::kAirportHICalc)
        return QStringLiteral("Heat Index to WBGT Calculator");
    if (formName == form::kHeatIndex)
        return QStringLiteral("NWS Heat Index Calculator");
    if (formName == form::kWeatherStation)
        return QStringLiteral("Weather Station");
    return QStringLiteral("Dew Point to WBGT Calculator");
}

void Type(QWidget* control, const QString& text)
{
    if (control == nullptr)
        return;
    control->setFocus();
    QTest::keyClicks(control, text);
}

void Fill(Screen* screen, const Boxes& typed, const Boxes& picked)
{
    for (const BoxEntry& entry : typed)
        Type(screen->Control<QLineEdit>(entry.box), entry.text);
    for (const BoxEntry& entry : picked)
        QVERIFY2(Pick(screen->Control<DropDownBox>(entry.box), entry.text),
            qPrintable(entry.box + QLatin1Char('=') + entry.text));
}

void Click(QAbstractButton* button)
{
    if (button == nullptr)
        return;
    // An option button takes clicks on its circle and caption, which begin at its left edge.
    const QPoint point = qobject_cast<QRadioButton*>(button) != nullptr
        ? QPoint(8, button->height() / 2)
        : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, point);
}

bool Pick(DropDownBox* list, const QString& entry)
{
    if (list == nullptr)
        return false;
    const int index = list->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    list->showPopup();
    QAbstractItemView* view = list->view();
    const QRect item = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    return true;
}

QString ShownDocument(const RichTextPane* pane)
{
    return pane != nullptr ? pane->Text().section(QLatin1Char('\n'), 0, 0) : QString();
}

} // namespace pyrelle::test
