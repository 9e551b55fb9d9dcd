#pragma once
// "Stock Order": the ticket in which a trader enters one stock order with
// every choice the router takes: side and its qualifiers, quantity, Max
// Show and Min Qty, price type and price reference, peg, discretion and a
// price offset, route with booth, no-route-away and NASDAQ choices, time in
// force, settlement, basket, locate and the broker algorithm panel. Its
// controls restrict and fill one another as the trader works (the field
// rules below); Send checks and sends through StockOrderExtendedOrder.
//
// One unlinked ticket is raised by the Stock Order command; a ticket stays
// open after a send when Keep is checked.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/trading/hotkeys/HotKeyMixin.h"
#include "app/trading/windows/StockOrderExtendedOrder.h"
#include "app/trading/windows/TicketAlgorithmPanel.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class WindowKinds;

// The settings the ticket reads when it opens and at every Reset.
struct StockOrderExtendedSettings {
  std::string defaultStockSymbol{}; // "Rir" "DefaultStockSymbol"
  bool tabByDefault = true;         // "Rir" "TabByDefault"
  int competingMarketMaker = 0;     // "Rir" "CompetingMarketMaker": 1 shows CMM checked
  bool showExtraField = true;       // "Input" "ShowExtraCustomerField"
  std::string extraLabel = "Extra"; // "Input" "5LetterExtraCustDescription"
  bool showExtraTags = false;       // "Input" "ShowDovFixField" and the logon branch allows it
  bool upDownMode = true;           // "Display" "UseUpDownTemp"
};

// A symbol's quote as the ticket shows and prices from it.
struct StockOrderExtendedQuote {
  std::string line{};
  int tick = 255; // 0 up, 1 down, else unchanged
  double netChange = 0;
  std::optional<double> last{};
  std::optional<double> bid{};
  std::optional<double> ask{};
  bool operator==(const StockOrderExtendedQuote &) const = default;
};

// What the ticket reads of the station beyond its checks and sends.
class StockOrderExtendedReads {
public:
  virtual ~StockOrderExtendedReads() = default;
  virtual OrderEntryRoles Orders() = 0;
  virtual StockOrderExtendedSettings TicketSettings() = 0;
  // The document's route names and accounts, in their order.
  virtual std::vector<std::string> RouteNames() = 0;
  virtual std::vector<std::string> CustomerChoices() = 0;
  // The symbol's quote (its security found or added); none without one.
  virtual std::optional<StockOrderExtendedQuote> FindQuote(const std::string &symbol) = 0;
  virtual bool RouteSupportsMinQuantity(const std::string &destination) = 0;
};

// The station's hot keys as the ticket uses them.
class StockOrderExtendedHotKeys {
public:
  virtual ~StockOrderExtendedHotKeys() = default;
  // The symbol's security, found or added for the ticket, for the hot keys'
  // price words (bid, ask, mid, last); none without a quote source.
  virtual const Security *HotKeySecurity(const std::string &symbol) = 0;
  virtual bool SendHotKeyOrder(const std::string &key, const std::string &symbol) = 0;
  // The security type of the document's hot key of that name: 1 stock, 2
  // option, 0 neither or none.
  virtual int HotKeyKind(const std::string &key) = 0;
};

// Told when a ticket opens or closes.
class StockOrderExtendedPresence {
public:
  virtual ~StockOrderExtendedPresence() = default;
  // The ticket opened or closed: the main window's order bar is disabled
  // while a ticket is open.
  virtual void TicketShown(bool shown) = 0;
};

// The whole station of the ticket, as the window area offers it.
class StockOrderExtendedView : public virtual StockOrderExtendedStation,
                               public virtual StockOrderExtendedReads,
                               public virtual StockOrderExtendedHotKeys,
                               public virtual StockOrderExtendedPresence {};

// The four roles as a ticket keeps them, each asked apart.
struct StockOrderExtendedRoles {
  StockOrderExtendedStation &sends;
  StockOrderExtendedReads &reads;
  StockOrderExtendedHotKeys &hotKeys;
  StockOrderExtendedPresence &presence;
  static StockOrderExtendedRoles Of(StockOrderExtendedView &view) { return {view, view, view, view}; }
};

// The broker algorithm panel's ids are the ticket's own (CStockOrderExtended::kAlgorithm).
class CStockOrderExtended : public plat::CDialogModel, public HotKeyMixin, public TicketAlgorithmPanelIds {
public:
  enum : int {
    kIdd = 261,
    kBuy = stockorderextended::kBuy,
    kSell = 1567,
    kShort = 2337,
    kCover = 2333,
    kMinus = 2334,
    kPlus = 2335,
    kExempt = 2336,
    kLocated = 3175,
    kQuantity = stockorderextended::kQuantity,
    kQuantitySpin = 1818,
    kMaxShow = stockorderextended::kMaxShow,
    kMinQuantityLabel = 2351,
    kMinQuantity = stockorderextended::kMinQuantity,
    kAon = 1094,
    kSymbol = stockorderextended::kSymbol,
    kPrice = stockorderextended::kPrice,
    kPriceSpin = 1708,
    kExtraTags = stockorderextended::kExtraTags,
    kNotHeld = 1913,
    kTryToStop = 2738,
    kCashClose = 2882,
    kEntered = 1803,
    kMarket = 1636,
    kMarketOnClose = 1579,
    kPeg = 2013,
    kLast = 1638,
    kBid = 1581,
    kAsk = 1582,
    kMidpoint = 1588,
    kDiscretion = 2558,
    kDiscretionCents = stockorderextended::kDiscretionCents,
    kDiscretionQuantity = stockorderextended::kDiscretionQuantity,
    kCmm = 1248,
    kAccount = stockorderextended::kAccount,
    kRoute = stockorderextended::kRoute,
    kBooth = stockorderextended::kBooth,
    kNoRouteAway = 2656,
    kNasdaqCross = stockorderextended::kNasdaqCross,
    kNasdaqCrossLabel = 3018,
    kNasdaqRoute = 3019,
    kNasdaqRouteLabel = 3017,
    kSettlement = 1278,
    kDays = stockorderextended::kDays,
    kDescriptionLabel = 1266,
    kDescription = stockorderextended::kDescription,
    kBranchLabel = 1130,
    kBranch = stockorderextended::kBranch,
    kModifiers = 2881,
    kDirection = 2884,
    kCents = 1394,
    kPercent = 1735,
    kBasket = stockorderextended::kBasket,
    kTif = 1431,
    kTifLabel = 2883,
    kDnr = 2737,
    kTick = 1680,
    kQuote = 1733,
    kKeep = 1048,
    kSend = 1259,
    kReset = 1749,
    kMinVolumeSpin = 3165,
    kMaxVolumeSpin = 3166,
    kLocateCode = stockorderextended::kLocateCode,
    kLocateLabel = 3917,
    kTimer = 461,
    kTimerMs = 500,
  };
  static constexpr const char *kCaption = "Stock Order";
  static constexpr const char *kKind = kStockOrderKind.text;

  CStockOrderExtended(plat::WindowServices &services, StockOrderExtendedRoles roles);
  ~CStockOrderExtended() override;
  static const plat::DialogTemplate &Template();
  // The station closes its tickets by kind before the view they read goes.
  std::string Kind() const override { return kKind; }

  // Reset: the ticket as it opens (a linked ticket keeps symbol, account
  // and branch).
  void ResetTicket(bool focus);
  // Symbol, account and branch filled in; with a parent order (its key
  // read by the adapter) the ticket sends the parent's children, on the
  // parent's side and from its price.
  bool Prefill(const std::string &symbol, const std::string &account, const std::string &branch,
               StockOrderBarParent *parent, const StockOrderBarParentFacts &facts = {});
  void SetLinkedID(const std::string &id);
  const std::string &LinkedID() const { return m_linkedId; }
  // Called once as the window goes, before the object deletes itself.
  void SetOnDestroyed(std::function<void(CStockOrderExtended &)> destroyed) { m_destroyed = std::move(destroyed); }
  const std::string &SideText() const { return m_sideText; }
  bool AccountChosen() const { return m_bAccountChosen; }

  // The field rules.
  void OnSideClicked();
  void OnSymbolChanged();
  void OnPriceChanged();
  void OnPriceTypeClicked();
  void OnReferenceClicked(int id);
  void OnPegClicked();
  void OnDirectionChanged();
  void OnCentsChanged();
  void OnPercentChanged();
  void OnDiscretionClicked();
  void OnRouteChanged();
  void OnBoothClicked();
  void OnNoRouteAwayClicked();
  void OnTimeInForceChanged();
  void OnSettlementChanged();
  void OnAccountEdited();
  void OnAccountSelected();
  void OnStartTimeClicked();
  void OnEndTimeClicked();
  void UpdateLocateControls();
  void UpdateAlgorithmLists();
  // The quote line, and the checked price reference's price unless pegged.
  void ShowQuote();
  // Checks and sends; the end of the send.
  StockOrderExtendedEnd OnSend();
  void OnCancel() override;
  // The window's close keeps the placement as Cancel does.
  void OnClose() override { OnCancel(); }
  void OnTimer(uintptr_t timer) override;
  // A key of the shared hot-key table runs its command; a stock hot key's
  // keystroke ends there, any other goes on to the dialog's own keys.
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

  // The destination of the route box's entry for the ticket's symbol.
  std::string GetResolvedRoute();

  // The hot keys' operations on the ticket.
  bool MayUseHotKeys() override { return true; }
  void SetHotKeySide(int side) override;
  void SetHotKeyQuantity(int quantity) override;
  void SetHotKeyMaxShowMinQuantity(int maxShow, int minQuantity) override;
  // The security of the ticket's symbol (the one a hot key sends for).
  const Security *GetHotKeySecurity() override;
  void SetHotKeyPrice(const std::string &price) override;
  // The ticket has no OB box: its price types stand for it.
  void SetHotKeyOB(bool) override {}
  void SetHotKeyRoute(const std::string &route) override;
  // The ticket has no strategy list: a "MASTER" key's strategy stays with
  // the document's copy of the key, which its send uses.
  void SetHotKeyStrategy(const std::string &) override {}
  void SetHotKeyAccount(const std::string &account) override;
  void SetHotKeyTimeInForce(const std::string &tif) override;
  void SetHotKeyCustomerExtra(const std::string &extra) override;
  // A stock window: the loader never passes an open/close letter.
  void SetHotKeyOpenClose(char) override {}
  bool SendHotKeyOrder(const std::string &key) override;
  void ShowHotKeyError(const std::string &text, const std::string &caption) override;

protected:
  bool OnInitDialog() override;
  void PostNcDestroy() override;

private:
  StockOrderExtendedForm ReadForm();
  void ShowRefusal(const StockTicketRefusal &refusal);
  bool Checked(int id) const;
  void SetChecked(int id, bool on);
  void SetPriceField(const std::string &text);
  // Market, Market on Close or Price as Entered, as the price text reads.
  void CheckPriceTypeOf(const std::string &price);
  // A click on one choice of a group: it is checked and the others not.
  void ChooseOne(int chosen, std::initializer_list<int> group);
  // What the parent order has left for children, 0 when negative.
  int64_t ParentRoom() const;
  void RestorePlacement();
  void SavePlacement();
  void UpdatePegControl();
  void UpdateDirectionControls();
  void UpdateBoothControl();
  void UpdateNoRouteAwayControl();
  void UpdateNasdaqCrossControls();
  void FillList(int id, const std::vector<std::string> &entries);
  std::optional<int32_t> PickerTime(int check, int picker) const;

  StockOrderExtendedRoles m_roles;
  StockOrderExtendedSettings m_settings;
  std::string m_symbol;
  std::string m_sideText;
  std::string m_linkedId;
  StockOrderBarParent *m_parent = nullptr;
  std::function<void(CStockOrderExtended &)> m_destroyed;
  std::optional<StockOrderExtendedQuote> m_quote;
  bool m_bAccountChosen = false;
  bool m_bProgrammatic = false;
  bool m_bBoothAuto = true;
  bool m_bNoRouteAwayAuto = true;
  bool m_bInPriceChange = false;
  bool m_bInOffset = false;
  bool m_bInPeg = false;
  bool m_bInAlgorithms = false;
  bool m_bSending = false;
  CTIFComboBox m_tif{2};
  CQuantityEdit m_quantity;
  CQuantitySpin m_quantitySpin;
};

// The kind "StockOrder": a new unlinked ticket, shown.
void RegisterStockOrderExtendedWindow(WindowKinds &kinds);

} // namespace qel
