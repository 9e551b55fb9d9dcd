/*
 * Runs FrameBasketEditor against a real document and its basket engine, and checks the basket it
 * makes from a template and a set of benchmark rows. The templates are loaded and the day's
 * collection made before the editor is used, and the result is then read back through the engine's
 * book and the files on disk.
 */
#include "app/ui/frame/FrameBasketEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/document/BarDoc.h"
#include "app/document/UserSession.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// An import's save with benchmarks makes the basket in the document's day:
// the rows' targets and benchmarks on its lines, its bench file in the
// basket files folder, and the basket current in place of the template.
TEST(FrameBasketEditorTest, TheBenchmarkedBasketJoinsTheDayAsTheCurrentBasket) {
  testkit::StationEnv env;
  const std::string folder = env.File("baskets") + "/";
  std::filesystem::create_directories(folder);
  dov::WriteIniString("Basket", "FilesDirectory", folder);
  CBarDoc doc;
  doc.Session().SetBranch("AB");
  const FrameDocumentRoles roles = FindFrameDocumentRoles(doc);
  ASSERT_NE(roles.baskets, nullptr);
  DocumentBaskets &engine = *roles.baskets->Engine();
  engine.LoadTemplates(folder);
  engine.MakeCollection(folder);
  ASSERT_NE(engine.Collection(), nullptr);
  FrameBasketEditor editor(doc, roles);

  auto saved = std::make_shared<BasketTemplate>();
  saved->m_name = "BENCH.BSK";
  saved->m_description = "Benchmarked";
  saved->AddItem("IBM", 100);
  saved->AddItem("MSFT", 200);
  // IBM's row asks for 150 against the template's 100, so the target of 150 checked below can only
  // come from the row. GONE is on no template line and must not become a basket item.
  const std::optional<BenchmarkedBasket> made =
      editor.MakeBenchmarkedBasket(saved, {{"IBM", 150, 120.5}, {"MSFT", 200, 31.25}, {"GONE", 5, 1}});
  ASSERT_TRUE(made);
  EXPECT_EQ(made->description, "Benchmarked");
  Basket *basket = engine.Book().GetCurrentBasket();
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->GetBasketId(), made->basketId);
  EXPECT_TRUE(basket->IsOriginatedHere());
  EXPECT_EQ(engine.Book().GetCurrentTemplate(), nullptr);
  BasketItem *ibm = basket->FindItem("IBM");
  ASSERT_NE(ibm, nullptr);
  EXPECT_EQ(ibm->GetTargetQuantity(), 150);
  // 120.5 has an exact binary form, so plain equality needs no tolerance.
  EXPECT_EQ(ibm->GetBenchmarkPrice(), 120.5);
  EXPECT_EQ(basket->FindItem("GONE"), nullptr);
  // The file's name is left open: one entry with the extension .Bch is enough.
  bool benchFile = false;
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    benchFile = benchFile || entry.path().extension() == ".Bch";
  EXPECT_TRUE(benchFile);
  // Lets go of the current basket while the document and its engine are still alive.
  engine.Book().ClearCurrent();
}

} // namespace
} // namespace qel
