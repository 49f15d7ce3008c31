/*
 * Compares each device's link with what the previous pass saw and writes a line only when it was
 * lost or came back. The state keeps the last line and its colour, so that it can be written again
 * later.
 */
#include "program/device_lines.h"

#include "core/message_rows.h"
#include "platform/cp437.h"

namespace kiertola {

namespace {

// A text from outside the program (a device path, HOST:PORT) as the screen
// can show it: printable ASCII, anything else as '?'.
std::string Printable(const std::string& text) {
    std::string out;
    for (const char c : text) out += c >= 0x20 && c < 0x7F ? c : '?';
    return out;
}

void Step(DeviceLinesState& d, Screen& s, const DeviceLink* link, bool rotator,
          std::optional<LinkState>& seen) {
    if (link == nullptr) return;
    const LinkState now = link->Link();
    const std::string line = DeviceLineText(rotator, link->Where(), seen, now);
    // Stored after the comparison but before the early return, so that each change is told once.
    seen = now;
    if (line.empty()) return;
    d.LineText = line;
    d.LineColour = now.up ? kLightGreen : kLightRed;
    WriteDeviceLine(s, d.LineColour, d.LineText);
}

}  // namespace

std::string DeviceLineText(bool rotator, const std::string& where, const std::optional<LinkState>& seen,
                           const LinkState& now) {
    const bool lost = !now.up && (!seen || seen->up);
    // The reconnect count catches a link that dropped and returned between two passes: up both
    // times, but 2 became 3.
    const bool back = now.up && seen && (!seen->up || now.reconnects != seen->reconnects);
    if (!lost && !back) return {};
    const std::string device =
        (rotator ? cp437("Kääntäjä ").str() : cp437("Radio ").str()) + Printable(where);
    if (lost) return device + cp437(" ei vastaa: yhteys katkesi, yhdistetään uudelleen").str();
    return device + cp437(": yhteys palasi").str();
}

// Both devices share one stored line; if both change in the same pass, the radio's is the one
// kept.
void DeviceLinesStep(DeviceLinesState& d, Platform& p) {
    Step(d, p.screen, p.rotator, true, d.RotatorSeen);
    Step(d, p.screen, p.radio, false, d.RadioSeen);
}

void RewriteDeviceLine(const DeviceLinesState& d, Screen& s) {
    if (!d.LineText.empty()) WriteDeviceLine(s, d.LineColour, d.LineText);
}

}  // namespace kiertola
