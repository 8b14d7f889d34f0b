#include "screens/directory_screen.h"

#include "platform/controls.h"
#include "platform/screen_registry.h"
#include "screens/readme_viewer_screen.h"
#include "screens/support/close_lists.h"
#include "screens/support/document_catalogue.h"
#include "screens/support/form_names.h"

#include <QPushButton>
#include <optional>
#include <vector>

namespace pyrelle {

namespace {
    // What an entry of a list does: show a screen, or open a document in the viewer.
    struct DirectoryEntry {
        QString entry;
        std::optional<QString> screen;
        DocumentOpening document;
    };

    DirectoryEntry ShowScreen(const char16_t* entry, const QString& formName)
    {
        return { QString::fromUtf16(entry), formName, {} };
    }

    DirectoryEntry OpenDocument(
        const char16_t* entry, const QString& document, ViewerLinks links = ViewerLinks::None)
    {
        // The Directory sets no ReturnLocator, so the viewer's Back comes back here.
        return { QString::fromUtf16(entry), std::nullopt, { document, std::nullopt, links } };
    }

    // An entry that does nothing when chosen.
    DirectoryEntry Prompt(const char16_t* entry) { return { QString::fromUtf16(entry), {}, {} }; }

    // Each list's entries top to bottom, with what choosing one does. A chosen entry's text is
    // compared with the entries and the equal one acts; within a list every text is different.
    const std::vector<DirectoryEntry>& CalculatorEntries()
    {
        static const std::vector<DirectoryEntry> kEntries {
            Prompt(u"Choose Calculator"),
            ShowScreen(u"Heat Index to WBGT Calculator", form::kAirportHICalc),
            ShowScreen(u"Dew Point to WBGT Calculator", form::kDPtoWBGT),
            ShowScreen(u"NWS Heat Index Calculator", form::kHeatIndex),
            OpenDocument(u"Indoor Use", doc::kIndoorUse),
            ShowScreen(u"Event Safety Calculator", form::kEventSafety),
            ShowScreen(u"Weather Station", form::kWeatherStation),
            ShowScreen(u"Day Plan", form::kDayPlan),
            ShowScreen(u"Readings Log", form::kReadingsLog),
        };
        return kEntries;
    }

    const std::vector<DirectoryEntry>& GuidelineEntries()
    {
        static const std::vector<DirectoryEntry> kEntries {
            OpenDocument(u"NATA Guidelines", doc::kNata, ViewerLinks::Nata),
            OpenDocument(u"Fairfax Co. Schools", doc::kFairfax),
            OpenDocument(u"Football 2-Rule Rationale", doc::kFootballTwoRule),
            OpenDocument(u"Am. College of Sports Med", doc::kAcsm),
            OpenDocument(u"Am. Academy of Pediatrics", doc::kAap),
            OpenDocument(u"NCAA Safety/Performance", doc::kNcaa),
            OpenDocument(u"US Marine Corps", doc::kMarineCorps),
            OpenDocument(u"Sports Medicine Australia", doc::kAustralia, ViewerLinks::Australia),
            OpenDocument(u"About WBGT", doc::kAboutWbgt),
            OpenDocument(u"Why Calculator Results Differ", doc::kWbgtVariations),
        };
        return kEntries;
    }

    const std::vector<DirectoryEntry>& ReferenceEntries()
    {
        static const std::vector<DirectoryEntry> kEntries {
            OpenDocument(u"Temperature Definitions", doc::kTemperatureDefinitions),
            OpenDocument(u"Contact Pyrelle", doc::kContact, ViewerLinks::Contact),
            OpenDocument(u"Hazards of Heat Index Use in Sports", doc::kHeatIndexProblems),
            OpenDocument(u"Sky Conditions Naming Guide", doc::kSkyDescriptions),
            OpenDocument(u"Hazards of Using Airport Weather Data", doc::kAirportHazards),
            OpenDocument(u"Airport Data to Playing Field WBGT", doc::kAirportDataToWbgt),
            OpenDocument(u"Airport Heat Index to Playing Field WBGT", doc::kAirportHeatIndexToWbgt),
            OpenDocument(u"Digital Psychrometer Data to WBGT", doc::kCheapPsychrometers),
            OpenDocument(u"Sling Psychrometer to WBGT", doc::kCheapPsychrometers),
            OpenDocument(u"Why Calculator Results Differ", doc::kWbgtVariations),
            OpenDocument(u"General Bibliography", doc::kBibliography),
            OpenDocument(u"Heat illness: what to do", doc::kHeatIllness),
            OpenDocument(u"Sources", doc::kSources),
        };
        return kEntries;
    }

    QStringList ItemsOf(const std::vector<DirectoryEntry>& entries)
    {
        QStringList items;
        for (const DirectoryEntry& entry : entries)
            items << entry.entry;
        return items;
    }

    // A list's click handling: nothing with no entry selected, else the first equal entry acts.
    void ActOnChoice(const DropDownBox& list, const std::vector<DirectoryEntry>& entries)
    {
        const int index = list.ListIndex();
        if (index < 0)
            return;
        const QString chosen = list.ItemText(index);
        for (const DirectoryEntry& entry : entries) {
            if (entry.entry != chosen)
                continue;
            if (entry.screen)
                screens::Show(*entry.screen);
            else if (!entry.document.document.isEmpty())
                ReadMeViewerScreen::Open(entry.document);
            return;
        }
    }
} // namespace

DirectoryScreen::DirectoryScreen()
    : Screen(form::kDirectory)
{
    SetUpWindow(WindowSpec(QStringLiteral("Directory"), 9375, 5925)
                    .Sizable()
                    .MinimizeButton()
                    .Font({ QStringLiteral("MS Sans Serif"), 12, true }));

    const FontSpec contentsFont { QStringLiteral("MS Sans Serif"), 9.75, true };
    BuildControls(*this,
        {
            ctl::Rectangle(QStringLiteral("shpCalculators"), { 120, 120, 9135, 1335 }),
            ctl::Rectangle(QStringLiteral("shpGuidelines"), { 120, 1680, 9135, 1575 }),
            ctl::Rectangle(QStringLiteral("shpReferences"), { 120, 3480, 9135, 1815 }),
            ctl::DropDownList(QStringLiteral("cboChoose_Calculator"), { 240, 240, 8895, 420 },
                ItemsOf(CalculatorEntries()))
                .Accessible(QStringLiteral("Calculators"))
                .NumericKeys()
                .Into(ui_.cboChoose_Calculator),
            ctl::Label(QStringLiteral("lblChooseCalcContents"),
                QStringLiteral("Contents: Airport Heat Index to WBGT Calculator - Airport Dew "
                               "Point to WBGT Calculator - Heat Index Calculator - Indoor Use - "
                               "Event Safety Calculator"),
                { 240, 720, 8895, 615 })
                .Border()
                .Align(Qt::AlignCenter)
                .Font(contentsFont),
            ctl::DropDownCombo(QStringLiteral("cboGuidelines"), QStringLiteral("Choose Guideline"),
                { 240, 1800, 8895, 420 }, ItemsOf(GuidelineEntries()))
                .Accessible(QStringLiteral("Guidelines"))
                .ListKeys()
                .Into(ui_.cboGuidelines),
            ctl::Label(QStringLiteral("lblChooseGuidelinesContent"),
                QStringLiteral("Contents: NATA - Fairfax Co. Schools - Football: 2-Rule Rationale "
                               "- Am. College of Sports Medicine - Am. Academy of Pediatrics - "
                               "NCAA Safety/Performance - US Marine Corps - Sports Medicine "
                               "Australia - About WBGT - Why Calc Results Vary"),
                { 240, 2280, 8895, 855 })
                .Border()
                .Align(Qt::AlignCenter)
                .Font(contentsFont),
            ctl::DropDownCombo(QStringLiteral("cboReferences"),
                QStringLiteral("Choose Reference or Contact"), { 240, 3600, 8895, 420 },
                ItemsOf(ReferenceEntries()))
                .Accessible(QStringLiteral("References"))
                .ListKeys()
                .Into(ui_.cboReferences),
            ctl::Label(QStringLiteral("lblChooseReferenceContents"),
                QStringLiteral("Contents: Temperature Definitions - Contact Pyrelle - Hazards of "
                               "Heat Index Use in Sports - Sky Conditions Naming Guide - Hazards "
                               "of Using Airport Weather Data - Airport Data to Playing Field "
                               "WBGT - Airport Heat Index to Playing Field WBGT - Digital "
                               "Psychrometer Data to WBGT - Sling Psychrometer to WBGT"),
                { 240, 4080, 8895, 1095 })
                .Border()
                .Align(Qt::AlignCenter)
                .Font(contentsFont),
            ctl::Button(QStringLiteral("cmdBack"), QStringLiteral("Back to Sport Selector"),
                { 5880, 5450, 3255, 375 })
                .Into(ui_.cmdBack),
        });

    // Each choice opens a screen or a document: the arrow keys browse, Enter or a click opens.
    for (DropDownBox* list : { ui_.cboChoose_Calculator, ui_.cboGuidelines, ui_.cboReferences })
        list->SetArrowsBrowse(true);
    connect(ui_.cboChoose_Calculator, &DropDownBox::Click, this, [this] { ChooseCalculator(); });
    connect(ui_.cboGuidelines, &DropDownBox::Click, this, [this] { ChooseGuideline(); });
    connect(ui_.cboReferences, &DropDownBox::Click, this, [this] { ChooseReference(); });
    connect(ui_.cmdBack, &QPushButton::clicked, this, [this] { BackToSelector(); });
}

void DirectoryScreen::ShowFromSelector()
{
    ui_.cboChoose_Calculator->SetListIndex(0);
    ui_.cmdBack->setFocus();
}

void DirectoryScreen::ChooseCalculator()
{
    ActOnChoice(*ui_.cboChoose_Calculator, CalculatorEntries());
}

void DirectoryScreen::ChooseGuideline() { ActOnChoice(*ui_.cboGuidelines, GuidelineEntries()); }

void DirectoryScreen::ChooseReference() { ActOnChoice(*ui_.cboReferences, ReferenceEntries()); }

void DirectoryScreen::BackToSelector()
{
    screens::Show(form::kChooseSport);
    // The document viewer refuses while in use; the event safety screen is not in the list.
    closes::CloseAll(closes::kBackToSelector);
}

} // namespace pyrelle
