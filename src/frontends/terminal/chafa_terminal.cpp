// The terminal's abilities from chafa's terminal database.
#include "frontends/terminal/chafa_handles.h"
#include "frontends/terminal/graphics_mode.h"

namespace marshwick::frontends {

TerminalGraphics DetectTerminalGraphics(char** environment) {
  // The description is taken without chafa's generic sequences, since with them added a protocol
  // the terminal lacks would count as one it has.
  const chafa::TermInfo info = chafa::DetectTermInfo(environment, false);
  const auto has = [&](ChafaTermSeq seq) { return chafa_term_info_have_seq(info.get(), seq); };
  TerminalGraphics terminal;
  terminal.sixel = has(CHAFA_TERM_SEQ_BEGIN_SIXELS);
  terminal.kitty = has(CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
  // The tests run from most colours to fewest, so a terminal that has several of these sequences
  // gets the deepest. One that has none keeps the default, kMonochrome.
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

}  // namespace marshwick::frontends
