#pragma once

// Every document the program opens, by the name that is appended to the program's folder (each
// begins with "\"), and who opens it. The screens name documents only through these constants;
// the sport guidance and event recommendation documents are chosen by the engine (hazard.h,
// event_risk.h) and are listed here as well, so that the catalogue is the whole set of fifty-two.

#include <QList>
#include <QString>

namespace pyrelle {

namespace doc {
    inline const QString kDisclaimer = QStringLiteral("\\PYR Disclaimer.rtf");
    inline const QString kIntroduction = QStringLiteral("\\Intro to PYR.rtf");
    inline const QString kIndoorUse = QStringLiteral("\\Indoor Use.rtf");
    inline const QString kDewPointInfo = QStringLiteral("\\Dew Point Info.rtf");
    inline const QString kHeatIndexProblems = QStringLiteral("\\Heat Index ProblemsPaper.rtf");
    inline const QString kAirportHeatIndexToWbgt
        = QStringLiteral("\\Airport Heat Index to WBGT.rtf");
    inline const QString kNata = QStringLiteral("\\NATA Guidelines.rtf");
    inline const QString kFairfax = QStringLiteral("\\Fairfax Co. Schools.rtf");
    inline const QString kFootballTwoRule = QStringLiteral("\\Football2rulerationale.rtf");
    inline const QString kAcsm = QStringLiteral("\\ACSMGuidelines.rtf");
    inline const QString kAap = QStringLiteral("\\AmAcadPedGuidelines.rtf");
    inline const QString kNcaa = QStringLiteral("\\NCAAGuidelines.rtf");
    inline const QString kMarineCorps = QStringLiteral("\\MarineCorpsGuidelines.rtf");
    inline const QString kAustralia = QStringLiteral("\\AustraliaGuidelines.rtf");
    inline const QString kAboutWbgt = QStringLiteral("\\AboutWBGT.rtf");
    inline const QString kWbgtVariations = QStringLiteral("\\WBGT variations.rtf");
    inline const QString kTemperatureDefinitions = QStringLiteral("\\Temperature Definitions.rtf");
    inline const QString kContact = QStringLiteral("\\Contact Pyrelle.rtf");
    inline const QString kSkyDescriptions = QStringLiteral("\\Sky Descriptions.rtf");
    inline const QString kAirportHazards = QStringLiteral("\\Airport Hazards.rtf");
    inline const QString kAirportDataToWbgt
        = QStringLiteral("\\Airport Data to Playing Field WBGT.rtf");
    inline const QString kCheapPsychrometers = QStringLiteral("\\Cheap Psychrometers.rtf");
    inline const QString kBibliography = QStringLiteral("\\Bibliography.rtf");
    inline const QString kAsterisk = QStringLiteral("\\Asterisk.rtf");
    inline const QString kSmaGuidelines
        = QStringLiteral("\\Sports Medicine Australia - hot weather guidelines score4.rtf");
    // The heat-illness and sources sections that every sport and risk page names.
    inline const QString kHeatIllness = QStringLiteral("\\Heat Illness.rtf");
    inline const QString kSources = QStringLiteral("\\Sources.rtf");
} // namespace doc

// Where a document is shown.
enum class ShownIn {
    AboutPane, // the About screen's pane
    Viewer, // the document viewer
    GuidancePane, // a field calculator's guidance pane (chosen by the engine)
    EventSafetyPane, // the event safety screen's pane (chosen by the engine)
};

struct CatalogueEntry {
    QString document; // "\Name.rtf"
    QString openedBy; // the screen and the control, or the engine's choice
    ShownIn shownIn;
};

// One entry for every way a document is opened; a document opened in two ways stands twice.
const QList<CatalogueEntry>& DocumentCatalogue();

// The distinct document names of the catalogue, in catalogue order.
QStringList CatalogueDocumentNames();

} // namespace pyrelle
