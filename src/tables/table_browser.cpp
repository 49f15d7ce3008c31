#include "tables/table_browser.h"

#include <algorithm>
#include <array>

#include "core/number_format.h"
#include "core/text_out.h"
#include "platform/cp437.h"
#include "tables/table_index_file.h"

namespace kiertola {

namespace {

constexpr int kListColour = kLightCyan, kTextColour = kYellow, kHeaderColour = kLightCyan;
constexpr int kFirstListRow = 4;
// An entry with a 12-character name takes 26 columns (5 for the number, 12 + 1 for the name, 8 for
// the date), so the third one ends in column 80.
constexpr std::array<int, 3> kListColumns = {1, 28, 55};
constexpr std::size_t kNameWidth = 13;  // a longer name would run into the next column
constexpr int kNoTablesMilliseconds = 4000;

// The blank that pads a single digit becomes a zero: 5 gives "05".
std::string TwoDigits(int value) {
    std::string s = FormatWhole(value, 2);
    std::replace(s.begin(), s.end(), ' ', '0');
    return s;
}

// A table line and the end of its row; a line of 80 characters has already
// taken the cursor to the next row.
void WriteTableLine(Screen& s, const std::string& line) {
    s.WriteGlyphs(line);
    if (line.size() < kTableLineLength) s.WriteLn();
}

void ShowNoTables(Platform& p) {
    Screen& s = p.screen;
    s.GotoXY(10, 2);
    s.Write(cp437("\aEi Seurantatiedostoja *.LOC"));
    s.WriteLn();
    s.WriteLn();
    s.Write(cp437("         Laadi ohjelmalla TAULUKOI.EXE"));
    s.GotoXY(1, 1);
    p.Wait(kNoTablesMilliseconds);
}

// The list in three columns from row 4; gives the row a further entry would take.
int ShowTableList(Screen& s, const TableList& list) {
    WriteAt(s, 1, 2, kTextColour, cp437("Hakemistossa ovat seuraavat paikannustiedostot:"));
    const int count = static_cast<int>(list.entries.size());
    for (int i = 0; i < count; ++i) {
        const TableEntry& e = list.entries[static_cast<std::size_t>(i)];
        const std::string shown = e.name.substr(0, kNameWidth);
        WriteAt(s, kListColumns[static_cast<std::size_t>(i % 3)], kFirstListRow + i / 3, kListColour,
                "No" + FormatWhole(i + 1, 2) + " ");
        s.WriteGlyphs(shown);
        WriteIn(s, kTextColour,
                std::string(std::max<std::size_t>(1, kNameWidth - shown.size()), ' ') +
                    TwoDigits(e.date.day) + "." + TwoDigits(e.date.month) + "." +
                    FormatWhole(e.date.year % 100, 2));
    }
    const int row = kFirstListRow + count / 3;
    if (list.more > 0)
        WriteAt(s, 1, row + 1, kTextColour,
                cp437("Lisäksi ").str() + std::to_string(list.more) +
                    cp437(" .LOC-tiedostoa, jotka eivät mahdu luetteloon").str());
    return row;
}

// The number of the table to read, or 0 to return to tracking.
int ChooseTable(Platform& p, int count, int row) {
    Screen& s = p.screen;
    // Asks again until the answer is a number within 0..count, which keeps the caller's index
    // inside the list.
    for (;;) {
        // The answer's row too, so that nothing of an earlier answer stays.
        for (int r : {row + 3, row + 2, row + 4}) {
            s.GotoXY(1, r);
            s.ClrEol();
        }
        s.GotoXY(1, row + 2);
        s.WriteLn(cp437("Paluu seurantaan antamalla 0.  Lukemisen lopetus painikkeella <Esc>"));
        s.Write(cp437("Selaa taulukkoa painikkeilla <PgDn>, <PgUp> tai nuolinpainikkeilla ↓ ↑"));
        s.WriteLn();
        s.Write(cp437("Anna luettavan tiedoston No tai 0 "));
        const NumberRead answer = ReadWhole(p.keyboard(), s);
        if (answer.isNumber && answer.value >= 0 && answer.value <= count)
            return static_cast<int>(answer.value);
    }
}

void ShowTablePage(Screen& s, const TableText& table, const TableWindow& w, int pageHeight) {
    s.GotoXY(1, 1);
    s.TextColor(kHeaderColour);
    WriteTableLine(s, table.header);
    s.TextColor(kTextColour);
    // Up and PgUp set the last line a page on, which on a short table lies past its end.
    const int last = std::min({w.WindowTop + pageHeight, w.LastLine, static_cast<int>(table.lines.size())});
    for (int k = std::max(w.WindowTop, 1); k <= last; ++k) {
        const std::string& line = table.lines[static_cast<std::size_t>(k - 1)];
        if (IsHeaderLine(line)) continue;
        // The screen is not cleared between pages, so the rest of a longer earlier line must be
        // wiped here.
        s.ClrEol();
        WriteTableLine(s, line);
    }
}

// A notice at 10,2 that stays until a key is pressed; it may name a file.
void NoticeUntilKey(Platform& p, const std::string& text) {
    Screen& s = p.screen;
    WriteNameAt(s, 10, 2, text);
    s.GotoXY(1, 1);
    WaitForAnyKey(p.keyboard());
    s.ClrScr();
}

// The chosen table, opened at today's marker and paged with the cursor keys
// until any other key.
void ReadTable(Platform& p, const std::string& name, const TableDay& today, int pageHeight) {
    Screen& s = p.screen;
    Keyboard& keys = p.keyboard();
    std::optional<std::vector<std::string>> lines = p.files.ReadTextLines(name, kTableFileLimit);
    s.ClrScr();
    if (!lines) {
        NoticeUntilKey(p, cp437("Tiedostoa ").str() + name + cp437(" ei voi lukea").str());
        return;
    }
    const TableText table = ReadTableText(std::move(*lines), today);
    if (table.markerLine == 0) {
        NoticeUntilKey(p, cp437("Ei taulukkoa ").str() + std::to_string(today.Day) + "." +
                              std::to_string(today.Month) + ".");
        return;
    }
    const int lineCount = static_cast<int>(table.lines.size());
    TableWindow window{table.markerLine - 1, lineCount};
    for (;;) {
        ShowTablePage(s, table, window, pageHeight);
        // An extended key sends 0 and then its scan code; any other key, or
        // an extended key that does not page, closes the table at once.
        const std::optional<TableWindow> next =
            keys.ReadKey() == 0 ? MoveTableWindow(window, keys.ReadKey(), lineCount, pageHeight)
                                : std::nullopt;
        if (!next) {
            s.ClrScr();
            return;
        }
        window = *next;
    }
}

bool ReadAgain(Platform& p) {
    Screen& s = p.screen;
    char answer = 0;
    // Anything but K (yes) or E (no) blanks the 30 columns of the question and asks again.
    while (answer != 'K' && answer != 'E') {
        s.GotoXY(29, 2);
        s.Write(std::string(30, ' '));
        s.GotoXY(29, 2);
        s.Write(cp437("Uusi lukeminen k/e ? "));
        answer = ReadUpperKey(p.keyboard());
    }
    s.ClrScr();
    return answer == 'K';
}

}  // namespace

TableList ListTables(const Files& files) {
    TableList list;
    for (const std::string& name : files.Find("*.LOC")) {
        const std::optional<FileDate> date = files.ModificationDate(name);
        // Skipped before the size test, so such a file neither takes a place in the list nor
        // counts in `more`.
        if (!date) continue;
        if (list.entries.size() < kTableListSize)
            list.entries.push_back({name, *date});
        else
            ++list.more;
    }
    return list;
}

int TablePageHeight(const Files& files) {
    TypedFile file = files.OpenTyped(kTableIndexFile, kTableIndexRecordSize);
    std::array<uint8_t, kTableIndexRecordSize> bytes{};
    if (!file.IsOpen() || file.Read(kPageHeightRecord, bytes) != ReadStatus::Ok) return kDefaultPageHeight;
    // The clamp covers whatever the Int16 holds: 10 gives 13, 30 gives 33 and so 22, and -3 gives
    // 0 and so 2.
    return std::clamp(PageHeightOf(DecodeTableIndexRecord(bytes)), kLowestPageHeight, kHighestPageHeight);
}

bool IsHeaderLine(std::string_view line) {
    // The length test comes first because substr(1, 3) throws on an empty line.
    return line.size() >= 4 && line.substr(1, 3) == "UTC";
}

bool IsDayMarker(std::string_view line, const TableDay& day) {
    if (line.find("--") == std::string_view::npos) return false;
    const std::string dayText = FormatWhole(day.Day, 2), monthText = FormatWhole(day.Month, 2);
    // Every "*" is tried, since an earlier one may belong to other text. In "* 5. 3.2024" the day
    // is the two characters after the star and the month the two after the point. FormatWhole pads
    // with a blank, so "05" does not match day 5, and the year is not compared.
    for (std::size_t j = line.find('*'); j != std::string_view::npos; j = line.find('*', j + 1))
        if (j + 6 <= line.size() && line.substr(j + 1, 2) == dayText && line.substr(j + 4, 2) == monthText)
            return true;
    return false;
}

TableText ReadTableText(std::vector<std::string> lines, const TableDay& today) {
    TableText t;
    t.lines = std::move(lines);
    for (std::size_t i = 0; i < t.lines.size(); ++i) {
        std::string& line = t.lines[i];
        // Cut before the tests, so a marker beyond column 80 is not found.
        if (line.size() > kTableLineLength) line.resize(kTableLineLength);
        if (IsHeaderLine(line)) t.header = line;
        // The first marker wins, whereas the header above is overwritten by each later one.
        if (t.markerLine == 0 && IsDayMarker(line, today)) t.markerLine = static_cast<int>(i) + 1;
    }
    return t;
}

std::optional<TableWindow> MoveTableWindow(const TableWindow& window, uint8_t scanCode, int lineCount,
                                           int pageHeight) {
    TableWindow w = window;
    switch (scanCode) {
        case scan::Down:
            // Never past the last page: from a window opened beyond it (a marker
            // near the end) Down goes back to it, as PgDn does; a table shorter
            // than a page is then shown whole.
            w.WindowTop = std::min(w.WindowTop + 1, lineCount - pageHeight);
            w.LastLine = w.WindowTop + pageHeight;
            return w;
        case scan::Up:
            w.WindowTop = std::max(w.WindowTop - 1, 0);
            w.LastLine = w.WindowTop + pageHeight;
            return w;
        case scan::PgDn:
            w.WindowTop += pageHeight - 1;
            w.LastLine = std::min(w.WindowTop + pageHeight, lineCount - 1);
            w.WindowTop = w.LastLine - pageHeight;
            return w;
        case scan::PgUp:
            w.WindowTop = std::max(w.WindowTop - pageHeight + 1, 1);
            w.LastLine = w.WindowTop + pageHeight;
            return w;
        default:
            return std::nullopt;
    }
}

void BrowseTables(Platform& p, const TableDay& today) {
    Screen& s = p.screen;
    s.ClrScr();
    s.TextColor(kTextColour);
    s.GotoXY(1, 1);
    do {
        // Page height and list are read anew each round, so files changed in the meantime are
        // seen.
        const int pageHeight = TablePageHeight(p.files);
        const TableList list = ListTables(p.files);
        if (list.entries.empty()) {
            ShowNoTables(p);
            return;
        }
        const int row = ShowTableList(s, list);
        const int chosen = ChooseTable(p, static_cast<int>(list.entries.size()), row);
        if (chosen == 0) return;
        ReadTable(p, list.entries[static_cast<std::size_t>(chosen - 1)].name, today, pageHeight);
    } while (ReadAgain(p));
}

}  // namespace kiertola
