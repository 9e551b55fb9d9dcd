/*
 * Offers the account detail window as one gallery entry and feeds it from the customer P/L gallery
 * station. Positions, account checks and currency rates are passed on to that station, while
 * everything about credit servers is answered with a fixed no, null or zero.
 */
#include "tools/window-gallery/AccountDetailPages.h"

#include <string>

#include "app/positions/windows/AccountDetail.h"
#include "app/positions/windows/CustomerPL2.h"
#include "tools/window-gallery/CustomerPLPages.h"

namespace qel::gallery {

namespace {

class AccountDetailPageView final : public AccountDetailView {
public:
  explicit AccountDetailPageView(CustomerPLStation &station) : m_station(station) {}
  // Hands out the station's own collection, not a copy, so both windows work on the same
  // positions.
  CustomerPositionCollection *DetailPositions() override { return m_station.PLPositions(); }
  bool IsMyAccount(const std::string &name) override { return m_station.IsMyCustomer(name); }
  bool IsKnownAccount(const std::string &name) override { return m_station.IsMyCustomer(name); }
  std::string BaseCurrency() override { return m_station.BaseCurrency(); }
  double CurrencyRate(const std::string &from, const std::string &to) override {
    return m_station.CurrencyRate(from, to);
  }
  bool IsPortfolioMarginAccount(const std::string &) override { return false; }
  bool HasCreditProcessor() override { return false; }
  dov::CTarv6Account *FindServerAccount(const std::string &) override { return nullptr; }
  plat::FileTime ServerTimeStamp() override { return 0; }

private:
  CustomerPLStation &m_station;
};

// Built at the first call and kept until the program ends, so windows can hold the reference.
AccountDetailPageView &AccountDetailPage() {
  static AccountDetailPageView view(CustomerPLGalleryStation());
  return view;
}

} // namespace

// Each call of the entry's function creates a new window over the one shared view.
std::vector<Entry> AccountDetailEntries() {
  return {
      {"account-detail", CAccountDetail::kIdd, "CAccountDetail",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CAccountDetail(s, AccountDetailPage()); }},
  };
}

} // namespace qel::gallery
