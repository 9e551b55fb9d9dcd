#pragma once
// "Option Spread Order": the ticket in which a trader assembles a spread of
// at most four legs (Buys and Sells lists, the underlying as a stock leg),
// watches its net mid and market every three seconds and sends it. The
// window drives the ticket's model; validation, the figures and the sends are
// the model's functions over the station's roles. Closing only hides it.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/trading/spreads/SpreadTicketModel.h"
#include "app/trading/spreads/SpreadTicketSend.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/ui/controls/EmbedCtrlsListCtrl.h"
#include "app/ui/controls/InstructionEdit.h"
#include "app/ui/controls/PriceEdit.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/kernel/ControlModel.h"

namespace qel {

class BatchCreditChecker;
class SpreadIdSource;
class SpreadQuoteWatchView;
class SpreadLocalCredit;
class WindowKinds;

// What the ticket window asks of the station: the ticket's roles, answered
// by the frame from the document, and the lists its boxes offer.
class SpreadTicketWindowView {
public:
  virtual ~SpreadTicketWindowView() = default;
  virtual SpreadTicketStation &TicketStation() = 0;
  virtual SpreadTicketChecks &TicketChecks() = 0;
  virtual SpreadTicketCreditEngine &TicketEngine() = 0;
  virtual SpreadQuoteView &TicketQuotes() = 0;
  virtual SpreadTicketSends &TicketSends() = 0;
  virtual SpreadIdSource &TicketIds() = 0;
  virtual SpreadLocalCredit &TicketLocalCredit() = 0;
  // Null while there is no credit-limit processor.
  virtual BatchCreditChecker *TicketCreditServer() = 0;
  virtual SpreadTicketSettings TicketSettings() = 0;
  // A notice to the router.
  virtual void SendTicketNotice(const NoticeArgs &notice) = 0;
  // The route names the router announced for options.
  virtual std::vector<std::string> OptionRouteNames() = 0;
  // The station's customer choices for the account boxes.
  virtual std::vector<std::string> TicketCustomerChoices() = 0;
  // The saved quote watches the spread is exported to; null: no export.
  virtual SpreadQuoteWatchView *TicketQuoteWatches() { return nullptr; }
};

// What the ticket asks of the option chain window that owns it: the series
// the chain has selected and its neighbours in the chain.
class SpreadTicketChain {
public:
  virtual ~SpreadTicketChain() = default;
  // The selected series' quote symbol; empty when none is selected.
  virtual std::string SelectedSeries() = 0;
  // The display symbol of the next lower (-1) or higher (+1) strike of the
  // same expiration and type; the given symbol when there is none.
  virtual std::string GetNextStrikeSymbol(const std::string &display, int direction) = 0;
  // The same strike and type one expiration earlier (-1) or later (+1); the
  // given symbol when there is none. note: set when the expiration kind
  // changes on the way.
  virtual std::string GetNextExpirationSymbol(const std::string &display, int direction, std::string &note) = 0;
  // The account the trader typed, picked or left in the ticket: the chain
  // shows it in its account box and marks its account changed. It does not
  // hand it back to the ticket.
  virtual void TakeAccount(const std::string &account) = 0;
};

// A leg list tells the ticket of the user's clicks: which rows are selected
// and that it is the list the leg commands act on. Its rows are drawn in the
// list's colour, the selected ones in the selection's, which the list keeps
// itself: the rows are shown anew on every refresh.
class CSpreadLegList : public CEmbedCtrlsListCtrl {
public:
  CSpreadLegList(plat::CWndModel &owner, int id, plat::ColorRef textColor)
      : CEmbedCtrlsListCtrl(owner, id), m_textColor(textColor) {}
  void OnLButtonDown(int item, int column, bool shift, bool ctrl) override;
  // The host's press on a row; its own view edits the cells.
  void OnRowPress(int row, bool left, unsigned keys) override;
  void OnRowDoubleClick(int row, int column, bool onExpander) override;
  plat::CellLook CellLookOf(int row, int column) const override;
  // The legs' selection is m_selected, drawn in the cells' looks.
  bool DrawsOwnSelection() const override { return true; }
  // The ticket shares out the lists' width itself: in the view's pixels.
  plat::ListHeaderLook HeaderLook() const override;
  // The viewers draw the rows again (their selection changed).
  void RedrawRows();
  // The widths of the first columns, in pixels.
  void SetColumnWidths(const std::vector<int> &widths);
  // The rows selected, ascending.
  std::vector<int> m_selected;
  // Lines between the cells ("ShowGridlines" as the ticket opened).
  bool m_bGridlines = true;
  std::function<void()> m_onSelect;
  std::function<void(int row, int column)> m_onDoubleClick;

private:
  void Select(int item, bool shift, bool ctrl);

  plat::ColorRef m_textColor;
  int m_anchor = -1;
};

// Tells the ticket that a leg list took the focus.
class CSpreadLegListFocus : public plat::CControlModel {
public:
  std::function<void()> m_onFocus;
  void OnSetFocus() override {
    if (m_onFocus)
      m_onFocus();
  }
};

class COptionSpreadOrder : public CSizingDialog, private UserNotices {
public:
  enum : int {
    kIdd = 308,
    kBuys = 2709,
    kSells = 2700,
    kBuysLabel = 2702,
    kSellsLabel = 2703,
    kDeleteHint = 2727,
    kOptionGroup = 2719,
    kAddBuy = 2712,
    kAddSell = 2713,
    kSwap = 3209,
    kStockGroup = 2711,
    kInstruction = 2108,
    kShareQuantity = 2721,
    kShareQuantitySpin = 2725,
    kSharesLabel = 2717,
    kStockSymbol = 2705,
    kAddStock = 2701,
    kMultiplier = 2708,
    kMultiplierSpin = 1818,
    kMultiplierLabel = 2715,
    kLimit = 2707,
    kLimitSpin = 1708,
    kLimitLabel = 2704,
    kDebit = 2728,
    kCredit = 2729,
    kMidpoint = 2706,
    kMidpointLabel = 2714,
    kMidAsLimit = 2735,
    kMarket = 3001,
    kMarketLabel = 3002,
    kMarketAsLimit = 3000,
    kRoute = 1778,
    kRouteLabel = 2398,
    kTif = 1431,
    kTifLabel = 1799,
    kAllOrNone = 2718,
    kMaxShowLabel = 2456,
    kMaxShow = 2338,
    kMaxShowSpin = 3371,
    kBranch = 1133,
    kBranchLabel = 3382,
    kAccount = 1249,
    kAccountLabel = 3383,
    kCross = 3208,
    kFacilitation = 3210,
    kContraBranch = 3206,
    kContraBranchLabel = 3381,
    kContraAccount = 3207,
    kContraAccountLabel = 3384,
    kNote = 2212,
    kHedgeLabel = 3832,
    kHedge = 3831,
    kAutoExecute = 3833,
    kAutoExecutePrice = 3834,
    kLocated = 3175,
    kLocateCode = 3916,
    kLocateLabel = 3917,
    kSend = 1259,
    kClear = 1045,
    kQuoteWatch = 3646,
    kHigherStrike = 3920,
    kLowerStrike = 3921,
    kLaterExpiration = 3922,
    kEarlierExpiration = 3923,
    kCallPut = 3924,
    kOtherSide = 3925,
  };
  // ReplaceLegSymbol's answers.
  enum : int { kReplaced = 0, kNotReplaced = -1, kAlreadyALeg = -2 };
  static constexpr uintptr_t kRefreshTimer = 465;
  static constexpr uint32_t kRefreshPeriod = 3000;
  static constexpr const char *kSection = "SpreadOrder";
  // The rows' text: buys blue, sells red.
  static constexpr plat::ColorRef kBuysText = 0xFF0000;
  static constexpr plat::ColorRef kSellsText = 0x0000FF;
  // The lists' vertical scroll bar, as wide as the platform's.
  static constexpr int kScrollBarWidth = 17;
  // The list columns.
  enum : int { kColQty, kColSymbol, kColOpenClose, kColContraOpenClose, kColMid, kColQuoteSymbol, kColShort };

  COptionSpreadOrder(plat::WindowServices &services, SpreadTicketWindowView &view);
  // A ticket deleted with its window open (the chain's close) takes the
  // window down first: the window's lists read the leg lists, which go
  // before the base that would otherwise destroy it.
  ~COptionSpreadOrder() override;
  static const plat::DialogTemplate &Template();

  SpreadTicketModel &Model() { return m_model; }
  CEmbedCtrlsListCtrl &Buys() { return m_buys; }
  CEmbedCtrlsListCtrl &Sells() { return m_sells; }

  // side: '1' buy, '2' sell, '5' short, '6' short exempt; quantity 0 the
  // default ratio; empty open/close texts the setting's default.
  void AddLeg(const std::string &symbol, char side, int32_t quantity, const std::string &openClose,
              const std::string &contraOpenClose);
  // As AddLeg when the side's list has no row of the symbol; then the row's
  // open/close texts where given and its short mark.
  void AddOrUpdateLeg(const std::string &symbol, char side, int32_t quantity, const std::string &openClose,
                      const std::string &contraOpenClose);
  void SetUnderlying(const std::string &symbol);
  // The chain window that owns the ticket; null while there is none.
  void SetChain(SpreadTicketChain *chain) { m_chain = chain; }
  void SetAccount(const std::string &account);
  // A route the router announced: offered when its destination takes spreads.
  void AddRoute(const std::string &route, const std::string &destination);
  void Clear();
  // The in-place edit of a cell ended with text (the list has stored it).
  void OnLegEdited(int listId, int row, int column, const std::string &text);
  // A double click on a cell: the "Symbol" column deletes the leg.
  void OnLegDoubleClick(int listId, int row, int column);
  void OnRouteChanged();
  void OnCrossClicked();
  // The account boxes: typed (edit change), picked (selection change) and
  // left (focus lost).
  void OnAccountTyped();
  void OnAccountPicked();
  void OnAccountLeft();
  void OnContraAccountTyped();
  void OnContraAccountPicked();
  SpreadSendResult OnSend();
  void OnAddStockLeg();
  void RefreshQuotes();

  // The selected rows of a list, which also becomes the list the leg
  // commands act on.
  void SelectLegRows(int listId, std::vector<int> rows);
  // side '1' the Buys list, '2' the Sells list: kReplaced, kNotReplaced, or
  // kAlreadyALeg when the new series is a leg already.
  int ReplaceLegSymbol(char side, int row, const std::string &display);
  // The leg commands on the selected rows of the active list: one strike
  // (direction -1 lower, +1 higher) or expiration along the chain, call to
  // put and back, to the other side; and every leg to the other side.
  void OnStepStrike(int direction);
  void OnStepExpiration(int direction);
  void OnCallPut();
  void OnMoveToOtherSide();
  void OnSwapSides();

  // The bulk loaders, each from a cleared ticket. Fewer than two orders
  // change nothing.
  void LoadOrders(const std::vector<SpreadTicketOrder> &orders);
  void LoadSpread(const SpreadTicketSpread &spread);
  void LoadMultileg(const std::vector<SpreadTicketMultilegLeg> &legs);
  // "Add to Quote Watch".
  void OnAddToQuoteWatch();

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnTimer(uintptr_t timerId) override;
  // After the anchored controls moved: the leg lists side by side.
  void OnSize(int type, int cx, int cy) override;
  // Enter sends from the price, party and route fields, Send and All or
  // None; anywhere else in the ticket it is swallowed.
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  // UserNotices: the ticket's boxes, owned by the window.
  int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) override;
  void SendNotice(const NoticeArgs &notice) override { m_view.SendTicketNotice(notice); }

  std::vector<SpreadTicketLeg> &LegsOf(int listId) { return listId == kBuys ? m_model.buys : m_model.sells; }
  CSpreadLegList &ListOf(int listId) { return listId == kBuys ? m_buys : m_sells; }
  void ShowLegs();
  // The boxes into the model before the model's functions read it, and back.
  void ReadBoxes();
  void ShowBoxes();
  std::string Destination();
  void ApplyCrossMode();
  // The lists share the client width and take the height the controls
  // below them leave; their columns follow the cross mode.
  void LayoutLists(int cx, int cy);
  // The lists' and labels' fonts, the tips and the swap button.
  void ApplyLooks();
  // The size of the rectangle saved at the last close.
  void RestoreWindowSize();
  // From the account box's text, or from the account given (a picked entry
  // before the box shows it).
  void UpdateLocateControls();
  void UpdateLocateControls(const std::string &account);
  // The hedge quantity into its box, unless the box shows it already: a
  // rewrite would move the caret of the trader typing there.
  void ShowHedgeQuantity();
  void FillRoutes();
  void FocusOf(SpreadTicketControl control, int row);
  std::vector<int> &SelectedOf(int listId) { return listId == kBuys ? m_buys.m_selected : m_sells.m_selected; }
  int ActiveList() const { return m_model.m_bBuyListActive ? kBuys : kSells; }
  // Strike and expiration steps share the walk along the chain.
  void StepAlongChain(int direction, bool expiration);
  void SetDebitCredit(bool debit, bool credit);
  // The typed limit: a market or zero price is neither debit nor credit.
  void OnLimitChanged();

  SpreadTicketWindowView &m_view;
  SpreadTicketModel m_model;
  CSpreadLegList m_buys;
  CSpreadLegList m_sells;
  CSpreadLegListFocus m_buysFocus;
  CSpreadLegListFocus m_sellsFocus;
  CTIFComboBox m_tif;
  CInstructionEdit m_instruction;
  CQuantityEdit m_shareQuantity;
  CQuantitySpin m_shareQuantitySpin;
  CQuantityEdit m_multiplier;
  CQuantitySpin m_multiplierSpin;
  CPriceEdit m_limit;
  CPriceSpin m_limitSpin;
  CQuantityEdit m_maxShow;
  CQuantitySpin m_maxShowSpin;
  // "Stock Qty for Hedge": whole shares, computed on leg, route and cross
  // changes and open to the trader's typing in between.
  CQuantityEdit m_hedge;
  // "CheckForOpenOrderOppositeSide" as the ticket opened: validation's.
  bool m_checkOpenOrderOppositeSide = false;
  std::vector<std::string> m_routes;
  bool m_initialised = false;
  SpreadTicketChain *m_chain = nullptr;
  // Left, top, right, bottom; all 0 until a close saves it.
  std::array<int32_t, 4> m_windowRect{};
};

// The station's one spread ticket, made on the first open and shown again on
// the next (closing it only hides it).
class OptionSpreadTickets {
public:
  virtual ~OptionSpreadTickets() = default;
  // Shows the ticket, on the underlying when one is given; false when it
  // could not be made.
  virtual bool Open(const std::string &underlying) = 0;
  // Shows the ticket loaded from working orders the blotter combines; false
  // when it could not be made. Fewer than two orders open nothing.
  virtual bool OpenFromOrders(const std::string &underlying, const std::vector<SpreadTicketOrder> &orders) = 0;
};

// The keeper the spreads' area owns: the ticket goes with it, before the station's
// roles it reads.
class OptionSpreadTicketKeeper final : public OptionSpreadTickets {
public:
  OptionSpreadTicketKeeper(plat::WindowServices &services, SpreadTicketWindowView &view,
                           std::function<plat::WindowId()> owner);
  ~OptionSpreadTicketKeeper() override;
  bool Open(const std::string &underlying) override;
  bool OpenFromOrders(const std::string &underlying, const std::vector<SpreadTicketOrder> &orders) override;
  // Null until first opened.
  COptionSpreadOrder *Ticket() { return m_ticket.get(); }

private:
  plat::WindowServices &m_services;
  SpreadTicketWindowView &m_view;
  std::function<plat::WindowId()> m_owner;
  std::unique_ptr<COptionSpreadOrder> m_ticket;
};

// The window kind "OptionSpreadOrder" (the argument: the underlying), over
// the OptionSpreadTickets its context offers.
void RegisterOptionSpreadWindows(WindowKinds &kinds);

} // namespace qel
