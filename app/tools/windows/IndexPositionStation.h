#pragma once
// The index position and P&L summary windows' station over the document's
// roles: the customer groups and positions, the day's baskets and
// templates, the station's customer choices, the securities, the order
// lists the export files its list with, and the risk analysis of the
// window's accounts. It keeps the open windows, and answers the main
// window's "Index Position/P&L Summary..." (21001) through the window port.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/tools/windows/BasketNetDeltas.h"
#include "platform/core/Types.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class AccountChecks;
class AreaWindows;
class BasketEngineSource;
class BasketSendSource;
class CPMAReport;
class CustomerChoices;
class CustomerPositionCollection;
class DocumentBaskets;
class FoundationHost;
class OrderAppliers;
class PMAReportServices;
class QuoteSources;
struct DocumentSettings;

class IndexPositionStation final : public BasketNetDeltasView {
public:
  static constexpr int kCommand = 21001;

  // What the windows read; the optional ones may be null (no figures, no
  // risk analysis, no templates, no neutralize lists).
  struct Roles {
    QuoteSources &quotes;
    FoundationHost &foundation;
    OrderAppliers &appliers;
    AccountChecks &accounts;
    ::qel::CustomerChoices &customers;
    const DocumentSettings &settings;
    CustomerPositionCollection *positions = nullptr;
    PMAReportServices *riskServices = nullptr;
    BasketEngineSource *baskets = nullptr;
    BasketSendSource *basketSends = nullptr;
    // The risk-analysis window opens through it; without it the last report
    // is only computed and kept.
    AreaWindows *windows = nullptr;
  };

  // `mainWindow` gives the owner of the customer question (0: none yet);
  // `takeAccount` the account another window left for the command (taken
  // once, then cleared).
  IndexPositionStation(plat::WindowServices &services, Roles roles, std::function<plat::WindowId()> mainWindow,
                       std::function<std::string()> takeAccount);
  ~IndexPositionStation() override;
  IndexPositionStation(const IndexPositionStation &) = delete;
  IndexPositionStation &operator=(const IndexPositionStation &) = delete;

  CBasketNetDeltasVector &OpenWindows() { return m_open; }
  // The open windows stop reading the station.
  void CloseAll();
  // The last risk analysis launched without a window; null before the first.
  const CPMAReport *LastRiskReport() const { return m_report.get(); }

  // "Index Position/P&L Summary...": the customer list (the saved one while
  // the station starts up, else the one left for the command, else the
  // trader's choice, which is kept), then its window through the port.
  void OnIndexPositionSummary(AreaWindows &windows);

  // BasketNetDeltasFigures
  std::optional<std::vector<std::string>> GroupMembers(const std::string &group) override;
  std::optional<IndexPositionInput> GatherIndexPosition(const std::set<std::string> &customers) override;
  std::shared_ptr<const BasketTemplate> FindTemplateByUnderlying(const std::string &symbol) override;
  std::vector<std::string> CustomerChoices() override;
  // BasketNetDeltasActions
  void ReloadTemplates() override;
  std::optional<std::vector<std::shared_ptr<const BasketTemplate>>> ChooseTemplates(plat::WindowId owner) override;
  bool IsStockSymbol(const std::string &symbol) override;
  std::string Branch() override;
  std::string StationId() override;
  NeutralizeListSink *NeutralizeLists() override;
  CPMAReport *LaunchRiskAnalysis(const std::vector<std::string> &accounts) override;

private:
  std::string AskCustomerList();
  DocumentBaskets *Engine() const;

  plat::WindowServices &m_windowServices;
  Roles m_roles;
  std::function<plat::WindowId()> m_mainWindow;
  std::function<std::string()> m_takeAccount;
  CBasketNetDeltasVector m_open;
  std::unique_ptr<CPMAReport> m_report;
};

} // namespace qel
