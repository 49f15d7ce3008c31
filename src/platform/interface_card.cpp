/*
 * Models the card's latches behind the printer port. Out stores the data and control bytes, and a
 * change of a control bit copies the data byte into a latch, so the data must be written before
 * the control bit changes. In reads the registers back and asks the drive for the selected axis's
 * lines at each status read.
 */
#include "platform/interface_card.h"

#include <cmath>
#include <cstdio>

namespace kiertola {

namespace {

std::string LatchNote(const char* name, int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s=0x%02X", name, value);
    return buf;
}

}  // namespace

uint8_t InterfaceCard::In(uint16_t address) {
    switch (PrinterPortRegister(address)) {
        case 0:
            return data_;
        case 2:
            return control_;
        case 1: {
            if (!present_) return 0x7F;
            const int axis = (control_ & kControlSelectAzimuth) ? 0 : 1;
            const AxisLines lines = drive_.Lines(axis);
            uint8_t status = kStatusUnusedLines;
            if (lines.connected) status |= kStatusConnected;
            // With converter value 128 and a window of 0.5, positions 127.5 to 128.5 count as at
            // value; a connected axis there, not manual, reads 0xF7.
            if (std::fabs(axisConverter_[axis] - lines.position) <= window_) status |= kStatusAtValue;
            if (lines.manual) status |= kStatusManual;
            return status;
        }
        default:
            return 0xFF;
    }
}

void InterfaceCard::Out(uint16_t address, uint8_t value) {
    const int reg = PrinterPortRegister(address);
    if (reg == 0) data_ = value;
    if (reg != 2) return;
    const uint8_t before = control_;
    control_ = value;
    if (!present_) return;
    const auto rose = [&](uint8_t bit) { return !(before & bit) && (value & bit); };
    const auto fell = [&](uint8_t bit) { return (before & bit) && !(value & bit); };
    // Edges latch, not levels: 0x09 written over 0x08 drives azimuth once, and a second 0x09 does
    // nothing until bit 0 has been cleared.
    if (rose(kControlStrobe)) {
        const int axis = (value & kControlSelectAzimuth) ? 0 : 1;
        axisConverter_[axis] = data_;
        drive_.Drive(axis, data_);
        note_ = LatchNote(axis == 0 ? "az" : "el", data_);
    }
    if (rose(kControlInit)) {
        receiver_ = data_;
        ++receiverLatches_;
        note_ = LatchNote("rx", data_);
    }
    if (fell(kControlAutofeed)) {
        transmitter_ = data_;
        ++transmitterLatches_;
        note_ = LatchNote("tx", data_);
    }
}

std::string InterfaceCard::TakeNote() {
    std::string note;
    // The swap leaves note_ empty, so a note is handed out once; a later latch overwrites one not
    // yet taken.
    note.swap(note_);
    return note;
}

}  // namespace kiertola
