#pragma once
// Skins: each folder "Styles/<name>/" holds a "Themes.ini" that lists its
// themes and one Qt style sheet per theme, named after the theme's ini name
// ("NormalBlue.ini" is drawn by "NormalBlue.qss") over the Fusion style. The
// empty skin is plain Fusion.
#include <string>
#include <string_view>
#include <vector>

namespace qel {

struct ThemeInfo {
  std::string ini_name; // [File.NormalBlue] gives "NormalBlue.ini"
  std::string color_scheme;
  std::string size;
  bool operator==(const ThemeInfo &) const = default;
};
void PrintTo(const ThemeInfo &theme, std::ostream *os);

struct StyleInfo {
  std::string path;         // the style's folder
  std::string display_name; // the folder's name
  std::vector<ThemeInfo> themes;
};

// Adds the themes of a "Themes.ini" text to the style: one theme per
// "[File.<name>]" section holding "ColorSchemes=" and then "Sizes=".
void ParseThemesFile(std::string_view text, StyleInfo &style);
// The styles of the folder's sub-folders (in name order) that hold at least
// one theme.
std::vector<StyleInfo> LoadStyles(const std::string &styles_folder);

struct ChosenTheme {
  const StyleInfo *style = nullptr;
  const ThemeInfo *theme = nullptr;
};
// The first theme, styles in list order and themes in file order, whose
// colour scheme equals the given one and, when a size is given, whose size
// equals it. The name must only be non-empty. Texts are trimmed first.
ChosenTheme FindTheme(const std::vector<StyleInfo> &styles, const std::string &name, const std::string &color,
                      const std::string &size);
// The style sheet file of a theme.
std::string StyleSheetPath(const StyleInfo &style, const ThemeInfo &theme);

// The skin engine the frame loads skins into; the Qt host's applies the style
// sheet over Fusion.
class SkinEngine {
public:
  virtual ~SkinEngine() = default;
  // Empty path and sheet: the plain look.
  virtual void LoadSkin(const std::string &style_path, const std::string &sheet_path) = 0;
};

} // namespace qel
