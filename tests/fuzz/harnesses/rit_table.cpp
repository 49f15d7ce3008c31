// ARVOT.TXT as the tracker reads it: lines cut at CR LF / LF / Ctrl-Z, rows
// read from their columns, the table and its converter scale made from them.
// A row written by FormatRitRow must read back as the same numbers.
#include "radio/rit_table.h"

#include <cmath>

#include "fuzz.h"
#include "platform/files.h"
#include "radio/rit_table_file.h"

using namespace kiertola;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const RitTableText table = ParseRitTable(SplitTextLines(fuzz::Text(data, size)));
    FUZZ_EXPECT(table.rows.size() <= kRitTableRows, "more rows than the table holds");
    std::vector<double> shifts, voltages;
    for (const RitRow& row : RitRowsOf(table)) {
        shifts.push_back(row.shift);
        voltages.push_back(row.voltage);
        const auto text = FormatRitRow(row);
        if (!text) continue;
        const RitTableText back = ParseRitTable({*text});
        FUZZ_EXPECT(back.rows.size() == 1 && back.rows[0].row.shift == row.shift &&
                        back.rows[0].row.voltage == row.voltage,
                    "a written row \"" + *text + "\" reads back as other numbers");
    }
    if (!shifts.empty()) (void)MakeRitTable(shifts, voltages);
    return 0;
}
