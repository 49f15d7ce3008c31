#include "orbit/tle.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/cp437.h"

namespace kiertola {

namespace {

// Column 69 is the checksum, so kLineLength - 1 is the length of a line that still lacks it.
constexpr std::size_t kLineLength = 69;
// Names in the amateur lists are at most 24 characters; a longer line that
// begins like an element line is taken for one.
constexpr std::size_t kLongestName = 24;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}
std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

// Too long for a name: read as an element line at the places of line 1 and 2.
bool IsLong(std::string_view line) {
    return TrimRight(line).size() > kLongestName;
}

bool LooksLikeElementLine(std::string_view line) {
    // The length test has to come first: it makes sure that line[0] and line[1] exist.
    return IsLong(line) && IsDigit(line[0]) && line[1] == ' ';
}

std::optional<double> ToDouble(const std::string& text) {
    double value = 0;
    // from_chars ignores the locale, so the decimal sign is a point everywhere. It takes no
    // leading '+', which is why the callers drop one. The test of end refuses text that was read
    // only in part.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "  9548", "07530": leading blanks, then digits.
std::optional<int> ParseWhole(std::string_view field) {
    field = TrimLeft(field);
    if (field.empty()) return std::nullopt;
    int value = 0;
    for (char c : field) {
        if (!IsDigit(c)) return std::nullopt;
        // The callers pass five columns at most, so value ends at 99999 at the highest and cannot
        // overflow.
        value = value * 10 + (c - '0');
    }
    return value;
}

// " 51.6392", "-.00000040", " .00016717": leading blanks, a sign where the
// columns have one, digits with at most one point.
std::optional<double> ParseDecimal(std::string_view field, bool signed_) {
    field = TrimLeft(field);
    std::string text;
    if (signed_ && !field.empty() && (field[0] == '-' || field[0] == '+')) {
        if (field[0] == '-') text = "-";
        field.remove_prefix(1);
    }
    int digits = 0, points = 0;
    for (char c : field) {
        if (IsDigit(c))
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    // A blank field or a lone point fails for want of a digit, while "51." and ".5" pass.
    if (digits == 0 || points > 1) return std::nullopt;
    text += field;
    return ToDouble(text);
}

// " 89537-3", "-10547-4", " 00000+0": a sign or blank, the digits of a
// mantissa with its point before them, the exponent's sign and digit.
std::optional<double> ParseExponentForm(std::string_view field) {
    field = TrimLeft(field);
    std::string text;
    if (!field.empty() && (field[0] == '-' || field[0] == '+')) {
        if (field[0] == '-') text = "-";
        field.remove_prefix(1);
    }
    std::size_t i = 0;
    while (i < field.size() && IsDigit(field[i])) ++i;
    // A sign and at least one more character must follow the mantissa: "89537-3" has i = 5 and
    // size 7 and passes, "89537-" has size 6 and fails. The size is tested before field[i] is
    // read.
    if (i == 0 || i + 2 > field.size() || (field[i] != '-' && field[i] != '+')) return std::nullopt;
    const std::string_view mantissa = field.substr(0, i), exponent = field.substr(i + 1);
    for (char c : exponent)
        if (!IsDigit(c)) return std::nullopt;
    // "-10547-4" becomes "-0.10547e-4", which is -0.000010547.
    text += "0.";
    text += mantissa;
    text += 'e';
    text += field[i];
    text += exponent;
    return ToDouble(text);
}

// "0006936": seven digits after an implied point.
std::optional<double> ParseImpliedPoint(std::string_view field) {
    std::string text = "0.";
    bool digitSeen = false;
    for (char c : field) {
        if (IsDigit(c)) {
            digitSeen = true;
            text += c;
        } else if (c == ' ' && !digitSeen) {
            // A leading blank counts as a zero, since dropping it would shift the digits: "
            // 6936" is 0.0006936, not 0.6936. A blank after the first digit is refused.
            text += '0';
        } else {
            return std::nullopt;
        }
    }
    if (!digitSeen) return std::nullopt;
    return ToDouble(text);
}

std::string Quoted(std::string_view cp437) {
    return ShownText(Cp437ToUtf8(cp437));
}

// One column's character, for a message.
std::string Shown(char c) {
    return EscapeControls(std::string_view(&c, 1));
}

// The checks of one element line; faults go to `faults` with the line's number.
class LineCheck {
public:
    // The line, the file name and the fault list are held as views and a reference, so they must
    // outlive the object.
    LineCheck(std::string_view line, int number, char which, std::string_view file,
              std::vector<SourceFault>& faults)
        : line_(line), number_(number), which_(which), file_(file), faults_(faults) {}

    // Length, line number, checksum and the blank separator columns. False
    // when the columns cannot be read at all.
    bool Frame(std::initializer_list<int> blanks) {
        // Only a wrong length stops the check, because every column position relies on 69
        // characters. The other faults are recorded and reading goes on, so that one run reports
        // them together.
        if (line_.size() != kLineLength) {
            Fault(Name() + " is " + std::to_string(line_.size()) +
                  " characters long; an element line has 69");
            return false;
        }
        if (line_[0] != which_)
            Fault(Name() + " begins with '" + Shown(line_[0]) + "', not its line number " + which_);
        if (!IsDigit(line_[68])) {
            Fault(Name() + " checksum column 69 holds '" + Shown(line_[68]) + "', not a digit");
        } else if (line_[68] - '0' != TleChecksum(line_)) {
            Fault(Name() + " checksum is " + line_[68] + ", the sum of its digits gives " +
                  std::to_string(TleChecksum(line_)));
        }
        for (int column : blanks)
            if (line_[column - 1] != ' ')
                Fault(Name() + " column " + std::to_string(column) + " is not blank");
        return true;
    }

    // Columns count from 1 and include both ends: Columns(3, 7) is substr(2, 5). Call it only
    // after Frame has returned true, as substr throws when the start lies beyond the end of a
    // short line.
    std::string_view Columns(int first, int last) const {
        return line_.substr(first - 1, static_cast<std::size_t>(last - first + 1));
    }

    template <class T>
    T Field(int first, int last, const char* what, std::optional<T> parsed) {
        if (parsed) return *parsed;
        Fault(Name() + " columns " + std::to_string(first) + "-" + std::to_string(last) + " (" + what + ") " +
              ShownText(Columns(first, last)) + " is not a number of this field's form");
        return T{};
    }

    void Fault(std::string message) {
        SourceFault f;
        f.file = file_;
        f.line = number_;
        f.message = std::move(message);
        faults_.push_back(std::move(f));
        ++count_;
    }
    int Faults() const { return count_; }

private:
    std::string Name() const { return std::string("line ") + which_; }

    std::string_view line_;
    int number_;
    char which_;
    std::string_view file_;
    std::vector<SourceFault>& faults_;
    int count_ = 0;
};

bool CheckLine1(std::string_view line, int number, std::string_view file, std::vector<SourceFault>& faults,
                TwoLineElements& set, std::optional<int>& catalogue) {
    LineCheck c(line, number, '1', file, faults);
    // When Frame fails, catalogue stays empty and CheckLine2 leaves out its comparison.
    if (!c.Frame({2, 9, 18, 33, 44, 53, 62, 64})) return false;
    catalogue = ParseWhole(c.Columns(3, 7));
    set.CatalogueNumber = c.Field(3, 7, "catalogue number", catalogue);
    set.Classification = line[7];
    set.Designator = std::string(TrimRight(TrimLeft(c.Columns(10, 17))));
    set.EpochYear = c.Field(19, 20, "epoch year", ParseWhole(c.Columns(19, 20)));
    set.EpochDay = c.Field(21, 32, "epoch day", ParseDecimal(c.Columns(21, 32), false));
    set.FirstDerivative = c.Field(34, 43, "first derivative", ParseDecimal(c.Columns(34, 43), true));
    set.SecondDerivative = c.Field(45, 52, "second derivative", ParseExponentForm(c.Columns(45, 52)));
    set.BStar = c.Field(54, 61, "B*", ParseExponentForm(c.Columns(54, 61)));
    const std::string_view type = c.Columns(63, 63);
    // A blank type column counts as 0; ParseWhole would refuse it.
    set.EphemerisType = type == " " ? 0 : c.Field(63, 63, "ephemeris type", ParseWhole(type));
    set.ElementNumber = c.Field(65, 68, "element number", ParseWhole(c.Columns(65, 68)));
    return c.Faults() == 0;
}

bool CheckLine2(std::string_view line, int number, std::string_view file, std::vector<SourceFault>& faults,
                TwoLineElements& set, std::optional<int> line1Catalogue) {
    LineCheck c(line, number, '2', file, faults);
    if (!c.Frame({2, 8, 17, 26, 34, 43, 52})) return false;
    const std::optional<int> catalogue = ParseWhole(c.Columns(3, 7));
    c.Field(3, 7, "catalogue number", catalogue);
    // Compared only when both numbers could be read, so that an unreadable one is not reported as
    // a difference too.
    if (catalogue && line1Catalogue && *catalogue != *line1Catalogue)
        c.Fault("line 2 catalogue number " + std::to_string(*catalogue) + " differs from line 1's " +
                std::to_string(*line1Catalogue));
    set.Inclination = c.Field(9, 16, "inclination", ParseDecimal(c.Columns(9, 16), false));
    set.Node = c.Field(18, 25, "node", ParseDecimal(c.Columns(18, 25), false));
    set.Eccentricity = c.Field(27, 33, "eccentricity", ParseImpliedPoint(c.Columns(27, 33)));
    set.Perigee = c.Field(35, 42, "perigee", ParseDecimal(c.Columns(35, 42), false));
    set.MeanAnomaly = c.Field(44, 51, "mean anomaly", ParseDecimal(c.Columns(44, 51), false));
    set.MeanMotion = c.Field(53, 63, "mean motion", ParseDecimal(c.Columns(53, 63), false));
    // No blank separates this field from the mean motion, so position alone splits them:
    // "15.4956053212345" is 15.49560532 and 12345.
    set.RevolutionNumber = c.Field(64, 68, "revolution number", ParseWhole(c.Columns(64, 68)));
    return c.Faults() == 0;
}

// The name from its line (CP437), or what is wrong with the line.
Result<std::string> NameOf(std::string_view line) {
    line = TrimRight(line);
    if (line.size() >= 2 && line[0] == '0' && line[1] == ' ') line.remove_prefix(2);
    line = TrimLeft(line);
    if (line.empty()) return Fault("the name line is empty");
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and pass
    // for control characters. A tab inside the name is refused; those at its ends are already
    // trimmed.
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return Fault("the name line holds a control character");
    auto name = Utf8ToCp437(line);
    if (!name) return Fault("the name line holds a character outside code page 437 (or is not UTF-8)");
    return std::move(*name);
}

// Fixed-point text of a value with `decimals` decimals, correctly rounded.
std::string Fixed(double value, int decimals) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // A number too long for the buffer gives an empty string, which PutRight refuses.
    return ec == std::errc{} ? std::string(buf, end) : std::string();
}

// Right-aligned in `width` columns; false when it does not fit.
bool PutRight(std::string& out, const std::string& text, std::size_t width, char fill = ' ') {
    if (text.empty() || text.size() > width) return false;
    out.append(width - text.size(), fill);
    out += text;
    return true;
}

bool PutUnsigned(std::string& out, double value, std::size_t width, int decimals) {
    // signbit also catches -0.0, which would be printed with a minus sign.
    if (!std::isfinite(value) || std::signbit(value)) return false;
    return PutRight(out, Fixed(value, decimals), width);
}

bool PutWhole(std::string& out, long long value, std::size_t width, char fill) {
    if (value < 0) return false;
    return PutRight(out, std::to_string(value), width, fill);
}

// Columns 34-43: a sign or blank, the point, 8 digits.
bool PutFirstDerivative(std::string& out, double value) {
    if (!std::isfinite(value)) return false;
    std::string text = Fixed(std::fabs(value), 8);
    // Ten characters beginning with 0 mean a magnitude below 1 after rounding, so the 0 can give
    // its place to the sign: 0.00016717 becomes " .00016717". 0.999999999 rounds to "1.00000000"
    // and is refused.
    if (text.size() != 10 || text[0] != '0') return false;
    text[0] = std::signbit(value) ? '-' : ' ';
    out += text;
    return true;
}

// Columns 45-52 and 54-61: " 89537-3" is 0.89537e-3.
bool PutExponentForm(std::string& out, double value) {
    if (!std::isfinite(value)) return false;
    const char sign = std::signbit(value) ? '-' : ' ';
    // Zero needs its own branch: its scientific exponent is 0, and the + 1 below would make it
    // "00000+1".
    if (value == 0) {
        out += sign;
        out += "00000+0";
        return true;
    }
    char buf[64];
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 4);
    if (ec != std::errc{}) return false;
    const std::string text(buf, end);  // "8.9537e-04"
    // Scientific form has one digit before the point and the columns have none, hence the + 1: -4
    // becomes -3. The exponent is read after rounding, so 9.99996e-4, printed as "1.0000e-03",
    // correctly gives 10000-2.
    const int exponent = std::atoi(text.c_str() + 7) + 1;
    // There is room for one exponent digit, so after rounding a magnitude must be at least 1e-10
    // and below 1e9.
    if (exponent < -9 || exponent > 9) return false;
    out += sign;
    out += text[0];
    out += text.substr(2, 4);
    out += exponent < 0 ? '-' : '+';
    out += static_cast<char>('0' + std::abs(exponent));
    return true;
}

}  // namespace

// Adds the digits of the first 68 characters, counts each minus as 1 and keeps the last digit of
// the sum: "1 25-3" gives 12, so 2. Stopping before column 69 gives the same result for a finished
// line and for one still without its checksum.
int TleChecksum(std::string_view line) {
    int sum = 0;
    for (std::size_t i = 0; i < line.size() && i < kLineLength - 1; ++i) {
        if (IsDigit(line[i])) sum += line[i] - '0';
        if (line[i] == '-') sum += 1;
    }
    return sum % 10;
}

TleParse ParseTle(std::string_view text, std::string_view fileName) {
    // A UTF-8 byte order mark would otherwise become part of the first name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    // The lines are views into the caller's text. A newline at the very end adds no empty line, as
    // nothing is left to split after it.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }

    TleParse out;
    auto fault = [&](std::size_t index, std::string message) {
        SourceFault f;
        f.file = fileName;
        f.line = static_cast<int>(index + 1);
        f.message = std::move(message);
        out.faults.push_back(std::move(f));
    };
    std::size_t i = 0;
    while (i < lines.size()) {
        if (TrimLeft(lines[i]).empty()) {
            ++i;
            continue;
        }
        // A run of stray element lines is skipped as a whole and gives one fault, at its first
        // line.
        if (LooksLikeElementLine(lines[i])) {
            fault(i,
                  "an element line where a name line should be (sets are three lines: name, line 1, line 2)");
            while (i < lines.size() && LooksLikeElementLine(lines[i])) ++i;
            continue;
        }
        TwoLineElements set;
        set.NameLine = static_cast<int>(i + 1);
        const auto name = NameOf(lines[i]);
        if (name) set.Name = *name;
        const std::string label = name ? Quoted(*name) : ShownText(TrimLeft(TrimRight(lines[i])));
        // A bad name does not end the set here: its element lines are still checked for faults,
        // and the set is dropped afterwards.
        if (!name) fault(i, name.fault().message);
        if (i + 1 >= lines.size()) {
            fault(i, "the file ends after the name line of " + label + "; line 1 and line 2 are missing");
            break;
        }
        // Only the length is tested, so a long line with a wrong first character still reaches
        // LineCheck, which says what is wrong with it.
        if (!IsLong(lines[i + 1])) {
            fault(i + 1, "line 1 of " + label + " should follow its name line, not " +
                             ShownText(TrimRight(lines[i + 1])));
            ++i;  // read on from that line as a name line
            continue;
        }
        if (i + 2 >= lines.size() || TrimLeft(lines[i + 2]).empty()) {
            fault(i + 1, "line 2 of " + label + " is missing after its line 1");
            i += 2;
            continue;
        }
        if (!IsLong(lines[i + 2])) {
            fault(i + 2, "line 2 of " + label + " should follow its line 1, not " +
                             ShownText(TrimRight(lines[i + 2])));
            // This lands on the short line itself, which may be the name of the next set.
            i += 2;
            continue;
        }
        // Index i + 1 is line i + 2 of the file, counted from one.
        auto lines12 =
            ParseElementLines(lines[i + 1], lines[i + 2], static_cast<int>(i + 2), fileName, out.faults);
        if (name && lines12) {
            lines12->Name = set.Name;
            lines12->NameLine = set.NameLine;
            out.sets.push_back(std::move(*lines12));
        }
        // All three lines are used up even when the set was refused.
        i += 3;
    }
    return out;
}

std::optional<TwoLineElements> ParseElementLines(std::string_view line1, std::string_view line2,
                                                 int lineNumber, std::string_view fileName,
                                                 std::vector<SourceFault>& faults) {
    TwoLineElements set;
    set.Line1 = std::string(line1);
    set.Line2 = std::string(line2);
    std::optional<int> catalogue;
    const bool line1Ok = CheckLine1(line1, lineNumber, fileName, faults, set, catalogue);
    const bool line2Ok = CheckLine2(line2, lineNumber + 1, fileName, faults, set, catalogue);
    if (!line1Ok || !line2Ok) return std::nullopt;
    return set;
}

std::optional<TleLines> FormatTleLines(const TwoLineElements& s) {
    TleLines lines;
    std::string& a = lines.line1;
    a = "1 ";
    // After the first failure the && chain writes no more fields. The separators are still added,
    // but the last test discards both lines.
    bool ok = PutWhole(a, s.CatalogueNumber, 5, '0');
    a += s.Classification;
    a += ' ';
    // Tested before the padding, where 8 - size is unsigned and would wrap for a longer
    // designator.
    if (s.Designator.size() > 8) return std::nullopt;
    a += s.Designator;
    a.append(8 - s.Designator.size(), ' ');
    a += ' ';
    ok = ok && PutWhole(a, s.EpochYear, 2, '0');
    // Day 45.5 becomes "045.50000000". Negative values are refused, as the zeros would be put
    // before the minus sign.
    ok = ok && std::isfinite(s.EpochDay) && !std::signbit(s.EpochDay) &&
         PutRight(a, Fixed(s.EpochDay, 8), 12, '0');
    a += ' ';
    ok = ok && PutFirstDerivative(a, s.FirstDerivative);
    a += ' ';
    ok = ok && PutExponentForm(a, s.SecondDerivative);
    a += ' ';
    ok = ok && PutExponentForm(a, s.BStar);
    a += ' ';
    ok = ok && PutWhole(a, s.EphemerisType, 1, ' ');
    a += ' ';
    ok = ok && PutWhole(a, s.ElementNumber, 4, ' ');

    std::string& b = lines.line2;
    b = "2 ";
    ok = ok && PutWhole(b, s.CatalogueNumber, 5, '0');
    b += ' ';
    ok = ok && PutUnsigned(b, s.Inclination, 8, 4);
    b += ' ';
    ok = ok && PutUnsigned(b, s.Node, 8, 4);
    b += ' ';
    if (ok) {
        const std::string e = Fixed(s.Eccentricity, 7);  // "0.0006936"
        // Only "0." and seven digits pass, so a value that rounds to 1.0000000 is refused. The
        // columns take the digits without "0.".
        ok = !std::signbit(s.Eccentricity) && e.size() == 9 && e[0] == '0';
        if (ok) b += e.substr(2);
    }
    b += ' ';
    ok = ok && PutUnsigned(b, s.Perigee, 8, 4);
    b += ' ';
    ok = ok && PutUnsigned(b, s.MeanAnomaly, 8, 4);
    b += ' ';
    ok = ok && PutUnsigned(b, s.MeanMotion, 11, 8);
    ok = ok && PutWhole(b, s.RevolutionNumber, 5, ' ');
    // Each line must have exactly 68 characters here, so that the checksum lands in column 69.
    if (!ok || a.size() != kLineLength - 1 || b.size() != kLineLength - 1) return std::nullopt;
    a += static_cast<char>('0' + TleChecksum(a));
    b += static_cast<char>('0' + TleChecksum(b));
    return lines;
}

// Copies the values unchanged, apart from a name cut to kCatalogueNameLength. Names from ParseTle
// are in code page 437, one byte per character, so the cut cannot split a character.
ElementsRecord ToElementsRecord(const TwoLineElements& s) {
    ElementsRecord r;
    // A cut that ends in blanks would leave a name that looks shorter than it is.
    r.Name = std::string(TrimRight(std::string_view(s.Name).substr(0, kCatalogueNameLength)));
    r.EpochYear = static_cast<int16_t>(s.EpochYear);
    r.EpochDay = s.EpochDay;
    r.Inclination = s.Inclination;
    r.Node = s.Node;
    r.Eccentricity = s.Eccentricity;
    r.Perigee = s.Perigee;
    r.MeanAnomalyAtEpoch = s.MeanAnomaly;
    r.MeanMotion = s.MeanMotion;
    r.Decay = s.FirstDerivative;
    r.EpochOrbit = s.RevolutionNumber;
    // The element lines carry no semi-major axis, so there is no value to copy.
    r.SemiMajorAxis = 0;
    return r;
}

}  // namespace kiertola
