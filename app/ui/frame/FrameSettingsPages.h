#pragma once
// The settings pages' view of the station: for the Routes page the
// document's ping routes, the spray manager's routes, the route table and
// its resolver, the reload of the stored definitions and the route picker;
// for the Router/Quotes page the document's server names, branches and
// switches, and the live links its apply changes (router backups, trace
// level, quote feeds, credit session, station identification).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/windows/ManualOrderPage.h"
#include "app/ui/windows/RouterQuotesPage.h"
#include "app/ui/windows/RoutesPage.h"

namespace qel {

class CStockPointNClickVector;

class CBarDoc;
class QuoteDisplaySettings;
class RouterIntakeDay;
struct DocumentConnection;
struct SendPathState;

// What start-up hands the settings pages of the document.
struct FrameSettingsPagesParts {
  QuoteDisplaySettings &display;
  // The server names the sessions connect from.
  DocumentConnection &connection;
  const RouterIntakeDay &routerDay;
  // Makes the option, future and currency quote processor.
  std::function<void()> makeOptionProcessor;
  // The main order bar shows the current branch.
  std::function<void(const std::string &)> setBarBranch;
  // The send path's booths.
  SendPathState *sendState = nullptr;
  // The send path takes the message-to-booth switch; the main order bar
  // shows or hides its booth fields.
  std::function<void(bool messageToBooth)> boothSwitchesChanged;
  // The open stock point-and-click windows, which the servers page reloads
  // (null once the frame has let them go).
  std::function<CStockPointNClickVector *()> stockPointNClicks;
};

class FrameSettingsPages final : public RoutesPageView,
                                 public RouterQuotesPageStation,
                                 public RouterQuotesPageLinks,
                                 public ManualOrderPageView {
public:
  FrameSettingsPages(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                     FrameSettingsPagesParts parts)
      : m_services(services), m_doc(doc), m_roles(roles), m_parts(std::move(parts)) {}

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
  static void SetMachines(std::array<std::string *, 3> names, std::vector<std::string> &list,
                          const std::array<std::string, 3> &given);

  plat::WindowServices &m_services;
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  FrameSettingsPagesParts m_parts;
};

} // namespace qel
