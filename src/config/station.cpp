/*
 * Chooses the station the tracker runs for and shows the start-up screen around it.
 * ReadAutoStation tells from a byte in record 0 of the transponder file whether a station is to be
 * taken without asking. LoadStation opens the station file, takes slot 1 or lets ChooseSlot ask,
 * checks the coordinates and builds the Station. It returns at once for a direct start, otherwise
 * after the operator's K; an E ends the program by exception.
 */
#include "config/station.h"

#include <array>
#include <cmath>
#include <vector>

#include "core/missing_file.h"
#include "core/number_format.h"
#include "core/text_out.h"
#include "orbit/geometry.h"
#include "orbit/transponder_file.h"
#include "platform/cp437.h"

namespace kiertola {

// The name is cut to 13 characters. The record's height is in metres but the geometry takes
// kilometres: 150 m is passed as 0.15.
Station StationFromRecord(const StationRecord& r) {
    return {r.Name.substr(0, 13), r.Latitude, r.Longitude, r.Height,
            MakeStationGeometry(r.Latitude, r.Longitude, r.Height / 1000.0)};
}

// Finiteness is tested first because NaN compares false with every limit and would otherwise pass.
// The limits themselves are accepted, so a latitude of exactly 90 is valid.
Result<void> CheckStation(const StationRecord& r) {
    if (!std::isfinite(r.Latitude) || std::fabs(r.Latitude) > 90) return Fault("latitude outside -90..90");
    if (!std::isfinite(r.Longitude) || std::fabs(r.Longitude) > 180)
        return Fault("longitude outside -180..180");
    if (!std::isfinite(r.Height) || std::fabs(r.Height) > 100000)
        return Fault("height outside -100000..100000 m");
    return {};
}

// A missing file does not end the program here: the notice waits for a key and the answer is
// false, so the station is then chosen by hand. A file too short for record 0 is a run-time error
// instead.
bool ReadAutoStation(Platform& p) {
    TypedFile file = p.files.OpenTyped(kTransponderFile, kScheduleRecordSize);
    if (file.IsOpen()) {
        std::array<uint8_t, kScheduleRecordSize> bytes{};
        if (file.Read(0, bytes) != ReadStatus::Ok) throw RuntimeError{kRuntimeReadPastEnd, "LoadStation"};
        return bytes[kStartCommandOffset] != 0;
    }
    Screen& s = p.screen;
    s.ClrScr();
    s.GotoXY(1, 8);
    s.TextColor(kLightRed);
    s.Write(cp437("\aTiedosto LIIKENNET.DTA puuttuu."));
    s.WriteLn();
    s.WriteLn();
    s.TextColor(kYellow);
    s.WriteLn(cp437("Käytä ohjelmaa LIKKENNE.EXE, jolla voi tallentaa satelliittien trans-"));
    s.WriteLn(cp437("ponderin  toimintatietoja. Tallennetut tiedot  tulostavat monitoriin"));
    s.WriteLn(cp437("tosiaikaisen tiedon transponderin toiminnasta."));
    s.WriteLn();
    s.WriteLn(cp437("Tiedostoon  LIIKENNE.DTA  voidaan tallentaa komento, jolla ohjelma lu-"));
    s.WriteLn(cp437("automaattisesti tiedoston ZAD.DTA asemapaikkatiedot positiosta no 1"));
    s.WriteLn();
    s.Write(cp437("Jatka painamlla välitankoa"));
    s.GotoXY(79, 24);
    WaitForAnyKey(p.keyboard());
    s.ClrScr();
    return false;
}

namespace {

// A slot the file is too short to hold, or whose coordinates no station can
// have, is reported as a faulty ZAD.DTA.
StationRecord ReadStationSlot(Platform& p, TypedFile& file, int slot) {
    // Slots count from 1 and records from 0, so slot 1 is record 0.
    std::array<uint8_t, kStationRecordSize> bytes{};
    if (file.Read(static_cast<std::size_t>(slot - 1), bytes) != ReadStatus::Ok)
        ReportMissingFile(p, "ZAD.DTA", "ZAD.COM");
    return DecodeStationRecord(bytes);
}

// The coordinates are checked before they reach StationFromRecord and the geometry;
// ReadStationSlot alone checks only that the record can be read.
StationRecord ReadUsableStationSlot(Platform& p, TypedFile& file, int slot) {
    const StationRecord r = ReadStationSlot(p, file, slot);
    if (!CheckStation(r)) ReportMissingFile(p, "ZAD.DTA", "ZAD.COM");
    return r;
}

int ChooseSlot(Platform& p, TypedFile& file) {
    Screen& s = p.screen;
    WriteAt(s, 1, 8, cp437("Asemapaikkatiedosto  \"ZAD.DTA\"  sisältää seuraavien vaihtoehtoisten"));
    s.WriteLn();
    s.Write(cp437("asemapaikkojen tiedot:"));
    s.GotoXY(1, 11);
    std::vector<int> listed;
    for (int r = 0; r < kStationSlots; ++r) {
        std::array<uint8_t, kStationRecordSize> bytes{};
        if (file.Read(static_cast<std::size_t>(r), bytes) != ReadStatus::Ok)
            break;  // a short file lists fewer
        const StationRecord rec = DecodeStationRecord(bytes);
        // An empty slot is skipped but still uses up its number: with slots 1 and 3 filled, the
        // list shows 1 and 3, and 2 is refused below.
        if (IsEmptySlot(rec)) continue;
        s.Write(std::to_string(r + 1) + " ");
        WriteNameIn(s, kLightCyan, rec.Name);
        s.Write("   ");
        s.TextColor(kYellow);
        listed.push_back(r + 1);
    }
    if (listed.empty()) {
        // Nothing to choose from: asking would never end.
        WriteAt(s, 1, 13, kLightRed, cp437("Tiedostossa ZAD.DTA ei ole yhtään asemapaikkaa."));
        s.TextColor(kYellow);
        WriteAt(s, 1, 15, cp437("Käytä ohjelmaa ZAD.COM"));
        s.GotoXY(79, 24);
        throw ProgramExit{0, "ZAD.DTA lists no station"};
    }
    WriteAt(s, 1, 13, cp437("Valitse asemapaikan numero "));
    for (;;) {
        // Each round wipes the previous answer; input that is no number, or a number not listed,
        // simply asks again.
        s.GotoXY(1, 15);
        s.ClrEol();
        s.Write(cp437("Valinta ? "));
        const NumberRead n = ReadWhole(p.keyboard(), s);
        // Exactly the slot numbers shown: with slot 1 empty, 1 is no choice.
        for (const int slot : listed)
            if (n.isNumber && n.value == slot) return slot;
    }
}

}  // namespace

Station LoadStation(Platform& p, const StationChoice& choice, const FileDateText& elementsDate) {
    Screen& s = p.screen;
    TypedFile file = p.files.OpenTyped(kStationFile, kStationRecordSize);
    if (!file.IsOpen()) ReportMissingFile(p, "ZAD.DTA", "ZAD.COM");
    s.TextColor(kYellow);
    // The record is discarded; the read only makes a file without a full first slot count as
    // faulty. Without it ChooseSlot would stop at its first read and report a file that lists no
    // station.
    ReadStationSlot(p, file, 1);
    const int slot = choice.autoStation ? 1 : ChooseSlot(p, file);
    // The chosen slot is read afresh and its coordinates checked, since the list shows slots
    // without checking them.
    Station station = StationFromRecord(ReadUsableStationSlot(p, file, slot));
    station.AutoStation = choice.autoStation;

    s.ClrScr();
    // With a start mode given, the station's details are left out and only the lines from row 12
    // down are shown.
    if (choice.startMode.empty()) {
        WriteAt(s, 20, 6, kYellow, cp437("Asemapaikka: "));
        WriteNameIn(s, kLightCyan, station.StationName);
        s.WriteLn();
        s.WriteLn();
        s.TextColor(kYellow);
        const std::string indent(19, ' ');
        s.WriteLn(indent + std::string(cp437("Leveysaste      ")) + FormatFixed(station.LatitudeDeg, 8, 4));
        s.WriteLn(indent + std::string(cp437("Pituusaste      ")) + FormatFixed(station.LongitudeDeg, 8, 4));
        s.Write(indent + std::string(cp437("Korkeus merestä ")) + FormatWhole(station.HeightMetres, 3) +
                std::string(cp437(" m")));
        s.GotoXY(1, 24);
    }

    WriteAt(s, 20, 12,
            std::string(cp437("RADAT.SAT päivitetty ")) + std::to_string(elementsDate.day) + "." +
                std::to_string(elementsDate.month) + "." + std::to_string(elementsDate.year));
    const std::string indent(19, ' ');
    WriteAt(s, 20, 14, kYellow, cp437("Satelliittien transpondereiden modet"));
    s.WriteLn();
    s.Write(indent + std::string(cp437("tallennetaan ohjelmalla  ")));
    WriteIn(s, kLightCyan, cp437("LIIKENNE.COM"));
    s.WriteLn();
    WriteIn(s, kYellow, indent + std::string(cp437("Satelliittien  ennakkovalintaohjelma")));
    s.WriteLn();
    s.Write(indent);
    WriteIn(s, kLightCyan, cp437("PARIVAL.EXE, "));
    WriteIn(s, kYellow, cp437("jossa 1..25 satelliitti-"));
    s.WriteLn();
    s.Write(indent + std::string(cp437("paria")));

    // A direct start skips the prompt but leaves the text above on the screen.
    if (choice.directStart) return station;
    WriteAt(s, 20, 20, kWhite, cp437("Voit käynnistää myös kirjoittamalla"));
    s.WriteLn();
    s.Write(indent + std::string(cp437("ohjelman nimen jälkeen välin ja ?")));
    s.TextColor(kYellow);
    // Only K and E leave the loop, in either case since the key is read as upper case; another key
    // repeats the question.
    for (;;) {
        s.GotoXY(20, 23);
        s.ClrEol();
        WriteAt(s, 20, 23, cp437("Jatkan k/e ?"));
        const char key = ReadUpperKey(p.keyboard());
        if (key == 'E') throw ProgramExit{0, "the operator ended the program"};
        if (key == 'K') return station;
    }
}

}  // namespace kiertola
