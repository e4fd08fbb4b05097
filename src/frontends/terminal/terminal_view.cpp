#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "frontends/terminal/terminal_parts.h"
#include "frontends/terminal/terminal_signals.h"

namespace marshwick::frontends::terminal {

namespace {

// Saving and restoring the cursor with its attributes (DECSC, DECRC), around images written
// behind curses' back, so that its idea of the terminal stays true.
constexpr const char* kSaveCursor = "\0337";
constexpr const char* kRestoreCursor = "\0338";

// The size of the terminal's cells in pixels, where the kernel's window size has it.
std::optional<CellPixels> TerminalCellPixels(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return std::nullopt;
  return CellPixelsOf(size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel);
}

}  // namespace

// How long a wait may last before a held-back picture is due.
int Session::MillisecondsToNextFrame() const {
  if (!s_.view.frames.Pending()) return kWaitSliceMs;
  const auto due =
      std::chrono::ceil<std::chrono::milliseconds>(s_.view.frames.UntilDue(Clock::now()));
  return static_cast<int>(std::min<long long>(due.count(), kWaitSliceMs));
}

// The framebuffer, converted by chafa, in place of the text cells: again whenever its
// pixels change, but while they keep changing at most once a frame interval.
void Session::ShowGraphics(bool waiting) {
  const platform::Graphics& graphics = pc_.graphics;
  const bool entering = !s_.view.graphicsShown || s_.tty.redrawAll;
  const Clock::time_point now = Clock::now();
  if (!entering && !s_.view.frames.ShouldShow(graphics.Generation(), waiting, now)) return;
  if (entering) EnterGraphics();
  DrawPicture(graphics);
  s_.view.frames.Shown(graphics.Generation(), now);
}

// The first time graphics are shown: loads the picture module, asks it what the terminal
// can show and chooses how the picture is shown.
void Session::ChooseGraphicsOnce() {
  if (s_.view.graphicsChosen) return;
  s_.view.graphicsChosen = true;
  const PictureModule* module = LoadPictureModule(s_.view.pictureError);
  if (module == nullptr) {
    s_.view.graphics = {PixelMode::kSymbols, s_.tty.depth};  // the words alone
    return;
  }
  TerminalGraphics terminal = module->detectTerminalGraphics(environ);
  terminal.cellSizeUnknown = !TerminalCellPixels(fileno(s_.tty.out)).has_value();
  s_.view.graphics = ChooseGraphics(s_.view.requestedPixels, terminal, s_.tty.depth);
  if (s_.view.graphics.mode == PixelMode::kKitty) {
    terminal_signals::SetRestoreSequence(s_.tty.restoreStart + kKittyDeleteImages +
                                         s_.tty.restoreEnd);
  }
  s_.view.picture = module->newPicture();
}

// Clears the screen and lays the picture out for the terminal's present size.
void Session::EnterGraphics() {
  ChooseGraphicsOnce();
  const bool pixels = s_.view.graphics.mode != PixelMode::kSymbols;
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (pixels) {
    ClearImages();
    clearok(curscr, TRUE);  // sixel pixels go only when the screen is cleared
  }
  werase(stdscr);
  ShowCursor(0);
  wmove(stdscr, 0, 0);
  wnoutrefresh(stdscr);
  doupdate();

  const CellPixels cell = TerminalCellPixels(fileno(s_.tty.out)).value_or(CellPixels{});
  // An image that reached the bottom row would scroll the screen. Symbols take the PC
  // screen's place with their words, as the menus do; without a picture the last row is
  // left for the notice that says why.
  if (pixels) {
    s_.view.pictureBox = FitPicture(columns, rows, cell, true);
  } else {
    s_.view.pictureBox = FitTextScreen(columns, rows);
    if (!s_.view.picture) s_.view.pictureBox.rows = std::max(s_.view.pictureBox.rows - 1, 1);
  }
  PictureLayout layout;
  layout.mode = s_.view.graphics.mode;
  layout.columns = s_.view.pictureBox.columns;
  layout.rows = s_.view.pictureBox.rows;
  layout.cell = cell;
  if (layout.mode == PixelMode::kKitty && layout.columns > 0 && layout.rows > 0) {
    // kitty scales an image to the cells it is placed on: it gets the framebuffer's own
    // pixels, however large the terminal's are.
    const platform::Graphics& graphics = pc_.graphics;
    layout.cell.width = (graphics.Width() + layout.columns - 1) / layout.columns;
    layout.cell.height = (graphics.Height() + layout.rows - 1) / layout.rows;
  }
  layout.colour = s_.view.graphics.colours != ColourDepth::kMonochrome;
  layout.unicode = s_.tty.utf8;
  if (s_.view.picture) s_.view.picture->SetLayout(layout);
  s_.view.graphicsShown = true;
  s_.tty.redrawAll = false;
}

void Session::DrawPicture(const platform::Graphics& graphics) {
  PictureView view;
  view.width = graphics.Width();
  view.height = graphics.Height();
  if (graphics.Pixels().size() != static_cast<size_t>(view.width) * view.height) return;
  view.pixels = graphics.Pixels().data();
  for (int value = 0; value < 16; ++value) {
    view.colours[static_cast<size_t>(value)] = graphics.ShownColour(value);
  }
  const CellBox& box = s_.view.pictureBox;
  if (s_.view.picture && s_.view.graphics.mode != PixelMode::kSymbols) {
    TerminalPicture& picture = *s_.view.picture;
    picture.Draw(view);
    std::string bytes = kSaveCursor;
    bytes += "\033[" + std::to_string(box.top + 1) + ";" + std::to_string(box.left + 1) + "H";
    if (s_.view.graphics.mode == PixelMode::kKitty) bytes += kKittyDeleteImages;  // the last frame
    bytes += picture.TerminalBytes();
    bytes += kRestoreCursor;
    WriteToTerminal(s_.tty.out, bytes);
    s_.view.imageOnScreen = true;
    return;
  }

  // Symbols: the picture in rows laid out for its words, then the words.
  const PictureTextLayout layout =
      LayOutPictureText(graphics.TextRuns(), view.width, view.height, box);
  s_.view.laidOut = PictureForText(graphics.Pixels(), view.width, view.height, graphics.TextRuns(),
                                   layout.rowEdges, kSymbolCellPixels);
  werase(stdscr);
  const bool colour = s_.view.graphics.colours != ColourDepth::kMonochrome;
  if (s_.view.picture && !s_.view.laidOut.empty()) {
    PictureView laidOut = view;
    laidOut.height = box.rows * kSymbolCellPixels;
    laidOut.pixels = s_.view.laidOut.data();
    TerminalPicture& picture = *s_.view.picture;
    picture.Draw(laidOut);
    for (int row = 0; row < box.rows; ++row) {
      for (int column = 0; column < box.columns; ++column) {
        const SymbolCell cell = picture.CellAt(column, row);
        auto glyph = static_cast<wchar_t>(cell.character);
        if (glyph < 0x20 || (glyph >= 0x80 && (!s_.tty.utf8 || wcwidth(glyph) != 1))) glyph = L' ';
        const CellStyle style =
            colour ? PictureStyle(NearestPcColour(view.colours[cell.foreground & 0x0F]),
                                  NearestPcColour(view.colours[cell.background & 0x0F]),
                                  s_.view.graphics.colours)
                   : CellStyle{};
        PutCell(box.top + row, box.left + column, glyph, style);
      }
    }
  } else if (!s_.view.picture) {
    // The words can be read without the picture; the notice says why it is missing and
    // fits the narrowest screen.
    const std::string notice =
        "No picture: marshwick-chafa.so, beside the program, could not be loaded.";
    mvwaddnstr(stdscr, box.top + box.rows, box.left, notice.c_str(),
               std::max(getmaxx(stdscr) - box.left, 0));
  }
  DrawTexts(layout, view);
  wmove(stdscr, 0, 0);
  wnoutrefresh(stdscr);
  doupdate();
}

// The picture's texts as characters, in their colours on the paper under them.
void Session::DrawTexts(const PictureTextLayout& layout, const PictureView& view) {
  const CellBox& box = s_.view.pictureBox;
  const int columns = getmaxx(stdscr);
  const bool colour = s_.view.graphics.colours != ColourDepth::kMonochrome;
  for (const PlacedText& text : layout.texts) {
    const int ink = NearestPcColour(view.colours[static_cast<size_t>(text.colour & 0x0F)]);
    for (size_t i = 0; i < text.text.size(); ++i) {
      const int column = text.column + static_cast<int>(i);
      if (column < 0 || column >= columns) continue;
      int paper = 0;
      if (column >= box.left && column < box.left + box.columns && !s_.view.laidOut.empty()) {
        const int x0 = (column - box.left) * view.width / box.columns;
        const int x1 = (column - box.left + 1) * view.width / box.columns;
        const int y0 = (text.row - box.top) * kSymbolCellPixels;
        paper = PaperUnder(s_.view.laidOut, view.width, x0, x1, y0, y0 + kSymbolCellPixels);
      }
      if (paper == text.colour) continue;  // unseen on the PC too
      const CellStyle style =
          colour ? PictureStyle(ink, NearestPcColour(view.colours[static_cast<size_t>(paper)]),
                                s_.view.graphics.colours)
                 : CellStyle{};
      const auto byte = static_cast<std::uint8_t>(text.text[i]);
      PutCell(text.row, column, s_.tty.glyphs[byte], style, s_.tty.alternate[byte]);
    }
  }
}

// Back from the picture to the text cells: everything is drawn again.
void Session::LeaveGraphics() {
  if (!s_.view.graphicsShown) return;
  s_.view.graphicsShown = false;
  s_.view.frames.Forget();
  if (s_.view.imageOnScreen) {
    ClearImages();
    clearok(curscr, TRUE);  // curses repaints every cell, over any sixel pixels
  }
  RedrawAll();
}

// Removes the images that the terminal keeps apart from its cells (kitty's).
void Session::ClearImages() {
  if (s_.view.imageOnScreen && s_.view.graphics.mode == PixelMode::kKitty) {
    WriteToTerminal(s_.tty.out, kKittyDeleteImages);
  }
  s_.view.imageOnScreen = false;
}

}  // namespace marshwick::frontends::terminal
