#pragma once
// "Stock Order Bar": a small ticket in which a trader types one stock order
// on one line (side word, quantity, symbol, price, account, route, time in
// force, extra text, branch and the routing boxes) and presses Send. The
// bar checks and sends through StockOrderBarOrder; its field rules keep the
// Cover, Booth, No Route Away and Located boxes in step with the side, the
// route and the account.
//
// Up to 20 bars are open at once, each under its own key ("Window0" to
// "Window19") of section "StockOrderBar", where it keeps its place and its
// symbol so that it opens again at the next start; a bar the trader closes
// forgets its entry. A bar opened with an order to close or neutralize
// (Prefill) closes itself once the send path took the order.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/StockOrderBarFill.h"
#include "app/foundation/windows/WindowList.h"
#include "app/trading/hotkeys/HotKeyMixin.h"
#include "app/trading/windows/StockOrderBarOrder.h"
#include "app/ui/controls/InstructionEdit.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CStockOrderBar;
class WindowKinds;

// The settings the bar reads each time it opens or clears.
struct StockOrderBarSettings {
  int32_t initialQuantity = 500;    // "StockOrderBar" "InitialQuantity"
  bool alwaysOnTop = false;         // "StockOrderBar" "AlwaysOnTop"
  bool showExtraField = true;       // "Input" "ShowExtraCustomerField"
  std::string extraLabel = "Extra"; // "Input" "5LetterExtraCustDescription"
  bool tabByDefault = true;         // "Rir" "TabByDefault"
  // The first customer-extra entry by label ("Input" "CustomerExtraEntries"):
  // its label and type ('B' yes/no, 'T' time, 'N' number, else text); an
  // empty label shows none.
  std::string entryLabel = "MaxShow";
  char entryType = 'N';
};

// A symbol's quote as the caption shows it: the quote line and the tick
// value (0 up, 1 down, 2 unchanged, else none).
struct StockOrderBarQuote {
  std::string line{};
  int tick = 255;
};

// What the bar reads of the station beyond the order-entry roles.
class StockOrderBarView : public StockOrderBarStation {
public:
  virtual OrderEntryRoles Orders() = 0;
  virtual StockOrderBarSettings BarSettings() = 0;
  // The document's route names and customer choices, in their order.
  virtual std::vector<std::string> RouteNames() = 0;
  virtual std::vector<std::string> CustomerChoices() = 0;
  // The symbol's quote (its security found or added for the bar); none
  // without a quote source.
  virtual std::optional<StockOrderBarQuote> FindQuote(const std::string &symbol) = 0;
  // The symbol's security, found or added for the bar, for the hot keys'
  // price words (bid, ask, mid, last); none without a quote source.
  virtual const Security *HotKeySecurity(const std::string &symbol) = 0;
  // The document's hot-key send of the key for the symbol.
  virtual bool SendHotKeyOrder(const std::string &key, const std::string &symbol) = 0;
  // The security type of the document's hot key of that name: 1 stock, 2
  // option, 0 neither or none.
  virtual int HotKeyKind(const std::string &key) = 0;
  // A stock point-and-click window shows the symbol (an open one reused).
  virtual void OpenStockPointNClick(const std::string &symbol) = 0;
  // The parent order of the parent-order manager's key, read by key at
  // every use, and what the bar shows of it; none when there is no such
  // parent.
  virtual std::unique_ptr<StockOrderBarParent> LinkParent(const std::string &, StockOrderBarParentFacts &) {
    return nullptr;
  }
};

// The open bars, in the order they opened (each bar's entry is its place
// and its symbol); offered by the frame.
class CStockOrderBarVector : public KeyedWindowList<CStockOrderBar> {
public:
  CStockOrderBarVector() = default;
  ~CStockOrderBarVector();

  // Appends the bar, makes its window on the desktop and shows it; null
  // (the bar deleted) when the window could not be made.
  CStockOrderBar *OpenWindow(CStockOrderBar *bar);
  // The station's end: a bar without a symbol empties its entry, one with a
  // symbol keeps it for the next start.
  void CloseAll();
  void Remove(CStockOrderBar *bar);
};

class CStockOrderBar : public plat::CDialogModel, public HotKeyMixin {
public:
  enum : int {
    kIdd = 224,
    kSide = stockorderbar::kSide,
    kQuantity = stockorderbar::kQuantity,
    kQuantitySpin = 1818,
    kSymbol = stockorderbar::kSymbol,
    kPrice = stockorderbar::kPrice,
    kPriceSpin = 1708,
    kMarket = 1312,
    kOrBetter = stockorderbar::kOrBetter,
    kAccount = stockorderbar::kAccount,
    kRoute = stockorderbar::kRoute,
    kTif = 1431,
    kCover = 1848,
    kBooth = stockorderbar::kBooth,
    kNoRouteAway = 2656,
    kLocated = 3175,
    kExtraLabel = 1923,
    kExtra = stockorderbar::kExtra,
    kEntryLabel = 1958,
    kEntryValue = 1961,
    kEntryCheck = 1962,
    kEntryTime = 2063,
    kBranch = stockorderbar::kBranch,
    kSend = 1926,
    kClear = 1924,
    kTimer = 455,
    kTimerMs = 500,
  };
  static constexpr const char *kCaption = "Stock Order Bar";
  static constexpr int kTifList = 7;

  CStockOrderBar(plat::WindowServices &services, StockOrderBarView &view, std::string key, std::string symbol,
                 plat::Rect position, CStockOrderBarVector *bars);
  ~CStockOrderBar() override;
  static const plat::DialogTemplate &Template();

  const std::string &Key() const { return m_key; }
  const std::string &Symbol() const { return m_strSymbol; }
  bool CloseAfterSend() const { return m_bCloseAfterSend; }
  bool AccountChosen() const { return m_bAccountChosen; }

  // An order to close or neutralize: side ('B' buy, 'S' sell, else kept),
  // symbol, quantity (0: kept), account and U value, each may be empty.
  // The bar then closes after its first order the send path took.
  void Prefill(const std::string &side, const std::string &symbol, int32_t quantity, const std::string &account,
               const std::string &uValue);
  // The fields of an order of the day (side word, cover, account, branch,
  // symbol, price, quantity); the bar stays open after its sends.
  void LoadOrder(const std::string &side, bool cover, const std::string &account, const std::string &branch,
                 const std::string &symbol, const std::string &priceText, int32_t quantity);
  void AddRoute(const std::string &route);
  // Links the bar to a parent order: side, symbol, account and branch
  // follow the parent, the quantity is bounded by what the parent has left
  // and Send sends the parent's manual child.
  void LinkParent(std::unique_ptr<StockOrderBarParent> parent, const StockOrderBarParentFacts &facts);
  bool IsLinked() const { return m_parent != nullptr; }
  // A side code of the tag=value dialect ('1' buy, '2' sell...); 0 empties
  // the side.
  void SetSideCode(int code);
  void OnClear();
  void OnSymbolChanged();
  void OnSideChanged();
  void OnAccountSelected();
  void OnAccountTyped();
  void OnRouteChanged();
  void OnTifChanged();
  void OnMarket();
  // Checks and sends; true when the send path took the order.
  bool OnSend();
  // The trader's close: the entry is emptied and the window goes.
  void OnCancel() override;
  // The station's end: the entry stays when the bar has a symbol.
  void CloseForEnd();
  // Every 500 ms: the caption follows the quote, the entry the placement.
  void OnTimer(uintptr_t timer) override;
  // The tick mark and quote line of the symbol; empty without a symbol,
  // left as it is while the symbol has no quote.
  void UpdateCaption();
  // A key of the shared hot-key table runs its command; a stock hot key's
  // keystroke ends there, any other goes on to the dialog's own keys.
  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  // A double click on the caption: the symbol's point-and-click window.
  void OnCaptionDoubleClick();

  // The hot keys' operations on the bar.
  bool MayUseHotKeys() override { return true; }
  void SetHotKeySide(int side) override;
  void SetHotKeyQuantity(int quantity) override;
  void SetHotKeyMaxShowMinQuantity(int maxShow, int minQuantity) override;
  // The security of the symbol the bar shows (and a hot key sends for).
  const Security *GetHotKeySecurity() override;
  void SetHotKeyPrice(const std::string &price) override;
  void SetHotKeyOB(bool on) override { SetChecked(kOrBetter, on); }
  void SetHotKeyRoute(const std::string &route) override;
  // The bar has no strategy list: a "MASTER" key's strategy stays with the
  // document's copy of the key, which its send uses.
  void SetHotKeyStrategy(const std::string &) override {}
  void SetHotKeyAccount(const std::string &account) override;
  void SetHotKeyTimeInForce(const std::string &tif) override;
  void SetHotKeyCustomerExtra(const std::string &extra) override;
  // A stock window: the loader never passes an open/close letter.
  void SetHotKeyOpenClose(char) override {}
  bool SendHotKeyOrder(const std::string &key) override;
  void ShowHotKeyError(const std::string &text, const std::string &caption) override;

  // Detached from the list (the list goes first).
  void Forget() { m_bars = nullptr; }

protected:
  bool OnInitDialog() override;
  void PostNcDestroy() override;

private:
  StockOrderBarForm ReadForm();
  void ShowRefusal(const StockOrderBarRefusal &refusal);
  void LocatedRule(const std::string &account);
  // A linked bar's quantity: the smaller of the parent's room and the
  // initial quantity, the spin bounded by the room, selected and focused.
  void BoundToParent(int32_t initialQuantity);
  void SelectAccount(const std::string &account);
  void WriteEntry(const std::string &symbol);
  void WriteWindowEntry(const std::string &value);
  bool Checked(int id) const;
  void SetChecked(int id, bool on);

  StockOrderBarView &m_view;
  CStockOrderBarVector *m_bars;
  std::string m_key;
  std::string m_strSymbol;
  plat::Rect m_position;
  std::string m_strEntry; // the entry last written
  std::string m_uValue;
  bool m_bAccountChosen = false;
  bool m_bCloseAfterSend = false;
  bool m_bSending = false;
  CInstructionEdit m_side;
  CQuantityEdit m_quantity;
  CQuantitySpin m_quantitySpin;
  CTIFComboBox m_tif{kTifList};
  std::unique_ptr<StockOrderBarParent> m_parent;
  StockOrderBarParentFacts m_parentFacts;
};

// The kind "StockOrderBar". A StockOrderBarFill opens a new bar under the
// first free key (prefilled when the fill names anything), refused when 20
// bars are open; its layout channel opens the bar of an entry's key with
// its symbol and place. The open bars take the routes of the route-added
// notes.
inline constexpr const WindowKind<StockOrderBarFill> &kStockOrderBarKind = kStockOrderBarWindowKind;
void RegisterStockOrderBarWindow(WindowKinds &kinds);

} // namespace qel
