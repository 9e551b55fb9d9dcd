/*
 * Connects the controls of the streaming quotes window to a desk object and a basket order object.
 * The constructor binds the handlers, but both objects are made only in OnInitDialog, so the
 * handlers test for null first. Most desk input passes through RunDesk, which calls the desk and
 * then has Mirror copy the desk's state back to the controls. The order box has its own pair,
 * ReadOrderBox and ShowOrderBox. Both writers raise m_mirroring meanwhile, so that the change
 * notifications they cause are not taken for typing. OnDestroy stops the timer before it closes
 * the desk.
 */
#include "app/tools/windows/StreamingQuotesDlg.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "app/tools/baskets/BasketTemplate.h"
#include "libdov/log/BugOut.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kStreamingQuotesDlgSource = "StreamingQuotesDlg.cpp";
constexpr const char *kStreamingQuotesDlgCaption = "QEL";
// A security of the basket changed its quote.
constexpr uint32_t kStreamingQuotesDlgSecurityChanged = 0x802A;
constexpr plat::ColorRef kStreamingQuotesDlgButtonFace = 0xF0F0F0;
using Box = StreamingBasketOrderControls;

// The desk's controls the window shows the text of.
constexpr int32_t kStreamingQuotesDlgValues[] = {
    sqdesk::kQuotesStatus,
    sqdesk::kTradingStatus,
    sqdesk::kName,
    sqdesk::kDescription,
    sqdesk::kDivisor,
    sqdesk::kNumShares,
    sqdesk::kDeltas,
    sqdesk::kNumIssues,
    sqdesk::kType,
    sqdesk::kFixedBid,
    sqdesk::kFixedOffer,
    sqdesk::kFixedBidSize,
    sqdesk::kFixedOfferSize,
    sqdesk::kNeverImproveCents,
    sqdesk::kMaxPosition,
    sqdesk::kUnderlyingDeltas,
    sqdesk::kBasketDeltas,
    sqdesk::kNetDeltas,
    sqdesk::kUnderlyingLast,
    sqdesk::kUnderlyingBid,
    sqdesk::kUnderlyingAsk,
    sqdesk::kBasketLast,
    sqdesk::kBasketBid,
    sqdesk::kBasketAsk,
    sqdesk::kDiffLast,
    sqdesk::kDiffBid,
    sqdesk::kDiffAsk,
    sqdesk::kBuyBasketSellUnderlying,
    sqdesk::kSellBasketBuyUnderlying,
    sqdesk::kCurrencyLine,
    sqdesk::kCancelAll,
    sqdesk::kSuspendAll,
};
// Its check boxes.
constexpr int32_t kStreamingQuotesDlgChecks[] = {
    sqdesk::kUseFixedQuote,    sqdesk::kAlwaysOnBid, sqdesk::kAlwaysOnOffer, sqdesk::kNeverImprove,
    sqdesk::kSuspendIfCrossed, sqdesk::kShort,       sqdesk::kShowAdjusted,  sqdesk::kIndicesFromFile,
};
// Its combos.
constexpr int32_t kStreamingQuotesDlgCombos[] = {sqdesk::kTemplate, sqdesk::kAccount, sqdesk::kRoute};
// Its buttons, shown enabled or not.
constexpr int32_t kStreamingQuotesDlgButtons[] = {
    sqdesk::kAccept,           sqdesk::kDiscard,      sqdesk::kTemplates, sqdesk::kSettings, sqdesk::kLaunchPnc,
    sqdesk::kCancelAllSymbols, sqdesk::kCloseAndStop, sqdesk::kFixedS,    sqdesk::kFixedR,
};
// The basket order box's controls: Enter in any of them presses Send.
constexpr int kStreamingQuotesDlgBoxIds[] = {Box::kInstruction, Box::kQuantity, Box::kPriceChoice, Box::kRoute,
                                             Box::kCustomer,    Box::kCover,    Box::kSend};

// Collects the control ids of the quote levels, level by level. Without buttons the result holds
// just the four typed fields of a level, which is what the text handlers and the text mirror need;
// with buttons it also serves the enabling pass in Mirror.
std::vector<int32_t> StreamingQuotesDlgLevelIds(bool withButtons) {
  std::vector<int32_t> ids;
  for (const sqdesk::LevelIds &level : sqdesk::kLevels) {
    ids.insert(ids.end(), {level.bidAmount, level.offerAmount, level.bidSize, level.offerSize});
    if (withButtons)
      ids.insert(ids.end(), {level.s, level.r});
  }
  return ids;
}

// Writes only a text that differs, so a refresh that changed nothing leaves the control alone. An
// id the window has no control for is skipped.
void StreamingQuotesDlgSetText(plat::ControlSurface &s, int id, const std::string &text) {
  if (s.HasControl(id) && s.GetText(id) != text)
    s.SetText(id, text);
}

// Compares the count first and then entry by entry, stopping at the first difference. One changed
// entry out of ten empties and refills the whole list, so the caller has to set the selection
// afterwards, as Mirror does.
void StreamingQuotesDlgSetEntries(plat::ControlSurface &s, int id, const std::vector<std::string> &entries) {
  bool same = s.GetCount(id) == static_cast<int>(entries.size());
  for (size_t i = 0; same && i < entries.size(); ++i)
    same = s.GetItemText(id, static_cast<int>(i)) == entries[i];
  if (same)
    return;
  s.ResetContent(id);
  for (const std::string &entry : entries)
    s.AddString(id, entry);
}

plat::ListColumn StreamingQuotesDlgColumn(const char *title, int width, bool right) {
  plat::ListColumn column;
  column.title = title;
  column.width = width;
  column.align = right ? plat::ColumnAlign::kRight : plat::ColumnAlign::kLeft;
  return column;
}

} // namespace

CStreamingQuotesDlg::CStreamingQuotesDlg(plat::WindowServices &services, StreamingQuotesWindowView &view,
                                         std::shared_ptr<const BasketTemplate> basketTemplate)
    : CSizingDialog(services, Template()), m_view(view), m_basketTemplate(std::move(basketTemplate)) {
  // Binding before the desk exists is fine because the handlers look at m_desk and m_order when
  // they run, not now.
  BindDeskInput();
  BindOrderBox();
  // Amount spins take the ids 2960 to 2967 and size spins 2970 to 2977, so the two ranges do not
  // meet. m_spins owns them for as long as the window lives; the sizes move in steps of 100.
  for (int i = 0; i < 8; ++i) {
    auto amount = std::make_unique<CStreamingAmountSpin>(services);
    amount->Attach(*this, kPriceSpinFirst + i);
    m_spins.push_back(std::move(amount));
    auto size = std::make_unique<CStreamingSizeSpin>(services, 100, kStreamingQuoteMaximumSize);
    size->Attach(*this, kSizeSpinFirst + i);
    m_spins.push_back(std::move(size));
  }
  // The basket order's quantity counts baskets, one at a time.
  auto baskets = std::make_unique<CStreamingSizeSpin>(services, 1, std::numeric_limits<int32_t>::max());
  baskets->Attach(*this, Box::kQuantitySpin);
  m_spins.push_back(std::move(baskets));
  // The desk's notice of a changed quote takes the same way as user input, so the window shows the
  // new figures at once instead of at the next timer tick.
  OnMessage(kStreamingQuotesDlgSecurityChanged, [this](plat::WParam, plat::LParam) -> plat::LResult {
    RunDesk([this] { m_desk->OnSecurityChanged(); });
    return 0;
  });
}

CStreamingQuotesDlg::~CStreamingQuotesDlg() = default;

void CStreamingQuotesDlg::BindDeskInput() {
  OnCommand(sqdesk::kAccept, [this] { RunDesk([this] { m_desk->OnAccept(); }); });
  OnCommand(sqdesk::kDiscard, [this] { RunDesk([this] { m_desk->OnDiscard(); }); });
  OnCommand(sqdesk::kCancelAll, [this] { RunDesk([this] { m_desk->OnCancelAll(); }); });
  OnCommand(sqdesk::kTemplates, [this] { RunDesk([this] { m_desk->OnTemplates(); }); });
  OnCommand(sqdesk::kLaunchPnc, [this] { RunDesk([this] { m_desk->OnLaunchPnc(); }); });
  // Goes round RunDesk because CloseAndStop destroys the window, after which there is nothing left
  // to mirror.
  OnCommand(sqdesk::kCloseAndStop, [this] { CloseAndStop(); });
  OnCommand(sqdesk::kShowAdjusted, [this] {
    // The state is read before the desk is called, since the Mirror that follows writes the desk's
    // own value back into the box.
    const bool checked = Surface().GetCheck(sqdesk::kShowAdjusted) != 0;
    RunDesk([this, checked] { m_desk->OnShowAdjusted(checked); });
  });
  OnCommand(sqdesk::kFixedS, [this] { RunDesk([this] { m_desk->OnSButton(sqdesk::kFixedS); }); });
  for (const sqdesk::LevelIds &level : sqdesk::kLevels) {
    // The handler keeps a copy of the id, as it runs long after this loop has ended.
    const int32_t s = level.s;
    OnCommand(s, [this, s] { RunDesk([this, s] { m_desk->OnSButton(s); }); });
  }
  OnCommand(
      sqdesk::kTemplate,
      [this] {
        // The index counts in the entries Mirror last put into the combo, which are the desk's
        // own, so it can be handed to the desk as it is.
        const int index = Surface().GetCurSel(sqdesk::kTemplate);
        RunDesk([this, index] { m_desk->OnTemplateSelChange(index); });
      },
      plat::kCbnSelChange);
  OnCommand(
      sqdesk::kRoute,
      [this] {
        const int index = Surface().GetCurSel(sqdesk::kRoute);
        RunDesk([this, index] { m_desk->OnRouteSelChange(index); });
      },
      plat::kCbnSelChange);
  OnCommand(
      sqdesk::kAccount,
      [this] {
        const int index = Surface().GetCurSel(sqdesk::kAccount);
        RunDesk([this, index] { m_desk->OnAccountSelChange(index); });
      },
      plat::kCbnSelChange);
  // These fields report every change of their text to OnEditChanged. The level buttons are left
  // out because they have no text to type.
  std::vector<int32_t> typed = StreamingQuotesDlgLevelIds(false);
  typed.insert(typed.end(), {sqdesk::kFixedBid, sqdesk::kFixedOffer, sqdesk::kFixedBidSize, sqdesk::kFixedOfferSize,
                             sqdesk::kNeverImproveCents, sqdesk::kMaxPosition});
  for (const int32_t id : typed)
    OnCommand(
        id, [this, id] { OnEditChanged(id); }, plat::kEnChange);
  // The maximum position is handled in two steps: OnEditChanged just stores the text while it is
  // typed, and the desk acts on it when the field loses the focus.
  OnCommand(
      sqdesk::kMaxPosition, [this] { RunDesk([this] { m_desk->OnMaxPositionKillFocus(); }); }, plat::kEnKillFocus);
  // An account typed into the combo is the quote's account at the next
  // Accept.
  OnCommand(
      sqdesk::kAccount,
      [this] {
        if (m_desk && !m_mirroring)
          m_desk->SetControlText(sqdesk::kAccount, Surface().GetText(sqdesk::kAccount));
      },
      plat::kCbnEditChange);
}

void CStreamingQuotesDlg::BindOrderBox() {
  OnCommand(
      Box::kInstruction,
      [this] {
        // ShowOrderBox writes the instruction field itself. Without the m_mirroring test that
        // write could come back here as if the user had typed it.
        if (m_order && !m_mirroring) {
          m_order->OnInstructionChange(Surface().GetText(Box::kInstruction));
          ShowOrderBox();
        }
      },
      plat::kEnChange);
  OnCommand(Box::kSend, [this] { OnBasketSend(); });
  OnCommand(Box::kClear, [this] {
    if (!m_order)
      return;
    // Clear returns the control that should get the focus, 0 for none. The focus is set after the
    // fields have been rewritten.
    const int focus = m_order->Clear();
    ShowOrderBox();
    if (focus != 0)
      Surface().SetFocus(focus);
  });
  OnCommand(Box::kExportToNeutralize, [this] { OnExportToNeutralize(); });
}

bool CStreamingQuotesDlg::OnInitDialog() {
  // The base class goes first; the steps below use the surface and the sizing header.
  CSizingDialog::OnInitDialog();
  Surface().SetIcon(4);
  ControlInfo::Header &header = SizingHeader();
  header.AddControl(sqdesk::kBasketList, 0, 100, 0, 100);
  header.AddControl(sqdesk::kCurrencyLine, 0, 100, 100, 100);
  plat::ControlSurface &s = Surface();
  m_basketRows.EnableColumnLayout();
  m_bookRows.gridLines = ShowListGridlines();
  // Bold 10 points for the two status lines and the underlying's deltas,
  // the status lines on the button face; the currency line in 7 points.
  const plat::FontSpec bold{.face = "MS Sans Serif", .height = 13, .bold = true, .italic = false, .underline = false};
  for (const int id : {sqdesk::kQuotesStatus, sqdesk::kTradingStatus, sqdesk::kUnderlyingDeltas})
    s.SetFont(id, bold);
  for (const int id : {sqdesk::kQuotesStatus, sqdesk::kTradingStatus})
    s.SetControlBackColor(id, kStreamingQuotesDlgButtonFace);
  s.SetFont(sqdesk::kCurrencyLine,
            plat::FontSpec{.face = "Small Fonts", .height = 9, .bold = false, .italic = false, .underline = false});
  m_sendButton.Attach(*this, Box::kSend);
  m_sendButton.SetSide(0);
  // The lists are attached before the desk is opened, so for a moment they are asked for rows
  // without one. Both row sources answer that with zero rows.
  s.AttachList(sqdesk::kBasketList, &m_basketRows);
  s.AttachList(sqdesk::kQuoteBook, &m_bookRows);
  // The desk can be opened no earlier than this because it is given the window's handle, and this
  // object as the one that shows its prompts.
  m_desk = m_view.OpenDesk(m_basketTemplate, *this, GetSafeHwnd());
  // Without a desk the window still opens, but with no timer and no order box. Desk input is then
  // ignored and Send answers with a message.
  if (!m_desk) {
    BugOutLog(1, kStreamingQuotesDlgSource, __LINE__,
              "CStreamingQuotesDlg::OnInitDialog() the station has no streaming quotes for '%s'",
              m_basketTemplate ? m_basketTemplate->m_name.c_str() : "");
    return true;
  }
  m_order = m_view.MakeBasketOrder(m_basketTemplate, *this);
  for (const char *choice : kStreamingBasketPriceChoices)
    s.AddString(Box::kPriceChoice, choice);
  // The order box's routes are the desk's plain route names, less the ping
  // and spray routes; its customers the desk's accounts.
  for (const std::string &entry : m_desk->Control(sqdesk::kRoute).entries)
    if (entry.find('(') == std::string::npos && entry.rfind("Ping-", 0) != 0 && entry.rfind("Spray-", 0) != 0)
      s.AddString(Box::kRoute, entry);
  // The basket template's own customer wins; the desk's default is used when the template is
  // missing or names none.
  const std::string customer = m_basketTemplate && !m_basketTemplate->m_customer.empty() ? m_basketTemplate->m_customer
                                                                                         : m_desk->GetDefaultCustomer();
  for (const int id : {Box::kCustomer, Box::kNeutralizeCustomer}) {
    for (const std::string &entry : m_desk->Control(sqdesk::kAccount).entries)
      s.AddString(id, entry);
    s.SetText(id, customer);
  }
  // The order box has to know the customer before ShowOrderBox runs, which copies the box's
  // customer over the text just set in the control.
  if (m_order)
    m_order->Box().customer = customer;
  ShowOrderBox();
  // Started only when there is a desk to refresh, and stopped again in OnDestroy.
  SetTimer(kStreamingQuotesDeskTimer, kStreamingQuotesDeskTimerPeriodMs);
  Mirror();
  return true;
}

// The step runs before this returns, so a step may capture the caller's locals by reference. While
// the window is mirroring, the call is dropped: the change came from the window itself and not
// from the user.
template <class Step> void CStreamingQuotesDlg::RunDesk(Step step) {
  if (!m_desk || m_mirroring)
    return;
  step();
  // The step may have ended with the window gone, for instance after a prompt; then there are no
  // controls left to write.
  if (!HasSurface())
    return;
  Mirror();
  // A request of 0 means that the focus stays where it is. It is served after Mirror, when the
  // control already shows its new text and enabled state.
  if (const int32_t focus = m_desk->GetFocusRequest(); focus != 0 && Surface().HasControl(focus))
    Surface().SetFocus(focus);
}

void CStreamingQuotesDlg::OnEditChanged(int id) {
  if (!m_desk || m_mirroring)
    return;
  std::string text = Surface().GetText(id);
  // Stores the text without running Mirror. The desk judges the maximum position as a whole once
  // the field is left, not digit by digit.
  if (id == sqdesk::kMaxPosition) {
    m_desk->SetControlText(id, std::move(text));
    return;
  }
  RunDesk([this, id, &text] { m_desk->OnEditChange(id, std::move(text)); });
}

void CStreamingQuotesDlg::Mirror() {
  if (!m_desk || !HasSurface())
    return;
  // The flag is a plain bool and not a counter. A return added between here and its reset would
  // leave the window deaf to desk input, and calling ShowOrderBox from in here would clear the
  // flag too early.
  m_mirroring = true;
  plat::ControlSurface &s = Surface();
  const StreamingQuotesDesk &desk = *m_desk;
  std::vector<int32_t> values(std::begin(kStreamingQuotesDlgValues), std::end(kStreamingQuotesDlgValues));
  const std::vector<int32_t> levels = StreamingQuotesDlgLevelIds(false);
  values.insert(values.end(), levels.begin(), levels.end());
  // The field the trader types in keeps its caret: the desk took the text.
  const int focus = s.GetFocus();
  for (const int32_t id : values)
    if (id != focus || desk.Control(id).text != s.GetText(id))
      StreamingQuotesDlgSetText(s, id, desk.Control(id).text);
  for (const int32_t id : kStreamingQuotesDlgChecks)
    if (s.HasControl(id))
      s.SetCheck(id, desk.Control(id).checked ? 1 : 0);
  for (const int32_t id : kStreamingQuotesDlgCombos) {
    if (!s.HasControl(id))
      continue;
    const DeskControl &combo = desk.Control(id);
    // Entries come before the selection because the index refers to the new list, and a rebuilt
    // list may have lost its old selection.
    StreamingQuotesDlgSetEntries(s, id, combo.entries);
    if (s.GetCurSel(id) != combo.selection)
      s.SetCurSel(id, combo.selection);
    // A negative selection means that the text matches no chosen entry, such as an account typed
    // by hand. It is written after the selection so that the selection cannot overwrite it.
    if (combo.selection < 0)
      StreamingQuotesDlgSetText(s, id, combo.text);
  }
  // Gathers the ids whose enabled state the desk decides: buttons, level fields, values, checks
  // and combos. A new control has to be in one of these lists, or its state will not follow the
  // desk.
  std::vector<int32_t> enabled(std::begin(kStreamingQuotesDlgButtons), std::end(kStreamingQuotesDlgButtons));
  const std::vector<int32_t> withButtons = StreamingQuotesDlgLevelIds(true);
  enabled.insert(enabled.end(), withButtons.begin(), withButtons.end());
  enabled.insert(enabled.end(), std::begin(kStreamingQuotesDlgValues), std::end(kStreamingQuotesDlgValues));
  enabled.insert(enabled.end(), std::begin(kStreamingQuotesDlgChecks), std::end(kStreamingQuotesDlgChecks));
  enabled.insert(enabled.end(), std::begin(kStreamingQuotesDlgCombos), std::end(kStreamingQuotesDlgCombos));
  for (const int32_t id : enabled)
    if (s.HasControl(id) && s.IsEnabled(id) != desk.Control(id).enabled)
      s.Enable(id, desk.Control(id).enabled);
  // An empty caption from the desk leaves the present title standing.
  if (const std::string &caption = desk.GetCaption(); !caption.empty() && s.GetTitle() != caption)
    s.SetTitle(caption);
  // Both lists are reset on every pass, without a comparison, so they are redrawn at each timer
  // tick as well.
  m_basketRows.Changed();
  m_bookRows.Changed();
  m_mirroring = false;
}

void CStreamingQuotesDlg::OnTimer(uintptr_t timerId) {
  // Each tick lets the desk work first and then mirrors the result. Other timer ids are ignored.
  if (timerId == kStreamingQuotesDeskTimer)
    RunDesk([this, timerId] { m_desk->OnTimer(timerId); });
}

int CStreamingQuotesDlg::TextChangeCode(int id) const {
  // These combos accept typed text, so a change in them has to arrive under the code the handlers
  // are bound to; the account's handler in BindDeskInput listens for exactly this one.
  switch (id) {
  case sqdesk::kAccount:
  case Box::kRoute:
  case Box::kCustomer:
  case Box::kNeutralizeCustomer:
    return plat::kCbnEditChange;
  default:
    return CSizingDialog::TextChangeCode(id);
  }
}

bool CStreamingQuotesDlg::PreTranslateMessage(const plat::KeyMessage &message) {
  // Escape is swallowed, so that a stray key press cannot reach the dialog's usual cancel handling
  // and close a desk that is quoting.
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkEscape)
    return true;
  // Enter stops here wherever it is pressed. In the basket quantity it sends the basket; in a
  // level's size field it does nothing, so finishing a quote field with Enter cannot send an
  // order.
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkReturn) {
    if (std::find(std::begin(kStreamingQuotesDlgBoxIds), std::end(kStreamingQuotesDlgBoxIds), message.control_id) !=
        std::end(kStreamingQuotesDlgBoxIds))
      OnBasketSend();
    return true;
  }
  return CSizingDialog::PreTranslateMessage(message);
}

// ---- closing

void CStreamingQuotesDlg::OnCancel() {
  // The desk may refuse, and then the window stays open. Without a desk there is nobody to ask and
  // the window closes at once.
  if (m_desk && !m_desk->OnCancel())
    return;
  DestroyWindow();
}

// Unlike OnCancel, this path gives the desk no say in whether the window closes.
void CStreamingQuotesDlg::CloseAndStop() {
  if (m_desk)
    m_desk->OnCloseAndStop();
  DestroyWindow();
}

void CStreamingQuotesDlg::OnDestroy() {
  // The timer goes first so that no further tick reaches a desk that is closing.
  KillTimer(kStreamingQuotesDeskTimer);
  // The desk cancels what it still has working before it lets its quote go.
  if (m_desk)
    m_desk->Close();
  // The order object is released while the window it uses for its prompts still exists. The desk
  // is only closed here and is freed together with the window object.
  m_order.reset();
  CSizingDialog::OnDestroy();
}

// ---- the basket order box

void CStreamingQuotesDlg::ShowOrderBox() {
  if (!m_order)
    return;
  const StreamingBasketOrderBox &box = m_order->Box();
  plat::ControlSurface &s = Surface();
  // Guards the writes below as in Mirror: the instruction's change handler must not run on a text
  // that came from the order box.
  m_mirroring = true;
  StreamingQuotesDlgSetText(s, Box::kInstruction, box.instruction);
  s.Show(Box::kCover, box.coverShown);
  s.SetCheck(Box::kCover, box.cover ? 1 : 0);
  StreamingQuotesDlgSetText(s, Box::kQuantity, box.quantityText);
  StreamingQuotesDlgSetText(s, Box::kPriceChoice, box.priceChoice);
  StreamingQuotesDlgSetText(s, Box::kRoute, box.route);
  StreamingQuotesDlgSetText(s, Box::kCustomer, box.customer);
  // The picture is changed only when the side differs, and only once the button has been attached
  // in OnInitDialog.
  if (m_sendButton.IsAttached() && m_sendButton.m_nSide != box.sideCode)
    m_sendButton.SetSide(box.sideCode);
  m_mirroring = false;
}

// Copies the fields into the order box just before sending, because apart from the instruction
// they are not followed while the user types. The caller must have checked m_order.
void CStreamingQuotesDlg::ReadOrderBox() {
  StreamingBasketOrderBox &box = m_order->Box();
  const plat::ControlSurface &s = Surface();
  box.instruction = s.GetText(Box::kInstruction);
  // A hidden cover box counts as not ticked. If it was ticked and then hidden by a new
  // instruction, the order goes out without cover.
  box.cover = box.coverShown && s.GetCheck(Box::kCover) != 0;
  box.quantityText = s.GetText(Box::kQuantity);
  box.priceChoice = s.GetText(Box::kPriceChoice);
  box.route = s.GetText(Box::kRoute);
  box.customer = s.GetText(Box::kCustomer);
}

void CStreamingQuotesDlg::ShowOrderResult(const StreamingBasketOrderResult &result) {
  // The order step may have shown dialogs first, so the window is checked again before its
  // controls are touched.
  if (!HasSurface())
    return;
  ShowOrderBox();
  if (result.focusControl != 0 && Surface().HasControl(result.focusControl))
    Surface().SetFocus(result.focusControl);
}

void CStreamingQuotesDlg::OnBasketSend() {
  // Reached from the Send button and from Enter in the order box. The user gets an answer even
  // when there is no order object, unlike the other order handlers, which just return.
  if (!m_order) {
    ShowMessage("No basket can be sent from this window.");
    return;
  }
  ReadOrderBox();
  ShowOrderResult(m_order->OnBnClickedButtonBasketSendOrder());
}

void CStreamingQuotesDlg::OnExportToNeutralize() {
  if (!m_order || !m_desk)
    return;
  // Exports all the lines the desk gives, for the customer in the neutralize field. The order for
  // a single row takes its customer from the order box instead.
  ShowOrderResult(
      m_order->OnExportToListToNeutralize(m_desk->GetNeutralizeLines(), Surface().GetText(Box::kNeutralizeCustomer)));
}

void CStreamingQuotesDlg::OnSendOrderToNeutralize(int row) {
  // A negative row is refused here; the upper end is checked in OnRowPress before the menu opens.
  if (!m_order || !m_desk || row < 0)
    return;
  ShowOrderResult(m_order->OnSendOrderToNeutralize(m_desk->GetNeutralizeLines({static_cast<size_t>(row)}),
                                                   Surface().GetText(Box::kCustomer)));
}

// ---- the boxes

void CStreamingQuotesDlg::ShowMessage(const std::string &text) {
  MessageBox(text, kStreamingQuotesDlgCaption, plat::kMbOk);
}

void CStreamingQuotesDlg::ShowErrorBox(const std::string &text) {
  MessageBox(text, kStreamingQuotesDlgCaption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

void CStreamingQuotesDlg::ErrBox(const std::string &text, const std::string &title) {
  // Logged before the box is shown, because the call below does not return until the user has
  // answered.
  BugOutLog(1, kStreamingQuotesDlgSource, __LINE__, "ErrBox(%s) %s", title.c_str(), text.c_str());
  MessageBox(text, title, plat::kMbOk | plat::kMbIconError);
}

bool CStreamingQuotesDlg::AskYesNo(const std::string &text, const std::string &title) {
  // Anything but Yes counts as no, and that includes a box that could not be shown.
  return MessageBox(text, title, plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes;
}

void CStreamingQuotesDlg::ShowSystemError(const std::string &text) { ShowErrorBox(text); }

bool CStreamingQuotesDlg::AskYesNo(const std::string &text, const std::string &title, bool noByDefault) {
  // With noByDefault the second button, No, is the default, so pressing Enter without reading
  // declines.
  const uint32_t kind = plat::kMbYesNo | plat::kMbIconQuestion | (noByDefault ? plat::kMbDefButton2 : 0u);
  return MessageBox(text, title, kind) == plat::kIdYes;
}

bool CStreamingQuotesDlg::AskOkCancelError(const std::string &text, const std::string &title) {
  return MessageBox(text, title, plat::kMbOkCancel | plat::kMbIconError | plat::kMbSystemModal) == plat::kIdOk;
}

MissingPricesResult CStreamingQuotesDlg::RunMissingPricesAlert(const std::string &text, const std::string &title,
                                                               const std::string &choice1, const std::string &choice2,
                                                               const std::string &choice3) {
  // This dialog, the limit entry and the transmit confirmation are run by the station's view; this
  // class only passes the question and the answer through.
  return m_view.RunMissingPricesAlert(text, title, choice1, choice2, choice3);
}

LimitEntryResult CStreamingQuotesDlg::RunLimitEntry(const std::string &prompt) { return m_view.RunLimitEntry(prompt); }

bool CStreamingQuotesDlg::ConfirmTransmit(const NewOrderRequest &request) { return m_view.ConfirmTransmit(request); }

// ---- the lists

int CStreamingQuotesDlg::BasketRows::RowCount() const {
  const StreamingQuotesDesk *desk = m_owner.Desk();
  return desk ? static_cast<int>(desk->GetBasketRowCount()) : 0;
}

// Runs while the owning window is still under construction, so it may only keep the reference and
// must not call the owner.
CStreamingQuotesDlg::BasketRows::BasketRows(CStreamingQuotesDlg &owner)
    : m_owner(owner), m_columns{
                          StreamingQuotesDlgColumn("Symbol", 50, false),
                          StreamingQuotesDlgColumn("Quantity", 70, true),
                          StreamingQuotesDlgColumn("Last", 75, true),
                          StreamingQuotesDlgColumn("Bid", 75, true),
                          StreamingQuotesDlgColumn("Ask", 75, true),
                          StreamingQuotesDlgColumn("Deviation", 75, true),
                          StreamingQuotesDlgColumn("Deviation $", 75, true),
                      } {}

void CStreamingQuotesDlg::BasketRows::EnableColumnLayout() {
  // A second call keeps the layout already made, along with the order and widths the user has
  // chosen.
  if (!m_layout)
    m_layout = std::make_unique<SourceColumnLayout>("StreamingQuotes", m_columns);
  NotifyHeaderChanged();
}

plat::ListHeaderLook CStreamingQuotesDlg::BasketRows::HeaderLook() const {
  plat::ListHeaderLook look;
  look.movable = true;
  // The sort column is -1 until a caption is clicked, so at first no column is marked as sorted.
  look.sort_column = m_sortColumn;
  look.sort_ascending = m_ascending;
  if (m_layout)
    look.order = m_layout->Order();
  return look;
}

std::string CStreamingQuotesDlg::BasketRows::CellText(int row, int column) const {
  const StreamingQuotesDesk *desk = m_owner.Desk();
  return desk && row >= 0 ? desk->GetBasketCellText(static_cast<size_t>(row), column) : std::string();
}

void CStreamingQuotesDlg::BasketRows::OnListEvent(const plat::ListEvent &event) {
  // The layout sees each event first and takes the ones that move or resize columns. What it takes
  // must not go on to sort the list.
  if (m_layout && m_layout->OnListEvent(event, m_columns)) {
    NotifyHeaderChanged();
    return;
  }
  StreamingQuotesDesk *desk = m_owner.Desk();
  if (!desk || event.kind != plat::ListEvent::kHeaderClick)
    return;
  // A second click on the same caption turns the order round.
  m_ascending = event.column == m_sortColumn ? !m_ascending : true;
  // Stored only after the direction has been worked out, as that compares with the previous
  // column. Clicking column 3 twice gives ascending, then descending; clicking column 4 next
  // starts at ascending again.
  m_sortColumn = event.column;
  desk->SortBasketList(event.column, m_ascending);
  NotifyReset();
}

void CStreamingQuotesDlg::BasketRows::OnRowPress(int row, bool left, unsigned) {
  // Only a press with the other button on an existing row opens the menu.
  if (left || row < 0 || row >= RowCount())
    return;
  const std::vector<plat::PopupMenuItem> menu = {
      {.id = Box::kSendOrderToNeutralize, .label = "Send Order to Neutralize..."}};
  // The call returns the id of the picked item; a menu closed without a choice yields another
  // value and nothing is sent.
  if (m_owner.Services().menus().TrackPopupMenu(menu, 0, 0, m_owner.GetSafeHwnd()) == Box::kSendOrderToNeutralize)
    m_owner.OnSendOrderToNeutralize(row);
}

int CStreamingQuotesDlg::BookRows::RowCount() const {
  const StreamingQuotesDesk *desk = m_owner.Desk();
  return desk ? static_cast<int>(desk->GetQuoteBook().size()) : 0;
}

const std::vector<plat::ListColumn> &CStreamingQuotesDlg::BookRows::Columns() const {
  // One column list shared by all windows of this kind. The label column has width 0 but keeps its
  // place, because the column number is used directly as the index into a line of the quote book:
  // 1 is the bid, 3 the ask.
  static const std::vector<plat::ListColumn> columns = {
      StreamingQuotesDlgColumn("Label", 0, false),  StreamingQuotesDlgColumn("Bid", 80, true),
      StreamingQuotesDlgColumn("Bid Sz", 55, true), StreamingQuotesDlgColumn("Ask", 80, true),
      StreamingQuotesDlgColumn("Ask Sz", 55, true),
  };
  return columns;
}

std::string CStreamingQuotesDlg::BookRows::CellText(int row, int column) const {
  const StreamingQuotesDesk *desk = m_owner.Desk();
  // The limit of 4 matches the five columns above; a new column needs both changed. The row is
  // checked against the book as it is now, which may be shorter than when the list last asked for
  // its count.
  if (!desk || row < 0 || column < 0 || column > 4 || static_cast<size_t>(row) >= desk->GetQuoteBook().size())
    return {};
  return desk->GetQuoteBook()[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

plat::ColorRef CStreamingQuotesDlg::BookRows::BackColor() const {
  const StreamingQuotesDesk *desk = m_owner.Desk();
  // Plain grey stands in while there is no desk to give a colour.
  return desk ? desk->GetQuoteBookColour() : 0xC0C0C0;
}

// ---- the kind

bool CStreamingQuotesDlg::Open(const WindowContext &context, std::shared_ptr<const BasketTemplate> basketTemplate,
                               const std::string &route) {
  auto *view = context.Find<StreamingQuotesWindowView>();
  if (!view || !basketTemplate)
    return false;
  plat::WindowRegistry &windows = context.services.windows();
  // Looks for a desk with the same underlying and route, not the same template: a second template
  // on that underlying and route raises the window already open. This has to come before the
  // template is moved into the new window.
  if (StreamingQuotesDeskList *desks = view->Desks())
    if (StreamingQuotesDesk *open = desks->Find(basketTemplate->m_underlying, route); open && open->GetWindow()) {
      windows.Show(open->GetWindow(), plat::kSwShow);
      windows.BringToTop(open->GetWindow());
      return true;
    }
  auto *window = new CStreamingQuotesDlg(context.services, *view, std::move(basketTemplate));
  // The window looks after its own deletion, which is why no pointer to it is kept here.
  window->SetAutoDelete(true);
  if (!window->Create(0))
    return false;
  window->ShowWindow(plat::kSwShow);
  return true;
}

namespace {

WindowAnswer<> OpenStreamingQuotesKind(WindowContext &context, const StreamingQuotesRequest &request) {
  return {.opened = CStreamingQuotesDlg::Open(context, request.basketTemplate, request.route), .code = 0, .output = {}};
}

} // namespace

void RegisterStreamingQuotesWindow(WindowKinds &kinds) {
  // The kind is registered together with its need for the station's view, the same one Open looks
  // up in the context.
  kinds.Add(kStreamingQuotesKind, {.open = &OpenStreamingQuotesKind, .needs = NeedsViews<StreamingQuotesWindowView>()});
}

} // namespace qel
