/*
 * Sends the transmitter converter the data numbers that TXTAAJ.TXT holds for the tracked
 * satellite. TransmitterDataStep can run at every pass, since it calls SendTransmitterData only
 * when the name differs from the one kept in TransmitterControl; the file is then read again and
 * its matching lines are written out.
 */
#include "radio/transmitter.h"

#include "platform/cp437.h"

namespace kiertola {

bool TransmitterLineMatches(const TransmitterLine& line, std::string_view satelliteName) {
    // Both sides without blanks and in capitals: a name stored with small
    // letters still finds its line, and AB-1 does not take the line of AB-12.
    const std::string wanted = TransmitterName(satelliteName);
    // Without the empty test, a line with a blank name field would match a satellite without a
    // name.
    return !wanted.empty() && TransmitterName(line.name) == wanted;
}

std::vector<uint8_t> TransmitterDataFor(const std::vector<TransmitterLine>& lines,
                                        std::string_view satelliteName) {
    std::vector<uint8_t> bytes;
    for (const TransmitterLine& line : lines)
        if (TransmitterLineMatches(line, satelliteName)) bytes.push_back(line.DataByte());
    return bytes;
}

namespace {

void ReportMissingTransmitterFile(Platform& p, const MessageRows& rows) {
    Screen& s = p.screen;
    ClearMessageRow(s, rows[1]);
    s.Write(cp437("\aTX-OHJAUKSESSA TARVITTAVA TIEDOSTO TXTAAJ.TXT PUUTTUU !"));
    ClearMessageRow(s, rows[2]);
    s.Write(cp437("Tiedostossa on kullakin rivillä seuraavalla tavalla sijoitetut tiedot:"));
    ClearMessageRow(s, rows[3]);
    s.Write(cp437("\aMerkit 1..13 = satelliitin nimi  Merkit 15..18 = Tx-datanumero"));
    p.Wait(5000);
    for (int row : {3, 2, 1}) ClearMessageRow(s, rows[row]);
}

}  // namespace

void SendTransmitterData(TransmitterControl& tx, PortCard& card, Platform& p, const MessageRows& rows,
                         std::string_view satelliteName) {
    const auto lines = p.files.ReadTextLines(kTransmitterFile);
    if (!lines) {
        tx.FileMissing = true;
        // Only the number shown is reset; nothing is written here, so the converter keeps its last
        // byte.
        tx.DataNumber = 0;
        ReportMissingTransmitterFile(p, rows);
        return;
    }
    // Matching lines with 12 and 40 are both written, leaving 40 in DataNumber. With no match,
    // DataNumber still holds the previous satellite's number.
    for (uint8_t data : TransmitterDataFor(ParseTransmitterFile(*lines), satelliteName)) {
        tx.DataNumber = data;
        WriteTransmitterConverter(card, p, data);
    }
}

void TransmitterDataStep(TransmitterControl& tx, PortCard& card, Platform& p, const MessageRows& rows,
                         const std::string& currentName) {
    if (currentName == tx.TxDataName || tx.FileMissing) return;
    // Recorded whatever the look-up finds, so a satellite without a line does not cause a new file
    // read at each pass.
    tx.TxDataName = currentName;
    SendTransmitterData(tx, card, p, rows, currentName);
}

}  // namespace kiertola
