#include "app/ui/frame/PairsExit.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/document/DocumentModules.h"
#include "app/tools/pairs/Arb.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {

namespace {

// The close command warns once the document's collection holds a pair,
// never before the collection is made or after it is gone.
TEST(PairsExitTest, CountsThePairsOfTheDocumentsCollection) {
  testkit::StationEnv env;
  plat::ScriptedPromptService prompts;
  plat::ScopedPromptService scopedPrompts{prompts};
  PairsExit none(nullptr);
  EXPECT_EQ(none.PairCount(), 0);

  CBarDoc doc;
  PairsExit exit(&doc);
  EXPECT_EQ(exit.PairCount(), 0) << "no collection before its step";
  doc.Modules().RunStep(StartupStep::kArbs);
  ArbCollection *pairs = doc.GetArbCollection();
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(exit.PairCount(), 0);
  auto pair = std::make_unique<Arb>(pairs);
  pair->m_branch = "B12";
  pair->m_stationID = "STA9";
  pair->m_arbID = "AAAB";
  ASSERT_NE(pairs->Add(pair), nullptr);
  EXPECT_EQ(exit.PairCount(), 1) << "another station's pair counts too";
  doc.Modules().Close(ClosingPart::kArbs);
  EXPECT_EQ(exit.PairCount(), 0);
  exit.SetDocument(nullptr);
  EXPECT_EQ(exit.PairCount(), 0);
}

} // namespace

} // namespace qel
