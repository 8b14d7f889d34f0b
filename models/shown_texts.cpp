#include "models/shown_texts.h"

#include <array>

#include "models/vocabulary.h"

namespace pyrelle {

namespace {

    // Where a model keeps one shown result: a double (15 digits) or a single (7 digits).
    template <typename Model> struct ShownResult {
        FieldResult result;
        double Model::*wide = nullptr;
        float Model::*single = nullptr;
    };

    // A model's shown results, found by what they are without a search.
    template <typename Model, std::size_t N> struct ShownTable {
        std::array<ShownResult<Model>, N> entries;
        std::array<signed char, kFieldResultCount> index {}; // per result: its entry, or -1

        constexpr explicit ShownTable(const std::array<ShownResult<Model>, N>& shown)
            : entries(shown)
        {
            for (signed char& entry : index)
                entry = -1;
            for (std::size_t i = 0; i < N; ++i)
                index[static_cast<std::size_t>(shown[i].result)] = static_cast<signed char>(i);
        }

        const ShownResult<Model>* Find(FieldResult result) const
        {
            const int i = index[static_cast<std::size_t>(result)];
            return i < 0 ? nullptr : &entries[static_cast<std::size_t>(i)];
        }
    };

    using A = AirportWbgtResult;
    constexpr ShownTable<A, 8> kAirportShown { std::array<ShownResult<A>, 8> { {
        { FieldResult::WetBulbF, &A::wetBulbF },
        { FieldResult::WetBulbC, &A::wetBulbC },
        { FieldResult::AdjWetBulbF, &A::adjWetBulbF },
        { FieldResult::AdjWetBulbC, &A::adjWetBulbC },
        { FieldResult::AdjDryBulbF, &A::adjDryBulbF },
        { FieldResult::AdjDryBulbC, &A::adjDryBulbC },
        { FieldResult::WbgtF, &A::wbgtF },
        { FieldResult::WbgtC, &A::wbgtC },
    } } };

    using S = SlingWbgtResult;
    constexpr ShownTable<S, 6> kSlingShown { std::array<ShownResult<S>, 6> { {
        { FieldResult::DryBulbF, &S::dryBulbF },
        { FieldResult::WetBulbF, &S::wetBulbF },
        { FieldResult::RelHumidity, &S::relHumidity },
        { FieldResult::DryBulbPlusRh, &S::dryBulbPlusRh },
        { FieldResult::WbgtF, &S::wbgtF },
        { FieldResult::WbgtC, &S::wbgtC },
    } } };

    using M = MannixWbgtResult;
    constexpr ShownTable<M, 6> kMannixShown { std::array<ShownResult<M>, 6> { {
        { FieldResult::DryBulbF, nullptr, &M::dryBulbF },
        { FieldResult::WetBulbF, nullptr, &M::wetBulbF },
        { FieldResult::AdjRelHumidity, &M::adjRelHumidity },
        { FieldResult::AdjDryBulbPlusRh, &M::adjDryBulbPlusRh },
        { FieldResult::WbgtF, &M::wbgtF },
        { FieldResult::WbgtC, &M::wbgtC },
    } } };

    template <typename Model, std::size_t N>
    bool ShownNumber(
        const Model& model, const ShownTable<Model, N>& table, FieldResult result, NumberText& out)
    {
        const ShownResult<Model>* entry = table.Find(result);
        if (!entry)
            return false;
        if (entry->wide)
            WriteSignPadded(model.*entry->wide, out);
        else
            WriteSignPadded(model.*entry->single, out);
        return true;
    }

    // The hazard level a result stands for; null for any other result.
    const HazardLevel* HazardOf(const FieldCalculation& calculation, FieldResult result)
    {
        switch (result) {
        case FieldResult::WbgtRisk:
            return &calculation.wbgtRisk;
        case FieldResult::WbHazard:
            return &calculation.wbHazard;
        case FieldResult::MaxHazard:
            return &calculation.maxHazard;
        default:
            return nullptr;
        }
    }

    // A hazard level's text; false for any other result.
    bool HazardNumber(const FieldCalculation& calculation, FieldResult result, NumberText& out)
    {
        const HazardLevel* level = HazardOf(calculation, result);
        if (!level)
            return false;
        WritePlain(*level, out);
        return true;
    }

    // `model` is the calculation's own result, or null when it holds none.
    template <typename Model, std::size_t N>
    std::size_t ShownNumbers(const FieldCalculation& calculation, const Model* model,
        const ShownTable<Model, N>& table, const FieldResult* results, std::size_t count,
        NumberText* out)
    {
        for (std::size_t i = 0; i < count; ++i) {
            if (!HazardNumber(calculation, results[i], out[i])
                && !(model && ShownNumber(*model, table, results[i], out[i])))
                return i;
        }
        return count;
    }

    // The value in a double and a flag, not an optional: an optional<double> handed back through
    // several calls is stored and reloaded in halves, which stalls every row for a while.
    template <typename Model, std::size_t N>
    bool ShownValueIn(
        const Model& model, const ShownTable<Model, N>& table, FieldResult result, double& value)
    {
        const ShownResult<Model>* entry = table.Find(result);
        if (!entry)
            return false;
        const std::optional<double> shown
            = entry->wide ? ShownValue(model.*entry->wide) : ShownValue(model.*entry->single);
        if (!shown)
            return false;
        value = *shown;
        return true;
    }

    template <typename Model>
    std::optional<std::string> AsString(const Model& model, FieldResult result)
    {
        NumberText text;
        if (!ShownNumberOf(model, result, text))
            return std::nullopt;
        return text.String();
    }

} // namespace

bool ShownNumberOf(const AirportWbgtResult& r, FieldResult result, NumberText& out)
{
    return ShownNumber(r, kAirportShown, result, out);
}

bool ShownNumberOf(const SlingWbgtResult& r, FieldResult result, NumberText& out)
{
    return ShownNumber(r, kSlingShown, result, out);
}

bool ShownNumberOf(const MannixWbgtResult& r, FieldResult result, NumberText& out)
{
    return ShownNumber(r, kMannixShown, result, out);
}

bool ShownNumberOf(const FieldCalculation& calculation, FieldResult result, NumberText& out)
{
    return ShownNumbersOf(calculation, &result, 1, &out) == 1;
}

std::size_t ShownNumbersOf(const FieldCalculation& calculation, const FieldResult* results,
    std::size_t count, NumberText* out)
{
    if (calculation.airport)
        return ShownNumbers(calculation, &*calculation.airport, kAirportShown, results, count, out);
    if (calculation.sling)
        return ShownNumbers(calculation, &*calculation.sling, kSlingShown, results, count, out);
    return ShownNumbers(calculation, calculation.mannix ? &*calculation.mannix : nullptr,
        kMannixShown, results, count, out);
}

bool ReadShownValue(const FieldCalculation& calculation, FieldResult result, double& value)
{
    if (const HazardLevel* level = HazardOf(calculation, result)) {
        value = *level;
        return true;
    }
    if (calculation.airport)
        return ShownValueIn(*calculation.airport, kAirportShown, result, value);
    if (calculation.sling)
        return ShownValueIn(*calculation.sling, kSlingShown, result, value);
    if (calculation.mannix)
        return ShownValueIn(*calculation.mannix, kMannixShown, result, value);
    return false;
}

std::optional<double> ShownValueOf(const FieldCalculation& calculation, FieldResult result)
{
    double value = 0;
    if (ReadShownValue(calculation, result, value))
        return value;
    return std::nullopt;
}

std::optional<std::string> ShownTextOf(const AirportWbgtResult& r, FieldResult result)
{
    return AsString(r, result);
}

std::optional<std::string> ShownTextOf(const SlingWbgtResult& r, FieldResult result)
{
    return AsString(r, result);
}

std::optional<std::string> ShownTextOf(const MannixWbgtResult& r, FieldResult result)
{
    return AsString(r, result);
}

std::optional<std::string> ShownTextOf(const FieldCalculation& calculation, FieldResult result)
{
    return AsString(calculation, result);
}

std::vector<ShownText> ShownTexts(const FieldCalculation& calculation)
{
    const std::vector<FieldResult>& results = FieldResultsOf(calculation.source);
    std::vector<ShownText> texts;
    texts.reserve(results.size());
    NumberText text;
    for (FieldResult result : results)
        if (ShownNumberOf(calculation, result, text))
            texts.push_back({ result, text.String() });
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
