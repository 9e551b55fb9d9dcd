/*
 * Supplies the gallery entries that put the order allocation dialogs on screen over one in-memory
 * station. An entry pairs a page name and a dialog id with a function that makes the dialog on the
 * heap when called and hands back the bare pointer. One station object implements the three
 * interfaces the chooser and the allocate dialog ask for, so both see the same accounts and
 * orders. The trailer dialog needs nothing but the window services.
 */
#include "tools/window-gallery/AllocationDialogPages.h"

#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/AllocateOrders.h"
#include "app/tools/windows/ChooseAllocate.h"

namespace qel::gallery {

namespace {

// Makes a fully executed IBM buy: total and done quantity are the same number, so nothing is left
// open. The value is derived from the other two, so 500 at 121.25 gives 60625. A market maker is
// filled in just for the destination MAN.
AllocationOrderFacts AllocationPageOrder(int sequence, const std::string &destination, int32_t done, double price) {
  AllocationOrderFacts order;
  order.key = "NYC-" + std::to_string(sequence);
  order.destination = destination;
  order.branch = "NYC";
  order.sequence = sequence;
  order.symbol = "IBM";
  order.displaySymbol = "IBM";
  order.totalQuantity = done;
  order.doneQuantity = done;
  order.doneValue = done * price;
  order.averagePrice = price;
  order.account = "HOUSE1";
  order.marketMakerId = destination == "MAN" ? "GSCO" : "";
  order.sideText = "BUY";
  return order;
}

// A trader with a house account, two customers and one account group; the
// gallery sends nothing.
class AllocationPageStation final : public AllocateOrdersView, public AllocationOrderSource, public ChooseAllocateView {
public:
  std::vector<std::string> CustomerAccounts() const override { return {"HOUSE1", "CUST1", "CUST2", "GROUP1"}; }
  bool IsMyCustomer(const std::string &) override { return true; }
  bool AllocationAll() const override { return false; }
  std::string TraderId() const override { return "JS"; }
  bool MayChangeCommission() const override { return true; }
  bool ShowExtraCustomerField() const override { return true; }
  std::string ExtraCustomerLabel() const override { return "Extra"; }
  std::string DefaultCustomer() const override { return "HOUSE1"; }
  // The station is its own order source, so this reference is good for as long as the station
  // lives.
  AllocationOrderSource &Orders() override { return *this; }
  bool IsMyBranch(const std::string &branch) override { return branch == "NYC"; }
  bool IsHouseDeskBranch() override { return false; }
  std::optional<std::string> CustomerCompany(const std::string &) override { return std::nullopt; }
  AllocateOrdersSettings Settings() override {
    AllocateOrdersSettings settings;
    settings.supervisor = 1;
    return settings;
  }
  void WriteAllowAcrossStreet(bool) override {}
  // Builds both orders afresh on every call, so a caller that changes its list does not affect the
  // next one. Their keys come out as NYC-1042 and NYC-1043.
  std::vector<AllocationOrderFacts> DayOrders() override {
    return {AllocationPageOrder(1042, "NYSE", 500, 121.25), AllocationPageOrder(1043, "MAN", 300, 121.4)};
  }
  std::optional<std::vector<std::string>> ExecutedChildKeys(const std::string &) override { return std::nullopt; }
  // This answer alone sets the group apart from a plain account, since SubAccounts gives the same
  // pair for whatever name it is asked.
  bool IsMasterAccount(const std::string &account) override { return account == "GROUP1"; }
  std::vector<std::string> SubAccounts(const std::string &) override { return {"GROUP1A", "GROUP1B"}; }
  bool CanTradeAccount(const std::string &) override { return true; }
  std::optional<std::string> RunOptionSymbolEntry(plat::WindowId) override { return std::nullopt; }
};

// Built on first use and kept until the program ends, so a dialog can hold on to the reference.
AllocationPageStation &AllocationStation() {
  static AllocationPageStation station;
  return station;
}

} // namespace

std::vector<Entry> AllocationDialogEntries() {
  return {
      {"choose-allocate", CChooseAllocate::kIdd, "CChooseAllocate",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CChooseAllocate(s, AllocationStation(), "NYC", 'B', "IBM");
       }},
      {"allocate-orders", CAllocateOrders::kIdd, "CAllocateOrders",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The fields are set before the dialog is handed back, and they agree with both day
         // orders in symbol and branch; another branch would also fail IsMyBranch.
         auto *dialog = new CAllocateOrders(s, AllocationStation());
         dialog->m_strSymbol = "IBM";
         dialog->m_strBranch = "NYC";
         dialog->m_chSide = 'B';
         return dialog;
       }},
      {"allocation-trailer", CAllocationTrailer::kIdd, "CAllocationTrailer",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CAllocationTrailer(s); }},
  };
}

} // namespace qel::gallery
