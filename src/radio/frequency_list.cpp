/*
 * Reads the frequency file into memory once, finds the satellite by name and shows its up-link,
 * down-link and tuning on the message rows. StartSatelliteFrequencies runs these steps in order
 * and leaves the result in the list's tracked entry, which the receiver control reads on later
 * passes. A missing file is reported and tracking goes on.
 */
#include "radio/frequency_list.h"

#include "core/number_format.h"
#include "core/text_out.h"
#include "platform/cp437.h"

namespace kiertola {

// Decoding and encoding share FrequencyRecordFields, so a change of the field order there reaches
// both directions.
FrequencyRecord DecodeFrequencyRecord(std::span<const uint8_t> bytes) {
    return DecodeRecord<FrequencyRecord>(bytes, [](auto& io, auto& r) { FrequencyRecordFields(io, r); });
}

EncodedRecord EncodeFrequencyRecord(const FrequencyRecord& record) {
    return EncodeRecord(record, kFrequencyRecordSize,
                        [](auto& io, auto& r) { FrequencyRecordFields(io, r); });
}

namespace {

// Holds the program for about six seconds: three tones of 300 ms, then the message for 5 s. The
// texts are written without a position, so each depends on the cursor that ClearMessageRow leaves.
void ReportMissingList(Platform& p, const MessageRows& rows, const std::string& name) {
    for (int hertz : {200, 600, 200}) {
        p.sound().Tone(hertz);
        p.Wait(300);
    }
    p.sound().NoTone();
    Screen& s = p.screen;
    ClearMessageRow(s, rows.row1);
    s.WriteGlyphs(std::string(cp437("    Satelliitti ")) + name);
    ClearMessageRow(s, rows.row2);
    s.Write(cp437("    Ei riginohjaustiedostoa ja AALTOLUE.DTA puuttuu. Se olisi avuksi taajuus-"));
    ClearMessageRow(s, rows.row3);
    s.Write(cp437("    luettelona ja Up/Down-taajuusohjauksessa.  Laadi ohjelmalla AALTOLUE.EXE"));
    p.Wait(5000);
    ClearMessageRow(s, rows.row2);
    ClearMessageRow(s, rows.row3);
    ClearMessageRow(s, rows.row1);
}

}  // namespace

void LoadFrequencyList(FrequencyList& list, Platform& p, const MessageRows& rows, const std::string& name) {
    if (list.loaded) return;
    TypedFile file = p.files.OpenTyped(kFrequencyListFile, kFrequencyRecordSize);
    // The list stays unloaded, so the next satellite start tries the file again and repeats the
    // message if it is still missing.
    if (!file.IsOpen()) {
        ReportMissingList(p, rows, name);
        return;
    }
    for (std::size_t k = 0; k < kFrequencyEntries; ++k) {
        std::array<uint8_t, kFrequencyRecordSize> bytes{};
        // The file must hold at least kFrequencyEntries records; a shorter one raises an error,
        // and records beyond that number are not read.
        if (file.Read(k, bytes) != ReadStatus::Ok)
            throw RuntimeError{kRuntimeReadPastEnd, "LoadFrequencyList"};
        list.entries[k] = DecodeFrequencyRecord(bytes);
    }
    list.loaded = true;
}

SatelliteFrequencies LookUpFrequencies(const FrequencyList& list, const std::string& name) {
    for (const FrequencyRecord& e : list.entries) {
        // The names must match exactly, and with duplicates the first entry wins.
        if (e.SatelliteName != name) continue;
        return {e.Uplink,     e.Downlink, e.InitialTuning,
                e.Correction, e.Fsk != 0, e.InitialTuning > kFrequencyControlMinMhz};
    }
    // All zeros for an unlisted satellite, which also leaves frequency control off.
    return {};
}

void ShowFrequencyLines(Screen& s, const MessageRows& rows, const SatelliteFrequencies& f) {
    if (f.Uplink > 0)
        WriteAt(s, 3, rows.row2, std::string(cp437("Up-link   ")) + FormatFixed(f.Uplink, 9, 3) + " MHz");
    // With no down-link, row 3 stays as the caller left it and any tuning frequency goes
    // unmentioned.
    if (f.Downlink <= 0) return;
    WriteAt(s, 3, rows.row3,
            std::string(cp437("Down-link ")) + FormatFixed(f.Downlink, 9, 3) + " MHz   " +
                (f.Fsk ? "FSK   " : "Ei FSK   "));
    if (f.InitialTuning > 0)
        WriteAt(s, 3, rows.row3,
                std::string(cp437("Taajuusohjaus, alkutaajuus ")) + FormatFixed(f.InitialTuning, 9, 4) +
                    " MHz" + std::string(cp437("  RIT-ohjaus    ")));
    else
        s.Write(cp437("Ei taajuusohjausta"));
}

void StartSatelliteFrequencies(FrequencyList& list, Platform& p, const MessageRows& rows,
                               const std::string& name) {
    LoadFrequencyList(list, p, rows, name);
    // Assigned even when loading failed, so the previous satellite's frequencies do not linger.
    list.tracked = LookUpFrequencies(list, name);
    ShowFrequencyLines(p.screen, rows, list.tracked);
}

}  // namespace kiertola
