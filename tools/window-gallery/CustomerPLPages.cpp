#include "tools/window-gallery/CustomerPLPages.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionHost.h"
#include "app/positions/windows/CustPandLSelectEx.h"
#include "app/positions/windows/CustomerPL2.h"

namespace qel::gallery {

namespace {

// Fixed marks for the positions' P/L.
class CustomerPLPageMarks final : public SecurityFactsSource {
public:
  // Never adds anything: an unknown symbol gives no value here just as in Find, and the other two
  // arguments are ignored.
  std::optional<SecurityFacts> FindOrAdd(const std::string &symbol, const char *, int) override { return Find(symbol); }
  std::optional<SecurityFacts> Find(const std::string &symbol) override {
    static const std::map<std::string, double> kMarks = {
        {"IBM", 131.25}, {"MSFT", 402.10}, {"IBM_CALL_20260116_130", 3.40}};
    const auto found = kMarks.find(symbol);
    if (found == kMarks.end())
      return std::nullopt;
    SecurityFacts facts;
    facts.symbol = symbol;
    // An underscore anywhere makes the symbol an option, so IBM_CALL_20260116_130 is one and IBM
    // is a stock. A stock symbol with an underscore would be taken for an option.
    facts.kind = symbol.find('_') != std::string::npos ? SecurityFactsKind::kOption : SecurityFactsKind::kStock;
    facts.last = facts.mark = found->second;
    return facts;
  }
};

class CustomerPLPageRisk final : public RiskPriceCache {
public:
  void Register(CustomerPositionItem &) override {}
  void Unregister(CustomerPositionItem &) override {}
  void QueueForUpdate(CustomerPositionItem &) override {}
  // Cuts at the first underscore: IBM_CALL_20260116_130 gives IBM. Without one, find returns npos
  // and substr keeps the whole symbol.
  std::string GetUnderlying(const std::string &symbol) override { return symbol.substr(0, symbol.find('_')); }
  double GetLastPrice(const std::string &) override { return 0; }
  double GetTheoreticalPrice(const std::string &, double) override { return 0; }
  void AddUnderlyingItem(const std::string &, CustomerPositionItem &) override {}
  // False tells the caller there are no prices; the two output values are not written.
  bool GetCalculatedAndMarketPrice(const std::string &, double &, double &) override { return false; }
};

class CustomerPLPageHost final : public PositionHost {
public:
  bool AreNotificationsOn() const override { return false; }
  bool AreAllocationsShown() const override { return false; }
  bool IsCostOfPositionEnabled() const override { return false; }
  double GetWarningShare() const override { return 0.8; }
  std::string GetTraderId() const override { return "TRD1"; }
  std::string GetUserBranch() const override { return "NY"; }
  bool IsHouseDeskBranch() const override { return false; }
  bool IsRiskCustomer(const std::string &) override { return false; }
  void AddCustomerToLists(const std::string &, bool) override {}
  // An empty currency on either side counts as equal and converts at 1. Two different named
  // currencies, such as USD and EUR, give 0 rather than an error.
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) const override {
    return from == to || from.empty() || to.empty() ? 1 : 0;
  }
  std::string GetProfitLossCurrency() const override { return {}; }
  // Points to a member, as GetRiskPriceCache does, so the host keeps ownership and must outlive
  // its users.
  SecurityFactsSource *GetSecurityFacts() override { return &m_marks; }
  RiskPriceCache *GetRiskPriceCache() override { return &m_risk; }
  void SendNotice(dov::NoticeMessage &) override {}
  void RefreshProfitLossWindows(const std::string &, int) override {}

private:
  CustomerPLPageMarks m_marks;
  CustomerPLPageRisk m_risk;
};

// ACCT1: 500 IBM held from yesterday and 200 more bought today, 100 MSFT
// sold short today, 10 IBM calls held.
class CustomerPLPageStation final : public CustomerPLStation {
public:
  CustomerPLPageStation() {
    // Quantity and cash carry opposite signs, money paid being negative. The 500 held shares cost
    // 62,500, or 125 each, and the 200 bought today 26,010, or 130.05 each; the short sale of 100
    // MSFT brought in 40,050, or 400.50 each.
    m_positions.AddStartPosition("ACCT1", "IBM", 500, -62'500, "USD", 500);
    m_positions.AddAdjustment("ACCT1", "IBM", 200, -26'010);
    m_positions.AddAdjustment("ACCT1", "MSFT", -100, 40'050);
    m_positions.AddStartPosition("ACCT1", "IBM_CALL_20260116_130", 10, -2'900, "USD", -1);
    // The ACCT attribute has to name the account the positions are booked under.
    m_positions.ParseCreditLimit("<CreditLimit ACCT=\"ACCT1\" GL=\"1000000\" LL=\"-50000\"/>");
  }
  CustomerPositionCollection *PLPositions() override { return &m_positions; }
  Securities *PLSecurities() override { return nullptr; }
  bool IsMyCustomer(const std::string &account) override { return account == "ACCT1"; }
  bool IsMyAllocationAccount(const std::string &) override { return false; }
  bool IsStartupMode() override { return false; }
  std::string BaseCurrency() override { return "USD"; }
  // Unlike the host's conversion rate, an empty currency gets no special treatment: empty against
  // USD gives 0.
  double CurrencyRate(const std::string &from, const std::string &to) override { return from == to ? 1 : 0; }
  std::string FormatRate(const std::string &, const std::string &) override { return "1.0000"; }
  double CostPerUnit(const std::string &) override { return 0; }
  bool CostOfPositionEnabled() override { return false; }
  bool IsHouseDeskBranch() override { return false; }
  std::string Branch() override { return "NY"; }
  bool CanTradeAnyAccount() override { return true; }

private:
  // Must stay declared before m_positions, which is built with a reference to it. Members are
  // constructed in this order and destroyed in reverse, so the host is there for the collection's
  // whole life.
  CustomerPLPageHost m_host;
  CustomerPositionCollection m_positions{m_host};
};

// The first call runs the constructor and so books the positions; later calls return the same
// station with any changes made since.
CustomerPLPageStation &CustomerPLPageView() {
  static CustomerPLPageStation station;
  return station;
}

} // namespace

CustomerPLStation &CustomerPLGalleryStation() { return CustomerPLPageView(); }
// The dereference needs no null check, since PLPositions returns the address of a member.
CustomerPositionCollection &CustomerPLPagePositions() { return *CustomerPLPageView().PLPositions(); }

std::vector<Entry> CustomerPLEntries() {
  return {
      {"customer-pl", CCustomerPL2::kIdd, "CCustomerPL2",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // ACCT1 is the account the station fills, and the only one IsMyCustomer accepts; another
         // name here would find no positions.
         auto *window = new CCustomerPL2(s, CustomerPLPageView(), "ACCT1", "USD");
         // Total positions with their break-down, as the station opens it.
         window->SetPositionBreakdown(3, 1, 0);
         return window;
       }},
      {"customer-pl-select", CCustPandLSelectEx::kIdd, "CCustPandLSelectEx",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CCustPandLSelectEx(s, CustomerPLPageView(), nullptr);
       }},
  };
}

} // namespace qel::gallery
