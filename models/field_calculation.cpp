#include "models/field_calculation.h"

#include <cstddef>
#include <utility>

#include "models/finite.h"
#include "models/vocabulary.h"

namespace pyrelle {

namespace {

    // The hazard boxes of a screen; the digital psychrometer's spells its
    // wet-bulb hazard box differently.
    std::string_view WbHazardBox(WeatherSource source)
    {
        return source == WeatherSource::MannixDigitalPsychrometer ? "txtWbHazard" : "txtWBHazard";
    }

    // The model's texts, with room for the three ratings after them; moved in, not copied.
    template <std::size_t N>
    void WriteModelTexts(FieldCalculation& calculation, BoxText (&&texts)[N])
    {
        calculation.written.reserve(N + 3);
        for (BoxText& text : texts)
            calculation.written.push_back(std::move(text));
    }

    // What every source shares after its model: the ratings written as digits,
    // the max hazard formed from those digits read back, and the guidance.
    // `wbgtRisk` and `wbHazard` are already rated on the source's own inputs.
    bool RateAndGuide(FieldCalculation& calculation, const std::string& sport, HazardLevel wbgtRisk,
        HazardLevel wbHazard, std::string_view wbgtBox, std::string_view dryBulbBox)
    {
        const std::string wbgtRiskText = FormatPlain(wbgtRisk);
        const std::string wbHazardText = FormatPlain(wbHazard);
        calculation.written.push_back({ "txtWBGTRisk", wbgtRiskText, FieldResult::WbgtRisk });
        calculation.written.push_back(
            { WbHazardBox(calculation.source), wbHazardText, FieldResult::WbHazard });

        // The max hazard is formed from the two boxes as written.
        const HazardLevel maxHazard
            = MaxHazard(static_cast<HazardLevel>(ParseLenient(wbgtRiskText)),
                static_cast<HazardLevel>(ParseLenient(wbHazardText)));
        const std::string maxHazardText = FormatPlain(maxHazard);
        calculation.written.push_back({ "txtMaxHazard", maxHazardText, FieldResult::MaxHazard });
        calculation.wbgtRisk = wbgtRisk;
        calculation.wbHazard = wbHazard;
        calculation.maxHazard = maxHazard;

        // The document rules see the WBGT and dry bulb as their hidden boxes hold them.
        const auto wbgtF = ParseStrict(*calculation.TextOf(wbgtBox));
        const auto dryBulbF = ParseStrict(*calculation.TextOf(dryBulbBox));
        if (!wbgtF || !dryBulbF)
            return false;
        calculation.guidanceWbgtF = *wbgtF;
        calculation.guidanceDryBulbF = *dryBulbF;
        calculation.guidance
            = ChooseGuidance(sport, calculation.source, maxHazardText, *wbgtF, *dryBulbF);
        return true;
    }

    Outcome<FieldCalculation> CalculateAirport(const FieldReading& reading)
    {
        const auto model
            = ComputeAirportWbgt(ParseLenient(reading.dryBulbC), ParseLenient(reading.relHumidity),
                ParseLenient(reading.time), ParseLenient(reading.sky));
        if (!model)
            return Outcome<FieldCalculation>::Refused(model.refusal(), model.blamed());
        const AirportWbgtResult& r = *model;

        FieldCalculation calculation;
        calculation.source = WeatherSource::AirportData;
        calculation.airport = r;
        WriteModelTexts(calculation,
            {
                { "txtTempWB", FormatSignPadded(r.WetBulbF), FieldResult::WetBulbF },
                { "txtTempWB_C", FormatSignPadded(r.WetBulbC), FieldResult::WetBulbC },
                { "txtAdjWB", FormatSignPadded(r.AdjWetBulbF), FieldResult::AdjWetBulbF },
                { "txtAdjWB_C", FormatSignPadded(r.AdjWetBulbC), FieldResult::AdjWetBulbC },
                { "txtAdjDB", FormatSignPadded(r.AdjDryBulbF), FieldResult::AdjDryBulbF },
                { "txtAdjDB_C", FormatSignPadded(r.AdjDryBulbC), FieldResult::AdjDryBulbC },
                { "txtWBGT", FormatSignPadded(r.WbgtF), FieldResult::WbgtF },
                { "txtWBGT_C", FormatSignPadded(r.WbgtC), FieldResult::WbgtC },
            });
        // Both ratings read their inputs back from the hidden boxes: an 82.96 °F
        // WBGT is rated as the 83 it shows.
        const HazardLevel wbgtRisk = RateWbgtRisk(ParseLenient(*calculation.TextOf("txtWBGT")));
        // Rated on the adjusted wet bulb, not the wet bulb shown above it.
        const HazardLevel wbHazard = RateWbHazard(ParseLenient(*calculation.TextOf("txtAdjWB")));
        if (!RateAndGuide(calculation, reading.sport, wbgtRisk, wbHazard, "txtWBGT", "txtAdjDB"))
            return detail::Refuse<FieldCalculation>(
                message::kReadingsOutOfRange, RefusedReading::Readings);
        return calculation;
    }

    Outcome<FieldCalculation> CalculateSling(const FieldReading& reading)
    {
        const auto model = ComputeSlingWbgt(ParseLenient(reading.dryBulbC),
            ParseLenient(reading.wetBulbC), ParseLenient(reading.sky));
        if (!model)
            return Outcome<FieldCalculation>::Refused(model.refusal(), model.blamed());
        const SlingWbgtResult& r = *model;

        FieldCalculation calculation;
        calculation.source = WeatherSource::SlingPsychrometer;
        calculation.sling = r;
        WriteModelTexts(calculation,
            {
                { "txtTempDB", FormatSignPadded(r.DryBulbF), FieldResult::DryBulbF },
                { "txtTempWB", FormatSignPadded(r.WetBulbF), FieldResult::WetBulbF },
                { "txtRH", FormatSignPadded(r.RelHumidity), FieldResult::RelHumidity },
                { "txtDryBulbplusRelHum", FormatSignPadded(r.DryBulbPlusRh),
                    FieldResult::DryBulbPlusRh },
                { "txtWBGT", FormatSignPadded(r.WbgtF), FieldResult::WbgtF },
                { "txtWBGT_C", FormatSignPadded(r.WbgtC), FieldResult::WbgtC },
            });
        // Rated on the exact values; the document rules then see the rounded WBGT.
        if (!RateAndGuide(calculation, reading.sport, RateWbgtRisk(r.WbgtExactF),
                RateWbHazard(r.WetBulbF), "txtWBGT", "txtTempDB"))
            return detail::Refuse<FieldCalculation>(
                message::kReadingsOutOfRange, RefusedReading::Readings);
        return calculation;
    }

    Outcome<FieldCalculation> CalculateMannix(const FieldReading& reading)
    {
        const auto model = ComputeMannixWbgt(
            reading.dryBulbC, reading.wetBulbC, reading.relHumidity, reading.sky);
        if (!model)
            return Outcome<FieldCalculation>::Refused(model.refusal(), model.blamed());
        const MannixWbgtResult& r = *model;

        FieldCalculation calculation;
        calculation.source = WeatherSource::MannixDigitalPsychrometer;
        calculation.mannix = r;
        WriteModelTexts(calculation,
            {
                { "txtTempDB", r.DryBulbFText, FieldResult::DryBulbF },
                { "txtTempWB", r.WetBulbFText, FieldResult::WetBulbF },
                { "txtAdjRH", r.AdjRelHumidityText, FieldResult::AdjRelHumidity },
                { "txtAdjDBplusRH_C", r.AdjDryBulbPlusRhText, FieldResult::AdjDryBulbPlusRh },
                { "txtWBGT", r.WbgtFText, FieldResult::WbgtF },
                { "txtWBGT_C", r.WbgtCText, FieldResult::WbgtC },
            });
        // The WBGT is rated as computed; the wet bulb as the single the
        // instrument's value was held in, compared in single precision.
        if (!RateAndGuide(calculation, reading.sport, RateWbgtRisk(r.WbgtF),
                RateWbHazard(r.WetBulbF), "txtWBGT", "txtTempDB"))
            return detail::Refuse<FieldCalculation>(
                message::kReadingsOutOfRange, RefusedReading::Readings);
        return calculation;
    }

} // namespace

const std::string& FieldReading::Of(FieldInput input) const
{
    switch (input) {
    case FieldInput::DryBulbC:
        return dryBulbC;
    case FieldInput::WetBulbC:
        return wetBulbC;
    case FieldInput::RelHumidity:
        return relHumidity;
    case FieldInput::Time:
        return time;
    case FieldInput::Sky:
        break;
    }
    return sky;
}

const std::vector<FieldRequiredInput>& FieldRequiredInputs(WeatherSource source)
{
    static const std::vector<FieldRequiredInput> airport {
        { FieldInput::DryBulbC, "txtTempDB_C", message::kEnterDryBulb },
        { FieldInput::RelHumidity, "txtRH", message::kEnterRelHumidity },
        { FieldInput::Time, "txtTime", message::kEnterTimeOfDay },
        { FieldInput::Sky, "txtSky", message::kEnterCloudCover },
    };
    static const std::vector<FieldRequiredInput> sling {
        { FieldInput::DryBulbC, "txtTempDB_C", message::kEnterDryBulb },
        { FieldInput::WetBulbC, "txtTempWB_C", message::kEnterWetBulb },
        { FieldInput::Sky, "txtSky", message::kEnterCloudCover },
    };
    static const std::vector<FieldRequiredInput> mannix {
        { FieldInput::DryBulbC, "txtTempDB_C", message::kEnterDryBulb },
        { FieldInput::WetBulbC, "txtTempWB_C", message::kEnterWetBulb },
        { FieldInput::RelHumidity, "txtRH", message::kEnterRelHumidity },
        { FieldInput::Sky, "txtSky", message::kEnterCloudCover },
    };
    switch (source) {
    case WeatherSource::AirportData:
        return airport;
    case WeatherSource::SlingPsychrometer:
        return sling;
    case WeatherSource::MannixDigitalPsychrometer:
        break;
    }
    return mannix;
}

std::optional<std::string_view> FirstMissingFieldInput(
    WeatherSource source, const FieldReading& reading)
{
    for (const auto& required : FieldRequiredInputs(source))
        if (reading.Of(required.input).empty())
            return required.message;
    return std::nullopt;
}

std::optional<std::string_view> FieldCalculation::TextOf(std::string_view box) const
{
    for (const auto& entry : written)
        if (entry.box == box)
            return std::string_view(entry.text);
    return std::nullopt;
}

std::optional<std::string_view> FieldCalculation::TextOf(FieldResult result) const
{
    for (const auto& entry : written)
        if (entry.result == result)
            return std::string_view(entry.text);
    return std::nullopt;
}

Outcome<FieldCalculation> CalculateField(WeatherSource source, const FieldReading& reading)
{
    switch (source) {
    case WeatherSource::AirportData:
        return CalculateAirport(reading);
    case WeatherSource::SlingPsychrometer:
        return CalculateSling(reading);
    case WeatherSource::MannixDigitalPsychrometer:
        break;
    }
    return CalculateMannix(reading);
}

} // namespace pyrelle
