#pragma once
// The index position and P&L summary windows' view of the station: the
// customer groups and positions, the day's baskets and templates, the
// station's customer choices, the securities, the order lists the export
// files its list with, and the risk analysis of the window's accounts. It
// keeps the open windows, and answers the document's command "Index
// Position/P&L Summary..." (21001) through the window port.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/tools/windows/BasketNetDeltas.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "platform/core/Types.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CBarDoc;
class CPMAReport;
class CustomerPositionCollection;
class DocumentWindows;
class PMAReportServices;

class FrameIndexPosition final : public BasketNetDeltasView {
public:
  static constexpr int kCommand = 21001;

  // What the start-up finds for the windows besides the roles; either may
  // be null (no figures, no risk analysis).
  struct Sources {
    CustomerPositionCollection *positions = nullptr;
    PMAReportServices *riskServices = nullptr;
    // The risk-analysis window opens through it; without it the last report
    // is only computed and kept.
    DocumentWindows *windows = nullptr;
  };

  // `mainWindow` gives the owner of the customer question (0: none yet);
  // `takeAccount` the account another window left for the command (taken
  // once, then cleared).
  FrameIndexPosition(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles, Sources sources,
                     std::function<plat::WindowId()> mainWindow, std::function<std::string()> takeAccount);
  ~FrameIndexPosition() override;
  FrameIndexPosition(const FrameIndexPosition &) = delete;
  FrameIndexPosition &operator=(const FrameIndexPosition &) = delete;

  CBasketNetDeltasVector &OpenWindows() { return m_open; }
  // The last risk analysis launched without a window; null before the first.
  const CPMAReport *LastRiskReport() const { return m_report.get(); }

  // "Index Position/P&L Summary...": the customer list (the saved one while
  // the station starts up, else the one left for the command, else the
  // trader's choice, which is kept), then its window through the port.
  void OnIndexPositionSummary(DocumentWindows &windows);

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

  plat::WindowServices &m_windowServices;
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  Sources m_sources;
  std::function<plat::WindowId()> m_mainWindow;
  std::function<std::string()> m_takeAccount;
  CBasketNetDeltasVector m_open;
  std::unique_ptr<CPMAReport> m_report;
};

} // namespace qel
