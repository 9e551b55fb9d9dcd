/*
 * Turns a folder of styles into a list of themes and picks the style sheet for a chosen one.
 * LoadStyles reads the Themes.ini in each subfolder and has ParseThemesFile fill a StyleInfo.
 * FindTheme then searches that list, and StyleSheetPath builds the .qss path from the style and
 * theme it found.
 */
#include "app/ui/frame/Themes.h"
#include "platform/core/UserFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <sstream>

namespace qel {
namespace {

std::string_view TrimLeft(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  // The result is a view into the caller's text, so it is valid only as long as that text is.
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string TrimThemeText(const std::string &text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

} // namespace

void PrintTo(const ThemeInfo &t, std::ostream *os) {
  *os << "{" << t.ini_name << ", " << t.color_scheme << ", " << t.size << "}";
}

// Appends to style.themes and leaves what is already there. The section name and color carry over
// from line to line until a theme is complete or another section starts.
void ParseThemesFile(std::string_view text, StyleInfo &style) {
  std::string ini_name;
  std::string color;
  std::string size;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    line = TrimLeft(line);
    // The size lasts for one line only, so a theme is completed on its Sizes line and needs its
    // ColorSchemes line earlier in the section.
    size.clear();
    if (line.empty() || line.front() == ';')
      continue;
    // This test must come before the one for any other bracket, which would otherwise drop the
    // section. For [File.NormalBlue], 17 characters long, the name is the 10 characters from
    // offset 6, giving NormalBlue.ini.
    if (StartsNoCase(line, "[file")) {
      // "[File.NormalBlue]": from the seventh character, less the last.
      ini_name = line.size() > 7 ? std::string(line.substr(6, line.size() - 7)) + ".ini" : std::string(".ini");
      color.clear();
      continue;
    }
    if (line.front() == '[') {
      ini_name.clear();
      color.clear();
      continue;
    }
    if (ini_name.empty())
      continue;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals < 1)
      continue;
    std::string value(TrimLeft(line.substr(equals + 1)));
    if (StartsNoCase(line, "ColorSchemes"))
      color = value;
    else if (line.substr(0, 5) == "Sizes")
      size = value;
    if (!size.empty() && !color.empty()) {
      style.themes.push_back(ThemeInfo{ini_name, color, size});
      // Clearing the name makes the rest of the section be skipped, so a section yields at most
      // one theme.
      ini_name.clear();
      color.clear();
    }
  }
}

std::vector<StyleInfo> LoadStyles(const std::string &styles_folder) {
  std::vector<StyleInfo> styles;
  std::error_code ec;
  std::vector<std::filesystem::path> folders;
  // With the error code passed in, a missing styles folder gives an empty list instead of an
  // exception.
  for (std::filesystem::directory_iterator it(styles_folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec))
      folders.push_back(it->path());
  // A stable listing order decides between equal themes.
  std::sort(folders.begin(), folders.end());
  for (const std::filesystem::path &folder : folders) {
    // A theme list names a few dozen themes.
    static constexpr plat::UserFileBounds kThemesFile{.kind = "theme list", .maxBytes = 1 << 20, .maxItems = 20'000};
    const plat::UserFileText text = plat::ReadUserFile((folder / "Themes.ini").string(), kThemesFile);
    // A list with too many lines is skipped whole, not cut short.
    if (!text || plat::LineCount(*text.text) > kThemesFile.maxItems)
      continue; // a folder without a readable theme list is no style
    StyleInfo style;
    style.path = folder.string();
    style.display_name = folder.filename().string();
    ParseThemesFile(*text.text, style);
    if (!style.themes.empty())
      styles.push_back(std::move(style));
  }
  return styles;
}

// The result points into styles, so that vector must outlive it and stay unchanged. An empty size
// accepts the first theme with the right color.
ChosenTheme FindTheme(const std::vector<StyleInfo> &styles, const std::string &name, const std::string &color,
                      const std::string &size) {
  std::string n = TrimThemeText(name), c = TrimThemeText(color), s = TrimThemeText(size);
  if (n.empty())
    return {};
  for (const StyleInfo &style : styles)
    for (const ThemeInfo &theme : style.themes)
      if (theme.color_scheme == c && (s.empty() || theme.size == s))
        return {&style, &theme};
  return {};
}

// NormalBlue.ini becomes NormalBlue.qss in the style's folder. A name with a slash, a backslash or
// two dots in a row gives an empty path, which callers must expect. The file's existence isn't
// checked.
std::string StyleSheetPath(const StyleInfo &style, const ThemeInfo &theme) {
  std::string base = theme.ini_name;
  // The name comes from a file on disk; it names a sheet beside it, never
  // one elsewhere.
  if (base.find_first_of("/\\") != std::string::npos || base.find("..") != std::string::npos)
    return {};
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".ini") == 0)
    base.resize(base.size() - 4);
  return (std::filesystem::path(style.path) / (base + ".qss")).string();
}

} // namespace qel
