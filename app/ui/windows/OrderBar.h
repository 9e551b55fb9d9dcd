#pragma once
// The order-entry bar: the one-line order ticket docked in the main window.
// A trader types a side word, a quantity, a symbol and a price, picks an
// account and a route and presses a send key; the bar checks every field in
// a fixed order, fills a NewOrderRequest and hands it to the send path
// through its OrderEntryView. The frame drives it by field id, and the typed
// entry of other programs fills its fields the same way.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/context/OrderEntryView.h"
#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

class DotOrder;
class NewOrderRequest;

// What loading an order of the day into the bar takes of it: its side,
// open quantity, symbol and price, and for an agency order or a riskless
// one with a trade price the references to it and to its linked orders
// ("R-", "RO-", "RT-") with the principal account given; its route key
// ("D-") in any case.
OrderBarLoad MakeOrderBarLoad(DotOrder &order, const std::string &principalAccount);

// The order entry roles a bar was given, none until it is given a view. A
// bar copied takes the same roles (a bar's state is a value).
class OrderEntrySlot {
public:
  OrderEntrySlot() = default;
  OrderEntrySlot(const OrderEntrySlot &other) { Set(other.Get()); }
  OrderEntrySlot &operator=(const OrderEntrySlot &other) {
    if (this != &other)
      Set(other.Get());
    return *this;
  }
  void Set(const OrderEntryRoles *roles) {
    m_roles.reset();
    if (roles)
      m_roles.emplace(*roles);
  }
  const OrderEntryRoles *Get() const { return m_roles ? &*m_roles : nullptr; }
  explicit operator bool() const { return m_roles.has_value(); }
  const OrderEntryRoles *operator->() const { return &*m_roles; }

private:
  std::optional<OrderEntryRoles> m_roles;
};

class COrderBar : public OrderBarSwitch {
public:
  enum : int {
    kIdd = 183,
    kSideWord = 1002,
    kQuantity = 1000,
    kSymbol = 1839,
    kPrice = 1003,
    kAccount = 1249,
    kRoute = 1197,
    kCustomerBranch = 1133,
    kExtraInfo = 1135,
    kQuantitySpin = 1818,
    kPriceSpin = 1708,
    kNoRouteAway = 2656,
    kStrategy = 1251,
    kRetainOrderData = 1064,
    kClear = 2616,
    kBooth = 1065,
    kCover = 1848,
    kCompetingMarketMaker = 1248,
    kLocated = 3175,
  };
  // The CLR button's picture.
  enum : int { kClearBitmap = 293 };

  // The bar's layout (template 183), in the template's order: one row, as
  // the window gallery renders it. The quantity and price spins sit on the
  // right end of their buddy fields.
  static const plat::DialogTemplate &Template();

  // A bar without a view works as with no active document: it keeps its
  // fields and sends nothing. Message boxes go to the prompt service given,
  // or the program's.
  explicit COrderBar(const OrderEntryRoles *view = nullptr, plat::PromptService *prompt = nullptr);
  virtual ~COrderBar() = default;
  void SetView(OrderEntryView *view) {
    if (view) {
      const OrderEntryRoles roles = RolesOf(*view);
      m_view.Set(&roles);
    } else {
      m_view.Set(nullptr);
    }
  }
  const OrderEntryRoles *View() const { return m_view.Get(); }
  // Puts the bar on the controls of a window (the main frame's row of
  // template 183's controls); null keeps the fields in memory.
  void Attach(plat::ControlSurface *surface);
  bool IsAttached() const { return m_surface != nullptr; }

  // Set-up from the settings; posts the clear through the view.
  void OnInitDialog();

  // Checks every field in order and sends one order; see the .cpp.
  virtual void SendOrder();
  // Fills the request from the fields; false when refused (message shown).
  bool BuildRequest(NewOrderRequest &request, const std::string &branch, const std::string &symbol,
                    const std::string &boothId, const std::string &primaryExchange, const std::string &boothMessage,
                    const std::string &extraText);
  virtual void ClearOrderEntry();
  void ResetForLoad();
  // Fills the bar for working an order of the day; false without one.
  bool LoadOrder(DotOrder *order, const std::string &routeKey);
  // The same from what the order gives (MakeOrderBarLoad).
  bool LoadOrderFields(const OrderBarLoad *order, const std::string &routeKey);
  virtual void SetExtraCustomerText(const std::string &text);
  virtual void OnSelChangeRoute();
  void UpdateShortSaleCheck(bool fromList);
  void AddRoute(const std::string &route);
  // Takes every route that begins with the prefix out of the route box (the
  // spray routes of an earlier load); a route chosen among them gives way to
  // "DEFAULT", so nothing is sent to a route that no longer exists.
  void RemoveRoutesBeginningWith(const std::string &prefix);
  void FillStrategyList();
  bool SelectRouteForKey(const std::string &key);

  // Field events.
  void OnChangeInstruction();
  // The side field's text changed on the window: a lone letter becomes its
  // side word.
  void OnEditInstruction();
  void OnKillFocusInstruction();
  void OnEditChangeSymbol();
  void OnSelChangeSymbol(const std::string &entry);
  virtual void OnKillFocusSymbol();
  void OnSelChangeAccount(const std::string &entry);
  void OnEditChangeAccount();
  void OnKillFocusAccount();
  void OnClickCompetingMarketMaker();
  void OnClickClear();

  // Forgets the remembered "R-", "RO-" and "RT-" values.
  virtual void ForgetRememberedValues();
  // The side-word field's auto-advance and the quantity field's
  // tab-by-default switches.
  virtual void SetTabByDefault(bool on) { m_tabByDefault = on; }
  bool TabByDefault() const { return m_tabByDefault; }

  virtual std::string GetFieldText(int id) const;
  virtual void SetFieldText(int id, const std::string &text);
  // A character typed into the field, as a key press with its key data.
  virtual void TypeChar(int id, char ch, unsigned key_data);
  virtual void EnableField(int id, bool enable);
  virtual bool IsFieldEnabled(int id) const { return m_surface ? m_surface->IsEnabled(id) : m_disabled.count(id) == 0; }
  // As the dialog manager moves the focus: the field's whole text is
  // selected, so that what is typed next replaces it (the quantity's "0").
  virtual void FocusField(int id) {
    if (m_surface) {
      m_surface->SetFocus(id);
      m_surface->SetSel(id, 0, -1);
    } else {
      m_focus = id;
      m_focusSelectsAll = true;
    }
  }
  virtual int FocusedField() const { return m_surface ? m_surface->GetFocus() : m_focus; }

  // Check boxes and their visibility.
  bool IsChecked(int id) const { return m_surface ? m_surface->GetCheck(id) != 0 : m_checked.count(id) != 0; }
  void SetChecked(int id, bool on);
  bool IsShown(int id) const { return m_surface ? m_surface->IsVisible(id) : IsShownInMemory(id); }
  void Show(int id, bool show);

  // The route and strategy lists (sorted; the text is the selected entry).
  const std::vector<std::string> &Routes() const { return m_routes; }
  bool SelectRoute(const std::string &route);
  const std::vector<std::string> &Strategies() const { return m_strategies; }
  bool SelectStrategy(const std::string &name);

  // The Account list.
  virtual bool HasAccount(const std::string &account) const;
  virtual void AddAccount(const std::string &account);
  virtual void RemoveAccount(const std::string &account);
  const std::vector<std::string> &Accounts() const { return m_accounts; }

  // The whole bar.
  virtual void Enable(bool enable);
  void EnableOrderBar(bool enable) override { Enable(enable); }
  virtual bool IsEnabled() const { return m_enabled; }

  std::string m_strTif;
  std::string m_strQuickTif = "GTC";
  std::string m_strSymbol;
  std::string m_strInstruction;
  std::string m_strBranch;
  std::string m_strAccount;
  bool m_bAccountChosen = false;
  std::string m_strRValue, m_strROValue, m_strRTValue;
  int32_t m_nCompetingMarketMaker = 0;
  int32_t m_nCompetingMarketMakerDefault = 0;

private:
  enum class Box { kError, kPlain, kBar, kBarError };
  void Put(int id, const std::string &text);
  bool IsShownInMemory(int id) const { return m_hidden.count(id) == 0; }
  bool SelectInList(int id, const std::vector<std::string> &entries, const std::string &entry);
  void Message(Box kind, const std::string &text);
  // The quantity field's value; refused texts (logged) give none.
  std::optional<int32_t> Quantity() const;
  // A field as the send under way sees it: the value the send worked out
  // (written into the field only once the order is sent), else the field.
  std::string Pending(int id) const;
  std::string RouteText() const;
  // The Located box's state for a side word and account: shown, checked.
  std::pair<bool, bool> LocatedState(const std::string &side, const std::string &account) const;
  std::string Destination(const std::string &symbol) const;
  // Step 14 of a send: the extra text as it goes out, or none (stop).
  std::optional<std::string> EditExtraText(std::string text, const std::string &destination, const std::string &symbol,
                                           const std::string &branch, int32_t quantity, int &link,
                                           std::string &linkTemplate);

  OrderEntrySlot m_view;
  plat::ControlSurface *m_surface = nullptr;
  plat::PromptService *m_prompt = nullptr;
  std::map<int, std::string> m_fields;
  std::map<int, std::string> m_pending;
  std::set<int> m_disabled;
  std::set<int> m_hidden;
  std::set<int> m_checked;
  std::vector<std::string> m_accounts;
  std::vector<std::string> m_routes;
  std::vector<std::string> m_strategies{std::string()};
  int m_focus = 0;
  // Without a window: the focused field's text is still selected whole.
  bool m_focusSelectsAll = false;
  bool m_enabled = false;
  bool m_tabByDefault = true;
  // A send under way: a second Enter while its questions run sends nothing.
  bool m_sending = false;
};

} // namespace qel
