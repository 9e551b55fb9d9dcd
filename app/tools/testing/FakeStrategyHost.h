#pragma once
// Tests: a station for the strategy engine that records what the engine
// asks of it and answers what the test sets: a fake per role, and
// FakeStrategyHost made of them all.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/tools/strategy/StrategyHost.h"

namespace qel {

class FakeStrategyProbe : public StrategyMachineProbe {
public:
  int GetMemoryLoadPercent() override { return memoryLoad; }
  bool GetProcessTimes(int64_t &kernel, int64_t &user) override {
    if (!processTimesKnown)
      return false;
    kernel = kernelTime;
    user = userTime;
    return true;
  }
  std::optional<double> GetMachineProcessorPercent() override { return machinePercent; }
  std::optional<uint64_t> GetFreeDiskBytes(const std::string &) override { return freeDisk; }

  int memoryLoad = 20;
  bool processTimesKnown = true;
  int64_t kernelTime = 0;
  int64_t userTime = 0;
  std::optional<double> machinePercent = 5.0;
  std::optional<uint64_t> freeDisk = uint64_t{1} << 40;
};

class RecordingStrategyWindows : public StrategyWindowOpener {
public:
  void ShowCommentary(int32_t strategyId, const std::string &title) override { shown.emplace_back(strategyId, title); }
  void RefreshCommentary(int32_t strategyId) override { refreshed.push_back(strategyId); }
  void OnStrategyGone(int32_t strategyId) override { gone.push_back(strategyId); }
  void ShowVwapStatus(int32_t strategyId) override { statusShown.push_back(strategyId); }

  std::vector<std::pair<int32_t, std::string>> shown;
  std::vector<int32_t> refreshed;
  std::vector<int32_t> gone;
  std::vector<int32_t> statusShown;

  // -- records and adjustments
  void DoAdjustStrategy2(const std::vector<int32_t> &strategyIds) override {
    adjustWindows.push_back(strategyIds);
    if (!adjustWindowFailure.empty())
      throw std::runtime_error(adjustWindowFailure);
  }
  std::vector<std::vector<int32_t>> adjustWindows;
  // Set: opening an adjust window fails with this text.
  std::string adjustWindowFailure;

  bool OpenVwapAdjust(int32_t strategyId) override {
    openedAdjust.push_back(strategyId);
    return adjustWindowOpens;
  }
  std::vector<int32_t> openedAdjust;
  bool adjustWindowOpens = true;
  struct Message {
    int32_t strategyId = 0;
    std::string text;
    std::string caption;
    bool operator==(const Message &) const = default;
  };
  bool ShowStrategyMessage(int32_t strategyId, const std::string &text, const std::string &caption) override {
    messages.push_back({strategyId, text, caption});
    return showsMessages;
  }
  std::vector<Message> messages;
  // Whether the alert box is shown (else the caller shows its own box).
  bool showsMessages = true;
};

class FakeStrategyStation : public virtual StrategyStation {
public:
  std::string GetBranch() const override { return branch; }
  std::string GetTrader() const override { return trader; }
  std::string GetStationId() const override { return station; }
  bool IsStartupMode() const override { return startupMode; }
  bool IsMyBranch(const std::string &b) const override { return b == branch; }
  bool IsNasdaqSymbol(const std::string &symbol) override { return nasdaq.count(symbol) != 0; }
  bool IsExchangeListedSymbol(const std::string &symbol) override {
    return symbol.find('-') == std::string::npos && !IsNasdaqSymbol(symbol);
  }
  std::optional<int64_t> GetClockSkew() const override { return clockSkew; }
  int32_t GetStrategyKeyFloor() const override { return strategyKeyFloor; }

  std::string branch = "BRA";
  std::string trader = "TRD";
  std::string station = "STA1";
  bool startupMode = false;
  std::set<std::string> nasdaq;
  std::optional<int64_t> clockSkew;
  int32_t strategyKeyFloor = 0;
};

class FakeStrategyRouterLink : public virtual StrategyRouterLink {
public:
  struct RouterMessage {
    std::string destination;
    char type = 0;
    std::string text;
  };

  int SendRouterMessage(const RouterTextMessage &message) override {
    if (!routerOpen)
      return 2;
    routerMessages.push_back({message.destination, message.kind, message.text});
    return sendResult;
  }
  bool HasRouterClient() const override { return routerOpen; }
  size_t GetRouterOutgoingCount() const override { return outgoingCount; }

  bool routerOpen = true;
  int sendResult = 0;
  size_t outgoingCount = 0;
  std::vector<RouterMessage> routerMessages;
};

class FakeStrategyRoutes : public virtual StrategyRoutes {
public:
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool basket,
                                 bool child, bool pair, bool spread) override {
    resolved.emplace_back(route, symbol);
    resolvedFlags.push_back({option, basket, child, pair, spread});
    auto at = destinations.find(route);
    return at == destinations.end() ? route : at->second;
  }
  std::string GetBestExchangeRoute(const std::string &, const std::string &) override { return bestExchangeRoute; }
  bool IsPingCapableRoute(const std::string &route) override { return pingRoutes.count(route) != 0; }
  bool RouteSupportsMinQuantity(const std::string &destination) override {
    return minQuantityRoutes.count(destination) != 0;
  }

  std::map<std::string, std::string> destinations;
  std::string bestExchangeRoute;
  std::set<std::string> pingRoutes;
  std::set<std::string> minQuantityRoutes;
  std::vector<std::pair<std::string, std::string>> resolved;
  // The five flags of each resolution, in their order.
  std::vector<std::array<bool, 5>> resolvedFlags;
};

class RecordingStrategyNotices : public virtual StrategyUserNotices {
public:
  void SendNotice(const StrategyNotice &notice) override { notices.push_back(notice); }
  void ShowWarningBox(const std::string &text) override { warningBoxes.push_back(text); }
  void ErrBox(const std::string &message, const std::string &title) override { errBoxes.emplace_back(message, title); }

  std::vector<StrategyNotice> notices;
  std::vector<std::string> warningBoxes;
  std::vector<std::pair<std::string, std::string>> errBoxes;
};

class FakeStrategyScreens : public virtual StrategyScreens {
public:
  void OnTemplateSetChanged() override { ++templateSetChanges; }
  StrategyWindowOpener &GetWindows() override { return windows; }
  std::optional<StrategyScreenRect> GetFirstViewRect() override { return firstView; }

  std::optional<StrategyScreenRect> firstView = StrategyScreenRect{0, 0, 1000, 800};
  RecordingStrategyWindows windows;
  int templateSetChanges = 0;
};

class RecordingStrategyUploads : public virtual StrategySupportUploads {
public:
  std::string UploadFileHome(const std::string &path) override {
    uploads.push_back(path);
    return uploadError;
  }
  void UploadTraceLogHome() override { ++traceUploads; }
  void SetTraceLogUploadAtExit() override { traceUploadAtExit = true; }

  // What every upload answers (empty: queued).
  std::string uploadError;
  std::vector<std::string> uploads;
  int traceUploads = 0;
  bool traceUploadAtExit = false;
};

class FakeStrategyOrderLimits : public virtual StrategyOrderLimits {
public:
  bool IsMyCustomer(const std::string &account) override { return !notMyCustomers.count(account); }
  bool CheckShareLimit(int32_t quantity, const std::string &, const std::string &, const std::string &) override {
    return quantity <= shareLimit;
  }
  bool CheckDollarLimits(double value, const std::string &, int32_t, const std::string &) override {
    return value <= dollarLimit;
  }
  std::optional<int64_t> GetSingleOrderShareLimit() override { return singleOrderShareLimit; }
  std::optional<double> GetDollarLimitInCurrency(const std::string &currency) override {
    dollarLimitCurrencies.push_back(currency);
    return singleOrderDollarLimit;
  }

  std::set<std::string> notMyCustomers;
  int32_t shareLimit = 1000000;
  double dollarLimit = 1e12;
  std::optional<int64_t> singleOrderShareLimit = 10000;
  std::optional<double> singleOrderDollarLimit = 500000;
  std::vector<std::string> dollarLimitCurrencies;
};

class FakeStrategyMarketData : public virtual StrategyMarketData {
public:
  Security *FindOrAddSecurity(const std::string &symbol) override {
    auto at = securities.find(symbol);
    return at == securities.end() ? nullptr : at->second;
  }
  const dov::Tarv3Security *FindQuoteRecord(const std::string &symbol) override {
    auto at = quoteRecords.find(symbol);
    return at == quoteRecords.end() ? nullptr : at->second;
  }
  void SubscribeQuotes(const std::string &symbol, uint32_t mask) override { subscriptions.emplace_back(symbol, mask); }
  bool IsStockQuoteConnected() override { return stockQuoteConnected; }
  CTimeAndSalesProcessor *GetTimeAndSalesProcessor() override { return timeAndSales; }
  std::unique_ptr<CTimeAndSalesProcessor> MakeTimeAndSalesProcessor() override {
    ++madeTimeAndSalesProcessors;
    return nullptr;
  }

  std::map<std::string, Security *> securities;
  std::map<std::string, const dov::Tarv3Security *> quoteRecords;
  bool stockQuoteConnected = true;
  CTimeAndSalesProcessor *timeAndSales = nullptr;
  std::vector<std::pair<std::string, uint32_t>> subscriptions;
  int madeTimeAndSalesProcessors = 0;
};

class FakeStrategyParentOrders : public virtual StrategyParentOrders {
public:
  struct DoneNotice {
    Strategy *strategy = nullptr;
    MasterOrder *parent = nullptr;
    int state = 0;
  };

  MasterOrder *FindMasterOrder(const std::string &name, const std::string &, const std::string &) override {
    auto at = masterOrders.find(name);
    return at == masterOrders.end() ? nullptr : at->second;
  }
  MasterOrder *FindDriverOrder(const std::string &name) override {
    auto at = driverOrders.find(name);
    return at == driverOrders.end() ? nullptr : at->second;
  }
  void OnStrategyDoneNotice(Strategy &strategy, MasterOrder *parent, int state) override {
    doneNotices.push_back({&strategy, parent, state});
  }
  std::optional<StrategyTrackedTotals> FindTrackedListOrBasket(const std::string &key, const std::string &) override {
    trackedLookups.push_back(key);
    auto at = trackedLists.find(key);
    if (at == trackedLists.end())
      return std::nullopt;
    return at->second;
  }

  std::map<std::string, MasterOrder *> masterOrders;
  std::map<std::string, MasterOrder *> driverOrders;
  std::vector<DoneNotice> doneNotices;
  // Lists and baskets a strategy may follow, by key, and the keys looked up.
  std::map<std::string, StrategyTrackedTotals> trackedLists;
  std::vector<std::string> trackedLookups;
};

class FakeStrategyMachine : public virtual StrategyMachine {
public:
  StrategyMachineProbe &GetProbe() override { return probe; }
  std::string GetProgramFolder() const override { return programFolder; }
  int Random15() override {
    if (randoms.empty())
      return 0;
    const int r = randoms.front();
    randoms.erase(randoms.begin());
    return r;
  }

  std::string programFolder = "./";
  // Drawn in order; 0 once used up.
  std::vector<int> randoms;
  FakeStrategyProbe probe;
};

// The whole station, made of the role fakes; every answer is a public field
// the test sets, every request is recorded in one.
class FakeStrategyHost : public StrategyHost,
                         public FakeStrategyStation,
                         public FakeStrategyRouterLink,
                         public FakeStrategyRoutes,
                         public RecordingStrategyNotices,
                         public FakeStrategyScreens,
                         public RecordingStrategyUploads,
                         public FakeStrategyOrderLimits,
                         public FakeStrategyMarketData,
                         public FakeStrategyParentOrders,
                         public FakeStrategyMachine {};

} // namespace qel
