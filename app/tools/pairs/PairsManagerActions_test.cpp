/*
 * Drives PairsManagerActions against a template collection and a pair collection, with a fake host
 * and a fake desk around them. A test files templates with AddTemplate, calls an action with
 * pointers to them, and reads the result from the desk's records, the pair's fields or the stored
 * settings lines. Refusals are matched by their exact text. Settings such as desk.answer,
 * desk.visible and host.settings.refuseWrites stay in force until the test changes them, so the
 * order of steps within a test matters.
 */
#include "app/tools/pairs/PairsManagerActions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "app/tools/pairs/testing/WavePairs.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr plat::WindowId kPairsManagerTestWindow = 4242;

class PairsManagerTestDesk : public PairsManagerDesk {
public:
  int Box(const std::string &text, uint32_t kind) override {
    boxes.push_back(text);
    kinds.push_back(kind);
    // The hook is moved out and cleared before it runs, so it fires for one box only, and a box
    // raised from inside it does not call it again.
    if (onBox) {
      const std::function<void()> hook = std::move(onBox);
      onBox = nullptr;
      hook();
    }
    // Zero means no scripted answer, and the box then gives its default button. A test that needs
    // Yes on a box defaulting to No must set answer first.
    return answer ? answer : plat::DefaultAnswer(kind);
  }
  // Accounts that begin with ACC count as the trader's own: ACC1 passes, XYZ does not.
  bool IsMyCustomer(const std::string &account) override { return account.rfind("ACC", 0) == 0; }
  bool OptionsPermitted() override { return options; }
  std::string DocumentBranch() override { return branch; }
  std::string StationId() override { return "STA1"; }
  bool IsWindowVisible(const std::string &title) override { return title == visible; }
  void CloseWindow(const std::string &title) override { closed.push_back(title); }

  std::vector<std::string> boxes;
  std::vector<uint32_t> kinds;
  std::function<void()> onBox;
  int answer = 0;
  bool options = true;
  std::string branch = "B12";
  std::string visible;
  std::vector<std::string> closed;
};

class PairsManagerActionsTest : public ::testing::Test {
protected:
  PairsManagerActionsTest() {
    plat::SetLoop(&loop);
    SetWavePairQuotes(host.AddSecurity("IBM"), host.AddSecurity("MSFT"));
    SetWavePairQuotes(host.AddSecurity("AAPL"), host.AddSecurity("ORCL"));
  }
  // Runs before the members are destroyed, so the platform is not left holding a pointer to a dead
  // loop.
  ~PairsManagerActionsTest() override { plat::SetLoop(nullptr); }

  // A legged pair in the money at the wave quotes: buys the first symbol at
  // its bid against a sale of the second at 100 % of the fills.
  ArbTemplate &AddTemplate(const std::string &key, const std::string &description, const std::string &first = "IBM",
                           const std::string &second = "MSFT") {
    auto t = std::make_unique<ArbTemplate>(key);
    t->m_description = description;
    t->m_customer1 = t->m_customer2 = "ACC1";
    t->m_firm1 = t->m_firm2 = "DOV";
    t->m_accountIdCode1 = t->m_accountIdCode2 = 'A';
    t->m_route1 = t->m_route2 = "DEFAULT";
    t->m_item1.SetSymbol(first);
    t->m_item1.m_side = '1';
    t->m_item1.m_quantityType = 3;
    t->m_item1.m_quantityAmount = 500;
    t->m_item1.m_priceType = 4;
    t->m_item2.SetSymbol(second);
    t->m_item2.m_side = '2';
    t->m_item2.m_quantityType = 4;
    t->m_item2.m_quantityAmount = 100;
    t->m_item2.m_priceType = 5;
    t->m_minusDividedBy = 1;
    t->m_comparison = 4;
    t->m_requiredSpread = -5;
    t->m_bidAskLastSymbol1 = 2;
    t->m_bidAskLastSymbol2 = 1;
    t->m_sellFirstBuyFirstOrTogether = 2;
    // The collection takes ownership, and tests keep the returned reference while adding further
    // templates. Save writes the line that Stored reads back, so a template starts out both in
    // memory and in the settings.
    ArbTemplate *filed = templates.Add(std::move(t));
    EXPECT_TRUE(filed->Save(host));
    return *filed;
  }
  std::string Stored(const std::string &key) {
    const std::string *line = host.settings.Find(kArbTemplateSection, key);
    return line ? *line : std::string();
  }

  // The order of these members matters: pairs, templates and actions are constructed from members
  // declared above them, and destruction runs the other way, with actions going first.
  plat::ManualLoop loop;
  FakePairHost host;
  ArbCollection pairs{host, &loop};
  ArbTemplateCollection templates{host};
  PairsManagerTestDesk desk;
  PairsManagerActions actions{templates, pairs, desk, kPairsManagerTestWindow};
};

// The cases run in turn on the same two templates, so each must start with only the fault it
// names. The end of the loop restores what setUp changes on a and on the desk; b keeps its total
// of 300, and the cases after that one select a alone.
TEST_F(PairsManagerActionsTest, ActivateRefusesWithTheTextOfTheFirstFailedCheck) {
  ArbTemplate &a = AddTemplate("Window0", "A");
  ArbTemplate &b = AddTemplate("Window1", "B", "AAPL", "ORCL");
  struct Case {
    const char *what;
    std::function<void()> setUp;
    std::vector<ArbTemplate *> selected;
    std::string branch;
    int64_t preload;
    ActivateOutcome outcome;
    std::string box;
  };
  // With several templates, b has its own 300 but a has neither a total nor a preload, and that
  // refuses both. The last case widens kArbQuantityMax to 64 bits before adding one, so the sum
  // cannot overflow a narrower type.
  const Case cases[] = {
      {"nothing selected",
       {},
       {},
       "B12",
       100,
       ActivateOutcome::kRefused,
       "Please select a Pairs Template before selecting 'Activate'"},
      {"no branch anywhere",
       [&] { desk.branch.clear(); },
       {&a},
       "",
       100,
       ActivateOutcome::kRefusedAtBranch,
       "No Branch."},
      {"branch of five", {}, {&a}, "B1234", 100, ActivateOutcome::kRefusedAtBranch, "Maximum Branch length exceeded."},
      {"branch with a dash",
       {},
       {&a},
       "B-1",
       100,
       ActivateOutcome::kRefusedAtBranch,
       "Invalid Branch is entered.  Branch may only contain letters and numbers."},
      {"several without preloads",
       [&] { b.m_totalSharesSymbol1 = 300; },
       {&a, &b},
       "B12",
       0,
       ActivateOutcome::kRefused,
       "To activate multiple arbs simultaneously, please use the preloaded value.  Arbs not activated."},
      {"someone else's account",
       [&] { a.m_customer2 = "XYZ"; },
       {&a},
       "B12",
       100,
       ActivateOutcome::kRefused,
       "You are not authorized to trade in this customer account.  Arb not activated."},
      {"option leg without the right",
       [&] {
         // Only the second leg becomes an option, just as the case above changes only the second
         // customer, so checks that looked at the first leg alone would fail here.
         desk.options = false;
         a.m_item2.m_isOption = 1;
       },
       {&a},
       "B12",
       100,
       ActivateOutcome::kRefused,
       "You are not permissioned to trade options."},
      {"no total",
       {},
       {&a},
       "B12",
       0,
       ActivateOutcome::kRefused,
       "Please enter the Total Number of shares of IBM before selecting 'Activate'."},
      {"total past the pair's range",
       {},
       {&a},
       "B12",
       int64_t{kArbQuantityMax} + 1,
       ActivateOutcome::kRefused,
       "Please enter the Total Number of shares of IBM before selecting 'Activate'."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Taken before setUp, whose edits stay in memory: a refused activation that saved the template
    // would store the customer XYZ, for instance, and change this line.
    const std::string storedA = Stored("Window0");
    desk.boxes.clear();
    if (c.setUp)
      c.setUp();
    EXPECT_EQ(actions.Activate({.selected = c.selected, .branch = c.branch, .preload = c.preload}), c.outcome);
    EXPECT_EQ(desk.boxes, std::vector<std::string>{c.box});
    EXPECT_EQ(pairs.CountAll(), 0u) << "no pair is made before every check passed";
    EXPECT_EQ(Stored("Window0"), storedA);
    desk.branch = "B12";
    desk.options = true;
    a.m_customer2 = "ACC1";
    a.m_item2.m_isOption = 0;
  }
}

// With located set and no locate code of its own, the template ends up with SELFLOC, and so does
// its pair. The confirm flag arrives as m_confirmFx and the preload as the total of the first
// symbol.
TEST_F(PairsManagerActionsTest, ActivateLeavesIdleForStartedAndWorksThePair) {
  ArbTemplate &a = AddTemplate("Window0", "A");
  EXPECT_EQ(actions.Activate({.selected = {&a}, .branch = "B12", .preload = 1000, .located = true, .confirm = true}),
            ActivateOutcome::kDone);
  Arb *pair = actions.PairOf(&a);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->m_branch, "B12");
  EXPECT_EQ(pair->m_stationID, "STA1");
  EXPECT_EQ(pair->m_idle, 0);
  EXPECT_EQ(pair->m_started, 1);
  EXPECT_EQ(pair->m_active, 1) << ::testing::PrintToString(host.boxes.size());
  EXPECT_EQ(pair->m_totalSharesSymbol1, 1000);
  EXPECT_EQ(pair->m_confirmFx, 1);
  EXPECT_EQ(pair->m_locateCode, "SELFLOC");
  ASSERT_EQ(pair->m_registrations.size(), 1u);
  EXPECT_EQ(pair->m_registrations[0].window, kPairsManagerTestWindow);
  EXPECT_EQ(a.m_locateCode, "SELFLOC");

  // A second activation of the running pair is refused.
  EXPECT_EQ(actions.Activate({.selected = {&a}, .branch = "B12", .preload = 1000}), ActivateOutcome::kRefused);
  EXPECT_EQ(desk.boxes.back(), "Arb is Already Active");
  EXPECT_EQ(pairs.CountAll(), 1u);
}

// The pair for B77 exists before the call, so activating under B12 must find it through the
// template and reuse it. A second pair would show as a count of 2.
TEST_F(PairsManagerActionsTest, ActivateTakesTheTemplatesPairOfAnotherBranchUnderItsOwnBranch) {
  ArbTemplate &a = AddTemplate("Window0", "A");
  a.m_locateCode = "AB12";
  host.myBranches.insert("B77");
  Arb *other = pairs.CreateFromTemplate(a, "B77", "STA1");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(actions.Activate({.selected = {&a}, .branch = "B12", .preload = 600, .located = true}),
            ActivateOutcome::kDone);
  EXPECT_EQ(pairs.CountAll(), 1u);
  EXPECT_EQ(other->m_branch, "B77");
  EXPECT_EQ(other->m_active, 1);
  EXPECT_EQ(other->m_locateCode, "AB12") << "a template's own locate code is kept";
}

// The preload fills in only where a template has no total: a keeps its 300, while b takes the 700.
TEST_F(PairsManagerActionsTest, SeveralTemplatesTakeTheirOwnTotalsOverThePreload) {
  ArbTemplate &a = AddTemplate("Window0", "A");
  ArbTemplate &b = AddTemplate("Window1", "B", "AAPL", "ORCL");
  a.m_totalSharesSymbol1 = 300;
  EXPECT_EQ(actions.Activate({.selected = {&a, &b}, .branch = "B12", .preload = 700}), ActivateOutcome::kDone);
  EXPECT_EQ(actions.PairOf(&a)->m_totalSharesSymbol1, 300);
  EXPECT_EQ(actions.PairOf(&b)->m_totalSharesSymbol1, 700);
}

// The first activation raises no box, so the hook runs inside the box of the second one. The three
// inner calls must give kBusy, no keys and false; a Stop that got through would clear m_active.
// Busy must be false again afterwards, or later actions would stay refused.
TEST_F(PairsManagerActionsTest, AnActionArrivingWhileABoxIsOpenIsRefusedWithoutEffect) {
  ArbTemplate &a = AddTemplate("Window0", "A");
  ASSERT_EQ(actions.Activate({.selected = {&a}, .branch = "B12", .preload = 1000}), ActivateOutcome::kDone);
  std::vector<ActivateOutcome> inner;
  desk.onBox = [&] {
    EXPECT_TRUE(actions.Busy());
    inner.push_back(actions.Activate({.selected = {&a}, .branch = "B12", .preload = 1000}));
    EXPECT_TRUE(actions.Delete({&a}).empty());
    EXPECT_FALSE(actions.Act(PairVerb::kStop, {&a}));
  };
  EXPECT_EQ(actions.Activate({.selected = {&a}, .branch = "B12", .preload = 1000}), ActivateOutcome::kRefused);
  EXPECT_EQ(inner, std::vector<ActivateOutcome>{ActivateOutcome::kBusy});
  EXPECT_EQ(desk.boxes, std::vector<std::string>{"Arb is Already Active"}) << "the refused ones raise no box";
  EXPECT_EQ(actions.PairOf(&a)->m_active, 1);
  EXPECT_FALSE(actions.Busy());
}

TEST_F(PairsManagerActionsTest, VerbsWithoutASelectionNameThemselves) {
  const std::pair<PairVerb, const char *> cases[] = {
      {PairVerb::kStop, "Please select a Pairs Template before selecting 'Stop'"},
      {PairVerb::kDetail, "Please select a Pairs Template before selecting 'P&L'"},
      {PairVerb::kPause, "Please select a Pairs Template before selecting 'Pause'"},
      {PairVerb::kUnpause, "Please select a Pairs Template before selecting 'Un-Pause'"},
      {PairVerb::kRealign, "Please select a Pairs Template before selecting 'Realign'"},
  };
  for (const auto &[verb, text] : cases) {
    desk.boxes.clear();
    EXPECT_FALSE(actions.Act(verb, {}));
    EXPECT_EQ(desk.boxes, std::vector<std::string>{text});
  }
}

TEST_F(PairsManagerActionsTest, PauseResumeAndStopActOnTheSelectedPairsOnly) {
  ArbTemplate &a = AddTemplate("Window0", "A");
  ArbTemplate &b = AddTemplate("Window1", "B", "AAPL", "ORCL");
  ASSERT_EQ(actions.Activate({.selected = {&a}, .branch = "B12", .preload = 1000}), ActivateOutcome::kDone);
  Arb &pair = *actions.PairOf(&a);
  // Template b has no pair, yet the call returns true: it is passed over and no pair is made for
  // it, as the last check of this test confirms.
  EXPECT_TRUE(actions.Act(PairVerb::kPause, {&a, &b}));
  EXPECT_EQ(pair.m_paused, 1);
  EXPECT_TRUE(actions.Act(PairVerb::kUnpause, {&a}));
  EXPECT_EQ(pair.m_paused, 0);
  EXPECT_TRUE(actions.Act(PairVerb::kStop, {&a}));
  EXPECT_EQ(pair.m_active, 0);
  EXPECT_TRUE(pair.m_registrations.empty());
  EXPECT_EQ(desk.closed, std::vector<std::string>{"Pairs Detail - A"});
  EXPECT_EQ(actions.PairOf(&b), nullptr);
}

// The offending template stands second in both refusals: first b is open in its window, then a has
// a working pair. If templates were removed as they were checked, the first one would already be
// gone and the final call could not return both keys.
TEST_F(PairsManagerActionsTest, DeleteChecksEveryTemplateFirstThenRemovesThemInOrder) {
  ArbTemplate &a = AddTemplate("Window0", "A");
  ArbTemplate &b = AddTemplate("Window1", "B", "AAPL", "ORCL");
  actions.GetDisplayArb(a, 0);
  // Declined: nothing goes.
  desk.answer = plat::kIdNo;
  EXPECT_TRUE(actions.Delete({&a, &b}).empty());
  // The second button is the default, so pressing Enter at once declines the delete.
  EXPECT_EQ(desk.kinds.back(), plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbDefButton2);
  desk.answer = plat::kIdYes;
  // B is open in its template window.
  desk.visible = "Pairs Template - B";
  EXPECT_TRUE(actions.Delete({&a, &b}).empty());
  EXPECT_EQ(desk.boxes.back(), "You may not delete a Pairs Template you are currently modifying.");
  EXPECT_NE(templates.Find("Window0"), nullptr);
  desk.visible.clear();
  // A pair of another branch made from A is working.
  host.myBranches.insert("B77");
  ASSERT_EQ(actions.Activate({.selected = {&a}, .branch = "B77", .preload = 1000}), ActivateOutcome::kDone);
  EXPECT_TRUE(actions.Delete({&b, &a}).empty());
  EXPECT_EQ(desk.boxes.back(),
            "Cannot delete a Pairs Template that has an active Arb.  Please STOP the Arb before you select 'Delete'.");
  Arb *pair = actions.PairOf(&a);
  ASSERT_NE(pair, nullptr);
  ASSERT_TRUE(actions.Act(PairVerb::kStop, {&a}));
  EXPECT_EQ(actions.Delete({&a, &b}), (std::vector<std::string>{"Window0", "Window1"}));
  EXPECT_TRUE(templates.Templates().empty());
  EXPECT_EQ(Stored("Window0"), "");
  EXPECT_EQ(Stored("Window1"), "");
  EXPECT_EQ(pair->m_template, nullptr) << "the pair no longer points at the template that went";
}

// Delete reports only the keys it really removed. With writes refused it returns none and Window1
// stays in the list, so the list and the settings file keep agreeing.
TEST_F(PairsManagerActionsTest, DeleteStopsAtTheFirstRemovalThatFails) {
  ArbTemplate &a = AddTemplate("Window0", "A");
  ArbTemplate &b = AddTemplate("Window1", "B", "AAPL", "ORCL");
  desk.answer = plat::kIdYes;
  // The first removal is written; the second is refused by the file.
  EXPECT_EQ(actions.Delete({&a}), std::vector<std::string>{"Window0"});
  host.settings.refuseWrites = true;
  EXPECT_TRUE(actions.Delete({&b}).empty());
  EXPECT_NE(templates.Find("Window1"), nullptr);
  EXPECT_EQ(templates.Find("Window0"), nullptr);
}

TEST_F(PairsManagerActionsTest, PasteMarksDuplicateDescriptionsWithinTheirRoom) {
  AddTemplate("Window0", "Pair A");
  ArbTemplate &star = AddTemplate("Window1", "pair a*");
  actions.Copy({&star, &star});
  EXPECT_EQ(desk.boxes.back(), "Please select *ONLY ONE* Pairs Template before selecting 'Copy'");
  EXPECT_EQ(actions.Paste(), "");
  EXPECT_EQ(desk.boxes.back(), "Please Copy a Pairs Template before selecting 'Paste'");

  actions.Copy({templates.Find("Window0")});
  // Descriptions are compared without regard to case: Pair A is taken, Pair A* collides with pair
  // a*, and Pair A** is free. The new key is the next unused one, Window2 after Window0 and
  // Window1.
  EXPECT_EQ(actions.Paste(), "Window2");
  ASSERT_NE(templates.Find("Window2"), nullptr);
  EXPECT_EQ(templates.Find("Window2")->m_description, "Pair A**");
  EXPECT_NE(Stored("Window2").find("Pair A**"), std::string::npos);
  EXPECT_TRUE(actions.CopyBuffer().empty());

  // A description of 31 has no room for the mark: nothing is pasted.
  ArbTemplate &full = AddTemplate("Window3", std::string(31, 'D'));
  actions.Copy({&full});
  desk.boxes.clear();
  // The copy has the same description as its source and so needs a mark, which would make 32
  // characters. Paste then returns no key and files no Window4.
  EXPECT_EQ(actions.Paste(), "");
  EXPECT_EQ(desk.boxes, std::vector<std::string>{"Paste failed."});
  EXPECT_EQ(templates.Find("Window4"), nullptr);

  // A paste the file refuses is not kept in the list either.
  actions.Copy({templates.Find("Window0")});
  host.settings.refuseWrites = true;
  EXPECT_EQ(actions.Paste(), "");
  EXPECT_EQ(templates.Find("Window4"), nullptr);
}

TEST_F(PairsManagerActionsTest, RequiredSpreadEditedInPlaceIsReadCheckedAndCopied) {
  ArbTemplate &a = AddTemplate("Window0", "A");
  Arb &display = actions.GetDisplayArb(a, 0);
  struct Case {
    const char *text;
    bool taken;
    double stored;
  };
  // The stored column carries over from case to case: the three refused texts must leave the -0.5
  // set by the second. Both accepted values are exact in binary, so the doubles can be compared
  // for equality.
  const Case cases[] = {
      {"1.25", true, 1.25}, {"-0.5", true, -0.5}, {"0", false, -0.5}, {"1e9", false, -0.5}, {"abc", false, -0.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(actions.EditRequiredSpread(a, c.text), c.taken);
    EXPECT_EQ(a.m_requiredSpread, c.stored);
    EXPECT_EQ(display.m_requiredSpread, c.stored);
  }
  // Index 0 holds the box raised for the text 0, which also shows that the two accepted edits
  // before it raised none.
  EXPECT_EQ(desk.boxes[0], "Required spread may not be changed to zero by edit-in-place.  Please right-click to change "
                           "the required spread to zero.");
  // The menu may set zero; a refused save keeps the old value everywhere.
  EXPECT_TRUE(actions.SetRequiredSpread(a, 0, "OnUpdateRequiredSpread"));
  EXPECT_EQ(display.m_requiredSpread, 0);
  host.settings.refuseWrites = true;
  EXPECT_FALSE(actions.SetRequiredSpread(a, 3, "OnUpdateRequiredSpread"));
  EXPECT_EQ(a.m_requiredSpread, 0);
  EXPECT_EQ(display.m_requiredSpread, 0);
}

// A second request with the same arguments gives the same display pair, and ShownPair falls back
// to it while the template has no pair in the collection. Calculating on it must not file it,
// hence the count of 0.
TEST_F(PairsManagerActionsTest, DisplayPairsAreIdleAndNeverFiled) {
  ArbTemplate &a = AddTemplate("Window0", "A");
  a.m_totalSharesSymbol1 = 400;
  Arb &display = actions.GetDisplayArb(a, 77);
  EXPECT_EQ(&actions.GetDisplayArb(a, 77), &display);
  EXPECT_EQ(display.m_idle, 1);
  EXPECT_EQ(display.m_totalSharesSymbol1, 400);
  EXPECT_EQ(&actions.ShownPair(a, 77), &display);
  display.CalculateSpread();
  display.CheckInTheMoney(false);
  EXPECT_EQ(pairs.CountAll(), 0u);
  EXPECT_TRUE(host.securityAsks.size() >= 2u);
  EXPECT_EQ(host.securityAsks[0].subscriber, "Pairs Manager");
}

} // namespace
} // namespace qel
