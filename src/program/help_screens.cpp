/*
 * Shows three pages of Finnish help in text: the control voltages for the radios, the start
 * parameters, and the pair number with examples. Each page clears the screen and writes its lines
 * through Screen, changing the text colour for headings. The first two pages end in a wait for any
 * key, the third in a question whose answer decides whether the whole round is shown again.
 */
#include "program/help_screens.h"

#include <string>

#include "core/text_out.h"
#include "platform/cp437.h"

namespace kiertola {

namespace {

// The 69 blanks and the ten characters of the notice fill 79 columns, which puts it at the right
// edge of an 80-column row without reaching the last column. The text colour is left yellow, so
// the next page sets its own.
void Continues(Platform& p) {
    Screen& s = p.screen;
    s.TextColor(kYellow);
    s.WriteLn();
    s.Write(std::string(69, ' ') + std::string(cp437("jatkuu ...")));
    WaitForAnyKey(p.keyboard());
}

// The views are used only during the call, so the converted texts may be temporaries made in the
// argument list. Do not keep them beyond it.
void Lines(Screen& s, std::initializer_list<std::string_view> lines) {
    for (auto line : lines) s.WriteLn(line);
}

// The heading starts on row 8 and the eight lines of text fill rows 11 to 18, which leaves the
// notice on row 20.
void ScreenOne(Platform& p) {
    Screen& s = p.screen;
    s.ClrScr();
    s.GotoXY(1, 8);
    s.TextColor(kLightGreen);
    s.WriteLn(cp437("RX- JA TX-OHJAUS D/A-MUUNTIMEN ANTAMALLA JÄNNITTEELLÄ"));
    s.WriteLn();
    s.WriteLn();
    s.TextColor(kYellow);
    Lines(s, {cp437("Ohjelma antaa rinnakkaisporttiin dataa sekä vastaanottimen että lähettimen"),
              cp437("ohjaamiseksi. Kaksi salpaavaa D/A-muunninta saa liipaisupulssin, jolloin"),
              cp437("toinen lukee lähettimen ja toinen vastaanottimen ohjausdatan. Muuntimien"),
              cp437("antama tasajännite viedään kullekin radiolle tehtyyn sovitusyksikköön,"),
              cp437("joka siirtää taajuutta."), cp437(""),
              cp437("Ohjelma voi ohjata myös niitä kahta D/A-muunninta, joita antennien"),
              cp437("tietokoneohjaus tarvitsee; ne ovat omalla antennien ohjauskortillaan.")});
    Continues(p);
}

void ScreenTwo(Platform& p) {
    Screen& s = p.screen;
    s.ClrScr();
    s.TextColor(kLightCyan);
    s.WriteLn(cp437("VOIT KÄYNNISTÄÄ OHJELMAN PARAMETREILLÄ [1] [2] [3]"));
    s.WriteLn();
    s.WriteLn(cp437("Käynnistys: xxxxxx [1] [2] [3]"));
    s.WriteLn();
    s.TextColor(kYellow);
    Lines(s, {cp437("A. Parametri [1]: k, s tai e. Ohjelma siirtyy suoraan antennien ohjauksen"),
              cp437("   tunnistukseen ilman aloitusnäyttöä, testauskysymystä ja Up/Down-"),
              cp437("   ilmoitusta. Sama kirjain valitsee kartan suuntaviivan: k piirtää viivan"),
              cp437("   suunnan muuttuessa, s joka kierroksella (viiva vilkkuu), e ei viivaa."), cp437(""),
              cp437("B. Parametri [2]: r. Toisen satelliitin AOS-laskenta keskeytetään, jollei"),
              cp437("   nousu osu laskentahetkeä seuraavalle kierrokselle. Tämä lyhentää"),
              cp437("   käynnistystä."), cp437(""),
              cp437("C. Parametri [2]: x. Kuten r, mutta ennalta valittuja satelliitteja ei"),
              cp437("   seurata; yksi tai kaksi satelliittia valitaan RADAT.SAT-tiedoston"),
              cp437("   luettelosta. <F7> palaa käynnistettäessä valittuun pariin ja <F6>"),
              cp437("   tarjoaa minkä tahansa PARIVAL.DTA-tiedoston parin.")});
    Continues(p);
}

// Returns true when the pages are to be shown again. There is no call to Continues here, because
// the question itself waits for a key.
bool ScreenThree(Platform& p) {
    Screen& s = p.screen;
    s.ClrScr();
    s.GotoXY(1, 3);
    s.TextColor(kYellow);
    Lines(s, {cp437("D. Parametri [3]: PARIVAL.DTA-tiedoston satelliittiparin numero 1..25."),
              cp437("   Ohjelma aloittaa tällä parilla, jos se on tallennettu; muuten"),
              cp437("   satelliitit valitaan näytetystä luettelosta."), cp437(""),
              cp437("Esimerkkejä, kun ohjelma on KULKURI.EXE:"),
              cp437("    Kohta A.  c:> kulkuri s         Kohta B.  c:> kulkuriv s r"),
              cp437("    Kohta C.  c:> kulkuri s x       Kohta D.  c:> kulkuriv s x 3"),
              cp437("    Huomaa parametreja erottava väli."), cp437(""),
              cp437("<F9> avaa JALJITIN.EXE-ohjelmalla satelliiteittain laaditut .LOC-"),
              cp437("seurantataulukot; lukemisen päätyttyä ohjelma palaa nopeasti seurantaan."), cp437("")});
    s.TextColor(kLightCyan);
    s.WriteLn(cp437("Ohjelman käyttöohjeet luettavissa, jollei paramterejä käytetä."));
    s.TextColor(kYellow);
    s.WriteLn();
    // Written without a line end, so that the cursor stays behind the question.
    s.Write(cp437("Toisto k/e ? "));
    // The key is compared in upper case, so e and E both end the help; any other key, not just k,
    // repeats it.
    return ReadUpperKey(p.keyboard()) != 'E';
}

}  // namespace

// The pages are shown at least once, and a repeat starts from the first page.
void ShowHelpScreens(Platform& p) {
    do {
        ScreenOne(p);
        ScreenTwo(p);
    } while (ScreenThree(p));
}

}  // namespace kiertola
