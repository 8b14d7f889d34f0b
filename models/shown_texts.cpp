#include "models/shown_texts.h"

#include "models/vocabulary.h"

namespace pyrelle {

std::optional<std::string> ShownTextOf(const AirportWbgtResult& r, FieldResult result)
{
    switch (result) {
    case FieldResult::WetBulbF:
        return FormatSignPadded(r.WetBulbF);
    case FieldResult::WetBulbC:
        return FormatSignPadded(r.WetBulbC);
    case FieldResult::AdjWetBulbF:
        return FormatSignPadded(r.AdjWetBulbF);
    case FieldResult::AdjWetBulbC:
        return FormatSignPadded(r.AdjWetBulbC);
    case FieldResult::AdjDryBulbF:
        return FormatSignPadded(r.AdjDryBulbF);
    case FieldResult::AdjDryBulbC:
        return FormatSignPadded(r.AdjDryBulbC);
    case FieldResult::WbgtF:
        return FormatSignPadded(r.WbgtF);
    case FieldResult::WbgtC:
        return FormatSignPadded(r.WbgtC);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> ShownTextOf(const SlingWbgtResult& r, FieldResult result)
{
    switch (result) {
    case FieldResult::DryBulbF:
        return FormatSignPadded(r.DryBulbF);
    case FieldResult::WetBulbF:
        return FormatSignPadded(r.WetBulbF);
    case FieldResult::RelHumidity:
        return FormatSignPadded(r.RelHumidity);
    case FieldResult::DryBulbPlusRh:
        return FormatSignPadded(r.DryBulbPlusRh);
    case FieldResult::WbgtF:
        return FormatSignPadded(r.WbgtF);
    case FieldResult::WbgtC:
        return FormatSignPadded(r.WbgtC);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> ShownTextOf(const MannixWbgtResult& r, FieldResult result)
{
    switch (result) {
    case FieldResult::DryBulbF:
        return FormatSignPadded(r.DryBulbF); // a single: 7 digits
    case FieldResult::WetBulbF:
        return FormatSignPadded(r.WetBulbF); // a single: 7 digits
    case FieldResult::AdjRelHumidity:
        return FormatSignPadded(r.AdjRelHumidity);
    case FieldResult::AdjDryBulbPlusRh:
        return FormatSignPadded(r.AdjDryBulbPlusRh);
    case FieldResult::WbgtF:
        return FormatSignPadded(r.WbgtF);
    case FieldResult::WbgtC:
        return FormatSignPadded(r.WbgtC);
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
    return { { FieldResult::WbgtF, FormatSignPadded(result.WbgtF) },
        { FieldResult::WbgtC, FormatPlain(result.WbgtC) } };
}

std::vector<ShownText> ShownTexts(const NwsHeatIndexResult& result)
{
    return { { FieldResult::HeatIndexC, FormatSignPadded(result.HeatIndexC) } };
}

std::vector<ShownText> ShownTexts(const DewPointWbgtResult& result)
{
    return { { FieldResult::WetBulbC, FormatPlain(result.WetBulbC) },
        { FieldResult::WbgtC, FormatPlain(result.WbgtC) } };
}

} // namespace pyrelle
