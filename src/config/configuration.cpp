/*
 * Turns the stored settings record into the values the tracker works with, and writes the start-up
 * lines about them. LoadConfiguration opens the file, reads and decodes record 0, then converts
 * units and flag bytes; the display functions only read the result. The time-difference line is
 * composed by TimeDifferenceLine and placed on the screen by ShowTimeDifferenceLine.
 */
#include "config/configuration.h"

#include <array>
#include <cstdlib>

#include "config/configuration_record.h"
#include "core/number_format.h"
#include "core/text_out.h"
#include "platform/cp437.h"

namespace kiertola {

namespace {

// Leaves by throwing ProgramExit with code 0, which is why LoadConfiguration can go on as if the
// file were open.
[[noreturn]] void ReportMissingConfiguration(Platform& p) {
    Screen& s = p.screen;
    s.ClrScr();
    s.GotoXY(1, 8);
    s.TextColor(kLightRed);
    s.Write(cp437("\aTiedosto ASETUS.DTA puuttuu."));
    s.WriteLn();
    s.WriteLn();
    s.TextColor(kYellow);
    s.WriteLn(cp437("Käytä ohjelmaa ASETIN.EXE,jolla tallennataan joukko ohjelman tarvitsemia"));
    s.WriteLn(cp437("perustietoja kuten  käytetyn rinnakkaisportin numero, kartan värikoodi,"));
    s.WriteLn(cp437("vastaanottimen taajuusohjauksen muuttujia, antennin ohjauskynnys (kul-"));
    s.WriteLn(cp437("mapoikkeama, joka aiheuttaa antennien ohjauksen) jne."));
    s.GotoXY(79, 24);
    throw ProgramExit{0, "ASETUS.DTA missing"};
}

// Hours of an offset in seconds: 3, -5, 5.5, 5.75.
std::string HoursText(int seconds) {
    // Whole hours print without decimals. Otherwise two decimals are made and one trailing zero
    // dropped: 19800 s gives 5.50, then 5.5, while 20700 s keeps 5.75.
    if (seconds % 3600 == 0) return std::to_string(seconds / 3600);
    std::string text = FormatFixed(seconds / 3600.0, 1, 2);
    if (text.back() == '0') text.pop_back();
    return text;
}

}  // namespace

Configuration LoadConfiguration(Platform& p) {
    TypedFile file = p.files.OpenTyped(kConfigurationFile, kConfigurationRecordSize);
    if (!file.IsOpen()) ReportMissingConfiguration(p);
    std::array<uint8_t, kConfigurationRecordSize> bytes{};
    if (file.Read(0, bytes) != ReadStatus::Ok) throw RuntimeError{kRuntimeReadPastEnd, "LoadConfiguration"};
    const ConfigurationRecord r = DecodeConfigurationRecord(bytes);
    Configuration c;
    c.MapColour = r.MapColour;
    c.PortNumber = r.PortNumber;
    c.ControlPulseMs = r.ControlPulseMs;
    c.PulseStep = r.PulseStep;
    c.TimeDifference = r.TimeDifference;
    c.AntennaThreshold = r.AntennaThreshold;
    c.RitBeep = r.RitBeep != 0;
    // Supervision compares times in hours, so the stored seconds are converted here: 72 s becomes
    // 0.02 h. A stored 0 stays 0, which keeps that axis unsupervised.
    c.AzSupervisionTime = r.AzSupervisionTime / 3600.0;
    c.ElSupervisionTime = r.ElSupervisionTime / 3600.0;
    c.AzLock = r.AzLock != 0;
    c.ElLock = r.ElLock != 0;
    return c;
}

void ShowConfigurationSummary(Screen& s, const Configuration& c) {
    s.TextColor(kYellow);
    WriteAt(s, 23, 6,
            std::string(cp437("Antennien ohjauskynnys ")) + FormatWhole(c.AntennaThreshold, 2) +
                std::string(cp437(" astetta")));
    WriteAt(s, 14, 7,
            std::string(cp437("Aikaero ")) + FormatWhole(c.TimeDifference, 2) +
                std::string(cp437(" H * Lpt")) + FormatWhole(c.PortNumber, 1) +
                std::string(cp437(" * ohjauspulssi ")) + FormatWhole(c.ControlPulseMs, 3) +
                std::string(cp437(" ms * väri=")) + FormatWhole(c.MapColour, 2));
    // Both arms are made string_view so that the conditional has a single type.
    WriteAt(s, 18, 10,
            c.RitBeep ? std::string_view(cp437(" Antaa RIT-taajuutta ohjattaessa äänimerkin"))
                      : std::string_view(cp437("Ei anna RIT-taajuutta ohjattaessa äänimerkkiä")));
}

std::string TimeDifferenceLine(int timeDifference, const SystemClockNote& system) {
    // Positive when the machine's local time is further ahead of UTC than the settings say: an
    // offset of 10800 s with a configured 2 hours leaves 10800 - 7200 = 3600.
    const int off = system.localOffsetSeconds - timeDifference * 3600;
    if (off == 0) return {};
    std::string line = std::string(cp437("Koneen aikaero ")) + HoursText(system.localOffsetSeconds) +
                       std::string(cp437(" H, asetusten ")) + std::to_string(timeDifference) +
                       std::string(cp437(" H: "));
    // With the local time as the PC clock, UTC = local - difference is off by the rest.
    if (system.localClock)
        return line + std::string(cp437("UTC on ")) + HoursText(off < 0 ? -off : off) +
               (off > 0 ? std::string(cp437(" H edellä (--local-clock)"))
                        : std::string(cp437(" H jäljessä (--local-clock)")));
    // The sign is written apart from the number, hence the absolute value: -5 reads "- 5".
    return line + std::string(cp437("UTC on oikea, PC-aika = UTC ")) + (timeDifference < 0 ? "- " : "+ ") +
           std::to_string(std::abs(timeDifference)) + std::string(cp437(" H"));
}

void ShowTimeDifferenceLine(Screen& s, int row, int timeDifference, const SystemClockNote& system) {
    const std::string line = TimeDifferenceLine(timeDifference, system);
    // With no line to show, the text colour is left untouched as well; yellow is set only after a
    // line was written.
    if (line.empty()) return;
    WriteAt(s, 1, row, system.localClock ? kLightRed : kLightCyan, line);
    s.TextColor(kYellow);
}

}  // namespace kiertola
