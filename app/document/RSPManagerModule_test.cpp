// The RSP quote desk wired into a headless document: the appliers' type "S"
// messages reach the window that asked, by the request id the station's
// branch, trader and station id begin; an unknown or broken answer is
// dropped; a closed window hears nothing more.
#include "app/trading/RSPManagerModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/UserSession.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/session/RouterClient.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

class RSPManagerModuleWindow : public RSPInfoClient {
public:
  std::vector<std::string> bids;
  void OnQuote(const dov::CDovFixExt &answer) override { bids.push_back(answer.GetFieldText(dov::tag::kBidPx)); }
};

class RSPManagerModuleTest : public testkit::DocumentFixture {
protected:
  RSPManagerModuleTest() {
    MakeDocument({.branch = "B12", .station = "STA1", .ports = false});
    m_desk = m_doc->Modules().Find<RSPQuoteDesk>();
  }
  ~RSPManagerModuleTest() override { m_doc.reset(); }

  void Answer(const std::string &requestId, const std::string &bid) {
    dov::RouterMessageHeader header;
    m_doc->Appliers().ParseDovFix("<DOVFIX 35=\"S\" 131=\"" + requestId + "\" 132=\"" + bid + "\"/>", header, 0);
  }

  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  RSPQuoteDesk *m_desk = nullptr;
};

} // namespace

TEST_F(RSPManagerModuleTest, AnswersOfTheRouterReachTheAskingWindow) {
  ASSERT_NE(m_desk, nullptr);
  auto window = std::make_unique<RSPManagerModuleWindow>();
  const std::string quoteId = m_desk->GetQuoteID();
  EXPECT_EQ(quoteId, "HAAAA");
  // No router session: the send fails, the request stays filed.
  EXPECT_FALSE(
      m_desk->SendQuoteRequest(*window, {.symbol = "IBM", .exchange = "N", .quantity = 100, .sideCode = "1"}, quoteId));
  const std::string requestId = "B12" + m_doc->Session().GetTraderName() + "STA1" + quoteId;

  Answer(requestId, "10.01");
  Answer(requestId + "X", "10.02");
  m_doc->Appliers().ParseDovFix("<DOVFIX 35=\"S\" 131=", dov::RouterMessageHeader{}, 0);
  Answer(requestId, "10.03");
  EXPECT_EQ(window->bids, (std::vector<std::string>{"10.01", "10.03"}));

  window.reset();
  Answer(requestId, "10.04"); // nobody is filed: dropped
}

} // namespace qel
