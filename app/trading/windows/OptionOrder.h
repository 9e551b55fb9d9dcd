#pragma once
// "Option Order": the small modeless ticket in which a trader types one
// listed option order by hand (side, call or put, open or close, covered or
// uncovered, quantity, underlying, strike, expiration, account, extra text,
// time in force, price, route, all-or-none, branch). It works out the
// option's key, listens to its quotes and shows its quote line; Send checks
// the order (OptionOrderChecks) and hands it to the send path. While it is
// open the main window's order bar is off.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/KtwCustomer.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/trading/OptionOrderChecks.h"
#include "app/trading/hotkeys/HotKeyMixin.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/FloatEdit.h"
#include "app/ui/controls/PriceEditRealTimePrice.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/SendOrderButton.h"
#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class Security;
class WindowKinds;

// The station's settings the ticket reads at each reset.
struct OptionOrderTicketSettings {
  bool showExtraField = true;          // "Input" "ShowExtraCustomerField"
  std::string openClose{};             // "Input" "OptionOpenClose"
  std::string tif = "DAY";             // "Input" "OptionTif"
  std::string gftMinutes = "0";        // "Input" "OptionTifCxlMin"
  std::string gftSeconds = "0";        // "Input" "OptionTifCxlSec"
  std::string defaultOptionCustomer{}; // "Input" "DefaultOptionCustomer"
  std::string defaultStockSymbol{};    // the symbol box's default
  bool confirmTransmit = true;         // "Rir" "ConfirmOrderTransmit"
};

// Who trades and where: the document's branch, rights and lists.
class OptionOrderTicketStation {
public:
  virtual ~OptionOrderTicketStation() = default;
  virtual OptionOrderTicketSettings TicketSettings() = 0;
  virtual bool OptionTradingBlocked() = 0;
  virtual std::string Branch() = 0;
  // Whether the trader may choose accounts (and so types the branch).
  virtual bool CanTradeAccounts() = 0;
  virtual RequestSender Sender() = 0;
  virtual std::vector<std::string> AccountChoices() = 0;
  virtual std::vector<std::string> RecentSymbols() = 0;
  // The main window's order bar, off while a ticket is open.
  virtual void EnableOrderBar(bool enable) = 0;
};

// The option routes: the names the route box offers, the destination a
// name resolves to, the route class that allows all-or-none and the route
// value the order's D- item carries.
class OptionOrderTicketRoutes {
public:
  virtual ~OptionOrderTicketRoutes() = default;
  virtual std::vector<std::string> OptionRouteNames() = 0;
  virtual std::string ResolveOptionDestination(const std::string &route, const std::string &symbol) = 0;
  virtual bool IsAllOrNoneRoute(const std::string &route) = 0;
  // Empty when the destination has none.
  virtual std::string RouteValue(const std::string &destination) = 0;
};

// The option's security: found or added by key, listened to, and its
// quote line.
class OptionOrderTicketQuotes {
public:
  virtual ~OptionOrderTicketQuotes() = default;
  // The security's quote line; none when the collection has no such
  // security.
  virtual std::optional<std::string> FindOrAddOption(const std::string &key, const std::string &requester) = 0;
  virtual void AdviseOption(const std::string &key, plat::WindowId window) = 0;
  virtual void UnadviseOption(const std::string &key, plat::WindowId window) = 0;
  virtual void SetCurrentSecurity(const std::string &key) = 0;
  // The option's underlying symbol as its security knows it; empty when
  // unknown.
  virtual std::string UnderlyingOf(const std::string &key) = 0;
  // The option's security for the hot keys' price words; none when the
  // collection has none.
  virtual const Security *FindOption(const std::string &key) = 0;
};

// The customers and the send path.
class OptionOrderTicketSends {
public:
  virtual ~OptionOrderTicketSends() = default;
  virtual std::string DefaultCustomerForSymbol(const std::string &underlying) = 0;
  virtual std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) = 0;
  virtual void AddCustomerToLists(const std::string &account) = 0;
  virtual void AddCustomerChoice(const std::string &account) = 0;
  virtual void AddToSymbolHistory(const std::string &symbol) = 0;
  // 'O' or 'C' when the account's position tells, 0 otherwise.
  virtual char OpenCloseFor(const std::string &account, const std::string &side, int32_t quantity,
                            const std::string &key) = 0;
  // The live price of the quote words (empty: the trader cancelled).
  virtual std::string CheckRealtimePrice(const std::string &text, const std::string &side, const std::string &key) = 0;
  // The send path's own price form of a typed price.
  virtual std::string NormalizePriceText(const std::string &text) = 0;
  virtual bool ConfirmTransmit(const NewOrderRequest &request) = 0;
  virtual bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) = 0;
  // The document's send of a hot key's stored order for the option.
  virtual bool SendHotKeyOrder(const std::string &key, const std::string &optionKey) = 0;
  // The security type of the document's hot key of that name: 1 stock, 2
  // option, 0 neither or none.
  virtual int HotKeyKind(const std::string &key) = 0;
};

class OptionOrderTicketView : public virtual OptionOrderTicketStation,
                              public virtual OptionOrderTicketRoutes,
                              public virtual OptionOrderTicketQuotes,
                              public virtual OptionOrderTicketSends {};

// The roles the option tickets and chains are made over, each asked apart.
struct OptionOrderTicketRoles {
  OptionOrderTicketStation &station;
  OptionOrderTicketRoutes &routes;
  OptionOrderTicketQuotes &quotes;
  OptionOrderTicketSends &sends;
};

// The roles of one object that answers them all.
inline OptionOrderTicketRoles RolesOf(OptionOrderTicketView &view) {
  return {.station = view, .routes = view, .quotes = view, .sends = view};
}

// The hot-key step of an option window's keyboard filter: a keystroke of
// the shared table runs its command; true (the key is consumed) when the
// command closed the window or the document holds the key's name as an
// option hot key. A stock hot key's keystroke goes on to the window.
bool TakeOptionHotKeystroke(HotKeyMixin &window, OptionOrderTicketSends &view, const plat::KeyMessage &message,
                            const plat::CWndModel &model);

class COptionOrder : public plat::CDialogModel, public HotKeyMixin {
public:
  enum : int {
    kIdd = 123,
    kBuy = 1566,
    kSell = 1567,
    kCall = 1943,
    kPut = 1944,
    kOpen = 1945,
    kClose = 1946,
    kCovered = 1947,
    kUncovered = 1948,
    kQuantity = 1025,
    kQuantitySpin = 1818,
    kSymbol = 1031,
    kStrike = 3418,
    kStrikeSpin = 3419,
    kAccount = 1007,
    kExtra = 1267,
    kExtraLabel = 1268,
    kTif = 1431,
    kTifDescription = 1799,
    kGoodTill = 2619,
    kNycTime = 2625,
    kMinutes = 2621,
    kSeconds = 2622,
    kMinutesLabel = 2620,
    kSecondsLabel = 2623,
    kExpiration = 3420,
    kPrice = 1003,
    kPriceSpin = 1708,
    kMarket = 1050,
    kCab = 1049,
    kOb = 1220,
    kRoute = 1737,
    kAllOrNone = 1034,
    kBranchLabel = 1131,
    kBranch = 1133,
    kQuoteLine = 1733,
    kKeepOpen = 1048,
    kClear = 1644,
    kSend = 1259,
  };
  static constexpr const char *kCaption = "Option Order";
  static constexpr const char *kKind = kOptionOrderKind.text;
  static constexpr int kTifList = 4;
  // The quote change a listened security posts.
  static constexpr uint32_t kMsgSecurityChange = 0x802A;

  COptionOrder(plat::WindowServices &services, const OptionOrderTicketRoles &view);
  ~COptionOrder() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  // The Clear button, and the state after every sent order that does not
  // keep the ticket open.
  void ResetTicket();
  // Works out the option's key from the fields and listens to its
  // security; empty when the fields make no option.
  std::string ResolveOptionSecurity();
  void RefreshOptionSecurity();
  bool ValidateOrder();
  bool SendRequest();
  void OnSend();

  // The order as it is being built; a fresh one after every send.
  const NewOrderRequest &Request() const { return m_request; }
  const std::string &OptionKey() const { return m_strOptionKey; }

  // The hot keys' operations on the ticket.
  bool MayUseHotKeys() override { return true; }
  void SetHotKeySide(int side) override;
  void SetHotKeyQuantity(int quantity) override;
  void SetHotKeyMaxShowMinQuantity(int maxShow, int minQuantity) override;
  const Security *GetHotKeySecurity() override;
  void SetHotKeyPrice(const std::string &price) override;
  void SetHotKeyOB(bool on) override;
  void SetHotKeyRoute(const std::string &route) override;
  // The ticket has no strategy list: a "MASTER" key's strategy stays with
  // the document's copy of the key, which its send uses.
  void SetHotKeyStrategy(const std::string &) override {}
  void SetHotKeyAccount(const std::string &account) override;
  void SetHotKeyTimeInForce(const std::string &tif) override;
  void SetHotKeyCustomerExtra(const std::string &extra) override;
  void SetHotKeyOpenClose(char letter) override;
  bool SendHotKeyOrder(const std::string &key) override;
  void ShowHotKeyError(const std::string &text, const std::string &caption) override;

  bool PreTranslateMessage(const plat::KeyMessage &message) override;

protected:
  bool OnInitDialog() override;
  void OnCancel() override;

private:
  bool Checked(int id) const;
  void SetChecked(int id, bool on);
  bool Refuse(const OptionOrderRefusal &refusal);
  void TakeSide(int id, int other, int32_t side);
  void OnCoverage(bool covered);
  void OnPriceChanged();
  void ApplyMarket();
  void ApplyCab();
  void OnObClicked();
  void OnTifChanged();
  void OnRouteChanged();
  void ApplyAllOrNoneRule();
  void OnAccountLeft();
  void OnExpirationChanged(const plat::SystemTime &chosen);
  void OnExpirationClosed();
  void OnStrikeSpin(int delta);
  void StopListening();
  void SavePlacement();
  OptionOrderEntry ReadEntry();
  int FocusId(OptionOrderFocus focus) const;
  plat::SystemTime NewYorkNow() const;

  OptionOrderTicketRoles m_view;
  NewOrderRequest m_request;
  CQuantityEdit m_quantity;
  CQuantitySpin m_quantitySpin;
  CFloatEdit m_strike;
  CPriceEditRealTimePrice m_price;
  COptionPriceSpin m_priceSpin;
  CTIFComboBox m_tif;
  CScaleButton m_ob;
  CScaleButton m_keepOpen;
  CSendOrderButton m_send;

  std::string m_strTitle{};
  std::string m_strSymbol{};
  std::string m_strOptionKey{};
  // The key the window listens to; empty when it listens to none.
  std::string m_strListening{};
  std::string m_strPrice{};
  std::string m_strAccount{};
  std::string m_strExtra{};
  std::string m_strRoute{};
  std::string m_strTif{};
  std::string m_strBranch{};
  bool m_bAccountChosen = false;
  bool m_bCanTradeAccounts = false;
  int m_nExpirationMonth = 0;
  int m_nExpirationYear = 0;
  // The price rule writes into the field whose change runs it.
  bool m_bApplyingPriceRule = false;
  // A hot-key load has just written Max Show or Min Qty into the extra text.
  bool m_bHotKeyItemsSet = false;
  OptionOrderReads m_reads;
};

// Adds the ticket's row ("OptionOrder", over the OptionOrderTicketView its
// context offers): each open makes a new ticket.
void RegisterOptionOrderWindows(WindowKinds &kinds);

} // namespace qel
