/*
 * Follows one streaming quote through the document's start-up and close, asking the exit adapter
 * at each stage whether anything is active. The basket file has to be on disk before the start-up
 * steps run, because the quote is built on the template loaded from it.
 */
#include "app/ui/frame/StreamingQuotesExit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/document/DocumentModules.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {

namespace {

// The close command warns while one of the document's streaming quotes is
// live, never before the register is made or after it is gone.
TEST(StreamingQuotesExitTest, WarnsWhileADocumentsQuoteIsLive) {
  testkit::StationEnv env;
  plat::ScriptedPromptService prompts;
  plat::ScopedPromptService scopedPrompts{prompts};
  std::ofstream(env.File("TECH.BSK"), std::ios::binary) << "UNDERLYING=NDX\r\n100 IBM\r\n";
  const std::string folder = env.path() + "/";
  StreamingQuotesExit none(nullptr);
  EXPECT_FALSE(none.AnyActive());

  CBarDoc doc;
  StreamingQuotesExit exit(&doc);
  EXPECT_FALSE(exit.AnyActive()) << "no register before its step";
  // The templates, baskets and register are set up in this order, and the quote added below needs
  // both the register and the TECH.BSK template.
  doc.Modules().RunStep(FilesStep::kBasketTemplates, folder);
  doc.Modules().RunStep(FilesStep::kBaskets, folder);
  doc.Modules().RunStep(StartupStep::kStreamingQuotes);
  StreamingQuoteCollection *quotes = doc.GetStreamingQuotes();
  ASSERT_NE(quotes, nullptr);
  StreamingQuote *quote = quotes->Add(std::make_unique<StreamingQuote>(
      *quotes, doc.GetBasketTemplates()->Find("TECH.BSK"), "NY", "ST1", "TR1", "INET"));
  ASSERT_NE(quote, nullptr);
  EXPECT_FALSE(exit.AnyActive()) << "not started";
  StreamingQuoteLevels levels;
  levels[0] = {.bidOffset = 0.05, .offerOffset = 0.05, .bidSize = 100, .offerSize = 100};
  // Adding the quote wasn't enough to count as active; giving it floating levels is what turns the
  // answer to true.
  quote->SetFloatingQuote(levels, -1);
  EXPECT_TRUE(exit.AnyActive());
  // The quote and quotes pointers must not be used after this close.
  doc.Modules().Close(ClosingPart::kStreamingQuotes);
  EXPECT_FALSE(exit.AnyActive());
  exit.SetDocument(nullptr);
  EXPECT_FALSE(exit.AnyActive());
}

} // namespace

} // namespace qel
