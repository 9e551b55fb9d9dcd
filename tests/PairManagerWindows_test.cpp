// The pairs manager's actions on the station's own templates and pairs:
// activation sends the pair's first wave to the router, pause cancels its
// driving order, resume sends again, realignment is refused while orders
// work, and stop cancels what is left; the same through the manager's window
// on the area's station; and the pair account change told to the router.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/commands/PairCommands.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/TraderRights.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/tools/pairs/PairsManagerActions.h"
#include "app/tools/windows/ArbitrageManager.h"
#include "app/tools/windows/PairsManagerStation.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/PairStation.h"

namespace {

// The first test opens no manager window, so this made-up id is handed to the actions in its
// place.
constexpr plat::WindowId kPairManagerWindowsTestWindow = 0x7A11;

// The manager's side as the station answers it; boxes go to the station's
// scripted prompts.
class PairManagerWindowsDesk : public qel::PairsManagerDesk {
public:
  // Document and prompts are borrowed and must outlive the desk.
  PairManagerWindowsDesk(qel::CBarDoc &doc, plat::PromptService &prompts) : m_doc(doc), m_prompts(prompts) {}
  int Box(const std::string &text, uint32_t kind) override { return m_prompts.MessageBox(0, text, "QEL", kind); }
  bool IsMyCustomer(const std::string &account) override { return m_doc.IsMyCustomer(account); }
  // Granted without asking the document, so option rights can't be the reason for a refusal in
  // this test.
  bool OptionsPermitted() override { return true; }
  std::string DocumentBranch() override { return m_doc.GetBranch(); }
  std::string StationId() override { return station; }
  // No window counts as visible, yet the stop is still expected to ask for the detail window to be
  // closed. Closing must not hang on this answer.
  bool IsWindowVisible(const std::string &) override { return false; }
  // Nothing is closed here; the titles are kept in order so that the test can compare the whole
  // list.
  void CloseWindow(const std::string &title) override { closed.push_back(title); }

  // Empty until the test fills it, which it does before the desk is handed to the actions.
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
  // The spread is the first leg's ask less the second leg's bid: 25.05 - 30 = -4.95. A bid of
  // 30.10 would give -5.05, out of the money, and the waits for a first order below would run out.
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30, 30.15)); // -4.95: in the money
  qel::ArbTemplateCollection *templates = m_station.Document()->GetArbTemplates();
  ASSERT_NE(templates, nullptr);
  qel::ArbTemplate *arbTemplate = templates->Find("Window0");
  ASSERT_NE(arbTemplate, nullptr);
  PairManagerWindowsDesk desk(*m_station.Document(), m_prompts);
  desk.station = m_station.Identity().station;
  qel::PairsManagerActions actions(*templates, *Pairs(), desk, kPairManagerWindowsTestWindow);

  // The preload of 1000 is the pair's total, while the first wave is 500. One order of 500 is
  // therefore the right result, and the rest waits for that wave to complete.
  ASSERT_EQ(actions.Activate({.selected = {arbTemplate}, .branch = m_station.Identity().branch, .preload = 1000}),
            qel::ActivateOutcome::kDone)
      << ::testing::PrintToString(Shown());
  qel::Arb *pair = actions.PairOf(arbTemplate);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->m_idle, 0);
  EXPECT_EQ(pair->m_started, 1);
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("IBM").size() == 1; }, 30'000));
  EXPECT_EQ(Quantities("IBM"), std::vector<std::string>{"500"});
  // Keeps the driving order's number, so that the cancel can later be matched to this very order
  // and not merely counted.
  const int32_t driver = WaitBooked("IBM", 0);

  // A second Activate of the working pair sends nothing.
  EXPECT_EQ(actions.Activate({.selected = {arbTemplate}, .branch = m_station.Identity().branch, .preload = 1000}),
            qel::ActivateOutcome::kRefused);
  // The refused outcome alone doesn't show that no order went out; the station is left to settle
  // first, so a stray one would be counted.
  Settle();
  EXPECT_EQ(Sent("IBM").size(), 1u);

  // Nothing has been filled, so there is no leg up to ask about and no answer is queued. The
  // cancel reaches the router later than the call returns, hence the wait.
  ASSERT_TRUE(actions.Act(qel::PairVerb::kPause, {arbTemplate}));
  ASSERT_TRUE(m_station.RunUntil([&] { return Cancelled().size() == 1; }, 30'000));
  EXPECT_EQ(Cancelled()[0], ClOrdId(driver));
  EXPECT_EQ(pair->m_paused, 1);

  // Act answers true although no order follows, so its result is no sign that something was sent.
  ASSERT_TRUE(actions.Act(qel::PairVerb::kRealign, {arbTemplate}));
  Settle();
  EXPECT_EQ(Sent("MSFT").size(), 0u) << "nothing executed: nothing to realign";

  // The pause has already cancelled the only order, so what is checked here is the pair's own
  // state: inactive, its detail window asked to close, and no registrations left.
  ASSERT_TRUE(actions.Act(qel::PairVerb::kStop, {arbTemplate}));
  Settle();
  EXPECT_EQ(pair->m_active, 0);
  EXPECT_EQ(desk.closed, std::vector<std::string>{"Pairs Detail - IBM v MSFT"});
  EXPECT_TRUE(pair->m_registrations.empty());
}

// The window itself: the area's station answers it from the document's roles, and
// its buttons work the pair on the router.
TEST_F(PairWindows, TheManagerWindowActivatesPausesRealignsAndStopsAPair) {
  using AM = qel::CArbitrageManager;
  ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30, 30.15)); // in the money
  // Two sets of prompts are in play: the window's own boxes land in fakes.prompt, while Shown()
  // gives those of the station.
  plat::FakeWindowServices fakes;
  // The station's callback captures kinds and context by reference, so both are declared before it
  // and outlive it. The window kind must be registered before the station is asked to show it.
  qel::WindowKinds kinds;
  qel::RegisterArbitrageManagerWindow(kinds);
  qel::WindowContext context(fakes.services);
  // The document has to offer all six roles named below, since each pointer found is dereferenced
  // at once.
  const qel::ViewSet roles = qel::FindWindowAreaRoles(*m_station.Document());
  qel::PairsManagerStation station(fakes.services,
                                   {.pairs = *roles.Find<qel::PairEngineSource>(),
                                    .accounts = *roles.Find<qel::AccountChecks>(),
                                    .station = *roles.Find<qel::StationRole>(),
                                    .rights = *roles.Find<qel::TraderRights>(),
                                    .send = *roles.Find<qel::SendRole>(),
                                    .customers = *roles.Find<qel::ApplierRole>()},
                                   nullptr, [&](const qel::WindowCall &call) { kinds.Open(call, context); });
  // Both views must be on offer before the window is opened, because it is opened with this
  // context.
  context.Offer<qel::PairsManagerView>(&station).Offer<qel::PairsManagerDialogs>(&station);
  // The document's Pairs Manager command reaches the window through its slot.
  ASSERT_TRUE(station.ShowPairsManager().shown);
  plat::FakeSurface *surface = fakes.dialogs.OpenSurface(AM::kIdd);
  ASSERT_NE(surface, nullptr);
  // The cast gives null if the dialog's model is of another type, which the next check turns into
  // a plain failure.
  auto *w = dynamic_cast<AM *>(surface->model());
  ASSERT_NE(w, nullptr);
  // The list isn't filled by the time the window opens. FindRow is negative until the row is
  // there, and the row press below needs a valid index.
  ASSERT_TRUE(m_station.RunUntil([&] { return w->FindRow("Window0") >= 0; }, 30'000));
  EXPECT_TRUE(Sent("IBM").empty()) << "the display pair never sends";

  // The buttons work on the selected row, so the row is pressed first, and the total is typed
  // before the click that reads it.
  w->List().OnRowPress(w->FindRow("Window0"), true, 0);
  surface->Type(AM::kPreload, "1000");
  surface->Click(AM::kActivate);
  qel::Arb *pair = Pairs()->FindForTemplate(m_station.Document()->GetArbTemplates()->Find("Window0"), std::nullopt);
  ASSERT_NE(pair, nullptr) << ::testing::PrintToString(fakes.prompt.shown().size());
  EXPECT_EQ(pair->m_idle, 0);
  EXPECT_EQ(pair->m_started, 1);
  ASSERT_TRUE(m_station.RunUntil([&] { return Sent("IBM").size() == 1; }, 30'000)) << ::testing::PrintToString(Shown());
  EXPECT_EQ(Quantities("IBM"), std::vector<std::string>{"500"});
  const int32_t driver = WaitBooked("IBM", 0);
  // The list follows the pair with a delay, so its text is waited for instead of read straight
  // after the pair's own fields.
  ASSERT_TRUE(m_station.RunUntil(
      [&] { return w->List().GetItemText(w->FindRow("Window0"), AM::kColActive) == "Active"; }, 30'000));

  // A second Activate of the working pair is refused and sends nothing.
  w->List().OnRowPress(w->FindRow("Window0"), true, 0);
  EXPECT_FALSE(surface->IsEnabled(AM::kActivate));
  // The button is disabled, so the handler is called directly; this shows that the handler refuses
  // by itself and doesn't lean on the button's state.
  w->OnActivate();
  EXPECT_EQ(fakes.prompt.last().text, "Arb is Already Active");
  Settle();
  EXPECT_EQ(Sent("IBM").size(), 1u);

  surface->Click(AM::kPause);
  ASSERT_TRUE(m_station.RunUntil([&] { return Cancelled().size() == 1; }, 30'000));
  EXPECT_EQ(Cancelled()[0], ClOrdId(driver));
  ASSERT_TRUE(m_station.RunUntil(
      [&] { return w->List().GetItemText(w->FindRow("Window0"), AM::kColActive) == "Paused"; }, 30'000));

  surface->Click(AM::kRealign);
  Settle();
  EXPECT_EQ(Sent("MSFT").size(), 0u) << "nothing executed: nothing to realign";

  surface->Click(AM::kStop);
  Settle();
  EXPECT_EQ(pair->m_active, 0);
  // Only this window's registration has to be gone; others on the pair may stay. The first test,
  // with no window open, expects the list to be empty.
  for (const qel::ArbRegistration &registration : pair->m_registrations)
    EXPECT_NE(registration.window, w->GetSafeHwnd());
  ASSERT_TRUE(m_station.RunUntil(
      [&] { return w->List().GetItemText(w->FindRow("Window0"), AM::kColActive) == "Not Active"; }, 30'000));
  // Closes the window while the station, context and fakes it works with still exist.
  surface->CloseBox();
}

// The pair's account change (20420): the router hears of the whole pair
// first, in the customer change text to "AWY", then its orders move.
class PairManagerWindowsAccountChange : public qel::ArbChangeCustWindow {
public:
  // Gives back the prepared choice, so setting ok beforehand plays the part of a confirmed dialog.
  qel::PairCustomerChoice RunArbChangeCust() override { return choice; }
  // Records the pair's id and moves no orders, so the test sees that the step was reached and for
  // which pair.
  void ChangePairAccount(const qel::PairCustomerChoice &moved) override { pairsMoved.push_back(moved.pairId); }
  qel::PairCustomerChoice choice;
  std::vector<std::string> pairsMoved;
};

TEST_F(PairWindows, TheAccountChangeTellsTheRouterOfThePair) {
  ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
  // 25.05 - 30.10 = -5.05 is out of the money, so the pair is active without an order of its own
  // and the change concerns the pair alone.
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30.10, 30.15));
  qel::Arb *pair = Activate("Window0", 1000);
  ASSERT_NE(pair, nullptr);
  Settle();
  PairManagerWindowsAccountChange change;
  change.choice = {
      .ok = true, .branch = pair->m_branch, .station = pair->m_stationID, .pairId = pair->m_arbID, .customer = "ACC9"};
  // The ports now hold a pointer to a local object; the offer is withdrawn at the end of the test,
  // before that object goes.
  m_station.Ports().windows.OfferSelf<qel::ArbChangeCustWindow>(&change);
  // Marks where the router's messages stand, so that traffic from the start and the activation
  // isn't taken for the change.
  const size_t before = m_station.Router(false)->Received().size();
  m_station.Document()->OnChangePairAccount();
  // Reads the router's list afresh on each call, because messages arrive while the station runs,
  // and returns copies that stay valid as that list grows.
  const auto toAwy = [&] {
    std::vector<qel::tools::StationMessage> out;
    const auto &received = m_station.Router(false)->Received();
    for (size_t i = before; i < received.size(); ++i)
      if (received[i].destination == "AWY")
        out.push_back(received[i]);
    return out;
  };
  ASSERT_TRUE(m_station.RunUntil([&] { return !toAwy().empty(); }, 30'000)) << ::testing::PrintToString(Shown());
  const qel::tools::StationMessage sent = toAwy().front();
  EXPECT_EQ(sent.type, 'L');
  // Only the start of the text and the part with the new customer are compared. What lies between
  // them is left open, so a change there would pass unnoticed.
  const std::string body = "CC_LCL_MSG " + pair->m_branch + " 0 Pair_" + pair->m_arbID + "_" + pair->m_stationID + " ";
  EXPECT_NE(sent.body.find(body), std::string::npos) << sent.body;
  EXPECT_NE(sent.body.find(" ACC9 NOEXCUST "), std::string::npos) << sent.body;
  EXPECT_EQ(change.pairsMoved, std::vector<std::string>{pair->m_arbID});
  // Takes the offer back, so that nothing can reach the local window once the test has returned.
  m_station.Ports().windows.views.Offer<qel::ArbChangeCustWindow>(nullptr);
}

} // namespace
