// The RIT table of ARVOT.TXT: frequency shift against RIT voltage, and the
// converter value of each row.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace kiertola {

struct RitTable {
    std::vector<double> F;  // frequency shift, kHz, rows 1..n in file order (index 0 is row 1)
    std::vector<double> U;  // RIT voltage, V
    std::vector<double> D;  // converter value of U[k], whole-numbered
    double F1 = 0, Fn = 0, Fmax = 0, Fmin = 0;
    bool descending = false;
    // False when the first and last voltages are equal (one row, say): there is
    // then no converter scale, and every row's converter value is 0.
    bool hasScale = false;
    // The result of the last request.
    int lastData = 0;
    double lastVoltage = 0;
};

// Builds the table from its rows (shift, voltage) in file order.
RitTable MakeRitTable(const std::vector<double>& shifts, const std::vector<double>& voltages);

// Loads ARVOT.TXT; when the file is missing, shows its help, waits for a key
// and ends the program.
RitTable LoadRitTable(Platform& p);

}  // namespace kiertola
