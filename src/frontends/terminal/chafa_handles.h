// Owning handles for chafa's reference-counted objects, so that every one is released
// however a scope is left. Only for implementation files: chafa.h brings in glib.
#pragma once

#include <chafa.h>

#include <memory>

namespace marshwick::frontends::chafa {

template <typename T, void (*Release)(T*)>
struct Releaser {
  void operator()(T* object) const {
    if (object != nullptr) Release(object);
  }
};

using TermDb = std::unique_ptr<ChafaTermDb, Releaser<ChafaTermDb, chafa_term_db_unref>>;
using TermInfo = std::unique_ptr<ChafaTermInfo, Releaser<ChafaTermInfo, chafa_term_info_unref>>;
using SymbolMap = std::unique_ptr<ChafaSymbolMap, Releaser<ChafaSymbolMap, chafa_symbol_map_unref>>;
using CanvasConfig =
    std::unique_ptr<ChafaCanvasConfig, Releaser<ChafaCanvasConfig, chafa_canvas_config_unref>>;
using Canvas = std::unique_ptr<ChafaCanvas, Releaser<ChafaCanvas, chafa_canvas_unref>>;

inline void FreeString(GString* text) {
  g_string_free(text, TRUE);
}
using String = std::unique_ptr<GString, Releaser<GString, FreeString>>;

// The description of the terminal that the environment names, with the sequences it lacks
// taken from chafa's generic terminal (so that a protocol the user asks for can be sent).
inline TermInfo DetectTermInfo(char** environment, bool supplemented) {
  const TermDb db(chafa_term_db_new());
  TermInfo info(chafa_term_db_detect(db.get(), environment));
  if (supplemented) {
    const TermInfo fallback(chafa_term_db_get_fallback_info(db.get()));
    chafa_term_info_supplement(info.get(), fallback.get());
  }
  return info;
}

}  // namespace marshwick::frontends::chafa
