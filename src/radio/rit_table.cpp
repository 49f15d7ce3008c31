/*
 * Converts a wanted frequency shift into a byte and a voltage for the receiver converter, from the
 * rows of ARVOT.TXT. LoadRitTable parses the file and has MakeRitTable scale the voltages to
 * converter values; after that SetRit finds a setting through RitLookup, keeps it in the table and
 * writes the byte out. A table that cannot be used goes to ShowHelp, which ends by throwing
 * ProgramExit.
 */
#include "radio/rit_table.h"

#include <cmath>
#include <string>

#include "core/number_format.h"
#include "core/text_out.h"
#include "platform/cp437.h"
#include "radio/rit_table_file.h"

namespace kiertola {

RitTable MakeRitTable(const std::vector<double>& shifts, const std::vector<double>& voltages) {
    RitTable t;
    t.F = shifts;
    t.U = voltages;
    // The shorter list sets the row count, so F, U and D always share one length and one index.
    const std::size_t n = std::min(shifts.size(), voltages.size());
    t.F.resize(n);
    t.U.resize(n);
    t.D.assign(n, 0.0);
    if (n == 0) return t;
    t.F1 = t.F.front();
    t.Fn = t.F.back();
    t.Fmax = std::max(t.F1, t.Fn);
    t.Fmin = std::min(t.F1, t.Fn);
    t.Descending = t.F1 > t.Fn;
    const double u1 = t.U.front(), un = t.U.back();
    t.HasScale = un != u1;
    // The first voltage maps to 0 and the last to 255, whichever of them is higher. Voltages of
    // 10.250, 10.500 and 11.250 give 0, 64 and 255, the middle one from 255 * 0.25 / 1.0 = 63.75.
    if (t.HasScale)
        for (std::size_t k = 0; k < n; ++k)
            t.D[k] = static_cast<double>(RoundHalfAway(255.0 * (t.U[k] - u1) / (un - u1)));
    return t;
}

namespace {

int LowByte(double value) {
    // A value outside 0..255 wraps instead of stopping at the limit: 260 becomes 4.
    return static_cast<int>(RoundHalfAway(value) & 0xFF);
}

RitSetting Row(const RitTable& t, std::size_t k) {
    return {LowByte(t.D[k]), t.U[k]};
}

RitSetting Between(const RitTable& t, std::size_t i, double x) {
    // Both differences change sign together in an ascending table, so their quotient stays between
    // 0 and 1. From 184.6 kHz at 10.250 V to 183.1 kHz at 10.500 V, a shift of 184.0 gives 0.6 /
    // 1.5 = 0.4 and thus 10.350 V.
    const double fromRow = t.F[i] - x, rowStep = t.F[i] - t.F[i + 1];
    return {LowByte(t.D[i] + fromRow * (t.D[i + 1] - t.D[i]) / rowStep),
            t.U[i] + fromRow * (t.U[i + 1] - t.U[i]) / rowStep};
}

}  // namespace

RitSetting RitLookup(const RitTable& t, double x) {
    const std::size_t n = t.F.size();
    if (n == 0) return {};
    const std::size_t last = n - 1;
    // In a descending table the shift falls from row to row; in an ascending one it rises.
    const auto beyondFirst = [&](double f) { return t.Descending ? x >= f : x <= f; };
    const auto beyondLast = [&](double f) { return t.Descending ? x <= f : x >= f; };
    const auto inside = [&](double a, double b) { return t.Descending ? a > x && x > b : a < x && x < b; };
    if (beyondFirst(t.F1)) return Row(t, 0);
    if (beyondLast(t.Fn)) return Row(t, last);
    // With the ends ruled out, x lies strictly between F1 and Fn, so some pair of neighbours must
    // enclose it or end on it; the first such pair is taken, even if inner rows are out of order.
    // The strict comparisons in inside also keep two equal shifts from reaching Between, where
    // their difference would be a zero divisor.
    for (std::size_t i = 0; i < last; ++i) {
        if (inside(t.F[i], t.F[i + 1])) return Between(t, i, x);
        if (x == t.F[i + 1]) return Row(t, i + 1);
    }
    // Only a shift that is not a number gets here: the last row, as beyond the end.
    return Row(t, last);
}

void SetRit(RitTable& table, PortCard& card, Platform& p, double x) {
    const RitSetting setting = RitLookup(table, x);
    table.LastData = setting.data;
    table.LastVoltage = setting.voltage;
    WriteReceiverConverter(card, p, setting.data);
}

namespace {

// The file's help, shown when it is missing or cannot be used; `reason`, when
// given, says on rows 1 and 2 what is wrong with the file.
[[noreturn]] void ShowHelp(Platform& p, const std::vector<std::string>& reason = {}) {
    Screen& s = p.screen;
    s.ClrScr();
    // Two lines at most, because the fixed text begins on row 3.
    for (std::size_t k = 0; k < reason.size() && k < 2; ++k)
        WriteAt(s, 1, static_cast<int>(k) + 1, 12, reason[k]);
    s.GotoXY(1, 3);
    s.TextColor(kLightRed);
    s.Write(cp437("\aTiedosto ARVOT.TXT puuttuu tai on virheellien"));
    s.WriteLn();
    s.TextColor(kYellow);
    s.WriteLn();
    s.WriteLn(cp437("ARVOT.TXT on tekstimuotoinen taulukko, jossa on RIT-jännitteen ja sen"));
    s.WriteLn(cp437("aiheuttama vastaanottotaajuuden muutos seuraavalla tavalla laadittuna"));
    s.WriteLn();
    s.TextColor(kLightGreen);
    s.WriteLn(cp437("123456789012345"));
    s.TextColor(kYellow);
    s.WriteLn(cp437("184.6    10.250"));
    s.WriteLn(cp437("183.1    10.500"));
    s.WriteLn(cp437(".....    ......"));
    s.WriteLn();
    s.Write(cp437("Lukua "));
    WriteIn(s, kLightGreen, cp437("123456789012345"));
    WriteIn(s, kYellow, cp437(" ei taulukossa saa olla, se vain osoittaa tässä"));
    s.WriteLn();
    s.WriteLn(cp437("pystyrivien paikat."));
    s.WriteLn();
    s.WriteLn(cp437("Ensimmäinen taulukon luku on taajuusmuutos kHz, toinen on RIT-jännite."));
    s.WriteLn(cp437("Numerot on kirjoitettava ylläolevan  mukaisiin pystyriveihin 1...5 ja"));
    s.WriteLn(cp437("10...15. Taajuus pienenee taulukossa alaspäin, jännite kasvaa."));
    s.WriteLn();
    s.Write(cp437("Ohjelma laskee taulukon väliarvot interpoloimalla."));
    s.GotoXY(79, 24);
    WaitForAnyKey(p.keyboard());
    throw ProgramExit{0, reason.empty() ? "ARVOT.TXT missing" : "ARVOT.TXT unusable"};
}

}  // namespace

RitTable LoadRitTable(Platform& p, const MessageRows& rows) {
    const auto lines = p.files.ReadTextLines(kRitTableFile);
    // ShowHelp never returns, so lines holds a value from here on.
    if (!lines) ShowHelp(p);
    const RitTableText text = ParseRitTable(*lines);
    std::vector<double> shifts, voltages;
    for (const auto& r : RitRowsOf(text)) {
        shifts.push_back(r.shift);
        voltages.push_back(r.voltage);
    }
    RitTable table = MakeRitTable(shifts, voltages);
    // Unreadable fields still make a row of zeros, so this catches only a file that is empty or
    // all blanks.
    if (table.F.empty()) ShowHelp(p, {cp437("ARVOT.TXT:ssä ei ole yhtään taulukon riviä.").str()});
    if (!table.HasScale)
        ShowHelp(p, {cp437("Taulukon ensimmäinen ja viimeinen RIT-jännite ovat samat, ").str() +
                         FormatFixed(table.U.front(), 1, 3) + cp437(" V:").str(),
                     cp437("datamuuntimen asteikkoa 0..255 ei voi laskea.").str()});
    // The message gives the file's total, 103 for three rows left out. The scale was built from
    // the kept rows alone, so the 100th row's voltage is the one that maps to 255.
    if (text.rowsLeftOut > 0) {
        Screen& s = p.screen;
        ClearMessageRow(s, rows[1]);
        WriteIn(s, kLightRed,
                std::string(cp437("ARVOT.TXT:ssä on ")) + std::to_string(kRitTableRows + text.rowsLeftOut) +
                    std::string(cp437(" riviä; taulukkoon otetaan 100 ensimmäistä.")));
        s.TextColor(kYellow);
        p.Wait(3000);
        ClearMessageRow(s, rows[1]);
    }
    return table;
}

}  // namespace kiertola
