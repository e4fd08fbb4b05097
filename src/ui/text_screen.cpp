/*
 * Overlapping text windows are drawn straight on the screen, and each keeps the cells it covers.
 * The open windows form a stack linked by below and above; to close or raise one, those above it
 * are lifted off, the change is made, and they are put back. Characters go out at the hardware
 * cursor, while each window has its own cursor in interior coordinates that is translated before
 * printing. Colours, windows, shadows and the last mouse event share one state object, and ReadKey
 * merges keyboard and mouse into a single stream of key presses.
 */
#include "ui/text_screen.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/machine.h"

namespace marshwick {

using platform::Pc;

namespace {

// The bytes of a row of the text memory: a character and its attribute per cell.
constexpr int kRowBytes = kScreenColumns * 2;

struct BoxChars {
  std::uint8_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
  std::uint8_t separatorLeft, separatorRight, separatorLine;
};

constexpr BoxChars kBoxStyles[] = {
    {196, 179, 218, 191, 192, 217, 195, 180, 196}, {205, 179, 213, 184, 212, 190, 198, 181, 205},
    {205, 186, 201, 187, 200, 188, 204, 185, 205}, {196, 186, 214, 183, 211, 189, 199, 182, 196},
    {'-', '|', '+', '+', '+', '+', '+', '+', '-'},
};

// Styles 1 to 5 pick a row of the table. Any other number is itself the character for every part
// of the box, cut to one byte: style 42 draws the frame in asterisks.
BoxChars BoxFor(int style) {
  if (style >= 1 && style <= 5) return kBoxStyles[style - 1];
  const auto c = static_cast<std::uint8_t>(style);
  return {c, c, c, c, c, c, c, c, c};
}

// The default bounds are empty ranges (last before first), so a strip that was never set covers no
// cells. A shadow has the same index as its window.
struct Shadow {
  ScreenBytes side;    // columns right + 1 .. right + 2, rows top + 1 .. bottom + 1
  ScreenBytes bottom;  // row bottom + 1, columns left + 2 .. right
  int sideTop = 0, sideBottom = -1, sideLeft = 0, sideRight = -1;
  int bottomRow = 0, bottomLeft = 0, bottomRight = -1;
  bool present = false;
};

// Windows are named by their index in the table, and -1 in currentWindow means none. The two
// attributes are defaults for new windows, which take copies when they open.
struct LibraryState {
  bool videoInitialised = false;
  bool monochrome = false;
  bool windowTableInitialised = false;
  int textAttribute = 0x07;
  int borderAttribute = 0x07;
  int currentWindow = -1;
  int openWindows = 0;
  int savedCursor = 0;
  std::array<TextWindow, kWindowSlots> windows;
  std::array<Shadow, kWindowSlots> shadows;
  MouseEventRecord mouseEvent;
};

LibraryState& State() {
  static LibraryState state;
  return state;
}

platform::TextVideo& Video() {
  return Pc().video;
}

// The cells of the border on each side.
int Interior(const TextWindow& w) {
  return w.bordered ? 1 : 0;
}

// Blanks the display around window operations on a colour display, as the PC does to avoid
// snow; the front end does not show a blanked display.
class DisplayBlank {
 public:
  // The answer is kept in active_, so the destructor turns the display back on exactly when the
  // constructor turned it off, on whichever path the operation returns.
  DisplayBlank() : active_(!IsMonochrome()) {
    if (active_) Video().SetDisplayEnabled(false);
  }
  ~DisplayBlank() {
    if (active_) Video().SetDisplayEnabled(true);
  }
  DisplayBlank(const DisplayBlank&) = delete;
  DisplayBlank& operator=(const DisplayBlank&) = delete;

 private:
  bool active_;
};

bool ValidWindow(int window) {
  return window >= 0 && window < kWindowSlots && State().windows[window].inUse;
}

// Two bytes a cell: rows 2 to 4 and columns 10 to 19 need 3 * 10 * 2 = 60. A range whose end lies
// before its start counts as empty and gives 0.
int RectBytes(int top, int left, int bottom, int right) {
  return std::max(0, bottom - top + 1) * std::max(0, right - left + 1) * 2;
}

// Exchanges the screen cells under a window with its saved background.
void ExchangeWithScreen(TextWindow& w) {
  // One call lifts the window and the next puts it back: while it is lifted, savedBackground holds
  // the window's own cells. Nothing may lie over the window at the time, or the cells of the
  // window above would be taken for its own.
  ScreenBytes screen(w.savedBackground.size());
  SaveRect(w.top, w.left, w.bottom, w.right, screen.data());
  RestoreRect(w.top, w.left, w.bottom, w.right, w.savedBackground.data());
  w.savedBackground.swap(screen);
}

// The window on top of the stack, leaving out `exclude` (a window being relinked).
int TopWindow(int exclude = -1) {
  auto& s = State();
  // An unlinked window also has above at -1 and would pass for the top, which is why a window
  // being relinked has to be excluded.
  for (int i = 0; i < kWindowSlots; ++i) {
    if (i != exclude && s.windows[i].inUse && s.windows[i].above < 0) return i;
  }
  return -1;
}

// Joins the two neighbours: taking 1 out of the stack 0, 1, 2 leaves 0 and 2 pointing at each
// other. The screen is not touched, so the caller lifts the window first.
void Unlink(int window) {
  auto& s = State();
  TextWindow& w = s.windows[window];
  if (w.below >= 0) s.windows[w.below].above = w.above;
  if (w.above >= 0) s.windows[w.above].below = w.below;
  w.below = w.above = -1;
}

// Lifts every window above `window` off the screen (top first) and returns them bottom first.
std::vector<int> LiftWindowsAbove(int window) {
  auto& s = State();
  std::vector<int> lifted;
  // The order matters because a window's saved background includes cells of the windows beneath
  // it; lifting a lower one first would restore the wrong cells.
  for (int w = TopWindow(); w >= 0 && w != window; w = s.windows[w].below) {
    ExchangeWithScreen(s.windows[w]);
    lifted.push_back(w);
  }
  std::reverse(lifted.begin(), lifted.end());
  return lifted;
}

// Needs the bottom-first order that LiftWindowsAbove returns. Each exchange saves afresh what is
// now underneath, so the backgrounds take in whatever changed while the windows were off.
void PutBack(const std::vector<int>& windows) {
  for (int w : windows) ExchangeWithScreen(State().windows[w]);
}

// Turns interior coordinates into screen ones: in a bordered window with top 5, cursor row 2 is
// screen row 8.
void PlaceHardwareCursor(const TextWindow& w) {
  SetCursorPos(w.top + Interior(w) + w.cursorRow, w.left + Interior(w) + w.cursorColumn);
}

void WriteBorderText(int window, std::string_view text, Placement placement, bool top) {
  if (!ValidWindow(window)) return;
  const TextWindow& w = State().windows[window];
  if (!w.bordered) return;
  const int length = static_cast<int>(text.size());
  int column = w.left + 2;  // on the left unless placed elsewhere
  switch (placement) {
    case Placement::kLeft:
      break;
    case Placement::kRight:
      column = w.right - length - 2;
      break;
    case Placement::kCentred:
      // Centres over the whole border line: with left 10, right 31 and 6 characters,
      // WindowLastColumn is 19, the offset is (19 - 6 + 3) / 2 = 8 and the text takes columns 18
      // to 23. Nothing is clipped, so the text has to fit.
      column = w.left + (WindowLastColumn(window) - length + 3) / 2;
      break;
  }
  SetCursorPos(top ? w.top : w.bottom, column);
  PutString(text, w.borderAttribute);
  // The hardware cursor is left here and not at the window's own cursor, so whoever writes next
  // must place it first, as WindowPrint does.
  SetCursorPos(30, 0);
}

void NewLine(int window) {
  TextWindow& w = State().windows[window];
  w.cursorColumn = 0;
  // On the last row of the scroll region the text moves up and the cursor row stays; elsewhere
  // only the cursor moves.
  if (w.cursorRow == w.scrollBottom) {
    ScrollWindow(window, 0, 1);
  } else {
    ++w.cursorRow;
  }
}

// The mouse event handler: stores the driver's registers and does nothing else.
void StoreMouseEvent(MouseEventRecord& target, const platform::MouseRegisters& r) {
  // There is one record and no queue: an event that arrives before ReadKey has looked at the last
  // one replaces it.
  target.condition = r.condition;
  target.buttons = r.buttons;
  target.horizontal = r.x;
  target.vertical = r.y;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// ---- Cells, attributes and the cursor ----

void TextScreenReset() {
  // Forgets the windows without putting back the cells they cover. The state is assigned in place,
  // so references to it, such as the mouse handler's, stay valid.
  State() = LibraryState{};
}

void VideoInit() {
  auto& s = State();
  const int mode = Video().Mode();
  // Modes 0 and 2 are the BIOS text modes without colour, so they get the monochrome attributes
  // too.
  s.monochrome = mode == platform::kModeMonoText || mode == 0 || mode == 2;
  s.videoInitialised = true;
}

bool IsMonochrome() {
  if (!State().videoInitialised) VideoInit();
  return State().monochrome;
}

// Reduces a colour attribute to normal (0x07), reverse (0x70) or invisible (0x00) and keeps the
// blink and intensity bits, 0x88. So 0x1F becomes 0x0F and 0x71 becomes 0x70. Mapping a result
// again leaves it unchanged, so attributes already mapped by SetColours can go through PutCell.
std::uint8_t MapMonoAttr(int attribute) {
  const auto a = static_cast<std::uint8_t>(attribute);
  if (!IsMonochrome()) return a;
  const int foreground = a & 0x07;
  const int background = (a >> 4) & 0x07;
  int colour;
  if (foreground == 7) {
    colour = 0x07;
  } else if (foreground != 0) {
    colour = background == 7 ? 0x70 : 0x07;
  } else {
    colour = background != 0 ? 0x70 : 0x00;
  }
  return static_cast<std::uint8_t>((a & 0x88) | colour);
}

void PutCell(std::uint8_t character, int attribute) {
  Video().WriteCells(character, MapMonoAttr(attribute), 1);
}

// The column simply grows by one, with no wrap at the end of the row, so callers keep their text
// within the line.
void PutCellAdvance(std::uint8_t character, int attribute) {
  PutCell(character, attribute);
  Video().SetCursorPosition(Video().CursorRow(), Video().CursorColumn() + 1);
}

void PutCellRepeat(std::uint8_t character, int attribute, int count) {
  if (count > 0) Video().WriteCells(character, MapMonoAttr(attribute), count);
}

// Every character is written as a cell, with no special treatment of newline or tab, unlike
// WindowPrint. A window's own cursor does not follow.
void PutString(std::string_view text, int attribute) {
  for (char c : text) PutCellAdvance(static_cast<std::uint8_t>(c), attribute);
}

void PutStringAt(int row, int column, std::string_view text) {
  SetCursorPos(row, column);
  PutString(text, State().textAttribute);
}

void SetCursorPos(int row, int column) {
  Video().SetCursorPosition(row, column);
}

void GetCursorPos(int& row, int& column) {
  row = Video().CursorRow();
  column = Video().CursorColumn();
}

void HideCursor() {
  // Bit 5 of the start line, 0x20, switches the cursor off on PC text hardware.
  SetCursorShape(0x20, 0x00);
}

void NormalCursor() {
  // The scan lines depend on the height of the character cell, which is taller in the monochrome
  // text mode. The mode is asked directly because IsMonochrome is also true for modes 0 and 2.
  if (Video().Mode() == platform::kModeMonoText) {
    SetCursorShape(12, 13);
  } else {
    SetCursorShape(6, 7);
  }
}

void SetCursorShape(int startLine, int endLine) {
  Video().SetCursorShape(startLine, endLine);
}

int SaveCursorPos() {
  // Packs the position into one number: row 12, column 40 gives 12 * 256 + 40 = 3112.
  State().savedCursor = Video().CursorRow() * 256 + Video().CursorColumn();
  return State().savedCursor;
}

void RestoreCursorPos(int position) {
  // Zero stands for the position last saved, so the packed value of row 0, column 0 is read that
  // way as well.
  if (position == 0) position = State().savedCursor;
  SetCursorPos(position / 256, position % 256);
}

// Passing -1 only reads the attribute. Any other value sets text and border alike; SetColours is
// for two different ones. Windows already open keep their copies.
int SetTextAttr(int attribute) {
  if (attribute != -1) {
    State().textAttribute = MapMonoAttr(attribute);
    State().borderAttribute = State().textAttribute;
  }
  return State().textAttribute;
}

void SetColours(int textAttribute, int borderAttribute) {
  State().textAttribute = MapMonoAttr(textAttribute);
  State().borderAttribute = MapMonoAttr(borderAttribute);
}

int BorderAttr() {
  return State().borderAttribute;
}

void ClearScreen(int attribute) {
  // Scrolling by 0 lines blanks the whole rectangle in the given attribute, by the BIOS
  // convention; OpenWindow and ClearWindow rely on it too.
  Video().ScrollUp(0, MapMonoAttr(attribute), 0, 0, kScreenRows - 1, kScreenColumns - 1);
  SetCursorPos(0, 0);
}

// Draws in the current border attribute, which the caller sets beforehand, and touches only the
// frame. Between the corners lie right - left - 1 cells: 20 for columns 10 to 31.
void DrawBox(int top, int left, int bottom, int right, int style) {
  const BoxChars box = BoxFor(style);
  const int attribute = State().borderAttribute;
  auto edge = [&](int row, std::uint8_t first, std::uint8_t last) {
    SetCursorPos(row, left);
    PutCellAdvance(first, attribute);
    for (int i = 0; i < right - left - 1; ++i) PutCellAdvance(box.horizontal, attribute);
    PutCellAdvance(last, attribute);
  };
  edge(top, box.topLeft, box.topRight);
  for (int row = top + 1; row < bottom; ++row) {
    SetCursorPos(row, left);
    PutCell(box.vertical, attribute);
    SetCursorPos(row, right);
    PutCell(box.vertical, attribute);
  }
  edge(bottom, box.bottomLeft, box.bottomRight);
}

// Copies characters and attributes as raw bytes, row after row without gaps. The buffer must hold
// RectBytes of the rectangle, and the rectangle must lie on the screen, since nothing is clipped.
void SaveRect(int top, int left, int bottom, int right, std::uint8_t* buffer) {
  if (!State().videoInitialised) VideoInit();
  const std::uint8_t* memory = Video().Memory();
  const int width = (right - left + 1) * 2;
  if (width <= 0) return;
  for (int row = top; row <= bottom; ++row, buffer += width) {
    std::memcpy(buffer, memory + row * kRowBytes + left * 2, static_cast<std::size_t>(width));
  }
}

void RestoreRect(int top, int left, int bottom, int right, const std::uint8_t* buffer) {
  if (!State().videoInitialised) VideoInit();
  std::uint8_t* memory = Video().Memory();
  const int width = (right - left + 1) * 2;
  if (width <= 0) return;
  for (int row = top; row <= bottom; ++row, buffer += width) {
    std::memcpy(memory + row * kRowBytes + left * 2, buffer, static_cast<std::size_t>(width));
  }
}

std::optional<SavedScreen> SaveScreen() {
  SavedScreen saved;
  try {
    saved.bytes_.resize(kScreenBytes);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  SaveRect(0, 0, kScreenRows - 1, kScreenColumns - 1, saved.bytes_.data());
  return saved;
}

void SavedScreen::Restore() {
  // A saved screen can be put back once: the swap below frees the bytes, and a second call then
  // finds the wrong size and does nothing.
  if (bytes_.size() != kScreenBytes) return;
  RestoreRect(0, 0, kScreenRows - 1, kScreenColumns - 1, bytes_.data());
  ScreenBytes().swap(bytes_);
}

void RestoreScreen(SavedScreen& saved) {
  saved.Restore();
}

// ---- Windows ----

int OpenWindow(int top, int left, int bottom, int right, int boxStyle) {
  // Returns the window's index, or -1 when the table is full or memory runs out. The background is
  // allocated before the screen is touched, so a failed call leaves the display and the stack as
  // they were.
  auto& s = State();
  if (!s.windowTableInitialised) {
    for (auto& w : s.windows) w = TextWindow{};
    s.windowTableInitialised = true;
  }
  if (s.openWindows >= kWindowSlots) return -1;
  int slot = -1;
  for (int i = 0; i < kWindowSlots; ++i) {
    if (!s.windows[i].inUse) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return -1;
  TextWindow w;
  try {
    w.savedBackground.resize(static_cast<std::size_t>(RectBytes(top, left, bottom, right)));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  DisplayBlank blank;
  w.top = static_cast<std::int16_t>(top);
  w.bottom = static_cast<std::int16_t>(bottom);
  w.left = static_cast<std::int16_t>(left);
  w.right = static_cast<std::int16_t>(right);
  w.boxStyle = static_cast<std::int16_t>(boxStyle);
  w.bordered = boxStyle != 0;
  w.textAttribute = static_cast<std::int16_t>(s.textAttribute);
  w.borderAttribute = static_cast<std::int16_t>(s.borderAttribute);
  w.inUse = true;
  // The cells must be saved before the next call blanks them.
  SaveRect(top, left, bottom, right, w.savedBackground.data());
  Video().ScrollUp(0, static_cast<std::uint8_t>(s.textAttribute), top, left, bottom, right);
  // Looked up before the new window enters the table; afterwards the new one, with above at -1,
  // could be found as its own neighbour.
  const int below = TopWindow();
  w.below = static_cast<std::int16_t>(below);
  w.above = -1;
  s.windows[slot] = std::move(w);
  if (below >= 0) s.windows[below].above = static_cast<std::int16_t>(slot);
  TextWindow& opened = s.windows[slot];
  opened.scrollTop = 0;
  // WindowLastRow reads the table, so the record has to be stored by now. The scroll region starts
  // as the whole interior.
  opened.scrollBottom = static_cast<std::int16_t>(WindowLastRow(slot));
  if (opened.bordered) DrawBox(top, left, bottom, right, boxStyle);
  ++s.openWindows;
  s.currentWindow = slot;
  opened.cursorRow = opened.cursorColumn = 0;
  PlaceHardwareCursor(opened);
  return slot;
}

int OpenShadowWindow(int top, int left, int bottom, int right, int boxStyle) {
  const int window = OpenWindow(top, left, bottom, right, boxStyle);
  if (window < 0) return window;
  Shadow& shadow = State().shadows[window];
  shadow = Shadow{};
  // For a window with top 5, left 10, bottom 12 and right 30, the side strip is columns 31 and 32
  // of rows 6 to 13, and the bottom strip is row 13, columns 12 to 30. The strips share no cell,
  // and both are cut off at the screen's edges.
  shadow.sideTop = top + 1;
  shadow.sideBottom = std::min(bottom + 1, kScreenRows - 1);
  shadow.sideLeft = right + 1;
  shadow.sideRight = std::min(right + 2, kScreenColumns - 1);
  shadow.bottomRow = bottom + 1;
  shadow.bottomLeft = left + 2;
  // If the window already reaches the last row, the strip ends at left + 1, before its start at
  // left + 2, and so is empty.
  shadow.bottomRight = bottom + 1 < kScreenRows ? std::min(right, kScreenColumns - 1) : left + 1;
  shadow.side.resize(static_cast<std::size_t>(
      RectBytes(shadow.sideTop, shadow.sideLeft, shadow.sideBottom, shadow.sideRight)));
  shadow.bottom.resize(static_cast<std::size_t>(
      RectBytes(shadow.bottomRow, shadow.bottomLeft, shadow.bottomRow, shadow.bottomRight)));
  SaveRect(shadow.sideTop, shadow.sideLeft, shadow.sideBottom, shadow.sideRight,
           shadow.side.data());
  SaveRect(shadow.bottomRow, shadow.bottomLeft, shadow.bottomRow, shadow.bottomRight,
           shadow.bottom.data());
  std::uint8_t* memory = Video().Memory();
  auto darken = [&](int r0, int c0, int r1, int c1) {
    for (int r = r0; r <= r1; ++r) {
      // Changes only the attribute byte, so the text under the shadow stays readable. Both strips
      // have been saved by now, so closing can bring the colours back.
      for (int c = c0; c <= c1; ++c) memory[r * kRowBytes + c * 2 + 1] = 0x07;
    }
  };
  darken(shadow.sideTop, shadow.sideLeft, shadow.sideBottom, shadow.sideRight);
  darken(shadow.bottomRow, shadow.bottomLeft, shadow.bottomRow, shadow.bottomRight);
  shadow.present = true;
  return window;
}

void CloseWindow(int window) {
  if (!ValidWindow(window)) return;
  auto& s = State();
  DisplayBlank blank;
  const std::vector<int> lifted = LiftWindowsAbove(window);
  TextWindow& w = s.windows[window];
  RestoreRect(w.top, w.left, w.bottom, w.right, w.savedBackground.data());
  // Read before Unlink clears the link, since this window becomes current if the closed one was.
  const int below = w.below;
  Unlink(window);
  PutBack(lifted);
  s.windows[window] = TextWindow{};
  s.shadows[window] = Shadow{};
  --s.openWindows;
  // Closing a window that is not current leaves the current one alone, and the cursor too, unless
  // no window remains.
  if (s.currentWindow == window) {
    s.currentWindow = below >= 0 ? below : TopWindow();
    if (s.currentWindow >= 0) {
      PlaceHardwareCursor(s.windows[s.currentWindow]);
    } else {
      SetCursorPos(0, 0);
    }
  }
  if (s.openWindows == 0) SetCursorPos(0, 0);
}

void CloseShadowWindow(int window) {
  if (!ValidWindow(window)) return;
  Shadow& shadow = State().shadows[window];
  // The strips go back first because CloseWindow discards the shadow record. A window opened
  // without a shadow is simply closed.
  if (shadow.present) {
    RestoreRect(shadow.bottomRow, shadow.bottomLeft, shadow.bottomRow, shadow.bottomRight,
                shadow.bottom.data());
    RestoreRect(shadow.sideTop, shadow.sideLeft, shadow.sideBottom, shadow.sideRight,
                shadow.side.data());
    shadow = Shadow{};
  }
  CloseWindow(window);
}

void ActivateWindow(int window) {
  if (!ValidWindow(window)) return;
  auto& s = State();
  // A window already on top needs no redrawing, only the change of current window.
  if (TopWindow() == window) {
    s.currentWindow = window;
    return;
  }
  DisplayBlank blank;
  std::vector<int> lifted = LiftWindowsAbove(window);
  // With the windows above gone, this one is lifted too and its cells wait in savedBackground. The
  // others are put back without it, and the last exchange draws it over them, saving what it now
  // covers. The hardware cursor is not moved here; WindowGoto does that.
  ExchangeWithScreen(s.windows[window]);
  Unlink(window);
  PutBack(lifted);
  const int top = TopWindow(window);
  s.windows[window].below = static_cast<std::int16_t>(top);
  if (top >= 0) s.windows[top].above = static_cast<std::int16_t>(window);
  ExchangeWithScreen(s.windows[window]);
  s.currentWindow = window;
}

void WindowGoto(int window, int row, int column) {
  if (!ValidWindow(window)) return;
  if (TopWindow() != window || State().currentWindow != window) ActivateWindow(window);
  TextWindow& w = State().windows[window];
  // Positions outside the interior move to its nearest edge. The inner max keeps the upper bound
  // from falling below 0 in a window whose border leaves no interior, as std::clamp requires.
  w.cursorRow = static_cast<std::int16_t>(std::clamp(row, 0, std::max(0, WindowLastRow(window))));
  w.cursorColumn =
      static_cast<std::int16_t>(std::clamp(column, 0, std::max(0, WindowLastColumn(window))));
  PlaceHardwareCursor(w);
}

// Prints from the window's own cursor, which carries over from call to call, and does not raise
// the window first; WindowPrintAt does so through WindowGoto.
void WindowPrint(int window, std::string_view text) {
  if (!ValidWindow(window)) return;
  TextWindow& w = State().windows[window];
  const int lastColumn = WindowLastColumn(window);
  for (char ch : text) {
    switch (ch) {
      case '\t':
        // A tab moves 8 columns on, not to the next multiple of 8: column 3 goes to 11. With a
        // last column of 39, 31 goes to 39, but 32 returns to column 0 of the same row.
        if (w.cursorColumn <= lastColumn - 8) {
          w.cursorColumn = static_cast<std::int16_t>(w.cursorColumn + 8);
        } else {
          w.cursorColumn = 0;
        }
        break;
      case '\r':
        w.cursorColumn = 0;
        break;
      case '\n':
        NewLine(window);
        break;
      case '\f':
        ClearWindow(window);
        break;
      default:
        PlaceHardwareCursor(w);
        PutCell(static_cast<std::uint8_t>(ch), w.textAttribute);
        // The wrap comes right after the last column is filled, so a character in the bottom right
        // cell scrolls the window at once.
        if (w.cursorColumn >= lastColumn) {
          NewLine(window);
        } else {
          ++w.cursorColumn;
        }
        break;
    }
  }
  PlaceHardwareCursor(w);
}

void WindowPrintAt(int window, int row, int column, std::string_view text) {
  WindowGoto(window, row, column);
  WindowPrint(window, text);
}

void ClearWindow(int window) {
  if (!ValidWindow(window)) return;
  ScrollWindow(window, 0, 0);
  TextWindow& w = State().windows[window];
  // Only the scroll region is blanked, so the cursor goes to its first row, which need not be row
  // 0.
  w.cursorRow = w.scrollTop;
  w.cursorColumn = 0;
  PlaceHardwareCursor(w);
}

// Moves the text up for direction 0, otherwise down, within the scroll region only; the border is
// spared. With 0 lines the region is blanked.
void ScrollWindow(int window, int direction, int lines) {
  if (!ValidWindow(window)) return;
  const TextWindow& w = State().windows[window];
  const int b = Interior(w);
  const int top = w.top + b + w.scrollTop;
  const int bottom = w.top + b + w.scrollBottom;
  const int left = w.left + b;
  const int right = w.left + b + WindowLastColumn(window);
  const auto attribute = static_cast<std::uint8_t>(w.textAttribute);
  if (direction == 0) {
    Video().ScrollUp(lines, attribute, top, left, bottom, right);
  } else {
    Video().ScrollDown(lines, attribute, top, left, bottom, right);
  }
}

void WindowTitle(int window, std::string_view text, Placement placement) {
  WriteBorderText(window, text, placement, true);
}

void WindowFooter(int window, std::string_view text, Placement placement) {
  WriteBorderText(window, text, placement, false);
}

void WindowSeparator(int window, int interiorRow) {
  if (!ValidWindow(window)) return;
  const TextWindow& w = State().windows[window];
  const BoxChars box = BoxFor(w.boxStyle);
  // The row counts from the interior, but the line starts on the left border and ends on the right
  // one, so its end pieces replace the side lines there.
  SetCursorPos(w.top + Interior(w) + interiorRow, w.left);
  PutCellAdvance(box.separatorLeft, w.borderAttribute);
  for (int c = w.left + 1; c < w.right; ++c) PutCellAdvance(box.separatorLine, w.borderAttribute);
  PutCellAdvance(box.separatorRight, w.borderAttribute);
}

int SetWindowBorder(int window, int boxStyle) {
  if (!ValidWindow(window)) return -1;
  TextWindow& w = State().windows[window];
  if (!w.bordered) return -1;
  w.boxStyle = static_cast<std::int16_t>(boxStyle);
  const int saved = State().borderAttribute;
  // DrawBox takes its colour from the shared state, so the window's own is lent to it and the
  // previous one put back. The redrawn frame covers any title or footer.
  State().borderAttribute = w.borderAttribute;
  DrawBox(w.top, w.left, w.bottom, w.right, boxStyle);
  State().borderAttribute = saved;
  return 0;
}

// Gives the last index, not a count: a bordered window from row 5 to 12 gives 5, which means six
// rows. The index is not checked, so callers make sure it is in range.
int WindowLastRow(int window) {
  const TextWindow& w = State().windows[window];
  return w.bottom - w.top - 2 * Interior(w);
}

int WindowLastColumn(int window) {
  const TextWindow& w = State().windows[window];
  return w.right - w.left - 2 * Interior(w);
}

const TextWindow& WindowRecord(int window) {
  return State().windows[window];
}
int CurrentWindow() {
  return State().currentWindow;
}
int OpenWindowCount() {
  return State().openWindows;
}

// ---- String helpers ----

std::string TrimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::string CentreInField(std::string_view text, int width) {
  const int length = static_cast<int>(text.size());
  if (length >= width) return std::string(text);
  // An odd space goes to the right: 5 characters in a width of 10 get 2 before and 3 after. Longer
  // text comes back uncut.
  const int before = (width - length) / 2;
  std::string out(static_cast<std::size_t>(before), ' ');
  out += text;
  out.append(static_cast<std::size_t>(width - length - before), ' ');
  return out;
}

// The width is a minimum: text still longer after trimming is not cut.
std::string TrimAndPad(std::string_view text, int width) {
  std::string out = TrimBlanks(text);
  if (static_cast<int>(out.size()) < width) out.append(width - out.size(), ' ');
  return out;
}

// ---- Keys and mouse ----

MouseEventRecord& MouseEvent() {
  return State().mouseEvent;
}

KeyPress ReadKey(bool translateMouse) {
  int sumX = 0;
  int sumY = 0;
  MouseEventRecord& event = State().mouseEvent;
  for (;;) {
    KeyPress key;
    // Movement adds up within one call until it passes 30 in a direction: steps of 12, 12 and 12
    // to the right give a Right key on the third. Sideways movement is tested first, and the sums
    // start again at 0 with each call.
    if (translateMouse && event.condition == platform::mouse_event::kMoved) {
      int dx = 0;
      int dy = 0;
      Pc().mouse.ReadMotionCounters(dx, dy);
      sumX += dx;
      sumY += dy;
      if (sumX < -30) {
        key = {platform::key::kLeft, true};
      } else if (sumX > 30) {
        key = {platform::key::kRight, true};
      } else if (sumY < -30) {
        key = {platform::key::kUp, true};
      } else if (sumY > 30) {
        key = {platform::key::kDown, true};
      }
    }
    // Button releases become Enter and Escape even when translateMouse is false, which switches
    // off only the movement keys.
    if (event.condition == platform::mouse_event::kLeftReleased) {
      key = {platform::key::kEnter, false};
    } else if (event.condition == platform::mouse_event::kRightReleased) {
      key = {platform::key::kEscape, false};
    }
    event.condition = 0;
    // A waiting key replaces one made from the mouse in the same pass, and that mouse event is
    // lost, its condition being cleared already.
    if (Pc().keyboard.KeyWaiting()) {
      const int code = Pc().keyboard.ReadByte();
      if (code != 0) {
        key = {code, false};
      } else {
        // A zero byte announces an extended key whose code follows: 0 then 72 is Up. A negative
        // second byte becomes 0, which counts as no key, and the wait goes on.
        key = {std::max(Pc().keyboard.ReadByte(), 0), true};
      }
    }
    if (key.code != 0) return key;
    Pc().WaitForInput();
  }
}

bool MouseInit(int eventMask) {
  const bool present = Pc().mouse.Reset();
  if (present) {
    MouseEventRecord& event = State().mouseEvent;
    event.condition = 0;
    // The handler keeps a reference to the record, which is valid for the whole run because the
    // state object is static.
    Pc().mouse.SetEventHandler(
        eventMask, [&event](const platform::MouseRegisters& r) { StoreMouseEvent(event, r); });
  }
  Pc().mouse.SetMickeyRatio(48, 48);
  return present;
}

void SetMickeyRatio(int horizontal, int vertical) {
  Pc().mouse.SetMickeyRatio(horizontal, vertical);
}

void SetMouseRange(int horizontalMin, int horizontalMax, int verticalMin, int verticalMax) {
  Pc().mouse.SetRange(horizontalMin, horizontalMax, verticalMin, verticalMax);
}

void Alert() {
  Pc().Tone(kAlertFrequency);
}

}  // namespace marshwick
