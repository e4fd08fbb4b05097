/*
 * Keeps the text screen as one byte array and changes it as the BIOS cell and scroll calls do. The
 * cursor setters store what they are given, even a place off the screen; drawing and visibility
 * check it when they use it. Both scroll directions share one routine, which clips the rectangle,
 * moves the rows that stay and blanks the rest.
 */
#include "platform/text_video.h"

#include <algorithm>

namespace marshwick::platform {

TextVideo::TextVideo() {
  for (int i = 0; i < kTextBytes; i += 2) {
    memory_[i] = ' ';
    memory_[i + 1] = 0x07;
  }
}

void TextVideo::SetMode(int mode) {
  mode_ = mode;
  if (mode == kModeMonoText) {
    cursorStart_ = 12;
    cursorEnd_ = 13;
  }
}

void TextVideo::SetCursorPosition(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
}

void TextVideo::SetCursorShape(int startLine, int endLine) {
  cursorStart_ = startLine;
  cursorEnd_ = endLine;
}

bool TextVideo::CursorVisible() const {
  return (cursorStart_ & 0x20) == 0 && cursorRow_ >= 0 && cursorRow_ < kTextRows &&
         cursorColumn_ >= 0 && cursorColumn_ < kTextColumns;
}

void TextVideo::WriteCells(std::uint8_t character, std::uint8_t attribute, int count) {
  if (cursorRow_ < 0 || cursorRow_ >= kTextRows || cursorColumn_ < 0 ||
      cursorColumn_ >= kTextColumns) {
    return;
  }
  // Only the end of the array stops the run: from row 24, column 78, a count of 5 writes two
  // cells, at offsets 3996 and 3998.
  int offset = Offset(cursorRow_, cursorColumn_);
  for (int i = 0; i < count && offset < kTextBytes; ++i, offset += 2) {
    memory_[offset] = character;
    memory_[offset + 1] = attribute;
  }
}

void TextVideo::ScrollUp(int lines, std::uint8_t attribute, int top, int left, int bottom,
                         int right) {
  Scroll(lines, attribute, top, left, bottom, right, true);
}

void TextVideo::ScrollDown(int lines, std::uint8_t attribute, int top, int left, int bottom,
                           int right) {
  Scroll(lines, attribute, top, left, bottom, right, false);
}

void TextVideo::Scroll(int lines, std::uint8_t attribute, int top, int left, int bottom, int right,
                       bool up) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, kTextRows - 1);
  right = std::min(right, kTextColumns - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  // For rows 5 to 10 the height is 6, so 0 or 9 lines become 6; no row is then copied and all six
  // are blanked.
  if (lines <= 0 || lines > height) lines = height;
  const int width = (right - left + 1) * 2;
  auto row = [&](int r) { return memory_.begin() + Offset(r, left); };
  // The copy starts at the edge the text moves towards, so that each row is read before it is
  // overwritten.
  if (up) {
    for (int r = top; r + lines <= bottom; ++r) std::copy_n(row(r + lines), width, row(r));
  } else {
    for (int r = bottom; r - lines >= top; --r) std::copy_n(row(r - lines), width, row(r));
  }
  // Scrolling rows 5 to 10 by 2 frees rows 9 and 10 going up, 5 and 6 going down.
  const int firstBlank = up ? bottom - lines + 1 : top;
  for (int r = firstBlank; r < firstBlank + lines; ++r) {
    for (int c = left; c <= right; ++c) {
      memory_[Offset(r, c)] = ' ';
      memory_[Offset(r, c) + 1] = attribute;
    }
  }
}

}  // namespace marshwick::platform
