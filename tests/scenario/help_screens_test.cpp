// The three help screens of the "?" start parameter: their fixed lines at
// their places and in their colours, "jatkuu ..." from column 70, and the
// whole screens against their stored references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "session.h"

namespace kiertola::testing {
namespace {

// Steps a scripted session through the start help and checks each of three screens twice: first
// chosen rows for text and colour, then the whole screen against a stored reference. A case names
// how many screens to leave, the text to wait for and the rows to check. Each case starts its own
// session, so none depends on where the one before it stopped.
struct Line {
    int row;
    std::string text;  // from column 1
    int colour;
};

TEST(HelpScreens, EachScreenShowsItsLinesAndEndsWithItsPrompt) {
    struct Case {
        const char* reference;
        int spaces;  // keys that leave the screens before
        std::string until;
        std::vector<Line> lines;
    };
    const std::string more = std::string(69, ' ') + "jatkuu ...";
    const Case cases[] = {
        {"help-1",
         0,
         "jatkuu ...",
         {{8, "RX- JA TX-OHJAUS D/A-MUUNTIMEN ANTAMALLA JÄNNITTEELLÄ", kLightGreen},
          {9, "", kYellow},
          {10, "", kYellow},
          {11, "Ohjelma antaa rinnakkaisporttiin dataa sekä vastaanottimen että lähettimen", kYellow},
          {20, more, kYellow}}},
        {"help-2",
         1,
         "jatkuu ...",
         {{1, "VOIT KÄYNNISTÄÄ OHJELMAN PARAMETREILLÄ [1] [2] [3]", kLightCyan},
          {2, "", kYellow},
          {3, "Käynnistys: xxxxxx [1] [2] [3]", kLightCyan},
          {5, "A. Parametri [1]: k, s tai e. Ohjelma siirtyy suoraan antennien ohjauksen", kYellow},
          {10, "B. Parametri [2]: r. Toisen satelliitin AOS-laskenta keskeytetään, jollei", kYellow},
          {14, "C. Parametri [2]: x. Kuten r, mutta ennalta valittuja satelliitteja ei", kYellow},
          {19, more, kYellow}}},
        {"help-3",
         2,
         "Toisto k/e ? ",
         {{3, "D. Parametri [3]: PARIVAL.DTA-tiedoston satelliittiparin numero 1..25.", kYellow},
          {8, "    Kohta A.  c:> kulkuri s         Kohta B.  c:> kulkuriv s r", kYellow},
          {9, "    Kohta C.  c:> kulkuri s x       Kohta D.  c:> kulkuriv s x 3", kYellow},
          {10, "    Huomaa parametreja erottava väli.", kYellow},
          {15, "Ohjelman käyttöohjeet luettavissa, jollei paramterejä käytetä.", kLightCyan},
          {16, "", kYellow},
          {17, "Toisto k/e ?", kYellow}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        Session s;
        StationFiles().WriteTo(s);
        s.Parameters({"?"});
        // Each round waits for the prompt before pressing the key, so help-3 with 2 spaces passes
        // two prompts and help-1 with none stays on the first screen.
        for (int k = 0; k < c.spaces; ++k) s.Until("jatkuu ...").Key("Space");
        s.Until(c.until);
        ASSERT_EQ(s.Run(), kExitScriptUsedUp);
        for (const Line& line : c.lines) {
            // Trailing blanks do not count here: help-3 waits for its prompt with a space at the
            // end, yet lists the row without it.
            EXPECT_EQ(s.RowTrimmed(line.row), line.text) << line.row;
            if (line.text.empty()) continue;
            // Only the first nonblank cell is tested for colour. The offset counts from 0 and
            // columns from 1, so 69 leading spaces give column 70.
            const int column = static_cast<int>(line.text.find_first_not_of(' ')) + 1;
            EXPECT_EQ(s.Cell(column, line.row).fg, line.colour) << line.row;
        }
        EXPECT_TRUE(s.MatchesScreen(c.reference));
    }
}

}  // namespace
}  // namespace kiertola::testing
