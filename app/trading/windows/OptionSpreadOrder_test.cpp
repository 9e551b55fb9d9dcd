#include "app/trading/windows/OptionSpreadOrder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/trading/spreads/testing/FakeSpreadTicketViews.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

class FakeTicketWindowView : public SpreadTicketWindowView {
public:
  SpreadTicketStation &TicketStation() override { return station; }
  SpreadTicketChecks &TicketChecks() override { return checks; }
  SpreadTicketCreditEngine &TicketEngine() override { return engine; }
  SpreadQuoteView &TicketQuotes() override { return quotes; }
  SpreadTicketSends &TicketSends() override { return sends; }
  SpreadIdSource &TicketIds() override { return ids; }
  SpreadLocalCredit &TicketLocalCredit() override { return local; }
  BatchCreditChecker *TicketCreditServer() override { return nullptr; }
  SpreadTicketSettings TicketSettings() override { return {.confirmOrderTransmit = false}; }
  void SendTicketNotice(const NoticeArgs &notice) override { notices.push_back(notice.text); }
  std::vector<std::string> OptionRouteNames() override { return {}; }
  std::vector<std::string> TicketCustomerChoices() override { return {"ACC1", "ACC2"}; }

  FakeSpreadTicketStation station;
  FakeSpreadTicketChecks checks;
  FakeSpreadCreditEngine engine;
  FakeSpreadQuotes quotes;
  FakeSpreadTicketSends sends;
  FakeSpreadIds ids;
  FakeSpreadLocalCredit local;
  std::vector<std::string> notices;
};

constexpr const char *kCall150 = "IBM_CALL_19JAN18_150";
constexpr const char *kCall160 = "IBM_CALL_19JAN18_160";
constexpr const char *kPut140 = "IBM_PUT_19JAN18_140";
constexpr const char *kPut130 = "IBM_PUT_19JAN18_130";

class OptionSpreadOrderTest : public ::testing::Test {
protected:
  OptionSpreadOrderTest() {
    view.quotes.legs = {{"IBM", {.isStock = true, .bid = 149.9, .ask = 150.1, .last = 150}},
                        {kCall150, {.bid = 1, .ask = 1.2, .contractSize = 100, .strike = 150}},
                        {kCall160, {.bid = 0.5, .ask = 0.6, .contractSize = 100, .strike = 160}},
                        {kPut140, {.bid = 0.3, .ask = 0.4, .contractSize = 100, .strike = 140}},
                        {kPut130, {.bid = 0.1, .ask = 0.2, .contractSize = 100, .strike = 130}}};
    ticket = std::make_unique<COptionSpreadOrder>(fakes.services, view);
    EXPECT_TRUE(ticket->Create(0));
    s = fakes.dialogs.OpenSurface(COptionSpreadOrder::kIdd);
    ticket->SetUnderlying("IBM");
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }
  std::vector<std::string> Column(CEmbedCtrlsListCtrl &list, int column) const {
    std::vector<std::string> cells;
    for (int row = 0; row < list.GetItemCount(); ++row)
      cells.push_back(list.GetItemText(row, column));
    return cells;
  }

  plat::FakeWindowServices fakes;
  FakeTicketWindowView view;
  std::unique_ptr<COptionSpreadOrder> ticket;
  plat::FakeSurface *s = nullptr;
};

using Cells = std::vector<std::string>;

TEST_F(OptionSpreadOrderTest, LegsGoToTheirListWithDefaultRatiosAndAtMostFour) {
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kStockSymbol), "IBM");
  ticket->AddLeg(kCall150, '1', 0, "", "");
  ticket->AddLeg("IBM", '5', 0, "", "");
  ticket->AddLeg(kCall160, '2', 3, "C", "");
  // A symbol the securities do not know is left out without a word.
  ticket->AddLeg("NOSUCH_CALL_19JAN18_1", '1', 0, "", "");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColQty), (Cells{"1"}));
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColSymbol), (Cells{"IBM CALL 19JAN18 150"}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColQty), (Cells{"100", "3"}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColOpenClose), (Cells{"N/A", "C"}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColShort), (Cells{"T", ""}));
  EXPECT_EQ(Column(ticket->Buys(), COptionSpreadOrder::kColMid), (Cells{"1.10"}));

  ticket->AddLeg(kCall150, '2', 0, "", "");
  ticket->AddLeg(kPut140, '1', 0, "", "");
  ticket->AddLeg(kPut130, '1', 0, "", "");
  EXPECT_EQ(Boxes(), (Cells{"Cannot add leg more than one time.", "Maximum of 4 legs allowed."}));
  EXPECT_EQ(ticket->Model().LegCount(), 4u);
}

TEST_F(OptionSpreadOrderTest, EditedCellsFollowTheRatioAndOpenCloseRules) {
  ticket->AddLeg(kCall150, '1', 0, "", "");
  ticket->AddLeg("IBM", '2', 0, "", "");
  struct Case {
    int list;
    int row;
    int column;
    const char *typed;
    const char *box; // empty: none
    const char *cell;
  };
  const Case cases[] = {
      {COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty, "1000",
       "Exceeds maximum value of 999.  Setting quantity to 1.", "1"},
      {COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty, "99999999999",
       "Exceeds maximum value of 999.  Setting quantity to 1.", "1"},
      {COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty, "", "Invalid quantity.  Setting quantity to 1.", "1"},
      {COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty, "0", "", "0"},
      {COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty, "999", "", "999"},
      {COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColOpenClose, "C", "", "C"},
      {COptionSpreadOrder::kSells, 0, COptionSpreadOrder::kColOpenClose, "C", "", "N/A"},
      {COptionSpreadOrder::kSells, 0, COptionSpreadOrder::kColContraOpenClose, "O", "", "N/A"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in column " + std::to_string(c.column));
    fakes.prompt.Clear();
    ticket->OnLegEdited(c.list, c.row, c.column, c.typed);
    EXPECT_EQ(Boxes(), std::string(c.box).empty() ? Cells{} : Cells{c.box});
    CEmbedCtrlsListCtrl &list = c.list == COptionSpreadOrder::kBuys ? ticket->Buys() : ticket->Sells();
    EXPECT_EQ(list.GetItemText(c.row, c.column), c.cell);
  }
  // The list's own in-place editor reaches the same rules, and offers "O"
  // and "C" for open/close.
  fakes.prompt.Clear();
  ticket->Buys().SetItemText(0, COptionSpreadOrder::kColQty, "1000");
  plat::LvDispInfo end{.item = 0, .column = COptionSpreadOrder::kColQty, .has_text = true, .text = "1000"};
  ticket->Dispatch(plat::kMsgInPlaceEditEnd, COptionSpreadOrder::kBuys, reinterpret_cast<plat::LParam>(&end));
  EXPECT_EQ(Boxes(), (Cells{"Exceeds maximum value of 999.  Setting quantity to 1."}));
  EXPECT_EQ(ticket->Buys().GetItemText(0, COptionSpreadOrder::kColQty), "1");
  std::vector<std::string> choices;
  ticket->Dispatch(plat::kMsgFillInPlaceList, COptionSpreadOrder::kColOpenClose,
                   reinterpret_cast<plat::LParam>(&choices));
  EXPECT_EQ(choices, (Cells{"O", "C"}));
  // A double click deletes a leg only on its symbol.
  ticket->OnLegDoubleClick(COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColQty);
  EXPECT_EQ(ticket->Buys().GetItemCount(), 1);
  ticket->OnLegDoubleClick(COptionSpreadOrder::kBuys, 0, COptionSpreadOrder::kColSymbol);
  EXPECT_EQ(ticket->Buys().GetItemCount(), 0);
  ticket->OnLegDoubleClick(COptionSpreadOrder::kBuys, 5, COptionSpreadOrder::kColSymbol);
  EXPECT_EQ(ticket->Model().LegCount(), 1u);
}

TEST_F(OptionSpreadOrderTest, TheRouteDecidesTheCrossAndMaxShow) {
  ticket->AddRoute("ISENX", "ISENX"); // no spread destination: never offered
  ticket->AddRoute("ISEN", "ISEN");
  ticket->AddRoute("QCC", "AUTOM");
  ticket->AddRoute("ISEN", "ISEN");
  EXPECT_EQ(s->GetCount(COptionSpreadOrder::kRoute), 3);
  struct Case {
    const char *route;
    bool cross;
    const char *crossText;
    bool maxShow;
  };
  for (const Case c :
       {Case{"DEFAULT", true, "Cross", true}, Case{"QCC", true, "QCC Cross", false}, Case{"ISEN", false, "", false}}) {
    SCOPED_TRACE(c.route);
    ASSERT_GE(s->SelectString(COptionSpreadOrder::kRoute, c.route), 0);
    ticket->OnRouteChanged();
    EXPECT_EQ(s->IsVisible(COptionSpreadOrder::kCross), c.cross);
    if (c.cross)
      EXPECT_EQ(s->GetText(COptionSpreadOrder::kCross), c.crossText);
    EXPECT_EQ(s->IsVisible(COptionSpreadOrder::kMaxShow), c.maxShow);
  }
  // A qualified contingent cross: no stock leg, no all-or-none, TIF DAY.
  s->SelectString(COptionSpreadOrder::kRoute, "QCC");
  ticket->OnRouteChanged();
  s->SetCheck(COptionSpreadOrder::kCross, plat::kBstChecked);
  ticket->OnCrossClicked();
  EXPECT_FALSE(s->IsEnabled(COptionSpreadOrder::kAddStock));
  EXPECT_FALSE(s->IsVisible(COptionSpreadOrder::kAllOrNone));
  EXPECT_TRUE(s->IsVisible(COptionSpreadOrder::kHedge));
  EXPECT_FALSE(s->IsEnabled(COptionSpreadOrder::kTif));
  // A facilitation cross names the originator and shows the contra party.
  s->SelectString(COptionSpreadOrder::kRoute, "DEFAULT");
  ticket->OnRouteChanged();
  ticket->OnCrossClicked();
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kAccountLabel), "Originator");
  EXPECT_TRUE(s->IsVisible(COptionSpreadOrder::kContraAccount));
  EXPECT_TRUE(s->IsEnabled(COptionSpreadOrder::kAddStock));
}

TEST_F(OptionSpreadOrderTest, TheStockLegButtonRefusesInOrder) {
  struct Case {
    const char *instruction;
    const char *shares;
    const char *box;
  };
  for (const Case c :
       {Case{"", "100", "Please specify an instruction."}, Case{"BUY", "0", "Please specify a valid quantity."},
        Case{"BUY", "x", "Please specify a valid quantity."}}) {
    SCOPED_TRACE(c.box);
    fakes.prompt.Clear();
    s->SetText(COptionSpreadOrder::kInstruction, c.instruction);
    s->SetText(COptionSpreadOrder::kShareQuantity, c.shares);
    ticket->OnAddStockLeg();
    EXPECT_EQ(Boxes(), (Cells{c.box}));
    EXPECT_EQ(ticket->Model().LegCount(), 0u);
  }
  s->SetText(COptionSpreadOrder::kInstruction, "SSHRT");
  s->SetText(COptionSpreadOrder::kShareQuantity, "300");
  ticket->OnAddStockLeg();
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColQty), (Cells{"300"}));
  EXPECT_EQ(Column(ticket->Sells(), COptionSpreadOrder::kColShort), (Cells{"T"}));
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kInstruction), "");
}

TEST_F(OptionSpreadOrderTest, SendReadsTheBoxesAndFocusesWhatValidationRefused) {
  ticket->AddLeg(kCall150, '1', 0, "O", "");
  ticket->AddLeg(kCall160, '2', 0, "O", "");
  s->SetText(COptionSpreadOrder::kMultiplier, "5");
  fakes.prompt.Clear();
  EXPECT_EQ(ticket->OnSend(), SpreadSendResult::NotSent);
  EXPECT_EQ(Boxes(), (Cells{"Please enter price for Spread order."}));
  EXPECT_EQ(s->GetFocus(), COptionSpreadOrder::kLimit);
  EXPECT_TRUE(view.sends.sent.empty());

  s->SetText(COptionSpreadOrder::kLimit, " 0.25 ");
  s->SetCheck(COptionSpreadOrder::kDebit, plat::kBstChecked);
  fakes.prompt.Clear();
  EXPECT_EQ(ticket->OnSend(), SpreadSendResult::Sent);
  // Validation wrote the trimmed price back; the header and each leg went.
  EXPECT_EQ(s->GetText(COptionSpreadOrder::kLimit), "0.25");
  ASSERT_EQ(view.sends.sent.size(), 3u);
  EXPECT_NE(view.sends.sent[0].text.find("Prc=\"-0.25\""), std::string::npos) << view.sends.sent[0].text;
  EXPECT_EQ(s->GetFocus(), COptionSpreadOrder::kBuys);
}

// Enter in the instruction box does nothing; in the multiplier it sends.
TEST_F(OptionSpreadOrderTest, EnterSendsOnlyFromTheSendingFields) {
  ticket->AddLeg(kCall150, '1', 0, "O", "");
  ticket->AddLeg(kCall160, '2', 0, "O", "");
  s->SetText(COptionSpreadOrder::kLimit, "0.25");
  s->SetCheck(COptionSpreadOrder::kCredit, plat::kBstChecked);
  s->SetText(COptionSpreadOrder::kMultiplier, "2");
  s->SetFocus(COptionSpreadOrder::kInstruction);
  s->PressKey(plat::kVkReturn);
  EXPECT_TRUE(view.sends.sent.empty());
  s->SetFocus(COptionSpreadOrder::kMultiplier);
  s->PressKey(plat::kVkReturn);
  EXPECT_EQ(view.sends.sent.size(), 3u);
}

TEST_F(OptionSpreadOrderTest, ClosingHidesTheTicketAndKeepsItsLegs) {
  ticket->AddLeg(kCall150, '1', 0, "", "");
  ticket->Dispatch(plat::kWmClose, 0, 0);
  EXPECT_FALSE(s->IsWindowVisible());
  EXPECT_EQ(ticket->Buys().GetItemCount(), 1);
  ticket->Clear();
  EXPECT_EQ(ticket->Model().LegCount(), 0u);
  EXPECT_EQ(ticket->Model().m_strAccount, "DEF1");
}

// The kind opens the one ticket the keeper holds, on the underlying asked.
TEST(OptionSpreadWindowKindTest, TheKindOpensTheKeepersOneTicket) {
  plat::FakeWindowServices fakes;
  FakeTicketWindowView view;
  OptionSpreadTicketKeeper keeper(fakes.services, view, [] { return plat::WindowId{0}; });
  WindowKinds kinds;
  RegisterOptionSpreadWindows(kinds);
  WindowContext context(fakes.services);
  EXPECT_FALSE(kinds.Open("OptionSpreadOrder", context, {}).opened);
  context.Offer<OptionSpreadTickets>(&keeper);
  EXPECT_TRUE(kinds.Open("OptionSpreadOrder", context, {.argument = "IBM"}).opened);
  COptionSpreadOrder *first = keeper.Ticket();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Model().m_strUnderlying, "IBM");
  EXPECT_TRUE(kinds.Open("OptionSpreadOrder", context, {.argument = "MSFT"}).opened);
  EXPECT_EQ(keeper.Ticket(), first);
  EXPECT_EQ(first->Model().m_strUnderlying, "MSFT");
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
}

} // namespace
} // namespace qel
