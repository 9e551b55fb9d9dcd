#pragma once
// What the document lends the strategy engine, over the parts its modules
// offer: the station's identity and clock skew, the order router and its
// notices, routes, the silent limit checks, securities and the stock quote
// records, the time-and-sales processors, the parent orders and the
// completion notice, the user's boxes, the order bar's and hot keys'
// strategy lists, the machine's load and a random source. It also fills the
// slots the landed code left for strategies: the new-order hooks of the
// appliers and the hot keys' template check.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/orders/appliers/OrderGroupHooks.h"
#include "app/tools/strategy/StrategiesModule.h"

namespace dov {
class HomeOffice;
}

namespace qel {

class AccountChecks;
class BasketEngineSource;
class ListBooks;
class ApplierSlots;
class ApplierRole;
class DocumentRouter;
class OrderClassification;
class OrderAppliers;
class OrderCommandHooks;
class OrderTransmission;
class ParentOrderManagerSource;
class QuoteSources;
class StationAppliers;
class StrategyNotices;
class TimeAndSalesHost;
class StationFactsRole;
class UserSession;

// The machine's load on Linux: /proc/meminfo, the process's times, /proc/stat
// and the file system of the log folder.
class ProcStrategyProbe final : public StrategyMachineProbe {
public:
  // procFolder: where meminfo and stat are read (tests hand a folder of
  // their own); refresh: how long a reading is kept.
  explicit ProcStrategyProbe(std::string procFolder = "/proc/",
                             std::chrono::milliseconds refresh = std::chrono::seconds(1));
  int GetMemoryLoadPercent() override;
  bool GetProcessTimes(int64_t &kernel, int64_t &user) override;
  std::optional<double> GetMachineProcessorPercent() override;
  std::optional<uint64_t> GetFreeDiskBytes(const std::string &folder) override;

private:
  int ReadMemoryLoadPercent() const;
  std::optional<double> ReadMachineProcessorPercent();

  std::string m_procFolder;
  std::chrono::milliseconds m_refresh;
  // The last /proc/stat totals: the percent is over the time between reads.
  uint64_t m_lastBusy = 0;
  uint64_t m_lastTotal = 0;
  bool m_haveLast = false;
  // The manager asks for the memory load on every tick (a virtual day has
  // tens of thousands of them): each /proc file is read at most once a
  // refresh of real time.
  int m_memoryLoad = 0;
  std::chrono::steady_clock::time_point m_memoryReadAt{};
  bool m_haveMemory = false;
  std::optional<double> m_machinePercent;
  std::chrono::steady_clock::time_point m_machinePercentReadAt{};
  bool m_haveMachinePercent = false;
};

// Until the strategy windows exist: what the engine asked to be shown.
class RecordingStrategyWindowOpener final : public StrategyWindowOpener {
public:
  void ShowCommentary(int32_t strategyId, const std::string &title) override;
  void RefreshCommentary(int32_t strategyId) override;
  void OnStrategyGone(int32_t strategyId) override;
  void ShowVwapStatus(int32_t strategyId) override;
  void DoAdjustStrategy2(const std::vector<int32_t> &strategyIds) override;
  int GetShownCount() const { return m_shown; }

private:
  int m_shown = 0;
};

class DocumentStrategies final : public StrategyDocumentSide, public StrategyHost, private StrategyStarter {
public:
  explicit DocumentStrategies(const UserSession &session);
  ~DocumentStrategies() override;
  DocumentStrategies(const DocumentStrategies &) = delete;
  DocumentStrategies &operator=(const DocumentStrategies &) = delete;

  // --- StrategyDocumentSide
  StrategyHost &Host() override { return *this; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  // The order lists and baskets strategies may follow.
  void HandOver(const ModuleContext &context) override;
  void Attach(StrategyManager *manager, StrategyTemplateManager *templates) override;

  // --- the station
  std::string GetBranch() const override;
  std::string GetTrader() const override;
  std::string GetStationId() const override;
  bool IsStartupMode() const override;
  bool IsMyBranch(const std::string &branch) const override;
  bool IsNasdaqSymbol(const std::string &symbol) override;
  bool IsExchangeListedSymbol(const std::string &symbol) override;
  std::optional<int64_t> GetClockSkew() const override;
  int32_t GetStrategyKeyFloor() const override;

  // --- the order router
  int SendStrategyMessage(const RouterStrategyMessage &message) override;
  int SendRouterNotice(dov::NoticeMessage &notice) override;
  bool HasRouterClient() const override;
  size_t GetRouterOutgoingCount() const override;
  void SendNotice(const StrategyNotice &notice) override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool basket,
                                 bool child, bool pair, bool spread) override;
  std::string GetBestExchangeRoute(const std::string &side, const std::string &symbol) override;

  // --- uploads (through the program's upload service; refused without one)
  void SetUploadService(dov::HomeOffice *uploads) override { m_uploads = uploads; }
  std::string UploadFileHome(const std::string &path) override;
  void UploadTraceLogHome() override;
  void SetTraceLogUploadAtExit() override;

  // --- limits
  bool IsMyCustomer(const std::string &account) override;
  bool CheckShareLimit(int32_t quantity, const std::string &account, const std::string &instrument,
                       const std::string &symbol) override;
  bool CheckDollarLimits(double value, const std::string &account, int32_t quantity,
                         const std::string &symbol) override;

  // --- securities and quotes
  Security *FindOrAddSecurity(const std::string &symbol) override;
  const dov::Tarv3Security *FindQuoteRecord(const std::string &symbol) override;
  void SubscribeQuotes(const std::string &symbol, uint32_t mask) override;
  bool IsStockQuoteConnected() override;
  CTimeAndSalesProcessor *GetTimeAndSalesProcessor() override;
  std::unique_ptr<CTimeAndSalesProcessor> MakeTimeAndSalesProcessor() override;

  // --- parent orders
  MasterOrder *FindMasterOrder(const std::string &name, const std::string &symbol,
                               const std::string &instrument) override;
  MasterOrder *FindDriverOrder(const std::string &name) override;
  void SetDriverOrders(std::function<MasterOrder *(const std::string &name)> find) override {
    m_findDriver = std::move(find);
  }
  void OnStrategyDoneNotice(Strategy &strategy, MasterOrder *parent, int state) override;

  // --- the user
  void ShowWarningBox(const std::string &text) override;
  void ErrBox(const std::string &message, const std::string &title) override;
  void OnTemplateSetChanged() override;
  // The frame's windows once it has them; the recorder until then (and in
  // headless runs and tests). Null gives the recorder back.
  void SetWindowOpener(StrategyWindowOpener *opener) override { m_opener = opener; }
  bool HasWindowOpener() const override { return m_opener != nullptr; }
  StrategyWindowOpener &GetWindows() override { return m_opener ? *m_opener : m_windows; }
  // The commentary windows cascade from the main window's order view.
  std::optional<StrategyScreenRect> GetFirstViewRect() override;

  // --- the machine
  StrategyMachineProbe &GetProbe() override { return m_probeInUse ? *m_probeInUse : m_probe; }
  void UseMachineProbe(StrategyMachineProbe *probe) override { m_probeInUse = probe; }
  std::string GetProgramFolder() const override;
  int Random15() override;
  // -- child orders (Strategy_VWAP_Orders.cpp)
  std::optional<int64_t> GetSingleOrderShareLimit() override;
  std::optional<double> GetDollarLimitInCurrency(const std::string &currency) override;
  bool IsPingCapableRoute(const std::string &route) override;
  bool RouteSupportsMinQuantity(const std::string &destination) override;

  // --- deployment targets
  std::optional<StrategyTrackedTotals> FindTrackedListOrBasket(const std::string &key,
                                                               const std::string &symbol) override;

  // The manager and the templates while attached (null otherwise).
  StrategyManager *Manager() const { return m_manager; }
  StrategyTemplateManager *Templates() const { return m_templates; }

private:
  // --- StrategyStarter (the appliers' new-order hooks)
  bool HasStrategy(DotOrder &parent) override;
  void StartPreassignedStrategy(DotOrder &order, const PreassignedStrategy &strategy, int mode) override;
  void OnRecvNewOrder(DotOrder &order) override;

  void InstallHooks(bool on);

  const UserSession &m_session;
  dov::HomeOffice *m_uploads = nullptr;
  std::function<MasterOrder *(const std::string &name)> m_findDriver;
  StationFactsRole *m_station = nullptr;
  ApplierRole *m_appliers = nullptr;
  OrderAppliers *m_orderAppliers = nullptr;
  ApplierSlots *m_applierSlots = nullptr;
  StationAppliers *m_stationAppliers = nullptr;
  OrderCommandHooks *m_commandHooks = nullptr;
  AccountChecks *m_checks = nullptr;
  DocumentRouter *m_router = nullptr;
  OrderClassification *m_classification = nullptr;
  StrategyNotices *m_messages = nullptr;
  OrderTransmission *m_transmission = nullptr;
  ParentOrderManagerSource *m_parents = nullptr;
  QuoteSources *m_quotes = nullptr;
  TimeAndSalesHost *m_timeAndSalesHost = nullptr;
  ListBooks *m_lists = nullptr;
  BasketEngineSource *m_baskets = nullptr;
  StrategyManager *m_manager = nullptr;
  StrategyTemplateManager *m_templates = nullptr;
  ProcStrategyProbe m_probe;
  StrategyMachineProbe *m_probeInUse = nullptr;
  RecordingStrategyWindowOpener m_windows;
  StrategyWindowOpener *m_opener = nullptr;
  std::minstd_rand m_random;
};

} // namespace qel
