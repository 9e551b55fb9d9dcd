/*
 * Offers the gallery one entry that opens CImportCrossDlg over a station whose answers are fixed
 * in the code. A single static object plays both the import station and the cross view, so the
 * factory lambda passes it to the dialog twice, once wrapped by CrossImportRoles::Of and once
 * directly. The object adds no fields of its own, so a call to it leaves no mark on later answers.
 * The dialog is built when the lambda is called, not when the entry list is made.
 */
#include "tools/window-gallery/ImportCrossPages.h"

#include <string>
#include <utility>
#include <vector>

#include "app/tools/crosses/CrossView.h"
#include "app/tools/windows/ImportCrossDlg.h"

namespace qel::gallery {

namespace {

// Every question answered as a quiet desk would: no file chosen, no cross
// route down, nothing leaves.
class StandInCrossImportStation final : public CrossImportStation, public CrossView {
public:
  std::string DefaultCustomer() override { return "DEMO1"; }
  std::string GetBranch() override { return "NYC"; }
  bool IsAccountStopped(const std::string &) override { return false; }
  std::optional<std::string> FindOrAddCustomerAccount(const std::string &account) override { return account; }
  // Only DEFAULT is translated; another route name comes back as its own destination, so "SMART"
  // gives "SMART".
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    return route == "DEFAULT" ? "DEMOCBSX" : route;
  }
  void FindOrAddSecurity(const std::string &) override {}
  std::optional<CrossImportQuote> FindQuote(const std::string &) override { return std::nullopt; }
  double RateToUsd(const std::string &) override { return 1; }
  bool IsHouseDesk() override { return true; }
  BatchCreditChecker *CreditServer() override { return nullptr; }
  CrossImportCreditAnswer CheckLocalCredit(const std::string &, const dov::CreditCheckBatch &) override {
    return {1, ""};
  }
  void ReportTarv6Down(const std::string &) override {}
  // Accepts whatever account is asked for; the fields other than the account keep their defaults.
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    return KtwCustomer{.account = account};
  }
  CrossImportIdentity Identity() override { return {"DEMO", "ST01", "DOV", "NYC"}; }
  bool SendLegOrder(NewOrderRequest &, const NewOrderArgs &) override { return false; }
  void SendNotice(const NoticeArgs &) override {}
  int ShowBox(const std::string &, uint32_t) override { return 1; }
  std::optional<std::string> AskOpenFile(const std::string &) override { return std::nullopt; }
  std::optional<std::string> AskSaveFile(const std::string &, const std::string &) override { return std::nullopt; }
  bool ConfirmOrderTransmit() override { return true; }
  // The destination paired with DEFAULT has to stay equal to the one ResolveDestination returns
  // for it.
  std::vector<std::pair<std::string, std::string>> RouteTable() override {
    return {{"DEFAULT", "DEMOCBSX"}, {"MLCROSS", "DEMOMLMEX"}};
  }

  std::string MakeCrossID() override { return {}; }
  CrossSendOutcome SendWholeCross(const WholeCross &) override { return CrossSendOutcome::kElementNotSent; }
  std::vector<CrossListing> ListCrosses() override { return {}; }
  std::optional<CrossListing> FindCross(const std::string &, const std::string &) override { return std::nullopt; }
};

// Built on the first call and kept until the program ends, so the references handed to a dialog
// stay valid while it is open.
StandInCrossImportStation &CrossImportStandIn() {
  static StandInCrossImportStation station;
  return station;
}

} // namespace

std::vector<Entry> ImportCrossEntries() {
  return {
      {"import-cross", CImportCrossDlg::kIdd, "CImportCrossDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CImportCrossDlg(s, CrossImportRoles::Of(CrossImportStandIn()), CrossImportStandIn());
       }},
  };
}

} // namespace qel::gallery
