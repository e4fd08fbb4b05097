// The PC's text video: 80 x 25 cells of character (code page 437) and attribute,
// the hardware cursor, the video mode, and the BIOS cell and scroll services.
#pragma once

#include <array>
#include <cstdint>

namespace marshwick::platform {

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextBytes = kTextRows * kTextColumns * 2;

// Video modes as the BIOS reports them.
inline constexpr int kModeColourText = 3;
inline constexpr int kModeMonoText = 7;
inline constexpr int kModeCga = 6;
inline constexpr int kModeEga = 16;
inline constexpr int kModeVga = 18;

class TextVideo {
 public:
  TextVideo();

  int Mode() const { return mode_; }
  // Changes the video mode. A text mode keeps the cell memory; the front end shows it again.
  void SetMode(int mode);
  bool GraphicsMode() const { return mode_ != kModeColourText && mode_ != kModeMonoText; }

  // The 4000-byte memory view: row r, column c at offset r * 160 + c * 2 (character, attribute).
  std::uint8_t* Memory() { return memory_.data(); }
  const std::uint8_t* Memory() const { return memory_.data(); }
  std::uint8_t CharAt(int row, int column) const { return memory_[Offset(row, column)]; }
  std::uint8_t AttrAt(int row, int column) const { return memory_[Offset(row, column) + 1]; }

  // BIOS services, page 0.
  void SetCursorPosition(int row, int column);
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  void SetCursorShape(int startLine, int endLine);
  int CursorStartLine() const { return cursorStart_; }
  int CursorEndLine() const { return cursorEnd_; }
  // The cursor is hidden when bit 5 of the start line is set, or when it is off the screen.
  bool CursorVisible() const;

  // Writes count cells from the cursor on; the cursor does not move. Cells past the end of a
  // row continue on the next row, and nothing is written past the end of the screen.
  void WriteCells(std::uint8_t character, std::uint8_t attribute, int count);
  // Scrolls the rectangle up (or down) by lines, filling the freed rows with blanks in the
  // attribute; 0 lines, or more than the rectangle's height, blanks it all.
  void ScrollUp(int lines, std::uint8_t attribute, int top, int left, int bottom, int right);
  void ScrollDown(int lines, std::uint8_t attribute, int top, int left, int bottom, int right);

  // Display blanking around window operations; front ends skip showing a blanked display.
  void SetDisplayEnabled(bool enabled) { displayEnabled_ = enabled; }
  bool DisplayEnabled() const { return displayEnabled_; }

 private:
  static int Offset(int row, int column) { return row * kTextColumns * 2 + column * 2; }
  void Scroll(int lines, std::uint8_t attribute, int top, int left, int bottom, int right, bool up);

  std::array<std::uint8_t, kTextBytes> memory_{};
  int mode_ = kModeColourText;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  int cursorStart_ = 6;
  int cursorEnd_ = 7;
  bool displayEnabled_ = true;
};

}  // namespace marshwick::platform
