/*
 * Drives the chooser, the allocate-orders dialog and its trailer dialog through fake windows, and
 * checks what each shows, refuses and hands back. One stub view answers for the station, and a
 * test changes its public fields before it builds a dialog. Each test queues a script that plays
 * the user; DoModal then runs it, so the script must be queued first. Expectations on controls sit
 * inside the script, while the result members are read after DoModal returns. Refusals are read
 * from the last prompt of the fake window services, which tests with several cases clear so that
 * an earlier message cannot satisfy a later check.
 */
#include "app/tools/windows/AllocateOrders.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/tools/windows/ChooseAllocate.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using AO = CAllocateOrders;

// Builds a finished order: done equals total, nothing is open and no allocation id is set, so the
// dialog lists it unless a test changes a field. The done value is derived to agree with the
// average price, for example 300 at 20 gives 6000. The key follows the sequence, so order 2 is
// "BQZ-2", the form that the key expectations use.
AllocationOrderFacts AllocateOrdersTestOrder(int sequence, const std::string &account, int32_t done,
                                             double price = 20) {
  return AllocationOrderFacts{.key = "BQZ-" + std::to_string(sequence),
                              .destination = "NYSE",
                              .branch = "BQZ",
                              .sequence = sequence,
                              .symbol = "IBM",
                              .displaySymbol = "IBM",
                              .totalQuantity = done,
                              .doneQuantity = done,
                              .openQuantity = 0,
                              .doneValue = done * price,
                              .averagePrice = price,
                              .account = account,
                              .sideText = "BUY"};
}

// Plays all three view interfaces with one object, so the same fields steer both the chooser and
// the allocate-orders dialog. The dialogs get it by reference from the fixture, and changes made
// to a field between cases are seen by the next dialog.
class AllocateOrdersTestView : public AllocateOrdersView, public AllocationOrderSource, public ChooseAllocateView {
public:
  // CustomerDialogView
  std::vector<std::string> CustomerAccounts() const override { return {"ACC2", "ACC1", "GRP", "AB_1"}; }
  // "GRP" and "OTHER" are missing from the set, which is what makes an order or a share for
  // "OTHER" fall to the customer check.
  bool IsMyCustomer(const std::string &account) override { return mine.count(account) != 0; }
  bool AllocationAll() const override { return allocationAll; }
  std::string TraderId() const override { return "JS"; }
  bool MayChangeCommission() const override { return mayChange; }
  bool ShowExtraCustomerField() const override { return settings.showExtraField; }
  std::string ExtraCustomerLabel() const override { return settings.extraLabel; }
  std::string DefaultCustomer() const override { return "ACC1"; }
  // AllocateOrdersView
  AllocationOrderSource &Orders() override { return *this; }
  // Two branches count as the trader's own, so a test can tell "this branch" from "any branch of
  // mine". "ZZZ" is the foreign one.
  bool IsMyBranch(const std::string &branch) override { return branch == "BQZ" || branch == "BQY"; }
  bool IsHouseDeskBranch() override { return houseDesk; }
  std::optional<std::string> CustomerCompany(const std::string &account) override {
    // The map starts empty, so no account has a company and the company rule stays out of the way
    // until a test fills in two different names.
    const auto found = companies.find(account);
    return found == companies.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  AllocateOrdersSettings Settings() override { return settings; }
  // Keeps each write in order instead of changing the settings, so tests can check both how often
  // the dialog writes the rule and the last value written.
  void WriteAllowAcrossStreet(bool on) override { writtenStreet.push_back(on); }
  // AllocationOrderSource
  std::vector<AllocationOrderFacts> DayOrders() override { return orders; }
  // Absence from the map gives nullopt, meaning the order heads no children and stands for itself.
  // A key mapped to an empty list would be a different answer: a parent without executed children.
  std::optional<std::vector<std::string>> ExecutedChildKeys(const std::string &key) override {
    const auto found = children.find(key);
    return found == children.end() ? std::nullopt : std::optional<std::vector<std::string>>(found->second);
  }
  bool IsMasterAccount(const std::string &account) override { return account == "GRP"; }
  // Ignores the group asked for; "GRP" is the one account that IsMasterAccount accepts.
  std::vector<std::string> SubAccounts(const std::string &) override { return {"SUB1", "SUB2"}; }
  // ChooseAllocateView
  bool CanTradeAccount(const std::string &) override { return canTrade; }
  std::optional<std::string> RunOptionSymbolEntry(plat::WindowId) override { return optionSymbol; }

  // The two default orders add up to 500 shares worth 300 * 20 + 200 * 21 = 10200, an average of
  // 20.40. Several tests rely on the 300 of the first row and the 500 of both.
  std::vector<AllocationOrderFacts> orders = {AllocateOrdersTestOrder(1, "ACC1", 300),
                                              AllocateOrdersTestOrder(2, "ACC1", 200, 21)};
  std::map<std::string, std::vector<std::string>> children;
  std::set<std::string> mine{"ACC1", "ACC2", "AB_1", "SUB1", "SUB2"};
  std::map<std::string, std::string> companies;
  AllocateOrdersSettings settings;
  std::vector<bool> writtenStreet;
  bool allocationAll = false;
  bool mayChange = true;
  bool houseDesk = false;
  bool canTrade = true;
  std::optional<std::string> optionSymbol;
};

// Each test gets a fresh fixture, so changes to the view last for one test but do carry over
// between the cases looped inside it.
class AllocateOrdersTest : public ::testing::Test {
protected:
  // The fake services must know the loop before a dialog is built on them, so this is done once
  // here and not in each test.
  AllocateOrdersTest() { fakes.services.SetLoop(&loop); }

  // Runs the dialog over the view with the script; the dialog's result.
  int Run(AO &dialog, std::function<void(plat::FakeSurface &, AO &)> script) {
    // The dialog is captured by reference and has to outlive DoModal, while the script is copied
    // into the queued function. A script that leaves the dialog open gets a Cancel, so tests of
    // refusals need not close it themselves, and their result is then kIdCancel.
    fakes.dialogs.QueueScript([&dialog, script](plat::FakeSurface &s, plat::CDialogModel &) {
      script(s, dialog);
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    return dialog.DoModal();
  }
  // The opener's values are plain members that have to be set before DoModal. An empty branch
  // means no branch filter.
  std::unique_ptr<AO> Make(const std::string &symbol = "IBM", char side = 'B', const std::string &branch = "") {
    auto dialog = std::make_unique<AO>(fakes.services, view);
    dialog->m_strSymbol = symbol;
    dialog->m_chSide = side;
    dialog->m_strBranch = branch;
    return dialog;
  }
  // One share typed and added.
  static void Add(plat::FakeSurface &s, const std::string &account, const std::string &amount,
                  const std::string &commission = "", int basis = AO::kBasisTable) {
    // The commission is typed after the basis is chosen. With kBasisTable no button is clicked at
    // all, so whatever basis is already checked stays; that is right for a fresh entry, where the
    // table is checked, and the pass-through case depends on it.
    s.Type(AO::kAccount, account);
    s.Type(AO::kAmount, amount);
    if (basis != AO::kBasisTable)
      s.Click(basis);
    s.Type(AO::kCommission, commission);
    s.Click(AO::kAddCustomer);
  }

  // The declaration order matters: the loop is built on the clock of env, so env must come first
  // and be destroyed last.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  AllocateOrdersTestView view;
};

TEST_F(AllocateOrdersTest, ChooserStartsFromTheOpenersValuesAndRefusesAnEmptySymbol) {
  struct Case {
    const char *name;
    char side;
    std::string symbol;
    bool canTrade;
    int kindChecked; // 0: none
  };
  // The kind is worked out from the form of the symbol: a plain ticker is a stock, a slash makes
  // it "other", the blank-separated call is an option, and an empty symbol checks no kind. A blank
  // side likewise leaves both Buy and Sell unchecked.
  const Case cases[] = {
      {"a stock buy", 'B', "IBM", true, CChooseAllocate::kStock},
      {"a currency pair", 'B', "EUR/USD", true, CChooseAllocate::kOther},
      {"a sell of an option", 'S', "IBM CALL 19JAN18 150", false, CChooseAllocate::kOption},
      {"no side, no symbol", ' ', "", true, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Without the right to trade accounts the branch box and its label are hidden, yet the box
    // still holds the branch, and it still comes back in m_strBranch.
    view.canTrade = c.canTrade;
    fakes.prompt.Clear();
    CChooseAllocate chooser(fakes.services, view, "BQZ", c.side, c.symbol);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetText(CChooseAllocate::kBranch), "BQZ");
      EXPECT_EQ(s.IsVisible(CChooseAllocate::kBranch), c.canTrade);
      EXPECT_EQ(s.IsVisible(CChooseAllocate::kBranchLabel), c.canTrade);
      EXPECT_FALSE(s.IsVisible(CChooseAllocate::kIncludeOpen));
      EXPECT_EQ(s.GetCheck(CChooseAllocate::kBuy), c.side == 'B' ? 1 : 0);
      EXPECT_EQ(s.GetCheck(CChooseAllocate::kSell), c.side == 'S' ? 1 : 0);
      for (int kind : {CChooseAllocate::kStock, CChooseAllocate::kOption, CChooseAllocate::kOther})
        EXPECT_EQ(s.GetCheck(kind), kind == c.kindChecked ? 1 : 0) << kind;
      // OK with an empty symbol must leave the dialog open, so the same script can correct the
      // entry and press OK again.
      s.Type(CChooseAllocate::kSymbol, "");
      s.Click(plat::kIdOk);
      EXPECT_FALSE(s.modal_ended());
      EXPECT_EQ(fakes.prompt.last().text, CChooseAllocate::kNoSymbolText);
      EXPECT_EQ(s.GetFocus(), CChooseAllocate::kSymbol);
      // Sell is clicked in each case, so the returned side proves that the dialog reads the
      // buttons at OK and does not keep the opener's 'B' or ' '.
      s.Click(CChooseAllocate::kSell);
      s.Type(CChooseAllocate::kSymbol, "MSFT");
      s.Click(plat::kIdOk);
    });
    ASSERT_EQ(chooser.DoModal(), plat::kIdOk);
    EXPECT_EQ(chooser.m_chSide, 'S');
    EXPECT_EQ(chooser.m_strSymbol, "MSFT");
    EXPECT_EQ(chooser.m_strBranch, "BQZ");
  }
}

TEST_F(AllocateOrdersTest, ChooserOptionButtonTakesTheEnteredSymbolWithBlanks) {
  // The entered symbol arrives with underscores and is shown with blanks. A cancelled entry leaves
  // the symbol box empty; it does not bring back the "IBM" the chooser was opened with.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {std::string("IBM_CALL_19JAN18_150_OPEN"), "IBM CALL 19JAN18 150 OPEN"}, {std::nullopt, ""}};
  for (const auto &[entered, shown] : cases) {
    view.optionSymbol = entered;
    CChooseAllocate chooser(fakes.services, view, "BQZ", 'B', "IBM");
    // Starts as a value neither case expects, so the check after DoModal fails if the script never
    // ran.
    std::string symbol = "unread";
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Click(CChooseAllocate::kOption);
      symbol = s.GetText(CChooseAllocate::kSymbol);
      // Choosing another kind drops the option symbol, since it would not fit the new kind.
      s.Click(CChooseAllocate::kOther);
      EXPECT_EQ(s.GetText(CChooseAllocate::kSymbol), "");
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(chooser.DoModal(), plat::kIdCancel);
    EXPECT_EQ(symbol, shown);
  }
}

TEST_F(AllocateOrdersTest, ListsOnlyFinishedUnallocatedOrdersOfTheSymbolSideAndBranch) {
  // Starts each order from one that qualifies and lets the case change a single fact, so a missing
  // row can be traced to one rule.
  auto order = [](int sequence, auto change) {
    AllocationOrderFacts facts = AllocateOrdersTestOrder(sequence, "ACC1", 100);
    change(facts);
    return facts;
  };
  // Order 1 is the listed baseline. Orders 2 to 9 each break one condition: still open, nothing
  // done, either allocation id set, child of a parent, other symbol, other side, an account that
  // is not the trader's. Orders 10 and 11 differ in branch alone, which the cases below sort out.
  view.orders = {
      order(1, [](AllocationOrderFacts &) {}),
      order(2, [](AllocationOrderFacts &o) { o.openQuantity = 50; }),
      order(3, [](AllocationOrderFacts &o) { o.doneQuantity = 0; }),
      order(4, [](AllocationOrderFacts &o) { o.allocationId = "A1"; }),
      order(5, [](AllocationOrderFacts &o) { o.typeXAllocationId = "X1"; }),
      order(6, [](AllocationOrderFacts &o) { o.childOfParent = true; }),
      order(7, [](AllocationOrderFacts &o) { o.displaySymbol = "IBMX"; }),
      order(8, [](AllocationOrderFacts &o) { o.sideText = "SELL"; }),
      order(9, [](AllocationOrderFacts &o) { o.account = "OTHER"; }),
      order(10, [](AllocationOrderFacts &o) { o.branch = "BQY"; }),
      order(11, [](AllocationOrderFacts &o) { o.branch = "ZZZ"; }),
  };
  // An empty branch lists orders from all three branches. "BQZ" is one of the trader's own, and it
  // brings in order 10 of "BQY" as well, because own branches are taken together. "ZZZ" is not the
  // trader's, so it matches only itself.
  const struct {
    std::string branch;
    std::vector<std::string> listed;
  } cases[] = {{"", {"1", "10", "11"}}, {"BQZ", {"1", "10"}}, {"ZZZ", {"11"}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.branch);
    auto dialog = Make("IBM", 'B', c.branch);
    Run(*dialog, [&](plat::FakeSurface &s, AO &d) {
      std::vector<std::string> sequences;
      // Rows are compared by their sequence cell, so the check covers the order of the list as
      // well as its content.
      for (int row = 0; row < d.OrderRows().GetItemCount(); ++row)
        sequences.push_back(d.OrderRows().GetItemText(row, AO::kSeq));
      EXPECT_EQ(sequences, c.listed);
      EXPECT_EQ(s.GetTitle(), "Allocate Orders - IBM");
      // The first listed order's account is the default.
      EXPECT_EQ(s.GetText(AO::kAccount), "ACC1");
      EXPECT_EQ(s.GetCheck(AO::kFixedShares), plat::kBstChecked);
      EXPECT_EQ(s.GetText(AO::kAmountLabel), "Shares");
    });
  }
  fakes.prompt.Clear();
  auto none = Make("MSFT");
  // With nothing to list, DoModal returns kIdCancel after a message and the script must not run;
  // if it did, it would report the failure itself.
  EXPECT_EQ(Run(*none, [](plat::FakeSurface &, AO &) { ADD_FAILURE() << "no dialog without orders"; }),
            plat::kIdCancel);
  EXPECT_EQ(fakes.prompt.last().text, AO::kNoOrdersText);
  // Four dialogs give four writes, so the street rule is written back even by the one that found
  // no orders and never opened. The value is true because the default setting is 1.
  EXPECT_EQ(view.writtenStreet, std::vector<bool>({true, true, true, true}));
}

TEST_F(AllocateOrdersTest, OpeningFollowsTheInstrumentAndTheTradersRights) {
  struct Case {
    const char *name;
    std::string symbol;
    int32_t supervisor;
    bool mayChange;
    bool percentEnabled;
    bool stepOutShown;
  };
  // The step-out box needs a supervisor and is hidden for an option even then. Percentage depends
  // on the instrument alone, and the commission controls on the commission right alone, so the
  // second row can drop both rights and still expect percentages.
  const Case cases[] = {
      {"stock, supervisor", "IBM", 1, true, true, true},
      {"stock, no supervisor, no commission right", "IBM", 0, false, true, false},
      {"an option", "IBM CALL 19JAN18 150", 1, true, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The list matches on the display symbol, so the orders have to follow the symbol of the case;
    // otherwise the option case would find no orders and the dialog would not open.
    for (AllocationOrderFacts &o : view.orders)
      o.displaySymbol = c.symbol;
    view.settings.supervisor = c.supervisor;
    view.mayChange = c.mayChange;
    auto dialog = Make(c.symbol);
    Run(*dialog, [&](plat::FakeSurface &s, AO &) {
      EXPECT_EQ(s.IsEnabled(AO::kPercentage), c.percentEnabled);
      EXPECT_EQ(s.IsVisible(AO::kStepOut), c.stepOutShown);
      EXPECT_EQ(s.IsEnabled(AO::kBasisTotal), c.mayChange);
      EXPECT_EQ(s.IsEnabled(AO::kNetConfirm), c.mayChange);
      EXPECT_EQ(s.GetCheck(AO::kBasisTable), plat::kBstChecked);
      EXPECT_EQ(s.GetCurSel(AO::kNetConfirm), 0);
      EXPECT_FALSE(s.IsEnabled(AO::kNetPrice));
      EXPECT_FALSE(s.IsEnabled(AO::kSubAccounts));
      EXPECT_EQ(s.GetText(AO::kRep), "JS");
      EXPECT_EQ(s.GetText(AO::kCommissionNote), AO::kCommissionNoteText);
    });
  }
}

// Each refusal of an added share, in the order the checks run: its text,
// where the focus goes and what stays of the typed fields.
TEST_F(AllocateOrdersTest, AddingAShareChecksInOrder) {
  // The defaults describe a share that would be accepted, so each case states only what is refused
  // and what changes on screen. A focus of 0 means the case does not check it.
  struct Case {
    const char *name;
    std::string account = "ACC2";
    std::string amount = "100";
    std::string commission;
    int basis = AO::kBasisTable;
    bool stepOut = false;
    std::string descr;
    std::string note;
    std::string refusal;
    int focus = 0;
    std::string amountLeft = "100";
    std::string commissionLeft;
  };
  const std::string permission = "CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer "
                                 "account OTHER.  Order not sent.";
  // The first order alone is selected, so 300 shares are available and 301 is one too many; 0.4
  // rounds to no shares at all. A refused amount is cleared. A commission that is not a plain
  // number is cleared too, but one that merely conflicts with the basis stays for the user to see,
  // even the two blanks that count as empty.
  const Case cases[] = {
      {.name = "no account",
       .account = "",
       .refusal = "No customer was selected for this allocation",
       .focus = AO::kAccount},
      {.name = "a separator in the account",
       .account = "A[1",
       .refusal = "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and "
                  "dashes.",
       .focus = AO::kAccount},
      {.name = "another company",
       .account = "ACC2",
       .refusal = "You cannot allocate to a customer in a different "
                  "company."},
      {.name = "a long clearing firm",
       .account = "12345",
       .stepOut = true,
       .refusal = "Max Clearing Firm length of 4.",
       .focus = AO::kAccount},
      {.name = "not the trader's", .account = "OTHER", .refusal = permission},
      {.name = "nothing allocated",
       .amount = "0.4",
       .refusal = "Invalid Shares allocated to this customer",
       .focus = AO::kAmount,
       .amountLeft = ""},
      {.name = "letters",
       .amount = "abc",
       .refusal = "Invalid Shares allocated to this customer",
       .focus = AO::kAmount,
       .amountLeft = ""},
      {.name = "past the selection",
       .amount = "301",
       .refusal = "This allocation makes the total greater than the total shares selected",
       .focus = AO::kAmount,
       .amountLeft = ""},
      {.name = "total without commission",
       .basis = AO::kBasisTotal,
       .refusal = "The Commission field must be populated for 'Total' basis commissions",
       .focus = AO::kCommission},
      {.name = "cents without commission",
       .commission = "  ",
       .basis = AO::kBasisCents,
       .refusal = "The Commission field must be populated for 'Cents/Share' basis commissions",
       .focus = AO::kCommission,
       .commissionLeft = "  "},
      {.name = "the table with commission",
       .commission = "5",
       .refusal = "The Commission field cannot be populated for 'Table' basis commissions",
       .focus = AO::kCommission,
       .commissionLeft = "5"},
      {.name = "a negative commission",
       .commission = "-.5",
       .basis = AO::kBasisTotal,
       .refusal = "The Commission field can only contain numbers.",
       .focus = AO::kCommission},
      {.name = "two points",
       .commission = "1.2.3",
       .basis = AO::kBasisTotal,
       .refusal = "The Commission field can only contain numbers.",
       .focus = AO::kCommission},
      {.name = "a step-out with a description",
       .account = "12",
       .stepOut = true,
       .descr = "X",
       .refusal = "CustomerExtra and Allocation Trailer data may not be entered for STEPOUTs."},
      {.name = "a reserved note", .note = "A_B", .refusal = "Note field may not contain reserved characters."},
      {.name = "a reserved description",
       .descr = "A;B",
       .refusal = "Extra field may not contain reserved characters.",
       .focus = AO::kDescr},
  };
  // The step-out box is shown to supervisors only, and several cases click it.
  view.settings.supervisor = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    view.companies.clear();
    // The selected order belongs to "ACC1", so giving "ACC1" and "ACC2" different companies is
    // enough to refuse the share. The map is emptied before each case so that this refusal cannot
    // hide the later ones.
    if (std::string(c.name) == "another company")
      view.companies = {{"ACC2", "NORTH"}, {"ACC1", "SOUTH"}};
    auto dialog = Make();
    Run(*dialog, [&](plat::FakeSurface &s, AO &d) {
      d.OrderRows().SetSelected(0, true);
      if (c.stepOut)
        s.Click(AO::kStepOut);
      s.Type(AO::kDescr, c.descr);
      s.Type(AO::kNote, c.note);
      // Puts the focus on a box that no case expects, so a case that names a focus cannot pass on
      // where it happened to be.
      s.SetFocus(AO::kRep);
      Add(s, c.account, c.amount, c.commission, c.basis);
      EXPECT_EQ(fakes.prompt.last().text, c.refusal);
      EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      if (c.focus)
        EXPECT_EQ(s.GetFocus(), c.focus);
      EXPECT_EQ(s.GetText(AO::kAmount), c.amountLeft);
      EXPECT_EQ(s.GetText(AO::kCommission), c.commissionLeft);
      // Both the list and the running total must be untouched: a refusal that had already counted
      // the share would block the next valid one.
      EXPECT_EQ(d.ShareRows().GetItemCount(), 0);
      EXPECT_EQ(d.AllocatedUnits(), 0);
    });
  }
}

TEST_F(AllocateOrdersTest, CustomerLinesAndRows) {
  struct Case {
    const char *name;
    std::string account;
    std::string amount;
    std::string commission;
    int basis = AO::kBasisTable;
    bool stepOut = false;
    bool passthru = false;
    std::string descr;
    std::string note;
    std::string rep; // typed over the trader id the box starts with
    std::string line;
    std::vector<std::string> cells; // account, amount, comm, type, rep, trailer, extra
  };
  // In the line, an underscore of the account becomes '*', which keeps it apart from the
  // underscore before the trailing fields. The commission ".5" is written as 0.5, and both none
  // and zero as 00, while the row shows it as typed. The amount 99.6 rounds to 100, the rep loses
  // its blanks, and the step-out firm "12" is padded to "0012".
  const Case cases[] = {
      {.name = "the example",
       .account = "AB_1",
       .amount = "300",
       .commission = ".5",
       .basis = AO::kBasisTotal,
       .rep = " R1 ",
       .line = "AB*1 [300]$0.5(R1)Total_NC-Prof",
       .cells = {"AB_1", "300", ".5", "Total", "R1", "N", ""}},
      {.name = "as profiled",
       .account = "ACC2",
       .amount = "99.6",
       .line = "ACC2 [100]$00(JS)Table_NC-Prof",
       .cells = {"ACC2", "100", "", "Table", "JS", "N", ""}},
      {.name = "cents, twelve, with a note and description",
       .account = "ACC2",
       .amount = "10",
       .commission = "12",
       .basis = AO::kBasisCents,
       .descr = "GIFT",
       .note = "HELLO",
       .line = "ACC2 [10]$12(JS)Cents/Share_GIFT;NC-Prof;NT-HELLO",
       .cells = {"ACC2", "10", "12", "CPS", "JS", "N", "GIFT"}},
      {.name = "zero",
       .account = "ACC2",
       .amount = "10",
       .commission = "0",
       .basis = AO::kBasisTotal,
       .passthru = true,
       .line = "ACC2 [10]$00(JS)Total_TP-Y;NC-Prof",
       .cells = {"ACC2", "10", "0", "Total", "JS", "N", ""}},
      {.name = "a step-out",
       .account = "12",
       .amount = "10",
       .stepOut = true,
       .line = "0012 [10]$00(JS)Table_STEPOUT;NC-Prof",
       .cells = {"0012", "10", "", "Table", "JS", "N", ""}},
  };
  view.settings.supervisor = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    auto dialog = Make();
    Run(*dialog, [&](plat::FakeSurface &s, AO &) {
      s.Click(AO::kSelectAll);
      if (c.stepOut)
        s.Click(AO::kStepOut);
      // Total has to be chosen before the pass-through box, and the share is then added without
      // another basis click.
      if (c.passthru) {
        s.Click(AO::kBasisTotal);
        s.Click(AO::kPassthru);
      }
      s.Type(AO::kDescr, c.descr);
      s.Type(AO::kNote, c.note);
      if (!c.rep.empty())
        s.Type(AO::kRep, c.rep);
      // Clicking a basis again would clear the pass-through box.
      Add(s, c.account, c.amount, c.commission, c.passthru ? AO::kBasisTable : c.basis);
      EXPECT_EQ(fakes.prompt.last().text, "");
      // Stops the script here if the share was refused, because the cells of row 0 are read next.
      ASSERT_EQ(dialog->ShareRows().GetItemCount(), 1);
      std::vector<std::string> cells;
      for (int column = 0; column < 7; ++column)
        cells.push_back(dialog->ShareRows().GetItemText(0, column));
      EXPECT_EQ(cells, c.cells);
      // The entry fields are back as they started.
      EXPECT_EQ(s.GetText(AO::kAccount), "");
      EXPECT_EQ(s.GetText(AO::kAmount), "");
      EXPECT_EQ(s.GetCheck(AO::kStepOut), plat::kBstUnchecked);
      EXPECT_EQ(s.GetText(AO::kAccountLabel), "Account");
      EXPECT_EQ(s.GetCheck(AO::kBasisTable), plat::kBstChecked);
      EXPECT_EQ(s.GetCheck(AO::kPassthru), plat::kBstUnchecked);
      // The rest of the selection goes to the house account.
      s.Click(AO::kUse);
      // Adding the rest completes the 500 shares, without which OK would be refused. In the first
      // case the house account gets 200 after the 300 of "AB_1".
      s.Click(AO::kAddCustomer);
      s.Click(plat::kIdOk);
    });
    // Must hold before the two lines are indexed; the last prompt is printed because it tells why
    // OK was refused.
    ASSERT_TRUE(dialog->m_customerLines.size() == 2) << fakes.prompt.last().text;
    EXPECT_EQ(dialog->m_customerLines[0], c.line);
    EXPECT_EQ(dialog->m_customerLines[1].substr(0, 5), "ACC1 ");
    EXPECT_EQ(dialog->m_orderKeys, std::vector<std::string>({"BQZ-1", "BQZ-2"}));
    EXPECT_EQ(dialog->AllocatedTotal(), 500);
  }
}

TEST_F(AllocateOrdersTest, PercentSharesAddUpExactlyAndRemovingOneReopensTheMethod) {
  // Gives the second order executed children, so the keys handed back can show the parent being
  // replaced. The first order has no entry and keeps its own key.
  view.children["BQZ-2"] = {"BQZ-2.1", "BQZ-2.3"};
  auto dialog = Make();
  const int result = Run(*dialog, [&](plat::FakeSurface &s, AO &d) {
    s.Click(AO::kSelectAll);
    EXPECT_EQ(s.GetText(AO::kOrdersText), "Orders :  2");
    EXPECT_EQ(s.GetText(AO::kSharesText), "Shares :  500");
    EXPECT_EQ(s.GetText(AO::kInstrText), "Instr :  BUY");
    // The average is weighted by shares: 10200 / 500 = 20.4, not the 20.5 that averaging the two
    // prices would give.
    EXPECT_EQ(s.GetText(AO::kAveragePrice), "20.4000");
    s.Click(AO::kPercentage);
    EXPECT_EQ(s.GetText(AO::kLeft), "100.00");
    EXPECT_EQ(s.GetText(AO::kAmountLabel), "Percent");
    EXPECT_EQ(d.ShareRows().GetHeaderCtrl().GetItem(AO::kShareAmount)->caption, "Percent");
    // The typed thirds are kept to the thousandth: 33.333 + 26.667 is exactly 60, so 40 more
    // completes the allocation and 40.01 is already too much.
    Add(s, "ACC1", "33.333");
    Add(s, "ACC2", "26.667");
    EXPECT_EQ(s.GetText(AO::kAllocated), "60.00");
    // The method is fixed once a share is in.
    s.Click(AO::kFixedShares);
    EXPECT_EQ(s.GetCheck(AO::kPercentage), plat::kBstChecked);
    // OK at 60 percent is refused and the dialog stays open with its shares, so the script can go
    // on adding.
    s.Click(plat::kIdOk);
    EXPECT_EQ(fakes.prompt.last().text, "You have not allocated 100 percent of the total");
    Add(s, "ACC2", "40.01");
    EXPECT_EQ(fakes.prompt.last().text, "This allocation makes the total greater than 100 percent");
    Add(s, "AB_1", "40");
    EXPECT_EQ(s.GetText(AO::kAllocated), AO::kCompleteText);
    EXPECT_EQ(s.GetText(AO::kLeft), "0.00");
    s.DoubleClick(AO::kCustomerList);
    // A double click on a row removes that share and gives its part back: without the 40 of "AB_1"
    // the totals return to 60 and 40.
    d.ShareRows().OnRowDoubleClick(2, 0, false);
    EXPECT_EQ(s.GetText(AO::kAllocated), "60.00");
    EXPECT_EQ(s.GetText(AO::kLeft), "40.00");
    // Row 0 is removed twice because the remaining row moves up. Only with the list empty does the
    // dialog accept a change of method again.
    d.ShareRows().OnRowDoubleClick(0, 0, false);
    d.ShareRows().OnRowDoubleClick(0, 0, false);
    s.Click(AO::kFixedShares);
    EXPECT_EQ(s.GetCheck(AO::kFixedShares), plat::kBstChecked);
    // Going back to fixed shares counts what is left in shares again, so it shows the 500 selected
    // and not 100.00.
    EXPECT_EQ(s.GetText(AO::kLeft), "500");
    s.Click(AO::kPercentage);
    Add(s, "ACC1", "60");
    Add(s, "ACC2", "40");
    s.Click(plat::kIdOk);
  });
  ASSERT_EQ(result, plat::kIdOk);
  EXPECT_TRUE(dialog->m_bPercent);
  // In percent mode the total is in percent, so a caller must look at m_bPercent before reading it
  // as shares.
  EXPECT_EQ(dialog->AllocatedTotal(), 100);
  EXPECT_EQ(dialog->m_customerLines,
            std::vector<std::string>({"ACC1 [60.00]$00(JS)Table_NC-Prof", "ACC2 [40.00]$00(JS)Table_NC-Prof"}));
  // The parent stands for its executed children.
  EXPECT_EQ(dialog->m_orderKeys, std::vector<std::string>({"BQZ-1", "BQZ-2.1", "BQZ-2.3"}));
}

TEST_F(AllocateOrdersTest, OkNeedsASelectionAndTheWholeOfIt) {
  // The two refusals come in order: OK without a selection first, then OK with 200 of the 300
  // selected shares allocated. The dialog ends by the Cancel that Run adds, and neither attempt
  // may leave lines or keys behind.
  auto dialog = Make();
  Run(*dialog, [&](plat::FakeSurface &s, AO &d) {
    s.Click(plat::kIdOk);
    EXPECT_EQ(fakes.prompt.last().text, "There are no orders Selected for Allocation");
    d.OrderRows().SetSelected(0, true);
    Add(s, "ACC1", "200");
    s.Click(plat::kIdOk);
    EXPECT_EQ(fakes.prompt.last().text, "You have not allocated the total number of shares");
    EXPECT_FALSE(s.modal_ended());
  });
  EXPECT_TRUE(dialog->m_customerLines.empty());
  EXPECT_TRUE(dialog->m_orderKeys.empty());
}

TEST_F(AllocateOrdersTest, StreetRuleWhenMixingIsOff) {
  view.settings.allowAcrossStreet = 0;
  view.orders = {AllocateOrdersTestOrder(1, "ACC1", 100), AllocateOrdersTestOrder(2, "ACC1", 100),
                 AllocateOrdersTestOrder(3, "ACC1", 100), AllocateOrdersTestOrder(4, "ACC1", 100)};
  // Leaves order 1 on "NYSE" and sends the others to "MAN", with market makers MMA, MMB and MMA,
  // so each pair of rows below meets a different part of the rule.
  view.orders[1].destination = "MAN";
  view.orders[1].marketMakerId = "MMA";
  view.orders[2].destination = "MAN";
  view.orders[2].marketMakerId = "MMB";
  view.orders[3].destination = "MAN";
  view.orders[3].marketMakerId = "MMA";
  // Rows 0 and 1 mix an ordinary order with a street one, and rows 1 and 2 have different market
  // makers. Rows 1 and 3 share one and are accepted. Selecting row 0 twice counts as one selected
  // order.
  const struct {
    std::vector<int> rows;
    std::string refusal;
  } cases[] = {
      {{0, 1}, "All selected orders must be QEL orders *OR* orders done on the street."},
      {{1, 2}, "All selected orders must have the same market maker id."},
      {{1, 3}, ""},
      {{0, 0}, ""},
  };
  for (const auto &c : cases) {
    fakes.prompt.Clear();
    auto dialog = Make();
    Run(*dialog, [&](plat::FakeSurface &s, AO &d) {
      for (int row : c.rows)
        d.OrderRows().SetSelected(row, true);
      EXPECT_EQ(fakes.prompt.last().text, c.refusal);
      // A refused selection clears all rows, not just the one added last, so the order count falls
      // back to 0.
      EXPECT_EQ(d.OrderRows().SelectedRows().empty(), !c.refusal.empty());
      EXPECT_EQ(s.GetText(AO::kOrdersText),
                c.refusal.empty() ? "Orders :  " + std::to_string(d.OrderRows().SelectedRows().size()) : "Orders :  0");
    });
  }
  // A setting of 0 is written back as false by the dialogs that were opened.
  EXPECT_EQ(view.writtenStreet.back(), false);
}

TEST_F(AllocateOrdersTest, NetPriceConfirmationSwitchesToTotalAndWorksOutTheCommission) {
  view.orders = {AllocateOrdersTestOrder(1, "ACC1", 300, 20.10)};
  // The commission is the price difference times the shares, signed by the side: a buy gives
  // (20.15 - 20.10) * 300 = 15 and a sell -15. In percent mode the typed 300 is not a number of
  // shares, so nothing is worked out and the box stays empty.
  const struct {
    char side;
    bool percent;
    std::string commission;
  } cases[] = {{'B', false, "15"}, {'S', false, ""}, {'B', true, ""}};
  for (const auto &c : cases) {
    // The dialog lists orders of its own side only, so the orders have to turn into sells for the
    // sell case.
    for (AllocationOrderFacts &o : view.orders)
      o.sideText = c.side == 'B' ? "BUY" : "SELL";
    auto dialog = Make("IBM", c.side);
    Run(*dialog, [&](plat::FakeSurface &s, AO &d) {
      d.OrderRows().SetSelected(0, true);
      if (c.percent)
        s.Click(AO::kPercentage);
      // The amount is typed first because the commission is worked out from it when the net price
      // box loses the focus.
      s.Type(AO::kAmount, "300");
      // Choice 3 is one that takes a net price: it opens the box, moves the focus there and
      // switches the basis to Total. Choice 5 further down closes the box again.
      s.Choose(AO::kNetConfirm, 3);
      EXPECT_TRUE(s.IsEnabled(AO::kNetPrice));
      EXPECT_EQ(s.GetFocus(), AO::kNetPrice);
      EXPECT_EQ(s.GetCheck(AO::kBasisTotal), plat::kBstChecked);
      s.Type(AO::kNetPrice, "20.15");
      s.LeaveFocus(AO::kNetPrice);
      // A sell above its average price would be a negative commission,
      // which the commission rule refuses.
      EXPECT_EQ(s.GetText(AO::kCommission), c.side == 'S' ? "-15" : c.commission);
      s.Choose(AO::kNetConfirm, 5);
      EXPECT_FALSE(s.IsEnabled(AO::kNetPrice));
    });
  }
}

TEST_F(AllocateOrdersTest, TrailerCodesAndTheirLimit) {
  auto dialog = Make();
  Run(*dialog, [&](plat::FakeSurface &s, AO &d) {
    // Nine boxes are refused; Cancel leaves no trailer.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &t, plat::CDialogModel &) {
      for (int id :
           {CAllocationTrailer::kNotHeld, CAllocationTrailer::kRule10b18, CAllocationTrailer::kSolicited,
            CAllocationTrailer::kDiscretionary, CAllocationTrailer::kProspectus, CAllocationTrailer::kSection144,
            CAllocationTrailer::kMarketMaker, CAllocationTrailer::kRisklessPrincipal, CAllocationTrailer::kPrincipal})
        t.Click(id);
      t.Click(plat::kIdOk);
      EXPECT_EQ(fakes.prompt.last().text, CAllocationTrailer::kTooManyText);
      EXPECT_FALSE(t.modal_ended());
      t.Click(plat::kIdCancel);
    });
    // The click opens the trailer dialog, which runs the script queued just before. Afterwards the
    // box shows whether a trailer exists, not that it was clicked, so it is unchecked after the
    // Cancel.
    s.Click(AO::kAddTrailer);
    EXPECT_EQ(s.GetCheck(AO::kAddTrailer), plat::kBstUnchecked);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &t, plat::CDialogModel &) {
      for (int id : {CAllocationTrailer::kNotHeld, CAllocationTrailer::kSolicited, CAllocationTrailer::kVersusPurchase})
        t.Click(id);
      // The purchase date ends up in the line as month, day and two-digit year: 7 March 2026
      // becomes "V-030726". The other two boxes give the comma-separated codes before it.
      t.EnterDateTime(CAllocationTrailer::kPurchaseDate, plat::SystemTime{.wYear = 2026, .wMonth = 3, .wDay = 7});
      t.Click(plat::kIdOk);
    });
    s.Click(AO::kAddTrailer);
    EXPECT_EQ(s.GetCheck(AO::kAddTrailer), plat::kBstChecked);
    d.OrderRows().SetSelected(0, true);
    Add(s, "ACC1", "300");
    ASSERT_EQ(d.ShareRows().GetItemCount(), 1);
    EXPECT_EQ(d.ShareRows().GetItemText(0, AO::kShareTrailer), "Y");
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(dialog->m_customerLines, std::vector<std::string>({"ACC1 [300]$00(JS)Table_O-1,4;V-030726;NC-Prof"}));
}

TEST_F(AllocateOrdersTest, AccountGroupsOfferTheirSubAccountsNotYetAdded) {
  auto dialog = Make();
  Run(*dialog, [&](plat::FakeSurface &s, AO &d) {
    d.OrderRows().SetSelected(0, true);
    // "SUB1" now has a share, so of the group's two sub-accounts only "SUB2" may still be offered.
    Add(s, "SUB1", "100");
    const int group = s.SelectString(AO::kAccountList, "GRP");
    s.Choose(AO::kAccountList, group);
    EXPECT_TRUE(s.IsEnabled(AO::kSubAccounts));
    // Choosing a group fills the sub-account list but does not enter the group as the account; a
    // sub-account has to be picked for that.
    EXPECT_EQ(s.GetText(AO::kAccount), "");
    ASSERT_EQ(s.GetCount(AO::kSubAccounts), 1);
    EXPECT_EQ(s.GetItemText(AO::kSubAccounts, 0), "SUB2");
    s.Choose(AO::kSubAccounts, 0);
    EXPECT_EQ(s.GetText(AO::kAccount), "SUB2");
    // An account that is no group goes straight into the account box, and the sub-account list is
    // disabled again.
    s.Choose(AO::kAccountList, s.SelectString(AO::kAccountList, "ACC2"));
    EXPECT_FALSE(s.IsEnabled(AO::kSubAccounts));
    EXPECT_EQ(s.GetText(AO::kAccount), "ACC2");
    EXPECT_EQ(s.GetFocus(), AO::kAmount);
    // Enter in the amount box adds the share.
    s.Type(AO::kAmount, "200");
    // The key must be reported as handled and add the share: 100 for "SUB1" and 200 for "ACC2"
    // make up the 300 selected.
    EXPECT_TRUE(s.PressKey(plat::kVkReturn));
    EXPECT_EQ(d.ShareRows().GetItemCount(), 2);
    EXPECT_EQ(s.GetText(AO::kAllocated), AO::kCompleteText);
  });
}

} // namespace
} // namespace qel
