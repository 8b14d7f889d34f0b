#include "models/shown_texts.h"

#include "models/vocabulary.h"

namespace pyrelle {

std::optional<std::string> ShownTextOf(const AirportWbgtResult& r, FieldResult result)
{
    switch (result) {
    case FieldResult::WetBulbF:
        return FormatSignPadded(r.wetBulbF);
    case FieldResult::WetBulbC:
        return FormatSignPadded(r.wetBulbC);
    case FieldResult::AdjWetBulbF:
        return FormatSignPadded(r.adjWetBulbF);
    case FieldResult::AdjWetBulbC:
        return FormatSignPadded(r.adjWetBulbC);
    case FieldResult::AdjDryBulbF:
        return FormatSignPadded(r.adjDryBulbF);
    case FieldResult::AdjDryBulbC:
        return FormatSignPadded(r.adjDryBulbC);
    case FieldResult::WbgtF:
        return FormatSignPadded(r.wbgtF);
    case FieldResult::WbgtC:
        return FormatSignPadded(r.wbgtC);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> ShownTextOf(const SlingWbgtResult& r, FieldResult result)
{
    switch (result) {
    case FieldResult::DryBulbF:
        return FormatSignPadded(r.dryBulbF);
    case FieldResult::WetBulbF:
        return FormatSignPadded(r.wetBulbF);
    case FieldResult::RelHumidity:
        return FormatSignPadded(r.relHumidity);
    case FieldResult::DryBulbPlusRh:
        return FormatSignPadded(r.dryBulbPlusRh);
    case FieldResult::WbgtF:
        return FormatSignPadded(r.wbgtF);
    case FieldResult::WbgtC:
        return FormatSignPadded(r.wbgtC);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> ShownTextOf(const MannixWbgtResult& r, FieldResult result)
{
    switch (result) {
    case FieldResult::DryBulbF:
        return FormatSignPadded(r.dryBulbF); // a single: 7 digits
    case FieldResult::WetBulbF:
        return FormatSignPadded(r.wetBulbF); // a single: 7 digits
    case FieldResult::AdjRelHumidity:
        return FormatSignPadded(r.adjRelHumidity);
    case FieldResult::AdjDryBulbPlusRh:
        return FormatSignPadded(r.adjDryBulbPlusRh);
    case FieldResult::WbgtF:
        return FormatSignPadded(r.wbgtF);
    case FieldResult::WbgtC:
        return FormatSignPadded(r.wbgtC);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> ShownTextOf(const FieldCalculation& calculation, FieldResult result)
{
    switch (result) {
    case FieldResult::WbgtRisk:
        return FormatPlain(calculation.wbgtRisk);
    case FieldResult::WbHazard:
        return FormatPlain(calculation.wbHazard);
    case FieldResult::MaxHazard:
        return FormatPlain(calculation.maxHazard);
    default:
        break;
    }
    if (calculation.airport)
        return ShownTextOf(*calculation.airport, result);
    if (calculation.sling)
        return ShownTextOf(*calculation.sling, result);
    if (calculation.mannix)
        return ShownTextOf(*calculation.mannix, result);
    return std::nullopt;
}

std::vector<ShownText> ShownTexts(const FieldCalculation& calculation)
{
    const std::vector<FieldResult>& results = FieldResultsOf(calculation.source);
    std::vector<ShownText> texts;
    texts.reserve(results.size());
    for (FieldResult result : results)
        if (auto text = ShownTextOf(calculation, result))
            texts.push_back({ result, std::move(*text) });
    return texts;
}

std::vector<ShownText> ShownTexts(const HeatIndexWbgtResult& result)
{
    return { { FieldResult::WbgtF, FormatSignPadded(result.wbgtF) },
        { FieldResult::WbgtC, FormatPlain(result.wbgtC) } };
}

std::vector<ShownText> ShownTexts(const NwsHeatIndexResult& result)
{
    return { { FieldResult::HeatIndexC, FormatSignPadded(result.heatIndexC) } };
}

std::vector<ShownText> ShownTexts(const DewPointWbgtResult& result)
{
    return { { FieldResult::WetBulbC, FormatPlain(result.wetBulbC) },
        { FieldResult::WbgtC, FormatPlain(result.wbgtC) } };
}

} // namespace pyrelle
