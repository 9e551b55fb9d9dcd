#include "app/ui/frame/Themes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ui/windows/ToolBars.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

std::vector<ThemeInfo> Parse(const std::string &text) {
  StyleInfo style;
  ParseThemesFile(text, style);
  return style.themes;
}

TEST(ParseThemesFile, OneThemePerSectionWithColoursBeforeSizes) {
  struct Case {
    const char *what;
    std::string text;
    std::vector<ThemeInfo> themes;
  };
  const std::vector<Case> cases = {
      {"plain",
       "[File.NormalBlue]\nColorSchemes= Blue\nSizes=Normal Size\n",
       {{"NormalBlue.ini", "Blue", "Normal Size"}}},
      {"any case, blanks and comments",
       "  ; comment\r\n\r\n  [FILE.Dark]\r\ncolorschemes=Black2\r\nSizes=  Big\r\n",
       {{"Dark.ini", "Black2", "Big"}}},
      {"sizes first", "[File.X]\nSizes=Normal\nColorSchemes=Blue\n", {}},
      {"lower-case sizes", "[File.X]\nColorSchemes=Blue\nsizes=Normal\n", {}},
      {"another section ends it", "[File.X]\nColorSchemes=Blue\n[Other]\nSizes=Normal\n", {}},
      {"one theme per section", "[File.X]\nColorSchemes=A\nSizes=1\nColorSchemes=B\nSizes=2\n", {{"X.ini", "A", "1"}}},
      {"outside any section", "ColorSchemes=A\nSizes=1\n", {}},
      {"two sections",
       "[File.A]\nColorSchemes=Black2\nSizes=Normal Size\n[File.B]\nColorSchemes=Silver\nSizes=Normal Size",
       {{"A.ini", "Black2", "Normal Size"}, {"B.ini", "Silver", "Normal Size"}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Parse(c.text), c.themes);
  }
}

TEST(FindTheme, FirstStyleWinsAndNameMustOnlyBeSet) {
  std::vector<StyleInfo> styles(2);
  styles[0].path = "/s/One";
  styles[0].themes = {{"A.ini", "Black2", "Normal Size"}};
  styles[1].path = "/s/Two";
  styles[1].themes = {{"B.ini", "Black2", "Normal Size"}, {"C.ini", "Silver", "Large"}};
  EXPECT_EQ(FindTheme(styles, "Two", "Black2", "Normal Size").style, &styles[0]);
  EXPECT_EQ(FindTheme(styles, "x", " Silver ", "").theme, &styles[1].themes[1]);
  EXPECT_EQ(FindTheme(styles, "   ", "Black2", "").theme, nullptr);
  EXPECT_EQ(FindTheme(styles, "x", "Black2", "Large").theme, nullptr);
  EXPECT_EQ(StyleSheetPath(styles[1], styles[1].themes[1]), "/s/Two/C.qss");
  ThemeInfo escaping{"../../etc/x.ini", "Black2", "Large"};
  EXPECT_EQ(StyleSheetPath(styles[1], escaping), "");
}

TEST(LoadStyles, FoldersWithThemesOnlyInNameOrder) {
  testkit::StationEnv env;
  namespace fs = std::filesystem;
  fs::path root = fs::path(env.path()) / "Styles";
  for (const char *name : {"Zeta", "Alpha", "Empty"})
    fs::create_directories(root / name);
  std::ofstream(root / "Zeta" / "Themes.ini") << "[File.Z]\nColorSchemes=Black2\nSizes=Normal Size\n";
  std::ofstream(root / "Alpha" / "Themes.ini") << "[File.A]\nColorSchemes=Black2\nSizes=Normal Size\n";
  std::ofstream(root / "Empty" / "Themes.ini") << "; nothing\n";
  std::vector<StyleInfo> styles = LoadStyles(root.string());
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(styles[0].display_name, "Alpha");
  EXPECT_EQ(styles[1].display_name, "Zeta");
  EXPECT_TRUE(LoadStyles((root / "missing").string()).empty());
}

TEST(ToolBars, FirstStartLaysOutTheDefaultRowsAndWritesNothing) {
  testkit::StationEnv env;
  MemoryRebar rebar;
  rebar.MoveBand(0, 5);
  LoadToolBars(rebar);
  ASSERT_EQ(rebar.BandCount(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const BandInfo band = rebar.GetBand(i);
    EXPECT_EQ(band.id, i);
    EXPECT_EQ(band.line_break, i == 3);
    EXPECT_FALSE(band.hidden);
    EXPECT_EQ(band.cx, ToolBarSpecs()[static_cast<size_t>(i)].Width() + 20);
  }
  EXPECT_EQ(dov::GetIniString("ToolBarOrderEntry", "Index", "none"), "none");
}

TEST(ToolBars, AnIndexPastTheBandsLeavesTheBandWhereItIs) {
  testkit::StationEnv env;
  dov::WriteIniInt("ToolBarOrderEntry", "Index", 0);
  dov::WriteIniInt("ToolBarPnc", "Index", 8);
  MemoryRebar rebar;
  LoadToolBars(rebar);
  EXPECT_EQ(rebar.IdToIndex(6), 6);
}

} // namespace
} // namespace qel
