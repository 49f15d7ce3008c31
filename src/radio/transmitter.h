// Transmitter data: at every change of the tracked satellite the
// transmitter's converter gets the satellite's data number from TXTAAJ.TXT.
// A line is the satellite's when its name field (columns 1..13, blanks
// removed) equals the satellite's name without blanks, both taken in
// capitals; every such line is sent in turn, so the last one stays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "antenna/port_card.h"
#include "core/message_rows.h"
#include "platform/platform.h"
#include "radio/transmitter_file.h"

namespace kiertola {

struct TransmitterControl {
    int DataNumber = 0;        // the number last sent, 0..255; shown in test mode
    bool FileMissing = false;  // once TXTAAJ.TXT has been found missing, it is not looked for again
    std::string TxDataName;    // the satellite the data were last looked up for
};

// Whether a line belongs to the satellite: its name field and the satellite's
// name, each without blanks and in capitals, are equal and not empty. The one
// rule of the match, for the tracker and for the checks of the file.
bool TransmitterLineMatches(const TransmitterLine& line, std::string_view satelliteName);

// The data bytes of the lines that belong to the satellite, in file order.
std::vector<uint8_t> TransmitterDataFor(const std::vector<TransmitterLine>& lines,
                                        std::string_view satelliteName);

// Reads TXTAAJ.TXT anew and sends every matching line's number to the
// transmitter converter; without a match the converter keeps its value. A
// missing file is said on the three message rows for 5 s and remembered, and
// the data number becomes 0.
void SendTransmitterData(TransmitterControl& tx, PortCard& card, Platform& p, const MessageRows& rows,
                         std::string_view satelliteName);

// The tracking pass's step: when the tracked satellite is not the one the data
// were last looked up for and the file has not been found missing, the name is
// recorded and its data sent.
void TransmitterDataStep(TransmitterControl& tx, PortCard& card, Platform& p, const MessageRows& rows,
                         const std::string& currentName);

}  // namespace kiertola
