#include "app/trading/windows/PopUpOrder.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/trading/hotkeys/HotKeyCommands.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kPopUpOrderSource = "PopUpOrder.cpp";
constexpr TextSettingRow kPopUpOrderPlaceRow = TextRow("PointNClick", "NewOrder", "");
constexpr NumberSettingRow kPopUpOrderExtraRow = FlagRow("Input", "ShowExtraCustomerField", "1");
constexpr NumberSettingRow kPopUpOrderScaleRow = FlagRow("PointNClick", "ScaleOrder", "0");
constexpr NumberSettingRow kPopUpOrderOrBetterRow =
    NumberRow("PointNClick", "DefaultToOrBetter", "0", INT32_MIN, INT32_MAX);
constexpr NumberSettingRow kPopUpOrderInitialQuantityRow =
    NumberRow("PointNClick", "InitialQuantity", "500", 0, INT32_MAX);

// The controls Enter sends from.
constexpr int kPopUpOrderEnterSends[] = {
    StockPncTicketPane::kCover,    StockPncTicketPane::kShort, StockPncTicketPane::kExempt,
    StockPncTicketPane::kQuantity, StockPncTicketPane::kPrice, StockPncTicketPane::kSend,
    StockPncTicketPane::kMaxShow,  StockPncTicketPane::kRoute, StockPncTicketPane::kNoRouteAway,
};

// Whether the hot-key table names the key (letters, digits, F1 to F12).
bool HasHotKeyName(int virtualKey) {
  const auto &table = HotKeyAccelerators();
  return std::any_of(table.begin(), table.end(),
                     [virtualKey](const HotKeyCommand &command) { return command.virtualKey == virtualKey; });
}

} // namespace

std::optional<PopUpOrderPlace> ReadPopUpOrderPlace(const std::string &text) {
  // "left,top," : two whole numbers, each followed by a comma.
  const std::vector<std::string> parts = SplitText(text, ",", true);
  if (parts.size() < 2) {
    BugOutLog(1, kPopUpOrderSource, __LINE__, "CPopUpOrder \"NewOrder\" is not \"left,top,\": %s", text.c_str());
    return std::nullopt;
  }
  const dov::NumberOr<int32_t> left = dov::ReadInt32(TrimmedCopy(parts[0]), "NewOrder left");
  const dov::NumberOr<int32_t> top = dov::ReadInt32(TrimmedCopy(parts[1]), "NewOrder top");
  if (!left || !top) {
    BugOutLog(1, kPopUpOrderSource, __LINE__, "CPopUpOrder %s",
              (!left ? left.error() : top.error()).Describe().c_str());
    return std::nullopt;
  }
  return PopUpOrderPlace{.left = *left, .top = *top};
}

void WritePopUpOrderPlace(const PopUpOrderPlace &place) {
  const std::string text = std::to_string(place.left) + "," + std::to_string(place.top) + ",";
  if (ReadSetting(kPopUpOrderPlaceRow) != text)
    WriteSetting(kPopUpOrderPlaceRow, text);
}

CPopUpOrder::CPopUpOrder(plat::WindowServices &services, StockPncTicketView *view, Owner owner, PopUpOrderPlace &last)
    : plat::CDialogModel(services, Template()), m_view(view), m_owner(std::move(owner)), m_last(last),
      m_quantitySpin(services, "Quantity") {
  m_ticket = std::make_unique<StockPncTicketPane>(
      *this, m_view,
      StockPncTicketPane::Host{.symbolControl = 0,
                               .controls = &Template(),
                               .symbol = [this] { return m_owner.symbol ? m_owner.symbol() : std::string(); },
                               .accountChanged = {},
                               .popUp = true,
                               .ownerMaster = [this] { return m_owner.master ? m_owner.master() : std::nullopt; }});
  m_ticket->Bind([this](int id, std::function<void()> handler, int code) { OnCommand(id, std::move(handler), code); });
  // The pop-up's own Send: the owner's fields first, and it hides after.
  OnCommand(StockPncTicketPane::kSend, [this] { OnButtonSend(); });
  // The click quantity and its edited flag are the owner's.
  OnCommand(
      StockPncTicketPane::kQuantity, [this] { OnQuantityKillFocus(); }, plat::kEnKillFocus);
}

CPopUpOrder::~CPopUpOrder() = default;

bool CPopUpOrder::OnInitDialog() {
  plat::CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  m_ticket->OnInitDialog();
  m_quantitySpin.Attach(*this, kQuantitySpin);
  // The ticket's boxes in the small bold face, "P / D" and the NASDAQ labels
  // in the plain one (7 points at 96 dots per inch).
  using Pane = StockPncTicketPane;
  const plat::FontSpec bold{.face = "Small Fonts", .height = 9, .bold = true, .italic = false, .underline = false};
  const plat::FontSpec plain{.face = "Small Fonts", .height = 9, .bold = false, .italic = false, .underline = false};
  for (int id : std::initializer_list<int>{Pane::kShort, Pane::kExempt, Pane::kCover, Pane::kLocated, Pane::kBooth,
                                           Pane::kNoRouteAway, Pane::kOrBetter, Pane::kTimeInForce, kScale,
                                           Pane::kNasdaqImbalanceOnly, Pane::kNyseImbalanceOnly, Pane::kDriver,
                                           Pane::kSystemHours, Pane::kPrincipalTrade, Pane::kAnonymous})
    s.SetFont(id, bold);
  s.SetCurSel(Pane::kTimeInForce, 0);
  for (int id : std::initializer_list<int>{kPegDiscretion, Pane::kNasdaqCrossLabel, Pane::kNasdaqRouteLabel})
    s.SetFont(id, plain);
  s.Show(StockPncTicketPane::kExtra, ReadSetting(kPopUpOrderExtraRow) != 0);
  s.SetBackColor(plat::Rgb(192, 192, 192));
  // The first pop-up of the run takes the stored place; a stored text that
  // is no place makes the pop-up's own place the last one.
  PopUpOrderPlace &last = m_last;
  if (!last.Known()) {
    const std::string stored = TrimmedCopy(ReadSetting(kPopUpOrderPlaceRow));
    if (!stored.empty()) {
      if (const std::optional<PopUpOrderPlace> read = ReadPopUpOrderPlace(stored)) {
        last = *read;
      } else {
        const plat::Rect own = s.GetWindowRect();
        last = PopUpOrderPlace{.left = own.left, .top = own.top};
      }
    }
  }
  return true;
}

void CPopUpOrder::OnCancel() { ShowWindow(plat::kSwHide); }

void CPopUpOrder::TakeOwnerFields() {
  plat::ControlSurface &s = Surface();
  s.SetText(StockPncTicketPane::kAccount, m_owner.account ? m_owner.account() : std::string());
  s.SetText(StockPncTicketPane::kBranch, m_owner.branch ? m_owner.branch() : std::string());
}

void CPopUpOrder::FillTicket(const StockTicketPrefill &order) {
  plat::ControlSurface &s = Surface();
  StockPncTicketPane &ticket = *m_ticket;
  ticket.PrefillFromOrder(order);
  s.SetTitle(m_owner.symbol ? m_owner.symbol() : std::string());

  // The side: a linked owner trades its master's side and keeps the
  // description the master gave it.
  const std::optional<StockPncMasterFacts> master = m_owner.master ? m_owner.master() : std::nullopt;
  char side = GetFixSideCode((master ? master->side : order.sideText).c_str());
  s.Enable(StockPncTicketPane::kExtra, !master);
  const StockTicketSideGroup group = SideGroupOf(side);
  if (group == StockTicketSideGroup::kSell && !order.sourceOrder && !master)
    side = m_owner.defaultShort && m_owner.defaultShort() ? '5' : '2';
  ticket.SetSide(side, false);
  // Only the side group's own boxes are offered: a buy may cover, a sell
  // may go short or short exempt.
  if (group == StockTicketSideGroup::kBuy) {
    const bool cover = (m_owner.defaultCover && m_owner.defaultCover()) ||
                       (master && master->sideDescription.find("COVER") != std::string::npos);
    s.Show(StockPncTicketPane::kCover, true);
    s.SetCheck(StockPncTicketPane::kCover, cover ? 1 : 0);
    for (int id : {StockPncTicketPane::kShort, StockPncTicketPane::kExempt}) {
      s.SetCheck(id, 0);
      s.Show(id, false);
    }
  } else if (group == StockTicketSideGroup::kSell) {
    s.SetCheck(StockPncTicketPane::kCover, 0);
    s.Show(StockPncTicketPane::kCover, false);
    s.Show(StockPncTicketPane::kShort, true);
    s.Show(StockPncTicketPane::kExempt, true);
    s.SetCheck(StockPncTicketPane::kShort, side == '5' ? 1 : 0);
    s.SetCheck(StockPncTicketPane::kExempt, side == '6' ? 1 : 0);
  }
  s.SetCheck(kScale, ReadSetting(kPopUpOrderScaleRow) != 0 ? 1 : 0);

  // The quantity: the fill's (an order's own, even 0, which the checks then
  // refuse), else the initial one; never more than the master has free.
  int32_t quantity =
      order.quantity > 0 || order.sourceOrder ? order.quantity : ReadSetting(kPopUpOrderInitialQuantityRow);
  if (m_owner.clickQuantity)
    m_owner.clickQuantity(quantity);
  if (master) {
    quantity = std::min(quantity, master->Unworked());
    m_quantitySpin.SetRange(0, master->Unworked());
  } else {
    m_quantitySpin.SetRange(-1, -1);
  }
  s.SetText(StockPncTicketPane::kQuantity, std::to_string(quantity));

  // The route's options start over.
  s.SetCheck(StockPncTicketPane::kHidden, 0);
  ticket.OnHidden();
  s.SetText(StockPncTicketPane::kMaxShow, "0");
  s.SetText(kMinQuantity, "0");
  ticket.OnHidden();
  s.SetCheck(kPegDiscretion, 0);
  ticket.OnPegDiscretion();
  s.SetCheck(StockPncTicketPane::kOrBetter, ReadSetting(kPopUpOrderOrBetterRow) > 0 ? 1 : 0);
  for (int id : {StockPncTicketPane::kBooth, StockPncTicketPane::kNoRouteAway, StockPncTicketPane::kDriver})
    s.SetCheck(id, 0);

  FillRoutes(order.routeName, master);
  s.SetText(StockPncTicketPane::kExtra, "");
  ticket.FillStrategyTemplates();
  ticket.OnRouteChanged();
  ticket.TakeMinQuantity(order);
  if (order.quantity > 0) {
    s.SetFocus(StockPncTicketPane::kQuantity);
    s.SetSel(StockPncTicketPane::kQuantity, 0, -1);
  }
  // The owner's account and branch stand over the order's, also for the
  // short sale's locate.
  TakeOwnerFields();
  ticket.UpdateLocateControls(false);
  ShowWindow(plat::kSwShow);
}

void CPopUpOrder::FillRoutes(const std::string &route, const std::optional<StockPncMasterFacts> &master) {
  plat::ControlSurface &s = Surface();
  s.ResetContent(StockPncTicketPane::kRoute);
  std::vector<std::string> names = m_view ? m_view->RouteNames() : std::vector<std::string>{};
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  StockPncMasterView *masters = m_view ? m_view->Masters() : nullptr;
  int chosen = -1, fallback = -1;
  for (const std::string &name : names) {
    if (name.empty())
      continue;
    // A master's children never go to another master.
    if (master && (RouteEndsWith(name, "MASTER") ||
                   (name != StockPncTicketPane::kDefaultRoute && masters &&
                    RouteEndsWith(masters->ResolveChildDestination(name, master->symbol), "MASTER"))))
      continue;
    const int index = s.AddString(StockPncTicketPane::kRoute, name);
    if (name == route)
      chosen = index;
    if (name == StockPncTicketPane::kDefaultRoute)
      fallback = index;
  }
  s.SetCurSel(StockPncTicketPane::kRoute, chosen >= 0 ? chosen : fallback);
}

StockTicketSendResult CPopUpOrder::OnButtonSend() {
  TakeOwnerFields();
  const StockTicketSendResult result = m_ticket->OnButtonSendOrder();
  // A master's child is done with once its questions are answered, sent or
  // not.
  const bool done = result.end == StockTicketSendEnd::kSent || result.childAnswered;
  if (done && HasSurface() && Surface().GetCheck(kScale) != 1)
    ShowWindow(plat::kSwHide);
  return result;
}

void CPopUpOrder::UpdateLocateControls() {
  if (!HasSurface())
    return;
  TakeOwnerFields();
  m_ticket->UpdateLocateControls(false);
}

void CPopUpOrder::RememberPlace() {
  if (!Surface().IsWindowVisible())
    return;
  const plat::Rect rect = Surface().GetWindowRect();
  PopUpOrderPlace &last = m_last;
  last = PopUpOrderPlace{.left = rect.left, .top = rect.top};
  WritePopUpOrderPlace(last);
}

void CPopUpOrder::OnQuantityKillFocus() {
  if (m_owner.quantityTyped && Surface().IsWindowVisible())
    m_owner.quantityTyped(Surface().GetText(StockPncTicketPane::kQuantity));
}

bool CPopUpOrder::PreTranslateMessage(const plat::KeyMessage &message) {
  // A key the hot keys have a name for is the owner's first. The owner may
  // close itself, and this ticket with it: a copy makes the call, and
  // nothing of this ticket is touched once the owner took the key.
  if (m_owner.keys && HasHotKeyName(message.virtual_key)) {
    const std::function<bool(const plat::KeyMessage &)> keys = m_owner.keys;
    if (keys(message))
      return true;
  }
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkReturn) {
    const int *end = std::end(kPopUpOrderEnterSends);
    if (std::find(std::begin(kPopUpOrderEnterSends), end, message.control_id) != end) {
      OnButtonSend();
      return true;
    }
  }
  return m_ticket->PreTranslateMessage(message) || plat::CDialogModel::PreTranslateMessage(message);
}

} // namespace qel
