#include "frontends/terminal/graphics_mode.h"

#include <algorithm>

#include "frontends/terminal/chafa_handles.h"

namespace marshwick::frontends {

std::optional<PixelMode> ParsePixelMode(std::string_view word) {
  if (word == "auto") return PixelMode::kAuto;
  if (word == "sixel") return PixelMode::kSixel;
  if (word == "kitty") return PixelMode::kKitty;
  if (word == "symbols") return PixelMode::kSymbols;
  return std::nullopt;
}

TerminalGraphics DetectTerminalGraphics(char** environment) {
  const chafa::TermInfo info = chafa::DetectTermInfo(environment, false);
  const auto has = [&](ChafaTermSeq seq) { return chafa_term_info_have_seq(info.get(), seq); };
  TerminalGraphics terminal;
  terminal.sixel = has(CHAFA_TERM_SEQ_BEGIN_SIXELS);
  terminal.kitty = has(CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
  if (has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) {
    terminal.colours = ColourDepth::kDirect;
  } else if (has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) {
    terminal.colours = ColourDepth::kIndexed256;
  } else if (has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_16)) {
    terminal.colours = ColourDepth::kAnsi16;
  } else if (has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_8)) {
    terminal.colours = ColourDepth::kAnsi8;
  }
  return terminal;
}

GraphicsChoice ChooseGraphics(PixelMode requested, const TerminalGraphics& terminal,
                              ColourDepth cursesColours) {
  GraphicsChoice choice;
  choice.mode = requested;
  if (requested == PixelMode::kAuto) {
    choice.mode = terminal.kitty                                ? PixelMode::kKitty
                  : terminal.sixel && !terminal.cellSizeUnknown ? PixelMode::kSixel
                                                                : PixelMode::kSymbols;
  }
  choice.colours = std::min(terminal.colours, cursesColours);
  return choice;
}

}  // namespace marshwick::frontends
