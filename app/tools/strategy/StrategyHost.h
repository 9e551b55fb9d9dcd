#pragma once
// What the strategy engine needs of the station, as roles: the document
// implements them all (app/document) and hands them to the strategy manager,
// which lends them to every strategy. Tests use the role fakes of
// app/tools/testing/FakeStrategyHost.h.
// Everything here runs on the user-interface thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/RouterRecords.h"

namespace dov {
class NoticeMessage;
class Tarv3Security;
} // namespace dov

namespace qel {

class CTimeAndSalesProcessor;
class MasterOrder;
class Security;
class Strategy;

// A notice for the router's "NOTICE" destination, as the document builds it
// (empty fields are left out; branch and station default to the station's).
struct StrategyNotice {
  std::string text{};
  int errorLevel = 1;
  std::string branch{};
  std::string station{};
  std::string group{};
  std::string customer{};
  std::string type{};
  bool beep = false;
  std::string symbol{};
  std::string price{};
  std::string quantity{};
};

// The machine's load as the engine reads it. Percents are whole percents
// (0..100) except the process's processor share, which may pass 100 on a
// machine with several processors.
class StrategyMachineProbe {
public:
  virtual ~StrategyMachineProbe() = default;
  // Percent of physical memory in use.
  virtual int GetMemoryLoadPercent() = 0;
  // The program's own processor times (100-ns units); false when unknown.
  virtual bool GetProcessTimes(int64_t &kernel, int64_t &user) = 0;
  // Processor percent of the whole machine; nullopt while it cannot be read.
  virtual std::optional<double> GetMachineProcessorPercent() = 0;
  // Free bytes on the disk of the strategy log folder; nullopt when unknown.
  virtual std::optional<uint64_t> GetFreeDiskBytes(const std::string &folder) = 0;
};

// The windows the engine opens; a recorder stands in until the strategy
// windows exist. Windows hold strategy ids, never pointers, and are told when
// a strategy goes.
class StrategyWindowOpener {
public:
  virtual ~StrategyWindowOpener() = default;
  // Opens the strategy's commentary window, or brings it to the top.
  virtual void ShowCommentary(int32_t strategyId, const std::string &title) = 0;
  // New commentary lines (or a "*" status line) for an open window.
  virtual void RefreshCommentary(int32_t strategyId) = 0;
  // The strategy is gone: every window of it closes.
  virtual void OnStrategyGone(int32_t strategyId) = 0;
  // Opens the VWAP strategy's status window; an open one of the same
  // strategy is closed first, so one window shows it.
  virtual void ShowVwapStatus(int32_t strategyId) = 0;

  // The adjust window of one VWAP strategy; false when none could be made.
  virtual bool OpenVwapAdjust(int32_t /*strategyId*/) { return false; }

  // -- records and adjustments (Strategy_VWAP_Records.cpp)
  // olvBusinessLogic::DoAdjustStrategy2: one adjust window for VWAP
  // strategies of equal settings (ids, in the blotter's order).
  virtual void DoAdjustStrategy2(const std::vector<int32_t> &strategyIds) = 0;

  // The strategy alert box over the desktop for the strategy's parent order
  // (the strategy holds still while it is open); false when the station
  // shows none, and the caller shows its plain box.
  virtual bool ShowStrategyMessage(int32_t /*strategyId*/, const std::string & /*text*/,
                                   const std::string & /*caption*/) {
    return false;
  }
};

// An order list or basket that a VWAP strategy follows, as it reads it: the
// money executed and the money of the whole (executed plus what is left at
// current prices), and whether it holds the strategy's symbol.
struct StrategyTrackedTotals {
  double executedMoney = 0;
  double totalMoney = 0;
  bool holdsSymbol = false;
};

struct StrategyScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The engine asks the station through small roles, so a part of the engine
// or a test takes only the role it uses; the document answers them all as
// one StrategyHost.

// The station and the symbols' markets.
class StrategyStation {
public:
  virtual ~StrategyStation() = default;
  virtual std::string GetBranch() const = 0;
  virtual std::string GetTrader() const = 0;
  virtual std::string GetStationId() const = 0;
  // True while the router replays the day's messages after the logon.
  virtual bool IsStartupMode() const = 0;
  virtual bool IsMyBranch(const std::string &branch) const = 0;
  virtual bool IsNasdaqSymbol(const std::string &symbol) = 0;
  virtual bool IsExchangeListedSymbol(const std::string &symbol) = 0;
  // Local clock minus router clock in 100-ns units: the skew measured in
  // this session, else the configured one; nullopt when neither is known.
  virtual std::optional<int64_t> GetClockSkew() const = 0;
  // The highest strategy key the day's child orders carry: new strategies
  // are numbered above it.
  virtual int32_t GetStrategyKeyFloor() const = 0;
};

// The order router's session.
class StrategyRouterLink {
public:
  virtual ~StrategyRouterLink() = default;
  // The session's answers (RouterClient::SendMsg): 0 handed over; 1 empty or
  // long text; 2 session not open; 3 missing destination or text; 4
  // destination too long. 2 as well while there is no router client.
  // A strategy's queued message.
  virtual int SendStrategyMessage(const RouterStrategyMessage &message) = 0;
  // A notice to the desk's notice queue.
  virtual int SendRouterNotice(dov::NoticeMessage &notice) = 0;
  virtual bool HasRouterClient() const = 0;
  // Messages queued by the router client and not yet written to the session.
  virtual size_t GetRouterOutgoingCount() const = 0;
};

// Routes of child orders.
class StrategyRoutes {
public:
  virtual ~StrategyRoutes() = default;
  // CBarDoc::ResolveDestination with the five flags in their order (option,
  // basket, child, pair, spread order).
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool basket,
                                         bool child, bool pair, bool spread) = 0;
  // The route of the exchange at the inside quote on that side; empty when none.
  virtual std::string GetBestExchangeRoute(const std::string &side, const std::string &symbol) = 0;
  // Whether a resolved route takes a display quantity of 0, and whether a
  // resolved destination takes a minimum quantity (the parent-order manager's
  // rules).
  virtual bool IsPingCapableRoute(const std::string &route) = 0;
  virtual bool RouteSupportsMinQuantity(const std::string &destination) = 0;
};

// The router's notice, and the boxes the user sees.
class StrategyUserNotices {
public:
  virtual ~StrategyUserNotices() = default;
  virtual void SendNotice(const StrategyNotice &notice) = 0;
  // A warning box (the injected prompt service in the program).
  virtual void ShowWarningBox(const std::string &text) = 0;
  // ErrBox: a modeless error box over the desktop.
  virtual void ErrBox(const std::string &message, const std::string &title) = 0;
};

// The windows and lists that show strategies.
class StrategyScreens {
public:
  virtual ~StrategyScreens() = default;
  // The set of templates changed: the order bar's and the hot-key window's
  // strategy lists are filled again.
  virtual void OnTemplateSetChanged() = 0;
  virtual StrategyWindowOpener &GetWindows() = 0;
  // The screen rectangle of the document's first view; nullopt without one.
  virtual std::optional<StrategyScreenRect> GetFirstViewRect() = 0;
};

// Uploads to the support server, always to the upload service's own host.
class StrategySupportUploads {
public:
  virtual ~StrategySupportUploads() = default;
  // The error text of a file that could not be queued; empty when queued.
  virtual std::string UploadFileHome(const std::string &path) = 0;
  // Rotates the trace log and queues the closed one.
  virtual void UploadTraceLogHome() = 0;
  // The trace log is uploaded as well when the program ends.
  virtual void SetTraceLogUploadAtExit() = 0;
};

// Limits of child orders (silent: no box).
class StrategyOrderLimits {
public:
  virtual ~StrategyOrderLimits() = default;
  virtual bool IsMyCustomer(const std::string &account) = 0;
  virtual bool CheckShareLimit(int32_t quantity, const std::string &account, const std::string &instrument,
                               const std::string &symbol) = 0;
  virtual bool CheckDollarLimits(double value, const std::string &account, int32_t quantity,
                                 const std::string &symbol) = 0;
  // The single-order share limit and the single-order dollar limit in a
  // currency, as the order checks read them; nullopt without the checks.
  virtual std::optional<int64_t> GetSingleOrderShareLimit() = 0;
  virtual std::optional<double> GetDollarLimitInCurrency(const std::string &currency) = 0;
};

// Securities, quotes and time and sales.
class StrategyMarketData {
public:
  virtual ~StrategyMarketData() = default;
  // Securities::FindOrAdd: created and subscribed when missing; null for an
  // empty symbol.
  virtual Security *FindOrAddSecurity(const std::string &symbol) = 0;
  // The stock quote record of the symbol; null when none.
  virtual const dov::Tarv3Security *FindQuoteRecord(const std::string &symbol) = 0;
  // Subscribes the symbol at the stock quote processor with that field mask.
  virtual void SubscribeQuotes(const std::string &symbol, uint32_t mask) = 0;
  virtual bool IsStockQuoteConnected() = 0;
  // The document's time-and-sales processor, or null.
  virtual CTimeAndSalesProcessor *GetTimeAndSalesProcessor() = 0;
  // A processor of the strategies' own, connected to the quote machines and
  // sharing the document's connect state; null when none can be made.
  virtual std::unique_ptr<CTimeAndSalesProcessor> MakeTimeAndSalesProcessor() = 0;
};

// Parent orders, and the lists and baskets a strategy follows.
class StrategyParentOrders {
public:
  virtual ~StrategyParentOrders() = default;
  virtual MasterOrder *FindMasterOrder(const std::string &name, const std::string &symbol,
                                       const std::string &instrument) = 0;
  // The parent orders assigned as drivers, by name ignoring case.
  virtual MasterOrder *FindDriverOrder(const std::string &name) = 0;
  // CBarDoc::OnStrategyDoneNotice: refreshes the parent's row and, for Done,
  // raises the completion notice.
  virtual void OnStrategyDoneNotice(Strategy &strategy, MasterOrder *parent, int state) = 0;
  // The order list kept under the key, else the basket; nullopt when
  // neither is there. A key holding a "." is cut at its first ".".
  virtual std::optional<StrategyTrackedTotals> FindTrackedListOrBasket(const std::string &key,
                                                                       const std::string &symbol) = 0;
};

// The machine the engine runs on.
class StrategyMachine {
public:
  virtual ~StrategyMachine() = default;
  virtual StrategyMachineProbe &GetProbe() = 0;
  // The program's folder (with a closing "/"): strategy logs go beside it.
  virtual std::string GetProgramFolder() const = 0;
  // A 15-bit random number (0..32767).
  virtual int Random15() = 0;
};

// The roles are virtual bases, so a test's host can be put together from
// the fakes of single roles (app/tools/testing/FakeStrategyHost.h).
class StrategyHost : public virtual StrategyStation,
                     public virtual StrategyRouterLink,
                     public virtual StrategyRoutes,
                     public virtual StrategyUserNotices,
                     public virtual StrategyScreens,
                     public virtual StrategySupportUploads,
                     public virtual StrategyOrderLimits,
                     public virtual StrategyMarketData,
                     public virtual StrategyParentOrders,
                     public virtual StrategyMachine {};

// The roles the strategy manager and its strategies are made over, each
// asked apart: a test hands the fakes of the roles it drives.
struct StrategyRoles {
  StrategyStation &station;
  StrategyRouterLink &router;
  StrategyRoutes &routes;
  StrategyUserNotices &notices;
  StrategyScreens &screens;
  StrategySupportUploads &uploads;
  StrategyOrderLimits &limits;
  StrategyMarketData &marketData;
  StrategyParentOrders &parents;
  StrategyMachine &machine;
};

// The roles of one object that answers them all (the document's).
inline StrategyRoles RolesOf(StrategyHost &host) {
  return {.station = host,
          .router = host,
          .routes = host,
          .notices = host,
          .screens = host,
          .uploads = host,
          .limits = host,
          .marketData = host,
          .parents = host,
          .machine = host};
}

} // namespace qel
