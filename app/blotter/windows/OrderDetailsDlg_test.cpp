#include "app/blotter/windows/OrderDetailsDlg.h"

#include <gtest/gtest.h>

#include <map>

#include "app/orders/OrderDetails.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class StandInOrder : public COrderDetails {
public:
  std::string GetRoute() override { return "NYSE"; }
  int32_t GetDateYyyymmdd() override { return 20240307; }
  int32_t GetDateNumber() override { return 1240307; }
  int32_t GetYear() override { return year; }
  void SetYear(int32_t y) override { year = y; }
  int32_t GetFullYear() override { return 2024; }
  int32_t GetMonth() override { return 3; }
  void SetMonth(int32_t) override {}
  int32_t GetDay() override { return 7; }
  void SetDay(int32_t) override {}
  std::string GetBranch() override { return "ABC"; }
  int32_t GetSequence() override { return 42; }
  std::string GetSide() override { return "BUY"; }
  int32_t GetQuantity() override { return 500; }
  std::string GetSymbol() override { return "XYZ"; }
  std::string GetPriceText() override { return "10.25"; }
  std::string GetTimeInForce() override { return "DAY"; }
  char GetInstrumentLetter() override { return letter; }
  int32_t GetAttachedEntryCount() override { return static_cast<int32_t>(entries.size()); }
  const RouterMessageRef *GetAttachedEntry(int32_t i) override {
    return i >= 0 && i < GetAttachedEntryCount() ? &entries[static_cast<size_t>(i)] : nullptr;
  }
  void AddAttachedEntry(const RouterMessageRef *e) override {
    if (e)
      entries.push_back(*e);
  }
  void PurgeAttachedEntries() override {}

  int32_t year = 124;
  char letter = 'S';
  std::vector<RouterMessageRef> entries;
};

class StoredMessages : public OrderMessagesView {
public:
  std::optional<std::string> ReadRouterMessage(int32_t number) override {
    auto it = texts.find(number);
    if (it == texts.end())
      return std::nullopt;
    return it->second;
  }
  std::map<int32_t, std::string> texts;
};

TEST(OrderDetailsText, SummaryNamesTheKindOfEveryLetter) {
  const struct {
    char letter;
    int year;
    const char *summary;
  } cases[] = {
      {'S', 124, "ABC 42:  3/7/24 BUY STOCK 500 XYZ 10.25 DAY"},
      {'C', 24, "ABC 42:  3/7/24 BUY CALL 500 XYZ 10.25 DAY"},
      {'P', 2009, "ABC 42:  3/7/9 BUY PUT 500 XYZ 10.25 DAY"},
      {'B', 124, "ABC 42:  3/7/24 BUY BOND 500 XYZ 10.25 DAY"},
      {'$', 124, "ABC 42:  3/7/24 BUY FX 500 XYZ 10.25 DAY"},
      {'M', 124, "ABC 42:  3/7/24 BUY SPREAD 500 XYZ 10.25 DAY"},
      {'X', 124, "ABC 42:  3/7/24 BUY CROSS 500 XYZ 10.25 DAY"},
      {'?', 124, "ABC 42:  3/7/24 BUY STOCK 500 XYZ 10.25 DAY"},
  };
  for (const auto &c : cases) {
    StandInOrder order;
    order.letter = c.letter;
    order.year = c.year;
    EXPECT_EQ(orderdetails::SummaryText(order), c.summary) << c.letter;
  }
}

TEST(OrderDetailsText, WrappingCutsLongLinesAtTheFirstBlankFromTheSeventiethCharacter) {
  const std::string noBlank(200, 'a');
  const std::string blankAt90 = std::string(90, 'b') + " " + std::string(109, 'c');
  const std::string earlyBlank = std::string(20, 'd') + " " + std::string(179, 'e'); // blank before the 70th only
  const std::string shortLine = std::string(69, 'f') + " " + "g";                    // under the limit
  const std::string twice = std::string(80, 'h') + " " + std::string(80, 'i') + " " + std::string(80, 'j');
  const struct {
    std::string text;
    size_t limit;
    std::vector<std::string> lines;
  } cases[] = {
      {noBlank, 150, {noBlank}},
      {blankAt90, 150, {std::string(90, 'b'), " " + std::string(109, 'c')}},
      {earlyBlank, 150, {earlyBlank}},
      {shortLine, 75, {shortLine}},
      {twice, 75, {std::string(80, 'h'), " " + std::string(80, 'i'), " " + std::string(80, 'j')}},
      {"one\ntwo\r\nthree", 150, {"one\n", "two\r\n", "three"}},
      {"", 150, {}},
  };
  for (const auto &c : cases) {
    std::vector<std::string> got;
    for (const auto &group : orderdetails::WrapMessage(c.text, c.limit, 100, orderdetails::kBlack, 4))
      got.insert(got.end(), group.lines.begin(), group.lines.end());
    EXPECT_EQ(got, c.lines) << c.text.substr(0, 30);
  }
}

TEST(OrderDetailsText, LongMessagesSpreadOverItemsOfAtMost255Pixels) {
  // 16 + 4 pixels a line: 12 lines an item.
  EXPECT_EQ(orderdetails::LinesPerItem(16, 4), 12);
  EXPECT_EQ(orderdetails::LinesPerItem(16, 0), 15);
  EXPECT_EQ(orderdetails::LinesPerItem(300, 0), 1);
  std::string text;
  for (int i = 0; i < 30; ++i)
    text += "line " + std::to_string(i) + "\n";
  const auto groups = orderdetails::WrapMessage(text, 150, 12, orderdetails::kBlue, 4);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].lines.size(), 12u);
  EXPECT_EQ(groups[2].lines.size(), 6u);
  EXPECT_EQ(groups[2].lines.front(), "line 24\n");
  for (const auto &group : groups)
    EXPECT_LE(static_cast<int>(group.lines.size()) * (16 + group.spacing), 255);
}

TEST(OrderDetailsText, TagListingOrdersTagsAndNamesTheDestinationOfNewOrders) {
  const struct {
    std::string text;
    std::vector<std::string> lines; // every line after the head
    std::string head;
  } cases[] = {
      {"DEST D\r\n38=100\x01"
       "35=D\x01"
       "11=ABC-1\x01"
       "55=XYZ\x01"
       "60=20240307-14:30:05\x01"
       "11000=EXTRA\x01",
       {"   11 = ABC-1", "   35 = D", "   38 = 100", "   55 = XYZ", "   60 = 20240307-14:30:05", "11000 = EXTRA",
        "DEST = NYSE"},
       "DEST D\r\n"},
      {"35=8\x01"
       "11=ABC-2\x01"
       "60=20240307-14:30:05\x01"
       "150=2\x01",
       {"   11 = ABC-2", "   35 = 8", "   60 = 20240307-14:30:05", "  150 = 2", "11000 = "},
       ""},
  };
  for (const auto &c : cases) {
    const auto groups = orderdetails::TagListing(c.text, "NYSE", 16);
    ASSERT_FALSE(groups.empty()) << c.text;
    std::vector<std::string> got;
    size_t first = 0;
    if (!c.head.empty()) {
      EXPECT_EQ(groups[0].lines, std::vector<std::string>{c.head});
      first = 1;
    }
    for (size_t i = first; i < groups.size(); ++i) {
      EXPECT_EQ(groups[i].color, orderdetails::kOlive);
      EXPECT_EQ(groups[i].spacing, 0);
      got.insert(got.end(), groups[i].lines.begin(), groups[i].lines.end());
    }
    EXPECT_EQ(got, c.lines);
  }
}

TEST(OrderDetailsText, MessagesTakeTheirColourLimitAndSpacingFromTheirKind) {
  StandInOrder order;
  StoredMessages store;
  const std::string longLine = std::string(80, 'x') + " tail";
  store.texts = {{1, "new order"}, {2, longLine}, {3, "<Allocation " + longLine}, {4, "filled"}, {5, "plain"}};
  order.entries = {{1, 'O', 0, {}}, {2, 'X', 0, {}}, {3, 'X', 0, {}},
                   {4, 'E', 1, {}}, {5, 'E', 0, {}}, {9, 'E', 0, {}}};
  const auto groups = orderdetails::BuildLineGroups(order, store, 16, false);
  // Each message and its separator; the long line of the dialect message is
  // cut at 75, the allocation keeps it (150) and has no spacing; an unread
  // message is an empty text.
  ASSERT_EQ(groups.size(), 11u);
  EXPECT_EQ(groups[0], (DetailsLineGroup{{"new order"}, orderdetails::kBlue, false, 4}));
  EXPECT_TRUE(groups[1].separator);
  EXPECT_EQ(groups[2].lines, (std::vector<std::string>{std::string(80, 'x'), " tail"}));
  EXPECT_EQ(groups[4], (DetailsLineGroup{{"<Allocation " + longLine}, orderdetails::kBlack, false, 0}));
  EXPECT_EQ(groups[6].color, orderdetails::kGreen);
  EXPECT_EQ(groups[8].color, orderdetails::kBlack);
  EXPECT_TRUE(groups[10].separator); // the unread message shows nothing
  EXPECT_EQ(orderdetails::CopyText({groups[0], groups[1], groups[2]}),
            "new order\r\n\r\n" + std::string(80, 'x') + "\r\n tail\r\n");
}

TEST(OrderDetailsText, ItemsArePaintedOneBelowTheOtherWithSeparators) {
  const std::vector<DetailsLineGroup> groups = {
      {{"one\n", "two\r\n"}, orderdetails::kBlue, false, 4},
      {{}, orderdetails::kSeparatorGrey, true, 0},
      {{"three"}, orderdetails::kOlive, false, 0},
  };
  const plat::DrawList list = orderdetails::PaintItems(groups, 16, 300);
  ASSERT_EQ(list.items.size(), 5u); // the ground, two lines, the separator, one line
  EXPECT_EQ(list.items[1].rect, (plat::Rect{4, 1, 296, 17}));
  EXPECT_EQ(list.items[1].text, "one");
  EXPECT_EQ(list.items[1].text_color, orderdetails::kBlue);
  EXPECT_EQ(list.items[2].rect, (plat::Rect{4, 21, 296, 37}));
  EXPECT_EQ(list.items[2].text, "two");
  EXPECT_EQ(list.items[3].rect, (plat::Rect{0, 40, 300, 41}));
  EXPECT_EQ(list.items[3].fill, orderdetails::kSeparatorGrey);
  EXPECT_EQ(list.items[4].rect, (plat::Rect{4, 42, 296, 58}));
  EXPECT_EQ(list.items[4].text_color, orderdetails::kOlive);
}

TEST(OrderDetailsText, ARectangleOffTheScreenIsMovedOntoIt) {
  const plat::Size screen{1024, 768};
  const struct {
    plat::Rect in, out;
  } cases[] = {
      {{10, 20, 410, 320}, {10, 20, 410, 320}},
      {{5000, 4000, 5400, 4300}, {624, 468, 1024, 768}},
      {{-300, -50, 100, 250}, {0, 0, 400, 300}},
      {{900, 10, 1300, 310}, {624, 10, 1024, 310}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(orderdetails::MoveOntoScreen(c.in, screen), c.out);
}

class OrderDetailsWindowTest : public ::testing::Test {
protected:
  OrderDetailsWindowTest() {
    fakes.services.SetLoop(&loop);
    order.entries = {{1, 'O', 0, {}}, {2, 'E', 0, {}}};
    store.texts = {{1, "new order"}, {2, "filled 500"}};
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  StandInOrder order;
  StoredMessages store;
  OrderDetailsWindows windows;
  WindowContext context = WindowContext(fakes.services).Offer<OrderMessagesView>(&store);
};

TEST_F(OrderDetailsWindowTest, OpensTitledWithTheSummaryAndRaisesTheOpenWindowOnTheSecondAsk) {
  EXPECT_EQ(COrderDetailsDlg::FormatSummary(nullptr, context, windows), nullptr);
  WindowContext noStore{fakes.services};
  EXPECT_EQ(COrderDetailsDlg::FormatSummary(&order, noStore, windows), nullptr);

  COrderDetailsDlg *first = COrderDetailsDlg::FormatSummary(&order, context, windows);
  ASSERT_NE(first, nullptr);
  plat::FakeSurface &s = *fakes.dialogs.OpenSurface(COrderDetailsDlg::kIdd);
  EXPECT_EQ(s.GetTitle(), "ABC 42:  3/7/24 BUY STOCK 500 XYZ 10.25 DAY");
  ASSERT_EQ(s.GetCount(COrderDetailsDlg::kList), 4);
  EXPECT_EQ(s.GetItemText(COrderDetailsDlg::kList, 2), "filled 500");

  EXPECT_EQ(COrderDetailsDlg::FormatSummary(&order, context, windows), first);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
  EXPECT_EQ(s.raised(), 1);

  fakes.keyboard.ctrl = true;
  s.PressKey('C');
  std::string copied;
  ASSERT_TRUE(fakes.clipboard.GetText(copied));
  EXPECT_EQ(copied, "new order\r\n\r\nfilled 500\r\n\r\n");
}

TEST_F(OrderDetailsWindowTest, AnOrderWithoutMessagesHasNothingToCopy) {
  order.entries.clear();
  ASSERT_NE(COrderDetailsDlg::FormatSummary(&order, context, windows), nullptr);
  plat::FakeSurface &s = *fakes.dialogs.OpenSurface(COrderDetailsDlg::kIdd);
  EXPECT_EQ(s.GetCount(COrderDetailsDlg::kList), 0);
  fakes.keyboard.ctrl = true;
  s.PressKey('C');
  EXPECT_EQ(fakes.prompt.last().text, "There are no order details to copy.");
}

TEST_F(OrderDetailsWindowTest, SecondWindowCascadesAndClosingSavesOnlyTheNormalPlacement) {
  dov::WriteIniString("Printer", "WndLeft", "100");
  dov::WriteIniString("Printer", "WndTop", "50");
  dov::WriteIniString("Printer", "WndWidth", "600");
  dov::WriteIniString("Printer", "WndHeight", "450");
  ASSERT_NE(COrderDetailsDlg::FormatSummary(&order, context, windows), nullptr);
  plat::FakeSurface &first = *fakes.dialogs.OpenSurface(COrderDetailsDlg::kIdd);
  EXPECT_EQ(first.GetWindowRect(), (plat::Rect{100, 50, 600, 450}));

  StandInOrder other;
  ASSERT_NE(COrderDetailsDlg::FormatSummary(&other, context, windows), nullptr);
  plat::FakeSurface &second = *fakes.dialogs.OpenSurface(COrderDetailsDlg::kIdd);
  const int caption = plat::GetSystemMetrics(plat::kSmCyCaption);
  EXPECT_EQ(second.GetWindowRect(), (plat::Rect{100 + caption, 50 + caption, 600 + caption, 450 + caption}));

  // A maximised window leaves the saved placement alone.
  second.ShowWindow(plat::kSwShowMaximized);
  second.CloseBox();
  EXPECT_EQ(dov::GetIniString("Printer", "WndLeft", ""), "100");
  EXPECT_EQ(windows.open().size(), 1u);
  first.CloseBox();
  EXPECT_TRUE(windows.open().empty());
  EXPECT_EQ(dov::GetIniString("Printer", "WndWidth", ""), "600");

  // A saved rectangle off the screen is moved onto it; a broken edge is refused.
  dov::WriteIniString("Printer", "WndLeft", "9000");
  dov::WriteIniString("Printer", "WndTop", "x");
  ASSERT_NE(COrderDetailsDlg::FormatSummary(&order, context, windows), nullptr);
  const plat::Rect r = fakes.dialogs.OpenSurface(COrderDetailsDlg::kIdd)->GetWindowRect();
  EXPECT_LE(r.right, plat::GetSystemMetrics(plat::kSmCxScreen));
  EXPECT_GE(r.left, 0);
}

} // namespace
} // namespace qel
