// The demo's ISS pass and the receiver Doppler control: the range rate that
// two samples of our orbit model give, held to an independent one (Skyfield's
// SGP4 range rate, written by tools/reference/make_doppler_reference.py), and
// the RIT converter following the pass on the demo station's own data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "card_latches.h"
#include "core/number_format.h"
#include "data/tool.h"
#include "doppler_reference.h"
#include "orbit/element_set.h"
#include "orbit/geometry.h"
#include "orbit/propagation.h"
#include "orbit/tle.h"
#include "program/receiver_map.h"
#include "radio/doppler.h"
#include "radio/frequency_list.h"
#include "session.h"

namespace kiertola {
namespace {

const std::string kReferenceDir = std::string(KIERTOLA_SOURCE_DIR) + "/tests/data/reference/";

ElementSet ReferenceSatellite(const std::string& name) {
    std::ifstream in(kReferenceDir + "reference.tle", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (const TwoLineElements& set : ParseTle(text.str(), "reference.tle").sets)
        if (set.Name == name) return ElementSetFromRecord(ToElementsRecord(set));
    ADD_FAILURE() << name << " is not in reference.tle";
    return {};
}

TEST(DopplerReference, OurSampledRangeRateFollowsSgp4ThroughTheDemoIssPass) {
    const std::vector<RateRow> reference = ReadRates();
    ASSERT_GT(reference.size(), 50u);  // a pass of about ten minutes, every 10 s
    const ElementSet iss = ReferenceSatellite("ISS (ZARYA)");
    const StationGeometry station = MakeStationGeometry(60.1699, 24.9384, 0.030);
    const SatelliteConstants constants =
        PrepareSatellite(iss, reference.front().day, station, AttitudeState{});
    OrbitOrientation orientation;
    ResetOrbitNumber(orientation);
    // Two samples one update interval apart, centred on the reference instant.
    const double half = kReceiverSampleHours / 2 / 24;  // days
    double worst = 0;
    for (const RateRow& r : reference) {
        const double before = SatelliteAt(iss, constants, orientation, station, r.day - half).Range;
        const double after = SatelliteAt(iss, constants, orientation, station, r.day + half).Range;
        const double elapsedHours = 2 * half * 24;
        // The control's own figure: D in Hz per MHz is the closing speed in km/h over 1080.
        const double ours = -DopplerOf(after, before, elapsedHours, 0, 0).D * kHzPerMhzDivisor / 3600;
        EXPECT_NEAR(ours, r.rangeRate, 0.1) << "day " << r.day;
        worst = std::max(worst, std::fabs(ours - r.rangeRate));
    }
    // From -6.3 to +6.3 km/s: the pass is seen whole.
    EXPECT_LT(reference.front().rangeRate, -6);
    EXPECT_GT(reference.back().rangeRate, 6);
    std::cout << "ISS pass range rate: worst miss " << worst << " km/s over " << reference.size()
              << " instants\n";
}

// The first record of a typed file whose name is `name`.
template <class Decode, class NameOf>
auto FindRecord(const std::string& bytes, std::size_t size, const std::string& name, Decode decode,
                NameOf nameOf) -> decltype(decode(std::span<const uint8_t>{})) {
    for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
        const auto r =
            decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data() + at), size));
        if (nameOf(r) == name) return r;
    }
    ADD_FAILURE() << name << " is not in the file";
    return {};
}

// The demo station's data files, the ISS from its elements and frequency
// list, and the control sampled at the tracking loop's 20 passes a second
// from AOS to LOS: every update latches a byte that the independent range
// rate would give too, the RIT stays inside the table's range, and rows 11
// and 12 carry the dial frequency and the RIT shift.
TEST(DopplerPass, TheRitFollowsTheDemoIssPassFromAosToLos) {
    const std::vector<RateRow> reference = ReadRates();
    ASSERT_FALSE(reference.empty());
    const data::BuildResult demo =
        data::BuildFromSetupFile(std::filesystem::path(KIERTOLA_SOURCE_DIR) / "demo" / "station.toml");
    ASSERT_TRUE(demo.ok());
    testing::Session s;
    ASSERT_TRUE(data::WriteFileSet(s.Dir(), demo.files).ok());
    const FrequencyRecord frequencies =
        FindRecord(s.ReadFile(kFrequencyListFile), kFrequencyRecordSize, "ISS", DecodeFrequencyRecord,
                   [](const FrequencyRecord& r) { return r.SatelliteName; });
    const ElementSet iss = ElementSetFromRecord(FindRecord(s.ReadFile("RADAT.SAT"), kElementsRecordSize,
                                                           "ISS", DecodeElementsRecord,
                                                           [](const ElementsRecord& r) { return r.Name; }));
    const StationGeometry station = MakeStationGeometry(60.1699, 24.9384, 0.030);

    RitTable rit;
    ReceiverControl rx;
    PortCard card;
    MapState map;
    std::vector<int> expected;  // the byte the reference's range rate asks for at each update
    int outOfRange = 0;
    ASSERT_EQ(s.RunWith([&](Platform& p) {
        rit = LoadRitTable(p, MessageRows{});
        ResetReceiverControl(rx, card, p);
        const SatelliteConstants constants = PrepareSatellite(iss, reference.front().day, station, {});
        OrbitOrientation orientation;
        ResetOrbitNumber(orientation);
        ReceiverInputs in{.Downlink = frequencies.Downlink,
                          .InitialTuning = frequencies.InitialTuning,
                          .CorrectionKhz = frequencies.Correction};
        const double passDays = 0.05 / 86400;
        for (double day = reference.front().day; day <= reference.back().day; day += passDays) {
            const SatelliteState now = SatelliteAt(iss, constants, orientation, station, day);
            const double sampledAt = rx.TimePrev;
            const double sampleDay = std::floor(day) + sampledAt / 24;
            in.Range = now.Range;
            in.UtcHours = (day - std::floor(day)) * 24;
            in.ElevationWhole = now.ElevationWhole;
            BaseMapReceiverMap receiverMap(map, p.screen);
            SampleReceiver(rx, rit, card, p, receiverMap, in);
            if (sampledAt == 0 || rx.TimePrev == sampledAt) continue;  // no update on this pass
            const double rate = ReferenceRate(reference, (sampleDay + day) / 2);
            const double frx = in.Downlink * (1 - rate * 3600 / kLightKmPerHour);
            expected.push_back(RitLookup(rit, RitShiftFor(frx, in.InitialTuning, rit.Fmax)).data);
            if (p.screen.Shows("Frit ylitetty") || p.screen.Shows("Frit alitettu")) ++outOfRange;
        }
    }),
              0);
    const std::vector<int> latched = testing::LatchesOf(s.PortTrace()).receiver;
    ASSERT_EQ(latched.size(), expected.size() + 1);  // the reset's 0 first
    EXPECT_GT(expected.size(), 100u);                // an update every 5.45 s for ten minutes
    EXPECT_EQ(outOfRange, 0);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_NEAR(latched[k + 1], expected[k], 1) << "update " << k;
        if (k > 0) {
            EXPECT_GE(latched[k + 1], latched[k]) << "update " << k;  // the shift only falls
        }
    }
    // From about +3.1 kHz at AOS to -3.1 kHz at LOS around the table's middle, 172.6 kHz.
    EXPECT_NEAR(latched[1], 255 * (184.6 - (172.6 + 3.06)) / 24, 2);
    EXPECT_NEAR(latched.back(), 255 * (184.6 - (172.6 - 3.06)) / 24, 2);
    EXPECT_EQ(s.TextAt(53, 12, 24), " Fset= 145.6274 MHz     ");
    EXPECT_EQ(s.TextAt(53, 11, 24), " Frit= " + FormatFixed(rx.RitShift, 5, 1) + "    kHz     ");
    EXPECT_LT(rx.RitShift, 170.0);
}

}  // namespace
}  // namespace kiertola
