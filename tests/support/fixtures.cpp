/*
 * Turns typed records into a station's data files and writes them into a test's session. A test
 * changes or empties the optional members of StationFiles before it calls WriteTo, which encodes
 * what is set and skips the file of an empty member. Record files are encoded records end to end,
 * so the order of a vector is the order in its file.
 */
#include "fixtures.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "radio/rit_table_file.h"
#include "session.h"

namespace kiertola::testing {

namespace {
std::string Bytes(const EncodedRecord& r) {
    EXPECT_TRUE(r.ok()) << r.fault().message;
    return std::string(r.value().begin(), r.value().end());
}
}  // namespace

ConfigurationRecord StationFiles::DefaultConfiguration() {
    ConfigurationRecord c;
    c.MapColour = 2;
    c.PortNumber = 1;
    c.ControlPulseMs = 100;
    c.PulseStep = 5;
    c.TimeDifference = 2;
    c.AntennaThreshold = 2.6;
    c.RitBeep = 1;
    c.AzSupervisionTime = 90;
    c.ElSupervisionTime = 60;
    c.AzLock = 1;
    c.ElLock = 1;
    return c;
}

// Only the name, mean motion and eccentricity differ between satellites; the rest is shared, so
// ES'HAIL 2 too gets an inclination of 51.6 degrees.
ElementsRecord StationFiles::Satellite(const std::string& name, double meanMotion, double eccentricity) {
    ElementsRecord r;
    r.Name = name;
    r.EpochYear = 26;
    // Day 329 of 2026 is 25 November, and 0.13827942 of a day is about 03:19 UTC.
    r.EpochDay = 329.13827942;
    r.Inclination = 51.6318;
    r.Node = 223.5847;
    r.Eccentricity = eccentricity;
    r.Perigee = 62.8824;
    r.MeanAnomalyAtEpoch = 297.2922;
    r.MeanMotion = meanMotion;
    r.Decay = 0.0000549;
    r.EpochOrbit = 59670;
    return r;
}

std::vector<ElementsRecord> StationFiles::DefaultElements() {
    std::vector<ElementsRecord> slots(49);
    slots[0] = Satellite("ISS (ZARYA)", 15.49581740, 0.0007441);
    slots[1] = Satellite("PHASE 3B (AO-", 2.05871, 0.5964937);
    slots[2] = Satellite("ES'HAIL 2", 1.0026928, 0.0001964);
    return slots;
}

std::vector<StationRecord> StationFiles::DefaultStations() {
    std::vector<StationRecord> slots(6);
    slots[0] = {"Helsinki", 60.1699, 24.9384, 30};
    slots[1] = {"Oulu", 65.0121, 25.4651, 15};
    return slots;
}

std::string ElementsFileBytes(const std::vector<ElementsRecord>& slots) {
    std::string out;
    for (const auto& s : slots) out += Bytes(EncodeElementsRecord(s));
    return out;
}

std::string StationFileBytes(const std::vector<StationRecord>& slots) {
    std::string out;
    for (const auto& s : slots) out += Bytes(EncodeStationRecord(s));
    return out;
}

void StationFiles::WriteTo(Session& session) const {
    if (rit) {
        std::vector<std::string> lines;
        // A pair that cannot be formatted leaves an empty line, so the rows after it keep their
        // places.
        for (const auto& [shift, voltage] : *rit)
            lines.push_back(FormatRitRow({shift, voltage}).value_or(""));
        session.WriteFile("ARVOT.TXT", JoinTextLines(lines));
    }
    if (configuration) session.WriteFile("ASETUS.DTA", Bytes(EncodeConfigurationRecord(*configuration)));
    if (elements) session.WriteFile("RADAT.SAT", ElementsFileBytes(*elements));
    if (stations) session.WriteFile("ZAD.DTA", StationFileBytes(*stations));
    // Presence counts, not the value: a command of 0 still writes all the slots, the first one
    // carrying it.
    if (startCommand) {
        std::string bytes;
        for (int k = 0; k < kScheduleSlots; ++k) {
            ScheduleRecord r;
            if (k == 0) r.StartCommand = *startCommand;
            bytes += Bytes(EncodeScheduleRecord(r));
        }
        session.WriteFile("LIIKENNE.DTA", bytes);
    }
    // Not padded to a fixed count: an empty vector writes an empty file.
    if (pairs) {
        std::string bytes;
        for (const auto& p : *pairs) bytes += Bytes(EncodePairRecord(p));
        session.WriteFile("PARIVAL.DTA", bytes);
    }
}

}  // namespace kiertola::testing
