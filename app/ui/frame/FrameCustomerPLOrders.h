#pragma once
// The customer P/L windows' order and link desks: the close-out list filed
// among the day's order lists and sent from the List Analysis window with
// its child orders, the tickets by kind through the frame's window port,
// the stop dialogs with the conditional-order manager behind them, the
// allocation through the document, and the trading, risk and account
// windows a row leads to.
#include <memory>
#include <string>

#include "app/positions/windows/CustomerPLOrderViews.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class PointNClickOpening;

class CBarDoc;
class CPMAReport;
class CustomerPositionCollection;
class DocumentWindows;
class CustomerPLOpening;
class NeutralizeListSink;
class PMAReportServices;

class FrameCustomerPLOrders final : public CustomerPLOrderDesk, public CustomerPLLinkDesk {
public:
  // The document's stock point-and-click openers (null: the kind is opened
  // by its symbol).
  void SetPointNClickOpening(PointNClickOpening *opening) { m_pointNClick = opening; }
  struct Sources {
    // The close-out lists' sink (null: no lists in the station).
    std::unique_ptr<NeutralizeListSink> closeoutLists;
    // The customer P/L windows' opener (null: a row opens no account window).
    CustomerPLOpening *opener = nullptr;
    PMAReportServices *riskServices = nullptr;
    CustomerPositionCollection *positions = nullptr;
  };
  FrameCustomerPLOrders(CBarDoc &doc, const FrameDocumentRoles &roles, DocumentWindows &windows, Sources sources);
  ~FrameCustomerPLOrders() override;
  FrameCustomerPLOrders(const FrameCustomerPLOrders &) = delete;
  FrameCustomerPLOrders &operator=(const FrameCustomerPLOrders &) = delete;

  // The last QEL risk report made (its window comes with the risk windows).
  CPMAReport *LastRiskReport() const { return m_report.get(); }

  // CustomerPLOrderDesk
  std::string DefaultCustomer() override;
  std::string DefaultOptionCustomer() override;
  std::string LogonBranch() override;
  std::string Branch() override;
  bool CenterForCloseout() override;
  bool FileCloseoutList(const CustomerPLCloseoutList &list) override;
  void OpenStockOrderBar(const CustomerPLCloseout &closeout) override;
  CustomerPLOptionTicket OpenOptionTicket(const CustomerPLCloseout &closeout) override;
  bool RunStopDialog(const CustomerPLStopFill &fill, plat::WindowId parent) override;
  void AllocateFromWindow(const std::string &branch, const std::string &side, const std::string &symbol) override;
  void ExerciseOptions(const std::string &account, const std::string &symbol, int32_t quantity,
                       plat::WindowId parent) override;
  // CustomerPLLinkDesk
  void SetCurrentSecurity(const std::string &symbol) override;
  void OpenStockPointNClick(const std::string &symbol, const std::string &account) override;
  void OpenOptionPointNClick(const std::string &underlying, const std::string &series, bool reuse,
                             const std::string &account) override;
  void ShowInOptionPointNClickLite(const std::string &symbol, const std::string &account) override;
  void OpenFxTrade(const std::string &pair, const std::string &account) override;
  void OpenAccountWindow(const std::string &account) override;
  bool ExerciseEnabled() override;
  bool IsInHouseCustomer(const std::string &account) override;
  bool MayTradeOptions() override;
  void OpenQelRiskAnalysis(const CustomerPLRiskRequest &request) override;
  void OpenTarv6RiskAnalysis(const std::string &account) override;

private:
  PointNClickOpening *m_pointNClick = nullptr;
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  DocumentWindows &m_windows;
  Sources m_sources;
  std::unique_ptr<CPMAReport> m_report;
};

} // namespace qel
