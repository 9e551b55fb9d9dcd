#pragma once
// The order import window's station on the document's roles: the row
// checks' facts, the credit-limit server and the desk's own check, the
// notices and boxes, and the orders through the bar's send path.
#include <functional>
#include <optional>
#include <string>

#include "app/orders/transmission/TransmissionHost.h"
#include "app/trading/windows/ImportOrderViews.h"
#include "app/trading/windows/StockTicketRoles.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

class ImportCreditPorts;
class SpreadTicketCreditEngine;
class SpreadTicketSends;
class SpreadTicketStation;

class ImportOrderWindowStation final : public ImportOrderStation, public UserNotices {
public:
  // The option spreads' roles the rows' checks and the credit read.
  struct Spreads {
    SpreadTicketStation &station;
    SpreadTicketCreditEngine &engine;
    SpreadTicketSends &sends;
    ImportCreditPorts &credit;
  };
  // The station's notifier is asked at every box and question (none: no
  // box shown, no file chosen); askRange: the range question over the main
  // window.
  using RangeQuestion = std::function<bool(std::string &firstCell, std::string &lastCell)>;
  // orders: the order bar's branch and accounts, its send path and the
  // credit server's refusal.
  ImportOrderWindowStation(const StockTicketRoles &roles, const OrderEntryRoles &orders, Spreads spreads,
                           RangeQuestion askRange);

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
  const StockTicketRoles m_roles;
  const OrderEntryRoles m_orders;
  Spreads m_spreads;
  RangeQuestion m_askRange;
};

} // namespace qel
