#include "models/field_calculation.h"

#include "models/finite.h"
#include "models/messages.h"
#include "models/shown_texts.h"
#include "models/vocabulary.h"

namespace pyrelle {

namespace {

    // A result as its shown text gives it back, read the lenient or the strict way.
    double ReadBackLenient(const FieldCalculation& calculation, FieldResult result)
    {
        return ParseLenient(ShownTextOf(calculation, result).value_or(std::string()));
    }

    std::optional<double> ReadBackStrict(const FieldCalculation& calculation, FieldResult result)
    {
        return ParseStrict(ShownTextOf(calculation, result).value_or(std::string()));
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

        const auto wbgtF = ReadBackStrict(calculation, FieldResult::WbgtF);
        const auto dryBulbF = ReadBackStrict(calculation, dryBulb);
        if (!wbgtF || !dryBulbF)
            return false;
        calculation.guidanceWbgtF = *wbgtF;
        calculation.guidanceDryBulbF = *dryBulbF;
        if (sport)
            calculation.guidance = ChooseGuidance(
                *sport, calculation.source, calculation.maxHazard, *wbgtF, *dryBulbF);
        return true;
    }

    Outcome<FieldCalculation> OutOfRange()
    {
        return detail::Refuse<FieldCalculation>(
            message::kReadingsOutOfRange, RefusedReading::Readings);
    }

    Outcome<FieldCalculation> CalculateAirport(const FieldReading& reading)
    {
        const auto model = ComputeAirportWbgt(*reading.dryBulbC, *reading.relHumidity,
            TimeValueOf(*reading.time), SkyValueOf(*reading.sky));
        if (!model)
            return Outcome<FieldCalculation>::Refused(model.Refusal(), model.Blamed());

        FieldCalculation calculation;
        calculation.source = WeatherSource::AirportData;
        calculation.airport = *model;
        // Both ratings read their values back as shown: an 82.96 °F WBGT is rated as the 83 it
        // shows. The wet-bulb hazard rates the adjusted wet bulb, not the wet bulb.
        const HazardLevel wbgtRisk = RateWbgtRisk(ReadBackLenient(calculation, FieldResult::WbgtF));
        const HazardLevel wbHazard
            = RateWbHazard(ReadBackLenient(calculation, FieldResult::AdjWetBulbF));
        if (!RateAndGuide(calculation, reading.sport, wbgtRisk, wbHazard, FieldResult::AdjDryBulbF))
            return OutOfRange();
        return calculation;
    }

    Outcome<FieldCalculation> CalculateSling(const FieldReading& reading)
    {
        const auto model
            = ComputeSlingWbgt(*reading.dryBulbC, *reading.wetBulbC, SkyValueOf(*reading.sky));
        if (!model)
            return Outcome<FieldCalculation>::Refused(model.Refusal(), model.Blamed());
        const SlingWbgtResult& r = *model;

        FieldCalculation calculation;
        calculation.source = WeatherSource::SlingPsychrometer;
        calculation.sling = r;
        // Rated on the exact values; the document rules then see the rounded WBGT.
        if (!RateAndGuide(calculation, reading.sport, RateWbgtRisk(r.wbgtExactF),
                RateWbHazard(r.wetBulbF), FieldResult::DryBulbF))
            return OutOfRange();
        return calculation;
    }

    Outcome<FieldCalculation> CalculateMannix(const FieldReading& reading)
    {
        const auto model = ComputeMannixWbgt(
            *reading.dryBulbC, *reading.wetBulbC, *reading.relHumidity, SkyValueOf(*reading.sky));
        if (!model)
            return Outcome<FieldCalculation>::Refused(model.Refusal(), model.Blamed());
        const MannixWbgtResult& r = *model;

        FieldCalculation calculation;
        calculation.source = WeatherSource::MannixDigitalPsychrometer;
        calculation.mannix = r;
        // The WBGT is rated as computed; the wet bulb as the single the instrument's value was
        // held in, compared in single precision.
        if (!RateAndGuide(calculation, reading.sport, RateWbgtRisk(r.wbgtF),
                RateWbHazard(r.wetBulbF), FieldResult::DryBulbF))
            return OutOfRange();
        return calculation;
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

std::optional<std::string> FieldCalculation::TextOf(FieldResult result) const
{
    return ShownTextOf(*this, result);
}

Outcome<FieldCalculation> CalculateField(WeatherSource source, const FieldReading& reading)
{
    if (auto missing = RefuseMissing<FieldCalculation>(FieldRequiredInputs(source), reading))
        return *std::move(missing);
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
