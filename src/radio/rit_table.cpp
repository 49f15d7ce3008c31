#include "radio/rit_table.h"

#include <cmath>

#include "core/number_format.h"
#include "core/text_out.h"
#include "platform/cp437.h"
#include "radio/rit_table_file.h"

namespace kiertola {

RitTable MakeRitTable(const std::vector<double>& shifts, const std::vector<double>& voltages) {
    RitTable t;
    t.F = shifts;
    t.U = voltages;
    const std::size_t n = std::min(shifts.size(), voltages.size());
    t.F.resize(n);
    t.U.resize(n);
    t.D.assign(n, 0.0);
    if (n == 0) return t;
    t.F1 = t.F.front();
    t.Fn = t.F.back();
    t.Fmax = std::max(t.F1, t.Fn);
    t.Fmin = std::min(t.F1, t.Fn);
    t.descending = t.F1 > t.Fn;
    const double u1 = t.U.front(), un = t.U.back();
    t.hasScale = un != u1;
    if (t.hasScale)
        for (std::size_t k = 0; k < n; ++k)
            t.D[k] = static_cast<double>(RoundHalfAway(255.0 * (t.U[k] - u1) / (un - u1)));
    return t;
}

namespace {

[[noreturn]] void ShowMissingHelp(Platform& p) {
    Screen& s = p.screen;
    s.ClrScr();
    s.GotoXY(1, 3);
    s.TextColor(12);
    s.Write(cp437("\aTiedosto ARVOT.TXT puuttuu tai on virheellien"));
    s.WriteLn();
    s.TextColor(14);
    s.WriteLn();
    s.WriteLn(cp437("ARVOT.TXT on tekstimuotoinen taulukko, jossa on RIT-jännitteen ja sen"));
    s.WriteLn(cp437("aiheuttama vastaanottotaajuuden muutos seuraavalla tavalla laadittuna"));
    s.WriteLn();
    s.TextColor(10);
    s.WriteLn(cp437("123456789012345"));
    s.TextColor(14);
    s.WriteLn(cp437("184.6    10.250"));
    s.WriteLn(cp437("183.1    10.500"));
    s.WriteLn(cp437(".....    ......"));
    s.WriteLn();
    s.Write(cp437("Lukua "));
    WriteIn(s, 10, cp437("123456789012345"));
    WriteIn(s, 14, cp437(" ei taulukossa saa olla, se vain osoittaa tässä"));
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
    throw ProgramExit{0, "ARVOT.TXT missing"};
}

}  // namespace

RitTable LoadRitTable(Platform& p) {
    const auto lines = p.files.ReadTextLines(kRitTableFile);
    if (!lines) ShowMissingHelp(p);
    const std::vector<RitRow> rows = RitRowsOf(ParseRitTable(*lines));
    std::vector<double> shifts, voltages;
    for (const auto& r : rows) {
        shifts.push_back(r.shift);
        voltages.push_back(r.voltage);
    }
    return MakeRitTable(shifts, voltages);
}

}  // namespace kiertola
