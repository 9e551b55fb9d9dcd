#pragma once
// The "Customer" settings page: the customer accounts the order windows
// offer and their maximum, the default accounts for stock, option and
// currency orders, per-symbol default-account overrides, the desk's
// proprietary accounts and default principal account (with the desk book
// queue), the riskless principal mark-up, cost-of-position tracking and
// whether accounts the server announces join the list by themselves.
//
// Apply writes in a fixed order and rebuilds the station's lists; a refused
// mark-up keeps what was written before it. CustomerPageModel is the page
// without its window; tests drive it alone. CPageCustomer is its window.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "app/ui/windows/SymbolOverrideList.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

using CustomerOverride = std::pair<std::string, std::string>; // symbol, account

// The three default accounts, in the page's order.
enum class CustomerDefault : int { kStock, kOption, kCurrency };

// What the page reads of the station and rebuilds on apply.
class CustomerPageView {
public:
  virtual ~CustomerPageView() = default;
  virtual std::vector<std::string> CustomerChoices() = 0;
  // The trader may trade the account.
  virtual bool IsMyCustomer(const std::string &account) = 0;
  // By symbol.
  virtual std::vector<CustomerOverride> CustomerOverrides() = 0;
  virtual std::vector<std::string> PropAccounts() = 0;
  virtual void SetCustomerListMax(int max) = 0;
  // The choices emptied (the order bar's box too), then each account added
  // back as the station adds a choice.
  virtual void ReplaceCustomerChoices(const std::vector<std::string> &accounts) = 0;
  // The default kept; the stock one also shown and chosen in the order bar;
  // then the account joins the station's lists.
  virtual void SetDefaultCustomer(CustomerDefault which, const std::string &account) = 0;
  virtual void ReplaceCustomerOverrides(const std::vector<CustomerOverride> &overrides) = 0;
  virtual void SetCostOfPosition(bool on) = 0;
  // Each account added as a choice; the station's proprietary accounts are
  // the ones given.
  virtual void ReplacePropAccounts(const std::vector<std::string> &added, const std::vector<std::string> &kept) = 0;
};

// The page's fields as the user left them.
struct CustomerFields {
  std::string listMax;
  std::vector<std::string> customers;  // in list order
  std::array<std::string, 3> defaults; // stock, option, currency
  bool doNotAutoAdd = false;
  std::vector<CustomerOverride> overrides;
  bool costOfPosition = false;
  bool useBookQueue = false;
  std::vector<std::string> propAccounts;
  std::string principalAccount;
  std::string markup;
  bool riskless = false; // the mark-up may be changed
  bool operator==(const CustomerFields &) const = default;
};

class CustomerPageModel {
public:
  static constexpr int kListMaxLow = 1;
  static constexpr int kListMaxHigh = 500;
  static constexpr double kMarkupHigh = 0.05;

  struct ApplyResult {
    std::optional<std::string> refusal; // none: everything applied
    std::vector<std::string> keysWritten;
  };
  static CustomerFields Load(CustomerPageView &station);
  static ApplyResult Apply(const CustomerFields &fields, CustomerPageView &station);
  // The refusal of a new customer (already trimmed), or none.
  static std::optional<std::string> CustomerRefusal(const std::string &account, const std::vector<std::string> &listed,
                                                    int listMax, CustomerPageView &station);
  // The List Max field's number; none (with the range text) when refused.
  static std::optional<int> ListMax(const std::string &text, std::string &refusal);
  // The mark-up one step up or down, kept within 0 to 0.05.
  static std::string StepMarkup(const std::string &text, bool up);
  // The station's proprietary accounts of a stored text.
  static std::vector<std::string> KeptPropAccounts(const std::string &text);
};

class CPageCustomer : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 3500,
    kCustomerList = 1485,
    kCustomerEdit = 1492,
    kCustomerAdd = 1490,
    kCustomerDelete = 1489,
    kCustomerDeleteAll = 2039,
    kListMax = 1479,
    kDoNotAutoAdd = 2647,
    kStockDefault = 1941,
    kOptionDefault = 1942,
    kCurrencyDefault = 3268,
    kOverrideList = 1935,
    kOverrideSymbol = 1933,
    kOverrideAccount = 1934,
    kOverrideAdd = 1936,
    kOverrideDelete = 1937,
    kOverrideDeleteAll = 1938,
    kPropGroup = 2361,
    kPropList = 1729,
    kPropEdit = 1837,
    kPropAdd = 1744,
    kPropDelete = 2359,
    kPrincipalLabel = 2362,
    kPrincipal = 2358,
    kMarkup = 3878,
    kMarkupSpin = 3879,
    kCostOfPosition = 3185,
    kRestartNote = 3243,
    kApply = 12321,
  };
  static constexpr std::array<int, 3> kDefaultIds = {kStockDefault, kOptionDefault, kCurrencyDefault};

  explicit CPageCustomer(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CPageCustomer"; }

  plat::ListSource &overrides() { return m_overrideList; }
  const std::vector<CustomerOverride> &OverrideRows() const { return m_overrideList.Rows(); }
  bool IsModified() const { return m_modified; }
  const CustomerPageModel::ApplyResult &LastApply() const { return m_lastApply; }
  bool Apply();

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

private:
  std::vector<std::string> Items(int list) const { return ListBoxItems(Surface(), list); }
  std::string ChosenText(int list) const { return ListBoxChoice(Surface(), list); }
  void Refill(int list, const std::vector<std::string> &items);
  void OnCustomerAdd();
  void OnCustomerDelete();
  void OnCustomerDeleteAll();
  void OnDefaultChanged();
  void OnOverrideAdd();
  void OnOverrideDelete();
  void OnOverrideDeleteAll();
  void OnPropAdd();
  void OnPropDelete();
  void OnMarkupStep(bool up);
  void Modified();

  CustomerPageView &m_station;
  SymbolOverrideList m_overrideList{"Account"};
  std::array<std::string, 3> m_storedDefaults;
  bool m_useBookQueue = false;
  bool m_riskless = false;
  bool m_modified = false;
  CustomerPageModel::ApplyResult m_lastApply;
};

// Opens the Customer page as a window of its own (brings an open one
// forward); false when the context lacks its view.
bool OpenCustomerPage(const WindowContext &context);

} // namespace qel
