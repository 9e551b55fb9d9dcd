#pragma once
// The Routes, Router/Quotes and Manual Order pages' station: for the Routes
// page the document's ping routes, the spray manager's routes, the route
// table and its resolver, the reload of the stored definitions and the route
// picker; for the Router/Quotes page the document's server names, branches
// and switches, and the live links its apply changes (router backups, trace
// level, quote feeds, credit session, station identification, the open
// stock point-and-click windows by their note); for the Manual Order page
// the booths and their switches.
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/SettingsPageRoles.h"
#include "app/ui/windows/ManualOrderPage.h"
#include "app/ui/windows/RouterQuotesPage.h"
#include "app/ui/windows/RoutesPage.h"
#include "app/ui/windows/SettingsPageParts.h"

namespace qel {

class ServersSettingsStation final : public RoutesPageView,
                                     public RouterQuotesPageStation,
                                     public RouterQuotesPageLinks,
                                     public ManualOrderPageView {
public:
  explicit ServersSettingsStation(const SettingsPageParts &parts) : m_parts(parts) {}

  // RoutesPageView
  std::vector<RoutesPagePing> PingRoutes() override;
  std::vector<RoutesPageSpray> SprayRoutes() override;
  std::vector<std::string> RouteNames() override;
  std::string ResolveDestination(const std::string &route) override;
  void ReloadRouteDefinitions() override;
  std::optional<std::vector<std::string>> PickRoutes(const std::vector<std::string> &offered,
                                                     const std::vector<std::string> &chosen,
                                                     plat::WindowId owner) override;

  // RouterQuotesPageStation
  std::string StationId() override;
  int64_t CurrentTimeSkew() override;
  int64_t StoredTimeSkew() override;
  QuoteBoxFlags ShownFeeds() override;
  QuoteBoxFlags EntitledFeeds() override;
  std::array<std::string, 3> CreditMachines() override;
  void SetRouterMachine(int rank, const std::string &name) override;
  void SetHomeBranch(const std::string &branch) override;
  void SetViewBranch(const std::string &branch) override;
  void SetBookQueue(const std::string &queue, bool on) override;
  void SetMessageBundling(bool on) override;
  void SetMachineName(const std::string &name) override;
  void SetQuoteMachines(const std::array<std::string, 3> &names) override;
  void SetCreditMachines(const std::array<std::string, 3> &names) override;
  void SetShown(QuoteBox box, bool on) override;

  // RouterQuotesPageLinks
  void SetRouterBackups(const std::string &secondary, const std::string &tertiary) override;
  int TraceLevel() override;
  void SetTraceLevel(int level) override;
  void SetChartServers(const std::array<std::string, 3> &names, int expire) override;
  bool HasEnabledStockFeed() override;
  bool HasEnabledOptionFxIndexFeed() override;
  void AttachStockFeed() override;
  void ConnectStockFeed() override;
  void CloseStockFeed() override;
  bool MakeOptionFeed() override;
  bool ConnectOptionFeed() override;
  bool CloseOptionFeed() override;
  void ReloadStockPointNClicks() override;
  void ReconnectCredit() override;
  void ResendStationIdentification() override;

  // ManualOrderPageView
  std::vector<ManualOrderBooth> Booths() override;
  void ReplaceBooths(const std::vector<ManualOrderBooth> &booths) override;
  void SetSwitches(const ManualOrderSwitches &switches) override;

private:
  // The names of one kind of server in rank order, and the list its
  // sessions connect from (the non-empty ones).
  void SetMachines(std::array<std::string *, 3> names, SettingsServers servers,
                   const std::array<std::string, 3> &given);

  SettingsPageParts m_parts;
};

} // namespace qel
