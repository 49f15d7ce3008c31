// The RIT table of ARVOT.TXT: frequency shift against RIT voltage, the
// converter value of each row, and the look-up that turns a wanted shift into
// the receiver converter's data byte and voltage.
#pragma once

#include <vector>

#include "antenna/port_card.h"
#include "core/message_rows.h"
#include "platform/platform.h"

namespace kiertola {

struct RitTable {
    std::vector<double> F;  // frequency shift, kHz, rows 1..n in file order (index 0 is row 1)
    std::vector<double> U;  // RIT voltage, V
    std::vector<double> D;  // converter value of U[k], whole-numbered
    double F1 = 0, Fn = 0, Fmax = 0, Fmin = 0;
    bool Descending = false;
    // False when the first and last voltages are equal (one row, say): there is
    // then no converter scale, and every row's converter value is 0. Such a
    // table is refused at loading.
    bool HasScale = false;
    // The result of the last request.
    int LastData = 0;  // the byte sent, 0..255
    double LastVoltage = 0;
};

// Builds the table from its rows (shift, voltage) in file order.
RitTable MakeRitTable(const std::vector<double>& shifts, const std::vector<double>& voltages);

struct RitSetting {
    int data = 0;  // the byte for the converter: the low eight bits of the rounded value
    double voltage = 0;
    bool operator==(const RitSetting&) const = default;
};

// The converter byte and voltage for a shift x (kHz): the end row beyond
// either end, an inner row hit exactly, or the interpolation between the two
// rows around x. Neighbouring rows of equal shift are never interpolated.
RitSetting RitLookup(const RitTable& table, double x);

// RitLookup, kept as the result of the last request, and the byte written to
// the receiver converter.
void SetRit(RitTable& table, PortCard& card, Platform& p, double x);

// Loads ARVOT.TXT. Rows after the 100th are left out, said once on message
// row 1. A missing file, and a table without rows or whose first and last
// voltages are equal (no converter scale), show the file's help, wait for a
// key and end the program.
RitTable LoadRitTable(Platform& p, const MessageRows& rows);

}  // namespace kiertola
