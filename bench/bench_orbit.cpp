// Cost of the orbit model per loop pass (one Propagate and LookAngles), of the
// whole position step of a pass, and of the once-per-revolution OrientOrbit,
// for a low orbit, the elliptical AO-10 with its squint, and the slow
// geostationary orbit; and beside it SGP4's position for the same sets (a
// near-Earth orbit, and the deep-space AO-10 and geostationary orbits with
// their resonances), alone, with the turn to the Earth and the look angles,
// and as the loop's position step under --orbit sgp4.
#include <benchmark/benchmark.h>

#include "orbit/element_set.h"
#include "orbit/geometry.h"
#include "orbit/propagation.h"
#include "orbit/sgp4.h"
#include "orbit/time_base.h"
#include "orbit/tle.h"

namespace {

using namespace kiertola;

ElementSet Elements(int which) {
    ElementsRecord r;
    r.Name = "BENCH";
    r.EpochYear = 26;
    switch (which) {
        case 0:  // ISS
            r.EpochDay = 329.13827942;
            r.Inclination = 51.6318;
            r.Node = 223.5847;
            r.Eccentricity = 0.0007441;
            r.Perigee = 62.8824;
            r.MeanAnomalyAtEpoch = 297.2922;
            r.MeanMotion = 15.49581740;
            r.Decay = 0.00005490;
            r.EpochOrbit = 59670;
            break;
        case 1:  // AO-10
            r.EpochDay = 328.07876512;
            r.Inclination = 26.0103;
            r.Node = 193.6298;
            r.Eccentricity = 0.5964937;
            r.Perigee = 159.2832;
            r.MeanAnomalyAtEpoch = 241.9464;
            r.MeanMotion = 2.05871;
            r.EpochOrbit = 29878;
            break;
        default:  // ES'HAIL 2
            r.EpochDay = 329.41103604;
            r.Inclination = 0.0164;
            r.Node = 279.5023;
            r.Eccentricity = 0.0001964;
            r.Perigee = 3.0940;
            r.MeanAnomalyAtEpoch = 315.5310;
            r.MeanMotion = 1.00269280;
            r.EpochOrbit = 2929;
            break;
    }
    return ElementSetFromRecord(r);
}

const char* const kNames[] = {"ISS", "AO-10 with squint", "geostationary"};

struct Model {
    ElementSet elements;
    StationGeometry station = MakeStationGeometry(60.1699, 24.9384, 0.030);
    AttitudeState attitude;
    SatelliteConstants constants;
    OrbitOrientation orientation;
    SatelliteState state;

    explicit Model(int which) : elements(Elements(which)) {
        attitude.AttitudeMode = elements.Eccentricity > 0.2;
        constants = PrepareSatellite(elements, elements.EpochDay + 0.5, station, attitude);
    }
};

// A loop pass at 20 passes per second moves CurrentDay by 1/1728000 day; a
// search step moves it further. Here each call takes a new instant.
constexpr double kStep = 1.0 / 1728000;

void PropagateAndLookAngles(benchmark::State& bench) {
    const int which = static_cast<int>(bench.range(0));
    Model m(which);
    double day = m.elements.EpochDay + 0.5;
    m.state.OrbitCount = OrbitCountAt(m.elements, m.constants, day);
    OrientOrbit(m.orientation, m.elements, m.constants, m.state.OrbitCount, day);
    const double orbitNumber = m.orientation.OrbitNumber;
    for (auto _ : bench) {
        day += kStep;
        m.state.OrbitCount = OrbitCountAt(m.elements, m.constants, day);
        if (m.state.OrbitCount - orbitNumber >= 1) {  // stay in the revolution oriented above
            day = m.elements.EpochDay + 0.5;
            m.state.OrbitCount = OrbitCountAt(m.elements, m.constants, day);
        }
        static_cast<SatellitePosition&>(m.state) =
            Propagate(m.elements, m.constants, m.orientation, m.state.OrbitCount, day);
        static_cast<LookAngleSet&>(m.state) = LookAngles(m.state, m.constants, m.station);
        benchmark::DoNotOptimize(m.state.Azimuth);
        benchmark::DoNotOptimize(m.state.Range);
    }
    bench.SetLabel(kNames[which]);
}
BENCHMARK(PropagateAndLookAngles)->DenseRange(0, 2);

// ComputeSatellite as the loop calls it, a pass a step, from half a day after the epoch.
void PositionSteps(benchmark::State& bench, Model& m) {
    TimeBase time;
    time.CurrentDay = m.elements.EpochDay + 0.5;
    time.ClockDayBase = std::trunc(time.CurrentDay);
    for (auto _ : bench) {
        time.CurrentDay += kStep;
        ComputeSatellite(time, m.elements, m.constants, m.orientation, m.state, m.station);
        benchmark::DoNotOptimize(m.state.Azimuth);
    }
}

// The whole position step of a pass: the orbit count and its
// revolution check, Propagate, LookAngles and the display clock.
void PassPositionStep(benchmark::State& bench) {
    const int which = static_cast<int>(bench.range(0));
    Model m(which);
    PositionSteps(bench, m);
    bench.SetLabel(kNames[which]);
}
BENCHMARK(PassPositionStep)->DenseRange(0, 2);

void OrientOrbitOnce(benchmark::State& bench) {
    const int which = static_cast<int>(bench.range(0));
    Model m(which);
    double day = m.elements.EpochDay + 0.5;
    for (auto _ : bench) {
        day += kStep;
        OrientOrbit(m.orientation, m.elements, m.constants, 1234.5, day);
        benchmark::DoNotOptimize(m.orientation.AxisP.x);
        benchmark::DoNotOptimize(m.orientation.Aim.x);
    }
    bench.SetLabel(kNames[which]);
}
BENCHMARK(OrientOrbitOnce)->DenseRange(0, 1);

// The position alone, without the look angles.
void BuiltInPosition(benchmark::State& bench) {
    const int which = static_cast<int>(bench.range(0));
    Model m(which);
    double day = m.elements.EpochDay + 0.5;
    double orbitCount = OrbitCountAt(m.elements, m.constants, day);
    OrientOrbit(m.orientation, m.elements, m.constants, orbitCount, day);
    const double orbitNumber = m.orientation.OrbitNumber;
    for (auto _ : bench) {
        day += kStep;
        orbitCount = OrbitCountAt(m.elements, m.constants, day);
        if (orbitCount - orbitNumber >= 1) {
            day = m.elements.EpochDay + 0.5;
            orbitCount = OrbitCountAt(m.elements, m.constants, day);
        }
        const SatellitePosition p = Propagate(m.elements, m.constants, m.orientation, orbitCount, day);
        benchmark::DoNotOptimize(p.SatEarthFixed.x);
    }
    bench.SetLabel(kNames[which]);
}
BENCHMARK(BuiltInPosition)->DenseRange(0, 2);

// The same three sets as two-line elements.
const char* const kTle[] = {
    "ISS (ZARYA)\n"
    "1 25544U 98067A   26329.13827942  .00005490  00000+0  10559-3 0  9998\n"
    "2 25544  51.6318 223.5847 0007441  62.8824 297.2922 15.49581740596707\n",
    "PHASE 3B (AO-10)\n"
    "1 14129U 83058B   26328.07876512 -.00000030  00000+0  00000+0 0  9990\n"
    "2 14129  26.0103 193.6298 5964937 159.2832 241.9464  2.05871000298789\n",
    "ES'HAIL 2\n"
    "1 43700U 18090A   26329.41103604  .00000160  00000+0  00000+0 0  9998\n"
    "2 43700   0.0164 279.5023 0001964   3.0940 315.5310  1.00269280 29299\n",
};
const char* const kSgp4Names[] = {"ISS, near-Earth", "AO-10, deep space, 12-hour resonance",
                                  "geostationary, deep space, synchronous"};

Sgp4Model Sgp4ModelOf(int which) {
    return Sgp4Init(Sgp4ElementsFrom(ParseTle(kTle[which], "bench").sets.at(0)));
}

// One SGP4 position, half a day after the epoch (range 1: days), each call
// at a new instant. The resonant orbits integrate from the epoch in steps
// of 720 minutes, so their cost grows with the set's age.
void Sgp4Position(benchmark::State& bench) {
    const int which = static_cast<int>(bench.range(0));
    const double days = static_cast<double>(bench.range(1)) + 0.5;
    const Sgp4Model model = Sgp4ModelOf(which);
    const double start = days * 1440;
    double minutes = start;
    for (auto _ : bench) {
        minutes += kStep * 1440;
        if (minutes > start + 100) minutes = start;
        const Sgp4State s = Sgp4Propagate(model, minutes);
        benchmark::DoNotOptimize(s.Position.x);
        benchmark::DoNotOptimize(s.Revolutions);
    }
    bench.SetLabel(std::string(kSgp4Names[which]) + ", " + std::to_string(bench.range(1)) +
                   ".5 days from the epoch");
}
BENCHMARK(Sgp4Position)->ArgsProduct({{0, 1, 2}, {0, 30}});

// What a loop pass would do with SGP4: the position, the sidereal angle,
// the turn to the Earth and the look angles; beside PropagateAndLookAngles.
void Sgp4AndLookAngles(benchmark::State& bench) {
    const int which = static_cast<int>(bench.range(0));
    Model m(which);
    const Sgp4Model model = Sgp4ModelOf(which);
    const double epochJulian = JulianDateOf(model.Elements.EpochYear, model.Elements.EpochDay);
    const double start = 0.5 * 1440;
    double minutes = start;
    for (auto _ : bench) {
        minutes += kStep * 1440;
        if (minutes > start + 100) minutes = start;
        const Sgp4State s = Sgp4Propagate(model, minutes);
        const EarthFixedState e =
            TemeToEarthFixed(s.Position, s.Velocity, GreenwichSiderealAngle(epochJulian + minutes / 1440));
        SatellitePosition p;
        p.SatEarthFixed = e.Position;
        const LookAngleSet look = LookAngles(p, m.constants, m.station);
        benchmark::DoNotOptimize(look.Azimuth);
        benchmark::DoNotOptimize(look.Range);
    }
    bench.SetLabel(kSgp4Names[which]);
}
BENCHMARK(Sgp4AndLookAngles)->DenseRange(0, 2);

// The whole position step of a pass with the satellite followed by SGP4
// (--orbit sgp4): ComputeSatellite as the loop calls it, beside PassPositionStep.
void PassPositionStepSgp4(benchmark::State& bench) {
    const int which = static_cast<int>(bench.range(0));
    Model m(which);
    m.constants.Sgp4 = Sgp4ModelOf(which);
    PositionSteps(bench, m);
    bench.SetLabel(kSgp4Names[which]);
}
BENCHMARK(PassPositionStepSgp4)->DenseRange(0, 2);

}  // namespace
