#include "screen_fixture.h"

#include "screens/support/document_catalogue.h"
#include "screens/support/program_screens.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRadioButton>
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
    InstallFontSubstitutes();
    services_ = std::make_unique<ScopedServices>([this](const QString& text) { messages_ << text; },
        [this](const QString& target) { webTargets_ << target; }, folder_.path());
    // Every document of the catalogue, and no other: a screen that opened a name outside it
    // would be told the document could not be opened.
    for (const QString& document : CatalogueDocumentNames())
        WriteDocument(document);
    registry_.SetEndOfProgram([this] { ++programEnds_; });
    RegisterProgramScreens(registry_);
}

ScreenFixture::~ScreenFixture() = default;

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

void Type(QWidget* control, const QString& text)
{
    if (control == nullptr)
        return;
    control->setFocus();
    QTest::keyClicks(control, text);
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
