#pragma once
// What the order import window reads of the station and how its orders
// leave, in small roles the frame answers from the document.
#include <optional>
#include <string>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/trading/fx/OrderImportRows.h"
#include "app/trading/fx/OrderImportSend.h"

namespace qel {

class BatchCreditChecker;
class SpreadLocalCredit;
class UserNotices;

// The dialog's own settings and questions.
class ImportOrderDesk {
public:
  virtual ~ImportOrderDesk() = default;
  virtual std::string GetBranch() = 0;
  // The branch field is in use for traders who may trade without an account.
  virtual bool CanTradeEmptyAccount() = 0;
  virtual bool IsQvrBranch() = 0;
  // "DefaultToLocated" of section "Input".
  virtual bool DefaultToLocated() = 0;
  // "ConfirmOrderTransmit" of section "Rir".
  virtual bool ConfirmOrderTransmit() = 0;
  virtual bool IsTarv6Available() = 0;
  virtual void ReportTarv6Down(const std::string &text) = 0;
  // The workbook to read; none when the user cancelled.
  virtual std::optional<std::string> AskOpenFile(const std::string &filter) = 0;
  // The first and last cell of the range to read; false when cancelled.
  virtual bool AskRange(std::string &firstCell, std::string &lastCell) = 0;
};

// The credit check and the sends of an import.
class ImportOrderOutlet {
public:
  virtual ~ImportOrderOutlet() = default;
  // Null while no credit-limit processor is there.
  virtual BatchCreditChecker *CreditServer() = 0;
  virtual SpreadLocalCredit &LocalCredit() = 0;
  virtual UserNotices &Notices() = 0;
  virtual std::string Station() = 0;
  virtual ImportSendIdentity Identity() = 0;
  // None when the customer has no record.
  virtual std::optional<ImportSendCustomer> FindSendCustomer(const std::string &account) = 0;
  // The row's security is asked for, so its quotes start to come.
  virtual void FindOrAddSecurity(const std::string &symbol) = 0;
  virtual bool SendImportedOrder(NewOrderRequest &request, const NewOrderArgs &args) = 0;
};

class ImportOrderStation : public virtual ImportRowPorts,
                           public virtual OrderImportPrices,
                           public virtual ImportOrderDesk,
                           public virtual ImportOrderOutlet {};

// The four roles as the import window keeps them, each asked apart.
struct ImportOrderRoles {
  ImportRowPorts &rows;
  OrderImportPrices &prices;
  ImportOrderDesk &desk;
  ImportOrderOutlet &outlet;
  static ImportOrderRoles Of(ImportOrderStation &station) { return {station, station, station, station}; }
};

} // namespace qel
