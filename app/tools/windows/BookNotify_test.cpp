/*
 * Drives the request pop-up against fakes: lists made-up requests, presses rows, picks menu
 * commands and checks what reached the desk, the host and the screen. The List helper stores each
 * request in a controller over the fake desk and then adds the row, so rows, menus and answers all
 * work from that stored request. Results are read back from logs: desk.sent and desk.rejects for
 * messages, host.asked for questions, host.street for calls to the frame. The logs grow as a test
 * runs, so a later step compares the whole log or a difference. Settings are written through the
 * ini functions.
 */
#include "app/tools/windows/BookNotify.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/testing/FakeBookNotifyDesk.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using testing_deskbook::BookNotifyFakeDesk;
using testing_deskbook::BookNotifyFakeOrder;
using testing_deskbook::BookNotifyField;
using testing_deskbook::BookNotifyRequest;
using testing_deskbook::K;

// Questions are answered from a queue the test fills, and each cross, order bar or option call
// leaves one line in street, so a test can compare both the calls and their order.
class BookNotifyTestHost : public BookNotifyWindowHost {
public:
  // viewOfAny starts as null and is dereferenced here, so a test must set it before the window
  // asks for the view of a book order.
  BookOrderView &ViewOf(BookOrder &) override { return *viewOfAny; }
  std::optional<std::string> AskText(const std::string &title, const std::string &prompt, const std::string &initial,
                                     int decimals, double maxValue) override {
    // The question is joined with bars so that one starts_with check covers title, prompt, initial
    // text and decimals. std::to_string prints the largest value with six decimals, 0.05 as
    // 0.050000.
    asked.push_back(title + "|" + prompt + "|" + initial + "|" + std::to_string(decimals) + "|" +
                    std::to_string(maxValue));
    // An empty queue counts as Escape, and so does a queued nullopt.
    if (answers.empty())
      return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void OpenCrossOrder(BookOrderView &first, BookOrderView *second) override {
    street.push_back("cross " + first.Name() + " " + (second ? second->Name() : "-"));
  }
  void LoadOrderIntoOrderBar(BookOrderView &order) override { street.push_back("bar " + order.Name()); }
  void OpenOptionPointNClick(BookOrderView &order) override { street.push_back("option " + order.Name()); }
  void FocusOrderBar() override { street.push_back("focus"); }
  void ResetOrderBar() override { street.push_back("reset"); }

  BookOrderView *viewOfAny = nullptr;
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> asked;
  std::vector<std::string> street;
};

// Ids of the entries a menu offers (submenus flattened), greyed ones
// marked '-' and checked ones '*'.
std::vector<std::string> BookNotifyMenuIds(const std::vector<plat::PopupMenuItem> &menu) {
  // A submenu is replaced in place by its own entries; the id and marks of the entry that opens it
  // are dropped. The marks are added in a fixed order, so an entry both greyed and checked would
  // read 21130-*.
  std::vector<std::string> ids;
  for (const plat::PopupMenuItem &item : menu) {
    if (!item.popup.empty()) {
      for (const std::string &inner : BookNotifyMenuIds(item.popup))
        ids.push_back(inner);
      continue;
    }
    // Id 0 stands for no command, so such entries are left out.
    if (item.id == 0)
      continue;
    std::string id = std::to_string(item.id);
    if (item.grayed)
      id += "-";
    if (item.checked)
      id += "*";
    ids.push_back(id);
  }
  return ids;
}

class BookNotifyTest : public ::testing::Test {
protected:
  // The window already refers to fakes.services when this body runs; the loop is put in first so
  // that it is there when Create builds the window.
  BookNotifyTest() {
    fakes.services.SetLoop(&loop);
    window.Create(0);
  }
  plat::FakeSurface &Surface() { return *fakes.dialogs.OpenSurface(CBookNotify::kIdd); }
  // Lists a request as the book's intake would.
  void List(BookNotifyFakeOrder &order, const std::string &text, BookNotifyFakeOrder *replaced = nullptr) {
    // Field 11, the FIX ClOrdID, becomes the request's name. When replaced is given, its own
    // request must have been listed before, because the result of FindRequest is dereferenced for
    // its text.
    const BookRequest *request = controller.StoreRequest(order, text, BookNotifyField(text, 11), "BOOKRTR");
    window.AddItem(&order, request, replaced, replaced ? controller.FindRequest(replaced)->text : "", "09:35:12");
  }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < window.Rows().RowCount(); ++row)
      cells.push_back(window.Rows().CellText(row, column));
    return cells;
  }
  size_t Claims() const {
    // Messages of type L are counted over the whole life of the desk, so a test with several steps
    // has to subtract an earlier count.
    size_t claims = 0;
    for (const auto &sent : desk.sent)
      claims += sent.type == 'L' ? 1 : 0;
    return claims;
  }

  // Members are built in this order and torn down in reverse. The list needs the controller and
  // the desk, and the window is handed the services, the list and the host, so it has to stay
  // last.
  testkit::StationEnv env;
  plat::ManualLoop loop;
  plat::FakeWindowServices fakes;
  BookNotifyFakeDesk desk;
  QelBookController controller{desk};
  BookNotifyList list{controller, desk, desk};
  BookNotifyTestHost host;
  CBookNotify window{fakes.services, list, host};
};

TEST_F(BookNotifyTest, ARequestPopsTheWindowUpOnTopAndItsLastRowHidesIt) {
  plat::FakeSurface &s = Surface();
  EXPECT_FALSE(s.IsWindowVisible());
  EXPECT_TRUE(s.top_most());
  EXPECT_EQ(s.icon(), CBookNotify::kIcon);
  EXPECT_EQ(window.Rows().Columns().size(), static_cast<size_t>(kBookNotifyColumnCount));
  EXPECT_EQ(window.Rows().Columns()[kBookNotifyQuantity].align, plat::ColumnAlign::kRight);
  EXPECT_FALSE(window.Rows().HeaderLook().hide_grid);

  // This reference is used again after a later desk.Add, so the fake desk must keep its orders in
  // place.
  BookNotifyFakeOrder &order = desk.Add("ord1");
  List(order, BookNotifyRequest("D", "ord1"));
  EXPECT_TRUE(s.IsWindowVisible());
  // A cancel has a name of its own, cx1, and points at the order it cancels, ord1, so it gets a
  // row beside the order's row.
  List(order, BookNotifyRequest("F", "cx1", "100", "ord1"));
  List(order, BookNotifyRequest("D", "ord1")); // a name listed once
  EXPECT_EQ(Column(kBookNotifyRequestName), (std::vector<std::string>{K("ord1"), K("cx1")}));
  EXPECT_EQ(Column(kBookNotifyStatus), (std::vector<std::string>{"Pending New", "Pending Cancel"}));

  // Light green throughout; a cancel, a quantity or a price change in red;
  // a selected row in white.
  EXPECT_EQ(window.Rows().BackColor(), CBookNotify::kBackColor);
  EXPECT_EQ(window.Rows().CellLookOf(0, 0).back, CBookNotify::kBackColor);
  EXPECT_EQ(window.Rows().CellLookOf(0, 0).text, 0x000000u);
  EXPECT_EQ(window.Rows().CellLookOf(1, 3).text, CBookNotify::kAlertText);
  window.Rows().OnRowPress(1, true, 0);
  EXPECT_EQ(window.Rows().CellLookOf(1, 3).text, 0xFFFFFFu);

  // Enter and Escape do not close it; the close box only hides it.
  EXPECT_TRUE(window.PreTranslateMessage({plat::kWmKeyDown, plat::kVkEscape, CBookNotify::kList}));
  EXPECT_TRUE(window.PreTranslateMessage({plat::kWmKeyDown, plat::kVkReturn, CBookNotify::kList}));
  s.CloseBox();
  EXPECT_FALSE(s.IsWindowVisible());
  EXPECT_FALSE(s.destroyed());
  EXPECT_EQ(window.GetItemCount(), 2);

  // The window is hidden here, so this removal touches the rows alone. ord2 then brings it back,
  // and it must stay up until the second of the two remaining rows goes.
  window.RemoveItem(K("cx1"));
  EXPECT_EQ(Column(kBookNotifyRequestName), (std::vector<std::string>{K("ord1")}));
  List(desk.Add("ord2"), BookNotifyRequest("D", "ord2"));
  EXPECT_TRUE(s.IsWindowVisible());
  window.RemoveItem(K("ord1"));
  EXPECT_TRUE(s.IsWindowVisible());
  window.RemoveItem(K("ord2"));
  EXPECT_FALSE(s.IsWindowVisible());
  List(order, BookNotifyRequest("F", "cx1", "100", "ord1")); // removed, never back
  EXPECT_EQ(window.GetItemCount(), 0);
}

TEST_F(BookNotifyTest, TheMenuFollowsTheRowAndTheDefaults) {
  BookNotifyFakeOrder &stock = desk.Add("stk");
  BookNotifyFakeOrder &option = desk.Add("opt");
  option.texts.optionCurrencyOrMultileg = true;
  List(stock, BookNotifyRequest("D", "stk"));
  List(option, BookNotifyRequest("D", "opt"));
  List(stock, BookNotifyRequest("F", "cx", "100", "stk"));

  // Each case gives a row, the enable setting and the exact menu. Setting it to 0 greys 21241 and
  // 21229 but keeps them listed; the option row has no 21152, 21240 or 21241; the cancel row
  // starts with 21128 and ends with 21219.
  struct Case {
    int row;
    const char *enable;
    std::vector<std::string> ids;
  } cases[] = {
      {0, "1", {"21151", "21152", "21240", "21241", "21130*", "21132", "21231", "21229", "21145"}},
      {0, "0", {"21151", "21152", "21240", "21241-", "21130*", "21132", "21231", "21229-", "21145"}},
      {1, "1", {"21151", "21130*", "21132", "21231", "21229", "21145"}},
      {2, "1", {"21128", "21130*", "21132", "21231", "21229", "21145", "21219"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    // MenuFor must see the value written just before it, so the window may not keep an older copy
    // of this setting.
    dov::WriteIniString(CBookNotify::kName, "EnableRisklessRealtimeFill", c.enable);
    EXPECT_EQ(BookNotifyMenuIds(window.MenuFor(c.row)), c.ids);
  }
  // Written back as 0 or 1.
  dov::WriteIniString(CBookNotify::kName, "EnableRisklessRealtimeFill", "7");
  window.MenuFor(0);
  EXPECT_EQ(dov::GetIniString(CBookNotify::kName, "EnableRisklessRealtimeFill", ""), "1");

  // The defaults are picked from the menu and checked there.
  struct Default {
    int command;
    std::string checked;
  } defaults[] = {{kBookDefaultPrincipal, "21132*"},
                  {kBookDefaultRisklessRealtime, "21229*"},
                  {kBookDefaultRisklessManual, "21231*"},
                  {kBookDefaultAgency, "21130*"}};
  for (const Default &d : defaults) {
    SCOPED_TRACE(d.command);
    window.OnMenuCommand(d.command);
    // The text 21229* matches only while the real-time entry is enabled, which the 7 turned into 1
    // above ensures; with 0 it would carry a minus sign as well. Agency was checked from the start
    // and comes last, so its case shows the mark coming back.
    const std::vector<std::string> ids = BookNotifyMenuIds(window.MenuFor(0));
    EXPECT_NE(std::find(ids.begin(), ids.end(), d.checked), ids.end());
  }
}

TEST_F(BookNotifyTest, ARightClickAcceptsThroughTheMenuAndLoadsTheOrderBar) {
  BookNotifyFakeOrder &stock = desk.Add("stk");
  List(stock, BookNotifyRequest("D", "stk"));
  // One pick is queued: the first menu returns it, and the second, further down, finds none and
  // counts as dismissed.
  fakes.menus.picks = {kBookAcceptPrincipal};
  window.Rows().OnRowPress(0, false, 0);
  ASSERT_EQ(fakes.menus.shown.size(), 1u);
  EXPECT_EQ(stock.capacity, 2);
  EXPECT_EQ(Claims(), 1u);
  EXPECT_EQ(host.street, (std::vector<std::string>{"bar " + K("stk"), "focus"}));
  // The row stays until the book's intake removes it.
  EXPECT_EQ(window.GetItemCount(), 1);

  // Dismissed: nothing more.
  window.Rows().OnRowPress(0, false, 0);
  EXPECT_EQ(Claims(), 1u);
}

TEST_F(BookNotifyTest, AcceptingOneSideOfACrossOpensTheCrossWindowWithBoth) {
  BookNotifyFakeOrder &buy = desk.Add("xb");
  BookNotifyFakeOrder &sell = desk.Add("xs");
  for (BookNotifyFakeOrder *side : {&buy, &sell}) {
    side->texts.crossSide = true;
    side->texts.crossKey = "X1";
  }
  List(buy, BookNotifyRequest("D", "xb"));
  List(sell, BookNotifyRequest("D", "xs"));
  // Only the sell row is selected, yet both legs get claimed, because the shared cross key X1 ties
  // them. The selected leg is passed first and the other second.
  window.Rows().OnRowPress(1, true, 0);
  window.OnMenuCommand(kBookAcceptAgency);
  EXPECT_EQ(Claims(), 2u);
  EXPECT_EQ(host.street, (std::vector<std::string>{"cross " + K("xs") + " " + K("xb"), "focus"}));
}

TEST_F(BookNotifyTest, TheMarkupIsAskedAndOnlyZeroToFiveCentsAccepts) {
  // With these settings a double click accepts as riskless with a mark-up, so the window has to
  // ask for one. The 0.02 must turn up as the initial text of that question.
  dov::WriteIniString(CBookNotify::kName, "DefaultAccept", "3");
  dov::WriteIniString(CBookNotify::kName, "DefaultRisklessToRealtimeFill", "1");
  dov::WriteIniString("QelBook", "DefaultMarkup", "0.02");
  // Both ends of the range are valid: 0.05 and 0.00 are accepted, 0.06 is not. A mark-up of -1 is
  // what the order keeps when nothing was accepted.
  struct Case {
    std::optional<std::string> typed;
    bool accepted;
    double markup;
  } cases[] = {
      {"0.06", false, -1}, {"abc", false, -1}, {std::nullopt, false, -1}, {"0.05", true, 0.05}, {"0.00", true, 0}};
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed.value_or("Escape"));
    // Each case needs a fresh name, because a name is listed only once. Accepted and refused rows
    // both stay, so the new row is found at GetItemCount() - 1.
    const std::string name = "mu" + std::to_string(n++);
    BookNotifyFakeOrder &order = desk.Add(name);
    List(order, BookNotifyRequest("D", name));
    const size_t claims = Claims();
    host.answers = {c.typed};
    host.asked.clear();
    window.Rows().OnRowDoubleClick(window.GetItemCount() - 1, 0, false);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_TRUE(host.asked[0].starts_with("Mark-Up|Enter mark-up for selected orders, hit ESC to cancel order "
                                          "acceptance.  Valid range for markup is 0.00 - 0.05.|0.02|2|"));
    EXPECT_EQ(Claims() - claims, c.accepted ? 1u : 0u);
    EXPECT_EQ(order.capacity, c.accepted ? 3 : 0);
    EXPECT_EQ(order.markup, c.markup);
  }
  // The real-time riskless acceptance resets the order bar rather than
  // loading it.
  EXPECT_EQ(host.street.back(), "reset");
}

TEST_F(BookNotifyTest, RejectAsksAReasonAndYouAreOutAnswersTheCancel) {
  BookNotifyFakeOrder &order = desk.Add("ord1");
  List(order, BookNotifyRequest("D", "ord1"));
  List(order, BookNotifyRequest("F", "cx1", "100", "ord1"));

  window.OnMenuCommand(kBookReject); // nothing selected: nothing asked
  EXPECT_TRUE(host.asked.empty());
  window.Rows().OnRowPress(0, true, 0);
  window.OnMenuCommand(kBookReject); // Escape
  EXPECT_TRUE(desk.rejects.empty());
  host.answers = {std::string("no stock")};
  window.OnMenuCommand(kBookReject);
  // The Escape above was a question too, so the answered one is the second in the log.
  ASSERT_EQ(host.asked.size(), 2u);
  EXPECT_TRUE(host.asked[1].starts_with("Reject|Enter reject reason|Please call KTW for assistance|"));
  ASSERT_EQ(desk.rejects.size(), 1u);
  EXPECT_NE(desk.rejects[0].find("|no stock|"), std::string::npos);

  // Control adds the cancel to the selection; the new order's row stays selected, so the command
  // meets both kinds of row.
  window.Rows().OnRowPress(1, true, plat::kMkControl);
  window.OnMenuCommand(kBookYouAreOut);
  // The new order's row is skipped; the cancel gets its pending and its
  // canceled answer, each to the branch and the book.
  ASSERT_EQ(desk.sent.size(), 4u);
  // Entries 0 and 1 carry the pending answer to its two receivers, 2 and 3 the final one, so
  // checking 0 and 2 covers both texts. Field 58 is the FIX Text field.
  EXPECT_EQ(BookNotifyField(desk.sent[0].text, 58), "Cancel Pending");
  EXPECT_EQ(BookNotifyField(desk.sent[2].text, 58), "Canceled");
}

} // namespace
} // namespace qel
