// A skin's "Themes.ini" is a file on disk the user may have edited. Any bytes
// parse without harm; every theme found has an ini name ending ".ini", a
// colour scheme and a size, and its style sheet is never outside the style's
// folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/ui/frame/Themes.h"

#include "fuzz/FuzzTarget.h"

namespace themes_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  qel::StyleInfo style;
  style.path = "/styles/Fuzz";
  qel::ParseThemesFile(std::string_view(reinterpret_cast<const char *>(data), size), style);
  for (const qel::ThemeInfo &theme : style.themes) {
    if (theme.ini_name.size() < 4 || theme.ini_name.compare(theme.ini_name.size() - 4, 4, ".ini") != 0)
      std::abort();
    if (theme.color_scheme.empty() || theme.size.empty())
      std::abort();
    std::string sheet = qel::StyleSheetPath(style, theme);
    if (!sheet.empty() && (sheet.rfind("/styles/Fuzz/", 0) != 0 || sheet.find("..") != std::string::npos))
      std::abort();
  }
  return 0;
}

} // namespace themes_fuzz

QEL_FUZZ_ENTRY(themes_fuzz)
