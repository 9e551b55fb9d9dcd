/*
 * Drives the stock street ticket through fake window services and a fake station view, then checks
 * what it shows, refuses and sends. The price and locate list tests call plain functions; the
 * others share a fixture that opens a ticket and clicks, types and leaves boxes as a user would.
 * Results are read from the view's sent orders, the prompts shown and the ticket's own record.
 * That record lives only as long as the window, so a test that reads it after a send ticks
 * kKeepOpen first. Table tests reuse one view for all rows, so what a row sets or leaves there
 * must be reset or overwritten by the next.
 */
#include "app/orders/windows/OrderOnTheStreet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/orders/windows/OptionOrderOnTheStreet.h"
#include "app/orders/windows/StreetBookingWindows.h"
#include "app/orders/windows/TypedRouterText.h"
#include "app/orders/windows/testing/FakeStreetBookingView.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Ticket = COrderOnTheStreet;

// Runs each row in the stock form and in the option form. They part only for long decimals of 1 or
// more: 1.123456789 gives 1.123457 for a stock and 1.1235 for an option, while 0.123456789 gives
// 0.123457 in both. In a stop limit text both numbers are put in form, so 19.5 becomes 19.50 in
// the middle of the line.
TEST(StockStreetPriceTest, NormalizesOrRefusesTypedPrices) {
  // An empty expected text means the typed price is refused.
  struct Case {
    const char *typed;
    const char *stock;
    const char *option;
  };
  const Case cases[] = {
      // The house's trimmed form keeps two decimals of a half.
      {"10.500", "10.50", "10.50"},
      {"  10.5  ", "10.50", "10.50"},
      {"10.125000", "10.125", "10.125"},
      {"10 CLO", "10 CLO", "10 CLO"},
      {"MKT CLO", "MKT CLO", "MKT CLO"},
      {"MKT", "MKT", "MKT"},
      {"MKT OB", "MKT OB", "MKT OB"},
      {"MKT XYZ", "", ""},
      {"10 MKT", "", ""},
      {"20 STP 19.5 LMT", "20 STP 19.50 LMT", "20 STP 19.50 LMT"},
      {"20 STP 19.25", "20 STP 19.25", "20 STP 19.25"},
      {"20 STP 0", "", ""},
      {"CLOSE", "CLO", "CLO"},
      {"CAB", "CAB", "CAB"},
      {"SPREAD", "SPREAD", "SPREAD"},
      {"EXCZ", "EXCZ", "EXCZ"},
      {"WOW", "WOW", "WOW"},
      {"10 WOW", "10 WOW", "10 WOW"},
      {"10 OB", "10 OB", "10 OB"},
      {"10 BAS", "", ""},
      {"1.2.3", "", ""},
      {"-5", "", ""},
      {"10 1/2", "", ""},
      {"$10", "", ""},
      {"0", "", ""},
      {"ABC", "", ""},
      {"", "", ""},
      {"1.123456789", "1.123457", "1.1235"},
      {"0.123456789", "0.123457", "0.123457"},
      {"0.5", "0.50", "0.50"},
  };
  for (const Case &c : cases) {
    // The typed text is streamed so that a failure names its row.
    EXPECT_EQ(Ticket::NormalizePriceText(c.typed), c.stock) << c.typed;
    EXPECT_EQ(Ticket::NormalizePriceText(c.typed, true), c.option) << c.typed;
  }
}

// Besides order and limit, the rows pin the clean-up of a stored list: "A||B |" plus C gives
// "A|B|C", with the empty piece gone and the blank after B trimmed. With ten codes held, a new 11
// pushes out the 1, but using 1 again only moves it to the end, since the count stays at ten.
TEST(StockStreetPriceTest, RemembersTheLastTenLocateCodes) {
  struct Case {
    const char *list;
    const char *code;
    const char *after;
  };
  const Case cases[] = {
      {"", "LOC1", "LOC1"},
      {"A|B|C", "B", "A|C|B"},
      {"A||B |", "C", "A|B|C"},
      {"1|2|3|4|5|6|7|8|9|10", "11", "2|3|4|5|6|7|8|9|10|11"},
      {"1|2|3|4|5|6|7|8|9|10", "1", "2|3|4|5|6|7|8|9|10|1"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(AddUserLocate(c.list, c.code), c.after) << c.list << " + " << c.code;
}

// GoogleTest builds a new fixture for each TEST_F, so settings put in the view do not reach the
// next test; they do carry over between the rows of a table inside one test.
class StockStreetTicketTest : public ::testing::Test {
protected:
  StockStreetTicketTest() { fakes.services.SetLoop(&loop); }

  // Opens a ticket on the desktop and returns its surface.
  plat::FakeSurface &Open() {
    ticket = new Ticket(fakes.services, RolesOf(view));
    // From here the ticket owns itself and is deleted when its window closes, so the raw pointer
    // may be used only while the window is open.
    ticket->SetAutoDelete(true);
    EXPECT_TRUE(ticket->Create());
    surface = fakes.dialogs.OpenSurface(Ticket::kIdd);
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this method
    // must return a reference.
    EXPECT_NE(surface, nullptr);
    return *surface;
  }
  // A buy of 300 IBM at 10.5 for ACC1, ready to send.
  plat::FakeSurface &Ready(int side = Ticket::kBuy) {
    plat::FakeSurface &s = Open();
    s.Click(side);
    s.Type(Ticket::kQuantity, "300");
    s.Type(Ticket::kSymbol, "IBM");
    // Typing alone does not bind the security; leaving the symbol box does, so this step has to
    // follow the typed symbol.
    s.LeaveFocus(Ticket::kSymbol);
    s.Type(Ticket::kPrice, "10.5");
    s.Type(Ticket::kAccount, "ACC1");
    return s;
  }
  // The texts of the message boxes in the order they were shown, since the prompt was last
  // cleared.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const plat::ShownPrompt &shown : fakes.prompt.shown())
      texts.push_back(shown.text);
    return texts;
  }
  std::string Extra() const { return view.sent.empty() ? "?" : view.sent.back().first.GetCustomerExtra(); }

  // Members are destroyed in reverse order. The loop holds the clock of env, so env comes first,
  // and the prompt scope uses fakes.prompt, so it comes after fakes.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  // Before the services: tickets still open at the end close into it.
  FakeStreetBookingView view;
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  Ticket *ticket = nullptr;
  plat::FakeSurface *surface = nullptr;
};

TEST_F(StockStreetTicketTest, OpensWithItsListsAndDefaults) {
  view.ini[{"OrderOnTheStreet", "ContraBrokerList"}] = "ZZZZ|RUZA|tail";
  view.ini[{"OrderOnTheStreet", "ClearingBrokerList"}] = "DOV|GSCO|";
  plat::FakeSurface &s = Open();
  EXPECT_EQ(s.GetTitle(), "Stock Order on the Street");
  // Only text closed by a bar counts as an entry: "ZZZZ|RUZA|tail" gives two brokers and "tail" is
  // dropped. RUZA is the one shown although it stands second.
  EXPECT_EQ(s.GetCount(Ticket::kContra), 2);
  EXPECT_EQ(s.GetText(Ticket::kContra), "RUZA");
  EXPECT_EQ(s.GetText(Ticket::kClearing), "DOV");
  EXPECT_EQ(s.GetText(Ticket::kAccount), "DEFACC");
  EXPECT_EQ(s.GetText(Ticket::kBranch), "ABC");
  EXPECT_TRUE(s.IsVisible(Ticket::kBranch));
  EXPECT_EQ(s.GetCheck(Ticket::kPriceAsEntered), plat::kBstChecked);
  // No side is chosen yet, so the located box has no reason to show.
  EXPECT_FALSE(s.IsVisible(Ticket::kLocated));
  EXPECT_FALSE(s.IsEnabled(Ticket::kMarkup));
  EXPECT_EQ(s.GetText(Ticket::kTif), "DAY");
  EXPECT_EQ(s.GetItemText(Ticket::kCurrency, 0), "");
  EXPECT_EQ(s.GetItemText(Ticket::kCurrency, s.GetCount(Ticket::kCurrency) - 1), "GBX");
}

TEST_F(StockStreetTicketTest, SendsARouteManBookingWithItsFields) {
  // Longer than the record takes: of GSCOLONG only GSC arrives in deliverTo.
  view.ini[{"OrderOnTheStreet", "ClearingBrokerList"}] = "GSCOLONG|";
  plat::FakeSurface &s = Ready();
  s.Click(Ticket::kNotHeld);
  s.Click(Ticket::kSend);
  ASSERT_EQ(view.sent.size(), 1u);
  // Read from the view, since the ticket and its own record are gone after this send.
  NewOrderRequest &request = view.sent[0].first;
  EXPECT_EQ(request.GetRoute(), "MAN");
  EXPECT_EQ(view.sent[0].second.route, "MAN");
  EXPECT_EQ(view.sent[0].second.rateLimitFlag, 1);
  EXPECT_STREQ(request.Fields().deliverTo, "GSC");
  EXPECT_STREQ(request.Fields().fourDigitCode, "RUZA");
  EXPECT_EQ(request.GetSideText(), "BUY");
  EXPECT_EQ(request.GetQuantity(), 300);
  EXPECT_EQ(request.GetSymbol(), "IBM");
  EXPECT_EQ(request.GetCustomer(), "ACC1");
  EXPECT_EQ(request.GetBranch(), "ABC");
  EXPECT_EQ(request.GetTimeInForce(), "DAY");
  EXPECT_TRUE(request.HasFlag(kReqNotHeld));
  // A DAY order carries neither flag; the GTC rows of the next test show when one is set.
  EXPECT_FALSE(request.HasFlag(kReqDoNotReduce) || request.HasFlag(kReqDoNotIncrease));
  EXPECT_EQ(view.symbolHistory, std::vector<std::string>{"IBM"});
  EXPECT_EQ(view.customerChoicesAdded, std::vector<std::string>{"ACC1"});
  EXPECT_EQ(fakes.dialogs.OpenSurface(Ticket::kIdd), nullptr) << "the ticket closes after a send";
}

// Sends one order per row and checks the flags, seller days and customer extra in the ticket's
// record. A GTC buy sets kOrdDnr and a GTC sell kOrdDni, never both, and a DAY order sets neither.
TEST_F(StockStreetTicketTest, SettlementTifAndMarkupReachTheRecord) {
  struct Case {
    const char *name;
    int side;
    const char *tif;
    int settlement; // a box clicked, or 0
    const char *seller;
    bool riskless;
    // nullptr leaves the box at the 0 that ticking riskless principal puts there, which is sent as
    // MU-0.
    const char *markup;
    // A mask: the row passes if these bits are set, whatever else is, so 0 demands nothing.
    uint32_t flags;  // record flags expected among others
    uint32_t absent; // record flags expected off
    int32_t sellerDays;
    const char *extraItem; // an item expected in the customer extra, or ""
  };
  const Case cases[] = {
      {"GTC buy", Ticket::kBuy, "GTC", 0, "", false, "", dov::kOrdDnr, dov::kOrdDni, 0, ""},
      {"GTC sell", Ticket::kSell, "GTC", 0, "", false, "", dov::kOrdDni, dov::kOrdDnr, 0, ""},
      {"day", Ticket::kBuy, "DAY", 0, "", false, "", 0, dov::kOrdDni | dov::kOrdDnr, 0, ""},
      {"cash", Ticket::kBuy, "DAY", Ticket::kCash, "", false, "", dov::kOrdCash, dov::kOrdNd, 0, ""},
      {"next day", Ticket::kBuy, "DAY", Ticket::kNextDay, "", false, "", dov::kOrdNd, dov::kOrdCash, 0, ""},
      {"seller days", Ticket::kBuy, "DAY", 0, "5", false, "", 0, dov::kOrdNd | dov::kOrdCash, 5, ""},
      {"markup left at 0", Ticket::kBuy, "DAY", 0, "", true, nullptr, 0, 0, 0, "MU-0"},
      {"markup 1,5", Ticket::kBuy, "DAY", 0, "", true, "0.125", 0, 0, 0, "MU-0.125"},
  };
  // Written through the ini settings, not view.ini, and before any ticket opens, because the GTC
  // rows pick that entry from the list.
  dov::WriteIniInt("Rir", "EnableGTC", 1);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.sent.clear();
    fakes.prompt.Clear();
    plat::FakeSurface &s = Ready(c.side);
    s.Choose(Ticket::kTif, s.SelectString(Ticket::kTif, c.tif));
    if (c.settlement)
      s.Click(c.settlement);
    if (*c.seller)
      s.Type(Ticket::kSeller, c.seller);
    if (c.riskless) {
      s.Click(Ticket::kRisklessPrincipal);
      EXPECT_EQ(s.GetText(Ticket::kMarkup), "0");
      if (c.markup)
        s.Type(Ticket::kMarkup, c.markup);
    }
    // Must come before the send, as the record is read from the ticket afterwards.
    s.Click(Ticket::kKeepOpen);
    s.Click(Ticket::kSend);
    ASSERT_EQ(view.sent.size(), 1u);
    const dov::ZovevOrder &record = ticket->Record();
    EXPECT_EQ(record.flags & c.flags, c.flags);
    EXPECT_EQ(record.flags & c.absent, 0u);
    EXPECT_EQ(record.sellerDays, c.sellerDays);
    if (*c.extraItem) {
      // Blanks are put around both texts so that only a whole item matches; otherwise MU-0 would
      // also be found inside MU-0.125.
      EXPECT_NE((" " + record.customerExtra + " ").find(std::string(" ") + c.extraItem + " "), std::string::npos)
          << record.customerExtra;
    }
    // A settlement box or seller days brings up one message box, yet the order still goes out, as
    // the count of sent orders above shows.
    const bool notice = c.settlement || *c.seller;
    EXPECT_EQ(Boxes().size(), notice ? 1u : 0u);
    EXPECT_NE(fakes.dialogs.OpenSurface(Ticket::kIdd), nullptr) << "kept open";
    // Closes the kept ticket, so the lookup by dialog id in the next row can find only the new
    // one.
    s.Click(plat::kIdCancel);
  }
}

// Walks through every switch: cash empties the seller days, next day unticks cash, a second click
// on next day leaves both boxes off, and typed seller days untick whichever box is on.
TEST_F(StockStreetTicketTest, SettlementBoxesAndSellerExcludeEachOther) {
  plat::FakeSurface &s = Open();
  s.Type(Ticket::kSeller, "3");
  s.Click(Ticket::kCash);
  EXPECT_EQ(s.GetCheck(Ticket::kCash), plat::kBstChecked);
  EXPECT_EQ(s.GetText(Ticket::kSeller), "");
  s.Click(Ticket::kNextDay);
  EXPECT_EQ(s.GetCheck(Ticket::kCash), plat::kBstUnchecked);
  EXPECT_EQ(s.GetCheck(Ticket::kNextDay), plat::kBstChecked);
  s.Click(Ticket::kNextDay);
  EXPECT_EQ(s.GetCheck(Ticket::kNextDay), plat::kBstUnchecked);
  // Ticked again so that typing the seller days has a box to clear.
  s.Click(Ticket::kNextDay);
  s.Type(Ticket::kSeller, "2");
  EXPECT_EQ(s.GetCheck(Ticket::kCash), plat::kBstUnchecked);
  EXPECT_EQ(s.GetCheck(Ticket::kNextDay), plat::kBstUnchecked);
}

// Each row starts from an order that is ready to send and spoils one thing, so the box shown
// belongs to that one fault. view.sent is not cleared between rows because it has to stay empty
// throughout.
TEST_F(StockStreetTicketTest, RefusalsNameTheirFieldAndSendNothing) {
  struct Case {
    const char *name;
    std::function<void(plat::FakeSurface &)> edit;
    std::string box;
  };
  const Case cases[] = {
      {"contra list without a bar", [](plat::FakeSurface &) {}, // the list is set below for this case
       street_text::kContraBroker},
      {"empty price", [](plat::FakeSurface &s) { s.Type(Ticket::kPrice, ""); }, street_text::kMissingPrice},
      {"bad price", [](plat::FakeSurface &s) { s.Type(Ticket::kPrice, "10 BAS"); }, street_text::kPriceError},
      {"no quantity", [](plat::FakeSurface &s) { s.Type(Ticket::kQuantity, "0"); }, street_text::kBadQuantity},
      {"long branch", [](plat::FakeSurface &s) { s.Type(Ticket::kBranch, "ABCDE"); }, street_text::kBranchTooLong},
      {"bad account", [](plat::FakeSurface &s) { s.Type(Ticket::kAccount, "AC.1"); }, street_text::kInvalidCustomer},
      {"riskless without markup",
       [](plat::FakeSurface &s) {
         // Ticking riskless principal fills in 0, which would be accepted, so the markup has to be
         // emptied after the click.
         s.Click(Ticket::kRisklessPrincipal);
         s.Type(Ticket::kMarkup, "");
       },
       "Please enter markup-markdown ."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the ticket opens, as the broker list is filled then. "RUZA" without its bar
    // yields no broker at all, "RUZA|" yields one.
    view.ini[{"OrderOnTheStreet", "ContraBrokerList"}] = c.box == street_text::kContraBroker ? "RUZA" : "RUZA|";
    fakes.prompt.Clear();
    plat::FakeSurface &s = Ready();
    c.edit(s);
    s.Click(Ticket::kSend);
    EXPECT_TRUE(view.sent.empty());
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), c.box);
    EXPECT_NE(fakes.dialogs.OpenSurface(Ticket::kIdd), nullptr) << "stays open";
    s.Click(plat::kIdCancel);
  }
}

// Quantity, symbol and price are missing here too, yet exactly one box appears: the side is
// checked before them, and checking stops at the first refusal.
TEST_F(StockStreetTicketTest, MissingSideIsRefusedFirst) {
  plat::FakeSurface &s = Open();
  s.Click(Ticket::kSend);
  EXPECT_EQ(Boxes(), std::vector<std::string>{street_text::kMissingInstruction});
}

// The located box needs both a short side and an account that locates for itself. The default to
// located setting only decides whether the box starts ticked once shown; the buy row has it on and
// still shows nothing.
TEST_F(StockStreetTicketTest, LocatedShowsOnlyForSelfLocatingShortSales) {
  struct Case {
    const char *name;
    int side;
    bool selfLocating;
    bool defaultToLocated;
    bool shown;
    bool checked;
  };
  const Case cases[] = {
      {"buy", Ticket::kBuy, true, true, false, false},
      {"short, no self locate", Ticket::kSellShort, false, true, false, false},
      {"short", Ticket::kSellShort, true, false, true, false},
      {"short, default located", Ticket::kSellShort, true, true, true, true},
      {"short exempt", Ticket::kSellShortExempt, true, true, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.selfLocating.clear();
    if (c.selfLocating)
      view.selfLocating.insert("ACC1");
    view.defaultToLocated = c.defaultToLocated;
    plat::FakeSurface &s = Open();
    s.Type(Ticket::kAccount, "ACC1");
    s.Click(c.side);
    EXPECT_EQ(s.IsVisible(Ticket::kLocated), c.shown);
    EXPECT_EQ(s.GetCheck(Ticket::kLocated), c.checked ? plat::kBstChecked : plat::kBstUnchecked);
    if (c.shown) {
      // Hidden again by a buy, and unchecked with it.
      s.Click(Ticket::kBuy);
      EXPECT_FALSE(s.IsVisible(Ticket::kLocated));
      EXPECT_EQ(s.GetCheck(Ticket::kLocated), plat::kBstUnchecked);
    }
    s.Click(plat::kIdCancel);
  }
}

// A located short sale sends SELFLOC as item A, and a typed code goes along as item AX. Without a
// code the order is refused only when the view blocks it, and the focus then moves to the code
// box.
TEST_F(StockStreetTicketTest, LocateCodeRulesOfALocatedShortSale) {
  struct Case {
    const char *name;
    bool block;
    const char *code;
    bool sent;
    const char *itemA;
    const char *itemAX;
  };
  const Case cases[] = {
      {"blocked without code", true, "", false, "", ""},
      {"not blocked, no code", false, "", true, "SELFLOC", ""},
      {"with a code", true, "LOC9", true, "SELFLOC", "LOC9"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.sent.clear();
    fakes.prompt.Clear();
    view.selfLocating = {"ACC1"};
    view.blockWithNoLocateCode = c.block;
    plat::FakeSurface &s = Open();
    s.Type(Ticket::kAccount, "ACC1");
    s.Click(Ticket::kSellShort);
    s.Type(Ticket::kQuantity, "100");
    s.Type(Ticket::kSymbol, "IBM");
    s.LeaveFocus(Ticket::kSymbol);
    s.Type(Ticket::kPrice, "10");
    s.Click(Ticket::kLocated);
    // Fatal, because the code box appears only after the located click and the steps below type
    // into it.
    ASSERT_TRUE(s.IsVisible(Ticket::kLocateCode));
    s.Type(Ticket::kLocateCode, c.code);
    s.Click(Ticket::kKeepOpen);
    s.Click(Ticket::kSend);
    ASSERT_EQ(view.sent.size(), c.sent ? 1u : 0u);
    if (!c.sent) {
      EXPECT_EQ(Boxes(), std::vector<std::string>{"Missing required locate code for Short Sale"});
      EXPECT_EQ(s.GetFocus(), Ticket::kLocateCode);
    } else {
      EXPECT_EQ(dov::GetCustomerExtraValue("A", ticket->Record()), c.itemA);
      EXPECT_EQ(dov::GetCustomerExtraValue("AX", ticket->Record()), c.itemAX);
    }
    s.Click(plat::kIdCancel);
  }
  // Three rows ran against the same view, but only one code is remembered: the empty ones add
  // nothing to the list.
  EXPECT_EQ(view.IniString("PointNClick", "UserLocates", ""), "LOC9");
}

// The order is for 300 shares. Room for 299 is refused and room for exactly 300 is enough, and a
// symbol with no entry counts as no room, not as unlimited. No row needs a cancel click, since the
// ticket closes either way.
TEST_F(StockStreetTicketTest, ShortSaleOfAHardToBorrowStockNeedsRoom) {
  struct Case {
    const char *name;
    std::optional<int64_t> room;
    bool sent;
  };
  const Case cases[] = {
      {"no entry", std::nullopt, false},
      {"room short by one", 299, false},
      {"room exactly the quantity", 300, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.sent.clear();
    fakes.prompt.Clear();
    view.securities["IBM"] = {.notEasyToBorrow = true};
    view.shortSaleRoom.clear();
    if (c.room)
      view.shortSaleRoom["IBM"] = *c.room;
    plat::FakeSurface &s = Ready(Ticket::kSellShort);
    s.Click(Ticket::kSend);
    ASSERT_EQ(view.sent.size(), c.sent ? 1u : 0u);
    if (c.sent)
      EXPECT_EQ(std::string(view.sent[0].first.Fields().itemA).size(), 4u);
    else
      EXPECT_EQ(Boxes(), std::vector<std::string>{"Stock not easy-to-borrow."});
    // A refused booking closes the ticket like a sent one.
    EXPECT_EQ(fakes.dialogs.OpenSurface(Ticket::kIdd), nullptr);
  }
}

// Follows one booking up to a declined confirmation, to show which effects come before the
// question and which after: the record is filled and the symbol remembered, but nothing is sent
// and the account is not added to the choices.
TEST_F(StockStreetTicketTest, CurrencyBuyToCoverAndDeclinedConfirmation) {
  view.confirmOrderTransmit = true;
  view.confirmAnswer = false;
  // The trailing blank is deliberate test input: the currency must still be matched to the GBP
  // entry.
  view.securities["VOD"] = {.currency = "GBP "};
  plat::FakeSurface &s = Open();
  s.Type(Ticket::kAccount, "ACC1");
  s.Click(Ticket::kBuyToCover);
  s.Type(Ticket::kQuantity, "100");
  s.Type(Ticket::kSymbol, "VOD");
  s.LeaveFocus(Ticket::kSymbol);
  EXPECT_EQ(s.GetText(Ticket::kCurrency), "GBP");
  EXPECT_TRUE(view.advised.contains("VOD"));
  s.Type(Ticket::kPrice, "2");
  s.Type(Ticket::kExtra, "3 ABC");
  s.Click(Ticket::kKeepOpen);
  s.Click(Ticket::kSend);
  ASSERT_EQ(view.confirmed.size(), 1u);
  EXPECT_TRUE(view.sent.empty());
  // The typed "3 ABC" comes out as "ABC 3", and the currency picked up from the security follows
  // as O-GBP.
  EXPECT_EQ(ticket->Record().customerExtra, "ABC 3 O-GBP");
  EXPECT_TRUE(view.customerChoicesAdded.empty()) << "a declined booking ends there";
  EXPECT_EQ(view.symbolHistory, std::vector<std::string>{"VOD"}) << "remembered before the confirmation";
  s.Click(plat::kIdCancel);
  EXPECT_TRUE(view.advised.empty()) << "the ticket left the security when it closed";
}

TEST_F(StockStreetTicketTest, TypedTextThatWouldForgeARouterTextIsRefused) {
  plat::FakeSurface &s = Ready();
  // Set before the click, because the button takes the message from the view at that moment.
  view.boothMessage = "call <me>";
  s.Click(Ticket::kAdditionalInstructions);
  s.Click(Ticket::kSend);
  EXPECT_TRUE(view.sent.empty());
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(), TypedRouterTextRefusal("Additional Instructions"));
}

// Opens the tickets the way the station does, by kind and context. They are left open at the end,
// which works because the view outlives the window services in the fixture.
TEST_F(StockStreetTicketTest, KindsOpenNewTicketsOverTheOfferedView) {
  WindowKinds kinds;
  RegisterStreetBookingWindows(kinds);
  WindowContext bare(fakes.services);
  EXPECT_FALSE(kinds.CanOpen(kStockOrderOnTheStreetKind.text, bare)) << "no view, no ticket";
  WindowContext context(fakes.services);
  context.Offer<StreetBookingView>(&view);
  ASSERT_TRUE(kinds.Open(kStockOrderOnTheStreetKind, context, {}).opened);
  // The text argument becomes the ticket's symbol. The lookup by dialog id below returns this
  // second ticket, not the first, as its MSFT shows.
  ASSERT_TRUE(kinds.Open(kStockOrderOnTheStreetKind, context, "MSFT").opened);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 2u) << "any number may be open";
  plat::FakeSurface *stock = fakes.dialogs.OpenSurface(Ticket::kIdd);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->GetText(Ticket::kSymbol), "MSFT");
  EXPECT_NE(fakes.windows.FindByKind(kStockOrderOnTheStreetKind.text), 0u) << "the station closes them by kind";

  ASSERT_TRUE(kinds
                  .Open(kOptionOrderOnTheStreetKind, context,
                        OptionStreetBookingSeries{.series = "IBM 17JAN20 150", .putCall = "CALL"})
                  .opened);
  plat::FakeSurface *option = fakes.dialogs.OpenSurface(COptionOrderOnTheStreet::kIdd);
  ASSERT_NE(option, nullptr);
  // Only the first word of the series "IBM 17JAN20 150" goes into the underlying box.
  EXPECT_EQ(option->GetText(COptionOrderOnTheStreet::kUnderlying), "IBM");
  EXPECT_EQ(option->GetCheck(COptionOrderOnTheStreet::kCall), plat::kBstChecked);
}

} // namespace
} // namespace qel
