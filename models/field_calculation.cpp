#include "models/field_calculation.h"

#include <utility>

#include "models/finite.h"
#include "models/messages.h"
#include "models/reading_ranges.h"
#include "models/shown_texts.h"
#include "models/vocabulary.h"

namespace pyrelle {

namespace {

    // A result as its shown text gives it back, read the lenient way (an empty text reads as 0).
    double ReadBackLenient(const FieldCalculation& calculation, FieldResult result)
    {
        double value = 0;
        ReadShownValue(calculation, result, value);
        return value;
    }

    // What every source shares after its model: the max hazard of the two ratings and the
    // guidance. `wbgtRisk` and `wbHazard` are already rated on the source's own values; the
    // document rules see the WBGT and `dryBulb` as shown, read back.
    bool RateAndGuide(FieldCalculation& calculation, std::optional<Sport> sport,
        HazardLevel wbgtRisk, HazardLevel wbHazard, FieldResult dryBulb)
    {
        calculation.wbgtRisk = wbgtRisk;
        calculation.wbHazard = wbHazard;
        calculation.maxHazard = MaxHazard(wbgtRisk, wbHazard);

        // Read the strict way: an empty text is no number, and nothing is to be shown.
        if (!ReadShownValue(calculation, FieldResult::WbgtF, calculation.guidanceWbgtF)
            || !ReadShownValue(calculation, dryBulb, calculation.guidanceDryBulbF))
            return false;
        if (sport)
            calculation.guidance = calculation.GuidanceFor(*sport).Names();
        return true;
    }

    Outcome<FieldCalculation> OutOfRange()
    {
        return detail::Refuse<FieldCalculation>(
            message::kReadingsOutOfRange, RefusedReading::Readings);
    }

    // A calculation from a model's outcome: the result kept in its `slot`, rated by `rate`
    // (the WBGT risk and the wet-bulb hazard, from the calculation), then guided on the WBGT
    // and `dryBulb` as shown.
    template <typename Model, typename Rate>
    Outcome<FieldCalculation> Calculate(const Outcome<Model>& model, WeatherSource source,
        std::optional<Model> FieldCalculation::*slot, const FieldReading& reading,
        FieldResult dryBulb, Rate rate)
    {
        if (!model)
            return Outcome<FieldCalculation>::Refused(model.Refusal(), model.Blamed());
        FieldCalculation calculation;
        calculation.source = source;
        calculation.*slot = *model;
        const auto [wbgtRisk, wbHazard] = rate(calculation);
        if (!RateAndGuide(calculation, reading.sport, wbgtRisk, wbHazard, dryBulb))
            return OutOfRange();
        return calculation;
    }

    Outcome<FieldCalculation> CalculateAirport(const FieldReading& reading)
    {
        // Both ratings read their values back as shown: an 82.96 °F WBGT is rated as the 83 it
        // shows. The wet-bulb hazard rates the adjusted wet bulb, not the wet bulb.
        return Calculate(ComputeAirportWbgt(*reading.dryBulbC, *reading.relHumidity,
                             TimeValueOf(*reading.time), SkyValueOf(*reading.sky)),
            WeatherSource::AirportData, &FieldCalculation::airport, reading,
            FieldResult::AdjDryBulbF, [](const FieldCalculation& calculation) {
                return std::pair(RateWbgtRisk(ReadBackLenient(calculation, FieldResult::WbgtF)),
                    RateWbHazard(ReadBackLenient(calculation, FieldResult::AdjWetBulbF)));
            });
    }

    Outcome<FieldCalculation> CalculateSling(const FieldReading& reading)
    {
        // Rated on the exact values; the document rules then see the rounded WBGT.
        return Calculate(
            ComputeSlingWbgt(*reading.dryBulbC, *reading.wetBulbC, SkyValueOf(*reading.sky)),
            WeatherSource::SlingPsychrometer, &FieldCalculation::sling, reading,
            FieldResult::DryBulbF, [](const FieldCalculation& calculation) {
                return std::pair(RateWbgtRisk(calculation.sling->wbgtExactF),
                    RateWbHazard(calculation.sling->wetBulbF));
            });
    }

    Outcome<FieldCalculation> CalculateMannix(const FieldReading& reading)
    {
        // The WBGT is rated as computed; the wet bulb as the single the instrument's value was
        // held in, compared in single precision.
        return Calculate(ComputeMannixWbgt(*reading.dryBulbC, *reading.wetBulbC,
                             *reading.relHumidity, SkyValueOf(*reading.sky)),
            WeatherSource::MannixDigitalPsychrometer, &FieldCalculation::mannix, reading,
            FieldResult::DryBulbF, [](const FieldCalculation& calculation) {
                return std::pair(RateWbgtRisk(calculation.mannix->wbgtF),
                    RateWbHazard(calculation.mannix->wetBulbF));
            });
    }

} // namespace

const std::vector<RequiredInput>& FieldRequiredInputs(WeatherSource source)
{
    static const std::vector<RequiredInput> kAirport {
        { FieldInput::DryBulbC, message::kEnterDryBulb },
        { FieldInput::RelHumidity, message::kEnterRelHumidity },
        { FieldInput::Time, message::kEnterTimeOfDay },
        { FieldInput::Sky, message::kEnterCloudCover },
    };
    static const std::vector<RequiredInput> kSling {
        { FieldInput::DryBulbC, message::kEnterDryBulb },
        { FieldInput::WetBulbC, message::kEnterWetBulb },
        { FieldInput::Sky, message::kEnterCloudCover },
    };
    static const std::vector<RequiredInput> kMannix {
        { FieldInput::DryBulbC, message::kEnterDryBulb },
        { FieldInput::WetBulbC, message::kEnterWetBulb },
        { FieldInput::RelHumidity, message::kEnterRelHumidity },
        { FieldInput::Sky, message::kEnterCloudCover },
    };
    switch (source) {
    case WeatherSource::AirportData:
        return kAirport;
    case WeatherSource::SlingPsychrometer:
        return kSling;
    case WeatherSource::MannixDigitalPsychrometer:
        break;
    }
    return kMannix;
}

std::optional<std::string_view> FirstMissingFieldInput(
    WeatherSource source, const FieldReading& reading)
{
    return FirstMissingInput(FieldRequiredInputs(source), reading);
}

const std::vector<FieldResult>& FieldResultsOf(WeatherSource source)
{
    using R = FieldResult;
    static const std::vector<FieldResult> kAirport { R::WetBulbF, R::WetBulbC, R::AdjWetBulbF,
        R::AdjWetBulbC, R::AdjDryBulbF, R::AdjDryBulbC, R::WbgtF, R::WbgtC, R::WbgtRisk,
        R::WbHazard, R::MaxHazard };
    static const std::vector<FieldResult> kSling { R::DryBulbF, R::WetBulbF, R::RelHumidity,
        R::DryBulbPlusRh, R::WbgtF, R::WbgtC, R::WbgtRisk, R::WbHazard, R::MaxHazard };
    static const std::vector<FieldResult> kMannix { R::DryBulbF, R::WetBulbF, R::AdjRelHumidity,
        R::AdjDryBulbPlusRh, R::WbgtF, R::WbgtC, R::WbgtRisk, R::WbHazard, R::MaxHazard };
    switch (source) {
    case WeatherSource::AirportData:
        return kAirport;
    case WeatherSource::SlingPsychrometer:
        return kSling;
    case WeatherSource::MannixDigitalPsychrometer:
        break;
    }
    return kMannix;
}

GuidanceDocuments FieldCalculation::GuidanceFor(Sport sport) const
{
    return ChooseGuidanceDocuments(sport, source, maxHazard, guidanceWbgtF, guidanceDryBulbF);
}

std::optional<std::string> FieldCalculation::TextOf(FieldResult result) const
{
    return ShownTextOf(*this, result);
}

bool FieldCalculation::NumberTextOf(FieldResult result, NumberText& out) const
{
    return ShownNumberOf(*this, result, out);
}

Outcome<FieldCalculation> CalculateField(WeatherSource source, const FieldReading& reading)
{
    if (auto missing = RefuseMissing<FieldCalculation>(FieldRequiredInputs(source), reading))
        return *std::move(missing);
    if (auto outside = RefuseOutOfRange<FieldCalculation>(FieldRequiredInputs(source), reading))
        return *std::move(outside);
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
