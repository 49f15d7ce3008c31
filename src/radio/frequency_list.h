// AALTOLUE.DTA: the frequency list, exactly 21 records of 41 bytes, one
// satellite each: up-link, down-link and initial tuning frequency (MHz), the
// receive-frequency correction (kHz) and the FSK flag. The list is read at the
// first satellite start at which the file can be opened; at every satellite
// start the tracked satellite is looked up (the first record of its name
// wins) and its frequencies are shown on message rows 2 and 3.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/message_rows.h"
#include "core/record_layout.h"
#include "platform/platform.h"

namespace kiertola {

inline constexpr char kFrequencyListFile[] = "AALTOLUE.DTA";
inline constexpr std::size_t kFrequencyRecordSize = 41;
inline constexpr int kFrequencyEntries = 21;
inline constexpr std::size_t kFrequencyNameCapacity = 13;
inline constexpr double kFrequencyControlMinMhz = 10.0;  // a tuning frequency above it turns RIT control on

struct FrequencyRecord {
    std::array<uint8_t, 2> Unused0{};
    std::string SatelliteName;
    uint8_t Fsk = 0;           // Bool8
    double Uplink = 0;         // MHz, 0 when none
    double Downlink = 0;       // MHz, 0 when none
    double InitialTuning = 0;  // MHz, 0 when none
    double Correction = 0;     // kHz

    bool operator==(const FrequencyRecord&) const = default;
};

template <class Io, class Rec>
void FrequencyRecordFields(Io& io, Rec& r) {
    io.Byte(r.Unused0);
    io.Str(r.SatelliteName, kFrequencyNameCapacity);
    io.Byte(r.Fsk);
    io.F48(r.Uplink);
    io.F48(r.Downlink);
    io.F48(r.InitialTuning);
    io.F48(r.Correction);
}

FrequencyRecord DecodeFrequencyRecord(std::span<const uint8_t> bytes);
EncodedRecord EncodeFrequencyRecord(const FrequencyRecord& record);

// The tracked satellite's values, all 0 and off when the list does not hold it.
// The correction stays in kHz, as stored: the Doppler control applies it once.
struct SatelliteFrequencies {
    double Uplink = 0;         // MHz
    double Downlink = 0;       // MHz
    double InitialTuning = 0;  // MHz
    double Correction = 0;     // kHz
    bool Fsk = false;
    bool FrequencyControl = false;  // InitialTuning above 10 MHz
    bool operator==(const SatelliteFrequencies&) const = default;
};

// The list in memory and the tracked satellite's values.
struct FrequencyList {
    bool loaded = false;
    std::array<FrequencyRecord, kFrequencyEntries> entries{};
    SatelliteFrequencies tracked;
};

// Reads the 21 records while the list is not loaded. A missing file sounds
// 200, 600 and 200 Hz, shows for 5 s why the list would help (naming the
// satellite being started) and leaves the list unloaded, so the next start
// tries again. A file of fewer than 21 records ends the program with the
// run-time I/O report.
void LoadFrequencyList(FrequencyList& list, Platform& p, const MessageRows& rows, const std::string& name);

// The first entry whose name equals the name character for character.
SatelliteFrequencies LookUpFrequencies(const FrequencyList& list, const std::string& name);

// The up-link line on message row 2 and the down-link and frequency-control
// line on message row 3, from column 3; nothing for a frequency of 0.
void ShowFrequencyLines(Screen& s, const MessageRows& rows, const SatelliteFrequencies& f);

// A satellite start: load the list if needed, look the satellite up, keep its
// values as the tracked ones and show its frequency lines.
void StartSatelliteFrequencies(FrequencyList& list, Platform& p, const MessageRows& rows,
                               const std::string& name);

}  // namespace kiertola
