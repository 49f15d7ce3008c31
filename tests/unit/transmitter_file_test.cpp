/*
 * Checks how a line of the transmitter file turns into a name and a data number, and how the
 * formatter lays the two back into the same columns. The parser's cases vary the alignment and
 * content of the data field. The formatter's output is compared literally and then fed to the
 * parser, so both must agree on the columns. Names and numbers the formatter refuses, and the
 * spelling of names, have cases of their own.
 */
#include "radio/transmitter_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiertola {
namespace {

TEST(TransmitterFile, ReadsNameAndDataByTheirColumns) {
    struct Case {
        const char* line;
        const char* name;
        int data;
        bool dataRead;
        int byte;
    };
    const Case cases[] = {
        {"AO-10           17", "AO-10", 17, true, 17},  // right-aligned in 15..18
        {"AO-10         17", "AO-10", 17, true, 17},    // left-aligned from 15
        {"AO-10         1 7", "AO-10", 17, true, 17},   // spaces removed
        {"AB12          300", "AB12", 300, true, 44},   // the low eight bits go to the converter
        {"AB12          x1", "AB12", 0, false, 0},
        {"AB12", "AB12", 0, false, 0},
        {"ABCDEFGHIJKLM 255", "ABCDEFGHIJKLM", 255, true, 255},
        {"AO-10           17         beyond column 30: 99", "AO-10", 17, true, 17},
    };
    for (const auto& c : cases) {
        const auto lines = ParseTransmitterFile({c.line});
        // ASSERT rather than EXPECT, as the lines below index element 0.
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0].name, c.name) << c.line;
        EXPECT_EQ(lines[0].data, c.data) << c.line;
        EXPECT_EQ(lines[0].dataRead, c.dataRead) << c.line;
        // A field that reads as 300 keeps data 300, while the byte is 300 - 256 = 44; an
        // unreadable field gives 0 for both.
        EXPECT_EQ(lines[0].DataByte(), c.byte) << c.line;
        EXPECT_LE(lines[0].text.size(), kTransmitterLineReadLength);
    }
    const auto lines = ParseTransmitterFile({"", "AO-10           17", "", "FO-29            5"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].line, 2);
    EXPECT_EQ(lines[1].line, 4);
}

TEST(TransmitterFile, FormatsNameAndDataInTheirColumnsAndReadsBack) {
    EXPECT_EQ(*FormatTransmitterLine("AO-10", 17), "AO-10           17");
    EXPECT_EQ(*FormatTransmitterLine("ABCDEFGHIJKLM", 255), "ABCDEFGHIJKLM  255");
    EXPECT_EQ(*FormatTransmitterLine("X", 0), "X                0");
    for (const auto& [name, data] :
         std::vector<std::pair<std::string, int>>{{"AO-10", 17}, {"RS-44", 0}, {"ABCDEFGHIJKLM", 255}}) {
        const auto back = ParseTransmitterFile({*FormatTransmitterLine(name, data)});
        EXPECT_EQ(back[0].name, name);
        EXPECT_EQ(back[0].data, data);
    }
    // Refused are an empty name, one of 14 characters, a name with a blank or a line break, and a
    // number outside 0..255.
    for (const auto& [name, data] : std::vector<std::pair<std::string, int>>{
             {"", 1}, {"ABCDEFGHIJKLMN", 1}, {"AO 10", 1}, {"AO-10", 256}, {"AO-10", -1}, {"AO\n10", 1}}) {
        const auto line = FormatTransmitterLine(name, data);
        EXPECT_FALSE(line) << name << " " << data;
        EXPECT_FALSE(line.fault().message.empty());
    }
}

TEST(TransmitterFile, NamesAreWrittenWithoutBlanksInCapitals) {
    EXPECT_EQ(TransmitterName("AB 12"), "AB12");
    EXPECT_EQ(TransmitterName("ao-10 b"), "AO-10B");
    EXPECT_EQ(TransmitterName("\x8E"
                              "ISAT"),
              "\x8E"
              "ISAT");  // only a..z change
}

}  // namespace
}  // namespace kiertola
