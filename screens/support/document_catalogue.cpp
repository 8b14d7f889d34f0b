#include "screens/support/document_catalogue.h"

namespace pyrelle {

const QList<CatalogueEntry>& DocumentCatalogue()
{
    using namespace doc;
    const auto viewer = [](const QString& document, const char* openedBy) {
        return CatalogueEntry { document, QString::fromUtf8(openedBy), ShownIn::Viewer };
    };
    const auto guidance = [](const char* document) {
        return CatalogueEntry { QString::fromUtf8(document),
            QStringLiteral("field calculator Calculate (the engine's guidance choice)"),
            ShownIn::GuidancePane };
    };
    const auto recommendation = [](const char* document) {
        return CatalogueEntry { QString::fromUtf8(document),
            QStringLiteral("event safety Calculate (the engine's recommendation)"),
            ShownIn::EventSafetyPane };
    };
    static const QList<CatalogueEntry> kCatalogue {
        { kDisclaimer, QStringLiteral("start-up screen, \"Readme: Condtions of Use\""),
            ShownIn::AboutPane },
        viewer(kIntroduction, "selector, \"Introduction\""),
        viewer(kIndoorUse, "Directory calculator list, \"Indoor Use\""),
        viewer(kDewPointInfo, "dew-point screen, \"Click Here to Read About Dew Point Temp\""),
        viewer(
            kHeatIndexProblems, "NWS heat index screen, \"Click Here to Read About Heat Index\""),
        viewer(kHeatIndexProblems,
            "Directory reference list, \"Hazards of Heat Index Use in Sports\""),
        viewer(kAirportHeatIndexToWbgt, "heat-index-to-WBGT screen, \"Read About HI to WBGT\""),
        viewer(kAirportHeatIndexToWbgt,
            "Directory reference list, \"Airport Heat Index to Playing Field WBGT\""),
        viewer(kNata, "Directory guideline list, \"NATA Guidelines\""),
        viewer(kFairfax, "Directory guideline list, \"Fairfax Co. Schools\""),
        viewer(kFootballTwoRule, "Directory guideline list, \"Football 2-Rule Rationale\""),
        viewer(kAcsm, "Directory guideline list, \"Am. College of Sports Med\""),
        viewer(kAap, "Directory guideline list, \"Am. Academy of Pediatrics\""),
        viewer(kNcaa, "Directory guideline list, \"NCAA Safety/Performance\""),
        viewer(kMarineCorps, "Directory guideline list, \"US Marine Corps\""),
        viewer(kAustralia, "Directory guideline list, \"Sports Medicine Australia\""),
        viewer(kAboutWbgt, "Directory guideline list, \"About WBGT\""),
        viewer(kWbgtVariations,
            "Directory guideline and reference lists, \"Why Calculator Results Differ\""),
        viewer(kTemperatureDefinitions, "Directory reference list, \"Temperature Definitions\""),
        viewer(kContact, "Directory reference list, \"Contact Pyrelle\""),
        viewer(kSkyDescriptions, "Directory reference list, \"Sky Conditions Naming Guide\""),
        viewer(
            kAirportHazards, "Directory reference list, \"Hazards of Using Airport Weather Data\""),
        viewer(
            kAirportDataToWbgt, "Directory reference list, \"Airport Data to Playing Field WBGT\""),
        viewer(kCheapPsychrometers,
            "Directory reference list, \"Digital Psychrometer Data to WBGT\" and \"Sling "
            "Psychrometer to WBGT\""),
        viewer(kBibliography, "Directory reference list, \"General Bibliography\""),
        viewer(kAsterisk, "event safety screen, \"*\""),
        viewer(kSmaGuidelines, "event safety screen, \"View Full SMA Guidelines\""),
        recommendation("\\Risk Score  75 recommendation.rtf"),
        recommendation("\\Risk Score 66-74 recommendation.rtf"),
        recommendation("\\Risk Score 56-65 recommendation.rtf"),
        recommendation("\\Risk Score 55 and below recommendation.rtf"),
        recommendation("\\Medical Conditions.rtf"),
        guidance("\\FootballModerate.rtf"),
        guidance("\\FootballModeratelyHigh.rtf"),
        guidance("\\FootballHigh.rtf"),
        guidance("\\FootballVeryHigh.rtf"),
        guidance("\\FootballDangerous.rtf"),
        guidance("\\SoccerLow.rtf"),
        guidance("\\SoccerModerate.rtf"),
        guidance("\\SoccerHigh.rtf"),
        guidance("\\SoccerVeryHigh.rtf"),
        guidance("\\SoccerDangerous.rtf"),
        guidance("\\RunningLow.rtf"),
        guidance("\\RunningModerate.rtf"),
        guidance("\\RunningHigh.rtf"),
        guidance("\\RunningVeryHigh.rtf"),
        guidance("\\RunningDangerous.rtf"),
        guidance("\\TennisLow.rtf"),
        guidance("\\TennisHighRisk.rtf"),
        guidance("\\TennisDangerous.rtf"),
        guidance("\\BaseballLow.rtf"),
        guidance("\\BaseballHigh.rtf"),
        viewer(kHeatIllness, "Directory reference list, \"Heat illness: what to do\""),
        viewer(kSources, "Directory reference list, \"Sources\""),
    };
    return kCatalogue;
}

QStringList CatalogueDocumentNames()
{
    QStringList names;
    for (const CatalogueEntry& entry : DocumentCatalogue()) {
        if (!names.contains(entry.document))
            names << entry.document;
    }
    return names;
}

} // namespace pyrelle
