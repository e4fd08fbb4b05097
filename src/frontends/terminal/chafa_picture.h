// The graphics framebuffer converted by chafa for the terminal: into a box of Unicode (or
// ASCII) symbols with their colours, or into a sixel or kitty image. The canvas and its
// configuration live from frame to frame and are rebuilt only when the layout changes.
#pragma once

#include <memory>
#include <string>

#include "frontends/terminal/terminal_picture.h"

namespace marshwick::frontends {

class ChafaPicture final : public TerminalPicture {
 public:
  ChafaPicture();
  ~ChafaPicture() override;
  ChafaPicture(const ChafaPicture&) = delete;
  ChafaPicture& operator=(const ChafaPicture&) = delete;

  void SetLayout(const PictureLayout& layout) override;
  const PictureLayout& Layout() const override;
  void Draw(const PictureView& picture) override;
  SymbolCell CellAt(int column, int row) const override;
  // The sequences are those of the terminal the environment names, completed by chafa's
  // generic ones for a protocol that its description lacks.
  std::string TerminalBytes() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace marshwick::frontends
