// The text-mode screen layer that every menu, list, banner and dialogue is drawn with:
// cells with colour attributes, boxes, the cursor, rectangle save and restore, a stack of
// overlapping windows with borders and shadows, string helpers for fields, and the input
// routine that turns mouse movement and buttons into keys.
//
// Texts are code page 437 bytes. Rows are 0-24, columns 0-79.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace marshwick {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenBytes = 4000;
inline constexpr int kWindowSlots = 25;

// ---- Cells, attributes and the cursor ----

// Resets the library's state (window table, attributes, mouse event record) to the start of a
// run.
void TextScreenReset();
// Finds the video segment and colour or monochrome mode from the video mode.
void VideoInit();
bool IsMonochrome();
// On a monochrome display an attribute keeps its blink and intensity bits and gets light on
// dark, dark on light or black colours; on a colour display it is returned unchanged.
std::uint8_t MapMonoAttr(int attribute);

void PutCell(std::uint8_t character, int attribute);
void PutCellAdvance(std::uint8_t character, int attribute);
void PutCellRepeat(std::uint8_t character, int attribute, int count);
void PutString(std::string_view text, int attribute);
void PutStringAt(int row, int column, std::string_view text);
void SetCursorPos(int row, int column);
void GetCursorPos(int& row, int& column);
void HideCursor();
void NormalCursor();
void SetCursorShape(int startLine, int endLine);
// The position as the BIOS gives it: row * 256 + column.
int SaveCursorPos();
// Puts the cursor at position (row * 256 + column), or at the saved position for 0.
void RestoreCursorPos(int position);
// Sets both current attributes and returns the text attribute; -1 only returns it.
int SetTextAttr(int attribute);
void SetColours(int textAttribute, int borderAttribute);
int BorderAttr();
void ClearScreen(int attribute);

// Box styles of boxes, windows and pick lists: the lines of the edges, horizontal and vertical.
// Any other value draws every edge and corner with that value as its character; a window or
// pick list of style kNoBorder has no border.
inline constexpr int kNoBorder = 0;
inline constexpr int kSingleBox = 1;        // single lines
inline constexpr int kDoubleAcrossBox = 2;  // double horizontal, single vertical lines
inline constexpr int kDoubleBox = 3;        // double lines
inline constexpr int kDoubleDownBox = 4;    // single horizontal, double vertical lines
inline constexpr int kAsciiBox = 5;         // - | +
void DrawBox(int top, int left, int bottom, int right, int style);

using ScreenBytes = std::vector<std::uint8_t>;
void SaveRect(int top, int left, int bottom, int right, std::uint8_t* buffer);
void RestoreRect(int top, int left, int bottom, int right, const std::uint8_t* buffer);

// A copy of the whole text screen, restored on request.
class SavedScreen {
 public:
  SavedScreen() = default;
  bool Valid() const { return !bytes_.empty(); }
  // Copies the buffer back to the screen and releases it.
  void Restore();

 private:
  friend std::optional<SavedScreen> SaveScreen();
  ScreenBytes bytes_;
};
// Reserves a 4000-byte buffer and saves the whole screen; nothing when memory is short.
std::optional<SavedScreen> SaveScreen();
void RestoreScreen(SavedScreen& saved);

// ---- Windows ----

struct TextWindow {
  std::int16_t top = 0, bottom = 0, left = 0, right = 0;
  std::int16_t cursorRow = 0, cursorColumn = 0;
  std::int16_t scrollTop = 0, scrollBottom = 0;
  std::int16_t boxStyle = 0;
  std::int16_t textAttribute = 0x07, borderAttribute = 0x07;
  std::int16_t below = -1, above = -1;
  bool inUse = false;
  bool bordered = false;  // a border takes the outer cells
  ScreenBytes savedBackground;
};

int OpenWindow(int top, int left, int bottom, int right, int boxStyle);
int OpenShadowWindow(int top, int left, int bottom, int right, int boxStyle);
void CloseWindow(int window);
void CloseShadowWindow(int window);
void ActivateWindow(int window);
void WindowGoto(int window, int row, int column);
void WindowPrint(int window, std::string_view text);
void WindowPrintAt(int window, int row, int column, std::string_view text);
void ClearWindow(int window);
void ScrollWindow(int window, int direction, int lines);
// Where a title or footer sits on the border.
enum class Placement : int { kCentred = 0, kLeft = 1, kRight = 2 };
// Nothing for a window without border.
void WindowTitle(int window, std::string_view text, Placement placement);
void WindowFooter(int window, std::string_view text, Placement placement);
void WindowSeparator(int window, int interiorRow);
// Redraws the whole border in the style; -1 for a window without border.
int SetWindowBorder(int window, int boxStyle);
int WindowLastRow(int window);
int WindowLastColumn(int window);
// Read access for the widgets and tests.
const TextWindow& WindowRecord(int window);
int CurrentWindow();
int OpenWindowCount();

// ---- String helpers ----

// Without leading and trailing white space.
std::string TrimBlanks(std::string_view text);
std::string CentreInField(std::string_view text, int width);
std::string TrimAndPad(std::string_view text, int width);

// ---- Keys and mouse ----

// The record the mouse event handler fills: condition mask, buttons, horizontal, vertical.
struct MouseEventRecord {
  std::uint16_t condition = 0;
  std::uint16_t buttons = 0;
  std::uint16_t horizontal = 0;
  std::uint16_t vertical = 0;
};
// The library's mouse event record: the handler that MouseInit installs stores each event of
// its mask here; ReadKey and the chart read the condition and clear it.
MouseEventRecord& MouseEvent();

struct KeyPress {
  int code = 0;
  bool extended = false;
};
// Its codes are those of platform/keyboard.h (platform::key).

// The next key; with translateMouse, mouse movement of more than 30 mickeys becomes an arrow.
// A left button release gives Enter and a right one Escape.
KeyPress ReadKey(bool translateMouse);
// Resets the mouse and installs the event handler for the mask; sets the ratio 48 x 48.
// Returns true when a mouse is present.
bool MouseInit(int eventMask);
void SetMickeyRatio(int horizontal, int vertical);
void SetMouseRange(int horizontalMin, int horizontalMax, int verticalMin, int verticalMax);

inline constexpr int kAlertFrequency = 33000;
void Alert();

}  // namespace marshwick
