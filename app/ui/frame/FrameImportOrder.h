#pragma once
// The order import window's station answered by the document: the row
// checks' facts, the credit-limit server and the desk's own check, the
// notices and boxes, and the orders through the bar's send path.
#include <functional>
#include <optional>
#include <string>

#include "app/orders/transmission/TransmissionHost.h"
#include "app/trading/windows/ImportOrderViews.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class SpreadTicketWindowView;
class UserNotifier;

class FrameImportOrder final : public ImportOrderStation, public UserNotices {
public:
  // notifier: the frame's boxes and questions (null: none shown, no file
  // chosen).
  // askRange: the range question over the main window.
  using RangeQuestion = std::function<bool(std::string &firstCell, std::string &lastCell)>;
  FrameImportOrder(CBarDoc &doc, const FrameDocumentRoles &roles, SpreadTicketWindowView &spreads,
                   RangeQuestion askRange, UserNotifier *notifier);

  // ImportRowPorts
  std::string DefaultCustomer() override;
  std::string DefaultOptionCustomer() override;
  std::optional<ImportCustomer> FindCustomer(const std::string &customer) override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option) override;
  bool IsUsdQuoted(const std::string &currency) override;
  bool MayTradeOptions() override;
  char GetOpenCloseIndicator(const std::string &customer, const std::string &instruction, int32_t quantity,
                             const std::string &symbol) override;
  // OrderImportPrices
  double DollarPrice(const ImportOrderRow &row) override;
  std::string ResolveRowDestination(const ImportOrderRow &row) override;
  // ImportOrderDesk
  std::string GetBranch() override;
  bool CanTradeEmptyAccount() override;
  bool IsQvrBranch() override;
  bool DefaultToLocated() override;
  bool ConfirmOrderTransmit() override;
  bool IsTarv6Available() override;
  void ReportTarv6Down(const std::string &text) override;
  std::optional<std::string> AskOpenFile(const std::string &filter) override;
  bool AskRange(std::string &firstCell, std::string &lastCell) override;
  // ImportOrderOutlet
  BatchCreditChecker *CreditServer() override;
  SpreadLocalCredit &LocalCredit() override;
  UserNotices &Notices() override { return *this; }
  std::string Station() override;
  ImportSendIdentity Identity() override;
  std::optional<ImportSendCustomer> FindSendCustomer(const std::string &account) override;
  void FindOrAddSecurity(const std::string &symbol) override;
  bool SendImportedOrder(NewOrderRequest &request, const NewOrderArgs &args) override;
  // UserNotices
  int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) override;
  void SendNotice(const NoticeArgs &notice) override;

private:
  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  SpreadTicketWindowView &m_spreads;
  RangeQuestion m_askRange;
  UserNotifier *m_notifier;
};

} // namespace qel
