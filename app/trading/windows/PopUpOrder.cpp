#include "app/trading/windows/PopUpOrder.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kPopUpOrderSource = "PopUpOrder.cpp";
constexpr TextSettingRow kPopUpOrderPlaceRow = TextRow("PointNClick", "NewOrder", "");
constexpr NumberSettingRow kPopUpOrderExtraRow = FlagRow("Input", "ShowExtraCustomerField", "1");

// The controls Enter sends from.
constexpr int kPopUpOrderEnterSends[] = {
    StockPncTicketPane::kCover,    StockPncTicketPane::kShort, StockPncTicketPane::kExempt,
    StockPncTicketPane::kQuantity, StockPncTicketPane::kPrice, StockPncTicketPane::kSend,
    StockPncTicketPane::kMaxShow,  StockPncTicketPane::kRoute, StockPncTicketPane::kNoRouteAway,
};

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
    : plat::CDialogModel(services, Template()), m_view(view), m_owner(std::move(owner)), m_last(last) {
  m_ticket = std::make_unique<StockPncTicketPane>(
      *this, m_view,
      StockPncTicketPane::Host{.symbolControl = 0,
                               .controls = &Template(),
                               .symbol = [this] { return m_owner.symbol ? m_owner.symbol() : std::string(); },
                               .accountChanged = {}});
  m_ticket->Bind([this](int id, std::function<void()> handler, int code) { OnCommand(id, std::move(handler), code); });
  // The pop-up's own Send: the owner's fields first, and it hides after.
  OnCommand(StockPncTicketPane::kSend, [this] { OnButtonSend(); });
}

CPopUpOrder::~CPopUpOrder() = default;

bool CPopUpOrder::OnInitDialog() {
  plat::CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  m_ticket->OnInitDialog();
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
  m_ticket->PrefillFromOrder(order);
  // The owner's account and branch stand over the order's.
  TakeOwnerFields();
  ShowWindow(plat::kSwShow);
}

StockTicketSendResult CPopUpOrder::OnButtonSend() {
  TakeOwnerFields();
  const StockTicketSendResult result = m_ticket->OnButtonSendOrder();
  if (result.end == StockTicketSendEnd::kSent && Surface().GetCheck(kScale) != 1)
    ShowWindow(plat::kSwHide);
  return result;
}

void CPopUpOrder::RememberPlace() {
  if (!Surface().IsWindowVisible())
    return;
  const plat::Rect rect = Surface().GetWindowRect();
  PopUpOrderPlace &last = m_last;
  last = PopUpOrderPlace{.left = rect.left, .top = rect.top};
  WritePopUpOrderPlace(last);
}

bool CPopUpOrder::PreTranslateMessage(const plat::KeyMessage &message) {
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
