/*
 * Holds one display in two forms, a grid of 80 x 25 character cells and a 640 x 480 buffer of
 * palette indices, and turns the one the mode selects into pixels for a front end. Text runs from
 * Write through WriteGlyphs to PutCell, which in graphics mode also paints the glyph into the
 * buffer; drawing calls change the buffer itself. A change of pixels stamps its bands of 16 rows
 * with version_ + 1 and only then raises version_, so that order must stay. cellDrawn_ marks
 * glyphs still intact in the buffer, so code that writes pixels must keep it up to date.
 */
#include "platform/screen.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/font.h"
#include "platform/sound.h"

namespace kiertola {

const std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {
// Takes 1-based positions and checks nothing: column 1, row 2 gives 80, and column 80, row 25
// gives 1999, the last cell.
std::size_t CellIndex(int column, int row) {
    return static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1));
}
// Keeps the low four bits, so 17 becomes 1 and a stored colour is always a valid index into the 16
// palette entries.
uint8_t Colour(int c) {
    return static_cast<uint8_t>(c & 15);
}
// A glyph row's eight bits as eight bytes, 0xFF where the bit is set, in the
// order of the pixels in memory.
constexpr std::array<uint64_t, 256> kBitsToBytes = [] {
    std::array<uint64_t, 256> table{};
    for (int bits = 0; bits < 256; ++bits) {
        std::array<uint8_t, 8> bytes{};
        // Bit 0x80 is the leftmost pixel, so it goes to byte 0: bits 0x81 give 0xFF in bytes 0 and
        // 7 and zero between them.
        for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(i)] = (bits & (0x80 >> i)) ? 0xFF : 0;
        // bit_cast keeps the bytes in memory order, so the masks fit the framebuffer whatever the
        // byte order of the machine.
        table[static_cast<std::size_t>(bits)] = std::bit_cast<uint64_t>(bytes);
    }
    return table;
}();
}  // namespace

// The framebuffer gets its full size here, before TextMode fills it; no later method changes its
// size.
Screen::Screen(Sound* bell) : bell_(bell), frame_(kGraphicsWidth * kGraphicsHeight, 0) {
    TextMode();
}

// --- text screen -------------------------------------------------------------

void Screen::TextMode() {
    mode_ = Mode::Text;
    foreground_ = kLightGray;
    background_ = kBlack;
    blink_ = false;
    // ClrScr leaves the framebuffer alone in text mode, so it is blackened here.
    std::fill(frame_.begin(), frame_.end(), uint8_t{kBlack});
    ForgetAllCellsDrawn();
    // Must come before ClrScr, which raises version_ to the number the bands are stamped with.
    TouchAllBands();
    ClrScr();
}

void Screen::ClrScr() {
    // The blank takes the current colours but never blinks, even while blink_ is set.
    const TextCell blank{' ', Colour(foreground_), static_cast<uint8_t>(background_), false};
    cells_.fill(blank);
    if (mode_ == Mode::Graphics) {
        // In graphics mode the pixels go black whatever background_ is, as text over graphics is
        // painted on black too.
        std::fill(frame_.begin(), frame_.end(), uint8_t{kBlack});
        ForgetAllCellsDrawn();
        TouchAllBands();
    }
    cursorColumn_ = 1;
    cursorRow_ = 1;
    ++version_;
}

void Screen::ClrEol() {
    // PutCell leaves the cursor where it is.
    for (int c = cursorColumn_; c <= kTextColumns; ++c) PutCell(c, cursorRow_, ' ');
}

// Moving the cursor does not raise version_; the SDL front end compares WhereX and WhereY with
// what it last showed.
void Screen::GotoXY(int column, int row) {
    if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
    cursorColumn_ = column;
    cursorRow_ = row;
}

// Colour 20 gives foreground 4 with blinking on; any value up to 15 turns blinking off again.
void Screen::TextColor(int colour) {
    foreground_ = colour & 15;
    blink_ = colour > 15;
}

void Screen::TextBackground(int colour) {
    background_ = colour & 7;
}

// The position must lie inside the grid, since it is not checked here. In text mode version_ rises
// even when the same cell is written again.
void Screen::PutCell(int column, int row, uint8_t ch) {
    TextCell& cell = cells_[CellIndex(column, row)];
    const TextCell written{ch, Colour(foreground_), static_cast<uint8_t>(background_), blink_};
    // Over graphics, the same cell on its own unchanged pixels: nothing to show anew.
    if (mode_ == Mode::Graphics && cell == written && cellDrawn_[CellIndex(column, row)]) return;
    // Stored first, because DrawCellPixels reads the character and its colour back from the grid.
    cell = written;
    if (mode_ == Mode::Graphics) DrawCellPixels(column, row);
    ++version_;
}

void Screen::DrawCellPixels(int column, int row) {
    const TextCell& cell = cells_[CellIndex(column, row)];
    // Column 3, row 2 starts at pixel 16,16.
    const int x0 = (column - 1) * 8, y0 = (row - 1) * 16;
    // One row is enough to name the band: a text cell is 16 pixel rows high and starts on a band
    // boundary.
    TouchRows(y0, y0);
    for (int y = 0; y < 16; ++y) {
        const uint8_t bits = kFont8x16[cell.ch][y];
        uint8_t* line = &frame_[static_cast<std::size_t>((y0 + y) * kGraphicsWidth + x0)];
        // Unset bits are painted black, so the cell covers the picture beneath it; the cell's
        // background and blinking have no effect here.
        for (int x = 0; x < 8; ++x) line[x] = (bits & (0x80 >> x)) ? cell.fg : uint8_t{kBlack};
    }
    cellDrawn_[CellIndex(column, row)] = true;
}

// Leaves the cursor where it is: callers already on the bottom row stay there and go on writing in
// the fresh blank row.
void Screen::Scroll() {
    std::move(cells_.begin() + kTextColumns, cells_.end(), cells_.begin());
    const TextCell blank{' ', Colour(foreground_), static_cast<uint8_t>(background_), false};
    std::fill(cells_.end() - kTextColumns, cells_.end(), blank);
    if (mode_ == Mode::Graphics) {
        // Only the 400 pixel rows under the text grid move up by one text row; rows 400 to 479
        // keep their picture.
        std::move(frame_.begin() + 16 * kGraphicsWidth, frame_.begin() + kTextModeHeight * kGraphicsWidth,
                  frame_.begin());
        std::fill(frame_.begin() + (kTextModeHeight - 16) * kGraphicsWidth,
                  frame_.begin() + kTextModeHeight * kGraphicsWidth, uint8_t{kBlack});
        // The marks are not moved along with the cells, so they are all dropped; the next write to
        // a cell then paints it again.
        ForgetAllCellsDrawn();
        TouchAllBands();
    }
    ++version_;
}

void Screen::Write(std::string_view text) {
    for (char ch : text) {
        const auto b = static_cast<uint8_t>(ch);
        switch (b) {
            case 7:
                if (bell_) bell_->Beep();
                continue;
            // Backspace moves the cursor without erasing, and stops at column 1 instead of going
            // back to the row above.
            case 8:
                if (cursorColumn_ > 1) --cursorColumn_;
                continue;
            // A line feed keeps the column; the return to column 1 is a separate byte, which is
            // why WriteLn sends both.
            case 10:
                if (cursorRow_ == kTextRows)
                    Scroll();
                else
                    ++cursorRow_;
                continue;
            case 13:
                cursorColumn_ = 1;
                continue;
            default:
                break;
        }
        // Every other byte is shown as a glyph, including the remaining codes below 32, such as a
        // tab.
        WriteGlyphs(std::string_view(&ch, 1));
    }
}

void Screen::WriteGlyphs(std::string_view text) {
    for (char ch : text) {
        PutCell(cursorColumn_, cursorRow_, static_cast<uint8_t>(ch));
        // The wrap happens as soon as column 80 is filled, so a character written at 80,25 scrolls
        // at once. A WriteLn of 80 characters from column 1 of row 3 ends on row 5, with row 4
        // left blank.
        if (++cursorColumn_ > kTextColumns) {
            cursorColumn_ = 1;
            if (cursorRow_ == kTextRows)
                Scroll();
            else
                ++cursorRow_;
        }
    }
}

void Screen::WriteLn(std::string_view text) {
    Write(text);
    Write("\r\n");
}

// --- graphics screen ---------------------------------------------------------

void Screen::EnterGraphics() {
    mode_ = Mode::Graphics;
    std::fill(frame_.begin(), frame_.end(), uint8_t{kBlack});
    ForgetAllCellsDrawn();
    TouchAllBands();
    // The text colours set earlier stay in force for later writes; only these first blanks get a
    // black background.
    const TextCell blank{' ', Colour(foreground_), kBlack, false};
    cells_.fill(blank);
    cursorColumn_ = cursorRow_ = 1;
    drawColour_ = kWhite;
    backColour_ = kBlack;
    fillColour_ = kWhite;
    penX_ = penY_ = 0;
    ++version_;
}

void Screen::SetColor(int colour) {
    drawColour_ = colour & 15;
}
// Changes nothing on the screen yet: the colour is used by the next ClearDevice.
void Screen::SetBkColor(int colour) {
    backColour_ = colour & 15;
}
void Screen::SetFillColor(int colour) {
    fillColour_ = colour & 15;
}

// The pen returns to 0,0, but unlike ClrScr the text cursor stays where it was.
void Screen::ClearDevice() {
    std::fill(frame_.begin(), frame_.end(), Colour(backColour_));
    // No text is left on the picture.
    if (mode_ == Mode::Graphics)
        for (TextCell& cell : cells_) cell.ch = ' ';
    ForgetAllCellsDrawn();
    TouchAllBands();
    penX_ = penY_ = 0;
    ++version_;
}

// Pixels are 0-based and both ends belong to the rectangle: columns 5 to 12 touch cells 0 and 1,
// so two marks are dropped. Rows below 399 have no cells and are cut off.
void Screen::ForgetCellsDrawn(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, kGraphicsWidth - 1);
    bottom = std::min(bottom, kTextModeHeight - 1);
    for (int row = top / 16; row <= bottom / 16 && left <= right; ++row)
        std::fill_n(&cellDrawn_[static_cast<std::size_t>(row * kTextColumns + left / 8)],
                    right / 8 - left / 8 + 1, false);
}

void Screen::TouchRows(int top, int bottom) {
    if (top > bottom) std::swap(top, bottom);
    // Needed before the division, which rounds towards zero: row -1 would otherwise count as band
    // 0.
    if (bottom < 0 || top >= kGraphicsHeight) return;
    // Rows 10 to 20 mark bands 0 and 1. The stamp is the version the caller is about to reach, so
    // the caller must raise version_ afterwards.
    for (int band = std::max(top, 0) / 16; band <= std::min(bottom, kGraphicsHeight - 1) / 16; ++band)
        bandVersion_[static_cast<std::size_t>(band)] = version_ + 1;
}

void Screen::Line(int x1, int y1, int x2, int y2) {
    // Both ends outside on the same side: nothing to draw.
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= kGraphicsWidth && x2 >= kGraphicsWidth) ||
        (y1 >= kGraphicsHeight && y2 >= kGraphicsHeight))
        return;
    const uint8_t c = Colour(drawColour_);
    bool changed = false;
    // Bresenham's method with dy kept negative, so one error term serves every slope. From 0,0 to
    // 3,1 err starts at 2 and the points are 0,0, then 1,0, then 2,1, then 3,1.
    const long dx = std::labs(long{x2} - x1), dy = -std::labs(long{y2} - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    long err = dx + dy;
    long x = x1, y = y1;
    for (;;) {
        // Plot drops points outside the screen, so a line that is partly visible keeps the same
        // pixels as if it were drawn whole.
        changed |= Plot(static_cast<int>(x), static_cast<int>(y), c);
        if (x == x2 && y == y2) break;
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    if (!changed) return;
    // Marks the whole row range of the line, even if only some of its pixels changed; TouchRows
    // accepts the ends in either order.
    TouchRows(y1, y2);
    ++version_;
}

int Screen::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= kGraphicsWidth || y >= kGraphicsHeight) return kBlack;
    return Pixel(x, y);
}

void Screen::PutPixel(int x, int y, int colour) {
    if (!Plot(x, y, Colour(colour))) return;
    TouchRows(y, y);
    ++version_;
}

void Screen::FillDisc(int cx, int cy, int radius) {
    if (radius < 0) return;
    // Midpoint circle: the widest rim x for each row offset gives the span to fill.
    std::vector<int> halfWidth(static_cast<std::size_t>(radius) + 1, 0);
    std::vector<std::vector<int>> rimAt(static_cast<std::size_t>(radius) +
                                        1);  // rim x offsets per row offset
    // Walks one eighth of the circle and mirrors it. Radius 2 gives half widths 2, 2 and 1 for row
    // offsets 0, 1 and 2; radius 0 gives a single pixel in the drawing colour.
    int x = radius, y = 0, err = 1 - radius;
    while (x >= y) {
        rimAt[static_cast<std::size_t>(y)].push_back(x);
        // The mirrored point. Flat parts of the rim put several x offsets in one row, hence a list
        // per row: for radius 2, row offset 2 holds 0 and 1.
        rimAt[static_cast<std::size_t>(x)].push_back(y);
        halfWidth[static_cast<std::size_t>(y)] = std::max(halfWidth[static_cast<std::size_t>(y)], x);
        halfWidth[static_cast<std::size_t>(x)] = std::max(halfWidth[static_cast<std::size_t>(x)], y);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
    const uint8_t fill = Colour(fillColour_), edge = Colour(drawColour_);
    // Each pixel straight in its final colour (the rim lies within the spans),
    // so that a disc drawn over itself changes nothing.
    bool changed = false;
    for (int dy = -radius; dy <= radius; ++dy) {
        const auto row = static_cast<std::size_t>(std::abs(dy));
        const std::vector<int>& rim = rimAt[row];
        for (int dx = -halfWidth[row]; dx <= halfWidth[row]; ++dx) {
            const bool onRim = std::find(rim.begin(), rim.end(), std::abs(dx)) != rim.end();
            changed |= Plot(cx + dx, cy + dy, onRim ? edge : fill);
        }
    }
    if (!changed) return;
    TouchRows(cy - radius, cy + radius);
    ++version_;
}

void Screen::DrawText8(int x, int y, std::string_view text) {
    const uint8_t c = Colour(drawColour_);
    // The multiplication repeats the colour in all eight bytes: colour 4 becomes
    // 0x0404040404040404.
    const uint64_t colourBytes = 0x0101010101010101ULL * c;
    bool changed = false;
    for (char ch : text) {
        const auto& glyph = kFont8x8[static_cast<uint8_t>(ch)];
        for (int gy = 0; gy < 8; ++gy) {
            const int py = y + gy;
            // Empty glyph rows are skipped, and unset bits are not painted, so the picture shows
            // through between the strokes.
            if (py < 0 || py >= kGraphicsHeight || glyph[gy] == 0) continue;
            // Eight bytes fit in the row only for x from 0 to 632; further right they would run
            // into the next pixel row.
            if (x < 0 || x > kGraphicsWidth - 8) {  // at an edge: pixel by pixel
                for (int gx = 0; gx < 8; ++gx)
                    if (glyph[gy] & (0x80 >> gx)) changed |= Plot(x + gx, py, c);
                continue;
            }
            // The eight pixels at once: the set bits take the colour, the rest stay.
            uint8_t* at = &frame_[static_cast<std::size_t>(py * kGraphicsWidth + x)];
            const uint64_t mask = kBitsToBytes[glyph[gy]];
            uint64_t was;
            // Copied with memcpy because x need not be a multiple of 8, so the address may be
            // unaligned.
            std::memcpy(&was, at, 8);
            const uint64_t now = (was & ~mask) | (colourBytes & mask);
            if (now == was) continue;
            std::memcpy(at, &now, 8);
            // This path writes past Plot, so it has to drop the marks itself. Eight pixels can lie
            // over two cells.
            ForgetCellsDrawn(x, py, x + 7, py);
            changed = true;
        }
        x += 8;
    }
    // Text drawn over itself shows nothing new.
    if (!changed) return;
    TouchRows(y, y + 7);
    ++version_;
}

void Screen::OutTextXY(int x, int y, std::string_view text) {
    DrawText8(x, y, text);
}

void Screen::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

// The pen moves 8 pixels per byte, also beyond the edge, and never wraps: three characters from x
// = 100 leave it at 124.
void Screen::OutText(std::string_view text) {
    DrawText8(penX_, penY_, text);
    penX_ += 8 * static_cast<int>(text.size());
}

// Both corners belong to the rectangle and may come in any order: 10,20 to 19,24 is 10 x 5 pixels,
// so 54 bytes.
std::size_t Screen::ImageSize(int x1, int y1, int x2, int y2) {
    const auto w = static_cast<std::size_t>(std::abs(x2 - x1) + 1);
    const auto h = static_cast<std::size_t>(std::abs(y2 - y1) + 1);
    return 4 + w * h;  // width and height words, then one byte per pixel
}

Image Screen::GetImage(int x1, int y1, int x2, int y2) const {
    Image image;
    image.width = std::abs(x2 - x1) + 1;
    image.height = std::abs(y2 - y1) + 1;
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    // Outside the screen the pixels read 0: only the part on it is copied.
    image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
    // The end is exclusive. For x from -5 to 4 the image is 10 wide, and screen columns 0 to 4
    // land at image columns 5 to 9.
    const int from = std::max(left, 0), to = std::min(left + image.width, kGraphicsWidth);
    for (int y = std::max(top, 0); y < std::min(top + image.height, kGraphicsHeight) && from < to; ++y)
        std::copy(&frame_[static_cast<std::size_t>(y * kGraphicsWidth + from)],
                  &frame_[static_cast<std::size_t>(y * kGraphicsWidth + to)],
                  &image.pixels[static_cast<std::size_t>((y - top) * image.width + (from - left))]);
    return image;
}

void Screen::PutImage(int x, int y, const Image& image) {
    bool changed = false;
    // Row by row, the part on the screen; a row that is already there changes nothing.
    const int from = std::max(x, 0), to = std::min(x + image.width, kGraphicsWidth);
    // An image placed at y = -3 starts with its row 3; an image wholly to the left or right fails
    // the test of from against to.
    for (int iy = std::max(-y, 0); iy < image.height && y + iy < kGraphicsHeight && from < to; ++iy) {
        const uint8_t* source = &image.pixels[static_cast<std::size_t>(iy * image.width + (from - x))];
        uint8_t* target = &frame_[static_cast<std::size_t>((y + iy) * kGraphicsWidth + from)];
        const auto count = static_cast<std::size_t>(to - from);
        if (std::equal(source, source + count, target)) continue;
        std::copy_n(source, count, target);
        ForgetCellsDrawn(from, y + iy, to - 1, y + iy);
        changed = true;
    }
    if (!changed) return;
    // Runs after the last row is copied, because GlyphShown judges a cell by all of its pixels
    // together.
    ForgetWipedText(from, y, to - 1, y + image.height - 1);
    TouchRows(y, y + image.height - 1);
    ++version_;
}

// Only the set bits of the glyph are compared, so drawing between the strokes does not count as
// wiping it. A glyph without set bits always counts as shown.
bool Screen::GlyphShown(int column, int row) const {
    const TextCell& cell = cells_[CellIndex(column, row)];
    const int x0 = (column - 1) * 8, y0 = (row - 1) * 16;
    for (int y = 0; y < 16; ++y) {
        const uint8_t bits = kFont8x16[cell.ch][y];
        const uint8_t* line = &frame_[static_cast<std::size_t>((y0 + y) * kGraphicsWidth + x0)];
        for (int x = 0; x < 8; ++x)
            if ((bits & (0x80 >> x)) && line[x] != cell.fg) return false;
    }
    return true;
}

void Screen::ForgetWipedText(int left, int top, int right, int bottom) {
    // In text mode the grid alone is what is shown, so the framebuffer says nothing about its
    // characters.
    if (mode_ != Mode::Graphics) return;
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, kGraphicsWidth - 1);
    bottom = std::min(bottom, kTextModeHeight - 1);
    // Turns 0-based pixels into 1-based cells: pixel column 20 lies in column 3. Only the
    // character is blanked; the cell keeps its colours.
    for (int row = top / 16 + 1; row <= bottom / 16 + 1 && left <= right; ++row)
        for (int column = left / 8 + 1; column <= right / 8 + 1; ++column)
            if (!GlyphShown(column, row)) cells_[CellIndex(column, row)].ch = ' ';
}

// --- read-back ---------------------------------------------------------------

const TextCell& Screen::Cell(int column, int row) const {
    column = std::clamp(column, 1, kTextColumns);
    row = std::clamp(row, 1, kTextRows);
    return cells_[CellIndex(column, row)];
}

std::string Screen::RowText(int row) const {
    std::string bytes;
    bytes.reserve(kTextColumns);
    for (int c = 1; c <= kTextColumns; ++c) bytes.push_back(static_cast<char>(Cell(c, row).ch));
    return Cp437ToUtf8(bytes);
}

std::string Screen::TextDump() const {
    std::string out;
    for (int r = 1; r <= kTextRows; ++r) out += RowText(r) + "\n";
    return out;
}

// Rows are searched one at a time, so text that wraps onto the next row is not found; an empty
// text is found at once.
bool Screen::Shows(std::string_view utf8) const {
    for (int r = 1; r <= kTextRows; ++r)
        if (RowText(r).find(utf8) != std::string::npos) return true;
    return false;
}

bool Screen::HasBlinkingText() const {
    // Text over graphics is painted as steady pixels, so blinking counts in text mode only.
    if (mode_ != Mode::Text) return false;
    return std::any_of(cells_.begin(), cells_.end(), [](const TextCell& c) { return c.blink; });
}

template <typename Out, typename ColourOf>
void Screen::RenderArea(std::vector<Out>& out, PixelRect area, bool blinkOn, bool cursorOn,
                        ColourOf colourOf) const {
    const int left = std::clamp(area.x, 0, RenderWidth()), top = std::clamp(area.y, 0, RenderHeight());
    // Never less than left, so an area outside the picture gives a width of 0 rather than a
    // negative one.
    const int right = std::clamp(area.x + area.width, left, RenderWidth());
    const int bottom = std::clamp(area.y + area.height, top, RenderHeight());
    const int width = right - left;
    // Sized for the clipped area, and rows follow each other at the clipped width.
    out.resize(static_cast<std::size_t>(width * (bottom - top)));
    // The framebuffer already holds the finished picture, so blinkOn and cursorOn play no part
    // here.
    if (mode_ == Mode::Graphics) {
        for (int y = top; y < bottom; ++y)
            std::transform(&frame_[static_cast<std::size_t>(y * kGraphicsWidth + left)],
                           &frame_[static_cast<std::size_t>(y * kGraphicsWidth + right)],
                           &out[static_cast<std::size_t>((y - top) * width)], colourOf);
        return;
    }
    for (int y = top; y < bottom; ++y) {
        const int row = y / 16, line = y % 16;
        const bool cursorLine =
            cursorOn && row == cursorRow_ - 1 && line >= kCursorFirstLine && line <= kCursorLastLine;
        Out* dst = &out[static_cast<std::size_t>((y - top) * width)];
        // x moves on inside the body, cell by cell: for columns 5 to 19 it takes 5 to 7, then 8 to
        // 15 as a whole cell, then 16 to 19.
        for (int x = left; x < right;) {
            const int col = x / 8, cellEnd = std::min(right, col * 8 + 8);
            const TextCell& cell = cells_[static_cast<std::size_t>(row * kTextColumns + col)];
            uint8_t bits = cell.blink && !blinkOn ? 0 : kFont8x16[cell.ch][line];
            // Comes after the blink test, so the cursor still shows on a character in its hidden
            // phase.
            if (cursorLine && col == cursorColumn_ - 1) bits = 0xFF;
            const Out fg = colourOf(cell.fg), bg = colourOf(static_cast<uint8_t>(cell.bg & 7));
            if (x % 8 == 0 && cellEnd == x + 8) {  // a whole cell: eight pixels at once
                for (int i = 0; i < 8; ++i) dst[i] = (bits & (0x80 >> i)) ? fg : bg;
                dst += 8;
                x += 8;
                continue;
            }
            for (; x < cellEnd; ++x) *dst++ = (bits & (0x80 >> (x % 8))) ? fg : bg;
        }
    }
}

void Screen::Render(std::vector<uint32_t>& out, bool blinkOn) const {
    // Draws the whole picture for the current mode, with the text cursor left out.
    RenderArea(out, {0, 0, RenderWidth(), RenderHeight()}, blinkOn, false,
               [](uint8_t i) { return kPalette[i]; });
}

void Screen::RenderIndices(std::vector<uint8_t>& out, PixelRect area, bool blinkOn, bool cursorOn) const {
    RenderArea(out, area, blinkOn, cursorOn, [](uint8_t i) { return i; });
}

std::string ShownText(const Screen& screen) {
    std::vector<std::string> rows;
    for (int r = 1; r <= kTextRows; ++r) {
        std::string row = screen.RowText(r);
        // For a blank row the search gives npos, and adding 1 wraps it to 0, so the whole row is
        // erased.
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(std::move(row));
    }
    const auto first =
        std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return !r.empty(); });
    const auto last =
        std::find_if(rows.rbegin(), rows.rend(), [](const std::string& r) { return !r.empty(); });
    std::string out;
    // last.base() points just past the last row with text, so blank rows between two texts are
    // kept. On a blank screen first is already the end, and the result is empty.
    for (auto it = first; it != rows.end() && it < last.base(); ++it) out += *it + "\n";
    return out;
}

}  // namespace kiertola
