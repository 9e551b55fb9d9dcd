// The reject pop-up rules: fresh rejects only (the router's clock skew
// counted), the warning that pops up whatever the setting, only the trader's
// own accounts, one locate window at most for an in-house account, and the
// plain box where no locate window can be shown.
#include "app/document/commands/RejectPopups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/BasketLists.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/OrderUpdateFanOut.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/testing/RecordingApplierHooks.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/DateLetters.h"
#include "platform/ui/kernel/Prompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// One second in the 100-ns units of the router's stamps.
constexpr int64_t kRejectPopupsSecond = 10'000'000;
constexpr plat::FileTime kLatest = 1'000'000 * kRejectPopupsSecond;
// Not zero, so that a rule which forgot the skew would fail: the reject of 299 s would count as
// 306 s old and not pop up.
constexpr int64_t kSkew = 7 * kRejectPopupsSecond;

// A window port with the reject-with-locate kind, which, as the real row
// does, replaces the window still open.
class FakeRejectWindows : public FakeDocumentWindows {
public:
  // Records requests for the locate window and passes other kinds on to the base fake.
  void OpenCall(const WindowCall &call) override {
    const RejectWithLocateArgs *args = call.RequestOf(kRejectWithLocateKind);
    if (!args)
      return FakeDocumentWindows::OpenCall(call);
    // The call stays unmarked, which the caller sees as a window that did not open.
    if (!fills)
      return;
    shown.push_back(*args);
    // Set to 1 and not counted up, because a new locate window takes the place of the old one.
    open = 1;
    call.Mark(true);
  }
  bool fills = true;
  int open = 0;
  std::vector<RejectWithLocateArgs> shown;
};

class RejectPopupsTest : public ::testing::Test {
protected:
  // The functions read the fixture's members when called, so a test can change a setting after
  // building the object. The object must not outlive the fixture.
  RejectPopups Popups() {
    return RejectPopups(RejectPopupReads{
        .showRejPopUp = [this] { return showRejPopUp; },
        .showLocateOnReject = [this] { return showLocate; },
        .latestRouterMessageTime = [] { return kLatest; },
        .clockSkew = [] { return kSkew; },
        .isMyCustomer = [this](const std::string &account) { return customers.count(account) != 0; },
        .isMyAllocationAccount = [this](const std::string &account) { return allocations.count(account) != 0; },
        .inHouse = [this](const std::string &account) -> const bool * {
          // Hands out addresses of fixture members, as the real read points into a customer
          // record. HOUSE is in-house, CUST is not, and any other account has no record.
          if (account == "HOUSE")
            return &yes;
          if (account == "CUST")
            return &no;
          return nullptr;
        },
        .notifier = [this] { return static_cast<UserNotifier *>(&notifier); },
        .windows = [this] { return static_cast<DocumentWindows *>(&windows); }});
  }
  // A reject stamped the given seconds before the latest router message
  // (on the router's clock).
  static RejectPopupArgs Reject(const std::string &text, const std::string &account, int64_t secondsOld,
                                bool allowLocate = true) {
    // The skew is taken off here as the rule takes it off, so the computed age is exactly
    // secondsOld.
    return {.text = text,
            .account = account,
            .time = kLatest - kSkew - secondsOld * kRejectPopupsSecond,
            .symbol = "IBM",
            .quantity = 300,
            .allowLocate = allowLocate};
  }

  dov::ScopedBugOut bugOut;
  bool showRejPopUp = true;
  bool showLocate = true;
  // NOREC is the trader's customer but has no record, which keeps the two questions apart.
  std::set<std::string> customers = {"CUST", "HOUSE", "NOREC"};
  std::set<std::string> allocations = {"ALLOC"};
  const bool yes = true;
  const bool no = false;
  FakeUserNotifier notifier;
  FakeRejectWindows windows;
};

TEST_F(RejectPopupsTest, WhoseRejectPopsUpAndWhere) {
  using Shown = RejectPopups::Shown;
  struct Case {
    const char *name;
    bool showRejPopUp;
    bool showLocate;
    RejectPopupArgs reject;
    Shown shown;
  };
  // Each row differs from a plain fresh reject of an own customer in the condition it names. The
  // rows of 299 s and 301 s stand on either side of the 300 s limit, and the last stamp overflows
  // the age subtraction. The OTHER row carries the warning marker to show that it does not
  // override the account check.
  const Case cases[] = {
      {"fresh, own customer", true, true, Reject("REJ: no", "CUST", 10), Shown::kBox},
      {"299 s old", true, true, Reject("REJ: no", "CUST", 299), Shown::kBox},
      {"301 s old, replayed", true, true, Reject("REJ: no", "CUST", 301), Shown::kNothing},
      {"allocation account", true, true, Reject("REJ: no", "ALLOC", 10), Shown::kBox},
      {"not the trader's account", true, true, Reject("REJ-WARNING x", "OTHER", 10), Shown::kNothing},
      {"pop-ups off", false, true, Reject("REJ: no", "CUST", 10), Shown::kNothing},
      {"pop-ups off, warning", false, true, Reject("REJ-WARNING: late", "CUST", 10), Shown::kBox},
      {"in-house offers the locate", true, true, Reject("REJ: no borrow", "HOUSE", 10), Shown::kLocateWindow},
      {"in-house, locate not allowed by the caller", true, true, Reject("REJ", "HOUSE", 10, false), Shown::kBox},
      {"in-house, locate setting off", true, false, Reject("REJ", "HOUSE", 10), Shown::kBox},
      {"customer without a record", true, true, Reject("REJ", "NOREC", 10), Shown::kBox},
      {"stamp beyond any age", true, true, RejectPopupArgs{.text = "REJ", .account = "CUST", .time = INT64_MIN},
       Shown::kNothing},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh records for each row, since the counts below are exact.
    notifier = {};
    windows.shown.clear();
    windows.destroyed.clear();
    showRejPopUp = c.showRejPopUp;
    showLocate = c.showLocate;
    // The object is built anew for each row, so nothing carries over from the one before.
    EXPECT_EQ(Popups().ShowRejectPopup(c.reject), c.shown);
    const bool box = c.shown == Shown::kBox;
    ASSERT_EQ(notifier.boxes.size(), box ? 1u : 0u);
    if (box) {
      EXPECT_EQ(notifier.boxes[0].caption, "Reject");
      EXPECT_EQ(notifier.boxes[0].text, c.reject.text);
      // The earlier window is closed by title even when none is open.
      EXPECT_EQ(windows.destroyed, std::vector<std::string>{"Reject"});
    }
    EXPECT_EQ(windows.shown.size(), c.shown == Shown::kLocateWindow ? 1u : 0u);
    // Box and locate window each play one sound, and a suppressed reject plays none.
    EXPECT_EQ(notifier.sounds.size(), c.shown == Shown::kNothing ? 0u : 1u);
  }
}

TEST_F(RejectPopupsTest, TwoRejectsOfAnInHouseAccountLeaveOneLocateWindow) {
  RejectPopups popups = Popups();
  popups.ShowRejectPopup(Reject("REJ: first", "HOUSE", 5));
  popups.ShowRejectPopup(Reject("REJ: second", "HOUSE", 4));
  EXPECT_EQ(windows.open, 1);
  // Both requests reached the port, and the second must be the one that remains, with all its
  // fields.
  ASSERT_EQ(windows.shown.size(), 2u);
  EXPECT_EQ(windows.shown.back(), (RejectWithLocateArgs{.text = "REJ: second",
                                                        .title = "Reject",
                                                        .button = "See Msgs tab for Details",
                                                        .account = "HOUSE",
                                                        .symbol = "IBM",
                                                        .quantity = 300}));
  EXPECT_TRUE(notifier.boxes.empty());
}

TEST_F(RejectPopupsTest, WithoutALocateWindowThePlainBoxTellsTheTrader) {
  // The account still qualifies for the locate window, but the port does not open it.
  windows.fills = false;
  EXPECT_EQ(Popups().ShowRejectPopup(Reject("REJ: no borrow", "HOUSE", 10)), RejectPopups::Shown::kBox);
  ASSERT_EQ(notifier.boxes.size(), 1u);
  EXPECT_EQ(notifier.boxes[0].caption, "Reject");
}

TEST_F(RejectPopupsTest, TheRoutersTextIsNeverAFormat) {
  // A text full of conversions is shown and logged as it came.
  const std::string text = "REJ %s%s%n %d %x";
  EXPECT_EQ(Popups().ShowRejectPopup(Reject(text, "CUST", 1)), RejectPopups::Shown::kBox);
  ASSERT_EQ(notifier.boxes.size(), 1u);
  EXPECT_EQ(notifier.boxes[0].text, text);
}

TEST(RejectPopupsDocumentTest, TheAppliersRejectHookReachesThePopUp) {
  testkit::StationEnv env;
  FakeDocumentPorts ports;
  CBarDoc doc;
  doc.Side().SetPorts(ports.Ports());
  doc.Session().SetBranch("AB");
  doc.Session().SetTraderName("TR1");
  // Makes ACC1 the trader's own account; ACC9 is not in the list and stays someone else's.
  doc.OnTraderCustomerListMessage("TC_LCL_MSG AB TR1 ACC1");
  OrderAppliers *appliers = doc.Modules().Find<OrderAppliers>();
  ASSERT_NE(appliers, nullptr);

  // Goes through the appliers' own outlet, so the relay added in Connect is tested and not just
  // the rules. The stamp 0 passes the age check here, as the box below shows.
  appliers->HookRoles().outlets.ShowRejectPopup("REJ-WARNING: price", "ACC1", 0, "IBM", 100, true);
  appliers->HookRoles().outlets.ShowRejectPopup("REJ: someone else's", "ACC9", 0, "IBM", 100, true);
  ASSERT_EQ(ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(ports.notifier.boxes[0].caption, "Reject");
  EXPECT_EQ(ports.notifier.boxes[0].text, "REJ-WARNING: price");

  // The document's own operation is the same pop-up.
  ports.notifier.openTitles.clear();
  // This call reaches the pop-up without the appliers' outlet. A second box shows that the path
  // works for an ordinary reject as well as for a warning.
  doc.ShowRejectPopup("REJ: no", "ACC1", 0, "IBM", 100, false);
  ASSERT_EQ(ports.notifier.boxes.size(), 2u);
  EXPECT_EQ(ports.notifier.boxes[1].text, "REJ: no");
  // The rest of the hooks still answer as before.
  EXPECT_TRUE(appliers->HookRoles().accounts.IsMyBranch("AB"));
}

// Hooks an area or a test adds join the document's own, never replace them:
// the added ones hear of the fill and the reject, and the fan-out's blotter
// and basket slots and the reject pop-up still get theirs.
TEST(RejectPopupsDocumentTest, AddedHooksRunBesideTheDocumentsOwn) {
  testkit::StationEnv env;
  FakeDocumentPorts ports;
  CBarDoc doc;
  doc.Side().SetPorts(ports.Ports());
  doc.Session().SetBranch("AB");
  doc.Session().SetTraderName("TR1");
  doc.OnTraderCustomerListMessage("TC_LCL_MSG AB TR1 ACC1");
  OrderUpdateFanOut *fanOut = doc.Modules().Find<OrderUpdateFanOut>();
  ASSERT_NE(fanOut, nullptr);
  // One object plays both the blotter and the basket side and writes to one log, so the checks
  // below count entries by their text.
  struct Slots : BlotterOrderFollower, BasketCollectionPort {
    void AddOrder(DotOrder &) override { log.push_back("blotter add"); }
    void OnOrderUpdate(DotOrder &, const OrderGroupFacts &) override { log.push_back("blotter update"); }
    bool HasBasketID(const std::string &, const std::string &, const std::string &) const override { return false; }
    void FindOrLoadForOrder(DotOrder &) override { log.push_back("basket"); }
    std::vector<std::string> log;
  } slots;
  fanOut->Slots().SetBlotter(&slots);
  fanOut->Slots().SetBaskets(&slots);
  RecordingApplierHooks added;
  doc.Side().AddApplierHooks(added);
  doc.Side().AddApplierHooks(added); // once is enough

  // Feeds one order message to the appliers. The fixed fields describe a limit order to buy 200
  // IBM at 20; the caller adds the message type, the account and the order id. The header's date
  // agrees with the date in field 60.
  const auto apply = [&doc](const std::string &fields) {
    dov::RouterMessageHeader header;
    header.queue_name = "ORDERS";
    header.year = 26;
    header.month = 12;
    header.day = 14;
    header.hour = 10;
    header.type = 'X';
    doc.Appliers().ParseDovFix("<DOVFIX 54=\"1\" 38=\"200\" 55=\"IBM\" 40=\"2\" 44=\"20\" 59=\"0\" "
                               "116=\"TR1\" 60=\"20261214-10:00:00\" " +
                                   fields + "/>",
                               header, 0);
  };
  // The first order is of basket AD, the second of the trader's own account.
  const std::string first = "115=\"ACC1.X.AD\" 11=\"" + dov::EncodeDateLetters(2026, 12, 14) + "-AB-1\" ";
  const std::string second = "115=\"ACC1\" 11=\"" + dov::EncodeDateLetters(2026, 12, 14) + "-AB-2\" ";
  // The new order, its acknowledgement and a partial fill of 100 out of 200 at 20. All three carry
  // the same id in field 11, so they belong to one order.
  apply(first + "35=\"D\"");
  apply(first + "35=\"8\" 150=\"0\" 39=\"0\"");
  apply(first + "35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"20\" 17=\"E1\"");
  apply(second + "35=\"D\"");
  // Execution type and order status 8 mean rejected, and field 58 carries the text that the pop-up
  // shows.
  apply(second + "35=\"8\" 150=\"8\" 39=\"8\" 58=\"REJ-WARNING NO\"");

  // Five messages make two orders, because the reports update the order with their id instead of
  // adding another.
  ASSERT_EQ(doc.Desk().MainOrders().GetOrderCount(), 2);
  EXPECT_EQ(added.executions.size(), 1u) << "the fill";
  ASSERT_EQ(added.rejectPopups.size(), 1u) << "the reject";
  // At least one update for each of the five messages; the exact number is left open.
  EXPECT_GE(added.updates.size(), 5u);
  // The second order's account names no basket, so its two messages add nothing to this count.
  EXPECT_EQ(std::count(slots.log.begin(), slots.log.end(), "basket"), 3) << "the basket order's three updates";
  EXPECT_NE(std::find(slots.log.begin(), slots.log.end(), "blotter add"), slots.log.end());
  EXPECT_NE(std::find(slots.log.begin(), slots.log.end(), "blotter update"), slots.log.end());
  // The added hooks heard the reject too, yet the document's own relay still showed its box, and
  // showed it once.
  ASSERT_EQ(ports.notifier.boxes.size(), 1u) << "the document's reject pop-up";
  EXPECT_EQ(ports.notifier.boxes[0].caption, "Reject");

  // Gone, it hears nothing more; the document goes on.
  doc.Side().RemoveApplierHooks(added);
  // Remembers the count after the removal, so that the next fill can show that no further update
  // arrives.
  const size_t heard = added.updates.size();
  // A second partial fill with a new execution id, E2, so it is not a repeat of the first.
  apply(first + "35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"20\" 17=\"E2\"");
  EXPECT_EQ(added.updates.size(), heard);
  // The slots object is declared after the document and so is destroyed before it; the fan-out
  // must let go of it first.
  fanOut->Slots().SetBlotter(nullptr);
  fanOut->Slots().SetBaskets(nullptr);
}

} // namespace
} // namespace qel
