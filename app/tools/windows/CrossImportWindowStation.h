#pragma once
// The cross import window's station, built by the cross windows' area from
// the document's roles: the checks' facts, the securities' quotes, the
// credit-limit server and the desk's own check, the legs through the order
// bar's send path, the notices and the station's boxes.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/crosses/CrossImportView.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

class AccountChecks;
class ApplierRole;
class CreditServerState;
class DeskNoticeSender;
class OrderAppliers;
class QuoteSources;
class SendRole;
class Security;
class SpreadTicketWindowView;
class StationFactsRole;

class CrossImportWindowStation final : public CrossImportStation {
public:
  // The document's roles it reads.
  struct Roles {
    QuoteSources &quotes;
    // The route tables and the destinations.
    OrderAppliers &appliers;
    // The customer records.
    ApplierRole &customers;
    // The branch, the firm and the station's boxes (none shown, no file
    // chosen while the station has no notifier).
    StationFactsRole &station;
    // The default customer.
    SendRole &send;
    AccountChecks &checks;
    CreditServerState &creditServer;
    DeskNoticeSender &notices;
  };
  CrossImportWindowStation(Roles roles, SpreadTicketWindowView &spreads, OrderEntryRoles entry);

  // CrossImportFacts
  std::string DefaultCustomer() override;
  std::string GetBranch() override;
  bool IsAccountStopped(const std::string &account) override;
  std::optional<std::string> FindOrAddCustomerAccount(const std::string &account) override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol) override;
  void FindOrAddSecurity(const std::string &symbol) override;
  // CrossImportQuotes
  std::optional<CrossImportQuote> FindQuote(const std::string &symbol) override;
  double RateToUsd(const std::string &currency) override;
  // CrossImportCredit
  bool IsHouseDesk() override;
  BatchCreditChecker *CreditServer() override;
  CrossImportCreditAnswer CheckLocalCredit(const std::string &customer, const dov::CreditCheckBatch &batch) override;
  void ReportTarv6Down(const std::string &text) override;
  // CrossImportOutlet
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override;
  CrossImportIdentity Identity() override;
  bool SendLegOrder(NewOrderRequest &request, const NewOrderArgs &args) override;
  void SendNotice(const NoticeArgs &notice) override;
  int ShowBox(const std::string &text, uint32_t kind) override;
  // CrossImportDesk
  std::optional<std::string> AskOpenFile(const std::string &filter) override;
  std::optional<std::string> AskSaveFile(const std::string &filter, const std::string &fileName) override;
  bool ConfirmOrderTransmit() override;
  std::vector<std::pair<std::string, std::string>> RouteTable() override;

private:
  Security *Find(const std::string &symbol);
  std::optional<std::string> AskPath(const std::string &caption, const std::string &prompt, std::string path);

  Roles m_roles;
  SpreadTicketWindowView &m_spreads;
  OrderEntryRoles m_entry;
};

} // namespace qel
