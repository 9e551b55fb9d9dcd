/*
 * Shows one option series per window as a bid ladder and an offer ladder, and sends or cancels
 * orders from it. The picker boxes lead to SelectSeries, which swaps the series' subscription and
 * has BuildLadder refill both row vectors; feed messages and account changes rebuild them too. The
 * list sources draw from those vectors, so a change of rows has to be followed by Changed().
 * SendOrder reads the ticket's controls and sends a new order, or a child order while m_masterKey
 * is set. The set at the end holds plain pointers to windows that delete themselves, and a window
 * takes itself off that list in PostNcDestroy.
 */
#include "app/trading/windows/OptionPointNClickLite.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/orders/SlaveOrderParams.h"
#include "app/trading/hotkeys/HotKeyCommands.h"
#include "app/trading/hotkeys/HotKeySettings.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "app/trading/options/OptionChainModel.h"
#include "app/trading/windows/MasterLinkBoxes.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/QuoteInfo.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Profile.h"

namespace qel {

namespace {

constexpr const char *kOptionPointNClickLiteSource = "OptionPointNClickLite.cpp";
constexpr uint32_t kOptionPointNClickLiteErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
// The room given for one value read from a layout file; values from the settings file do not pass
// through it.
constexpr size_t kOptionPointNClickLiteValueRoom = 256;

// SaveSettings and LoadSettings both build the section name here, so a window finds its own values
// again as long as its key stays the same.
std::string OptionPointNClickLiteSection(const std::string &key) { return std::string("OPNCLite_") + key; }

// A value of the window's own section, from the settings file or from the
// layout file a restore names.
std::string OptionPointNClickLiteRead(const std::string &path, const std::string &section, const char *key) {
  // An empty path means the live settings file. Either way a missing value comes back as an empty
  // string.
  if (path.empty())
    return dov::GetIniString(section, key, "");
  std::string out;
  plat::GetPrivateProfileString(section.c_str(), key, "", out, kOptionPointNClickLiteValueRoom, path);
  return out;
}

// Fills a combo with an empty first item and the texts, and selects the
// first item that begins with the remembered text.
void OptionPointNClickLiteRefill(plat::ControlSurface &s, int id, const std::vector<std::string> &items,
                                 const std::string &remembered) {
  // The reset drops the selection and the list, so the caller has to read the remembered text
  // beforehand, as both callers do in their arguments. With items "50" and "55" and the text "55",
  // the list becomes blank, "50", "55" and index 2 is chosen.
  s.ResetContent(id);
  s.AddString(id, "");
  for (const std::string &item : items)
    s.AddString(id, item);
  int chosen = -1;
  // Without this test an empty text would pick the blank first item, since each string begins with
  // the empty string. Now it leaves -1, no selection.
  if (!remembered.empty())
    for (int i = 0, n = s.GetCount(id); i < n && chosen < 0; ++i)
      if (s.GetItemText(id, i).starts_with(remembered))
        chosen = i;
  s.SetCurSel(id, chosen);
}

// Compares the whole text, unlike the prefix match above: looking for "5" does not find "50". The
// -1 for no match can go straight to SetCurSel, where it means no selection.
int OptionPointNClickLiteFind(const plat::ControlSurface &s, int id, const std::string &text) {
  for (int i = 0, n = s.GetCount(id); i < n; ++i)
    if (s.GetItemText(id, i) == text)
      return i;
  return -1;
}

// No selection and the blank first item both give an empty string, so callers treat the two alike
// as not chosen.
std::string OptionPointNClickLiteSelected(const plat::ControlSurface &s, int id) {
  const int index = s.GetCurSel(id);
  return index < 0 ? std::string() : s.GetItemText(id, index);
}

// A quantity as the edit shows it, grouped by thousands, read as typed.
std::string WithoutSeparators(std::string text) {
  // "1,500" becomes "1500", so that the order check gets plain digits.
  std::erase(text, ',');
  return text;
}

// The panel's greek fields, in its own number form.
std::string FormatLadderGreeks(const LadderGreeks &greeks, double underlyingBid, double underlyingAsk) {
  return fmt::format("Delta {}  Gamma {}  Implied Volatility {}  UndBid {}  UndAsk {}",
                     CQuoteInfoOPNCL::GreekText(greeks.delta), CQuoteInfoOPNCL::GreekText(greeks.gamma),
                     CQuoteInfoOPNCL::GreekText(greeks.impliedVolatility), CQuoteInfoOPNCL::GreekText(underlyingBid),
                     CQuoteInfoOPNCL::GreekText(underlyingAsk));
}

// Reads at most N characters, so a field filled to its last byte without a terminator does not run
// on into the next one.
template <size_t N> std::string OptionPointNClickLiteField(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

} // namespace

// ---- The ladders' lists.

OptionLadderListSource::OptionLadderListSource(const std::vector<OptionLadderRow> &rows, OptionLadderView &view,
                                               std::function<void(int, int)> pressed)
    : m_rows(rows), m_view(view),
      m_pressed(std::move(pressed)), m_columns{{.title = "", .width = 16},
                                               {.title = "MktCntr", .width = 56},
                                               {.title = "Price", .width = 39},
                                               {.title = "Size", .width = 39, .align = plat::ColumnAlign::kCenter}} {}

std::string OptionLadderListSource::CellText(int row, int column) const {
  // The list may ask for a row that a rebuild has just taken away; it then gets an empty cell.
  if (row < 0 || row >= RowCount())
    return {};
  const OptionLadderRow &r = m_rows[static_cast<size_t>(row)];
  switch (column) {
  case 1:
    // On an own order m_strName is the order's name, not a market centre. The cell shows the
    // order's route where one is known and falls back on the name; cancelling still goes by
    // m_strName.
    if (r.IsOwnOrder()) {
      const std::string route = m_view.OrderRouteName(r.m_strName);
      return route.empty() ? r.m_strName : route;
    }
    return r.m_strName;
  case 2:
    return dov::FormatMoney2(r.m_dPrice, true);
  case 3:
    return std::to_string(r.m_nSize);
  default:
    return {};
  }
}

plat::CellLook OptionLadderListSource::CellLookOf(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  const OptionLadderRow &r = m_rows[static_cast<size_t>(row)];
  plat::CellLook look;
  // The account's own orders stand out (white on black); the other rows
  // carry their price level's colour.
  look.back = r.IsOwnOrder() ? 0x000000 : r.m_crLevel;
  look.text = r.IsOwnOrder() ? 0xFFFFFF : 0x000000;
  look.bold = column == 1;
  // Only the first column of an own order carries the picture. That is the cell whose click
  // cancels the order in OnLadderClick; -1 stands for no picture.
  look.image = column == 0 && r.IsOwnOrder() ? 0 : -1;
  return look;
}

void OptionLadderListSource::OnCellPress(int row, int column, bool left, unsigned) {
  if (left && m_pressed)
    m_pressed(row, column);
}

// ---- The window.

COptionPointNClickLite::COptionPointNClickLite(plat::WindowServices &services, OptionLadderView &view,
                                               const OptionOrderTicketRoles &ticket, COptionPointNClickLiteSet *set,
                                               std::string key)
    : CSizingDialog(services, Template()), HotKeyMixin(false), m_view(view), m_ticket(ticket), m_set(set),
      m_strWindowKey(std::move(key)),
      m_bidSource(m_vecBidRows, view, [this](int row, int column) { OnLadderClick(true, row, column); }),
      m_offerSource(m_vecOfferRows, view, [this](int row, int column) { OnLadderClick(false, row, column); }),
      m_quantityEdit(services), m_quantitySpin(services) {
  // A typed underlying is taken when the focus leaves the box, so half-typed symbols are not
  // subscribed.
  OnCommand(
      kUnderlying, [this] { OnUnderlyingChanged(Surface().GetText(kUnderlying)); }, plat::kCbnKillFocus);
  // A pick from the list is read from the selected item and not from the edit, because in Win32
  // the edit still holds the old text when this notice arrives.
  OnCommand(
      kUnderlying, [this] { OnUnderlyingChanged(OptionPointNClickLiteSelected(Surface(), kUnderlying)); },
      plat::kCbnSelChange);
  OnCommand(
      kOptionBase, [this] { OnOptionBaseChanged(); }, plat::kCbnSelChange);
  // An expiration has its own handler because it narrows the strikes first. Strike and put/call
  // only have to settle the series.
  OnCommand(
      kExpiration, [this] { OnExpirationChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kStrike, [this] { SelectSeries(false); }, plat::kCbnSelChange);
  OnCommand(
      kPutCall, [this] { SelectSeries(false); }, plat::kCbnSelChange);
  OnCommand(
      kAccount, [this] { OnAccountChange(); }, plat::kCbnSelChange);
  OnCommand(
      kAccount, [this] { OnAccountChange(); }, plat::kCbnEditChange);
  OnCommand(kBuy, [this] { SendOrder('1'); });
  OnCommand(kSell, [this] { SendOrder('2'); });
  OnCommand(kClear, [this] { OnClear(); });
  OnCommand(kCancelAll, [this] { OnCancelAll(); });
  OnCommand(kCancelBestBid, [this] { CancelBestBid(); });
  OnCommand(kCancelBestAsk, [this] { CancelBestAsk(); });
  OnCommand(kAlwaysOnTop, [this] { OnAlwaysOnTop(); });
  OnCommand(kTimeAndSales, [this] { OnTimeAndSales(); });
  // The id is captured by value, since the handlers run long after the loop variable is gone.
  for (const int button : HotKeyButtonSet::kButtonIds)
    OnCommand(button, [this, button] { OnHotKeyButtonPress(button); });
  for (const HotKeyCommand &command : HotKeyAccelerators())
    OnCommand(command.id, [this, id = command.id] { OnHotKeyCommand(id); });
  // A point-and-click security changed: the series' ladder, the chain's
  // series and roots.
  OnMessage(kMsgSecurityChangePnc, [this](plat::WParam, plat::LParam) -> plat::LResult {
    // Roots and series can arrive after the underlying was subscribed, so the topics are walked
    // again on this message. AddSeriesToIndex drops the series it has already seen, which keeps
    // the repeated walk from adding anything twice.
    if (!m_strUnderlying.empty())
      if (const OptionChainFeedView *feed = m_view.LadderFeed())
        if (const OptionChainTopic *topic = feed->FindChainTopic(m_strUnderlying))
          for (const std::string &root : topic->roots)
            if (const OptionChainTopic *rootTopic = feed->FindChainTopic(root))
              AddSeriesToIndex(rootTopic->options);
    if (!m_strSeries.empty())
      BuildLadder();
    UpdateQuoteInfo();
    return 0;
  });
  // This message refreshes the quote panel alone; the ladder's rows are left as they are.
  OnMessage(kMsgSecurityChange, [this](plat::WParam, plat::LParam) -> plat::LResult {
    UpdateQuoteInfo();
    return 0;
  });
}

COptionPointNClickLite::~COptionPointNClickLite() = default;

// Turns the setting into the exact item text of the open/close box: "O" and "OPEN" give "OPEN",
// "C" and "CLOSE" give "CLOSE". Anything else gives an empty string, which OnClear shows as no
// selection.
std::string COptionPointNClickLite::OpenCloseSetting() const {
  const std::string text = m_ticket.station.TicketSettings().openClose;
  if (text == "O" || text == "OPEN")
    return "OPEN";
  if (text == "C" || text == "CLOSE")
    return "CLOSE";
  return {};
}

bool COptionPointNClickLite::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  SizingHeader().AddControl(kBidList, 0, 0, 0, 100);
  SizingHeader().AddControl(kOfferList, 0, 0, 0, 100);
  SizingHeader().AddControl(kStatus, 0, 100, 100, 100);
  s.AttachList(kBidList, &m_bidSource);
  s.AttachList(kOfferList, &m_offerSource);
  m_quantityEdit.Attach(*this, kQuantity);
  m_quantityEdit.SetMode(2);
  m_quantitySpin.Attach(*this, kQuantitySpin);

  // The flag lives in the section shared by the ladders, so a new window starts as the trader last
  // set it in any of them.
  const bool onTop = dov::GetIniInt(kSection, "AlwaysOnTop", 0) > 0;
  s.SetCheck(kAlwaysOnTop, onTop ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetTopMost(onTop);

  const OptionOrderTicketSettings settings = m_ticket.station.TicketSettings();
  for (const char *tif : {"DAY", "IOC", "FOK", "GTC", "OPG"})
    s.AddString(kTif, tif);
  if (s.SelectString(kTif, settings.tif) < 0)
    s.SelectString(kTif, "DAY");
  for (const char *openClose : {"CLOSE", "OPEN"})
    s.AddString(kOpenClose, openClose);
  for (const char *putCall : {"CALL", "PUT"})
    s.AddString(kPutCall, putCall);
  // Comes after the open/close box is filled, because OnClear picks one of its items by text. The
  // route box is still empty here and selects DEFAULT itself further down.
  OnClear();

  for (const std::string &route : m_ticket.routes.OptionRouteNames())
    if (!route.empty())
      s.AddString(kDestination, route);
  // DEFAULT must be in the list even if the route names lack it, since OnClear and AddRoute select
  // it by name.
  if (s.SelectString(kDestination, "DEFAULT") < 0) {
    s.AddString(kDestination, "DEFAULT");
    s.SelectString(kDestination, "DEFAULT");
  }
  for (const std::string &account : m_ticket.station.AccountChoices())
    s.AddString(kAccount, account);
  s.SetText(kAccount, settings.defaultOptionCustomer);
  UpdateTitle();
  ShowStatus({});
  // Series, account, then master link, in that order. The link disables the series and account
  // boxes and puts the master's account in place, so it has to have the last word.
  if (!m_initial.underlying.empty())
    SetSeries(m_initial.underlying, m_initial.optionBase, m_initial.series);
  SetAccount(m_initial.account);
  if (!m_initial.masterKey.empty())
    SetLinkToMasterOrder(m_initial.masterKey);
  ReloadHotKeyButtons();
  return true;
}

// ---- Keys and hot keys.

bool COptionPointNClickLite::PreTranslateMessage(const plat::KeyMessage &message) {
  // Plain Enter is handled here in full: it sends only when Buy or Sell has the focus and
  // otherwise moves on. With Ctrl or Alt held it goes on to the hot keys.
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkReturn && !message.ctrl && !message.alt) {
    const int focus = Surface().GetFocus();
    if (focus == kBuy || focus == kSell) {
      SendOrder(focus == kBuy ? '1' : '2');
      return true;
    }
    // Enter moves on as Tab does.
    if (const int next = GetNextTabStop(focus); next != 0)
      Surface().SetFocus(next);
    return true;
  }
  // The window may be gone once the keystroke ran: nothing of it after.
  if (TakeOptionHotKeystroke(*this, m_ticket.sends, message, *this))
    return true;
  return CSizingDialog::PreTranslateMessage(message);
}

void COptionPointNClickLite::OnHotKeyButtonPress(int control) {
  // The button's caption is the way to its key, so the text on the control must stay the one
  // ReloadHotKeyButtons put there.
  const std::string key = m_hotKeyButtons.FindKeyForCaption(Surface().GetText(control));
  if (key.empty()) {
    BugOutLog(2, kOptionPointNClickLiteSource, __LINE__, "COptionPointNClickLite: button %d has no hot key", control);
    return;
  }
  OnHotKeyButton(key);
}

void COptionPointNClickLite::ReloadHotKeyButtons() {
  // The set calls this for its windows whenever the keys change, and a window may have no controls
  // at that time.
  if (!HasSurface())
    return;
  const std::map<int, const HotKeyButton *> shown = m_hotKeyButtons.Load();
  plat::ControlSurface &s = Surface();
  for (const HotKeyButton &button : m_hotKeyButtons.Buttons()) {
    s.SetText(button.controlId, button.text);
    s.Enable(button.controlId, button.enabled);
    s.Show(button.controlId, button.visible);
  }
  // Comes after the loop that sets visibility, because the layout shows the buttons it places.
  LayoutHotKeyButtons(shown);
  // A button's tip is the one-line description of its key's stored order, as
  // the loader reads it.
  const auto describe = [](const std::string &key) -> std::optional<std::string> {
    // A key without a stored order gives no description.
    std::optional<NewOrderRequest> stored = ReadHotKeyRecord(key);
    if (!stored)
      return std::nullopt;
    return FormatOrderDescription(*stored, HotKeyTypeFromText(dov::GetIniString(kHotKeyTypeSection, key, "")));
  };
  for (const auto &[control, text] : m_hotKeyButtons.UpdateToolTips(describe))
    s.SetToolTip(control, text);
  s.Invalidate();
}

void COptionPointNClickLite::AddRoute(const std::string &route) {
  if (route.empty() || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  bool listed = false;
  // Compared by whole text, so a route already listed is not added a second time.
  for (int i = 0; i < s.GetCount(kDestination) && !listed; ++i)
    listed = s.GetItemText(kDestination, i) == route;
  if (!listed)
    s.AddString(kDestination, route);
  // DEFAULT is chosen only when no route is selected, so a new route does not disturb the trader's
  // choice.
  if (s.GetCurSel(kDestination) < 0)
    s.SelectString(kDestination, "DEFAULT");
}

void COptionPointNClickLite::LayoutHotKeyButtons(const std::map<int, const HotKeyButton *> &shown) {
  // An empty map would make the width below a division by zero.
  if (shown.empty())
    return;
  plat::ControlSurface &s = Surface();
  // The buttons share the width of both lists plus 12. With lists of 150 each that is 312, so four
  // buttons get 78: the first spans 2 to 78, the second 80 to 156, with a gap of 2 between them.
  const int lists = s.GetControlRect(kBidList).Width() + s.GetControlRect(kOfferList).Width() + 12;
  const int width = lists / static_cast<int>(shown.size());
  int x = 2;
  for (const auto &[number, button] : shown) {
    const plat::Rect at = s.GetControlRect(button->controlId);
    s.MoveControl(button->controlId, plat::Rect{x, at.top, x + width - 2, at.bottom});
    s.Show(button->controlId, true);
    x += width;
  }
}

bool COptionPointNClickLite::MayUseHotKeys() {
  // A hot key's order is sent by its key and the series and carries no master key, so a linked
  // window refuses it and tells the trader why.
  if (m_masterKey.empty())
    return true;
  MessageBox(kHotKeysNotWhenLinked, "", plat::kMbOk);
  return false;
}

void COptionPointNClickLite::SetHotKeySide(int side) {
  // The side is only a matter of focus: 0 goes to Buy, 1 to Sell, and nothing is sent here. Enter
  // then sends through PreTranslateMessage.
  if (side == 0)
    Surface().SetFocus(kBuy);
  else if (side == 1)
    Surface().SetFocus(kSell);
}

void COptionPointNClickLite::SetHotKeyQuantity(int quantity) { Surface().SetText(kQuantity, std::to_string(quantity)); }

const Security *COptionPointNClickLite::GetHotKeySecurity() {
  // The quote book is asked to add the option first, so that the lookup after it has an entry to
  // find. The result can still be null, as it is with no series chosen.
  if (m_strSeries.empty())
    return nullptr;
  m_ticket.quotes.FindOrAddOption(m_strSeries, kCaption);
  return m_ticket.quotes.FindOption(m_strSeries);
}

void COptionPointNClickLite::SetHotKeyPrice(const std::string &price) { Surface().SetText(kPrice, price); }

void COptionPointNClickLite::SetHotKeyRoute(const std::string &route) {
  SelectHotKeyRoute(Surface(), kDestination, route);
}

void COptionPointNClickLite::SetHotKeyAccount(const std::string &account) {
  plat::ControlSurface &s = Surface();
  // A listed account is selected rather than added again. An unknown one is added and shown, while
  // an empty one without a matching item leaves the box alone.
  for (int i = 0; i < s.GetCount(kAccount); ++i)
    if (s.GetItemText(kAccount, i) == account) {
      s.SetCurSel(kAccount, i);
      return;
    }
  if (account.empty())
    return;
  s.AddString(kAccount, account);
  s.SetText(kAccount, account);
}

void COptionPointNClickLite::SetHotKeyTimeInForce(const std::string &tif) {
  if (!tif.empty())
    Surface().SelectString(kTif, tif);
}

void COptionPointNClickLite::SetHotKeyOpenClose(char letter) {
  // No letter means the key says nothing about open or close, so the box, the account flag and the
  // rows stay untouched.
  if (letter == 0)
    return;
  // One letter is enough because the selection goes by how the item begins: 'O' picks "OPEN" and
  // 'C' picks "CLOSE".
  Surface().SelectString(kOpenClose, std::string(1, letter));
  m_bAccountChosen = true;
  BuildLadder();
}

bool COptionPointNClickLite::SendHotKeyOrder(const std::string &key) {
  return m_ticket.sends.SendHotKeyOrder(key, m_strSeries);
}

void COptionPointNClickLite::ShowHotKeyError(const std::string &text, const std::string &caption) {
  MessageBox(text, caption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

void COptionPointNClickLite::OnCancel() {
  BugOutLog(3, kOptionPointNClickLiteSource, __LINE__, "COptionPointNClickLite::OnClose() called");
  // Set before DestroyWindow, because PostNcDestroy reads it to decide whether the saved list
  // changes.
  m_bClosedByUser = true;
  DestroyWindow();
}

// Leaves m_bClosedByUser unset, so the window stays on the saved list and can be reopened by the
// next restore.
void COptionPointNClickLite::CloseForDocument() { DestroyWindow(); }

void COptionPointNClickLite::PostNcDestroy() {
  // The pointer is taken and cleared in one step, so the window reports to its set once at most.
  COptionPointNClickLiteSet *set = std::exchange(m_set, nullptr);
  if (set) {
    // Must come before Save, which writes the keys of the windows still in the set; the other way
    // round the closed ladder would be listed again.
    set->Remove(this);
    // The trader closed it: it leaves the saved list, its section stays.
    if (m_bClosedByUser)
      set->Save();
  }
  // Kept last: the window is set to delete itself, so none of its members may be used after this.
  CSizingDialog::PostNcDestroy();
}

void COptionPointNClickLite::OnDestroy() {
  // While the window still has its id: the securities stop telling it.
  UnsubscribeUnadvise();
  CSizingDialog::OnDestroy();
}

// With underlying "ABC" and series "ABC_CALL_X" the title reads "ABC - ABC CALL X". The linked
// number is what follows the key's first six characters, hence the test for at least seven.
void COptionPointNClickLite::UpdateTitle() {
  std::string title = m_strUnderlying.empty() ? std::string(kCaption) : m_strUnderlying;
  if (!m_strSeries.empty()) {
    std::string shown = m_strSeries;
    std::replace(shown.begin(), shown.end(), '_', ' ');
    title += " - " + shown;
  }
  // The window its time-and-sales window follows is told by its key's
  // number.
  if (m_bTimeAndSalesLinked && m_strWindowKey.size() >= 7)
    title += " - Linked ID " + m_strWindowKey.substr(6);
  Surface().SetTitle(title);
}

void COptionPointNClickLite::ShowStatus(const LadderStatus &status) {
  // Kept without the link text, so that SetLinkToMasterOrder can show the same status again once
  // m_linkText is set.
  m_status = status;
  plat::ControlSurface &s = Surface();
  // A linked ticket says so beside the position, which every build redraws.
  std::string text = status.text;
  if (!m_linkText.empty())
    text = text.empty() ? m_linkText : text + "  " + m_linkText;
  s.SetText(kStatus, text);
  // Colours are kept as BGR, as the settings file has them.
  s.SetTextColor(kStatus, status.textColour);
  // buttonFace wins over backColour: the status line then takes the control's default colour.
  s.SetControlBackColor(kStatus, status.buttonFace ? plat::kDefaultColor : status.backColour);
}

// ---- Series selection.

void COptionPointNClickLite::OnUnderlyingChanged(const std::string &text) {
  // Leaving the box raises the kill-focus notice even when nothing was typed. Without this test
  // the window would drop and renew its subscriptions each time.
  if (text == m_strUnderlying)
    return;
  // Runs while m_strUnderlying and the series still name the old subscriptions, since those names
  // are needed to end them.
  UnsubscribeUnadvise();
  plat::ControlSurface &s = Surface();
  for (int id : {kOptionBase, kExpiration, kStrike, kPutCall})
    s.SetCurSel(id, -1);
  m_strUnderlying = text;
  // The pickers are blank and m_strSeries is cleared, so no series is opened here and only the
  // title is redrawn.
  SelectSeries(false);
  SubscribeUnderlying();
}

void COptionPointNClickLite::SubscribeUnderlying() {
  const OptionChainFeedView *feed = m_view.LadderFeed();
  if (!feed || m_strUnderlying.empty())
    return;
  // Asked for first, then the feed is read for what it already holds. If the topic is not there
  // yet, the security-change message brings its roots later.
  m_view.SubscribeLadder(m_strUnderlying, m_strWindowKey, GetSafeHwnd());
  UpdateTitle();
  if (const OptionChainTopic *topic = feed->FindChainTopic(m_strUnderlying)) {
    m_setSubscribedBases = topic->roots;
    for (const std::string &root : topic->roots)
      if (const OptionChainTopic *rootTopic = feed->FindChainTopic(root))
        AddSeriesToIndex(rootTopic->options);
    AddSeriesToIndex(topic->options);
  }
}

void COptionPointNClickLite::AddSeriesToIndex(const std::vector<std::string> &series) {
  plat::ControlSurface &s = Surface();
  bool grown = false;
  for (const std::string &symbol : series) {
    // A symbol goes further only if it is new to this window and the index accepts it; otherwise
    // it neither adds a root nor causes a refill.
    if (!m_seenSeries.insert(symbol).second || !m_index.Add(symbol))
      continue;
    grown = true;
    // The split is used without a test, so it relies on m_index.Add having refused symbols that do
    // not split.
    const std::string root = SplitLadderSeries(symbol)->root;
    if (OptionPointNClickLiteFind(s, kOptionBase, root) >= 0)
      continue;
    s.AddString(kOptionBase, root);
    // The root that equals the underlying is chosen by itself, but only while no base is selected.
    // For underlying "ABC" with roots "ABC1" and "ABC", the second is picked; a base the trader
    // chose is left alone.
    if (root == m_strUnderlying && s.GetCurSel(kOptionBase) < 0) {
      s.SelectString(kOptionBase, root);
      OnOptionBaseChanged();
    }
  }
  // The boxes offer what the index holds now.
  if (grown && !m_strOptionBase.empty()) {
    OnDropDownExpiration();
    OnDropDownStrike();
  }
}

void COptionPointNClickLite::OnOptionBaseChanged() {
  const std::string base = OptionPointNClickLiteSelected(Surface(), kOptionBase);
  // Picking the same base again would refill the boxes for nothing.
  if (base == m_strOptionBase)
    return;
  m_strOptionBase = base;
  // Expirations come first, because the strikes are then narrowed by whichever expiration is still
  // selected. An expiration or strike the new base also has keeps its selection through the
  // refill.
  OnDropDownExpiration();
  OnDropDownStrike();
  SelectSeries(false);
}

void COptionPointNClickLite::OnExpirationChanged() {
  plat::ControlSurface &s = Surface();
  const std::string display = OptionPointNClickLiteSelected(s, kExpiration);
  // With an expiration chosen, the strike box is cut down to the strikes listed for that date. The
  // old strike is read before the reset and kept only on an exact match; otherwise no strike is
  // selected and the series is incomplete. A blank expiration leaves the strikes as they are.
  if (!display.empty()) {
    const std::string strike = s.GetText(kStrike);
    s.ResetContent(kStrike);
    s.AddString(kStrike, "");
    for (const std::string &item : m_index.StrikesOf(m_strOptionBase, ExpirationDisplayToSymbolDate(display)))
      s.AddString(kStrike, item);
    s.SetCurSel(kStrike, strike.empty() ? -1 : OptionPointNClickLiteFind(s, kStrike, strike));
  }
  SelectSeries(false);
}

void COptionPointNClickLite::OnDropDownStrike() {
  plat::ControlSurface &s = Surface();
  // The box shows dates in display form while the index is asked by symbol date, so the text is
  // converted first. An empty date widens the list to all strikes of the base.
  const std::string date = ExpirationDisplayToSymbolDate(OptionPointNClickLiteSelected(s, kExpiration));
  OptionPointNClickLiteRefill(
      s, kStrike, date.empty() ? m_index.AllStrikes(m_strOptionBase) : m_index.StrikesOf(m_strOptionBase, date),
      s.GetText(kStrike));
}

void COptionPointNClickLite::OnDropDownExpiration() {
  plat::ControlSurface &s = Surface();
  // The mirror of the strike box: a selected strike narrows the dates to those that have it, and
  // no strike offers all dates of the base.
  const std::string strike = OptionPointNClickLiteSelected(s, kStrike);
  std::vector<std::string> shown;
  for (const std::string &date :
       strike.empty() ? m_index.AllExpirations(m_strOptionBase) : m_index.ExpirationsOf(m_strOptionBase, strike))
    shown.push_back(SymbolDateToExpirationDisplay(date));
  OptionPointNClickLiteRefill(s, kExpiration, shown, s.GetText(kExpiration));
}

void COptionPointNClickLite::ClearRows() {
  m_vecBidRows.clear();
  m_vecOfferRows.clear();
  m_bidSource.Changed();
  m_offerSource.Changed();
}

void COptionPointNClickLite::SelectSeries(bool force) {
  plat::ControlSurface &s = Surface();
  LadderSeriesParts parts{.root = m_strOptionBase,
                          .putCall = OptionPointNClickLiteSelected(s, kPutCall),
                          .date = ExpirationDisplayToSymbolDate(OptionPointNClickLiteSelected(s, kExpiration)),
                          .strike = OptionPointNClickLiteSelected(s, kStrike)};
  // All four parts are needed. If one is missing the candidate is empty, so blanking a box closes
  // the ladder shown instead of leaving the old series up.
  const bool complete = !parts.root.empty() && !parts.putCall.empty() && !parts.date.empty() && !parts.strike.empty();
  const std::string candidate = complete ? JoinLadderSeries(parts) : std::string();
  // An unchanged series is skipped, which spares the feed a needless switch. Refresh passes force
  // to have the same series subscribed again.
  if (force || candidate != m_strSeries) {
    // The old subscription is ended by the name it was made with, before the new one starts.
    if (!m_strSubscribedSeries.empty()) {
      m_view.SubscribeSeries(m_strSubscribedSeries, m_strWindowKey, GetSafeHwnd(), false);
      m_strSubscribedSeries.clear();
    }
    ClearRows();
    // Unbound before the series changes, so the quantity box does not go on stepping by the old
    // option's unit if the new choice is incomplete.
    m_quantityEdit.SetSecurity(nullptr);
    m_strSeries = candidate;
    if (!m_strSeries.empty()) {
      m_view.SubscribeSeries(m_strSeries, m_strWindowKey, GetSafeHwnd(), true);
      m_strSubscribedSeries = m_strSeries;
      BuildLadder();
      BindQuantityToSeries();
      // Asked again only for a new series: each switch queries its trades.
      if (m_bTimeAndSalesLinked)
        m_view.SwitchTimeAndSales(m_strSeries, TimeAndSalesLinkId());
    }
    UpdateQuoteInfo();
  }
  UpdateTitle();
}

void COptionPointNClickLite::BindQuantityToSeries() {
  // Added first, so that the lookup on the next line can find the option's security.
  m_ticket.quotes.FindOrAddOption(m_strSeries, m_strWindowKey);
  m_quantityEdit.SetSecurity(m_ticket.quotes.FindOption(m_strSeries));
  // A link steps by its own increment, whatever the series' unit.
  if (!m_masterKey.empty())
    m_quantityEdit.m_dStep = m_view.LadderSettings().incrementQuantity;
}

void COptionPointNClickLite::SetSeries(const std::string &underlying, const std::string &optionBase,
                                       const std::string &series) {
  plat::ControlSurface &s = Surface();
  s.SetText(kUnderlying, underlying);
  OnUnderlyingChanged(underlying);
  if (optionBase.empty())
    return;
  // The roots the feed may have listed give way to the one base asked for, so the selection works
  // even when the chain has not arrived.
  s.ResetContent(kOptionBase);
  s.AddString(kOptionBase, optionBase);
  s.SelectString(kOptionBase, optionBase);
  OnOptionBaseChanged();
  const std::optional<LadderSeriesParts> parts = SplitLadderSeries(series);
  // A series that does not split, or belongs to another base, is not shown; underlying and base
  // stay selected.
  if (!parts || parts->root != optionBase)
    return;
  s.SelectString(kPutCall, parts->putCall);
  const std::string display = SymbolDateToExpirationDisplay(parts->date);
  // The index may not hold this date or strike yet. Adding the missing item lets a restored series
  // be selected at once rather than wait for the chain.
  if (OptionPointNClickLiteFind(s, kExpiration, display) < 0)
    s.AddString(kExpiration, display);
  s.SetCurSel(kExpiration, OptionPointNClickLiteFind(s, kExpiration, display));
  if (OptionPointNClickLiteFind(s, kStrike, parts->strike) < 0)
    s.AddString(kStrike, parts->strike);
  s.SetCurSel(kStrike, OptionPointNClickLiteFind(s, kStrike, parts->strike));
  // Called once the four boxes are set, so the feed is asked for the finished series and not for
  // steps on the way to it.
  SelectSeries(false);
}

void COptionPointNClickLite::SetAccount(const std::string &account) {
  // An empty account keeps the default already in the box and does not count as the trader's
  // choice.
  if (account.empty())
    return;
  Surface().SetText(kAccount, account);
  OnAccountChange();
}

void COptionPointNClickLite::UnsubscribeUnadvise() {
  BugOutLog(4, kOptionPointNClickLiteSource, __LINE__, "COptionPointNClickLite::UnsubscribeUnadvise() called");
  // Both subscriptions are ended before the names below are cleared. This method serves a change
  // of underlying as well as the window's destruction, so the controls are touched only while they
  // exist.
  if (!m_strSubscribedSeries.empty())
    m_view.SubscribeSeries(m_strSubscribedSeries, m_strWindowKey, GetSafeHwnd(), false);
  if (!m_strUnderlying.empty())
    m_view.UnsubscribeLadder(m_strUnderlying, m_strWindowKey, GetSafeHwnd());
  m_strSubscribedSeries.clear();
  m_setSubscribedBases.clear();
  if (HasSurface())
    for (int id : {kOptionBase, kStrike, kExpiration})
      Surface().ResetContent(id);
  m_strUnderlying.clear();
  m_strOptionBase.clear();
  m_strSeries.clear();
  m_vecBidRows.clear();
  m_vecOfferRows.clear();
  m_quantityEdit.SetSecurity(nullptr);
  if (HasSurface()) {
    m_bidSource.Changed();
    m_offerSource.Changed();
  }
}

void COptionPointNClickLite::Refresh() {
  const std::string underlying = m_strUnderlying;
  if (underlying.empty())
    return;
  SubscribeUnderlying();
  // Forced because the series' name has not changed; without it SelectSeries would take the ladder
  // as current and ask for nothing.
  SelectSeries(true);
}

// ---- The ladder.

void COptionPointNClickLite::BuildLadder() {
  const OptionChainFeedView *feed = m_view.LadderFeed();
  OptionChainQuote quote;
  // Without a feed, a series or a quote the status line goes blank and the rows are not touched.
  if (!feed || m_strSeries.empty() || !feed->ReadChainQuote(m_strSeries, quote)) {
    ShowStatus({.text = "", .textColour = 0, .backColour = 0, .buttonFace = true});
    return;
  }
  std::vector<LadderQuote> centres;
  centres.reserve(quote.exchanges.size());
  for (const OptionChainExchangeQuote &e : quote.exchanges)
    centres.push_back({.name = e.exchange, .bid = e.bid, .bidSize = e.bidSize, .offer = e.ask, .offerSize = e.askSize});
  const std::string account = TrimOptionOrderText(Surface().GetText(kAccount));
  std::vector<LadderOwnOrder> orders;
  int64_t position = 0;
  // Without an account the ladder shows the exchanges' quotes alone, with position 0.
  if (!account.empty()) {
    orders = m_view.OwnOrders(account, m_strSeries);
    position = m_view.Position(account, m_strSeries);
  }
  ShowStatus(LadderPositionStatus(position));
  BuildLadderRows(m_vecBidRows, m_vecOfferRows, centres, orders, m_view.LevelColours());
  // The vectors were refilled in place, so each list has to be told before it draws again.
  m_bidSource.Changed();
  m_offerSource.Changed();
}

void COptionPointNClickLite::OnAccountChange() {
  // Passed on by SendOrder, this tells the order check that the account is a choice and not just
  // the default in the box.
  m_bAccountChosen = true;
  BuildLadder();
}

void COptionPointNClickLite::UpdateQuoteInfo() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  if (m_strSeries.empty()) {
    s.SetText(kQuotePanel, "");
    return;
  }
  // Adds the option to the quote book if needed and gives the panel's first line; with no line the
  // status goes blank and the panel keeps its text.
  const std::optional<std::string> line = m_ticket.quotes.FindOrAddOption(m_strSeries, m_strWindowKey);
  if (!line) {
    ShowStatus({.text = "", .textColour = 0, .backColour = 0, .buttonFace = true});
    return;
  }
  // The greeks are priced at the middle of the underlying's quote: bid 10.00 and ask 10.20 give
  // 10.10. Without a feed or an underlying an empty quote is used.
  const OptionChainFeedView *feed = m_view.LadderFeed();
  const OptionChainUnderlyingQuote underlying =
      feed && !m_strUnderlying.empty() ? feed->ReadUnderlyingQuote(m_strUnderlying) : OptionChainUnderlyingQuote{};
  // Nothing priced shows as zeros.
  const LadderGreeks greeks =
      m_view.SeriesGreeks(m_strSeries, (underlying.bid + underlying.ask) / 2).value_or(LadderGreeks{});
  s.SetText(kQuotePanel, *line + "\n" + FormatLadderGreeks(greeks, underlying.bid, underlying.ask));
}

void COptionPointNClickLite::OnTimeAndSales() {
  if (m_strSeries.empty())
    return;
  m_view.OpenTimeAndSales(m_strSeries, TimeAndSalesLinkId());
  // From now on SelectSeries switches that window along with the ladder, and the title shows the
  // link's number.
  m_bTimeAndSalesLinked = true;
  UpdateTitle();
}

void COptionPointNClickLite::OnAlwaysOnTop() {
  const bool on = Surface().GetCheck(kAlwaysOnTop) == plat::kBstChecked;
  Surface().SetTopMost(on);
  dov::WriteIniInt(kSection, "AlwaysOnTop", on ? 1 : 0);
}

// ---- The ticket.

void COptionPointNClickLite::OnClear() {
  plat::ControlSurface &s = Surface();
  s.SetText(kPrice, "");
  s.SetText(kQuantity, "0");
  s.SelectString(kTif, "DAY");
  s.SelectString(kDestination, "DEFAULT");
  // The boxes a master link holds keep the master's terms.
  if (!m_masterKey.empty())
    return;
  const OptionOrderTicketSettings settings = m_ticket.station.TicketSettings();
  s.SetText(kAccount, settings.defaultOptionCustomer);
  // Cleared after the text is set, so that a change notice raised by setting it cannot leave the
  // flag on.
  m_bAccountChosen = false;
  s.SetText(kBranch, m_ticket.station.Branch());
  const std::string openClose = OpenCloseSetting();
  s.SetCurSel(kOpenClose, openClose.empty() ? -1 : OptionPointNClickLiteFind(s, kOpenClose, openClose));
}

void COptionPointNClickLite::OnLadderClick(bool bid, int row, int column) {
  BugOutLog(4, kOptionPointNClickLiteSource, __LINE__, "COptionPointNClickLite::%s() called",
            bid ? "OnNMClickListBid" : "OnNMClickListOffer");
  const std::vector<OptionLadderRow> &rows = bid ? m_vecBidRows : m_vecOfferRows;
  if (row < 0 || row >= static_cast<int>(rows.size()))
    return;
  // Copied: a cancel may rebuild the rows.
  const OptionLadderRow clicked = rows[static_cast<size_t>(row)];
  plat::ControlSurface &s = Surface();
  if (column >= 1 && column <= 3) {
    // The price is taken from the cell's text, so the ticket holds exactly what the ladder shows.
    s.SetText(kPrice, (bid ? m_bidSource : m_offerSource).CellText(row, 2));
    const std::string quantity = TrimOptionOrderText(s.GetText(kQuantity));
    // The initial quantity fills only an empty or zero box. A trader who typed 25 can click other
    // levels and keeps 25.
    if (quantity.empty() || quantity == "0")
      s.SetText(kQuantity, std::to_string(m_view.LadderSettings().initialQuantity));
    return;
  }
  // A click on the picture column of an own order cancels it, after a question if the settings ask
  // for one. On other rows that column does nothing.
  if (column == 0 && clicked.IsOwnOrder())
    m_view.CancelOrderByName(clicked.m_strName, m_view.LadderSettings().confirmCancel, GetSafeHwnd());
}

// SendOrder hands the window itself to BuildLadderOrderRequest; this and the forwards after it
// answer from the ticket's sends and routes.
std::string COptionPointNClickLite::DefaultOptionAccountFor(const std::string &underlying) {
  return m_ticket.sends.DefaultCustomerForSymbol(underlying);
}
std::optional<KtwCustomer> COptionPointNClickLite::FindOrAddCustomer(const std::string &account) {
  return m_ticket.sends.FindOrAddCustomer(account);
}
std::string COptionPointNClickLite::CheckRealtimePrice(const std::string &text, const std::string &side,
                                                       const std::string &series) {
  return m_ticket.sends.CheckRealtimePrice(text, side, series);
}
std::string COptionPointNClickLite::NormalizePriceText(const std::string &text) {
  return m_ticket.sends.NormalizePriceText(text);
}
char COptionPointNClickLite::AutoOpenClose(const std::string &account, const std::string &side, int32_t quantity,
                                           const std::string &series) {
  return m_ticket.sends.OpenCloseFor(account, side, quantity, series);
}
std::string COptionPointNClickLite::ResolveOptionDestination(const std::string &route, const std::string &underlying) {
  return m_ticket.routes.ResolveOptionDestination(route, underlying);
}

void COptionPointNClickLite::SendOrder(char side) {
  BugOutLog(3, kOptionPointNClickLiteSource, __LINE__, "COptionPointNClickLite::SendOrder() called");
  plat::ControlSurface &s = Surface();
  // Checked before the ticket is read, since the quote lookup and the request below are built on
  // the series.
  if (m_strSeries.empty()) {
    MessageBox(ladder_order_text::kNoSeries, "QEL", plat::kMbOk);
    return;
  }
  // A child never goes against its master's side, whatever key sent it.
  if ((side == '1' && m_masterSide.starts_with('S')) || (side == '2' && m_masterSide.starts_with('B'))) {
    BugOutLog(2, kOptionPointNClickLiteSource, __LINE__,
              "COptionPointNClickLite::SendOrder() side %c against master order '%s': not sent", side,
              m_masterKey.c_str());
    return;
  }
  LadderOrderInput input{.optionsForbidden = m_ticket.station.OptionTradingBlocked(),
                         .side = side == '1'   ? "BUY"
                                 : side == '2' ? "SL"
                                               : "",
                         .accountChosen = m_bAccountChosen,
                         .account = s.GetText(kAccount),
                         .branch = s.GetText(kBranch),
                         .quantity = WithoutSeparators(s.GetText(kQuantity)),
                         .price = s.GetText(kPrice),
                         .tif = OptionPointNClickLiteSelected(s, kTif),
                         .openClose = OptionPointNClickLiteSelected(s, kOpenClose),
                         .series = m_strSeries,
                         .underlying = m_strUnderlying,
                         .destination = s.GetText(kDestination),
                         .expirationDay = 0,
                         .trader = m_ticket.station.Sender().traderId,
                         .masterAvailable = MasterFree()};
  // Without a quote the expiration day stays 0.
  OptionChainQuote quote;
  if (const OptionChainFeedView *feed = m_view.LadderFeed(); feed && feed->ReadChainQuote(m_strSeries, quote))
    input.expirationDay = quote.day;
  NewOrderRequest request;
  LadderOrderShown shown;
  const std::optional<OptionOrderRefusal> refusal = BuildLadderOrderRequest(request, input, *this, shown);
  // The account and price are written back even after a refusal, so the trader sees the values
  // that were judged and not only those typed.
  s.SetText(kAccount, shown.account);
  s.SetText(kPrice, shown.price);
  if (refusal) {
    // The refusal says which box it wants. A kind other than these two shows none, but the focus
    // still moves and the log still gets the text.
    if (refusal->box == OptionOrderBox::kError)
      MessageBox(refusal->text, refusal->title.empty() ? "QEL" : refusal->title, kOptionPointNClickLiteErrorBox);
    else if (refusal->box == OptionOrderBox::kTicket)
      MessageBox(refusal->text, "QEL", plat::kMbOk);
    switch (refusal->focus) {
    case OptionOrderFocus::kAccount:
      s.SetFocus(kAccount);
      break;
    case OptionOrderFocus::kBranch:
      s.SetFocus(kBranch);
      break;
    case OptionOrderFocus::kQuantity:
      s.SetFocus(kQuantity);
      break;
    case OptionOrderFocus::kPrice:
      s.SetFocus(kPrice);
      break;
    default:
      break;
    }
    BugOutLog(3, kOptionPointNClickLiteSource, __LINE__, "COptionPointNClickLite::SendOrder refused: %s",
              refusal->text.c_str());
    return;
  }
  const OptionLadderSettings settings = m_view.LadderSettings();
  // Cut to seven characters at most, for the item below as well as for a child order.
  const std::string maxShow = LadderMaxShowText(settings.maxShowQuantity, request.GetQuantity()).substr(0, 7);
  const std::string routeValue = m_ticket.routes.RouteValue(request.GetRoute());
  // Copied before the items are overwritten, because the child order below needs them without the
  // max show.
  const std::string dayItem = request.GetOtherItems();
  // With items "D" and a max show of 10 the text becomes "D M-10", and the route's item is added
  // after that.
  request.SetOtherItems(AppendLadderRouteItem(maxShow.empty() ? dayItem : dayItem + " M-" + maxShow, routeValue));
  // Asked once the items are complete, so the question is about the request as it will be sent.
  if (m_ticket.station.TicketSettings().confirmTransmit && !m_ticket.sends.ConfirmTransmit(request))
    return;
  // Happens before the send, so a symbol joins the history and the box even if the order then
  // fails.
  if (OptionPointNClickLiteFind(s, kUnderlying, m_strUnderlying) < 0) {
    m_ticket.sends.AddToSymbolHistory(m_strUnderlying);
    s.AddString(kUnderlying, m_strUnderlying);
  }
  if (!m_masterKey.empty()) {
    // The child carries its max show as an item of its own.
    SendMasterChild(request, maxShow, AppendLadderRouteItem(dayItem, routeValue));
    // Brings the quantity box and the spin's range back in line with the master's figures,
    // whatever became of the child.
    ApplyMasterQuantity();
    return;
  }
  // Only an order that went out adds its account to the remembered choices.
  if (m_ticket.sends.SendNewOrder(request, {.route = request.GetRoute(), .rateLimitFlag = 1}))
    m_ticket.sends.AddCustomerChoice(request.GetCustomer());
}

// ---- The master link.

std::optional<int32_t> COptionPointNClickLite::MasterFree() const {
  // No value means no link and so no limit. A linked window whose master cannot be found answers 0
  // instead, so a lost master is not mistaken for an unlimited one.
  if (m_masterKey.empty())
    return std::nullopt;
  const std::optional<StockPncMasterFacts> master = m_masters ? m_masters->FindMaster(m_masterKey) : std::nullopt;
  return master ? master->Unworked() : 0;
}

void COptionPointNClickLite::ApplyMasterQuantity() {
  const std::optional<StockPncMasterFacts> master =
      m_masters && !m_masterKey.empty() ? m_masters->FindMaster(m_masterKey) : std::nullopt;
  // A master that is gone leaves the quantity and the spin's range as they were.
  if (!master || !HasSurface())
    return;
  const OptionLadderSettings settings = m_view.LadderSettings();
  const LadderLinkQuantity link =
      LadderLinkedQuantity(master->available, master->openOnClose, master->openOnOpen, settings.initialQuantity);
  // The spin never offers more than the master has free.
  m_quantitySpin.SetRange(0, link.available);
  m_quantityEdit.m_dStep = settings.incrementQuantity;
  plat::ControlSurface &s = Surface();
  s.SetText(kQuantity, std::to_string(link.quantity));
  // The whole text is selected and focused, so the next digits typed replace the proposed
  // quantity.
  s.SetSel(kQuantity, 0, -1);
  s.SetFocus(kQuantity);
}

bool COptionPointNClickLite::SendMasterChild(const NewOrderRequest &request, const std::string &maxShow,
                                             const std::string &items) {
  // Without masters or a link nothing is sent and the answer is false.
  if (!m_masters || m_masterKey.empty())
    return false;
  NewOrderRequest priced = request;
  const NewOrderRequestFields &fields = request.Fields();
  SlaveOrderParams params;
  // Only the order's terms are copied. Side, series and account are left out, and the child is
  // tied to its master by the key passed to SendChild.
  params.quantity = request.GetQuantity();
  params.priceText = priced.GetPriceText();
  params.route = request.GetRoute();
  params.primaryExchange = OptionPointNClickLiteField(fields.primaryExchange);
  params.boothId = OptionPointNClickLiteField(fields.boothId);
  params.routingCode = OptionPointNClickLiteField(fields.routingCode);
  params.boothMessage = std::string();
  params.deliverTo = OptionPointNClickLiteField(fields.deliverTo);
  params.extraPrefix = std::string();
  params.timeInForce = request.GetTimeInForce();
  params.maxShow = maxShow;
  params.discretion = std::string();
  params.peg = std::string();
  params.noRouteAway = m_view.LadderSettings().routeAwayByDefault;
  // These items come without the M- entry, since the max show already travels in its own field.
  params.freeText = items;
  BugOutLog(2, kOptionPointNClickLiteSource, __LINE__,
            "COptionPointNClickLite::SendOrder() sending slave order: %s %i %s @ %s", m_masterSide.c_str(),
            params.quantity, m_strSeries.c_str(), params.priceText->c_str());
  return m_masters->SendChild(m_masterKey, params);
}

void COptionPointNClickLite::SetLinkToMasterOrder(const std::string &masterKey) {
  BugOutLog(3, kOptionPointNClickLiteSource, __LINE__, "COptionPointNClickLite::SetLinkToMasterOrder() called");
  if (!HasSurface())
    return;
  const std::optional<StockPncMasterFacts> master =
      m_masters && !masterKey.empty() ? m_masters->FindMaster(masterKey) : std::nullopt;
  // An unknown or empty key is logged and leaves the window as it was, unlinked and with its boxes
  // enabled.
  if (!master) {
    BugOutLog(1, kOptionPointNClickLiteSource, __LINE__,
              "COptionPointNClickLite::SetLinkToMasterOrder('%s') no such master: not linked", masterKey.c_str());
    return;
  }
  // Set before the ticket is changed, because ApplyMasterQuantity, further down, finds the master
  // by this key.
  m_masterKey = masterKey;
  m_masterSide = master->side;
  plat::ControlSurface &s = Surface();
  DropMasterRoutes(s, kDestination, [&](const std::string &name) {
    return m_ticket.routes.ResolveOptionDestination(name, master->symbol);
  });
  m_linkText = fmt::sprintf("Linked to Master %s", master->name);
  // The position has not changed; the stored status is shown again so that the link text appears
  // beside it.
  ShowStatus(m_status);
  // Only the button on the master's side stays usable. SendOrder tests the side as well, so a call
  // that does not come from a button is held to the same rule.
  if (master->side.starts_with('B'))
    s.Enable(kSell, false);
  else if (master->side.starts_with('S'))
    s.Enable(kBuy, false);
  ShowMasterAccount(s, kAccount, master->account);
  s.Enable(kAccount, false);
  m_bAccountChosen = true;
  s.SetText(kBranch, master->branch);
  s.Enable(kBranch, false);
  // 'O' and 'C' become the box's item texts; another letter leaves the box without a selection
  // before it is disabled.
  const std::string openClose = master->openClose == 'O' ? "OPEN" : master->openClose == 'C' ? "CLOSE" : "";
  s.SetCurSel(kOpenClose, openClose.empty() ? -1 : OptionPointNClickLiteFind(s, kOpenClose, openClose));
  s.Enable(kOpenClose, false);
  s.SetText(kPrice, master->priceText);
  // The series pickers are locked as well, so a linked window cannot be moved to another option.
  for (const int id : {kUnderlying, kOptionBase, kExpiration, kStrike, kPutCall})
    s.Enable(id, false);
  // The rows and the position are the master's account's now.
  BuildLadder();
  // Comes last because it puts the focus in the quantity box, ready for the trader.
  ApplyMasterQuantity();
}

void COptionPointNClickLite::CancelFirstOwn(const std::vector<OptionLadderRow> &rows, const char *nothing) {
  // The first own row counts as the best order, so this relies on the order in which
  // BuildLadderRows lists the rows.
  const std::optional<std::string> name = FirstOwnOrderRow(rows);
  if (!name) {
    // The text is passed as an argument to "%s" and not as the format, so a percent sign in it
    // would do no harm.
    BugOutLog(1, kOptionPointNClickLiteSource, __LINE__, "%s", nothing);
    return;
  }
  m_view.CancelOrderByName(*name, m_view.LadderSettings().confirmCancel, GetSafeHwnd());
}

void COptionPointNClickLite::CancelBestBid() {
  CancelFirstOwn(m_vecBidRows, "COptionPointNClickLite::CancelBestBid: Nothing to cancel");
}

void COptionPointNClickLite::CancelBestAsk() {
  CancelFirstOwn(m_vecOfferRows, "COptionPointNClickLite::CancelBestAsk: Nothing to cancel");
}

void COptionPointNClickLite::OnCancelAll() {
  // One question covers all the orders. The cancels below pass false, so the trader is not asked
  // again for each.
  if (m_view.LadderSettings().confirmCancel &&
      MessageBox(ladder_order_text::kConfirmCancelAll, "Confirm",
                 plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbSystemModal) != plat::kIdYes)
    return;
  // The names first: a cancel may rebuild the rows.
  const std::vector<std::string> names = AllOwnOrderRows(m_vecBidRows, m_vecOfferRows);
  for (const std::string &name : names)
    m_view.CancelOrderByName(name, false, GetSafeHwnd());
  // The number reported is that of the orders asked to cancel, 0 included; it is not a count of
  // cancels confirmed.
  MessageBox(LadderCancelReport(static_cast<int>(names.size())), "QEL", plat::kMbOk);
}

// ---- Settings.

void COptionPointNClickLite::SaveSettings() {
  // Underlying, base and series are kept with the window's place; the account, quantity and price
  // on the ticket are not.
  const std::string section = OptionPointNClickLiteSection(m_strWindowKey);
  SaveWindowPlacement(section);
  dov::WriteIniString(section, "Underlying", m_strUnderlying);
  dov::WriteIniString(section, "OptionBase", m_strOptionBase);
  dov::WriteIniString(section, "SelectedSeries", m_strSeries);
}

void COptionPointNClickLite::LoadSettings(const std::string &path) {
  const std::string section = OptionPointNClickLiteSection(m_strWindowKey);
  LoadWindowPlacement(section, path);
  const LadderWindowSeries saved = ReadLadderWindowSeries(OptionPointNClickLiteRead(path, section, "Underlying"),
                                                          OptionPointNClickLiteRead(path, section, "OptionBase"),
                                                          OptionPointNClickLiteRead(path, section, "SelectedSeries"));
  // Uses the same path as a ladder opened by request, so a saved series shows even before its
  // chain has come in.
  SetSeries(saved.underlying, saved.optionBase, saved.series);
  ShowWindow(plat::kSwShowNormal);
}

// ---- The set.

COptionPointNClickLiteSet::~COptionPointNClickLiteSet() { CloseAll(); }

COptionPointNClickLite *COptionPointNClickLiteSet::FindByKey(const std::string &key) const {
  for (COptionPointNClickLite *w : m_windows)
    if (w->WindowKey() == key)
      return w;
  return nullptr;
}

COptionPointNClickLite *COptionPointNClickLiteSet::Open(plat::WindowServices &services, OptionLadderView &view,
                                                        OptionOrderTicketView &ticket, const std::string &key,
                                                        const std::string &path) {
  const std::string limitText = dov::GetIniString(COptionPointNClickLite::kSection, "MaxWindows", "");
  // The limit as read is what counts below; an empty entry is then written out with the value in
  // use, where the trader can find and edit it.
  const int limit = ReadLadderMaxWindows(limitText);
  // The limit shows in the file; a refused value stays there as written.
  if (limitText.empty())
    dov::WriteIniInt(COptionPointNClickLite::kSection, "MaxWindows", limit);
  std::vector<std::string> open;
  for (const COptionPointNClickLite *w : m_windows)
    open.push_back(w->WindowKey());
  // An empty key asks for a new one, a filled key for that very window. No value means that no
  // window may be opened for it.
  const std::optional<std::string> chosen = NextLadderWindowKey(key, open, limit);
  if (!chosen) {
    // Only a trader's own request gets the message; a restore that meets the limit passes quietly,
    // so there is not one box per window.
    if (key.empty())
      services.prompt().MessageBox(0, "Maximum number of Option PointNClick Lite windows already open", "QEL",
                                   plat::kMbOk);
    return nullptr;
  }
  // Owned by its window once made; the runner deletes one whose window
  // cannot be made, so the list takes it only then.
  auto *window = new COptionPointNClickLite(services, view, RolesOf(ticket), this, *chosen);
  window->SetAutoDelete(true);
  // Must come before Create, since OnInitDialog may link to a master and looks it up there.
  window->SetMasters(m_masters);
  if (!window->Create(0)) {
    BugOutLog(1, kOptionPointNClickLiteSource, __LINE__, "COptionPointNClickLite: window %s not made", chosen->c_str());
    return nullptr;
  }
  m_windows.push_back(window);
  // Only a window opened under a given key has saved values to load; a new one starts blank.
  if (!key.empty())
    window->LoadSettings(path);
  window->SetRestoring(false);
  Save();
  return window;
}

void COptionPointNClickLiteSet::Restore(plat::WindowServices &services, OptionLadderView &view,
                                        OptionOrderTicketView &ticket, const std::string &path) {
  std::vector<std::string> open;
  for (const COptionPointNClickLite *w : m_windows)
    open.push_back(w->WindowKey());
  // Read in full before the first window opens, because Open ends in Save, which rewrites this
  // same entry with just the windows open so far.
  const std::string saved = OptionPointNClickLiteRead(path, COptionPointNClickLite::kSection, "WindowsToRestore");
  for (const std::string &key : ParseLadderRestoreList(saved, open))
    Open(services, view, ticket, key, path);
}

void COptionPointNClickLiteSet::Save() {
  std::vector<std::string> keys;
  for (COptionPointNClickLite *w : m_windows) {
    // Each window's own section is written together with the list, so a key on the list has values
    // to go with it.
    w->SaveSettings();
    keys.push_back(w->WindowKey());
  }
  dov::WriteIniString(COptionPointNClickLite::kSection, "WindowsToRestore", JoinLadderRestoreList(keys));
}

int COptionPointNClickLiteSet::CountWindowsForSymbol(const std::string &symbol) const {
  // Without this test an empty symbol would match ladders that have no underlying, base or series
  // yet.
  if (symbol.empty())
    return 0;
  return static_cast<int>(std::count_if(m_windows.begin(), m_windows.end(), [&](const COptionPointNClickLite *w) {
    return w->Underlying() == symbol || w->OptionBase() == symbol || w->Series() == symbol;
  }));
}

void COptionPointNClickLiteSet::RefreshAll() {
  // Walks a copy of the list, so the loop stays valid if a window leaves the set in the meantime.
  for (COptionPointNClickLite *w : std::vector<COptionPointNClickLite *>(m_windows))
    w->Refresh();
}

void COptionPointNClickLiteSet::RebuildForAccount(const std::string &account) {
  for (COptionPointNClickLite *w : std::vector<COptionPointNClickLite *>(m_windows))
    if (TrimOptionOrderText(w->AccountText()) == account)
      w->BuildLadder();
}

void COptionPointNClickLiteSet::AddRoute(const std::string &route) {
  for (COptionPointNClickLite *w : m_windows)
    w->AddRoute(route);
}

void COptionPointNClickLiteSet::ReloadHotKeyButtons() {
  for (COptionPointNClickLite *w : m_windows)
    w->ReloadHotKeyButtons();
}

// Removing a window that is no longer listed changes nothing, which is why both PostNcDestroy and
// CloseAll may call it.
void COptionPointNClickLiteSet::Remove(COptionPointNClickLite *window) { std::erase(m_windows, window); }

void COptionPointNClickLiteSet::CloseAll() {
  while (!m_windows.empty()) {
    COptionPointNClickLite *w = m_windows.front();
    // The window may be deleted by the time this returns. Remove then uses the pointer only as a
    // value to compare, and calling it here makes sure the list shrinks and the loop ends.
    w->CloseForDocument();
    Remove(w);
  }
}

// ---- Opening by kind.

namespace {

// The layout's operations: the open ladders counted or saved (they write
// their own list), and the ladders listed in the file reopened.
WindowAnswer<std::vector<NoLayoutEntry>> OptionPointNClickLiteLayout(WindowContext &context,
                                                                     const LayoutRequest<NoLayoutEntry> &request) {
  OptionLadderView *view = context.Find<OptionLadderView>();
  OptionOrderTicketView *ticket = context.Find<OptionOrderTicketView>();
  COptionPointNClickLiteSet *set = context.Find<COptionPointNClickLiteSet>();
  // If one of the three is missing the answer is the empty one, not opened.
  if (!view || !ticket || !set)
    return {};
  if (std::holds_alternative<LayoutOpenWindows>(request))
    return {.opened = true, .code = static_cast<int>(set->size())};
  if (std::holds_alternative<LayoutSave>(request)) {
    set->Save();
    // Here opened tells whether at least one ladder is open, and code how many were saved.
    return {.opened = !set->Windows().empty(), .code = static_cast<int>(set->size())};
  }
  const auto *reopen = std::get_if<LayoutReopen>(&request);
  if (!reopen || reopen->file.empty())
    return {};
  const size_t before = set->size();
  set->Restore(context.services, *view, *ticket, reopen->file);
  // Counts as opened only if the restore added a window. With 2 open before and 3 after, the
  // answer is true with code 3; if the file lists nothing new it is false with code 2.
  return {.opened = set->size() > before, .code = static_cast<int>(set->size())};
}

// A ladder of the series asked for; nothing makes an empty ladder.
WindowAnswer<> OpenOptionPointNClickLiteKind(WindowContext &context,
                                             const std::variant<NoWindowRecord, OptionLadderOpen> &request) {
  OptionLadderView *view = context.Find<OptionLadderView>();
  OptionOrderTicketView *ticket = context.Find<OptionOrderTicketView>();
  COptionPointNClickLiteSet *set = context.Find<COptionPointNClickLiteSet>();
  if (!view || !ticket || !set)
    return {};
  // The empty key makes this a new window, counted against the limit; a null result means that the
  // limit was reached or the window could not be made.
  COptionPointNClickLite *window = set->Open(context.services, *view, *ticket, {});
  if (!window)
    return {};
  if (const OptionLadderOpen *show = std::get_if<OptionLadderOpen>(&request)) {
    window->SetSeries(show->underlying, show->optionBase, show->series);
    window->SetAccount(show->account);
    // Linked last, so that the master's account replaces the one just set and the series is chosen
    // before its boxes are locked.
    if (!show->masterKey.empty())
      window->SetLinkToMasterOrder(show->masterKey);
  }
  window->ShowWindow(plat::kSwShowNormal);
  return {.opened = true};
}

} // namespace

void RegisterOptionPointNClickLiteWindow(WindowKinds &kinds) {
  kinds.Add(kOptionPointNClickLiteKind,
            {.open = &OpenOptionPointNClickLiteKind,
             .needs = NeedsViews<OptionLadderView, OptionOrderTicketView, COptionPointNClickLiteSet>(),
             .notify =
                 [](WindowContext &context, WindowNote note, const std::string &) {
                   // The option feed subscribed again: every ladder asks for its
                   // underlying and series again.
                   if (note != WindowNote::kOptionQuotesRenewed)
                     return;
                   if (COptionPointNClickLiteSet *set = context.Find<COptionPointNClickLiteSet>())
                     set->RefreshAll();
                 },
             .shows =
                 [](WindowContext &context, const std::string &symbol) {
                   const auto *open = context.Find<COptionPointNClickLiteSet>();
                   // Finds the set without demanding it: where none exists, no ladder shows the
                   // symbol.
                   return open && open->CountWindowsForSymbol(symbol) > 0;
                 },
             .layout = LayoutRow(kOptionPointNClickLiteLayout, &OptionPointNClickLiteLayout)});
}

} // namespace qel
