#pragma once
// A pair (Arb) is one live two-legged arbitrage position of the session: two
// legs (ArbItem) bought and sold against each other in waves when the spread
// between their prices reaches the required spread, with an optional
// currency hedge per leg. The pairs collection owns every pair; the engine
// drives its state; the pair windows, the blotter's pair rows and the
// spreadsheet link read it and register for its change message.
//
// The members keep the names the rest of the pairs code and the windows use;
// the operations below keep the pair's figures consistent. Orders and
// securities are never owned. A pair is named by its key outside itself
// (registrations, the orders' link), never by pointer.
// User-interface thread only.
#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/pairs/PairServices.h"
#include "libdov/dialect/ZovevOrder.h"
#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class ArbTemplate;
class ArbTemplateItem;
class Security;

// Arb::m_status
enum ArbStatusCode : int32_t {
  kArbUndefined = -1,
  kArbNotDefined = 0,
  kArbBeingEvaluated = 1,
  kArbBeingMonitored = 2,
  kArbOrdersSent = 3,
  kArbWaveComplete = 4,
  kArbComplete = 5,
};

// The pair's leg figures are 32-bit; a total past that is refused, never
// wrapped.
inline constexpr int32_t kArbQuantityMax = 2147483647;

class ArbItem {
public:
  ArbItem() { Clear(); }
  ArbItem(const ArbItem &) = delete;
  ArbItem &operator=(const ArbItem &) = delete;

  // Every member to its default (the host link stays).
  void Clear();
  // Fills the symbol texts and the option members from an entered symbol;
  // an option symbol that cannot be split is logged and keeps the previous
  // symbol texts.
  void SetSymbol(const std::string &text);
  std::string GetSymbol() const { return m_underscoreSymbol; }
  std::string GetEnteredSymbol() const { return m_symbol; }
  std::string GetDisplaySymbol() const { return m_displaySymbol; }
  std::string GetRoot() const { return m_root; }
  bool IsOption() const { return m_isOption != 0; }
  // Side '1' or '3'.
  bool IsBuySide() const;
  // Side '2', '4', '5' or '6'.
  bool IsSellSide() const;
  // Takes a template leg's settings (symbol through SetSymbol).
  void CopyFromTemplateItem(const ArbTemplateItem &item);

  // --- orders
  // Adds the order (once) and recounts; false for an order of an earlier run,
  // in start-up mode, or when nothing changed.
  bool AddOrder(PairOrderView *order, Arb &pair);
  // Recounts the run's figures from Orders; true when any changed.
  bool RecalculateFromOrders();

  // --- currency
  // ForcedCurrency, else the security's currency; "GBX" reads "GBP".
  std::string GetCurrency() const;
  void UpdateFxSide();
  // 5 or 6: the currency quote tier of a hedge amount.
  int GetFxQuoteTier(double amount) const;
  Security *GetFxSecurity() const;
  std::string GetFxSymbol() const;
  double GetFxBid(bool skipHedgeSecurity) const;
  double GetFxAsk(bool skipHedgeSecurity) const;
  double GetFxMid() const;
  double GetFxQuoteMid() const;
  double GetFxLast() const;
  int64_t GetFxSettlementDate() const;
  const PairFxQuoteRecord *GetFxQuote() const;

  // --- profit and loss, in the base currency (the hedge's in its own)
  double GetProfitLoss() const;
  double GetFxProfitLoss() const;
  // What one unit of the leg's quantity at a price of 1 is worth in its
  // currency, as its fills are booked: the contract size, and a hundredth of
  // it for a pence-quoted symbol (a market suffix, currency "GBX").
  double GetValueMultiplier() const;

  // The station this leg asks for rates, quotes and modes; null for a leg
  // with no document (a working copy in a test).
  const PairRoles *m_host = nullptr;

  Security *m_security = nullptr;
  int32_t m_side = 0; // '1'..'6' as in the template
  uint8_t m_toCover = 0;
  int32_t m_quantityType = 0;
  double m_quantityAmount = 0;
  int32_t m_quantityMaxForOBOA = 0;
  int32_t m_roundingForOBOA = 0;
  int32_t m_priceType = 0;
  int32_t m_centsUpOrDown = 0;
  double m_percentUpOrDown = 0;
  Security *m_fxSecurity1 = nullptr; // quote tier 5
  Security *m_fxSecurity2 = nullptr; // quote tier 6
  Security *m_fxSecurity3 = nullptr; // quote tier 7
  Security *m_fxSecurity = nullptr;  // the tier of the hedge order's quote
  int32_t m_fxRetries = 0;
  Security *m_fxPairSecurity = nullptr;
  // Cached by GetFxQuote; the document keeps the record for the run.
  mutable const PairFxQuoteRecord *m_fxQuote = nullptr;
  std::string m_fxPair; // "XXX/USD" or "USD/XXX"
  uint8_t m_fxSpot = 0;
  uint8_t m_autoFx = 0;
  std::string m_forcedCurrency;
  int32_t m_fxWorkingQuantity = 0;
  int32_t m_fxExecutedQuantity = 0;
  int32_t m_fxExecutedQuantityTotal = 0;
  double m_fxExecutedMoney = 0;
  double m_fxExecutedMoneyTotal = 0;
  int32_t m_fxSide = 0;
  std::vector<PairOrderView *> m_orders;
  int32_t m_workingQuantity = 0;
  int32_t m_orderedQuantity = 0;
  int32_t m_cancelledQuantity = 0;
  int32_t m_executedQuantity = 0;
  double m_executedMoney = 0;
  int32_t m_sentOrderCount = 0;
  std::vector<PairOrderView *> m_historyOrders;
  int32_t m_executedQuantityTotal = 0;
  double m_executedMoneyTotal = 0;
  int32_t m_cancelledQuantityTotal = 0;
  double m_lastSentPrice = 0;
  int32_t m_lastSentQuantity = 0;
  std::string m_symbol;
  std::string m_root;
  std::string m_underscoreSymbol;
  std::string m_displaySymbol;
  int32_t m_contractSize = 1;
  int32_t m_putCall = 0;
  int32_t m_expiryDay = 0;
  int32_t m_expiryMonth = 0;
  int32_t m_expiryYear = 0;
  double m_strike = 0;
  uint8_t m_openClose = 0;
  uint8_t m_isOption = 0;
};

// A window registered for the pair's change message.
struct ArbRegistration {
  plat::WindowId window = 0;
  std::optional<int64_t> dataWord{};
  bool operator==(const ArbRegistration &) const = default;
};

// An order update that arrived while the pair was inside UpdateArb: applied
// in order when the outer call returns. The records are copies, since the
// caller's do not outlive its call.
struct PendingArbUpdate {
  PairOrderView *order = nullptr;
  std::optional<dov::ZovevAdmin> admin{};
  std::optional<dov::ZovevReport> report{};
};

class Arb {
public:
  // An empty pair.
  explicit Arb(ArbOwner *collection);
  // An empty pair with the settings of another pair (a working copy).
  Arb(ArbOwner *collection, const Arb &other);
  // An empty pair made from a template (none: an empty pair that remembers
  // no template).
  Arb(ArbOwner *collection, const ArbTemplate *arbTemplate);
  virtual ~Arb();
  Arb(const Arb &) = delete;
  Arb &operator=(const Arb &) = delete;

  // --- model
  ArbItem *FindItemBySymbol(const std::string &symbol);
  std::string GetDriverSymbol() const;
  ArbItem &GetDriverItem();
  ArbItem &GetHedgeItem();
  const ArbItem &GetDriverItem() const;
  const ArbItem &GetHedgeItem() const;
  int GetDriverLegNumber() const;
  bool HasWorkingOrders() const;
  int32_t GetStatus() const { return m_status; }
  bool IsQuoteCrossed() const;
  std::string GetArbIDText() const { return m_arbID; }
  std::string GetComparisonText() const;
  void CancelDriverOrders();
  void CancelHedgeOrders();

  // --- registrations and the change message
  void RegisterWindow(plat::WindowId window, std::optional<int64_t> dataWord);
  void UnregisterWindow(plat::WindowId window);
  void OnChange();

  // --- spread and currency figures
  void CalculateSpread();
  void CheckInTheMoney(bool forceSend);
  double CalculateExecutedSpread() const;
  std::string FormatExecutedSpread() const;
  std::string FormatPairPL() const;
  double CalculateWorkingSpread(double &price1, double &price2);
  double GetFxRate(const ArbItem &leg, int rateType, bool withModifier, const std::string &fromCurrency,
                   const std::string &toCurrency) const;
  void SetLegFxPair(ArbItem &leg, const std::string &pairText, uint8_t spot);
  // The base currency: the shared default text trimmed, "USD" when empty.
  std::string GetBaseCurrency() const;
  // A leg (of those the spread takes) whose currency and the base currency
  // are both not "USD" and differ: its figures are shown through the
  // document's rate for the dollar-to-base step, but such a pair is not fully
  // defined for sending.
  bool HasCrossCurrencyLeg() const;

  // --- order updates and hedging
  void UpdateArb(PairOrderView *order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report);
  bool UpdateForReportsAndAdmins(PairOrderView *order, const dov::ZovevReport *report, const dov::ZovevAdmin *admin,
                                 ArbItem *leg);
  bool CheckWaveComplete();
  void ManualChangePrice(PairOrderView *order, int32_t quantity);

  // --- currency hedge
  bool SendFXTrade(ArbItem *leg, const dov::ZovevReport *report, bool realignment, PairOrderView *order);

  // --- life cycle
  void Reset();
  Arb &CopyFromTemplate(const ArbTemplate &arbTemplate);
  void RefreshLegSecurities();
  bool CheckActivation();
  bool ActivateArb(int32_t totalQuantity);
  void PauseArb(bool pause);
  void StopArb(const std::string &reason);
  void CompleteArb();
  // The wave's quantities, its sent, executed and cancelled counts, the
  // wait for the hedge's acknowledgement and the leg-up watch start again.
  void ClearWaveFigures();
  void RealignArb();

  // --- status, ids and leg monitoring
  // The pair's key, after giving it an id when it has none.
  std::string GetArbID();
  void MakeArbID();
  std::string GetStatusText() const;
  void CheckLegUp();
  void RepriceWorkingOrders(ArbItem *leg, double price);
  void CancelWorkingOrder(PairOrderView *order);
  bool IsWithinBidOfferPct(const ArbItem *leg, double price) const;
  double GetRemainingQuantity(int legNumber) const;

  // --- sending
  static bool SendWave(ArbOwner *collection, Arb *pair);
  static bool SendLegOrder(ArbOwner *collection, ArbItem *leg, int legNumber, Arb *pair, dov::ZovevOrder &order,
                           int32_t quantity, std::string &priceText);

  // The station, through the collection; null for a pair without one.
  const PairRoles *GetHost() const;

  int32_t m_driverSentQuantity = 0;
  int32_t m_hedgeSentQuantity = 0;
  int32_t m_driverWaveQuantity = 0;
  int32_t m_hedgeWaveQuantity = 0;
  uint8_t m_awaitingHedgeAck = 0;
  std::vector<ArbRegistration> m_registrations;
  ArbOwner *m_collection = nullptr;
  std::string m_key;
  std::string m_branch;
  std::string m_stationID;
  std::string m_arbID;
  plat::FileTime m_firstOrderTime = 0;
  std::string m_firm1;
  std::string m_firm2;
  uint8_t m_accountIdCode1 = 0;
  uint8_t m_accountIdCode2 = 0;
  std::string m_locateCode;
  std::string m_route1;
  std::string m_route2;
  std::string m_customer2;
  std::string m_customer1;
  std::string m_maxShow1;
  std::string m_maxShow2;
  int32_t m_sellFirstBuyFirstOrTogether = 0;
  double m_multiplier1 = 1.0;
  int32_t m_bidAskLastSymbol1 = 0;
  double m_cashComponentSymbol1 = 0;
  double m_multiplier2 = 1.0;
  int32_t m_bidAskLastSymbol2 = 0;
  double m_cashComponentSymbol2 = 0;
  int32_t m_minusDividedBy = 0;
  int32_t m_comparison = 0;
  int32_t m_improvePriceIfSpreadPermits = 0;
  int32_t m_secondsToWaitToChangePriceIfRequiredSpreadPermits = 0;
  double m_alwaysBidOfferMaxPct = 0;
  const ArbTemplate *m_template = nullptr;
  uint8_t m_active = 0;
  uint8_t m_noQuote = 1;
  uint8_t m_noFxQuote = 0;
  int32_t m_status = kArbUndefined;
  double m_currentSpread = 0;
  double m_requiredSpread = 0;
  std::string m_windowKey;
  std::string m_description;
  uint8_t m_idle = 1;
  uint8_t m_started = 0;
  uint8_t m_legUpAlerted = 0;
  int32_t m_totalSharesSymbol1 = 0;
  int32_t m_totalSharesSymbol2 = 0;
  ArbItem m_item1;
  ArbItem m_item2;
  uint8_t m_confirmFx = 0;
  int32_t m_fxTypeSymbol1 = 0;
  double m_fxRateSymbol1 = 0;
  int32_t m_fxTypeSymbol2 = 0;
  double m_fxRateSymbol2 = 0;
  double m_fxRateModifierSymbol1 = 0;
  double m_fxRateModifierSymbol2 = 0;
  int32_t m_driverExecutedInWave = 0;
  int32_t m_hedgeExecutedInWave = 0;
  int32_t m_driverCancelledInWave = 0;
  int32_t m_hedgeCancelledInWave = 0;
  plat::FileTime m_legUpSince = 0;
  uint8_t m_paused = 0;
  uint8_t m_inTheMoney = 0;
  // Re-entry counters of the leg watch, the order update and the repricing:
  // a message box pumps messages, which may reach the pair again.
  std::atomic<int32_t> m_tickDepth{0};
  std::atomic<int32_t> m_updateDepth{0};
  std::atomic<int32_t> m_repriceDepth{0};
  // Order updates that arrived inside UpdateArb, oldest first.
  std::deque<PendingArbUpdate> m_pendingUpdates;

private:
  void BindLegsToHost();
};

// The pair's orders in the order an account change moves them: leg 1's
// orders of this run, its earlier ones, then leg 2's the same way.
std::vector<PairOrderView *> PairOrdersToMove(const Arb &pair);

// Logs, sends a notice of error level 4 and shows a system-modal error box;
// returns the box's answer. Gives the pair an id and a key first when it has
// none. The pair's state is otherwise unchanged.
int ArbError(const std::string &message, Arb &pair);

} // namespace qel
