// The CP437 fonts made at build time, and the generator that makes them.
#include "platform/font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace kiertola {
namespace {

// --- the built fonts ---------------------------------------------------------

struct FontView {
    const char* name;
    std::size_t height;
    std::span<const uint8_t> Glyph(int byte) const {
        const auto b = static_cast<std::size_t>(byte);
        return height == 16 ? std::span<const uint8_t>(kFont8x16[b], 16)
                            : std::span<const uint8_t>(kFont8x8[b], 8);
    }
};

const FontView kFonts[] = {{"8x16", 16}, {"8x8", 8}};

bool IsBlank(std::span<const uint8_t> g) {
    for (uint8_t row : g)
        if (row != 0) return false;
    return true;
}

int TopRow(std::span<const uint8_t> g) {
    for (std::size_t r = 0; r < g.size(); ++r)
        if (g[r] != 0) return static_cast<int>(r);
    return -1;
}

int BottomRow(std::span<const uint8_t> g) {
    for (std::size_t r = g.size(); r-- > 0;)
        if (g[r] != 0) return static_cast<int>(r);
    return -1;
}

// Runs of set pixels in one row: 0b01101100 has two.
int Runs(uint8_t row) {
    int runs = 0;
    for (int bit = 7; bit >= 0; --bit)
        if ((row >> bit & 1) != 0 && (bit == 7 || (row >> (bit + 1) & 1) == 0)) ++runs;
    return runs;
}

// A glyph as text, for failure messages.
std::string Picture(std::span<const uint8_t> g) {
    std::string s;
    for (uint8_t row : g) {
        s += '\n';
        for (int bit = 7; bit >= 0; --bit) s += (row >> bit & 1) != 0 ? '#' : '.';
    }
    return s;
}

TEST(FontTest, OnlyNulSpaceAndNoBreakSpaceAreBlankAndNoTwoGlyphsAreAlike) {
    for (const FontView& f : kFonts) {
        SCOPED_TRACE(f.name);
        for (int b = 0; b < 256; ++b) {
            const bool blankByNature = b == 0x00 || b == 0x20 || b == 0xFF;
            EXPECT_EQ(IsBlank(f.Glyph(b)), blankByNature) << "byte " << b << Picture(f.Glyph(b));
            if (blankByNature) continue;
            // A glyph taken from the wrong slot of a font usually duplicates another.
            for (int other = b + 1; other < 256; ++other) {
                const auto g = f.Glyph(b), h = f.Glyph(other);
                EXPECT_FALSE(std::equal(g.begin(), g.end(), h.begin()))
                    << "bytes " << b << " and " << other << " look the same" << Picture(g);
            }
        }
    }
}

// Bit 7 is the leftmost pixel and row 0 the top one.
TEST(FontTest, BlockElementsFillTheirPartOfTheCell) {
    for (const FontView& f : kFonts) {
        SCOPED_TRACE(f.name);
        for (std::size_t r = 0; r < f.height; ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            EXPECT_EQ(f.Glyph(219)[r], 0xFF);  // █
            EXPECT_EQ(f.Glyph(221)[r], 0xF0);  // ▌
            EXPECT_EQ(f.Glyph(222)[r], 0x0F);  // ▐
            // ▀ and ▄: whole rows, the upper and the lower part, never both.
            // (The 8x16 ▀ is a row short of half, as the console font draws it.)
            for (int b : {220, 223})
                EXPECT_TRUE(f.Glyph(b)[r] == 0 || f.Glyph(b)[r] == 0xFF) << Picture(f.Glyph(b));
            EXPECT_EQ(f.Glyph(223)[r] & f.Glyph(220)[r], 0);
        }
        EXPECT_EQ(f.Glyph(223)[0], 0xFF);
        EXPECT_EQ(f.Glyph(220)[0], 0);
        EXPECT_EQ(f.Glyph(220)[f.height - 1], 0xFF);
        EXPECT_EQ(f.Glyph(223)[f.height - 1], 0);
    }
}

TEST(FontTest, DoubleBoxLinesAreDoubleAndJoinAtTheCorner) {
    for (const FontView& f : kFonts) {
        SCOPED_TRACE(f.name);
        const auto horizontal = f.Glyph(205);  // ═
        const auto vertical = f.Glyph(186);    // ║
        const auto corner = f.Glyph(201);      // ╔
        std::vector<std::size_t> lineRows;
        for (std::size_t r = 0; r < f.height; ++r) {
            EXPECT_TRUE(horizontal[r] == 0 || horizontal[r] == 0xFF) << Picture(horizontal);
            if (horizontal[r] == 0xFF) lineRows.push_back(r);
            EXPECT_EQ(vertical[r], vertical[0]) << Picture(vertical);
        }
        ASSERT_EQ(lineRows.size(), 2u) << Picture(horizontal);
        EXPECT_GT(lineRows[1], lineRows[0] + 1) << Picture(horizontal);
        EXPECT_EQ(Runs(vertical[0]), 2) << Picture(vertical);
        // ╔ goes on into ═ on its right edge and into ║ at its bottom.
        for (std::size_t r = 0; r < f.height; ++r)
            EXPECT_EQ(corner[r] & 1, horizontal[r] & 1) << "row " << r << Picture(corner);
        EXPECT_EQ(corner[f.height - 1], vertical[0]) << Picture(corner);
    }
}

TEST(FontTest, AccentedLettersAreTheirBaseLetterWithTheAccentAbove) {
    struct Case {
        int byte;
        char base;
        bool diaeresis;
    };
    // Lower case: the base letter's rows are kept as they are.
    const Case lower[] = {{132, 'a', true}, {148, 'o', true}, {134, 'a', false}};  // ä ö å
    for (const FontView& f : kFonts) {
        SCOPED_TRACE(f.name);
        for (const Case& c : lower) {
            SCOPED_TRACE(c.byte);
            const auto accented = f.Glyph(c.byte), base = f.Glyph(c.base);
            const int top = TopRow(base);
            ASSERT_GT(top, 0);
            for (std::size_t r = static_cast<std::size_t>(top); r < f.height; ++r)
                EXPECT_EQ(accented[r], base[r]) << "row " << r << Picture(accented);
            EXPECT_LT(TopRow(accented), top) << Picture(accented);
            if (c.diaeresis) {
                EXPECT_EQ(Runs(accented[static_cast<std::size_t>(TopRow(accented))]), 2) << Picture(accented);
            }
        }
        // Capitals are squeezed to make room for the dots, on the same baseline.
        for (const auto& [byte, base] : {std::pair{142, 'A'}, std::pair{153, 'O'}}) {  // Ä Ö
            SCOPED_TRACE(byte);
            const auto accented = f.Glyph(byte);
            EXPECT_EQ(Runs(accented[static_cast<std::size_t>(TopRow(accented))]), 2) << Picture(accented);
            EXPECT_EQ(BottomRow(accented), BottomRow(f.Glyph(base))) << Picture(accented);
        }
    }
}

// --- the generator -----------------------------------------------------------

// A PSF font for the generator to read. gzread reads uncompressed files as
// they are, so the fixtures are written plain.
struct FakeGlyph {
    std::vector<char32_t> codes;
    std::vector<char32_t> sequence;  // drawn by the glyph as a whole; no single code point
};

struct FakeFont {
    bool psf2 = false;
    unsigned height = 16;
    bool table = true;
    uint8_t tag = 0;  // every row but the first; the first holds the glyph index
    std::vector<FakeGlyph> glyphs;
};

// One glyph per CP437 byte, each carrying the byte's code point, less those in `without`.
FakeFont Cp437Font(bool psf2, unsigned height, uint8_t tag, std::vector<char32_t> without) {
    FakeFont f{psf2, height, true, tag, {}};
    for (char32_t c : kCp437ToUnicode) {
        FakeGlyph g;
        if (std::find(without.begin(), without.end(), c) == without.end()) g.codes.push_back(c);
        f.glyphs.push_back(g);
    }
    return f;
}

void PutLe16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8 & 0xFF);
}

void PutLe32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
}

std::string Encode(const FakeFont& f) {
    const std::size_t count = f.psf2 ? f.glyphs.size() : 256;
    std::string s;
    if (f.psf2) {
        s += "\x72\xB5\x4A\x86";
        for (uint32_t v : {0u, 32u, f.table ? 1u : 0u, static_cast<uint32_t>(count), f.height, f.height, 8u})
            PutLe32(s, v);
    } else {
        s += "\x36\x04";
        s += static_cast<char>(f.table ? 0x02 : 0x00);
        s += static_cast<char>(f.height);
    }
    for (std::size_t g = 0; g < count; ++g)
        for (unsigned r = 0; r < f.height; ++r) s += static_cast<char>(r == 0 ? g & 0xFF : f.tag);
    if (!f.table) return s;
    for (std::size_t g = 0; g < count; ++g) {
        const FakeGlyph empty;
        const FakeGlyph& glyph = g < f.glyphs.size() ? f.glyphs[g] : empty;
        if (f.psf2) {
            for (char32_t c : glyph.codes) AppendUtf8(s, c);
            if (!glyph.sequence.empty()) {
                s += '\xFE';
                for (char32_t c : glyph.sequence) AppendUtf8(s, c);
            }
            s += '\xFF';
        } else {
            for (char32_t c : glyph.codes) PutLe16(s, static_cast<unsigned>(c));
            if (!glyph.sequence.empty()) {
                PutLe16(s, 0xFFFE);
                for (char32_t c : glyph.sequence) PutLe16(s, static_cast<unsigned>(c));
            }
            PutLe16(s, 0xFFFF);
        }
    }
    return s;
}

class FontGenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kiertola-fontgen-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Runs the generator; returns its exit status and leaves its messages in errors_.
    int Run(const std::vector<std::string>& fonts16, const std::vector<std::string>& fonts8) {
        std::string cmd = std::string(KIERTOLA_BINARY_DIR) + "/kiertola-fontgen '" + Out() + "'";
        for (const auto& p : fonts16) cmd += " '" + p + "'";
        cmd += " --";
        for (const auto& p : fonts8) cmd += " '" + p + "'";
        cmd += " >/dev/null 2>'" + (dir_ / "errors").string() + "'";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir_ / "errors");
        errors_.assign(std::istreambuf_iterator<char>(in), {});
        return status;
    }

    std::string Out() const { return (dir_ / "out.cpp").string(); }

    // The generated initializer line of one byte in one font ("kFont8x16" or "kFont8x8").
    std::string Line(const std::string& array, int byte) const {
        std::ifstream in(Out());
        std::string line, inArray;
        char tail[16];
        std::snprintf(tail, sizeof tail, "},  // 0x%02X ", byte);
        while (std::getline(in, line)) {
            if (line.starts_with("const uint8_t ")) inArray = line;
            if (inArray.find(array + "[") != std::string::npos && line.find(tail) != std::string::npos)
                return line;
        }
        return {};
    }

    std::filesystem::path dir_;
    std::string errors_;
};

TEST_F(FontGenTest, FirstFontWithTheCodePointWinsAndLaterFontsFillTheGaps) {
    // PSF2 and PSF1 each come first once. The sequences name code points the
    // fonts otherwise lack: they must not count as glyphs for them.
    FakeFont a16 = Cp437Font(true, 16, 0xA1, {U'å', U'⌂'});
    a16.glyphs['a'].sequence = {U'å', 0x0301};
    FakeFont b16{false, 16, true, 0xB2, {{{U'å'}, {}}, {{U'⌂', U'A'}, {}}}};
    FakeFont a8 = Cp437Font(false, 8, 0xC3, {U'ö'});
    a8.glyphs['o'].sequence = {U'ö'};
    FakeFont b8{true, 8, true, 0xD4, {{{U'x'}, {}}, {{U'ö'}, {}}}};
    const std::string a16p = Write("a16.psf", Encode(a16)), b16p = Write("b16.psf", Encode(b16));
    const std::string a8p = Write("a8.psf", Encode(a8)), b8p = Write("b8.psf", Encode(b8));

    // Without the second fonts, the gaps are named and nothing is written.
    EXPECT_NE(Run({a16p}, {a8p}), 0);
    for (const char* gap : {"8x16 byte 0x86 U+00E5", "8x16 byte 0x7F U+2302", "8x8 byte 0x94 U+00F6"})
        EXPECT_NE(errors_.find(gap), std::string::npos) << gap << " in:\n" << errors_;
    EXPECT_FALSE(std::filesystem::exists(Out()));

    ASSERT_EQ(Run({a16p, b16p}, {a8p, b8p}), 0) << errors_;
    const auto starts = [&](const std::string& array, int byte, const std::string& rows) {
        const std::string line = Line(array, byte);
        EXPECT_TRUE(line.starts_with("    {" + rows)) << array << " byte " << byte << ": " << line;
    };
    starts("kFont8x16", 'A', "0x41, 0xA1, 0xA1");  // b16 has 'A' too, but a16 comes first
    starts("kFont8x16", 0x86, "0x00, 0xB2, 0xB2");
    starts("kFont8x16", 0x7F, "0x01, 0xB2, 0xB2");
    starts("kFont8x8", 0x94, "0x01, 0xD4, 0xD4");
    starts("kFont8x8", 'x', "0x78, 0xC3, 0xC3");
    // Blank by nature, whatever the font holds there.
    starts("kFont8x16", 0x20, "0x00, 0x00, 0x00");
    starts("kFont8x8", 0xFF, "0x00, 0x00, 0x00");
}

TEST_F(FontGenTest, RefusesFontsItCannotUse) {
    const std::string good16 = Write("good16.psf", Encode(Cp437Font(false, 16, 1, {})));
    const std::string good8 = Write("good8.psf", Encode(Cp437Font(true, 8, 2, {})));
    FakeFont noTable = Cp437Font(true, 16, 3, {});
    noTable.table = false;
    const struct {
        std::vector<std::string> fonts16, fonts8;
        std::string message;
    } cases[] = {
        {{good16}, {good8}, ""},
        {{Write("tall.psf", Encode(Cp437Font(false, 14, 4, {})))}, {good8}, "are 8x14, need 8x16"},
        {{good16}, {good16}, "are 8x16, need 8x8"},
        {{Write("notable.psf", Encode(noTable))}, {good8}, "has no Unicode table"},
        {{Write("text.psf", "not a font at all, really")}, {good8}, "not a PSF1 or PSF2 font"},
        {{Write("short.psf", Encode(Cp437Font(true, 16, 5, {})).substr(0, 1000))}, {good8}, "ends early"},
        {{(dir_ / "absent.psf").string()}, {good8}, "cannot open"},
        {{good16}, {}, "at least one 8x8 font"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.empty() ? "good fonts" : c.message);
        std::filesystem::remove(Out());
        const int status = Run(c.fonts16, c.fonts8);
        if (c.message.empty()) {
            EXPECT_EQ(status, 0) << errors_;
            continue;
        }
        EXPECT_NE(status, 0);
        EXPECT_NE(errors_.find(c.message), std::string::npos) << errors_;
        EXPECT_FALSE(std::filesystem::exists(Out()));
    }
}

}  // namespace
}  // namespace kiertola
