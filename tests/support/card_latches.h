// What the interface card's two latch converters took, read from the port
// trace by their pins alone, as the card would see them: the receiver
// converter latches the data lines when pin 16 (control bit 2) rises, the
// transmitter converter when pin 14 rises (control bit 1 falls, the PC
// inverting that line).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/port_io.h"

namespace kiertola::testing {

struct CardLatches {
    std::vector<int> receiver;  // every value latched, in order
    std::vector<int> transmitter;
};

inline CardLatches LatchesOf(const std::vector<PortAccess>& trace, uint16_t base = 0x378) {
    CardLatches out;
    uint8_t data = 0, control = 0;
    for (const PortAccess& a : trace) {
        if (!a.write) continue;
        if (a.address == base) data = a.value;
        if (a.address != base + 2) continue;
        if (!(control & 0x04) && (a.value & 0x04)) out.receiver.push_back(data);
        if ((control & 0x02) && !(a.value & 0x02)) out.transmitter.push_back(data);
        control = a.value;
    }
    return out;
}

}  // namespace kiertola::testing
