// ASETUS.DTA: the station-independent settings, one 39-byte record written by
// the set-up program and read once at start-up. The record keeps the stored
// values as they are (supervision times in seconds, flags as their bytes);
// LoadConfiguration makes the conversions the tracker works with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/record_layout.h"

namespace kiertola {

inline constexpr char kConfigurationFile[] = "ASETUS.DTA";
inline constexpr std::size_t kConfigurationRecordSize = 39;

struct ConfigurationRecord {
    int16_t MapColour = 0;  // land colour of the world map, 0..15
    int16_t Unused2 = 0;
    int16_t PortNumber = 0;       // 1: the card is on the port at 0x378; any other value: 0x278
    int16_t ControlPulseMs = 0;   // only shown on the start-up screen
    int16_t PulseStep = 0;        // step of the frequency-pulse interval (F2/F3)
    int16_t TimeDifference = 0;   // hours the PC clock is ahead of UTC
    double AntennaThreshold = 0;  // degrees
    double Unused18 = 0;
    uint8_t RitBeep = 0;           // Bool8: any nonzero byte is true
    double AzSupervisionTime = 0;  // seconds for a full 360 degree turn; 0 = no supervision
    double ElSupervisionTime = 0;  // seconds for 90 degrees; 0 = no supervision
    uint8_t AzLock = 0;            // Bool8
    uint8_t ElLock = 0;            // Bool8

    bool operator==(const ConfigurationRecord&) const = default;
};

// The Float48 of AzSupervisionTime starts at the odd offset 25: nothing is aligned.
template <class Io, class Rec>
void ConfigurationRecordFields(Io& io, Rec& r) {
    io.I16(r.MapColour);
    io.I16(r.Unused2);
    io.I16(r.PortNumber);
    io.I16(r.ControlPulseMs);
    io.I16(r.PulseStep);
    io.I16(r.TimeDifference);
    io.F48(r.AntennaThreshold);
    io.F48(r.Unused18);
    io.Byte(r.RitBeep);
    io.F48(r.AzSupervisionTime);
    io.F48(r.ElSupervisionTime);
    io.Byte(r.AzLock);
    io.Byte(r.ElLock);
}

ConfigurationRecord DecodeConfigurationRecord(std::span<const uint8_t> bytes);
EncodedRecord EncodeConfigurationRecord(const ConfigurationRecord& record);

}  // namespace kiertola
