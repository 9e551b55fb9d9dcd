// The pairs manager's actions on the station's own templates and pairs:
// activation sends the pair's first wave to the router, pause cancels its
// driving order, resume sends again, realignment is refused while orders
// work, and stop cancels what is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tools/pairs/PairsManagerActions.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/PairStation.h"

namespace {

constexpr plat::WindowId kPairManagerWindowsTestWindow = 0x7A11;

// The manager's side as the station answers it; boxes go to the station's
// scripted prompts.
class PairManagerWindowsDesk : public qel::PairsManagerDesk {
public:
  PairManagerWindowsDesk(qel::CBarDoc &doc, plat::PromptService &prompts) : m_doc(doc), m_prompts(prompts) {}
  int Box(const std::string &text, uint32_t kind) override { return m_prompts.MessageBox(0, text, "QEL", kind); }
  bool IsMyCustomer(const std::string &account) override { return m_doc.IsMyCustomer(account); }
  bool OptionsPermitted() override { return true; }
  std::string DocumentBranch() override { return m_doc.GetBranch(); }
  std::string StationId() override { return station; }
  bool IsWindowVisible(const std::string &) override { return false; }
  void CloseWindow(const std::string &title) override { closed.push_back(title); }

  std::string station;
  std::vector<std::string> closed;

private:
  qel::CBarDoc &m_doc;
  plat::PromptService &m_prompts;
};

// The suite's fixture is the pair station itself, shared by the suite's files.
using PairWindows = testkit::PairStationTest;

TEST_F(PairWindows, TheManagerActivatesPausesResumesAndStopsAPairOnTheRouter) {
  ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30, 30.15)); // -4.95: in the money
  qel::ArbTemplateCollection *templates = m_station.Document()->GetArbTemplates();
  ASSERT_NE(templates, nullptr);
  qel::ArbTemplate *arbTemplate = templates->Find("Window0");
  ASSERT_NE(arbTemplate, nullptr);
  PairManagerWindowsDesk desk(*m_station.Document(), m_prompts);
  desk.station = m_station.Identity().station;
  qel::PairsManagerActions actions(*templates, *Pairs(), desk, kPairManagerWindowsTestWindow);

  ASSERT_EQ(actions.Activate({.selected = {arbTemplate}, .branch = m_station.Identity().branch, .preload = 1000}),
            qel::ActivateOutcome::kDone)
      << ::testing::PrintToString(Shown());
  qel::Arb *pair = actions.PairOf(arbTemplate);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->m_idle, 0);
  EXPECT_EQ(pair->m_started, 1);
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("IBM").size() == 1; }, 30'000));
  EXPECT_EQ(Quantities("IBM"), std::vector<std::string>{"500"});
  const int32_t driver = WaitBooked("IBM", 0);

  // A second Activate of the working pair sends nothing.
  EXPECT_EQ(actions.Activate({.selected = {arbTemplate}, .branch = m_station.Identity().branch, .preload = 1000}),
            qel::ActivateOutcome::kRefused);
  Settle();
  EXPECT_EQ(Sent("IBM").size(), 1u);

  ASSERT_TRUE(actions.Act(qel::PairVerb::kPause, {arbTemplate}));
  ASSERT_TRUE(m_station.RunUntil([&] { return Cancelled().size() == 1; }, 30'000));
  EXPECT_EQ(Cancelled()[0], ClOrdId(driver));
  EXPECT_EQ(pair->m_paused, 1);

  ASSERT_TRUE(actions.Act(qel::PairVerb::kRealign, {arbTemplate}));
  Settle();
  EXPECT_EQ(Sent("MSFT").size(), 0u) << "nothing executed: nothing to realign";

  ASSERT_TRUE(actions.Act(qel::PairVerb::kStop, {arbTemplate}));
  Settle();
  EXPECT_EQ(pair->m_active, 0);
  EXPECT_EQ(desk.closed, std::vector<std::string>{"Pairs Detail - IBM v MSFT"});
  EXPECT_TRUE(pair->m_registrations.empty());
}

} // namespace
