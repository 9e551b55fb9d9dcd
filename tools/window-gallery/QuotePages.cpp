/*
 * Lays out two pages of its own, one of quote panels and one of order-entry combos, and fills them
 * with fixed data. The controls of both take the same document, a function-local static that holds
 * four made-up securities, recent symbols and accounts. Each page passes its dialog template to
 * the base class, attaches its controls to the template's ids and then gives them values. The
 * panels attach when the dialog is initialised and detach when it is destroyed; the combos attach
 * in the constructor.
 */
#include "tools/window-gallery/QuotePages.h"

#include <map>
#include <memory>
#include <string>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/ui/controls/ControlKitView.h"
#include "app/ui/controls/CustomerCombo.h"
#include "app/ui/controls/PriceEditRealTimePrice.h"
#include "app/ui/controls/QuoteInfo.h"
#include "app/ui/controls/SymbolCombo.h"
#include "app/ui/controls/TIFComboBox.h"
#include "app/ui/controls/XTipComboBox.h"

namespace qel::gallery {

namespace {

// A security whose quote the page sets.
class QuotePageSecurity : public Security {
public:
  explicit QuotePageSecurity(const std::string &symbol) : Security(symbol.c_str()) {}
  // Zero stands for a price that was not set. The getters return these fields as they are, apart
  // from the few that compute a value.
  double last = 0, close = 0, bid = 0, ask = 0, high = 0, low = 0, open = 0, vwap = 0;
  int bidSize = 0, askSize = 0, volume = 0, tick = 255, tier = 0;
  std::string currency = "USD", remarks;
  bool ssr = false;

  bool IsStock() const override { return true; }
  int GetType() const override { return kKindStock; }
  double GetBid() const override { return bid; }
  double GetAsk() const override { return ask; }
  double GetLastTrade() const override { return last; }
  double GetLast() const override { return last; }
  // Computed from both sides, so IBM at 142.55 and 142.58 gives 142.565. It is not rounded to a
  // price step.
  double GetMid() const override { return (bid + ask) / 2; }
  std::string FormatQuoteDetail() const override { return {}; }
  double GetClose() const override { return close; }
  double GetPreviousClose() const override { return close; }
  double GetOpen() const override { return open; }
  double GetHigh() const override { return high; }
  double GetLow() const override { return low; }
  double GetVwap() const override { return vwap; }
  // Needs both prices. With one of them missing, the difference would be a whole price and look
  // like a huge move. IBM gives 142.57 - 141.80 = 0.77, SAP GY gives -0.68 and ABCD gives 0.
  double GetNetChange() const override { return last != 0 && close != 0 ? last - close : 0; }
  int GetBidSize() const override { return bidSize; }
  int GetAskSize() const override { return askSize; }
  int GetVolume() const override { return volume; }
  // Whole hundreds only: 3456700 becomes 34567, and the integer division drops a remainder, so 150
  // would become 1.
  int GetVolumeLots() const override { return volume / 100; }
  int GetTickDirection() const override { return tick; }
  int GetOtcTier() const override { return tier; }
  std::string GetCurrency() const override { return currency; }
  std::string GetRemarks() const override { return remarks; }
  bool IsShortSaleUptickRequired() const override { return ssr; }
};

class QuotePageSecurities : public Securities {
public:
  // Each security covers a different case: a stock with remarks, one in euros with the uptick rule
  // on, one priced below a cent's precision, and an option. Fields left out keep their defaults,
  // so ABCD has no high, low, open or VWAP. The chained assignments are separate ones, run from
  // left to right.
  QuotePageSecurities() {
    QuotePageSecurity &ibm = Add("IBM");
    ibm.last = 142.57, ibm.close = 141.80, ibm.bid = 142.55, ibm.ask = 142.58, ibm.high = 143.10;
    ibm.low = 141.25, ibm.open = 141.95, ibm.vwap = 142.31874, ibm.bidSize = 1200, ibm.askSize = 800;
    ibm.volume = 3456700, ibm.tick = 0, ibm.remarks = "LULD 135.45-149.69";
    QuotePageSecurity &sap = Add("SAP GY");
    sap.last = 118.42, sap.close = 119.10, sap.bid = 118.40, sap.ask = 118.44, sap.high = 119.35;
    sap.low = 118.02, sap.open = 119.00, sap.vwap = 118.6604, sap.bidSize = 300, sap.askSize = 500;
    sap.volume = 912300, sap.tick = 1, sap.currency = "EUR", sap.ssr = true;
    QuotePageSecurity &otc = Add("ABCD");
    otc.last = 0.0123, otc.close = 0.0123, otc.bid = 0.012, otc.ask = 0.0125, otc.volume = 25000000;
    // This tier brings up the caveat-emptor sign on the second panel.
    otc.tick = 2, otc.tier = 99;
    QuotePageSecurity &option = Add("IBM 240621C00145000");
    option.last = 3.25, option.close = 2.90, option.bid = 3.20, option.ask = 3.30, option.high = 3.45;
    option.low = 2.85, option.bidSize = 25, option.askSize = 40, option.volume = 184000, option.tick = 0;
  }
  // Only looks up, whatever its name says. MSFT is in the document's history but not in this list,
  // so choosing it yields null.
  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override {
    auto it = m_page.find(symbol);
    return it == m_page.end() ? nullptr : it->second.get();
  }

private:
  // The reference stays good while more symbols are added, because the map owns each security
  // through a pointer. Adding the same symbol again would destroy the earlier object and leave
  // references to it dangling.
  QuotePageSecurity &Add(const std::string &symbol) {
    auto &slot = m_page[symbol];
    slot = std::make_unique<QuotePageSecurity>(symbol);
    return *slot;
  }
  std::map<std::string, std::unique_ptr<QuotePageSecurity>> m_page;
};

// A document with a few recent symbols and accounts, trading in dollars.
class QuotePageDocument : public ControlKitView {
public:
  Securities *GetSecurities() override { return &m_securities; }
  std::vector<std::string> SymbolHistory() const override { return {"IBM", "SAP GY", "MSFT", "ABCD"}; }
  // The second account is long on purpose: at 28 characters it does not fit the 60-unit combos of
  // the page below.
  std::vector<std::string> CustomerChoices() const override { return {"ACCT1", "HEDGE-FUND-MASTER-ACCOUNT-07"}; }
  std::string GetDocSharedText() const override { return "USD"; }
  bool QuantityCalc() const override { return true; }
  int StockListMax() const override { return 10; }
  std::string EasyToBorrowText(const std::string &symbol) const override { return symbol == "IBM" ? "Yes" : "No"; }

private:
  QuotePageSecurities m_securities;
};

// Built on first use and kept until the program exits. The pages' members take its address in
// their initialisers, so it has to exist before them and outlive them.
QuotePageDocument &QuoteDocument() {
  static QuotePageDocument document;
  return document;
}

// ---- The quote panels: the stock panel with a flag and the caveat-emptor
// sign, one with no symbol, the quote line, and the option panel with its
// greeks.
enum { kQuoteStock = 1001, kQuoteOtc = 1002, kQuoteEmpty = 1003, kQuoteLine = 1004, kQuoteOption = 1005 };

// Built once by the lambda and then shared by every opening of the page. Captions use the id -1,
// as no code addresses them, while each panel's place has an id that OnInitDialog attaches to.
const plat::DialogTemplate &QuotePanelsTemplate() {
  using plat::ControlKind;
  using plat::Ctl;
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 9133;
    t.caption = "Quote panels";
    t.cx = 580;
    t.cy = 214;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "CQuoteInfo", 5, 4, 120, 8),
        Ctl(kQuoteStock, ControlKind::kStatic, "", 5, 14, 390, 36),
        Ctl(kQuoteOtc, ControlKind::kStatic, "", 5, 54, 390, 36),
        Ctl(-1, ControlKind::kStatic, "CQuoteInfo without a symbol", 5, 94, 120, 8),
        Ctl(kQuoteEmpty, ControlKind::kStatic, "", 5, 104, 390, 36),
        Ctl(-1, ControlKind::kStatic, "CQuoteInfoBlotter", 5, 146, 120, 8),
        Ctl(kQuoteLine, ControlKind::kStatic, "", 5, 156, 570, 12),
        Ctl(-1, ControlKind::kStatic, "CQuoteInfoOPNCL", 5, 172, 120, 8),
        Ctl(kQuoteOption, ControlKind::kStatic, "", 5, 182, 390, 30),
    };
    return t;
  }();
  return tmpl;
}

class QuotePanelsPage : public plat::CDialogModel {
public:
  explicit QuotePanelsPage(plat::WindowServices &services) : plat::CDialogModel(services, QuotePanelsTemplate()) {}
  // Each panel is attached first and given its symbol afterwards.
  bool OnInitDialog() override {
    plat::ControlSurface &s = Surface();
    m_stock.Attach(*this, kQuoteStock);
    m_stock.SetSymbol("SAP GY");
    m_otc.Attach(*this, kQuoteOtc);
    m_otc.SetSymbol("ABCD");
    m_empty.Attach(s, kQuoteEmpty, &Services());
    m_empty.SetSymbol("");
    m_line.Attach(s, kQuoteLine, &Services());
    m_line.SetTextFont("Arial", 100);
    m_line.SetSymbol("IBM", true);
    m_option.Attach(s, kQuoteOption, &Services());
    m_option.SetSymbol("IBM 240621C00145000");
    m_option.SetDelta(0.5612);
    m_option.SetGamma(0.0481);
    m_option.SetImpliedVolatility(23.4567);
    m_option.SetUnderlyingBid(142.55);
    m_option.SetUnderlyingAsk(142.58);
    return true;
  }
  // The panels are members and so outlive the window, which is why they let go of it here. The
  // casts give the braced list a single element type; without them the loop could not deduce one
  // from three different classes.
  void OnDestroy() override {
    for (CFieldStatic *panel : {static_cast<CFieldStatic *>(&m_stock), static_cast<CFieldStatic *>(&m_otc),
                                static_cast<CFieldStatic *>(&m_empty), static_cast<CFieldStatic *>(&m_line),
                                static_cast<CFieldStatic *>(&m_option)})
      panel->Detach();
  }

private:
  CQuoteInfo m_stock{&QuoteDocument()};
  CQuoteInfo m_otc{&QuoteDocument()};
  CQuoteInfo m_empty{&QuoteDocument()};
  CQuoteInfoBlotter m_line{&QuoteDocument()};
  CQuoteInfoOPNCL m_option{&QuoteDocument()};
};

// ---- The order-entry combos: symbols from the document's history, a
// disabled one, accounts with a default, the time in force of the stock
// windows, a live-price word typed and a combo whose text needs its tip.
enum {
  kComboSymbol = 1101,
  kComboSymbolOff = 1102,
  kComboCustomer = 1103,
  kComboTif = 1104,
  kComboLive = 1105,
  kComboTip = 1106
};

// The ids tie this layout to the attachments in the page's constructor, so an id changed in one
// place must change in the other.
const plat::DialogTemplate &QuoteCombosTemplate() {
  using plat::ControlKind;
  using plat::Ctl;
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 9131;
    t.caption = "Symbol, customer and time-in-force combos";
    t.cx = 250;
    t.cy = 70;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Symbol", 5, 5, 50, 8),
        Ctl(kComboSymbol, ControlKind::kCombo, "", 5, 15, 60, 80, plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "Disabled", 70, 5, 50, 8),
        Ctl(kComboSymbolOff, ControlKind::kCombo, "", 70, 15, 60, 80, plat::kCsDisabled),
        Ctl(-1, ControlKind::kStatic, "TIF", 135, 5, 40, 8),
        Ctl(kComboTif, ControlKind::kDropList, "", 135, 15, 45, 80),
        Ctl(-1, ControlKind::kStatic, "Customer", 5, 35, 50, 8),
        Ctl(kComboCustomer, ControlKind::kCombo, "", 5, 45, 60, 80),
        Ctl(-1, ControlKind::kStatic, "Price", 70, 35, 50, 8),
        Ctl(kComboLive, ControlKind::kEdit, "", 70, 45, 60, 12),
        Ctl(-1, ControlKind::kStatic, "Long account", 135, 35, 60, 8),
        Ctl(kComboTip, ControlKind::kCombo, "", 135, 45, 60, 80),
    };
    return t;
  }();
  return tmpl;
}

class QuoteCombosPage : public plat::CDialogModel {
public:
  // The base class is built first, from the template, and the members next, so the controls exist
  // when the body attaches them. OnInitDialog later sets texts and selections.
  explicit QuoteCombosPage(plat::WindowServices &services)
      : plat::CDialogModel(services, QuoteCombosTemplate()), m_live(services) {
    m_symbol.Attach(*this, kComboSymbol);
    m_symbolOff.Attach(*this, kComboSymbolOff);
    m_customer.Attach(*this, kComboCustomer);
    m_tif.Attach(*this, kComboTif);
    m_live.Attach(*this, kComboLive);
    m_tip.Attach(*this, kComboTip);
  }
  bool OnInitDialog() override {
    plat::ControlSurface &s = Surface();
    s.SetText(kComboSymbol, "IBM");
    // Picks the first entry of a list this page does not fill; the combo made with 7 has to have
    // done that by now.
    s.SetCurSel(kComboTif, 0);
    s.SelectString(kComboCustomer, "ACCT1");
    s.SetText(kComboLive, "LAST CLO");
    // The item is added before it is selected, as index 0 means the first item. The test of the
    // tip searches for exactly this text, so change both together.
    s.AddString(kComboTip, "HEDGE-FUND-MASTER-ACCOUNT-07");
    s.SetCurSel(kComboTip, 0);
    return true;
  }

private:
  CSymbolCombo m_symbol{true, true, &QuoteDocument()};
  CSymbolCombo m_symbolOff{true, false, &QuoteDocument()};
  CCustomerCombo m_customer{&QuoteDocument()};
  CTIFComboBox m_tif{7};
  CPriceEditRealTimePrice m_live;
  CXTipComboBox m_tip;
};

} // namespace

// The numbers repeat the ids set in the two templates above and must stay equal to them.
std::vector<Entry> QuotePageEntries() {
  return {
      {"symbol-combos", 9131, "CSymbolCombo",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new QuoteCombosPage(s); }},
      {"quote-panels", 9133, "CQuoteInfo",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new QuotePanelsPage(s); }},
  };
}

} // namespace qel::gallery
