#pragma once
// "Quick Basket Order": every basket template with its live index values;
// the trader picks one, a side, a number of baskets, an account, a route, a
// time in force and a price base (with a modifier), and Send makes today's
// basket of the template and hands it to the quick basket send. Once a
// second the window shows what the chosen basket would cost or bring.
//
// The window reads the station through the narrow roles below; the frame
// answers them from the document. While a box or dialog of a send is open
// the window refuses a second Send.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/WindowKind.h"
#include "app/foundation/windows/SizingDialog.h"
#include "app/tools/baskets/BasketServices.h"
#include "app/tools/windows/BasketWindowRules.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class Basket;
class BasketTemplate;
class NewOrderRequest;
class Securities;
class Security;
class WindowKinds;

// The rows of the templates: name, description and three index columns.
class QuickBasketRows : public CListCtrlEx {
public:
  enum Column : int { kName, kDescr, kLastIndex, kBidIndex, kAskIndex };
  explicit QuickBasketRows(plat::WindowServices &services) : CListCtrlEx(services) {}

  int Selected() const { return m_selected; }
  void Select(int row);
  std::string SelectedName() const;
  int FindName(const std::string &name) const;

  std::function<void()> onSelect;

  void OnRowPress(int row, bool left, unsigned keys) override;
  void DeleteAllItems() override;
  plat::CellLook CellLookOf(int row, int column) const override;

private:
  int m_selected = -1;
};

class CQuickBasketOrder;

// The one open quick basket order window, which a second opening brings to
// the top instead of making another; offered by the frame.
class QuickBasketWindows {
public:
  QuickBasketWindows() = default;
  QuickBasketWindows(const QuickBasketWindows &) = delete;
  QuickBasketWindows &operator=(const QuickBasketWindows &) = delete;
  // Closes the window still open; a visible one keeps its placement.
  ~QuickBasketWindows();
  CQuickBasketOrder *Open() const { return m_open; }

private:
  friend class CQuickBasketOrder;
  CQuickBasketOrder *m_open = nullptr;
};

class CQuickBasketOrder : public CSizingDialog, private BasketServices {
public:
  enum : int {
    kIdd = 286,
    kTimer = 461,
    kPlacementId = 20325, // the string "QuickBasket"
    kList = 1552,
    kTemplateName = 2604,
    kInstructionGroup = 1842,
    kBuy = 1566,
    kSell = 1567,
    kSellShort = 1639,
    kShortExempt = 1577,
    kLocated = 3175,
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kCustomer = 1249,
    kRoute = 1778,
    kStrategy = 1251,
    kTif = 1431,
    kPriceGroup = 1583,
    kMarket = 1636,
    kMarketOnClose = 1346,
    kLast = 1638,
    kBid = 1581,
    kAsk = 1582,
    kMidpoint = 1588,
    kPrevClose = 3244,
    kModifierGroup = 1150,
    kDirection = 2884,
    kCents = 1787,
    kPercent = 1147,
    kPercentSpin = 3403,
    kMaxShow = 2338,
    kShowAdjusted = 2624,
    kSend = 1259,
    kClear = 1924,
    kCurrencyNote = 2614,
    kCashFlow = 3290,
    // The labels, which move with the controls beside the list.
    kBasketLabel = 3901,
    kQuantityLabel = 3902,
    kCustomerLabel = 3903,
    kRouteLabel = 3904,
    kTifLabel = 3905,
    kCentsLabel = 1766,
    kPercentLabel = 1800,
    kMaxShowLabel = 2456,
  };

  // currency: the totals' currency; empty: the display currency.
  // windows may be null (a window nobody else looks for).
  CQuickBasketOrder(plat::WindowServices &services, QuickBasketOrderRoles roles, std::string currency = {},
                    QuickBasketWindows *windows = nullptr);
  ~CQuickBasketOrder() override;
  static const plat::DialogTemplate &Template();

  QuickBasketRows &List() { return m_list; }
  // The Send button's picture: '1' buy, '2' the other sides, 0 none.
  char SendSideCode() const { return m_sendSide; }
  bool IsSending() const { return m_send.IsBusy(); }
  // The price base of the checked button; empty with none.
  std::string PriceBase() const;
  // Every row refreshed now (forced) or by the 2-second rule.
  void RefreshRows(bool forced);
  void UpdateCashFlow();
  void OnButtonSend();
  // The holder goes first (the frame's teardown).
  void ForgetWindows() { m_windows = nullptr; }
  // The document's base currency changed: a window that shows its totals in
  // the display currency (opened without a currency of its own) shows them
  // in the new one from now on.
  void OnBaseCurrencyChanged(const std::string &currency);
  // The settings section of the window's placement (string kPlacementId).
  static constexpr const char *kPlacementSection = "QuickBasket";

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t id) override;
  void OnCancel() override;

private:
  struct Row {
    std::unique_ptr<Basket> preview;
    int64_t refreshedAt = 0;
    bool refreshed = false;
  };

  // BasketServices of the previews
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override;
  bool PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) override;
  // The document's display currency, as the day's baskets read it.
  std::string GetDocSharedText() override { return m_roles.market.DisplayCurrency(); }
  void ShowFileError(const std::string &text) override;

  void OnSide();
  void OnPriceButton(int id);
  void UpdatePriceBase();
  void OnClear();
  void OnShowAdjusted();
  void StrategyRule();
  void FillStrategies();
  void LocatedRule();
  void OnListSelect();
  void ShowCurrencyNote();
  void AddMissingRows();
  std::string SideWord() const;
  // The checks before a send; false after a refusal.
  bool CheckOrder(QuickBasketSendRequest &request, int32_t &units);
  void Refuse(const std::string &text, int focus, bool systemModal = false);
  void SetSending(bool on);

  QuickBasketOrderRoles m_roles;
  BasketSendPrompts m_prompts{*this, m_roles.sending};
  BasketWindowRules m_rules{*this, m_roles.station, "CQuickBasketOrder"};
  QuickBasketWindows *m_windows = nullptr;
  std::string m_currency;
  // Opened without a currency of its own: follows the display currency.
  bool m_followsDisplayCurrency = false;
  QuickBasketRows m_list;
  CTIFComboBox m_tif{0};
  QuickBasketSend m_send;
  QuickBasketSettings m_settings;
  std::map<std::string, Row> m_rows; // by template name
  char m_sendSide = 0;
};

// The kind "QuickBasketOrder" (argument: the totals' currency, empty for the
// display currency); a visible one is brought to the top instead.
inline constexpr TextWindowKind kQuickBasketOrderKind{"QuickBasketOrder"};
void RegisterQuickBasketOrderWindow(WindowKinds &kinds);

} // namespace qel
