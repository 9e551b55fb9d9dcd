/*
 * Runs DeskBookActions against a real order collection, book model and controller, with the
 * surroundings faked. Orders enter as router text through the model, just as the tests' fills do,
 * and the station fake keeps what the controller sends so that its fields can be checked. The
 * fixture itself plays the desk host, the prompts and the forward host, answering from plain
 * members that a test sets and recording the calls it gets. Dialogs are driven by scripts, which
 * have to be queued before the action that opens the dialog.
 */
#include "app/tools/windows/BookDeskActions.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/testing/NullOrderHost.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookOrderView.h"
#include "app/tools/deskbook/QelBookController.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/session/RouterClient.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

struct BookDeskSent {
  std::string destination;
  std::string text;
};

// A station that writes answers into a list instead of sending them. The views pointer has to be
// set before FindOrder() is called; the fixture does so in its constructor.
class BookDeskStationFake : public BookStation {
public:
  BookOrderViews *views = nullptr;
  std::vector<BookDeskSent> sent;
  std::vector<std::string> shown;

  std::string ClaimerKey() override { return "JOE_DSK"; }
  std::string NowText() override { return "20261217-10:00:00"; }
  BookOrderView *FindOrder(const std::string &name) override {
    DotOrder *order = views->FindBookOrder(name);
    return order ? &views->ViewOf(*order) : nullptr;
  }
  std::string StationBranch() override { return "DSK"; }
  std::string StationId() override { return "7"; }
  std::string BookQueue() override { return "BOOKQ"; }
  std::string PrincipalAccount() override { return "PRIN1"; }
  std::optional<long long> PositionQuantity(const std::string &, BookOrderView &) override { return std::nullopt; }
  // An empty message is reported as refused and leaves no entry in sent, so the size of sent
  // counts just the messages that were really made.
  int Written(const std::optional<RouterWireMessage> &m) {
    return m ? Record(m->destination, m->text) : kDeskBookRefused;
  }
  int SendDeskCrossOrder(const RouterBookAnswer &a) override { return Written(BookAnswerMessage(a)); }
  int SendBookAnswer(const RouterBookAnswer &a) override { return Written(BookAnswerMessage(a)); }
  int SendBookConfirmation(const RouterBookAnswer &a) override { return Written(BookAnswerMessage(a)); }
  int SendBookClaim(const RouterBookClaim &c) override { return Written(BookClaimMessage(c)); }
  void ShowBookMessage(const std::string &text) override { shown.push_back(text); }
  void LoadStreetOrder(BookOrderView &) override {}

private:
  int Record(const std::string &destination, const std::string &text) {
    sent.push_back({destination, text});
    return 1;
  }
};

// Being every host at once lets a test change what the actions see, such as the options or the
// chosen route, between two calls.
class BookDeskActionsTest : public ::testing::Test,
                            public BookOrderViews,
                            public BookModelHost,
                            public BookDeskHost,
                            public BookActionPrompts,
                            public BookForwardHost {
protected:
  BookDeskActionsTest() {
    fakes.services.SetLoop(&loop);
    const int32_t date = m_orders.GetTradeDate();
    // The trade date is a six-digit number without the century. For 261217 the sum is 20261217,
    // and the header below gets year 26, month 12 and day 17. Key prefix and header come from the
    // same date, so the orders belong to the collection's day.
    m_today = EncodeDateCode(20000000 + date) + "-";
    m_header.type = 'X';
    m_header.queue_name = "BRANCHQ";
    m_header.year = date / 10000;
    m_header.month = date / 100 % 100;
    m_header.day = date % 100;
    m_station.views = this;
  }

  // BookOrderViews and BookModelHost
  BookOrderView &ViewOf(DotOrder &order) override {
    // The slot is taken by reference and filled on first use, so an order keeps one view at one
    // address. The actions and the controller look orders up by that address, and a new view per
    // call would lose them.
    std::unique_ptr<DeskBookOrderView> &view = m_views[&order];
    if (!view)
      view = std::make_unique<DeskBookOrderView>(*this, order);
    return *view;
  }
  DotOrder *FindBookOrder(const std::string &name) override { return m_orders.FindOrder(name.c_str()); }
  BookOrder *FindBookRecord(DotOrder &order) override { return m_model.FindRecord(order); }
  int32_t StationDate() override { return m_orders.GetTradeDate(); }
  std::string StationBranch() override { return "DSK"; }
  std::optional<RouterMessageRef> TraceBookMessage(std::string_view, const dov::RouterMessageHeader &) override {
    return std::nullopt;
  }
  // BookDeskHost
  BookOrderView &ViewOf(BookOrder &order) override { return ViewOf(order.Order()); }
  std::string PriceText(BookOrder &) override { return "10"; }
  double QuotePrice(BookOrder &) override { return 0; }
  bool StreetSideOpen(BookOrder &) override { return false; }
  BookFillFacts FillFacts(BookOrder &order) override {
    // The quantity offered comes from the live view, which is why a filled order opens the dialog
    // with 0.
    return {order.Name(), "BOT", "IBM", true, ViewOf(order).LeavesQuantity(), ViewOf(order).LeavesQuantity(), 10, 1};
  }
  BookBustFacts BustFacts(BookOrder &order) override { return {order.Name(), "BOT", "IBM", 500, {}}; }
  std::optional<BookRelatedGroup> RelatedGroup(BookOrder &order) override { return BookRelatedGroup{order.Name(), {}}; }
  std::vector<std::string> PropAccounts() override { return {"PRIN1"}; }
  bool IsMyCustomer(const std::string &) override { return true; }
  std::optional<BookFillQuote> Quote(BookOrder &) override { return BookFillQuote{}; }
  // Notes true for a start and false for the empty function that stops it; the callback itself is
  // not kept.
  void ListenToQuotes(BookOrder &, std::function<void()> changed) override { listening.push_back(bool(changed)); }
  bool HasTradeReport(BookOrder &) override { return false; }
  bool EditTradeReport(BookOrder &, int32_t &, double &) override { return false; }
  int64_t NowFileTime() override { return 0; }
  // BookActionPrompts
  bool AskYesNo(const std::string &) override { return true; }
  bool AskRejectReason(std::string &) override { return true; }

  // BookForwardHost
  bool IsOption(BookOrder &order) override { return options.count(order.Name()) != 0; }
  void OpenForOrder(BookOrder &order) override { opened.push_back(order.Name()); }
  std::vector<std::pair<std::string, std::string>> RouteAliases(bool option) override {
    if (option)
      return {{"ISE", "ISP1"}, {"BOX", "BOXO"}};
    // The second alias has no name and must never be offered. The others differ in whether their
    // destination takes a stock cross, which the cross test relies on.
    return {{"NYSE", "NYSE1"}, {"", "CBSX"}, {"Cross", "CBSX;A"}, {"Ruza", "ruza"}};
  }
  // Gives C1, C2 and so on, so a test can tell one id shared by two legs from two separate ids.
  std::string MakeCrossId() override { return "C" + std::to_string(++crossIds); }
  std::string DefaultCustomer(bool option) override { return option ? "OPTCUST" : "STKCUST"; }
  bool SendForwardOrder(BookOrder &order, const BookForwardFields &fields) override {
    forwarded.emplace_back(order.Name(), fields);
    return true;
  }
  std::optional<std::string> AskRoute(const std::vector<std::string> &routes, const std::string &initial) override {
    askedRoutes = routes;
    askedInitial = initial;
    return chosenRoute;
  }
  void ShowError(const std::string &text, const std::string &) override { errors.push_back(text); }
  std::optional<BookFreeformCancel> AskFreeformCancel() override { return freeform; }
  std::string TraderName() override { return "Joe"; }

  // The day's prefix, the branch ABC and the number. Tests use different numbers for their orders.
  std::string Key(int seq) const { return m_today + "ABC-" + std::to_string(seq); }
  static std::string Fix(const std::string &key, const std::string &fields) {
    return "<DOVFIX 11=\"" + key + "\" " + fields + " />";
  }
  void Send(const std::string &text) { m_model.ParseDovFix(text, &m_header); }
  // A customer order of 500 IBM at 10 the desk took, filled 300 and 200.
  BookOrder &FilledOrder(int seq) {
    Send(Fix(Key(seq), "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"10\" 59=\"0\""));
    // The name in tag 5358 is the same text that the station fake returns as ClaimerKey().
    Send(Fix(Key(seq), "35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"500\" 5358=\"JOE_DSK\""));
    Send(Fix(Key(seq), "35=\"8\" 39=\"1\" 150=\"1\" 54=\"1\" 55=\"IBM\" 32=\"300\" 31=\"10\" 17=\"F1\""));
    Send(Fix(Key(seq), "35=\"8\" 39=\"1\" 150=\"1\" 54=\"1\" 55=\"IBM\" 32=\"200\" 31=\"10\" 17=\"F2\""));
    BookOrder *order = m_model.FindOrder(Key(seq));
    EXPECT_NE(order, nullptr);
    return *order;
  }
  // Parses the sent text again and reads one tag, so the checks do not depend on the order of the
  // fields.
  static std::string Field(const std::string &text, int tag) {
    dov::CDovFix message;
    message.Parse(text, false);
    return message.GetFieldText(tag);
  }

  // Members are built in this order and several take references to earlier ones: the loop needs
  // the clock, the model needs the collection and the controller. The actions come last because
  // they use nearly everything above.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  NullOrderHost m_host;
  DotOrderCollectionImpl m_orders{m_host};
  BookDeskStationFake m_station;
  QelBookController m_controller{m_station};
  BookOrdersModel m_model{m_orders, m_controller, *this};
  std::map<DotOrder *, std::unique_ptr<DeskBookOrderView>> m_views;
  dov::RouterMessageHeader m_header;
  std::string m_today;
  std::vector<bool> listening;
  std::set<std::string> options;
  std::vector<std::string> opened, errors, askedRoutes;
  std::string askedInitial;
  // A route is chosen by default; a test resets it to act as a cancelled route box.
  std::optional<std::string> chosenRoute = "NYSE";
  int crossIds = 0;
  std::vector<std::pair<std::string, BookForwardFields>> forwarded;
  std::optional<BookFreeformCancel> freeform;
  DeskBookActions m_actions{fakes.services, m_model, m_station, *this, *this, *this};
};

TEST_F(BookDeskActionsTest, TheBustDialogBreaksTheChosenFill) {
  BookOrder &order = FilledOrder(1);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    ASSERT_EQ(s.GetCount(CBustBookOrder::kExecution), 2);
    // Entries count from 0, so this picks the second fill, F2 with 200, and not the one listed
    // first.
    s.Choose(CBustBookOrder::kExecution, 1);
    s.Click(CBustBookOrder::kSend);
  });
  m_actions.Bust(order);
  // One break makes two messages here. The order has no cross partner, so neither of them belongs
  // to another leg.
  ASSERT_EQ(m_station.sent.size(), 2u);
  EXPECT_EQ(m_station.sent[0].destination, "ABC;HOME");
  EXPECT_EQ(Field(m_station.sent[0].text, 19), "F2");
  // A break carries the quantity of the broken fill as a negative number.
  EXPECT_EQ(Field(m_station.sent[0].text, 32), "-200");
  EXPECT_EQ(Field(m_station.sent[0].text, 58), "Trade break");
  EXPECT_EQ(Field(m_station.sent[0].text, 17), order.Name() + ".2");
}

TEST_F(BookDeskActionsTest, AutoBustBreaksEveryFillByItsOwnId) {
  BookOrder &order = FilledOrder(2);
  m_actions.AutoBust({&order});
  // Two fills at two messages each. Entries 0 and 2 are therefore the first message of each break.
  ASSERT_EQ(m_station.sent.size(), 4u);
  EXPECT_EQ(Field(m_station.sent[0].text, 19), "F1");
  EXPECT_EQ(Field(m_station.sent[2].text, 19), "F2");
  // With both fills broken the whole order is open again: 0 + 300 + 200 is 500.
  EXPECT_EQ(Field(m_station.sent[2].text, 151), "500");
}

TEST_F(BookDeskActionsTest, TheFillDialogSendsTheTradersSlice) {
  BookOrder &order = FilledOrder(3);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    // The filled order still has its request, so the dialog does open, but with nothing left to
    // offer.
    EXPECT_EQ(s.GetText(CFillBookOrder::kQuantity), "0");
    s.Click(plat::kIdCancel);
  });
  m_actions.Fill(order);
  EXPECT_TRUE(m_station.sent.empty());
  // Cancelling must also stop the quotes: one start, then one stop.
  EXPECT_EQ(listening, (std::vector<bool>{true, false}));

  Send(Fix(Key(4), "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"10\" 59=\"0\""));
  Send(Fix(Key(4), "35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"500\" 5358=\"JOE_DSK\""));
  // A second order, accepted but not filled, has its full 500 to slice from.
  BookOrder &fresh = *m_model.FindOrder(Key(4));
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(CFillBookOrder::kQuantity, "150");
    s.Type(CFillBookOrder::kPrice, "10.01");
    s.Click(CFillBookOrder::kSend);
  });
  m_actions.Fill(fresh);
  ASSERT_EQ(m_station.sent.size(), 2u);
  EXPECT_EQ(Field(m_station.sent[0].text, 32), "150");
  EXPECT_EQ(Field(m_station.sent[0].text, 31), "10.01");
  // What stays open after the slice: 500 - 150 is 350.
  EXPECT_EQ(Field(m_station.sent[0].text, 151), "350");
}

TEST_F(BookDeskActionsTest, ForwardOpensOneOrderAndSendsSeveralOfOneKind) {
  BookOrder &stock = FilledOrder(5);
  Send(Fix(Key(6), "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"10\" 59=\"0\" 528=\"A\""));
  Send(Fix(Key(6), "35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"500\" 5358=\"JOE_DSK\""));
  BookOrder &open = *m_model.FindOrder(Key(6));
  // One selected order is handed to its window and nothing is forwarded.
  m_actions.ForwardToMarket({&stock});
  EXPECT_EQ(opened, std::vector<std::string>{stock.Name()});
  EXPECT_TRUE(forwarded.empty());

  m_actions.ForwardToMarket({&stock, &open});
  // Plain stock orders get every named route, the cross destinations included; just the alias
  // without a name is missing.
  EXPECT_EQ(askedRoutes, (std::vector<std::string>{"NYSE", "Cross", "Ruza"}));
  EXPECT_EQ(askedInitial, "DEFAULT");
  ASSERT_EQ(forwarded.size(), 2u);
  // Singles go in the order of selection, so entry 1 is the open order.
  const BookForwardFields &fields = forwarded[1].second;
  EXPECT_EQ(forwarded[1].first, open.Name());
  EXPECT_EQ(fields.destination, "NYSE");
  EXPECT_EQ(fields.branch, "DSK");
  EXPECT_EQ(fields.account, "STKCUST");
  EXPECT_EQ(fields.stationId, "7");
  EXPECT_EQ(fields.crossId, "");
  // An agency order names itself while it is open; a filled one names nothing.
  ASSERT_EQ(ViewOf(open).Capacity(), 1);
  EXPECT_EQ(fields.customerExtra, "R-ABC-6");
  EXPECT_EQ(forwarded[0].second.customerExtra, "");

  forwarded.clear();
  // Turns one of the two into an option, which makes the kinds 2 and 3 meet in one command.
  options.insert(open.Name());
  m_actions.ForwardToMarket({&stock, &open});
  EXPECT_EQ(errors, std::vector<std::string>{"Stock, Option and/Or Cross orders are selected.  Orders NOT forwarded.  "
                                             "Please send the respective orders separately."});
  EXPECT_TRUE(forwarded.empty());
}

TEST_F(BookDeskActionsTest, ForwardSendsACrossOnceWithOneNewGroupId) {
  // Both legs carry the same text in tag 11000 and arrive in one cross message; the check on the
  // partner below confirms that the model paired them.
  const std::string cross = "<Cross MTy=\"N\"><Legs>" +
                            Fix(Key(20), "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"100\" 40=\"1\" 11000=\"S-9 G-CAAB\"") +
                            Fix(Key(21), "35=\"D\" 54=\"2\" 55=\"IBM\" 38=\"100\" 40=\"1\" 11000=\"S-9 G-CAAB\"") +
                            "</Legs></Cross>";
  m_model.OnBookData(cross, &m_header);
  BookOrder *buy = m_model.FindOrder(Key(20));
  BookOrder *sell = m_model.FindOrder(Key(21));
  ASSERT_TRUE(buy && sell);
  ASSERT_EQ(m_model.CrossPairs().FindBookCrossPartner(*buy), sell);
  // The sell leg is selected first on purpose. The buy leg still goes first, as the book's leg
  // order decides.
  m_actions.ForwardToMarket({sell, buy});
  EXPECT_EQ(askedInitial, "RUZA");
  // Only the destinations that take stock crosses.
  EXPECT_EQ(askedRoutes, (std::vector<std::string>{"Cross", "Ruza"}));
  // Selecting both legs must not send the cross twice, which would make four entries.
  ASSERT_EQ(forwarded.size(), 2u);
  EXPECT_EQ(forwarded[0].first, buy->Name());
  EXPECT_EQ(forwarded[1].first, sell->Name());
  EXPECT_EQ(forwarded[0].second.crossId, "C1");
  EXPECT_EQ(forwarded[1].second.crossId, "C1");

  // Cancelled route box: nothing goes.
  forwarded.clear();
  // Without a route the command ends before a group id is made.
  chosenRoute.reset();
  m_actions.ForwardToMarket({sell, buy});
  EXPECT_TRUE(forwarded.empty());
}

TEST(BookDeskForwardItems, JoinedByBlanksAndNeverCut) {
  EXPECT_EQ(JoinBookForwardItems({"R-ABC-1", "RO-DSK-2", "RT-0.01"}), "R-ABC-1 RO-DSK-2 RT-0.01");
  EXPECT_EQ(JoinBookForwardItems({"RT-0.01"}), "RT-0.01");
  const std::string long90(90, 'x');
  // The middle item would make 90 + 1 + 7 = 98 characters and is dropped whole; the last makes 90
  // + 1 + 4 = 95 and is still taken.
  EXPECT_EQ(JoinBookForwardItems({long90, "R-ABC-1", "RT-1"}), long90 + " RT-1");
}

TEST_F(BookDeskActionsTest, FreeformOutSendsWhatTheDialogTook) {
  // The first call finds no cancel, as when the dialog is closed, and must send nothing.
  m_actions.FreeformOut();
  EXPECT_TRUE(m_station.sent.empty());
  freeform = BookFreeformCancel{"XYZ", 42, "", 2026, 12, 17, "DAY", "C", "BUY", "500", "IBM", "MKT", "0", "BOOK2"};
  m_actions.FreeformOut();
  ASSERT_EQ(m_station.sent.size(), 2u);
  EXPECT_EQ(m_station.sent[0].destination, "XYZ;HOME");
  // The trader's name comes from the forward host and not from the dialog's fields.
  EXPECT_EQ(Field(m_station.sent[0].text, 116), "Joe");
}

} // namespace
} // namespace qel
