#pragma once
// A basket: one program trade, a list of symbol lines worked as one unit by
// one side for one customer. Its orders drive the line quantities; quotes,
// benchmark prices and currency rates give the money figures per line and in
// total, and the bid, ask and last index values by the basket's weighting.
// Windows register (Advise) and receive 0x802B after every change.
//
// A basket is shared by reference count (AddRef/Release): the collection,
// the document's current basket, the windows and the streaming quotes each
// hold one, and every order update adds one. The last Release hands the
// basket back to its owner, which deletes it. User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/orders/transmission/BasketModel.h"
#include "app/tools/baskets/BasketServices.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class Basket;
class BasketTemplate;
class Securities;
class Security;

// Posted to a basket's listeners: wParam the message tag (-1), lParam the
// listener's parameter.
inline constexpr uint32_t kMsgBasketChanged = 0x802B;

// Weightings of a basket or template.
inline constexpr int32_t kWeightingNone = -1;
inline constexpr int32_t kCapWeighted = 0;
inline constexpr int32_t kPriceWeighted = 1;
inline constexpr int32_t kEqualDollarWeighted = 2;

// The longest symbol a line keeps.
inline constexpr size_t kBasketSymbolLength = 64;

// 'B' "BUY", '-' "BUY MINUS", 'S' "SL", 'H' "SSHRT", '+' "SL PLUS",
// 'X' "SSHRT EXEMPT"; any other word reads as 0 (case is ignored).
char ParseBasketSideWord(std::string_view word);
// Empty for any other code.
std::string FormatBasketSideWord(char code);
// The text of one character; empty for character 0.
std::string MakeOneCharText(char c);

// A decimal of a basket or template file as "%.6g" and "%.8g" write it: the
// range-checked price reader for the digits and a whole exponent after 'e'
// or 'E'; blanks around it are allowed.
dov::NumberOr<double> ReadBasketNumber(std::string_view text, std::string_view field);

// A change applied to the adjusted values of a basket: 'A' adds and 'S'
// subtracts the amount in its currency, 'M' multiplies and 'D' divides by it.
struct FillAdjustment {
  double amount = 0;
  char operation = 'N';
  std::string comment;  // at most 7 characters
  std::string currency; // at most 3 characters

  // "amount;operation;comment;currency". A record whose amount is 0 or not a
  // number, or whose operation is none of A, D, M and S, keeps its defaults;
  // an empty currency becomes `defaultCurrency`.
  static FillAdjustment Parse(std::string_view text, const std::string &defaultCurrency);
  // "%.6g;%c;%s;%s".
  std::string Format() const;
  bool IsValid() const;
  bool operator==(const FillAdjustment &) const = default;
};

// The money figures of one line, in the line's currency.
struct BasketLineFigures {
  double committedCost = 0;
  double committedSlippage = 0;
  double executedPL = 0;
  double committedPL = 0;
  double committedVsVwap = 0;
  double committedValue = 0;
  double projectedCost = 0;
  double projectedSlippage = 0;
  double projectedPL = 0;
  double projectedVsVwap = 0;
  double targetValue = 0;
  bool operator==(const BasketLineFigures &) const = default;
};

// The thirteen money totals, in US dollars or in index units.
struct BasketMoneyTotals {
  double benchmarkCommitted = 0; // benchmark value of the committed quantity
  double committedCost = 0;
  double adjustedCommittedCost = 0;
  double committedSlippage = 0;
  double committedPL = 0;
  double executedPL = 0;
  double executedMarketValue = 0;
  double benchmarkTarget = 0; // benchmark value of the target
  double projectedCost = 0;
  double adjustedProjectedCost = 0;
  double projectedSlippage = 0;
  double projectedPL = 0;
  double projectedVsVwap = 0;
  bool operator==(const BasketMoneyTotals &) const = default;
};

// The figures of Recalculate and CalculateIndexValues.
struct BasketTotals {
  double targetQuantity = 0;
  double sentQuantity = 0;
  double committedQuantity = 0; // sent less cancelled
  double bidIndex = 0, askIndex = 0, lastIndex = 0;
  double bidValue = 0, askValue = 0, lastValue = 0; // targets at the quotes, USD
  double adjustedBidIndex = 0, adjustedAskIndex = 0, adjustedLastIndex = 0;
  double adjustedBidValue = 0, adjustedAskValue = 0, adjustedLastValue = 0;
  // A line has no bid or ask even after the fall-back to the last price, or
  // no rate for its currency.
  bool missingQuote = false;
  BasketMoneyTotals money; // US dollars
  BasketMoneyTotals index; // index units
  double executedMoney = 0;
  double fractionDone = 0; // executed money over committed cost
  int64_t executed = 0, ordered = 0, cancelled = 0, remaining = 0, open = 0;
};

// One line of a basket.
class BasketItem final : public BasketItemSendView {
public:
  BasketItem(std::string_view symbol, double targetQuantity);

  // ---- the send view ----
  std::string GetSymbol() const override { return m_symbol; }
  double GetTargetQuantity() const override { return m_targetQuantity; }
  int64_t GetSentQuantity() const override { return m_sentQuantity; }
  void AddSentQuantity(int64_t quantity) override;
  int64_t GetCancelledQuantity() const override { return m_cancelledQuantity; }
  double GetBenchmarkPrice() const override { return m_benchmarkPrice; }
  void SetBenchmarkPrice(double price) override { m_benchmarkPrice = price; }
  // -1 market, -2 skip the line, 0 no price.
  double GetWorkingPrice() const override { return m_sendPrice; }
  void SetWorkingPrice(double price) override { m_sendPrice = price; }

  // Attaches the order (once) and counts the line again; true when the line
  // changed. Targets only grow here, and never on a basket that originated
  // here or was backed out. An order already attached counts again only its
  // own share, unless the line holds a parent order (whose figures move with
  // its children) or the side letter changed: then every order counts again.
  bool AddOrder(BasketOrderRoles order, char sideLetter, const Basket &basket);
  // Sums the line's orders for the side letter; true when a figure changed.
  bool RefreshFromOrders(char sideLetter);

  void SetTargetQuantity(double quantity);
  int64_t GetOrderedQuantity() const { return m_orderedQuantity; }
  int64_t GetRemainingQuantity() const { return m_remainingQuantity; }
  int64_t GetOpenQuantity() const { return m_openQuantity; }
  int64_t GetExecutedQuantity() const { return m_executedQuantity; }
  double GetExecutedMoney() const { return m_executedMoney; }
  plat::FileTime GetChangeTime() const { return m_changeTime; }
  // How many times the line changed; the clock may not move between two.
  uint64_t GetChangeCount() const { return m_changeCount; }
  const BasketLineFigures &GetFigures() const { return m_figures; }
  Security *GetSecurity() const { return m_security; }
  void SetSecurity(Security *security) { m_security = security; }
  const std::vector<BasketOrderRoles> &GetOrders() const { return m_orders; }
  // What a bench file row restores.
  void SetFileFigures(double target, int64_t sent, int64_t cancelled, double benchmark, int64_t executed,
                      double executedMoney);

private:
  friend class Basket;
  // One order's share of the line's figures, as last counted.
  struct OrderShare {
    int64_t ordered = 0;
    int64_t raise = 0; // the share of the target it may raise
    int64_t sent = 0;
    int64_t remaining = 0;
    int64_t executed = 0;
    int64_t cancelled = 0;
    int64_t open = 0;
    double money = 0;
    bool parent = false;
  };
  static OrderShare ShareOf(const BasketOrderRoles &order, char sideLetter);
  // Counts every order again into the shares and their sums of `ordered`
  // and `raise`.
  void CountShares(char sideLetter);
  // Sets the figures from the shares; true when one changed.
  bool SetFiguresFromShares();
  void Touch();

  std::vector<OrderShare> m_shares; // one for each of m_orders
  int m_parentShares = 0;
  char m_sharesSide = 0;
  int64_t m_sharesOrdered = 0; // the shares' sums
  int64_t m_sharesRaise = 0;
  int64_t m_orderedQuantity = 0;
  int64_t m_remainingQuantity = 0;
  int64_t m_openQuantity = 0;
  plat::FileTime m_changeTime = 0;
  uint64_t m_changeCount = 0;
  BasketLineFigures m_figures;
  double m_sendPrice = 0;
  Security *m_security = nullptr; // not owned
  std::vector<BasketOrderRoles> m_orders;
  std::string m_symbol;
  double m_targetQuantity = 0;
  int64_t m_sentQuantity = 0;
  int64_t m_cancelledQuantity = 0;
  double m_benchmarkPrice = 0;
  int64_t m_executedQuantity = 0;
  double m_executedMoney = 0;
};

class Basket final : public BasketSendView {
public:
  // `owner` may be null for a basket its maker keeps (a streaming quote's);
  // such a basket is never deleted by Release.
  Basket(BasketServices &services, BasketOwner *owner);
  ~Basket() override;
  Basket(const Basket &) = delete;
  Basket &operator=(const Basket &) = delete;

  // ---- the send view ----
  std::string GetName() const override { return m_basketName; }
  std::string GetBasketId() const override { return m_basketId; }
  std::string GetBranch() const override { return m_branch; }
  std::string GetStationId() const override { return m_stationId; }
  std::string GetCustomer() const override { return m_customer; }
  bool IsBackedOut() const override { return m_backOut; }
  size_t GetItemCount() const override { return m_itemOrder.size(); }
  // Lines in symbol order; null past the end.
  BasketItem *GetItem(size_t index) override { return index < m_itemOrder.size() ? m_itemOrder[index] : nullptr; }
  double GetCumulativePercentSent() const override { return m_percentSent; }
  void SetCumulativePercentSent(double percent) override { m_percentSent = percent; }
  void SetLastPercentSent(double percent) override { m_lastSendPercent = percent; }
  void ClearNotYetSent() override { m_analysisOnly = false; }
  void Recalculate() override;
  void Release() override;
  int SaveBenchFile() override;

  // ---- references ----
  void AddRef() { ++m_refCount; }
  int32_t GetRefCount() const { return m_refCount; }

  // ---- lines ----
  // Null when the symbol has a line already (or is empty).
  BasketItem *AddItem(std::string_view symbol, double targetQuantity);
  BasketItem *FindItem(std::string_view symbol);
  const std::map<std::string, std::unique_ptr<BasketItem>> &Items() const { return m_items; }

  // ---- listeners ----
  void Advise(plat::WindowId window, plat::LParam parameter);
  void Unadvise(plat::WindowId window);
  size_t GetListenerCount() const { return m_listeners.size(); }
  // With listeners: Recalculate, CalculateIndexValues, then 0x802B to each.
  void OnChange();

  // ---- orders and quotes ----
  void AddOrder(const BasketOrderView &order, Securities &securities);
  void UpdateSide();
  void Subscribe(Securities &securities);
  // 2 bid, 3 ask, 4 last, 5 previous close, 6 midpoint; any other kind 0.
  void SetBenchmarks(int kind);
  bool HasBenchmarks() const;

  // ---- figures ----
  void CalculateIndexValues();
  const BasketTotals &Totals() const { return m_totals; }
  // Committed over target quantity, in percent (totals of Recalculate).
  double GetPercentSent() const;
  // Executed money over projected cost, in percent.
  double GetPercentDone() const;
  // The rate map as the last Recalculate left it.
  const std::map<std::string, double> &Rates() const { return m_rates; }

  // "%s%ld%s_%c%c" of branch, date, station and the id's first two letters,
  // at most 127 characters.
  static std::string FormatBasketKey(const std::string &branch, int32_t date, const std::string &station,
                                     const std::string &basketId);

  // ---- fields ----
  BasketOwner *GetOwner() const { return m_owner; }
  const std::string &GetKey() const { return m_key; }
  void SetKey(std::string key) { m_key = std::move(key); }
  const std::string &GetBenchFilePath() const { return m_benchFilePath; }
  void SetBenchFilePath(std::string path) { m_benchFilePath = std::move(path); }
  void SetBranch(std::string branch) { m_branch = std::move(branch); }
  int32_t GetBasketDate() const { return m_basketDate; }
  void SetBasketDate(int32_t date) { m_basketDate = date; }
  void SetStationId(std::string station) { m_stationId = std::move(station); }
  void SetBasketId(std::string id) { m_basketId = std::move(id); }
  plat::FileTime GetSaveTime() const { return m_saveTime; }
  void SetSaveTime(plat::FileTime time) { m_saveTime = time; }
  // The changes of all lines (and how many lines there are), and that count
  // as the bench file last written holds it.
  uint64_t GetChangeCount() const;
  uint64_t GetWrittenChangeCount() const { return m_writtenChangeCount; }
  void SetWrittenChangeCount(uint64_t count) { m_writtenChangeCount = count; }
  int64_t GetLinkValue() const { return m_linkValue; }
  plat::FileTime GetBasketTime() const { return m_basketTime; }
  const std::string &GetDescription() const { return m_description; }
  void SetDescription(std::string text) { m_description = std::move(text); }
  // The template the basket was made from; the basket keeps it alive.
  const std::shared_ptr<const BasketTemplate> &GetTemplate() const { return m_template; }
  void SetTemplate(std::shared_ptr<const BasketTemplate> basketTemplate) { m_template = std::move(basketTemplate); }
  void SetBasketName(std::string name) { m_basketName = std::move(name); }
  void SetCustomer(std::string customer) { m_customer = std::move(customer); }
  const std::string &GetCurrency() const { return m_currency; }
  void SetCurrency(std::string currency) { m_currency = std::move(currency); }
  const std::string &GetUnderlying() const { return m_underlying; }
  void SetUnderlying(std::string underlying) { m_underlying = std::move(underlying); }
  Security *GetUnderlyingSecurity() const { return m_underlyingSecurity; }
  int32_t GetWeighting() const { return m_weighting; }
  void SetWeighting(int32_t weighting) { m_weighting = weighting; }
  char GetSideCode() const { return m_sideCode; }
  void SetSideCode(char code) { m_sideCode = code; }
  // 'B' on the buy side, 'S' on the sell side, 0 while the side is unknown.
  char GetSideLetter() const;
  bool IsBuySide() const { return m_sideCode == 'B' || m_sideCode == '-'; }
  bool IsSellSide() const;
  double GetDivisor() const { return m_divisor; }
  void SetDivisor(double divisor) { m_divisor = divisor; }
  double GetDelta() const { return m_delta; }
  void SetDelta(double delta) { m_delta = delta; }
  double GetBaseShares() const { return m_baseShares; }
  void SetBaseShares(double shares) { m_baseShares = shares; }
  double GetShares() const { return m_shares; }
  void SetShares(double shares) { m_shares = shares; }
  bool IsIndexArb() const { return m_indexArb; }
  void SetIndexArb(bool on) { m_indexArb = on; }
  bool IsOriginatedHere() const { return m_originatedHere; }
  void SetOriginatedHere(bool on) { m_originatedHere = on; }
  void SetBackOut(bool on) { m_backOut = on; }
  bool IsAnalysisOnly() const { return m_analysisOnly; }
  void SetAnalysisOnly(bool on) { m_analysisOnly = on; }
  // A basket made only to show what a template would look like.
  bool IsPreview() const { return m_preview; }
  void SetPreview(bool on) { m_preview = on; }
  double GetLastSendPercent() const { return m_lastSendPercent; }
  const std::vector<FillAdjustment> &GetFillAdjustments() const { return m_fillAdjustments; }
  // A division by 0 is refused (logged): it would make every adjusted
  // figure infinite.
  void AddFillAdjustment(const FillAdjustment &adjustment);
  // The whole list in place of the one held (the P&L modifiers' Save), each
  // taken as AddFillAdjustment takes it.
  void SetFillAdjustments(const std::vector<FillAdjustment> &adjustments);
  int16_t GetMessageTag() const { return m_messageTag; }

private:
  double RateOf(const std::string &currency);
  // The five adjusted values for the shares and the fill adjustments.
  double Adjust(double value, double shares);

  BasketServices &m_services;
  BasketOwner *m_owner = nullptr;
  std::string m_key;
  std::string m_benchFilePath;
  bool m_backOut = false;
  int32_t m_refCount = 0;
  std::string m_branch;
  int32_t m_basketDate = 0;
  std::string m_stationId;
  std::string m_basketId;
  plat::FileTime m_saveTime = 0;
  uint64_t m_writtenChangeCount = 0;
  int64_t m_linkValue = 0;
  plat::FileTime m_basketTime = 0;
  std::string m_description;
  std::shared_ptr<const BasketTemplate> m_template;
  std::string m_basketName;
  std::string m_customer;
  std::string m_currency;
  std::string m_underlying;
  Security *m_underlyingSecurity = nullptr; // not owned
  int32_t m_weighting = kWeightingNone;
  char m_sideCode = 0;
  double m_divisor = 0;
  double m_delta = 0;
  double m_baseShares = 0;
  double m_shares = 0;
  bool m_indexArb = false;
  bool m_originatedHere = false;
  bool m_analysisOnly = false;
  bool m_preview = false;
  double m_percentSent = 0;
  double m_lastSendPercent = 0;
  std::map<std::string, std::unique_ptr<BasketItem>> m_items;
  std::vector<BasketItem *> m_itemOrder; // m_items in symbol order, by index
  std::vector<FillAdjustment> m_fillAdjustments;
  BasketTotals m_totals;
  std::map<std::string, double> m_rates;
  std::vector<std::pair<plat::WindowId, plat::LParam>> m_listeners;
  int16_t m_messageTag = -1;
  bool m_released = false;
};

} // namespace qel
