/*
 * Offers the gallery one entry that opens CImportOrder over a station with fixed answers. One
 * static object stands behind three interfaces: the order station, the local credit check and the
 * user notices. The window is given only the roles made from the station, and when it asks for
 * credit or notices the station returns itself, so those calls end in the same object. It adds no
 * fields, so the answers do not depend on the order of calls.
 */
#include "tools/window-gallery/ImportOrderPages.h"

#include <string>
#include <vector>

#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/trading/windows/ImportOrder.h"
#include "app/trading/windows/ImportOrderViews.h"

namespace qel::gallery {

namespace {

// A quiet desk: no file chosen, every customer within its limits, nothing
// leaves.
class StandInImportOrderStation final : public ImportOrderStation, public SpreadLocalCredit, public UserNotices {
public:
  std::string DefaultCustomer() override { return "DEMO1"; }
  std::string DefaultOptionCustomer() override { return "DEMO1"; }
  // Every name is found, even an empty one, and is echoed back in the record.
  std::optional<ImportCustomer> FindCustomer(const std::string &customer) override {
    return ImportCustomer{customer, false};
  }
  std::string ResolveDestination(const std::string &route, const std::string &, bool) override {
    return route == "DEFAULT" ? "DEMONSDQ" : route;
  }
  // The test is on the exact text "EUR"; another code, or an empty one, gives false.
  bool IsUsdQuoted(const std::string &currency) override { return currency == "EUR"; }
  bool MayTradeOptions() override { return true; }
  // This is the character with value zero, not the digit '0'.
  char GetOpenCloseIndicator(const std::string &, const std::string &, int32_t, const std::string &) override {
    return 0;
  }
  double DollarPrice(const ImportOrderRow &) override { return 0; }
  // Unlike ResolveDestination this does no translation: a row whose route is "DEFAULT" keeps that
  // text.
  std::string ResolveRowDestination(const ImportOrderRow &row) override { return row.route; }
  std::string GetBranch() override { return "NYC"; }
  bool CanTradeEmptyAccount() override { return true; }
  bool IsQvrBranch() override { return false; }
  bool DefaultToLocated() override { return false; }
  bool ConfirmOrderTransmit() override { return true; }
  bool IsTarv6Available() override { return true; }
  void ReportTarv6Down(const std::string &) override {}
  std::optional<std::string> AskOpenFile(const std::string &) override { return std::nullopt; }
  bool AskRange(std::string &, std::string &) override { return false; }
  // There is no credit server object to call, while LocalCredit below does supply a checker.
  BatchCreditChecker *CreditServer() override { return nullptr; }
  SpreadLocalCredit &LocalCredit() override { return *this; }
  UserNotices &Notices() override { return *this; }
  std::string Station() override { return "ST01"; }
  ImportSendIdentity Identity() override { return {.trader = "DEMO", .firm = "DOV"}; }
  // No customer is found at this step, although FindCustomer accepts every name.
  std::optional<ImportSendCustomer> FindSendCustomer(const std::string &) override { return std::nullopt; }
  void FindOrAddSecurity(const std::string &) override {}
  bool SendImportedOrder(NewOrderRequest &, const NewOrderArgs &) override { return false; }
  // Returns 1 whatever the batch holds and leaves both string references as the caller set them.
  int CheckCreditLimit(const std::string &, const dov::CreditCheckBatch &, std::string &, std::string &) override {
    return 1;
  }
  bool IsEstablishingTrade(const std::string &, const std::string &, int64_t, const std::string &) override {
    return false;
  }
  int MessageBox(const std::string &, const std::string &, uint32_t) override { return 1; }
  void SendNotice(const NoticeArgs &) override {}
};

// The static object outlives the windows that keep the roles made from it.
StandInImportOrderStation &ImportOrderStandIn() {
  static StandInImportOrderStation station;
  return station;
}

} // namespace

std::vector<Entry> ImportOrderEntries() {
  return {
      {"import-order", CImportOrder::kIdd, "CImportOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CImportOrder(s, ImportOrderRoles::Of(ImportOrderStandIn()));
       }},
  };
}

} // namespace qel::gallery
