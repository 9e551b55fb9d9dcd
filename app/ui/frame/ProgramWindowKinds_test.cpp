// Every window kind the code declares has a row in the program's registry
// as its window areas fill it, a typed one, and no text is declared for two
// kinds: a kind opened anywhere without a row would open nothing, silently.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/context/WindowArea.h"
#include "app/ui/frame/ProgramWindowAreas.h"

namespace qel {
namespace {

struct DeclaredKind {
  std::string constant;
  std::string file;
};

// The kinds declared in the production sources under the folder, by text.
std::multimap<std::string, DeclaredKind> DeclaredKinds(const std::filesystem::path &root) {
  static const std::regex kDeclaration(
      R"re((?:WindowKind<[^;{]*>|PlainWindowKind|TextWindowKind)\s+(k\w+)\s*\{\s*"([^"]*)"\s*\})re");
  std::multimap<std::string, DeclaredKind> declared;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::filesystem::path &path = entry.path();
    const std::string name = path.filename().string();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp") ||
        name.find("_test.") != std::string::npos || path.string().find("/testing/") != std::string::npos)
      continue;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    // Most sources declare no kind: the pattern runs only where one may be.
    if (source.find("WindowKind") == std::string::npos)
      continue;
    for (std::sregex_iterator it(source.begin(), source.end(), kDeclaration), end; it != end; ++it)
      declared.emplace((*it)[2].str(), DeclaredKind{(*it)[1].str(), path.lexically_relative(root).string()});
  }
  return declared;
}

// The registry as the program's areas fill it as they connect, each with
// its own kinds.
void RegisterProgramAreasKinds(WindowKinds &kinds) {
  WindowAreas areas;
  AddProgramWindowAreas(areas);
  std::vector<WindowArea *> order;
  std::string fault;
  ASSERT_TRUE(areas.Order(order, fault)) << fault;
  for (WindowArea *area : order)
    if (const WindowAreaDeclaration declaration = area->Declare(); declaration.kinds)
      declaration.kinds(kinds);
}

TEST(ProgramWindowKinds, EveryDeclaredKindHasATypedRowOfItsOwn) {
  WindowKinds kinds;
  ASSERT_NO_FATAL_FAILURE(RegisterProgramAreasKinds(kinds));
  const auto declared = DeclaredKinds(QEL_APP_DIR);
  // The scan finds the kinds the station opens from its menus at least.
  ASSERT_GT(declared.count("Diagnostics"), 0u);
  ASSERT_GT(declared.count("Feedback"), 0u);
  for (const auto &[text, kind] : declared) {
    const WindowKindRow *row = kinds.Find(text);
    EXPECT_NE(row, nullptr) << kind.constant << " (" << kind.file << ") \"" << text << "\" has no row";
    if (row)
      EXPECT_TRUE(row->call) << kind.constant << " (" << kind.file << ") \"" << text
                             << "\" is declared typed but its row takes the untyped request";
    EXPECT_EQ(declared.count(text), 1u) << "\"" << text << "\" is declared more than once (" << kind.file << ")";
  }
}

// Every layout channel the code declares is answered by the layout handler
// of its kind's row: the saved layout of a kind without one would restore
// nothing, silently.
TEST(ProgramWindowKinds, EveryLayoutChannelIsAnsweredByItsKindsRow) {
  WindowKinds kinds;
  ASSERT_NO_FATAL_FAILURE(RegisterProgramAreasKinds(kinds));
  static const std::regex kChannel(R"re(LayoutChannel<[^;{]*>\s+(k\w+)\s*\{\s*"([^"]*)"\s*\})re");
  std::ifstream in(std::filesystem::path(QEL_APP_DIR) / "ui/context/LayoutEntries.h");
  std::stringstream text;
  text << in.rdbuf();
  const std::string source = text.str();
  bool foundStockPointNClick = false;
  for (std::sregex_iterator it(source.begin(), source.end(), kChannel), end; it != end; ++it) {
    foundStockPointNClick = foundStockPointNClick || (*it)[2].str() == "PointNClick";
    const WindowKindRow *row = kinds.Find((*it)[2].str());
    ASSERT_NE(row, nullptr) << (*it)[1].str() << " \"" << (*it)[2].str() << "\" has no row";
    EXPECT_TRUE(row->layout.call) << (*it)[1].str() << " \"" << (*it)[2].str() << "\" has no layout handler";
    EXPECT_EQ(row->layout.kind, (*it)[2].str());
  }
  // The scan finds the layout's channels.
  EXPECT_TRUE(foundStockPointNClick);
}

} // namespace
} // namespace qel
