/*
 * Runs the three quote panels against a fake surface and fake securities, then checks the draw
 * items, field rectangles, tips and listeners they leave behind. A test attaches a panel to the
 * one control, sets a symbol, edits the security's public fields and calls Change, which notifies
 * the listeners and runs the loop. Results are read back from the surface's draw list by item key,
 * or from the panel's fields where the layout matters. Attach comes before SetSymbol throughout,
 * and the panels are locals, so they go before the fixture's loop, securities and surface.
 */
#include "app/ui/controls/QuoteInfo.h"

#include <gtest/gtest.h>

#include "app/ui/controls/testing/FakeControlKitView.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/Pictures.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

constexpr int kPanel = 1826;
constexpr plat::ColorRef kBlack = plat::Rgb(0, 0, 0);
constexpr plat::ColorRef kBlue = plat::Rgb(0, 0, 255);
constexpr plat::ColorRef kRed = plat::Rgb(255, 0, 0);

// Built once and shared by each surface made here: a single static at the origin filling the 400
// by 60 dialog, so the control's coordinates and the dialog's agree.
const plat::DialogTemplate &PanelTemplate() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 9133;
    t.cx = 400;
    t.cy = 60;
    t.controls = {plat::Ctl(kPanel, plat::ControlKind::kStatic, "", 0, 0, 400, 60)};
    return t;
  }();
  return tmpl;
}

// Holds what a panel points at while it lives. The view only borrows the securities collection,
// and ibm points into it.
class QuotePanelTest : public ::testing::Test {
protected:
  QuotePanelTest() {
    // The loop is installed twice, as the process-wide one and in the fake services. The
    // destructor clears the process-wide pointer while the loop member still exists, so no later
    // test finds a dangling one.
    plat::SetLoop(&loop);
    fakes.services.SetLoop(&loop);
    view.securities = &securities;
    ibm = &securities.Add("IBM");
  }
  ~QuotePanelTest() override { plat::SetLoop(nullptr); }

  // The panel's item as the control shows it now.
  const plat::DrawItem &Item(int key) const {
    // A missing key fails the test but hands back an empty item, so the remaining checks run on
    // instead of reading through a null pointer.
    const plat::DrawItem *item = surface.control(kPanel).draw_list.Find(key);
    EXPECT_NE(item, nullptr) << "no item " << key;
    static const plat::DrawItem none;
    return item ? *item : none;
  }
  // Each field owns two draw items: its label under the even key 2 * field and its value under the
  // next odd one. Field 4 thus has its label at 8 and its value at 9.
  const plat::DrawItem &Value(int field) const { return Item(2 * field + 1); }
  // A quote change as the securities collection delivers it.
  void Change() {
    // The pending work has to run before anything is checked; until then the draw list may still
    // show the previous quote.
    ibm->OnChange();
    loop.RunPending();
  }
  const plat::FakeControl &Control() const { return surface.control(kPanel); }

  testkit::StationEnv env;
  plat::ManualLoop loop;
  plat::FakeWindowServices fakes;
  FakeSecuritiesOf<QuoteSecurity> securities;
  FakeControlKitView view;
  plat::FakeSurface surface{PanelTemplate()};
  QuoteSecurity *ibm = nullptr;
};

TEST_F(QuotePanelTest, FieldTextsAndColoursFollowTheQuote) {
  CQuoteInfo panel(&view);
  panel.Attach(surface, kPanel, &fakes.services);
  panel.SetSymbol("IBM");
  enum { kLast = 1, kBid = 2, kChg = 6, kBidSize = 7, kChgPct = 11, kVwap = 12, kVolume = 13, kEtb = 15, kSsr = 16 };
  struct Case {
    const char *name;
    double last, close;
    int field;
    const char *text;
    plat::ColorRef color;
  };
  // The colour compares last with close: above is blue, below is red, equal is black. A last of 0
  // is below 10.00, so it is red too. The percentage is the change over the close: 10.5 against
  // 10.00 gives 0.50 / 10.00, shown as +5.00%. With a close of 0 there is nothing to divide by,
  // and the text is NA%.
  const Case cases[] = {
      {"last above close", 10.05, 10.00, kLast, "10.05", kBlue},
      {"last below close", 9.95, 10.00, kLast, "9.95", kRed},
      {"no last", 0, 10.00, kLast, "0", kRed},
      {"last at close", 10.00, 10.00, kLast, "10", kBlack},
      {"change down a quarter", 9.75, 10.00, kChg, "-0.25", kRed},
      {"change up", 10.5, 10.00, kChg, "+0.50", kBlue},
      {"no change", 10.00, 10.00, kChg, "0", kBlack},
      {"percent up", 10.5, 10.00, kChgPct, "+5.00%", kBlue},
      {"percent down", 9.75, 10.00, kChgPct, "-2.50%", kRed},
      {"percent of no change", 10.00, 10.00, kChgPct, "_%", kBlack},
      {"percent without close", 10.00, 0, kChgPct, "NA%", kBlack},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ibm->last = c.last;
    ibm->close = c.close;
    Change();
    EXPECT_EQ(Value(c.field).text, c.text);
    EXPECT_EQ(Value(c.field).text_color, c.color);
  }
  // These fields do not depend on last against close, so one change covers them. Each has its own
  // format: two decimals for the bid, thousands separators for sizes, an underscore for a zero
  // volume and four rounded decimals for the average, 10.123456 becoming 10.1235.
  ibm->bid = 12.5;
  ibm->bidSize = 1234567;
  ibm->volume = 0;
  ibm->vwap = 10.123456;
  ibm->shortSaleRestricted = true;
  view.easyToBorrowSymbol = "IBM";
  Change();
  EXPECT_EQ(Value(kBid).text, "12.50");
  EXPECT_EQ(Value(kBidSize).text, "1,234,567");
  EXPECT_EQ(Value(kVolume).text, "_");
  EXPECT_EQ(Value(kVwap).text, "10.1235");
  EXPECT_EQ(Value(kEtb).text, "Yes");
  EXPECT_EQ(Value(kSsr).text, "Yes");
  // An even key is the label, here in grey whatever colour its value has.
  EXPECT_EQ(Item(2 * kBid).text, "B");
  EXPECT_EQ(Item(2 * kBid).text_color, plat::Rgb(128, 128, 128));
}

TEST_F(QuotePanelTest, TickFlagAndTierPictures) {
  CQuoteInfo panel(&view);
  panel.Attach(surface, kPanel, &fakes.services);
  panel.SetSymbol("IBM");
  enum { kTick = 0, kCurrency = 14, kTier = 17 };
  struct Case {
    const char *name;
    int tick;
    const char *currency;
    int tier;
    int tick_picture;
    plat::DrawPicture flag;
    const char *currency_text;
    const char *currency_tip;
    int tier_picture;
    const char *tier_label;
  };
  // Tick 0 maps to picture 2, 1 to picture 1 and 2 to picture 3; the values 7 and 255 fall back to
  // the blank picture 0. A currency with a flag shows the picture and no text, one without shows
  // its code. The blanks around GBX must be trimmed, or neither its flag nor its tip would match.
  const Case cases[] = {
      {"up, euro, caveat emptor", 0, "EUR", 99, 2, {plat::kPicFlagStrip, 4}, "", "Currency: EUR", 4, "Caveat Emptor"},
      {"down, no flag", 1, "CNY", 20, 1, {}, "CNY", "Currency: CNY", 0, ""},
      {"third state, flag again", 2, " GBX ", 22, 3, {plat::kPicFlagStrip, 5}, "", "Currency: GBX", 2, "No Info"},
      // The text shown before the flag must come back.
      {"no record", 255, "CNY", 30, 0, {}, "CNY", "Currency: CNY", 3, "Grey Market"},
      {"no currency", 7, "", 21, 0, {}, "", "Currency", 1, "Limited Info"},
  };
  // One panel goes through the rows in order, so a flag, text or label left over from the row
  // before makes the next one fail. Reordering the rows would weaken that.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ibm->tick = c.tick;
    ibm->currencyCode = c.currency;
    ibm->tier = c.tier;
    Change();
    EXPECT_EQ(Value(kTick).picture, (plat::DrawPicture{plat::kPicTickStrip, c.tick_picture}));
    EXPECT_EQ(Value(kCurrency).picture, c.flag);
    EXPECT_EQ(Value(kCurrency).text, c.currency_text);
    EXPECT_EQ(panel.GetField(kCurrency).LongName(), c.currency_tip);
    EXPECT_EQ(Value(kTier).picture, (plat::DrawPicture{plat::kPicTierStrip, c.tier_picture}));
    EXPECT_EQ(panel.GetField(kTier).Label(), c.tier_label);
  }
  // Without a security: blank pictures, empty texts, text fields keep theirs.
  panel.SetSymbol("");
  EXPECT_EQ(panel.GetSecurity(), nullptr);
  EXPECT_EQ(Value(kTick).picture.index, 0);
  EXPECT_EQ(Value(kTier).picture.index, 0);
  EXPECT_EQ(Value(1).text, "");
  EXPECT_EQ(Value(kCurrency).text, "");
}

TEST_F(QuotePanelTest, AQuoteChangeRepaintsOnlyTheValuesThatMoved) {
  CQuoteInfoBlotter panel(&view);
  panel.Attach(surface, kPanel, &fakes.services);
  ibm->last = 10.05;
  ibm->close = 10.00;
  ibm->bid = 10.04;
  panel.SetSymbol("IBM", true);
  // draw_sets counts whole lists handed over and draw_updates counts partial updates. Both are
  // noted after the first layout, so the checks below see only what later changes cause.
  const int sets = Control().draw_sets;
  const int updates = Control().draw_updates;

  Change(); // nothing moved
  EXPECT_EQ(Control().draw_sets, sets);
  EXPECT_EQ(Control().draw_updates, updates);

  // 10.04 and 10.03 are equally long, so no column grows and a partial update is enough. Only key
  // 9, the value of field 4, may be repainted.
  ibm->bid = 10.03; // the same width
  Change();
  EXPECT_EQ(Control().draw_sets, sets);
  EXPECT_EQ(Control().repainted, (std::vector<int>{2 * 4 + 1}));
  EXPECT_EQ(Value(4).text, "10.03");
  EXPECT_EQ(Value(4).fill, plat::kColorBtnFace);

  // A longer last price widens its field: the whole panel once, and the
  // width stays when the price gets short again.
  const int width = panel.m_valueWidths[2];
  ibm->last = 1000.25;
  Change();
  EXPECT_EQ(Control().draw_sets, sets + 1);
  EXPECT_GT(panel.m_valueWidths[2], width);
  const int wide = panel.m_valueWidths[2];
  // Shrinking back to the short price must not cause a second whole repaint, which is why the
  // count stays at one more than at the start.
  ibm->last = 10.05;
  Change();
  EXPECT_EQ(Control().draw_sets, sets + 1);
  EXPECT_EQ(panel.m_valueWidths[2], wide);
  EXPECT_EQ(Value(2).text, "10.05");
  // A new symbol starts the widths afresh.
  securities.Add("F").last = 10.05;
  panel.SetSymbol("F", true);
  EXPECT_LT(panel.m_valueWidths[2], wide);
}

TEST_F(QuotePanelTest, TheQuoteLineLaysOutAllFourteenFieldsInARow) {
  CQuoteInfoBlotter panel(&view);
  panel.Attach(surface, kPanel, &fakes.services);
  ibm->last = 10.5;
  ibm->remarks = "HALTED";
  panel.SetSymbol("IBM", true);
  const int h = panel.m_rowHeight;
  EXPECT_EQ(h, 13); // the test font's line
  int x = 0;
  // Walks the row from the left: a value starts where its label ends, and the next label starts 3
  // pixels after that value. The expected x comes from the panel's own widths, so the check is
  // about placement and not about how wide the texts are.
  for (int j = 0; j < CQuoteInfoBlotter::kColumns; ++j) {
    SCOPED_TRACE(j);
    const Field &f = panel.GetField(j);
    EXPECT_EQ(f.m_labelRect, (plat::Rect{x, 0, x + panel.m_labelWidths[j], h}));
    EXPECT_EQ(f.m_valueRect.left, f.m_labelRect.right);
    x = f.m_valueRect.right + 3;
  }
  EXPECT_EQ(panel.GetField(0).m_valueRect.Width(), h); // the square tick
  EXPECT_EQ(panel.GetField(1).Value(), "IBM");
  // Six letters at 6 pixels each in the test font, 36 in all.
  EXPECT_EQ(panel.m_valueWidths[13], 6 * 6); // the remarks get their width
  EXPECT_EQ(Value(13).text, "HALTED");
  // Tips over each field with its long name.
  const auto &tips = Control().draw_list.tips;
  ASSERT_FALSE(tips.empty());
  EXPECT_EQ(tips.back().text, "Remarks");

  // The same symbol again does nothing, whatever the stock flag says.
  const size_t asked = securities.asked.size();
  panel.SetSymbol("IBM", false);
  EXPECT_EQ(securities.asked.size(), asked);
}

TEST_F(QuotePanelTest, TheStockPanelGrid) {
  CQuoteInfo panel(&view);
  panel.Attach(surface, kPanel, &fakes.services);
  ibm->last = 10.5;
  ibm->volume = 123456789; // wider than its two columns
  ibm->currencyCode = "USD";
  panel.SetSymbol("IBM");
  const int h = panel.m_rowHeight;
  // Rows lie one pixel apart, so row r starts at r * (h + 1).
  const int pitch = h + 1;
  // Left edge of column c: the label and value widths of the columns before it, plus one pixel of
  // gap for each.
  auto col = [&](int c) {
    int x = 0;
    for (int k = 0; k < c; ++k)
      x += panel.m_labelWidths[k] + panel.m_valueWidths[k] + 1;
    return x;
  };
  struct Case {
    int field, column, row;
  };
  // The plain fields run across five columns starting with field 1, so field f sits in column (f -
  // 1) % 5 of row (f - 1) / 5. Field 10 gives column 4, row 1. Field 0, the tick, has no cell of
  // its own.
  const Case grid[] = {{2, 1, 0}, {5, 4, 0}, {6, 0, 1}, {10, 4, 1}, {11, 0, 2}};
  for (const Case &c : grid) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(
        panel.GetField(c.field).m_labelRect,
        (plat::Rect{col(c.column), c.row * pitch, col(c.column) + panel.m_labelWidths[c.column], c.row * pitch + h}));
  }
  // The tick between Last's label and value.
  EXPECT_EQ(panel.GetField(0).m_valueRect, (plat::Rect{panel.m_labelWidths[0], 0, panel.m_labelWidths[0] + h, h}));
  EXPECT_EQ(panel.GetField(1).m_valueRect.left, panel.m_labelWidths[0] + h);
  // Volume spans columns 3 and 4 of the third row, grown evenly to hold it.
  const Field &volume = panel.GetField(CQuoteInfo::kVolumeField);
  EXPECT_EQ(volume.m_labelRect.left, col(3));
  EXPECT_EQ(volume.m_valueRect.right, col(4) + panel.m_labelWidths[4] + panel.m_valueWidths[4]);
  EXPECT_GE(volume.m_valueRect.Width(), 11 * 6); // "123,456,789"
  // The sixth column, its value a pixel right of its label, at least 20 wide.
  const Field &currency = panel.GetField(CQuoteInfo::kCurrencyField);
  EXPECT_EQ(currency.m_labelRect.left, col(5));
  EXPECT_EQ(currency.m_valueRect.left, currency.m_labelRect.right + 1);
  EXPECT_GE(currency.m_valueRect.Width(), 20);
  EXPECT_EQ(panel.GetField(CQuoteInfo::kShortSaleField).m_labelRect.top, 2 * pitch);
  // A square of 32 pixels, starting 5 to the right of the currency value and 5 from the top. It
  // spans the rows instead of sitting in one of them.
  EXPECT_EQ(panel.GetField(CQuoteInfo::kTierField).m_valueRect,
            (plat::Rect{currency.m_valueRect.right + 5, 5, currency.m_valueRect.right + 37, 37}));
}

TEST_F(QuotePanelTest, TheTierPictureOpensTheTierPageOnlyForAWarning) {
  struct Case {
    const char *name;
    const char *page;
    int tier;
    bool inside;
    std::vector<std::string> opened;
  };
  // Opening needs all of these at once: a tier with a warning, a click on the picture and a web
  // address as the page. Each later row breaks one of them and expects nothing opened.
  const Case cases[] = {
      {"caveat emptor", "https://tiers.example/markets", 99, true, {"https://tiers.example/markets"}},
      {"no warning", "https://tiers.example/markets", 20, true, {}},
      {"beside the picture", "https://tiers.example/markets", 99, false, {}},
      {"no page set", "", 99, true, {}},
      {"not a web address", "/bin/sh -c reboot", 99, true, {}},
  };
  // The click comes from the window's control, as the host reports it.
  plat::CWndModel window(fakes.services);
  surface.Bind(&window);
  window.AttachSurface(&surface, 0);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Stored before the panel is built, so the row holds whether the panel reads the setting on
    // construction or on the click.
    dov::WriteIniString("Display", "OtcTierPage", c.page);
    fakes.shell.opened.clear();
    CQuoteInfo panel(&view);
    panel.Attach(window, kPanel);
    ibm->tier = c.tier;
    panel.SetSymbol("IBM");
    const plat::Rect r = panel.GetField(CQuoteInfo::kTierField).m_valueRect;
    // The picture's right and bottom edges still count as a hit here, unlike the usual half-open
    // rectangle; one pixel further right is a miss.
    surface.MouseUp(kPanel, c.inside ? r.right : r.right + 1, c.inside ? r.bottom : r.top);
    EXPECT_EQ(fakes.shell.opened, c.opened);
  }
  EXPECT_FALSE(surface.MouseUp(kPanel, 1, 1)) << "the panel let go of the control when it went";
  // The surface is a fixture member and outlives the local window bound to it, so its window is
  // ended while both still exist.
  surface.DestroyWindow();
}

TEST_F(QuotePanelTest, TheOptionPanelClearsItsQuoteButKeepsTheGreeks) {
  CQuoteInfoOPNCL panel(&view);
  panel.Attach(surface, kPanel, &fakes.services);
  // Only an exact zero becomes the underscore. 0.004 also rounds to nothing but is shown as 0.00,
  // so a tiny value can be told from none.
  const std::pair<double, const char *> greeks[] = {
      {0.4567, "0.46"}, {-0.4567, "-0.46"}, {0, "_"}, {1234.5, "1,234.50"}, {0.004, "0.00"}};
  for (auto [value, text] : greeks)
    EXPECT_EQ(CQuoteInfoOPNCL::GreekText(value), text) << value;
  ibm->last = 2.5;
  ibm->close = 2.0;
  ibm->tick = 0;
  panel.SetSymbol("IBM");
  panel.SetDelta(0.4567);
  EXPECT_EQ(Value(CQuoteInfoOPNCL::kDelta).text, "0.46");
  EXPECT_EQ(Value(8).text, "2.50");
  EXPECT_EQ(ibm->Listeners().size(), 1u);

  // Clearing the symbol must also drop the listener. The window sets the greeks itself, so the
  // delta from before stays on show.
  panel.SetSymbol("");
  EXPECT_TRUE(ibm->Listeners().empty());
  EXPECT_EQ(Value(0).picture.index, 0);
  EXPECT_EQ(Value(8).text, "");
  EXPECT_EQ(Value(1).text, "");
  EXPECT_EQ(Value(CQuoteInfoOPNCL::kDelta).text, "0.46");
}

// A surface that asks the panel for more while it hands it items.
class ReentrantSurface : public plat::FakeSurface {
public:
  using plat::FakeSurface::FakeSurface;
  // The base class stores the items first, so the draw list already holds the new texts when the
  // nested call runs.
  void UpdateDrawItems(int id, const std::vector<plat::DrawItem> &changed) override {
    plat::FakeSurface::UpdateDrawItems(id, changed);
    if (nested)
      nested();
  }
  std::function<void()> nested;
};

TEST_F(QuotePanelTest, NestedRepaintsOfOnePanelAreRefusedAndHandlerErrorsAreLogged) {
  // Declared before the panels so that it outlives them: locals are destroyed in reverse order.
  ReentrantSurface reentrant{PanelTemplate()};
  CQuoteInfoBlotter panel(&view);
  CQuoteInfoBlotter other(&view);
  panel.Attach(reentrant, kPanel, &fakes.services);
  other.Attach(surface, kPanel, &fakes.services);
  ibm->bid = 10.04;
  panel.SetSymbol("IBM", true);
  other.SetSymbol("IBM", true);
  int nested = 0;
  reentrant.nested = [&] {
    // Only the first repaint sends the nested messages. Without this stop, a panel that did accept
    // them would recurse without end.
    if (nested++ > 0)
      return;
    // The bid moves in the middle of the repaint, which tells the outcomes apart: a panel that
    // reads the quote again shows 10.01, one that refuses keeps 10.03.
    ibm->bid = 10.01;
    // Sent from within the panel's own repaint: refused for this panel,
    // served for the other one.
    loop.SendMessage(panel.QuoteWindow(), kMsgSecurityChanged, 0, 0);
    loop.SendMessage(other.QuoteWindow(), kMsgSecurityChanged, 0, 0);
  };
  ibm->bid = 10.03;
  Change();
  // A count of one shows that the refused message caused no second repaint of the first panel.
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(reentrant.control(kPanel).draw_list.Find(9)->text, "10.03");
  EXPECT_EQ(Value(4).text, "10.01");

  dov::ScopedTraceLines trace;
  // A failing read must end in a trace line and not escape into the loop. The next change then
  // proves that the failure left no repaint marked as still running. Value looks at the plain
  // surface, so the panel checked is the second one, which had the same failure.
  ibm->failReads = true;
  Change();
  EXPECT_TRUE(trace.Has("OnQuoteChange: quote record gone"));
  ibm->failReads = false;
  ibm->bid = 10.02;
  Change(); // the panel still works
  EXPECT_EQ(Value(4).text, "10.02");
}

TEST_F(QuotePanelTest, APanelLetsGoOfItsSecurity) {
  {
    CQuoteInfo panel(&view);
    panel.Attach(surface, kPanel, &fakes.services);
    panel.SetSymbol("IBM");
    EXPECT_EQ(ibm->Listeners().size(), 1u);
    // ibm is used again after this Add, so the fake collection has to keep its existing securities
    // in place when it grows.
    QuoteSecurity &f = securities.Add("F");
    panel.SetSymbol("F");
    EXPECT_TRUE(ibm->Listeners().empty());
    EXPECT_EQ(f.Listeners().size(), 1u);
    // Back to the first security, so that the panel's destructor has a listener to remove;
    // otherwise the check after the block would hold already.
    panel.SetSymbol("IBM");
  }
  EXPECT_TRUE(ibm->Listeners().empty());
  Change(); // nobody listens: no harm
}

} // namespace
} // namespace qel
