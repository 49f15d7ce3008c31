// kiertola-fontgen: builds the two CP437 fonts of the program from Linux
// console fonts (PSF1 or PSF2, gzip'd, with a Unicode table).
//
//   kiertola-fontgen OUT.cpp FONT16... -- FONT8...
//
// The fonts before "--" give the 8x16 text font, those after it the 8x8
// graphics font. Each CP437 byte is looked up by its code point
// (kCp437ToUnicode) in the fonts in the order given; the first font that has
// a glyph for it wins. Bytes 0x00, 0x20 and 0xFF (NUL, space, no-break space)
// are blank whatever the fonts hold.
//
// Substitutions, made only where no font given has a usable glyph:
//
//  - U+25BA and U+25C4 (the PC's ► and ◄ at 0x10 and 0x11) are in no 8x8
//    console font; these fonts draw the PC glyphs under U+25B6 and U+25C0
//    (BLACK RIGHT/LEFT-POINTING TRIANGLE), which are used instead.
//    (In 8x16, Ethiopian-Goha16 has the pointers themselves.)
//
//  - The 8x8 fonts of console-setup (*-VGA8.psf.gz) hold wrong bitmaps under
//    the Greek letters of CP437: π is drawn as ≡, Ω as ┘, Γ as ├, α as ß and
//    so on. Those code points are never taken from these fonts.
//
//  - For the 8x8 font, those Greek letters and ∞ ∩ ≡ ₧ ⌐, which no 8x8
//    console font has at all, are made by scaling down the glyph of the 8x16
//    font just built (kScaledFrom8x16, ScaleTo8Rows).
//
// Every substitution made is listed in the comments of the generated file.
// Any other byte found in no font stops the program with a list of what is
// missing, and no output is written.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"

namespace {

using kiertola::kCp437ToUnicode;

struct Font {
    std::string path;
    std::string name;  // file name without folders, for messages and comments
    unsigned width = 0;
    unsigned height = 0;
    unsigned bytesPerGlyph = 0;
    std::vector<uint8_t> glyphs;            // glyph count * bytesPerGlyph
    std::map<char32_t, std::size_t> index;  // code point -> first glyph that carries it
};

struct Substitute {
    char32_t wanted;
    std::vector<char32_t> equivalents;
};

// Looked at only when the wanted code point is in none of the fonts.
const std::vector<Substitute> kSubstitutes = {
    {0x25BA, {0x25B6}},  // ► BLACK RIGHT-POINTING POINTER <- TRIANGLE
    {0x25C4, {0x25C0}},  // ◄ BLACK LEFT-POINTING POINTER <- TRIANGLE
};

// The Greek letters of CP437, whose glyphs in console-setup's 8x8 fonts are
// bitmaps of other characters.
const std::set<char32_t> kWrongInVga8 = {
    0x03B1, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x03C6, 0x03B5,
};
constexpr std::string_view kVga8Suffix = "-VGA8.psf.gz";

// Code points the 8x8 font may take, scaled, from the 8x16 one when no 8x8
// font has a usable glyph: the Greek letters above and ∞ ∩ ≡ ₧ ⌐.
const std::set<char32_t> kScaledFrom8x16 = {
    0x03B1, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x03C4, 0x03A6, 0x0398, 0x03A9,
    0x03B4, 0x03C6, 0x03B5, 0x221E, 0x2229, 0x2261, 0x20A7, 0x2310,
};

// Rows of a VGA 8x16 glyph that make each row of an 8x8 one (OR'd). The cap
// height (rows 2..11) becomes rows 0..6 as in the PC's 8x8 font, alternating
// one and two source rows so that lines one row apart stay apart; the
// descender (rows 12..14) becomes row 7.
const std::array<std::vector<unsigned>, 8> kRowsFrom16 = {{
    {2},
    {3, 4},
    {5},
    {6, 7},
    {8},
    {9, 10},
    {11},
    {12, 13, 14},
}};

std::vector<uint8_t> ScaleTo8Rows(const std::vector<uint8_t>& rows16) {
    std::vector<uint8_t> out(8, 0);
    for (std::size_t r = 0; r < 8; ++r)
        for (unsigned src : kRowsFrom16[r]) out[r] = static_cast<uint8_t>(out[r] | rows16[src]);
    return out;
}

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error(message);
}

std::string CodePoint(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

std::vector<uint8_t> ReadGzip(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (f == nullptr) Fail(path + ": cannot open");
    std::vector<uint8_t> data;
    std::array<uint8_t, 65536> chunk{};
    for (;;) {
        const int n = gzread(f, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (n < 0) {
            int err = 0;
            const std::string what = gzerror(f, &err);
            gzclose(f);
            Fail(path + ": read error: " + what);
        }
        if (n == 0) break;
        data.insert(data.end(), chunk.begin(), chunk.begin() + n);
    }
    gzclose(f);
    return data;
}

uint32_t Le32(const std::vector<uint8_t>& d, std::size_t at) {
    return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 |
           static_cast<uint32_t>(d[at + 2]) << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

void AddMapping(Font& font, char32_t c, std::size_t glyph) {
    font.index.emplace(c, glyph);
}

// PSF1 table: per glyph, 16-bit little-endian code points; 0xFFFE starts a
// sequence (several code points drawn by one glyph, skipped here); 0xFFFF
// ends the glyph's entry.
void ParsePsf1Table(Font& font, const std::vector<uint8_t>& d, std::size_t at, std::size_t count) {
    for (std::size_t g = 0; g < count; ++g) {
        bool inSequence = false;
        for (;;) {
            if (at + 2 > d.size()) Fail(font.path + ": Unicode table ends early");
            const unsigned v = d[at] | static_cast<unsigned>(d[at + 1]) << 8;
            at += 2;
            if (v == 0xFFFF) break;
            if (v == 0xFFFE) {
                inSequence = true;
                continue;
            }
            if (!inSequence) AddMapping(font, static_cast<char32_t>(v), g);
        }
    }
}

// PSF2 table: per glyph, UTF-8 code points; 0xFE starts a sequence, 0xFF
// ends the glyph's entry.
void ParsePsf2Table(Font& font, const std::vector<uint8_t>& d, std::size_t at, std::size_t count) {
    for (std::size_t g = 0; g < count; ++g) {
        bool inSequence = false;
        for (;;) {
            if (at >= d.size()) Fail(font.path + ": Unicode table ends early");
            const uint8_t b = d[at];
            if (b == 0xFF) {
                ++at;
                break;
            }
            if (b == 0xFE) {
                ++at;
                inSequence = true;
                continue;
            }
            const int extra = b < 0x80             ? 0
                              : (b & 0xE0) == 0xC0 ? 1
                              : (b & 0xF0) == 0xE0 ? 2
                              : (b & 0xF8) == 0xF0 ? 3
                                                   : -1;
            if (extra < 0 || at + static_cast<std::size_t>(extra) >= d.size())
                Fail(font.path + ": bad UTF-8 in the Unicode table");
            char32_t c = extra == 0 ? b : b & (0x3F >> extra);
            ++at;
            for (int k = 0; k < extra; ++k, ++at) {
                if ((d[at] & 0xC0) != 0x80) Fail(font.path + ": bad UTF-8 in the Unicode table");
                c = (c << 6) | (d[at] & 0x3F);
            }
            if (!inSequence) AddMapping(font, c, g);
        }
    }
}

Font LoadFont(const std::string& path, unsigned wantHeight) {
    Font font;
    font.path = path;
    font.name = std::filesystem::path(path).filename().string();
    const std::vector<uint8_t> d = ReadGzip(path);

    std::size_t count = 0;
    std::size_t glyphsAt = 0;
    bool psf2 = false;
    bool hasTable = false;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        const uint8_t mode = d[2];
        count = (mode & 0x01) != 0 ? 512 : 256;
        hasTable = (mode & 0x02) != 0 || (mode & 0x04) != 0;
        font.width = 8;
        font.height = d[3];
        font.bytesPerGlyph = d[3];
        glyphsAt = 4;
    } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
        psf2 = true;
        const uint32_t headerSize = Le32(d, 8);
        const uint32_t flags = Le32(d, 12);
        count = Le32(d, 16);
        font.bytesPerGlyph = Le32(d, 20);
        font.height = Le32(d, 24);
        font.width = Le32(d, 28);
        hasTable = (flags & 1) != 0;
        glyphsAt = headerSize;
        if (font.bytesPerGlyph != font.height * ((font.width + 7) / 8))
            Fail(path + ": glyph size does not match width and height");
    } else {
        Fail(path + ": not a PSF1 or PSF2 font");
    }

    if (font.width != 8 || font.height != wantHeight)
        Fail(path + ": glyphs are " + std::to_string(font.width) + "x" + std::to_string(font.height) +
             ", need 8x" + std::to_string(wantHeight));
    if (!hasTable) Fail(path + ": has no Unicode table");
    const std::size_t tableAt = glyphsAt + count * font.bytesPerGlyph;
    if (tableAt > d.size()) Fail(path + ": glyph data ends early");
    font.glyphs.assign(d.begin() + static_cast<std::ptrdiff_t>(glyphsAt),
                       d.begin() + static_cast<std::ptrdiff_t>(tableAt));
    if (psf2)
        ParsePsf2Table(font, d, tableAt, count);
    else
        ParsePsf1Table(font, d, tableAt, count);
    if (font.name.ends_with(kVga8Suffix))
        for (char32_t c : kWrongInVga8) font.index.erase(c);
    return font;
}

struct Choice {
    const Font* font = nullptr;
    std::size_t glyph = 0;
    char32_t used = 0;  // the code point taken from the font
};

std::optional<Choice> Find(const std::vector<Font>& fonts, char32_t c) {
    for (const Font& f : fonts) {
        const auto it = f.index.find(c);
        if (it != f.index.end()) return Choice{&f, it->second, c};
    }
    return std::nullopt;
}

struct BuiltFont {
    std::string label;
    unsigned height = 0;
    std::array<std::vector<uint8_t>, 256> rows;
    std::array<std::string, 256> notes;      // per byte: where its glyph came from
    std::vector<std::string> fallbacks;      // bytes taken from a font other than the first
    std::vector<std::string> substitutions;  // bytes drawn with an equivalent or scaled glyph
};

// scaleFrom: the finished 8x16 font, for the 8x8 glyphs in kScaledFrom8x16.
BuiltFont Build(const std::string& label, const std::vector<Font>& fonts, unsigned height,
                const BuiltFont* scaleFrom, std::vector<std::string>& missing) {
    BuiltFont out;
    out.label = label;
    out.height = height;
    for (int b = 0; b < 256; ++b) {
        const char32_t wanted = kCp437ToUnicode[static_cast<std::size_t>(b)];
        char byteName[8];
        std::snprintf(byteName, sizeof byteName, "0x%02X", b);
        std::vector<uint8_t>& rows = out.rows[static_cast<std::size_t>(b)];
        rows.assign(height, 0);
        std::string& note = out.notes[static_cast<std::size_t>(b)];
        if (b == 0x00 || b == 0x20 || b == 0xFF) {
            note = CodePoint(wanted) + " blank";
            continue;
        }
        std::optional<Choice> choice = Find(fonts, wanted);
        if (!choice) {
            for (const Substitute& s : kSubstitutes) {
                if (s.wanted != wanted) continue;
                for (char32_t e : s.equivalents) {
                    choice = Find(fonts, e);
                    if (choice) break;
                }
            }
        }
        if (!choice && scaleFrom != nullptr && height == 8 && kScaledFrom8x16.contains(wanted)) {
            rows = ScaleTo8Rows(scaleFrom->rows[static_cast<std::size_t>(b)]);
            note = CodePoint(wanted) + " scaled from 8x16";
            out.substitutions.push_back(std::string(byteName) + " " + CodePoint(wanted) +
                                        " scaled from the 8x16 glyph");
            continue;
        }
        if (!choice) {
            missing.push_back(label + " byte " + byteName + " " + CodePoint(wanted));
            continue;
        }
        const Font& f = *choice->font;
        const uint8_t* src = f.glyphs.data() + choice->glyph * f.bytesPerGlyph;
        rows.assign(src, src + height);
        note = CodePoint(wanted) + " " + f.name;
        if (choice->used != wanted) {
            note += " as " + CodePoint(choice->used);
            out.substitutions.push_back(std::string(byteName) + " " + CodePoint(wanted) + " drawn as " +
                                        CodePoint(choice->used) + " from " + f.name);
        } else if (&f != &fonts.front()) {
            out.fallbacks.push_back(std::string(byteName) + " " + CodePoint(wanted) + " from " + f.name);
        }
    }
    return out;
}

void WriteFont(std::ostream& os, const BuiltFont& font, const std::string& name) {
    os << "const uint8_t " << name << "[256][" << font.height << "] = {\n";
    for (std::size_t b = 0; b < 256; ++b) {
        os << "    {";
        for (unsigned r = 0; r < font.height; ++r) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", font.rows[b][r]);
            os << (r == 0 ? "" : ", ") << buf;
        }
        char head[16];
        std::snprintf(head, sizeof head, "0x%02X", static_cast<unsigned>(b));
        os << "},  // " << head << " " << font.notes[b] << "\n";
    }
    os << "};\n";
}

void WriteSummary(std::ostream& os, const BuiltFont& font, const std::vector<Font>& fonts) {
    os << "// " << font.label << " from:";
    bool vga8 = false;
    for (const Font& f : fonts) {
        os << " " << f.name;
        vga8 = vga8 || f.name.ends_with(kVga8Suffix);
    }
    os << "\n";
    if (vga8)
        os << "//   (the Greek letters of CP437 are not taken from the *" << kVga8Suffix
           << " fonts,\n//   which hold bitmaps of other characters under them)\n";
    for (const std::string& s : font.fallbacks) os << "//   fallback: " << s << "\n";
    for (const std::string& s : font.substitutions) os << "//   substitute: " << s << "\n";
}

int Run(int argc, char** argv) {
    if (argc < 2) Fail("usage: kiertola-fontgen OUT.cpp FONT16... -- FONT8...");
    const std::string outPath = argv[1];
    std::vector<std::string> paths16, paths8;
    bool second = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--" && !second)
            second = true;
        else
            (second ? paths8 : paths16).push_back(a);
    }
    if (paths16.empty() || paths8.empty())
        Fail("need at least one 8x16 font, then --, then at least one 8x8 font");

    std::vector<Font> fonts16, fonts8;
    for (const std::string& p : paths16) fonts16.push_back(LoadFont(p, 16));
    for (const std::string& p : paths8) fonts8.push_back(LoadFont(p, 8));

    std::vector<std::string> missing;
    const BuiltFont font16 = Build("8x16", fonts16, 16, nullptr, missing);
    const BuiltFont font8 = Build("8x8", fonts8, 8, &font16, missing);
    if (!missing.empty()) {
        std::string msg = "glyphs found in no font:";
        for (const std::string& m : missing) msg += "\n  " + m;
        Fail(msg);
    }

    std::ostringstream os;
    os << "// Generated by kiertola-fontgen; do not edit.\n"
          "// CP437 fonts taken from Linux console fonts by code point; the first font\n"
          "// listed that has a glyph wins. Bytes 0x00, 0x20 and 0xFF are blank.\n";
    WriteSummary(os, font16, fonts16);
    WriteSummary(os, font8, fonts8);
    os << "#include \"platform/font.h\"\n\nnamespace kiertola {\n\n";
    WriteFont(os, font16, "kFont8x16");
    os << "\n";
    WriteFont(os, font8, "kFont8x8");
    os << "\n}  // namespace kiertola\n";

    // Written beside the target and renamed, so a failed run leaves no half file.
    const std::string tmpPath = outPath + ".tmp";
    {
        std::ofstream out(tmpPath, std::ios::binary | std::ios::trunc);
        out << os.str();
        out.close();
        if (!out) Fail(tmpPath + ": cannot write");
    }
    std::filesystem::rename(tmpPath, outPath);

    std::printf(
        "kiertola-fontgen: wrote %s (8x16: %zu fallback, %zu substituted; 8x8: %zu fallback, %zu "
        "substituted)\n",
        outPath.c_str(), font16.fallbacks.size(), font16.substitutions.size(), font8.fallbacks.size(),
        font8.substitutions.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kiertola-fontgen: error: %s\n", e.what());
        return 1;
    }
}
