#pragma once
// "Stock Cross Order" and "Option Cross Order": the tickets on which a trader
// enters a cross, a buy for one customer and a sell for another of one
// security, quantity and price. "Cross" checks the entry, draws a cross id
// and hands the whole cross (its "<Cross" element and both legs) to the one
// whole-cross send, which never leaves a cross half sent. The decisions are
// CrossTicketRules' functions; the tickets read their controls and show the
// answers. Each ticket is modeless and deletes itself when its window goes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/securities/SecurityWatch.h"
#include "app/tools/crosses/CrossSend.h"
#include "app/tools/crosses/CrossTicketOpening.h"
#include "app/tools/windows/CrossTicketRules.h"
#include "app/tools/windows/CrossTicketViews.h"
#include "app/ui/controls/PriceEdit.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/SendOrderButton.h"
#include "app/ui/controls/SymbolCombo.h"
#include "app/ui/controls/XTipComboBox.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CCrossTicket;
class CrossView;
class CStockCrossDlg;
class COptionCrossDlg;
class DotOrder;
class WindowKinds;

// Everything a ticket asks of the station, answered by the frame.
class CrossTicketView {
public:
  virtual ~CrossTicketView() = default;
  virtual CrossTicketStation &TicketStation() = 0;
  virtual CrossTicketMarket &TicketMarket() = 0;
  virtual CrossTicketAccounts &TicketAccounts() = 0;
  virtual CrossTicketSends &TicketSends() = 0;
  virtual CrossView &TicketCrosses() = 0;
};

// The program's current tickets, one of each kind, kept by the frame; a
// ticket registers itself as it sets up and goes off as it closes.
class CrossTicketWindows {
public:
  CrossTicketWindows() = default;
  CrossTicketWindows(const CrossTicketWindows &) = delete;
  CrossTicketWindows &operator=(const CrossTicketWindows &) = delete;
  // Closes what is open.
  ~CrossTicketWindows();
  // A ticket still open closes, before the views it reads go.
  void CloseAll();
  CStockCrossDlg *Stock() const;
  COptionCrossDlg *Option() const;

  enum Kind : int { kStock, kOption };

private:
  friend class CCrossTicket;
  CCrossTicket *m_current[2] = {nullptr, nullptr};
};

// What the two tickets share: quantity, price, branches, accounts, the
// credit check, the parent-quantity limit, the security they listen to, the
// id, the question and the send.
class CCrossTicket : public plat::CDialogModel {
public:
  enum : int {
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kPrice = 1003,
    kPriceSpin = 1708,
    kRoute = 1778,
    kRouteLabel = 1007,
    kCrossTypeLabel = 1008,
    kBuyCustomer = 2768,
    kSellCustomer = 2769,
    kBuyBranchLabel = 2922,
    kBuyBranch = 2921,
    kSellBranchLabel = 2923,
    kSellBranch = 2924,
    kQuote = 1733,
    kKeep = 1048,
    kSend = 1926,
    kClear = 1924,
  };
  static constexpr const char *kCaption = "QEL";

  ~CCrossTicket() override;

  // The quantity limit of a pre-fill (0: none) and the references of its
  // orders; the destination as last resolved.
  int32_t QuantityLimit() const { return m_quantityLimit; }
  const std::string &Destination() const { return m_destination; }
  Security *WatchedSecurity() const { return m_watch.Get(); }
  // True while a send runs (its boxes are open): a second press is refused.
  bool IsSending() const { return m_sending; }

  // The limit check of a pre-filled ticket: false (after its box, with the
  // limit put back) when the quantity exceeds it.
  bool CheckCrossQuantityLimit(int32_t limit);

  virtual void OnClear() = 0;
  // Pre-fills from two orders of opposite sides; nothing when either is
  // missing.
  virtual void FillFromOrders(DotOrder *first, DotOrder *second) = 0;
  virtual void OnRouteChange() = 0;
  // A quote change of the security at the index of the document's list.
  virtual void OnPriceChange(int64_t index) = 0;
  virtual bool Validate() = 0;
  // Button "Cross": false when nothing was sent.
  bool OnCross();
  // The opener's pre-fill: a clear, then the orders.
  virtual void Load(DotOrder *first, DotOrder *second);
  // The opener's text argument; the option ticket's symbol.
  virtual void LoadArgument(const std::string & /*argument*/) {}

protected:
  CCrossTicket(plat::WindowServices &services, const plat::DialogTemplate &tmpl, CrossTicketView &view,
               CrossTicketWindows &windows, CrossTicketWindows::Kind kind, const char *section);

  void OnCancel() override;
  void OnDestroy() override;

  // The ticket's own send after the shared checks; false: nothing sent.
  virtual bool SendTicket() = 0;
  // The start of both set-ups: the ticket becomes the current one of its kind.
  void BeginSetUp();
  void Unregister();

  // What both tickets do alike at set-up, clear and pre-fill.
  void SetUpCommon(const std::string &defaultAccount);
  // The route names whose destinations end with a venue, sorted; the (last)
  // route of the selected venue chosen.
  void FillVenueRoutes(const std::vector<CrossRoute> &routes, const std::vector<const char *> &venues,
                       bool skipPingAndSpray, const char *selected);
  // The rest of both set-ups: routes, branch fields, a clear, the saved
  // placement and "&Keep" ticked.
  void FinishSetUp(const std::vector<CrossRoute> &routes, const std::vector<const char *> &venues,
                   bool skipPingAndSpray, const char *selected);
  void ClearCommon(const std::string &account);
  struct PrefillSides {
    DotOrder *buy = nullptr;
    DotOrder *sell = nullptr;
  };
  // The quantity limit of the smaller order, both sides' references,
  // branches and accounts.
  PrefillSides PrefillCommon(DotOrder &first, DotOrder &second);
  void ShowSides(DotOrder &buy, DotOrder &sell);
  // Quantity and price stay editable as the settings say; the accounts and
  // branches are locked; the first order's price is put in.
  void LockPrefill(DotOrder &first);

  // The checks both tickets run alike, each writing back what it read.
  bool ReadQuantity();
  bool ReadPrice(bool option);
  bool ResolveRoute(bool option);
  // Per share: the price, or the security's last for a price word.
  double CreditAmount();
  // Validation, the credit-limit gate and the id, in that order.
  bool BeginSend();
  NewCrossFields CrossFields(std::optional<int32_t> crossType);
  CrossLegCommon LegCommon();
  std::string DeliverTo(const std::optional<CrossCustomer> &customer);

  // Box and focus of a refusal; always false.
  bool Refuse(const CrossRefusal &refusal);
  bool Box(const std::string &text, int control = 0);
  // Reads, trims, checks and writes back both branches; the station's
  // branch on both when the trader does not pick them.
  bool ReadBranches();
  // Reads, trims and checks both customers, then the stopped-account check.
  bool ReadCustomers();
  // The local credit check of both sides (skipped for one account); a
  // warning shows and passes.
  bool CheckCredit(const std::string &symbol, double amount);
  // The credit-limit gate; false after the station's refusal.
  bool PassesCreditGate();
  // Draws the cross id; false after "No cross id available".
  bool DrawCrossId();
  bool Confirm(const std::string &symbol);
  // Hands the cross to the whole-cross send; true when it all went (the
  // press then closes the ticket unless "&Keep" is ticked).
  bool SendWhole(const WholeCross &cross);

  void Watch(Security *security);
  void Unwatch();
  std::string Text(int id) const;
  std::string SelectedText(int id) const;
  int FindExact(int id, const std::string &text) const;
  void SetChecked(int id, bool checked);
  bool IsChecked(int id) const;
  void EnableControls(std::initializer_list<int> ids, bool enable);
  // The quantity, its spin's bounds and the limit of a pre-fill.
  void SetQuantityLimit(int32_t limit);
  void SelectRouteStarting(const std::string &route);
  void FillAccounts(const std::string &defaultAccount);

  CrossTicketView &m_view;
  CrossTicketWindows &m_windows;
  CrossTicketWindows::Kind m_kind;
  const char *m_section;
  CQuantityEdit m_quantity;
  CQuantitySpin m_quantitySpin;
  CPriceEdit m_price;
  CPriceSpin m_priceSpin;
  CScaleButton m_keep;
  CCustomStatic m_quote;
  SecurityWatch m_watch;
  // The option symbol button's own registration of its symbol ("Cross"):
  // it outlives symbol changes and goes when the ticket closes.
  SecurityWatch m_registration;
  int32_t m_quantityLimit = 0;
  std::vector<std::string> m_buyReferences;
  std::vector<std::string> m_sellReferences;
  std::string m_destination;
  std::string m_crossId;
  // As last read and checked.
  std::string m_symbol;
  std::string m_buyBranch;
  std::string m_sellBranch;
  std::string m_buyCustomer;
  std::string m_sellCustomer;
  std::string m_priceText;
  int32_t m_quantityRead = 0;
  bool m_sending = false;
};

class CStockCrossDlg : public CCrossTicket {
public:
  enum : int {
    kIdd = 317,
    kSideCross = 1454,
    kSideShort = 1455,
    kSideShortExempt = 1461,
    kLocated = 3175,
    kSymbol = 1839,
    kBuyGiveUpLabel = 3609,
    kBuyGiveUp = 3607,
    kSellGiveUpLabel = 3610,
    kSellGiveUp = 3608,
    kBuyAgency = 3714,
    kBuyPrincipal = 3716,
    kSellAgency = 3717,
    kSellPrincipal = 3718,
    kSettlement = 1278,
    kCrossType = 3937,
    kTick = 1680,
    kSharesLabel = 1001,
    kAtLabel = 1002,
    kBuyCustomerLabel = 1004,
    kSellCustomerLabel = 1005,
    kSettlementLabel = 1006,
    kCapacityLabel = 1009,
    kContraLabel = 1010,
  };
  static constexpr const char *kSection = "CrossStockOrder";
  static constexpr const char *kTitle = "Stock Cross Order";
  // The tick pictures: direction 0, 1 and any other.
  static constexpr int kTickPictures[3] = {2, 1, 3};

  CStockCrossDlg(plat::WindowServices &services, CrossTicketView &view, CrossTicketWindows &windows);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kStockCrossOrderKind.text; }

  static CStockCrossDlg *CurrentOf(const CrossTicketWindows &windows) { return windows.Stock(); }

  void OnClear() override;
  void FillFromOrders(DotOrder *first, DotOrder *second) override;
  void FillFromMasterOrders(DotOrder *first, DotOrder *second);
  // Parent orders pre-fill from their parent-order records.
  void Load(DotOrder *first, DotOrder *second) override;
  void OnRouteChange() override;
  void OnSideChange();
  void UpdateLocated(bool fromSelection);
  void OnSymbolChange();
  void OnPriceChange(int64_t index) override;
  void OnCrossTypeChange();
  bool Validate() override;

  const std::string &BuyInstruction() const { return m_buyInstruction; }
  const std::string &SellInstruction() const { return m_sellInstruction; }
  bool IsPrefilled() const { return m_prefilled; }

protected:
  bool OnInitDialog() override;
  bool SendTicket() override;

private:
  void ShowSecurity(Security *security);
  void ShowOrderSymbol(DotOrder &order);
  CrossLegSender LegSender(std::shared_ptr<NewOrderRequest> request, DotOrder *parentOrder);
  // The parent orders' free quantity (available less what is open on the
  // close and on the open).
  static int32_t FreeQuantity(DotOrder *order);
  bool RefuseWithNotice(const std::string &text);
  StockCrossLeg LegOf(bool buy, const std::string &extra);

  CSymbolCombo m_symbolBox;
  CXTipComboBox m_settlement;
  std::string m_buyInstruction;
  std::string m_sellInstruction;
  DotOrder *m_buyParent = nullptr;
  DotOrder *m_sellParent = nullptr;
  bool m_prefilled = false;
};

class COptionCrossDlg : public CCrossTicket {
public:
  static constexpr const char *kSection = "CrossOptionOrder";
  static constexpr const char *kTitle = "Option Cross Order";
  enum : int {
    kIdd = 316,
    kSymbolButton = 2775,
    kSymbolLabel = 1905,
    kBuyOpen = 2930,
    kBuyClose = 2931,
    kSellOpen = 2932,
    kSellClose = 2933,
    kBuyOriginator = 3385,
    kSellOriginator = 3386,
    kCrossType = 3265,
    kContractsLabel = 1001,
    kBuyGroup = 1002,
    kSellGroup = 1004,
  };

  COptionCrossDlg(plat::WindowServices &services, CrossTicketView &view, CrossTicketWindows &windows);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kOptionCrossOrderKind.text; }

  static COptionCrossDlg *CurrentOf(const CrossTicketWindows &windows) { return windows.Option(); }

  void LoadArgument(const std::string &argument) override { SetSymbolText(argument); }
  void OnClear() override;
  void FillFromOrders(DotOrder *first, DotOrder *second) override;
  void SetSymbolText(const std::string &symbol);
  void SubscribeSymbol();
  void OnSymbolButton();
  void OnPriceChange(int64_t index) override;
  void OnRouteChange() override;
  void OnBuyOriginator();
  void OnSellOriginator();
  bool Validate() override;

protected:
  bool OnInitDialog() override;
  bool SendTicket() override;

private:
  void ShowOptionQuote(Security *security);
  OptionCrossLeg LegOf(bool buy, const std::string &extra);
};

// The kinds "StockCrossOrder" and "OptionCrossOrder": an empty request opens
// the ticket (or brings the open one to the front); a CrossTicketOrders
// input pre-fills it. Both need CrossTicketView and CrossTicketWindows.
void RegisterCrossTicketWindows(WindowKinds &kinds);

} // namespace qel
