#include "tools/window-gallery/CrossChangeCustPages.h"

#include <string>
#include <vector>

#include "app/tools/windows/ArbChangeCust.h"
#include "app/tools/windows/CrossChangeCust.h"

namespace qel::gallery {

namespace {

class StandInCrossChangeStation final : public CrossChooserView, public CustomerDialogView {
public:
  std::vector<CrossListing> ListCrosses() override {
    return {{.key = "DEMO_CAAA", .branch = "NYC", .station = "DEMO", .group = "CAAA"},
            {.key = "DEMO_CAAB", .branch = "NYC", .station = "DEMO", .group = "CAAB"},
            {.key = "DEMO_CAAC", .branch = "LON", .station = "DEMO", .group = "CAAC"}};
  }
  // Has to equal a key from ListCrosses; this one is the second listing.
  std::string SelectedCrossKey() override { return "DEMO_CAAB"; }
  // Makes DEMO_CAAC, listed under LON, the one cross of another branch.
  bool IsMyBranch(const std::string &branch) override { return branch == "NYC"; }
  bool CanTradeAccount(const std::string &) override { return false; }

  std::vector<std::string> CustomerAccounts() const override { return {"DEMO1", "DEMO2", "HOUSE"}; }
  // Goes by prefix: DEMO1 and DEMO2 are the trader's own customers, while HOUSE is listed among
  // the accounts but is not.
  bool IsMyCustomer(const std::string &account) override { return account.starts_with("DEMO"); }
  bool AllocationAll() const override { return false; }
  std::string TraderId() const override { return "DEMO"; }
  bool MayChangeCommission() const override { return false; }
  bool ShowExtraCustomerField() const override { return false; }
  std::string ExtraCustomerLabel() const override { return "Extra"; }
  std::string DefaultCustomer() const override { return "DEMO1"; }
};

// Made on first use and alive until the program ends, so the references held by the dialogs stay
// valid.
StandInCrossChangeStation &CrossChangeStation() {
  static StandInCrossChangeStation station;
  return station;
}

} // namespace

std::vector<Entry> CrossChangeCustEntries() {
  return {
      {"cross-change-cust", CCrossChangeCust::kIdd, "CCrossChangeCust",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CCrossChangeCust(s, CrossChangeStation(), CrossChangeStation());
       }},
      // The pairs' account change lists the day's pairs as the crosses are.
      {"arb-change-cust", CArbChangeCust::kIdd, "CArbChangeCust",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CArbChangeCust(s, CrossChangeStation(), CrossChangeStation());
       }},
  };
}

} // namespace qel::gallery
