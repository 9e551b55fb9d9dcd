#pragma once
// The blotter's "Change Price" window over one or several selected orders:
// a new price for each from a chosen reference (the entered or the order's
// own price, market, the last sale, the bid or offer by side, the midpoint,
// the previous close) and a modifier in cents or percent. It asks for the
// reference prices the feed cannot give, lists the orders it cannot change,
// asks before sending and hands each change to the blotter's change-price
// action, which decides how it goes out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/windows/ChangeDialogs.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class OrderEntryDialogs;

// The quote of an order's security at the moment of OK; 0 where the feed
// has nothing.
struct ChangePriceQuote {
  double bid = 0;
  double ask = 0;
  double last = 0;
  double previousClose = 0;
  // The midpoint rounded to the tick, down for a buy and up for a sell;
  // 0 when the bid or the ask is 0.
  double midForBuy = 0;
  double midForSell = 0;
  // The price step of the spin: a stock's increment, else 0.01.
  double increment = 0.01;
};

// What the window reads of the station and where its changes go, answered
// by the frame from the document and the blotter.
class ChangePriceExView {
public:
  virtual ~ChangePriceExView() = default;
  // "Display" "UseUpDownTemp" (on by default).
  virtual bool UseUpDownWording() = 0;
  // "Rir" "ConfirmOrderTransmit" (on by default).
  virtual bool ConfirmOrderTransmit() = 0;
  // The order as it is now; nullopt once it is gone.
  virtual std::optional<ChangeOrderFacts> FindOrder(const std::string &name) = 0;
  // nullopt when the order has no security.
  virtual std::optional<ChangePriceQuote> QuoteOf(const ChangeOrderFacts &order) = 0;
  // The price rounded to the security's tick for the side ('B' down, 'S'
  // up); nullopt without a security.
  virtual std::optional<double> RoundToTick(const ChangeOrderFacts &order, double price, char side) = 0;
  // The missing-price alert and the limit entry; null: no dialogs.
  virtual OrderEntryDialogs *Dialogs() = 0;
  // False when the blotter is not there to take the changes.
  virtual bool HasBlotter() = 0;
  // The replace of the order at the new price text, the related order
  // written into it when not empty; nullopt when it cannot be built.
  virtual std::optional<NewOrderRequest> BuildChange(const std::string &name, const std::string &priceText,
                                                     const std::string &related) = 0;
  // The send confirmation of the change; true to send.
  virtual bool ConfirmChange(const NewOrderRequest &request) = 0;
  // The blotter's change-price action; true when the change went out.
  virtual bool SendChange(NewOrderRequest &request, const std::string &name) = 0;
  // A window over this view opened or is going: a view that goes first
  // closes the windows still open over it.
  virtual void WindowOpened(plat::CWndModel &) {}
  virtual void WindowClosed(plat::CWndModel &) {}
};

// ---- The rules, each on its own.

enum ChangePriceReference : int {
  kRefNone = 0,
  kRefOrderPrice = 1,
  kRefMarket = 2,
  kRefLast = 3,
  kRefBidBuyOfferSell = 4,
  kRefOfferBuyBidSell = 5,
  kRefMidpoint = 6,
  kRefPreviousClose = 7,
};
enum ChangePriceModifier : int { kModNone = 0, kModMore = 1, kModLess = 2, kModUp = 3, kModDown = 4 };

// The reference price of an order: -1 for market, 0 when missing. entered
// is the price typed for reference 1 (0: none).
double ChangeReferencePrice(int reference, const ChangeOrderFacts &order, double entered,
                            const std::optional<ChangePriceQuote> &quote);
// The price moved by the modifier: cents win over percent; More and Less
// move a buy up and a sell down (and leave other sides), Up and Down move
// every order.
double ApplyPriceModifier(double price, int modifier, const std::string &sideText, double cents, double percent);
// The number of the new price text: "MKT" for -1; "%.2f" for an option;
// "%.4f" for a stock with a market suffix, a stock without a security or
// anything else; a stock's price rounded to its tick otherwise (tick given).
std::string FormatChangedPrice(double price, const ChangeOrderFacts &order, const std::optional<double> &tickRounded);
// The words that follow the number: the typed suffix's words not yet in
// the text, or else the order's own words without "CLO"; " CLO" for On
// Close.
std::string WithChangedPriceWords(std::string text, const ChangeOrderFacts &order, bool typedPrice,
                                  const std::string &typedSuffix, bool onClose);
// The first 19 names joined by ", ", then tail when there are more.
std::string ListChangeNames(const std::vector<std::string> &names, const char *tail);
// The price alert's text for the symbols without a reference price.
std::string MissingChangePricesText(const std::vector<std::string> &symbols);
// The list of the orders that could not be changed.
std::string SkippedChangesText(const std::vector<std::string> &names);

// ---- The window.

class CChangePriceEx : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 325,
    kOrderPrice = 1803,
    kMarket = 1668,
    kMarketOnClose = 1346,
    kLast = 1638,
    kOfferBuyBidSell = 2014,
    kBidBuyOfferSell = 2015,
    kMidpoint = 1588,
    kPreviousClose = 2901,
    kPrice = 1003,
    kPriceSpin = 1708,
    kOnClose = 1910,
    kAggressiveness = 1349,
    kMore = 2016,
    kLess = 2017,
    kCentsLabel = 1330,
    kCents = 1331,
    kPercentLabel = 1333,
    kPercent = 1332,
    kBranchSeqLabel = 1901,
    kBranchSeq = 2465,
    kSymbolLabel = 1905,
    kSymbol = 1990,
    kOrderPriceLabel = 1583,
    kOrderPriceShown = 2920,
    kLeavesLabel = 2684,
    kLeaves = 1822,
    kRelatedLabel = 2618,
    kRelated = 2617,
    kConfirmEach = 1674,
  };

  // orders: the selection's orders, in selection order.
  CChangePriceEx(plat::WindowServices &services, ChangePriceExView &view, std::vector<ChangeOrderFacts> orders);
  static const plat::DialogTemplate &Template();
  // Opens the window modeless over the parent; it deletes itself when it
  // closes. False (and deleted) when it could not be made or has no order.
  static bool Open(plat::WindowServices &services, ChangePriceExView &view, std::vector<ChangeOrderFacts> orders,
                   plat::WindowId parent);

  int Reference() const { return m_reference; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override;

private:
  struct Pending {
    ChangeOrderFacts order;
    double price = 0;
  };
  void ApplyReferenceRules();
  void OnPriceChange();
  void OnPriceSpin(int delta);
  void ToggleModifier(int clicked);
  void SetPriceText(const std::string &text);
  bool PriceShownAndEnabled();
  double EditNumber(int id);
  // Asks for the missing reference prices; false when the trader gave up.
  bool ResolveMissing(std::vector<Pending> &pending, int missing, const std::vector<std::string> &symbols);

  ChangePriceExView &m_view;
  std::vector<ChangeOrderFacts> m_orders;
  int m_reference = kRefNone;
  int m_modifier = kModNone;
  double m_cents = 0;
  double m_percent = 0;
  std::string m_priceText;
  bool m_upDownWording = true;
  bool m_programmatic = false;
  bool m_inPriceChange = false;
};

} // namespace qel
