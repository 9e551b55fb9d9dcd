#pragma once
// Tests: the station, the settings store, the owning collection, the orders
// and the securities as a pair sees them, each answering from public fields
// and recording what it was asked.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/SendContext.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/PairServices.h"
#include "libdov/dialect/ZovevOrder.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

// A security with every figure a pair reads.
class FakePairSecurity : public Security {
public:
  explicit FakePairSecurity(const std::string &symbol = {}, int kindCode = kKindStock)
      : Security(symbol.c_str()), kind(kindCode) {}

  double bid = 0;
  double ask = 0;
  double last = 0;
  double mid = 0;
  int bidSize = 0;
  int askSize = 0;
  double settlement = 0;
  std::string currency = "USD";
  int kind = kKindStock;
  std::string quoteId; // a currency pair's quote id

  int GetType() const override { return kind; }
  bool IsCurrency() const override { return kind == kKindCurrency; }
  double GetBid() const override { return bid; }
  double GetAsk() const override { return ask; }
  double GetLastTrade() const override { return last; }
  double GetLast() const override { return last; }
  double GetMid() const override { return mid; }
  int GetBidSize() const override { return bidSize; }
  int GetAskSize() const override { return askSize; }
  double GetSettlementNumber() const override { return settlement; }
  std::string GetCurrency() const override { return currency; }
  std::string GetTimeTail() const override { return quoteId; }
  std::string FormatQuoteDetail() const override { return {}; }
};

class FakeFxQuoteRecord : public PairFxQuoteRecord {
public:
  double bid = 0;
  double ask = 0;
  double last = 0;
  int64_t settlementDate = 0;
  double GetBid() const override { return bid; }
  double GetAsk() const override { return ask; }
  double GetLast() const override { return last; }
  int64_t GetSettlementDate() const override { return settlementDate; }
};

// Sections in memory, in the order keys were written; counts the reads so a
// test can tell one section read from a read per key.
class FakePairSettings : public PairSettingsStore {
public:
  using Section = std::vector<std::pair<std::string, std::string>>;

  Section ReadSection(const std::string &section) override {
    ++sectionReads;
    const auto found = sections.find(section);
    return found == sections.end() ? Section{} : found->second;
  }
  std::string GetString(const std::string &section, const std::string &key, const std::string &defaultValue) override {
    ++keyReads;
    const std::string *value = Find(section, key);
    return value ? *value : defaultValue;
  }
  bool WriteString(const std::string &section, const std::string &key, const std::string &value) override {
    writes.emplace_back(key, value);
    if (refuseWrites)
      return false;
    if (std::string *old = Find(section, key))
      *old = value;
    else
      sections[section].emplace_back(key, value);
    return true;
  }
  std::string *Find(const std::string &section, const std::string &key) {
    auto &entries = sections[section];
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&key](const auto &entry) { return entry.first == key; });
    return found == entries.end() ? nullptr : &found->second;
  }

  std::map<std::string, Section> sections;
  bool refuseWrites = false;
  std::vector<std::pair<std::string, std::string>> writes; // key, value
  int sectionReads = 0;
  int keyReads = 0;
};

class FakePairStationFacts : public virtual PairStationFacts {
public:
  std::string GetStationId() const override { return stationId; }
  std::string GetTraderId() const override { return traderId; }
  std::string GetFirm() const override { return firm; }
  bool IsStartupMode() const override { return startupMode; }
  bool IsMyBranch(const std::string &branch) const override { return myBranches.count(branch) != 0; }
  bool CanTradeAccount(const std::string &account) const override {
    return account.empty() ? tradesAnyAccount : tradesAnyAccount || accounts.count(account) != 0;
  }
  PairSettingsStore &GetSettings() override { return settings; }

  std::string stationId = "STA1";
  std::string traderId = "TRD1";
  std::string firm = "DOV";
  bool startupMode = false;
  std::set<std::string> myBranches = {"B12"};
  bool tradesAnyAccount = false;
  std::set<std::string> accounts;
  FakePairSettings settings;
};

class FakePairCurrencies : public virtual PairCurrencies {
public:
  std::string GetDocSharedText() const override { return sharedText; }
  int GetForeignExchangePairMode() const override { return fxPairMode; }
  bool IsKnownFxPair(const std::string &currency) const override { return dollarBased.count(currency) != 0; }
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) const override {
    if (from == to)
      return 1;
    const auto found = conversionRates.find({from, to});
    return found == conversionRates.end() ? 0 : found->second;
  }
  const PairFxQuoteRecord *FindFxQuoteRecord(const Security &security) override {
    ++fxRecordLookups;
    const auto found = fxRecords.find(security.GetSymbol());
    return found == fxRecords.end() ? nullptr : &found->second;
  }

  std::string sharedText = "USD";
  int fxPairMode = 1;
  std::set<std::string> dollarBased = {"EUR", "GBP", "AUD"};
  std::map<std::pair<std::string, std::string>, double> conversionRates;
  std::map<std::string, FakeFxQuoteRecord> fxRecords; // by the security's symbol
  int fxRecordLookups = 0;
};

class FakePairSecurities : public virtual PairSecurities {
public:
  struct SecurityAsk {
    std::string symbol;
    std::string subscriber;
    int kind = 0;
    bool operator==(const SecurityAsk &) const = default;
  };

  Security *FindOrAddSecurity(const std::string &symbol, const std::string &subscriber, int kind) override {
    securityAsks.push_back({symbol, subscriber, kind});
    if (symbol.empty())
      return nullptr;
    return &AddSecurity(symbol, kind == kKindCurrency ? kKindCurrency : kKindStock);
  }
  FakePairSecurity &AddSecurity(const std::string &symbol, int kind = kKindStock) {
    auto &slot = securities[symbol];
    if (!slot)
      slot = std::make_unique<FakePairSecurity>(symbol, kind);
    return *slot;
  }
  std::string GetOptionRootSymbol(const Security &security) override {
    const auto found = optionRoots.find(security.GetSymbol());
    return found == optionRoots.end() ? std::string() : found->second;
  }

  std::map<std::string, std::unique_ptr<FakePairSecurity>> securities;
  std::vector<SecurityAsk> securityAsks;
  std::map<std::string, std::string> optionRoots; // by the security's symbol
};

class FakePairCustomers : public virtual PairCustomers {
public:
  std::optional<PairCustomer> FindKtwCustomer(const std::string &account) override {
    const auto found = customers.find(account);
    return found == customers.end() ? std::nullopt : std::optional<PairCustomer>(found->second);
  }
  std::optional<PairCustomer> FindOrAddKtwCustomer(const std::string &account) override {
    return FindKtwCustomer(account);
  }
  void AddCustomerChoice(const std::string &account) override { customerChoices.push_back(account); }
  std::optional<std::string> FindSymbolAccount(const std::string &symbol) override {
    const auto found = symbolAccounts.find(symbol);
    return found == symbolAccounts.end() ? std::nullopt : std::optional<std::string>(found->second);
  }
  char GetPositionEffect(const std::string &, const std::string &, int32_t, const std::string &) override {
    return positionEffect;
  }
  std::string GetOrderCapacityCode(const std::string &, const std::string &) override { return capacityCode; }
  std::optional<PairEasyToBorrow> FindEasyToBorrow(const std::string &symbol) override {
    const auto found = easyToBorrow.find(symbol);
    return found == easyToBorrow.end() ? std::nullopt : std::optional<PairEasyToBorrow>(found->second);
  }

  std::map<std::string, PairCustomer> customers;
  std::vector<std::string> customerChoices;
  std::map<std::string, std::string> symbolAccounts;
  char positionEffect = 0;
  std::string capacityCode = "A";
  std::map<std::string, PairEasyToBorrow> easyToBorrow;
};

class FakePairRouterLink : public virtual PairRouterLink {
public:
  int SendMessageToRouter(const SendRequest &request) override {
    sent.push_back(request);
    return sendResult;
  }
  void CancelOrder(PairOrderView &order) override { cancelled.push_back(&order); }
  bool ChangeOrderPrice(PairOrderView &order, const std::string &priceText) override {
    priceChanges.emplace_back(&order, priceText);
    return hasBlotter;
  }
  std::string ResolveDestination(const std::string &route, const std::string &, bool, bool pairFlag) override {
    const auto found = destinations.find(route);
    if (found != destinations.end())
      return found->second;
    return pairFlag ? "PAIRLISTED" : route;
  }
  std::string MakeTodayOrderKey(const std::string &, const std::string &) override { return orderKey; }
  std::string GetOptionRouteValue(const std::string &route) override {
    const auto found = optionRouteValues.find(route);
    return found == optionRouteValues.end() ? std::string() : found->second;
  }

  int sendResult = 1;
  std::vector<SendRequest> sent;
  std::vector<PairOrderView *> cancelled;
  bool hasBlotter = true;
  std::vector<std::pair<PairOrderView *, std::string>> priceChanges;
  std::map<std::string, std::string> destinations; // route to destination
  std::string orderKey = "K7Q2";
  std::map<std::string, std::string> optionRouteValues; // by the destination
};

class FakePairOrderChecks : public virtual PairOrderChecks {
public:
  bool CheckShareLimit(int32_t, bool &overridden, const std::string &, const std::string &, const std::string &,
                       const std::string &) override {
    ++shareLimitChecks;
    overridden = shareLimitOverridden;
    return shareLimitOk;
  }
  bool CheckDollarLimits(double amount, const std::string &, int32_t, const std::string &, const std::string &,
                         const std::string &) override {
    dollarLimitAmounts.push_back(amount);
    return dollarLimitOk;
  }

  int shareLimitChecks = 0;
  bool shareLimitOk = true;
  bool shareLimitOverridden = false;
  bool dollarLimitOk = true;
  std::vector<double> dollarLimitAmounts;
};

class RecordingPairNotices : public virtual PairUserNotices {
public:
  struct Box {
    std::string text;
    std::string caption;
    uint32_t kind = 0;
    bool operator==(const Box &) const = default;
  };
  struct Post {
    plat::WindowId window = 0;
    uint32_t message = 0;
    plat::WParam wparam = 0;
    plat::LParam lparam = 0;
    bool operator==(const Post &) const = default;
  };

  void SendNotice(const NoticeArgs &notice) override { notices.push_back(notice); }
  int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) override {
    boxes.push_back({text, caption, kind});
    if (onBox)
      onBox();
    if (answers.empty())
      return plat::DefaultAnswer(kind);
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void ErrBox(const std::string &text, const std::string &title) override { errBoxes.push_back({text, title, 0}); }
  bool PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) override {
    if (goneWindows.count(window))
      return false;
    posts.push_back({window, message, wparam, lparam});
    return true;
  }

  std::vector<NoticeArgs> notices;
  std::vector<Box> boxes;
  std::vector<Box> errBoxes;
  std::vector<int> answers; // given in order; then each box's default
  std::function<void()> onBox;
  std::set<plat::WindowId> goneWindows;
  std::vector<Post> posts;
};

class FakePairClock : public virtual PairClock {
public:
  plat::FileTime GetUtcFileTime() const override { return utcNow; }
  plat::FileTime GetNewYorkTimeAsFileTime() const override { return newYorkNow; }
  bool IsBeforeMarketOpen() const override { return beforeOpen; }
  bool IsDuringMarketHours() const override { return !beforeOpen && !afterClose; }
  bool IsAfterMarketClose() const override { return afterClose; }
  plat::SystemTime GetLocalTime() const override { return localTime; }

  plat::FileTime utcNow = 0;
  plat::FileTime newYorkNow = 0;
  bool beforeOpen = false;
  bool afterClose = false;
  plat::SystemTime localTime{};
};

// The whole station, made of the role fakes: answers from fields, requests
// recorded.
class FakePairHost : public PairHost,
                     public FakePairStationFacts,
                     public FakePairCurrencies,
                     public FakePairSecurities,
                     public FakePairCustomers,
                     public FakePairRouterLink,
                     public FakePairOrderChecks,
                     public RecordingPairNotices,
                     public FakePairClock {};

// The collection as a pair reaches it: answers from fields and records the
// sends, cancels and completions.
class FakeArbOwner : public ArbOwner {
public:
  explicit FakeArbOwner(PairHost &host) : m_host(host) {}

  PairHost &GetHost() override { return m_host; }
  bool NoOrdersOnCrossedQuote() const override { return noOrdersOnCrossedQuote; }
  bool NoOrdersOutsideOfMarketHours() const override { return noOrdersOutsideOfMarketHours; }
  bool IsPairIdInUse(const std::string &arbId) const override { return idsInUse.count(arbId) != 0; }
  double GetLegOrderPrice(Arb &, int legNumber) override { return legNumber == 1 ? legPrice1 : legPrice2; }
  double GetLegBasePrice(const ArbItem &) override { return 0; }
  double GetSpreadPrice(Arb &) override { return spreadPrice; }
  double GetLegQuantity(Arb &, int legNumber, double, bool) override {
    return legNumber == 1 ? legQuantity1 : legQuantity2;
  }
  bool SendOrder(ArbItem &leg, Arb &, dov::ZovevOrder &order, const std::string &priceText,
                 const std::string &confirmText) override {
    sentOrders.push_back({leg.m_symbol, order, priceText, confirmText});
    return sendOk;
  }
  void CancelLegOrder(PairOrderView &order) override { cancelledOrders.push_back(&order); }
  void AdviseLegs(Arb &pair) override { advised.push_back(pair.m_key); }
  void UnadviseLegs(Arb &pair) override { unadvised.push_back(pair.m_key); }
  bool BeginCompletion(const std::string &key) override {
    if (completing) {
      queuedCompletions.push_back(key);
      return false;
    }
    completing = true;
    return true;
  }
  void EndCompletion() override { completing = false; }

  struct SentOrder {
    std::string symbol;
    dov::ZovevOrder order;
    std::string priceText;
    std::string confirmText;
  };

  bool noOrdersOnCrossedQuote = true;
  bool noOrdersOutsideOfMarketHours = true;
  std::set<std::string> idsInUse;
  double legPrice1 = 0;
  double legPrice2 = 0;
  double spreadPrice = 0;
  double legQuantity1 = 0;
  double legQuantity2 = 0;
  bool sendOk = true;
  std::vector<SentOrder> sentOrders;
  std::vector<PairOrderView *> cancelledOrders;
  std::vector<std::string> advised;
  std::vector<std::string> unadvised;
  bool completing = false;
  std::vector<std::string> queuedCompletions;

private:
  PairHost &m_host;
};

// A router order with public figures.
class FakePairOrder : public PairOrderView {
public:
  std::string GetSecurityKey() const override { return securityKey; }
  std::string GetSideText() const override { return side; }
  int32_t GetQuantity() const override { return quantity; }
  int32_t GetFilledQuantity() const override { return filled; }
  int32_t GetCancelledQuantity() const override { return cancelledQuantity; }
  int32_t GetLeavesQuantity() const override { return quantity - filled - cancelledQuantity; }
  int32_t GetPendingQuantity() const override { return pending; }
  double GetAveragePrice() const override { return averagePrice; }
  double GetValueMultiplier() const override { return valueMultiplier; }
  std::string GetPriceText() const override { return priceText; }
  bool IsPairFxHedge() const override { return fxHedge; }
  bool IsRealignment() const override { return realignment; }
  bool IsCurrency() const override { return currency; }
  bool IsAcknowledged() const override { return acknowledged; }
  bool IsRejected() const override { return rejected; }
  bool IsCancelRequested() const override { return cancelRequested; }
  bool IsPriceChangeStarted() const override { return priceChangeStarted; }
  bool HasWorkingLinkedOrder() const override { return workingLinkedOrder; }
  plat::FileTime GetTimeStamp() const override { return timeStamp; }
  std::string GetBranch() const override { return branch; }
  std::string GetStationID() const override { return stationId; }
  std::string GetGroupID() const override { return groupId; }
  std::string GetRoute() const override { return route; }
  std::string GetAccount() const override { return account; }
  int32_t GetYear() const override { return year; }
  int32_t GetMonth() const override { return month; }
  int32_t GetDay() const override { return day; }
  int32_t GetOrderTime() const override { return orderTime; }
  void SetArbKey(const std::string &key) override { arbKey = key; }

  std::string securityKey;
  std::string side = "BUY";
  int32_t quantity = 0;
  int32_t filled = 0;
  int32_t cancelledQuantity = 0;
  int32_t pending = 0;
  double averagePrice = 0;
  double valueMultiplier = 1;
  std::string priceText;
  bool fxHedge = false;
  bool realignment = false;
  bool currency = false;
  bool acknowledged = true;
  bool rejected = false;
  bool cancelRequested = false;
  bool priceChangeStarted = false;
  bool workingLinkedOrder = false;
  plat::FileTime timeStamp = 0;
  std::string branch = "B12";
  std::string stationId = "STA1";
  std::string groupId;
  std::string route;
  std::string account;
  int32_t year = 24;
  int32_t month = 1;
  int32_t day = 2;
  int32_t orderTime = 93000;
  std::string arbKey;
};

} // namespace qel
