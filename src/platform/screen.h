// The one display model: the PC's 80 x 25 colour text screen and the VGA
// 640 x 480 16-colour graphics screen with exact pixel read-back. Front ends
// only read it (Render); the program only writes it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiertola {

class Sound;

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kGraphicsWidth = 640;
inline constexpr int kGraphicsHeight = 480;
inline constexpr int kTextModeHeight = kTextRows * 16;  // 400 pixel rows

// The PC's 16 colours, by the numbers the text and graphics calls take.
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGray = 7;
inline constexpr int kDarkGray = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
// Added to a text colour: the text blinks.
inline constexpr int kBlink = 16;

// The standard 16-colour palette, in the order of the colours above, as 0xRRGGBB.
extern const std::array<uint32_t, 16> kPalette;

struct TextCell {
    uint8_t ch = ' ';
    uint8_t fg = kLightGray;  // 0..15
    uint8_t bg = kBlack;      // 0..7
    bool blink = false;
    bool operator==(const TextCell&) const = default;
};

// A rectangle of the picture, in pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The text cursor as the PC shows it in text mode: an underline on two pixel
// rows of its cell, in the colour of the character there, blinking.
inline constexpr int kCursorFirstLine = 13, kCursorLastLine = 14;

// A saved rectangle of the graphics screen: palette indices, row after row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

class Screen {
public:
    enum class Mode { Text, Graphics };

    explicit Screen(Sound* bell = nullptr);
    void SetBell(Sound* bell) { bell_ = bell; }

    // --- text screen -----------------------------------------------------------
    void TextMode();                   // 80 x 25 colour text mode, cleared
    void ClrScr();                     // clear to the background colour, cursor to 1,1
    void ClrEol();                     // clear from the cursor to the end of its row
    void GotoXY(int column, int row);  // 1-based; ignored outside the grid
    void Write(std::string_view cp437);
    // Text as glyphs only: a byte 7, 8, 10 or 13 in a name (bell, backspace,
    // line feed, carriage return) shows its CP437 glyph instead of acting.
    void WriteGlyphs(std::string_view text);
    void WriteLn(std::string_view cp437 = {});
    void TextColor(int colour);       // above 15: low four bits, blinking
    void TextBackground(int colour);  // 0..7
    int WhereX() const { return cursorColumn_; }
    int WhereY() const { return cursorRow_; }
    int TextAttrForeground() const { return foreground_; }

    // --- graphics screen -------------------------------------------------------
    void EnterGraphics();  // 640 x 480 x 16, cleared to black
    Mode mode() const { return mode_; }
    void SetColor(int colour);
    void SetBkColor(int colour);
    int GetColor() const { return drawColour_; }
    void ClearDevice();  // whole screen to the background colour
    void Line(int x1, int y1, int x2, int y2);
    int GetPixel(int x, int y) const;  // 0 outside the screen
    void PutPixel(int x, int y, int colour);
    void SetFillColor(int colour);
    void FillDisc(int cx, int cy, int radius);  // filled in the fill colour, rim in the drawing colour
    void OutTextXY(int x, int y, std::string_view cp437);  // 8 x 8 font, drawing colour
    void MoveTo(int x, int y);
    void OutText(std::string_view cp437);  // at the current position, which moves on
    static std::size_t ImageSize(int x1, int y1, int x2, int y2);
    Image GetImage(int x1, int y1, int x2, int y2) const;  // clipped to the screen
    void PutImage(int x, int y, const Image& image);       // replaces what is there, clipped

    // --- read-back for front ends and tests -----------------------------------
    // The text grid holds the last character written to each cell, in both
    // modes; over graphics, a restored image or a cleared screen that wipes a
    // character's glyph takes the character too.
    const TextCell& Cell(int column, int row) const;  // 1-based
    std::string RowText(int row) const;               // UTF-8, all 80 columns
    std::string TextDump() const;                     // 25 rows, trailing spaces kept, '\n' after each
    bool Shows(std::string_view utf8) const;          // some row contains the text
    uint8_t Pixel(int x, int y) const { return frame_[static_cast<std::size_t>(y * kGraphicsWidth + x)]; }
    const std::vector<uint8_t>& Framebuffer() const { return frame_; }
    uint64_t Version() const { return version_; }  // changes whenever what is shown changes
    // The Version() after the last change to the pixels of one band of 16
    // pixel rows (0..29) of the framebuffer: a front end redraws only the
    // bands changed since its last frame.
    uint64_t BandVersion(int band) const { return bandVersion_[static_cast<std::size_t>(band)]; }
    bool HasBlinkingText() const;

    // What the monitor shows, as 0xRRGGBB pixels: 640 x 400 in text mode,
    // 640 x 480 in graphics mode. blinkOn chooses the phase of blinking text.
    int RenderWidth() const { return kGraphicsWidth; }
    int RenderHeight() const { return mode_ == Mode::Text ? kTextModeHeight : kGraphicsHeight; }
    void Render(std::vector<uint32_t>& out, bool blinkOn) const;
    // The same as palette indices, for one rectangle of the picture (row after
    // row, area.width per row); cursorOn draws the text cursor (text mode only).
    void RenderIndices(std::vector<uint8_t>& out, PixelRect area, bool blinkOn, bool cursorOn) const;

private:
    template <typename Out, typename ColourOf>
    void RenderArea(std::vector<Out>& out, PixelRect area, bool blinkOn, bool cursorOn,
                    ColourOf colourOf) const;
    void PutCell(int column, int row, uint8_t ch);
    void DrawCellPixels(int column, int row);
    void Scroll();
    // Whether the pixel took a new colour; then its text cell's rendering is gone.
    bool Plot(int x, int y, uint8_t colour) {
        if (x < 0 || y < 0 || x >= kGraphicsWidth || y >= kGraphicsHeight) return false;
        uint8_t& pixel = frame_[static_cast<std::size_t>(y * kGraphicsWidth + x)];
        if (pixel == colour) return false;
        pixel = colour;
        if (y < kTextModeHeight) cellDrawn_[static_cast<std::size_t>(y / 16 * kTextColumns + x / 8)] = false;
        return true;
    }
    // The cells over a rectangle of pixels (clipped) no longer show their rendering.
    void ForgetCellsDrawn(int left, int top, int right, int bottom);
    // Whether every pixel of the cell's glyph still shows it in its colour.
    bool GlyphShown(int column, int row) const;
    // Over graphics, a cell whose glyph a drawing over the rectangle has
    // wiped holds a blank: the grid shows what the picture shows.
    void ForgetWipedText(int left, int top, int right, int bottom);
    void ForgetAllCellsDrawn() { cellDrawn_.fill(false); }
    // Every change ends with ++version_: the bands of the pixel rows it may
    // draw on (clipped to the screen) carry that version. Drawing that leaves
    // every pixel as it was is no change.
    void TouchRows(int top, int bottom);
    void TouchAllBands() { bandVersion_.fill(version_ + 1); }
    void DrawText8(int x, int y, std::string_view cp437);

    Sound* bell_;
    Mode mode_ = Mode::Text;
    std::array<TextCell, kTextColumns * kTextRows> cells_{};
    // Graphics mode: the cell's pixels are its character as last rendered, and
    // no drawing has changed them since; writing the same cell again draws nothing.
    std::array<bool, kTextColumns * kTextRows> cellDrawn_{};
    std::vector<uint8_t> frame_;
    std::array<uint64_t, kGraphicsHeight / 16> bandVersion_{};
    int cursorColumn_ = 1, cursorRow_ = 1;
    int foreground_ = kLightGray, background_ = kBlack;
    bool blink_ = false;
    int drawColour_ = kWhite, backColour_ = kBlack, fillColour_ = kWhite;
    int penX_ = 0, penY_ = 0;
    uint64_t version_ = 0;
};

// The text the screen shows, as UTF-8 lines: trailing blanks cut, the blank
// rows above and below dropped; empty for a blank screen.
std::string ShownText(const Screen& screen);

}  // namespace kiertola
