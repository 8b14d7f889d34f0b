#include "models/station_wbgt.h"

#include <cmath>

#include "models/finite.h"
#include "models/messages.h"
#include "models/vocabulary.h"

namespace pyrelle {

namespace {

    constexpr double kPi = 3.14159265358979323846;
    constexpr double kKelvin = 273.15;

    // Air and water vapour.
    constexpr double kStefanBoltzmann = 5.6696e-8; // W/(m² K⁴)
    constexpr double kHeatCapacityAir = 1003.5; // J/(kg K)
    constexpr double kMolarMassAir = 28.97;
    constexpr double kMolarMassWater = 18.015;
    constexpr double kGasConstant = 8314.34; // J/(kmol K)
    constexpr double kGasConstantAir = kGasConstant / kMolarMassAir;
    constexpr double kPrandtl = kHeatCapacityAir / (kHeatCapacityAir + 1.25 * kGasConstantAir);
    constexpr double kPsychrometricRatio = kHeatCapacityAir * kMolarMassAir / kMolarMassWater;

    // The wick, the globe and the ground.
    constexpr double kWickEmissivity = 0.95;
    constexpr double kWickAlbedo = 0.4;
    constexpr double kWickDiameter = 0.007; // m
    constexpr double kWickLength = 0.0254; // m
    constexpr double kGlobeEmissivity = 0.95;
    constexpr double kGlobeAlbedo = 0.05;
    constexpr double kGlobeDiameter = 0.0508; // m
    constexpr double kGroundEmissivity = 0.999;
    constexpr double kGroundAlbedo = 0.45;

    // The sun and the wind.
    constexpr double kSolarConstant = 1367; // W/m²
    constexpr double kMinCosZenith = 0.00873; // the sun's centre 0.5° above the horizon
    constexpr double kMaxClearness = 0.85; // irradiance over that at the top of the atmosphere
    constexpr double kReferenceHeight = 2.0; // m
    constexpr double kCalmWind = 0.13; // m/s

    // The solver.
    constexpr double kTolerance = 1e-4; // K: the last Newton step; the root is then known to 1e-5 K
    constexpr int kMaxSteps = 60;

    // A balance's residual at a temperature and its slope there (the slope may leave out the
    // slow change of the air's properties with the film temperature: it only steers the steps).
    struct Residual {
        double value;
        double slope;
    };

    // The one solver: the root of an increasing function, by Newton's steps from `guess`, each
    // kept inside the bracket that the values seen so far close in on [low, high]; a step that
    // would leave the bracket halves it instead. Done when a Newton step moves less than
    // kTolerance. Nothing when that does not happen within kMaxSteps (the root outside
    // [low, high], or the function not a number).
    template <typename Balance>
    std::optional<double> SolveIncreasing(Balance balance, double guess, double low, double high)
    {
        double x = guess;
        for (int step = 0; step < kMaxSteps; ++step) {
            const Residual r = balance(x);
            if (!std::isfinite(r.value))
                return std::nullopt;
            if (r.value == 0)
                return x;
            if (r.value < 0)
                low = x;
            else
                high = x;
            const double newton = r.slope > 0 ? x - r.value / r.slope : low - 1;
            if (newton > low && newton < high) {
                if (std::fabs(newton - x) < kTolerance)
                    return newton;
                x = newton;
            } else {
                x = 0.5 * (low + high);
            }
        }
        return std::nullopt;
    }

    // Saturation vapour pressure over water, hPa, at a temperature in kelvin (Buck 1981, with
    // the factor 1.004 for moist air).
    double SaturationPressure(double kelvin)
    {
        const double celsius = kelvin - kKelvin;
        return 1.004 * 6.1121 * std::exp(17.502 * celsius / (celsius + 240.97));
    }

    // The slope of SaturationPressure, hPa/K, given its value.
    double SaturationSlope(double kelvin, double saturationHpa)
    {
        const double shifted = kelvin - kKelvin + 240.97;
        return saturationHpa * 17.502 * 240.97 / (shifted * shifted);
    }

    // The temperature in kelvin at which the saturation pressure is `pressureHpa`.
    double SaturationTemperature(double pressureHpa)
    {
        const double z = std::log(pressureHpa / (1.004 * 6.1121));
        return kKelvin + 240.97 * z / (17.502 - z);
    }

    // Air's viscosity, kg/(m s), at a temperature in kelvin.
    // The collision integral of air's molecules, linear over the range of weather.
    double CollisionIntegral(double kelvin)
    {
        constexpr double kEnergyOverBoltzmann = 97.0; // K
        return (kelvin / kEnergyOverBoltzmann - 2.9) / 0.4 * -0.034 + 1.048;
    }

    double Viscosity(double kelvin)
    {
        constexpr double kCollisionDiameter = 3.617; // Å
        return 2.6693e-6 * std::sqrt(kMolarMassAir * kelvin)
            / (kCollisionDiameter * kCollisionDiameter * CollisionIntegral(kelvin));
    }

    double ThermalConductivity(double viscosity)
    {
        return (kHeatCapacityAir + 1.25 * kGasConstantAir) * viscosity;
    }

    // Diffusivity of water vapour in air, m²/s, from the critical points of air and water.
    double Diffusivity(double kelvin, double pressureHpa)
    {
        constexpr double kCriticalPressureAir = 36.4; // atm
        constexpr double kCriticalPressureWater = 218.0;
        constexpr double kCriticalTemperatureAir = 132.0; // K
        constexpr double kCriticalTemperatureWater = 647.3;
        static const double kFactor = 3.640e-4
            * std::cbrt(kCriticalPressureAir * kCriticalPressureWater)
            * std::pow(kCriticalTemperatureAir * kCriticalTemperatureWater, 5.0 / 12)
            * std::sqrt(1 / kMolarMassAir + 1 / kMolarMassWater) * 1e-4;
        static const double kCriticalMean
            = std::sqrt(kCriticalTemperatureAir * kCriticalTemperatureWater);
        return kFactor * std::pow(kelvin / kCriticalMean, 2.334) / (pressureHpa / 1013.25);
    }

    // Heat of evaporation of water, J/kg, at a temperature in kelvin.
    double HeatOfEvaporation(double kelvin) { return (313.15 - kelvin) / 30 * -71100 + 2.4073e6; }

    double AirDensity(double kelvin, double pressureHpa)
    {
        return pressureHpa * 100 / (kGasConstantAir * kelvin);
    }

    double ReynoldsNumber(
        double kelvin, double pressureHpa, double wind, double diameter, double viscosity)
    {
        return wind * AirDensity(kelvin, pressureHpa) * diameter / viscosity;
    }

    // Convection from a sphere, W/(m² K).
    double SphereConvection(double kelvin, double pressureHpa, double wind)
    {
        static const double kPrandtlCubeRoot = std::cbrt(kPrandtl);
        const double viscosity = Viscosity(kelvin);
        const double reynolds
            = ReynoldsNumber(kelvin, pressureHpa, wind, kGlobeDiameter, viscosity);
        const double nusselt = 2.0 + 0.6 * std::sqrt(reynolds) * kPrandtlCubeRoot;
        return nusselt * ThermalConductivity(viscosity) / kGlobeDiameter;
    }

    // Convection from a cylinder across the wind, W/(m² K).
    double CylinderConvection(double kelvin, double pressureHpa, double wind, double viscosity)
    {
        static const double kPrandtlFactor = std::pow(kPrandtl, 0.44);
        const double reynolds = ReynoldsNumber(kelvin, pressureHpa, wind, kWickDiameter, viscosity);
        const double nusselt = 0.281 * std::pow(reynolds, 0.6) * kPrandtlFactor;
        return nusselt * ThermalConductivity(viscosity) / kWickDiameter;
    }

    // The stability class, 1 (A, very unstable) to 6 (F), by day from the irradiance and the
    // wind; at night the neutral D.
    int StabilityClass(bool daytime, double wind, double solarWm2)
    {
        if (!daytime)
            return 4;
        static constexpr int kClasses[5][4] = {
            // irradiance ≥ 925, ≥ 675, ≥ 175, below
            { 1, 1, 2, 4 }, // wind < 2 m/s
            { 1, 2, 3, 4 }, // < 3
            { 2, 2, 3, 4 }, // < 5
            { 3, 3, 4, 4 }, // < 6
            { 3, 4, 4, 4 }, // 6 and over
        };
        const int column = solarWm2 >= 925 ? 0 : solarWm2 >= 675 ? 1 : solarWm2 >= 175 ? 2 : 3;
        const int row = wind >= 6 ? 4 : wind >= 5 ? 3 : wind >= 3 ? 2 : wind >= 2 ? 1 : 0;
        return kClasses[row][column];
    }

    double WindAt2m(double wind, double heightM, int stabilityClass, bool urban)
    {
        static constexpr double kUrban[6] = { 0.15, 0.15, 0.20, 0.25, 0.30, 0.30 };
        static constexpr double kRural[6] = { 0.07, 0.07, 0.10, 0.15, 0.35, 0.55 };
        const double exponent = (urban ? kUrban : kRural)[stabilityClass - 1];
        const double atReference = heightM == kReferenceHeight
            ? wind
            : wind * std::pow(kReferenceHeight / heightM, exponent);
        return std::fmax(atReference, kCalmWind);
    }

    // What the balances share for one reading.
    struct Surroundings {
        double airK;
        double pressureHpa;
        double wind; // at 2 m
        double vapourHpa;
        double longwave; // ½ (sky + ground) emitted σ-less: ½ (ε_sky + ε_ground) T⁴, K⁴
        double solarWm2; // as the model counts it
        double direct; // fraction of the irradiance in the direct beam
        double cosZenith;
    };

    std::optional<double> SolveGlobe(const Surroundings& s)
    {
        double sunTerm = 1 + kGroundAlbedo;
        if (s.direct > 0)
            sunTerm += s.direct * (1 / (2 * s.cosZenith) - 1);
        const double heating = s.longwave
            + s.solarWm2 / (2 * kStefanBoltzmann * kGlobeEmissivity) * (1 - kGlobeAlbedo) * sunTerm;
        const auto balance = [&s, heating](double globeK) {
            const double film = 0.5 * (globeK + s.airK);
            const double convection = SphereConvection(film, s.pressureHpa, s.wind)
                / (kStefanBoltzmann * kGlobeEmissivity);
            const double t2 = globeK * globeK;
            return Residual { t2 * t2 - heating + convection * (globeK - s.airK),
                4 * t2 * globeK + convection };
        };
        return SolveIncreasing(balance, s.airK, s.airK - 40, s.airK + 100);
    }

    // The wet bulb, natural (with the radiation on the wick) or psychrometric (without), from a
    // first guess.
    std::optional<double> SolveWetBulb(const Surroundings& s, bool natural, double guessK)
    {
        double absorbed = 0;
        if (natural) {
            const double ends = 0.25 * kWickDiameter / kWickLength;
            double sunTerm = (1 - s.direct) * (1 + ends) + kGroundAlbedo;
            if (s.direct > 0) {
                const double tanZenith = std::sqrt(1 - s.cosZenith * s.cosZenith) / s.cosZenith;
                sunTerm += s.direct * (tanZenith / kPi + ends);
            }
            absorbed = (1 - kWickAlbedo) * s.solarWm2 * sunTerm;
        }
        // The air's properties at the film temperature, scaled from their values at the air
        // temperature: with ρ ∝ 1/T, D ∝ T^2.334 and μ ∝ √T/Ω (Ω the collision integral),
        // (Pr/Sc)^0.56 goes as (T^0.834 Ω)^0.56 and the wick's convection, Re^0.6 μ, as
        // (T Ω)^−0.4. Two logarithms a step in place of the powers of each property: the batch
        // solves millions of these.
        const double airOmega = CollisionIntegral(s.airK);
        const double airViscosity = Viscosity(s.airK);
        const double airSchmidt = airViscosity
            / (AirDensity(s.airK, s.pressureHpa) * Diffusivity(s.airK, s.pressureHpa));
        const double airEvaporationFactor = std::pow(kPrandtl / airSchmidt, 0.56);
        const double airConvection
            = natural ? CylinderConvection(s.airK, s.pressureHpa, s.wind, airViscosity) : 0;
        const auto balance
            = [&s, natural, absorbed, airOmega, airEvaporationFactor, airConvection](double wickK) {
                  const double film = 0.5 * (wickK + s.airK);
                  const double logTemperature = std::log(film / s.airK);
                  const double logOmega = std::log(CollisionIntegral(film) / airOmega);
                  const double wickVapour = SaturationPressure(wickK);
                  const double evaporation = HeatOfEvaporation(film) / kPsychrometricRatio
                      * airEvaporationFactor * std::exp(0.56 * (0.834 * logTemperature + logOmega));
                  const double dryAir = s.pressureHpa - wickVapour;
                  Residual r { wickK - s.airK + evaporation * (wickVapour - s.vapourHpa) / dryAir,
                      1
                          + evaporation * SaturationSlope(wickK, wickVapour) * s.pressureHpa
                              / (dryAir * dryAir) };
                  if (natural) {
                      const double convection
                          = airConvection * std::exp(-0.4 * (logTemperature + logOmega));
                      const double t2 = wickK * wickK;
                      const double emitted = kStefanBoltzmann * kWickEmissivity;
                      r.value -= (emitted * (s.longwave - t2 * t2) + absorbed) / convection;
                      r.slope += 4 * emitted * t2 * wickK / convection;
                  }
                  return r;
              };
        // Far below the dew point the wick only gains vapour; above the water's boiling point
        // at this pressure the balance has no meaning.
        const double dewK = SaturationTemperature(s.vapourHpa);
        const double boilingK = SaturationTemperature(0.9 * s.pressureHpa);
        const double highK = std::fmin(s.airK + 60, boilingK);
        return SolveIncreasing(balance, std::fmin(guessK, highK), dewK - 40, highK);
    }

    template <typename T> bool Within(T value, T low, T high)
    {
        return value >= low && value <= high; // false for nan
    }

} // namespace

std::optional<StationRefusal> CheckStationReading(const StationReading& reading)
{
    const LocalTime& time = reading.time;
    if (!IsValidLocalTime(time) || !Within(time.year, 1950, 2049))
        return StationRefusal { StationInput::Time, message::kDateTimeOutOfRange };
    if (!Within(reading.utcOffsetHours, -12.0, 14.0))
        return StationRefusal { StationInput::UtcOffset, message::kUtcOffsetOutOfRange };
    if (!Within(reading.latitudeDeg, -90.0, 90.0))
        return StationRefusal { StationInput::Latitude, message::kLatitudeOutOfRange };
    if (!Within(reading.longitudeDeg, -180.0, 180.0))
        return StationRefusal { StationInput::Longitude, message::kLongitudeOutOfRange };
    if (!Within(reading.dryBulbC, -10.0, 50.0))
        return StationRefusal { StationInput::DryBulb, message::kDryBulbOutOfRange };
    if (!Within(reading.relHumidity, 1.0, 100.0))
        return StationRefusal { StationInput::RelHumidity, message::kRelHumidityOutOfRange };
    if (!Within(reading.windSpeed, 0.0, 20.0))
        return StationRefusal { StationInput::WindSpeed, message::kWindSpeedOutOfRange };
    if (!Within(reading.windHeightM, 1.0, 30.0))
        return StationRefusal { StationInput::WindHeight, message::kWindHeightOutOfRange };
    if (!Within(reading.solarWm2, 0.0, 1500.0))
        return StationRefusal { StationInput::Solar, message::kSolarOutOfRange };
    if (!Within(reading.pressureHpa, 600.0, 1100.0))
        return StationRefusal { StationInput::Pressure, message::kPressureOutOfRange };
    return std::nullopt;
}

Outcome<StationWbgtResult> ComputeStationWbgt(const StationReading& reading)
{
    if (const auto refusal = CheckStationReading(reading)) {
        const RefusedReading blamed = refusal->input == StationInput::DryBulb
            ? RefusedReading::DryBulb
            : refusal->input == StationInput::RelHumidity ? RefusedReading::RelHumidity
                                                          : RefusedReading::Readings;
        return detail::Refuse<StationWbgtResult>(refusal->message, blamed);
    }

    const SunPosition sun = ComputeSunPosition(DaysSinceJ2000(reading.time, reading.utcOffsetHours),
        reading.latitudeDeg, reading.longitudeDeg);

    // The irradiance as the model counts it: at most kMaxClearness of the sun's at the top of
    // the atmosphere, which also absorbs a sensor's calibration error; its direct part follows
    // from that ratio. With the sun at the horizon or below, all of it is diffuse and at most
    // what the sun could give from the horizon: a sensor that reads more at night is wrong,
    // and counting its figure would heat the globe without end.
    Surroundings s {};
    s.cosZenith = sun.cosZenith;
    s.direct = 0;
    const bool sunUp = sun.cosZenith >= kMinCosZenith;
    const double topOfAtmosphere = kSolarConstant * std::fmax(sun.cosZenith, kMinCosZenith)
        / (sun.distanceAu * sun.distanceAu);
    const double clearness = std::fmin(reading.solarWm2 / topOfAtmosphere, kMaxClearness);
    s.solarWm2 = clearness * topOfAtmosphere;
    if (sunUp) {
        if (clearness > 0)
            s.direct
                = std::fmax(0.0, std::fmin(0.9, std::exp(3 - 1.34 * clearness - 1.65 / clearness)));
    }

    const int stability = StabilityClass(sun.cosZenith > 0, reading.windSpeed, s.solarWm2);
    s.wind = WindAt2m(reading.windSpeed, reading.windHeightM, stability, reading.urban);
    s.airK = reading.dryBulbC + kKelvin;
    s.pressureHpa = reading.pressureHpa;
    s.vapourHpa = reading.relHumidity / 100 * SaturationPressure(s.airK);
    const double skyEmissivity = 0.575 * std::pow(s.vapourHpa, 0.143);
    const double air2 = s.airK * s.airK;
    s.longwave = 0.5 * (skyEmissivity + kGroundEmissivity) * air2 * air2;

    // The psychrometric wet bulb first: it is the natural one's first guess.
    const auto globeK = SolveGlobe(s);
    const auto psychrometricK
        = SolveWetBulb(s, false, 0.5 * (s.airK + SaturationTemperature(s.vapourHpa)));
    const auto naturalK = psychrometricK ? SolveWetBulb(s, true, *psychrometricK) : std::nullopt;
    if (!globeK || !naturalK || !psychrometricK)
        return detail::Refuse<StationWbgtResult>(
            message::kReadingsOutOfRange, RefusedReading::Readings);

    StationWbgtResult result {};
    result.globeC = *globeK - kKelvin;
    result.naturalWetBulbC = *naturalK - kKelvin;
    result.psychrometricWetBulbC = *psychrometricK - kKelvin;
    result.wbgtC = 0.7 * result.naturalWetBulbC + 0.2 * result.globeC + 0.1 * reading.dryBulbC;
    result.wbgtF = CelsiusToFahrenheit(result.wbgtC);
    result.zenithDeg = sun.zenithDeg;
    result.wind2m = s.wind;
    result.sunUp = sunUp;
    if (!detail::AllFinite({ result.globeC, result.naturalWetBulbC, result.psychrometricWetBulbC,
            result.wbgtC, result.wbgtF, result.zenithDeg, result.wind2m }))
        return detail::Refuse<StationWbgtResult>(
            message::kReadingsOutOfRange, RefusedReading::Readings);
    return result;
}

double PressureAtElevation(double elevationM)
{
    return 1013.25 * std::pow(1 - 2.25577e-5 * elevationM, 5.25588);
}

StationHazards RateStationHazards(const StationWbgtResult& result)
{
    StationHazards hazards {};
    hazards.wbgtRisk = RateWbgtRisk(result.wbgtF);
    hazards.wbHazard = RateWbHazard(CelsiusToFahrenheit(result.psychrometricWetBulbC));
    hazards.maxHazard = MaxHazard(hazards.wbgtRisk, hazards.wbHazard);
    return hazards;
}

GuidanceDocuments ChooseStationGuidance(
    Sport sport, const StationWbgtResult& result, const StationHazards& hazards, double dryBulbC)
{
    return ChooseGuidanceDocuments(sport, kStationGuidanceSource, hazards.maxHazard, result.wbgtF,
        CelsiusToFahrenheit(dryBulbC));
}

} // namespace pyrelle
