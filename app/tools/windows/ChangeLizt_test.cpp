/*
 * Drives the list price change through a scripted dialog surface and checks the boxes it shows and
 * the requests it would send. The fixture files lists and orders in a fake view, which answers the
 * dialog's questions from plain fields and records sends, alerts, prompts and confirmations. A
 * script has to be queued before DoModal, because it plays the trader while the dialog is open.
 * Table-driven tests rebuild the lists or clear the prompts between cases, so that a result
 * belongs to its own case.
 */
#include "app/tools/windows/ChangeLizt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/lists/testing/FakeListStation.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using CL = CChangeLizt;

// A credit check whose verdict is set by the test. In the credit tests below, 1 lets the change
// through, 2 warns when an establishing order is among those to send, and 3 holds the establishing
// orders back.
class ChangeLiztTestCredit : public SpreadLocalCredit {
public:
  // The batch plays no part in the verdict. The name handed back is ACC1 whatever account was
  // asked for, so checkedAccount is what shows which account the dialog passed in.
  int CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &, std::string &name,
                       std::string &detail) override {
    checkedAccount = account;
    name = "ACC1";
    detail = "the detail";
    return result;
  }
  // Only the symbol decides; account, side and quantity are ignored, so one entry marks every
  // order in that symbol.
  bool IsEstablishingTrade(const std::string &, const std::string &, int64_t, const std::string &symbol) override {
    return establishing.count(symbol) != 0;
  }
  int result = 1;
  std::set<std::string> establishing;
  std::string checkedAccount;
};

class ChangeLiztTestView : public ChangeLiztView {
public:
  // The collection keeps to the fixture's station, which therefore has to be constructed before
  // this view.
  explicit ChangeLiztTestView(FakeListStation &station) : lizts(std::make_unique<LiztCollection>(station)) {}
  LiztCollection *Lizts() override { return lizts.get(); }
  std::optional<ChangeLiztKey> CurrentList() override { return current; }
  // With allAccounts false, this is what separates the trader's own BR1 lists from the BR2 list in
  // the opening test.
  bool IsMyBranch(const std::string &branch) override { return branch == "BR1"; }
  bool CanTradeAccount(const std::string &) override { return allAccounts; }
  bool IsQuoteFeedConnected() override { return feed; }
  bool ConfirmEachOrderDefault() override { return confirmEach; }
  bool ConfirmOrderTransmit() override { return confirmTransmit; }
  Securities *GetSecurities() override { return &securities; }
  // An unknown key gives null, as for an order that has gone since it was selected; the last test
  // relies on this with the key "gone".
  DotOrder *FindOrder(const std::string &key) override {
    const auto found = orders.find(key);
    return found == orders.end() ? nullptr : found->second;
  }
  SpreadLocalCredit *LocalCredit() override { return &credit; }
  // Answers with missingChoice as if the alert had been closed with OK. Of the three choice texts
  // only the last is recorded, which is enough to show that they arrive in their order.
  MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &title, const std::string &,
                                            const std::string &, const std::string &choice3) override {
    alerts.push_back(title + ": " + text + " / " + choice3);
    MissingPricesResult result;
    result.result = 1;
    result.choice = missingChoice;
    return result;
  }
  // Each call uses up one typed price from the front, so a test can queue a bad entry followed by
  // a good one. With none left the default result goes back, before front() could be called on an
  // empty vector. The word "skip" stands for the trader passing the symbol over.
  LimitEntryResult RunLimitEntry(const std::string &label) override {
    prompts.push_back(label);
    LimitEntryResult result;
    if (typedPrices.empty())
      return result;
    result.result = 1;
    result.priceText = typedPrices.front();
    typedPrices.erase(typedPrices.begin());
    result.skipped = result.priceText == "skip";
    return result;
  }
  // The symbol is recorded before the answer is looked up, so confirmed also holds the orders that
  // were declined.
  bool ConfirmOrder(const NewOrderRequest &request) override {
    confirmed.push_back(request.GetSymbol());
    return confirmations.count(request.GetSymbol()) != 0;
  }
  RequestSender Sender() override { return {.traderId = "TR1", .station = "ST1", .branch = "BR1", .branches = {}}; }
  // Returning 1 reports the message as sent, so the dialog can end with OK.
  int SendMessageToRouter(SendRequest request) override {
    sent.push_back(request);
    return 1;
  }

  FakeSecuritiesOf<FakeQuotedSecurity> securities;
  std::unique_ptr<LiztCollection> lizts;
  ChangeLiztTestCredit credit;
  // Borrowed pointers into the fixture's m_orders; the two have to be emptied together.
  std::map<std::string, DotOrder *> orders;
  std::optional<ChangeLiztKey> current;
  bool allAccounts = false;
  bool feed = true;
  bool confirmEach = false;
  bool confirmTransmit = false;
  int missingChoice = 1;
  std::vector<std::string> typedPrices;
  std::set<std::string> confirmations;
  std::vector<std::string> alerts;
  std::vector<std::string> prompts;
  std::vector<std::string> confirmed;
  std::vector<SendRequest> sent;
};

// Holds one station's worth of fakes per test; MakeList, AddOrder and Quote set the scene and
// RunChange plays one complete use of the dialog.
class ChangeLiztTest : public ::testing::Test {
protected:
  ChangeLiztTest() {
    fakes.services.SetLoop(&loop);
    folder = env.File("lists");
    std::filesystem::create_directories(folder);
    // Points the list files at a folder of the test environment, so that lists filed by a test
    // stay out of any real directory.
    station.settings[{"Basket", "FilesDirectory"}] = folder;
  }

  // A list of the branch with one working order per line (side, quantity,
  // symbol, price text).
  Lizt &MakeList(const std::string &branch, const std::string &customer = "ACC1") {
    // Branch, station and customer are filled in before the list is filed. The list id is not set
    // here: a test that needs it reads m_ListID from the list that Add hands back.
    auto made = std::make_unique<Lizt>(view.lizts.get(), &station);
    made->m_Branch = branch;
    made->m_StationID = "ST1";
    made->m_Customer = customer;
    made->m_IOriginatedThisList = true;
    Lizt *filed = view.lizts->Add(made);
    return *filed;
  }
  DotOrder &AddOrder(Lizt &list, const std::string &side, int32_t quantity, const std::string &symbol,
                     const std::string &price) {
    auto order = std::make_unique<ListTestOrder>(symbol, side, quantity);
    // Numbers the orders 101, 102 and so on, so that orders of one case differ even with the same
    // symbol and side. The record is filled before the order joins the list and before its key is
    // read.
    order->record->sequence = static_cast<int32_t>(m_orders.size()) + 101;
    order->record->priceText = price;
    order->record->account = "ACC1";
    order->record->timeInForce = "DAY";
    list.AddOrder(order->order, &view.securities);
    DotOrder &added = order->order;
    view.orders[added.GetOrderKey()] = &added;
    // Moving the unique_ptr does not move the order itself, so the reference returned and the
    // pointer in view.orders stay good until m_orders is cleared.
    m_orders.push_back(std::move(order));
    return added;
  }
  FakeQuotedSecurity &Quote(const std::string &symbol, double bid, double ask, double last) {
    FakeQuotedSecurity &security = view.securities.Add(symbol);
    security.bid = bid;
    security.ask = ask;
    security.last = last;
    return security;
  }
  // Runs the dialog on the first list with the basis and amounts, then OK.
  int RunChange(int basis, int direction = 0, const std::string &cents = "", const std::string &percent = "",
                bool onClose = false, std::vector<std::string> keys = {}) {
    CL dialog(fakes.services, view, std::move(keys));
    // The basis is clicked before the direction because More and Less open only once a basis that
    // takes an amount is chosen. Leaving cents or percent empty keeps the field's starting text.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Choose(CL::kListChooser, 0);
      s.Click(basis);
      if (direction != 0) {
        s.Click(direction);
        if (!cents.empty())
          s.Type(CL::kCents, cents);
        if (!percent.empty())
          s.Type(CL::kPercent, percent);
      }
      if (onClose)
        s.Click(CL::kOnClose);
      s.Click(plat::kIdOk);
      // A refused OK leaves the dialog open, and this Cancel ends it. The return value therefore
      // tells the two outcomes apart: kIdOk after a change was sent, another code after a refusal.
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    return dialog.DoModal();
  }
  // A new day's lists and orders for the next case.
  void Fresh() {
    // Quotes, the credit verdict, missingChoice, typedPrices and confirmed are not reset here, so
    // a case that depends on one of them sets it itself.
    view.lizts = std::make_unique<LiztCollection>(station);
    m_orders.clear();
    view.orders.clear();
    view.sent.clear();
    view.alerts.clear();
    view.prompts.clear();
    fakes.prompt.Clear();
  }
  // Gives "symbol price" in the order of sending, so comparing the vectors checks the sequence as
  // well as the prices.
  std::vector<std::string> SentPrices() const {
    std::vector<std::string> prices;
    for (const SendRequest &request : view.sent)
      prices.push_back(request.symbol + " " + request.priceText);
    return prices;
  }

  // The order of declaration matters: the loop reads the clock of env and the view is built on
  // station, so both have to come first.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeListStation station;
  ChangeLiztTestView view{station};
  std::string folder;
  std::vector<std::unique_ptr<ListTestOrder>> m_orders;
};

// Three lists are filed but only the two of BR1 are offered until allAccounts is set. The second
// is current, so row 1 is expected to be selected.
TEST_F(ChangeLiztTest, OpeningListsTheTradersListsWithTheCurrentOneChosen) {
  MakeList("BR1");
  Lizt &second = MakeList("BR1");
  MakeList("BR2");
  view.current = ChangeLiztKey{.branch = "BR1", .station = "ST1", .listId = second.m_ListID};
  view.feed = false;
  view.confirmEach = true;
  CL dialog(fakes.services, view);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    ASSERT_EQ(s.GetCount(CL::kListChooser), 2);
    // The branch is padded to four on the right and the station to four on the left: "BR1 ", a
    // space, " ST1", a space and "NB" make three spaces between branch and station.
    EXPECT_EQ(s.GetItemText(CL::kListChooser, 1), "BR1   ST1 NB");
    EXPECT_EQ(s.GetCurSel(CL::kListChooser), 1);
    EXPECT_EQ(s.GetText(CL::kTitle), "Change List");
    EXPECT_TRUE(s.IsEnabled(CL::kListChooser));
    EXPECT_EQ(s.GetCheck(CL::kConfirmEach), plat::kBstChecked);
    // With the feed down, the four bases that need a live quote are closed; Order Price works from
    // the order itself and stays open.
    for (const int id : {int(CL::kLast), int(CL::kBuyOfferSellBid), int(CL::kBuyBidSellOffer), int(CL::kMidpoint)})
      EXPECT_FALSE(s.IsEnabled(id)) << id;
    EXPECT_TRUE(s.IsEnabled(CL::kOrderPrice));
    // Order Price opens the amounts' choice; More opens the amounts; Market
    // closes them again.
    s.Click(CL::kOrderPrice);
    EXPECT_TRUE(s.IsEnabled(CL::kMore));
    EXPECT_FALSE(s.IsEnabled(CL::kCents));
    s.Click(CL::kMore);
    EXPECT_TRUE(s.IsEnabled(CL::kCents));
    EXPECT_TRUE(s.IsEnabled(CL::kPercent));
    // A typed amount has to go when the direction is taken back: the 3 entered here reads "0"
    // again once the second click on Less has closed the fields.
    s.Type(CL::kCents, "3");
    s.Click(CL::kLess);
    EXPECT_EQ(s.GetCheck(CL::kMore), plat::kBstUnchecked);
    EXPECT_EQ(s.GetCheck(CL::kLess), plat::kBstChecked);
    s.Click(CL::kLess); // a second click takes it back
    EXPECT_EQ(s.GetCheck(CL::kLess), plat::kBstUnchecked);
    EXPECT_FALSE(s.IsEnabled(CL::kCents));
    EXPECT_EQ(s.GetText(CL::kCents), "0");
    s.Click(CL::kMarket);
    EXPECT_FALSE(s.IsEnabled(CL::kMore));
    s.Click(plat::kIdCancel);
  });
  dialog.DoModal();

  view.allAccounts = true;
  // Any order key puts the dialog in selected-items mode, so the key needs no matching order just
  // to open it. The list is then fixed and the chooser closed, although the BR2 list now counts as
  // a third row.
  CL selected(fakes.services, view, {"key"});
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCount(CL::kListChooser), 3);
    EXPECT_EQ(s.GetText(CL::kTitle), "Change Selected Items");
    EXPECT_FALSE(s.IsEnabled(CL::kListChooser));
    s.Click(plat::kIdCancel);
  });
  selected.DoModal();
}

// Runs each refusal of OK in turn; the order in the list makes sure that an earlier check, not the
// lack of orders, is what stops the change.
TEST_F(ChangeLiztTest, OkChecksRunInOrder) {
  Lizt &list = MakeList("BR1");
  AddOrder(list, "BUY", 100, "IBM", "10");
  struct Case {
    bool chooseList;
    int basis;
    int direction;
    const char *cents;
    const char *percent;
    std::string refusal;
  };
  // An amount of 0.5 cents is refused with the same question as zero. Two usable amounts are
  // refused because only one may apply, and "2x" is refused rather than read as 2. Order Price
  // without a direction would send the prices the orders already have.
  const Case cases[] = {
      {false, CL::kMarket, 0, "", "", changelizt::kSelectList},
      {true, 0, 0, "", "", changelizt::kMissingPrice},
      {true, CL::kLast, CL::kMore, "0", "0", "How Much More?"},
      {true, CL::kLast, CL::kLess, "0.5", "", "How Much Less?"},
      {true, CL::kLast, CL::kMore, "2", "1", changelizt::kCentsOrPercent},
      {true, CL::kLast, CL::kMore, "2x", "", changelizt::kNumbersOnly},
      {true, CL::kOrderPrice, 0, "", "", changelizt::kNotChanged},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.refusal);
    // Clearing the prompts ensures that last() below is this case's box and not one left by the
    // case before.
    fakes.prompt.Clear();
    CL dialog(fakes.services, view);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      if (c.chooseList)
        s.Choose(CL::kListChooser, 0);
      if (c.basis != 0)
        s.Click(c.basis);
      if (c.direction != 0) {
        s.Click(c.direction);
        s.Type(CL::kCents, c.cents);
        s.Type(CL::kPercent, c.percent);
      }
      s.Click(plat::kIdOk);
      // A refusal keeps the dialog open so the trader can correct the entry; for a missing list
      // the focus also goes to the chooser.
      EXPECT_FALSE(s.modal_ended());
      EXPECT_EQ(fakes.prompt.last().text, c.refusal);
      EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError);
      if (!c.chooseList)
        EXPECT_EQ(s.GetFocus(), CL::kListChooser);
      s.Click(plat::kIdCancel);
    });
    dialog.DoModal();
  }
  EXPECT_TRUE(view.sent.empty());
}

// More moves a buy up and a sell down, Less the other way round, so one amount gives opposite
// signs for the IBM buy and the MSFT sell.
TEST_F(ChangeLiztTest, NewPricesByBasisAndAmount) {
  struct Case {
    int basis;
    int direction;
    const char *cents;
    const char *percent;
    bool onClose;
    std::vector<std::string> prices;
  };
  // Two cents more turns the buy's 10.00 offer into 10.02 and the sell's 10.00 bid into 9.98. One
  // percent less on last gives 50 - 0.50 = 49.50 for the buy and 20 + 0.20 = 20.20 for the sell.
  // The IBM midpoint is (9.90 + 10.00) / 2 = 9.95.
  const Case cases[] = {
      // Buy on the offer, sell on the bid, 2 cents more aggressive.
      {CL::kBuyOfferSellBid, CL::kMore, "2", "", false, {"IBM 10.02", "MSFT 9.98"}},
      {CL::kBuyBidSellOffer, CL::kLess, "1", "", false, {"IBM 9.89", "MSFT 10.11"}},
      {CL::kLast, CL::kLess, "", "1", false, {"IBM 49.50", "MSFT 20.20"}},
      {CL::kMidpoint, 0, "", "", true, {"IBM 9.95 CLO", "MSFT 10.05 CLO"}},
      // Market ignores On Close; Market on Close is its own text.
      {CL::kMarket, 0, "", "", true, {"IBM MKT", "MSFT MKT"}},
      {CL::kMarketOnClose, 0, "", "", false, {"IBM MKT CLO", "MSFT MKT CLO"}},
      // Order Price without a stored reference moves the order's own limit.
      {CL::kOrderPrice, CL::kMore, "1", "", false, {"IBM 20.01", "MSFT 29.99"}},
  };
  // Last is set far from bid and ask, so a price taken from the wrong field shows up at once.
  Quote("IBM", 9.9, 10.0, 50);
  Quote("MSFT", 10.0, 10.1, 20);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.prices.front());
    Fresh();
    Lizt &list = MakeList("BR1");
    AddOrder(list, "BUY", 100, "IBM", "20");
    AddOrder(list, "SL", 300, "MSFT", "30");
    EXPECT_EQ(RunChange(c.basis, c.direction, c.cents, c.percent, c.onClose), plat::kIdOk);
    EXPECT_EQ(SentPrices(), c.prices);
  }
  // The send is a cancel/replace of the order with its open quantity.
  ASSERT_FALSE(view.sent.empty());
  // Fresh empties the sends before each case, so this is the IBM order of the last case, Order
  // Price plus one cent: 20 becomes 20.01. The order text has to carry both the new price and the
  // old one it cancels.
  const SendRequest &first = view.sent.front();
  EXPECT_TRUE(first.modification);
  EXPECT_EQ(first.original, m_orders.front()->record ? &m_orders.front()->order : nullptr);
  EXPECT_EQ(first.quantity, 100);
  EXPECT_EQ(first.side, "BUY");
  EXPECT_EQ(first.customer, "ACC1");
  EXPECT_EQ(first.timeInForce, "DAY");
  EXPECT_EQ(first.priceNumber, 20.01);
  EXPECT_NE(first.orderText.find("100 IBM 20.01\n"), std::string::npos) << first.orderText;
  EXPECT_NE(first.orderText.find("\nCXL 20\n"), std::string::npos) << first.orderText;
}

TEST_F(ChangeLiztTest, OnlyOpenLimitOrdersMove) {
  Lizt &list = MakeList("BR1");
  DotOrder &done = AddOrder(list, "BUY", 100, "IBM", "10");
  // back() is the IBM order only until the next AddOrder, so its execution is recorded before MSFT
  // is added.
  m_orders.back()->record->executed = 100;
  AddOrder(list, "BUY", 100, "MSFT", "MKT");
  // The order keeps its full quantity of 100; it is the 100 executed that leave nothing open to
  // change.
  EXPECT_EQ(done.GetQuantity(), 100);
  // MSFT is open but has no limit that one cent could be added to.
  RunChange(CL::kOrderPrice, CL::kMore, "1");
  EXPECT_TRUE(view.sent.empty()); // the market order is passed over

  // back() is now MSFT. With its 100 shares cancelled neither order has anything open, so the
  // dialog says so instead of finishing without a send.
  m_orders.back()->record->cancelled = 100;
  fakes.prompt.Clear();
  RunChange(CL::kMarket);
  EXPECT_EQ(fakes.prompt.last().text, changelizt::kNoOrders);
  EXPECT_TRUE(view.sent.empty());
}

TEST_F(ChangeLiztTest, MissingQuotesAskWhatToDo) {
  // Zero bid, ask and last stand for a symbol without prices, while MSFT keeps a full quote and
  // goes out at its 10.10 offer unless the whole change is cancelled.
  Quote("IBM", 0, 0, 0);
  Quote("MSFT", 10, 10.1, 10);
  struct Case {
    int choice;
    std::vector<std::string> typed;
    std::vector<std::string> prices;
  };
  // Choice 3 stops the change, 2 sends IBM to the market and 1 asks for its price. "abc" is not a
  // price, so the question comes again and 12.5 goes out as 12.50; "MKT" is accepted as an answer.
  // Skipping drops IBM alone.
  const Case cases[] = {
      {3, {}, {}},
      {2, {}, {"IBM MKT", "MSFT 10.10"}},
      {1, {"abc", "12.5"}, {"IBM 12.50", "MSFT 10.10"}},
      {1, {"MKT"}, {"IBM MKT", "MSFT 10.10"}},
      {1, {"skip"}, {"MSFT 10.10"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.choice);
    Fresh();
    view.missingChoice = c.choice;
    view.typedPrices = c.typed;
    Lizt &list = MakeList("BR1");
    AddOrder(list, "BUY", 100, "IBM", "10");
    AddOrder(list, "BUY", 100, "MSFT", "10");
    RunChange(CL::kBuyOfferSellBid);
    EXPECT_EQ(view.alerts, std::vector<std::string>{"Change List Alert: There are 1 symbols for which I don't have "
                                                    "prices...(IBM) / Cancel sending/changing the list."});
    // The label names the side that is missing: a buy on the offer asks for the Ask.
    if (c.choice == 1)
      EXPECT_EQ(view.prompts.front(), "Enter the current Ask for IBM");
    EXPECT_EQ(SentPrices(), c.prices);
  }
}

// The list belongs to CUST9 while its orders carry ACC1, which shows that the check goes by the
// list's customer and not by the orders' account.
TEST_F(ChangeLiztTest, CreditLimitOfTheListsAccount) {
  Quote("IBM", 10, 10, 10);
  Quote("MSFT", 10, 10, 10);
  Quote("AAPL", 10, 10, 10);
  struct Case {
    int result;
    std::set<std::string> establishing;
    int answer;
    std::string box; // empty: none
    std::vector<std::string> prices;
  };
  // IBM and MSFT are establishing, so of three orders only the AAPL sale remains: "1 of 3",
  // followed by the detail text from the credit check.
  const std::string someText = "You have exceeded your credit limit, or these trades would make you exceed your "
                               "limit, and only liquidating trades may be entered in this account.\r\nTherefore, "
                               "only 1 of 3 total orders will be sent.  Would you still like to send those "
                               "orders?\r\n\r\nthe detail";
  // An establishing order alone raises no box under verdict 1, and verdict 2 raises none without
  // such an order. The warning under 2 still lets all three go. Under 3 the trader is asked only
  // if some order is left to send. The sends come as AAPL, IBM, MSFT although the orders are added
  // in another sequence.
  const Case cases[] = {
      {1, {"IBM"}, 0, "", {"AAPL MKT", "IBM MKT", "MSFT MKT"}},
      {2, {}, 0, "", {"AAPL MKT", "IBM MKT", "MSFT MKT"}},
      {2, {"IBM"}, 0, std::string(changelizt::kApproaching) + "the detail", {"AAPL MKT", "IBM MKT", "MSFT MKT"}},
      {3, {"IBM", "MSFT", "AAPL"}, 0, std::string(changelizt::kAllEstablishing) + "the detail", {}},
      {3, {"IBM", "MSFT"}, plat::kIdOk, someText, {"AAPL MKT"}},
      {3, {"IBM", "MSFT"}, plat::kIdCancel, someText, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.box);
    Fresh();
    view.credit.result = c.result;
    view.credit.establishing = c.establishing;
    Lizt &list = MakeList("BR1", "CUST9");
    AddOrder(list, "BUY", 100, "IBM", "10");
    AddOrder(list, "BUY", 100, "MSFT", "10");
    AddOrder(list, "SL", 100, "AAPL", "10");
    // An answer is queued only for the cases that end in a question; 0 marks those without one.
    if (c.answer != 0)
      fakes.prompt.QueueAnswer(c.answer);
    RunChange(CL::kMarket);
    EXPECT_EQ(view.credit.checkedAccount, "CUST9");
    EXPECT_EQ(fakes.prompt.shown().empty() ? "" : fakes.prompt.last().text, c.box);
    EXPECT_EQ(SentPrices(), c.prices);
  }
}

TEST_F(ChangeLiztTest, AWarningWithManyUnpricedSharesRefusesTheChange) {
  // Bid and ask are present, yet the shares count as unpriced because the last price is zero.
  Quote("IBM", 10, 10, 0); // no last trade: unpriced
  view.credit.result = 2;
  view.credit.establishing = {"IBM"};
  Lizt &list = MakeList("BR1");
  // The limit itself is still allowed: 5001 unpriced shares are above 5000 and turn the warning
  // into a refusal, while the 5000 set further down go through as "IBM MKT".
  AddOrder(list, "BUY", 5001, "IBM", "10");
  RunChange(CL::kMarket);
  EXPECT_EQ(fakes.prompt.last().text, std::string(changelizt::kApproachingUnpriced) + "the detail");
  EXPECT_TRUE(view.sent.empty());

  // Changes the record of the order already in the list, so the second run differs from the first
  // by one share only.
  m_orders.back()->record->quantity = 5000;
  RunChange(CL::kMarket);
  EXPECT_EQ(SentPrices(), std::vector<std::string>{"IBM MKT"});
}

TEST_F(ChangeLiztTest, ConfirmationsAndTheQuestionBeforeTheChange) {
  Quote("IBM", 10, 10.05, 10);
  Quote("MSFT", 20, 20.05, 20);
  Lizt &list = MakeList("BR1");
  AddOrder(list, "BUY", 100, "IBM", "10");
  AddOrder(list, "BUY", 100, "MSFT", "20");
  view.confirmTransmit = true;
  // The answer has to be queued before the dialog runs, since the question comes up inside the
  // click on OK.
  fakes.prompt.QueueAnswer(plat::kIdNo);
  CL refused(fakes.services, view);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Choose(CL::kListChooser, 0);
    s.Click(CL::kBuyOfferSellBid);
    s.Click(CL::kMore);
    s.Type(CL::kPercent, "1.5");
    s.Click(CL::kOnClose);
    s.Click(plat::kIdOk);
    EXPECT_EQ(fakes.prompt.last().text, "You are about to CHANGE\n\nList ID " + list.m_ListName +
                                            "\nto PRICE\nBOSB On Close  More aggressive by 1.5%\n\nDo you wish to "
                                            "continue?");
    EXPECT_EQ(fakes.prompt.last().kind, plat::kMbYesNo | plat::kMbIconQuestion);
    // Answering No goes back to the open dialog rather than closing it, so the script has to
    // cancel.
    EXPECT_FALSE(s.modal_ended());
    s.Click(plat::kIdCancel);
  });
  refused.DoModal();
  EXPECT_TRUE(view.sent.empty());

  // Confirm Each Order: the one not confirmed stays as it was.
  view.confirmTransmit = false;
  // Becomes the starting state of the Confirm Each Order box when RunChange builds its dialog, so
  // the script need not click it.
  view.confirmEach = true;
  view.confirmations = {"MSFT"};
  RunChange(CL::kMarket);
  // Both orders were put to the trader, so declining IBM does not stop the run before MSFT.
  EXPECT_EQ(view.confirmed, (std::vector<std::string>{"IBM", "MSFT"}));
  EXPECT_EQ(SentPrices(), std::vector<std::string>{"MSFT MKT"});
  // Both items took their benchmark.
  EXPECT_EQ(list.FindItem("IBM")->m_benchPrice, 10);
}

// Opens the dialog through its registered window kind, as a caller elsewhere would, with two keys
// of which only IBM's finds an order.
TEST_F(ChangeLiztTest, SelectedItemsChangeOnlyTheirOrders) {
  Lizt &list = MakeList("BR1");
  DotOrder &ibm = AddOrder(list, "BUY", 100, "IBM", "10");
  AddOrder(list, "BUY", 100, "MSFT", "20");
  // The chooser is closed in selected-items mode, so the list has to come from the document's
  // current one.
  view.current = ChangeLiztKey{.branch = "BR1", .station = "ST1", .listId = list.m_ListID};
  WindowKinds kinds;
  RegisterChangeLiztWindow(kinds);
  WindowContext context(fakes.services);
  // The view is offered before Open so that the registered window can find it in the context.
  context.views.Offer<ChangeLiztView>(&view);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(CL::kMarket);
    s.Click(plat::kIdOk);
  });
  const auto result = kinds.Open(kChangeLiztKind, context, ChangeLiztRequest{{ibm.GetOrderKey(), "gone"}});
  EXPECT_EQ(result.code, plat::kIdOk);
  EXPECT_EQ(SentPrices(), std::vector<std::string>{"IBM MKT"});
}

} // namespace
} // namespace qel
