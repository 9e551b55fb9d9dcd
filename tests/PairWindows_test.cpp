// The pair windows on the trading day's station: the template window checks
// the entries in their order with their texts, then stores a line that the
// pairs engine reads back and works.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/ArbitrageTemplate.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/PairStation.h"

namespace {

// The template window's view of the station's document, as the frame
// answers it.
class PairWindowsTemplateView : public qel::PairTemplateView {
public:
  explicit PairWindowsTemplateView(qel::CBarDoc &doc) : m_doc(doc) {}
  qel::ArbCollection *Pairs() override { return m_doc.GetArbCollection(); }
  qel::ArbTemplateCollection *Templates() override { return m_doc.GetArbTemplates(); }
  qel::Securities *GetSecurities() override { return m_doc.Quotes().GetSecurities(); }
  std::vector<std::string> CustomerChoices() override { return {"ACC1"}; }
  std::string DefaultCustomer() override { return "ACC1"; }
  bool IsMyCustomer(const std::string &account) override { return m_doc.IsMyCustomer(account); }
  // The names and queues match the OUTQ_LCL_MSG lines StartWith publishes for DEFAULT and NYSE, so
  // the window is offered routes the station's router also announced.
  std::map<std::string, std::string> StockRoutes() override { return {{"DEFAULT", "DFLTQ"}, {"NYSE", "NYSEQ"}}; }
  std::map<std::string, std::string> OptionRoutes() override { return {{"DEFAULT", "DFLTQ"}}; }
  std::optional<std::string> EnterOptionSymbol(plat::WindowId) override { return std::nullopt; }

private:
  // Held by reference, so the document must outlive the view.
  qel::CBarDoc &m_doc;
};

// The suite's fixture is the pair station itself, shared by the suite's files.
using PairWindows = testkit::PairStationTest;

// One window is driven from empty to saved. The result is then read back from the settings file
// and made into a pair, so a field lost between window, stored line and engine shows up here.
TEST_F(PairWindows, TheTemplateWindowChecksInOrderThenSavesALineTheEngineReadsBack) {
  using AT = qel::CArbitrageTemplate;
  // No templates are stored beforehand: the line read at the end can only come from the window's
  // Save.
  ASSERT_NO_FATAL_FAILURE(StartWith({}));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30, 30.15));
  qel::ArbTemplateCollection *templates = m_station.Document()->GetArbTemplates();
  ASSERT_NE(templates, nullptr);
  const std::string key = templates->NextFreeWindowKey();

  plat::FakeWindowServices fakes;
  // The window's boxes go to the fixture's prompt service, so the answers queued below reach it
  // and Shown() lists its texts when an assertion fails.
  fakes.services.SetPrompt(&m_prompts);
  PairWindowsTemplateView view(*m_station.Document());
  qel::WindowKinds kinds;
  qel::RegisterArbitrageTemplateWindow(kinds);
  qel::WindowContext context(fakes.services);
  // The view has to be offered before the window is opened, since the context is the window's way
  // to the document's pairs and templates.
  context.Offer<qel::PairTemplateView>(&view);
  const qel::PairTemplateOpen request{.windowKey = key, .request = {.isNew = true}};
  ASSERT_TRUE(kinds.Open(qel::kPairTemplateWindowKind, context, request).opened);
  plat::FakeSurface *opened = fakes.dialogs.OpenSurface(AT::kIdd);
  ASSERT_NE(opened, nullptr);
  plat::FakeSurface &s = *opened;

  // Each Save stops at the first check that fails; the user mends it and
  // tries again. A buying leg 1 against ">=" asks the formula question on
  // every Save from the sides on; the user says Yes.
  const std::string formula = "Buying \"greater than\" a specified number is generally not logical.  Are you sure "
                              "your formula is correct?";
  struct Step {
    std::function<void()> mend;
    std::vector<std::string> boxes;
    int focus; // 0: not checked
    // True queues a Yes for the formula question before Save. The first formula step leaves it
    // false, and Save gets no further than that question.
    bool yes = false;
  };
  // The steps build on each other: every entry stays in the window for the following ones, so they
  // can't be reordered or run alone.
  const Step steps[] = {
      {[] {}, {"You forgot to enter Symbol 1."}, AT::kLeg1.symbol},
      {[&] {
         // Typed in lower case on purpose; the stored template is expected to hold "IBM".
         s.Type(AT::kLeg1.symbol, "ibm");
         s.LeaveFocus(AT::kLeg1.symbol);
       },
       {"You forgot to enter Symbol 2."},
       AT::kLeg2.symbol},
      {[&] {
         s.Type(AT::kLeg2.symbol, "msft");
         s.LeaveFocus(AT::kLeg2.symbol);
       },
       {"You need to select Bid, Ask, or Last for Symbol 1."},
       AT::kLeg1.usedBid},
      {[&] {
         // Ask for leg 1 and Bid for leg 2 decide the spread checked at the end, 25.05 - 30.
         s.Click(AT::kLeg1.usedAsk);
         s.Click(AT::kLeg2.usedBid);
       },
       {"You need to select an operator to calculate the spread"},
       AT::kMinus},
      {[&] { s.Click(AT::kMinus); }, {"You need to select a comparison to evaluate the spread"}, AT::kLess},
      {[&] { s.Click(AT::kGreaterEqual); }, {"You need to enter the Required Spread"}, AT::kRequiredSpread},
      {[&] {
         s.Type(AT::kRequiredSpread, "-5");
         s.Click(AT::kLeg1.fixed);
         // 150 is one and a half lots of 100, so the round lot check refuses it; 500 in the next
         // step passes.
         s.Type(AT::kLeg1.fixedEdit, "150");
         s.LeaveFocus(AT::kLeg1.fixedEdit);
       },
       {"You must enter a round lot for Symbol 1."},
       AT::kLeg1.fixedEdit},
      {[&] {
         s.Type(AT::kLeg1.fixedEdit, "500");
         s.LeaveFocus(AT::kLeg1.fixedEdit);
       },
       {"You need to select Buy/Sell for Symbol 1"},
       AT::kLeg1.buy},
      {[&] {
         s.Click(AT::kLeg1.buy);
         s.Click(AT::kLeg1.bid);
         s.Click(AT::kLeg2.sell);
         s.Click(AT::kLeg2.ask);
       },
       {formula},
       0},
      {[] {}, {formula, "Missing Description."}, AT::kDescription, true},
      {[&] { s.Type(AT::kDescription, "IBM v MSFT"); }, {formula, "Missing Entry Type."}, AT::kBothTogether, true},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.boxes.back());
    // Cleared before the mend, so a box raised while typing or leaving a field would also count
    // against the step's expected list.
    m_prompts.Clear();
    step.mend();
    if (step.yes)
      m_prompts.QueueAnswer(plat::kIdYes);
    s.Click(AT::kSave);
    // A successful Save destroys the window. Stopping here keeps the later steps from using a
    // surface that has gone.
    ASSERT_FALSE(s.destroyed());
    std::vector<std::string> shown;
    for (const plat::ShownPrompt &box : m_prompts.shown())
      shown.push_back(box.text);
    // The whole list is compared, so an extra box or a changed order fails as well as a wrong
    // text.
    EXPECT_EQ(shown, step.boxes);
    if (step.focus != 0)
      EXPECT_EQ(s.GetFocus(), step.focus);
  }
  // The entry type was the last thing missing. The formula question still comes up on this Save,
  // hence one more Yes.
  s.Click(AT::kBothTogether);
  m_prompts.Clear();
  m_prompts.QueueAnswer(plat::kIdYes);
  s.Click(AT::kSave);
  ASSERT_TRUE(s.destroyed()) << ::testing::PrintToString(Shown());

  const qel::ArbTemplate *saved = templates->Find(key);
  ASSERT_NE(saved, nullptr);
  // Parsed afresh from the settings file rather than copied from the collection; equal Format()
  // texts then show that the stored line and the template in memory agree.
  qel::ArbTemplate read(key);
  ASSERT_EQ(read.Parse(dov::GetIniString(qel::kArbTemplateSection, key, "").c_str()), 0);
  EXPECT_EQ(read.Format(), saved->Format());
  EXPECT_EQ(read.m_description, "IBM v MSFT");
  EXPECT_EQ(read.m_item1.GetSymbol(), "IBM");
  EXPECT_EQ(read.m_item1.m_side, '1');
  EXPECT_EQ(read.m_item1.m_quantityAmount, 500);
  EXPECT_EQ(read.m_item2.GetSymbol(), "MSFT");
  EXPECT_EQ(read.m_item2.m_side, '2');
  // No step enters a quantity for leg 2. Type 4 with 100 is the same 100 % of leg 1's fills that
  // LeggedTemplate sets.
  EXPECT_EQ(read.m_item2.m_quantityType, 4);
  EXPECT_EQ(read.m_item2.m_quantityAmount, 100);
  EXPECT_EQ(read.m_requiredSpread, -5);
  EXPECT_EQ(read.m_comparison, 4);
  // No step picks a customer either; ACC1 is the view's default and its one choice.
  EXPECT_EQ(read.m_customer1, "ACC1");
  EXPECT_EQ(read.m_customer2, "ACC1");

  // The engine works a pair made from the stored line.
  qel::Arb *pair = Pairs()->CreateFromTemplate(read, m_station.Identity().branch, m_station.Identity().station);
  ASSERT_NE(pair, nullptr);
  // The pair is never activated, so the spread is calculated by hand from the two quotes.
  pair->CalculateSpread();
  EXPECT_GT(pair->GetStatus(), qel::kArbNotDefined);
  // Leg 1's ask less leg 2's bid is -4.95, which meets the stored ">= -5".
  EXPECT_DOUBLE_EQ(pair->m_currentSpread, 25.05 - 30);
}

} // namespace
