// The stock point-and-click ticket's broker algorithm panel: shown for the
// broker destinations ("LIQUID", "DARK1", "CSCROSS", "MLMEX") and the
// foreign exchanges, with the algorithm and aggressiveness lists of the
// destination, start and end times, volume percentages and a trigger.
#include <vector>

#include "app/foundation/TextUtil.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/trading/windows/StockTicketRequest.h"

namespace qel {

namespace {

// The lists of the destinations whose algorithms this ticket offers (the
// named brokers' and any foreign exchange's), from the tickets' one table;
// none for others.
const TicketAlgorithmLists *StockPncAlgoListsFor(const std::string &destination, bool foreignExchange) {
  // The named brokers are tested first, so each gets its own lists whatever foreignExchange says.
  // Null is left for a destination that is neither, and UpdateAlgoPanel reads null as "no panel".
  if (destination == "LIQUID" || destination == "DARK1" || destination == "CSCROSS" || destination == "MLMEX")
    return &TicketAlgorithmListsFor(destination);
  // Any other destination reads as a foreign exchange's lists.
  return foreignExchange ? &TicketAlgorithmListsFor(std::string()) : nullptr;
}

// UpdateAlgoPanel shows and hides these as one. Every control in AddAlgoControls starts hidden, so
// one added there but not here would never be shown by that loop.
constexpr int kStockPncAlgoPanel[] = {
    StockPncTicketPane::kAlgorithmLabel, StockPncTicketPane::kAlgorithm,      StockPncTicketPane::kStartTime,
    StockPncTicketPane::kStartPicker,    StockPncTicketPane::kEndTime,        StockPncTicketPane::kEndPicker,
    StockPncTicketPane::kNextDay,        StockPncTicketPane::kMinVolumeLabel, StockPncTicketPane::kMinVolume,
    StockPncTicketPane::kMaxVolumeLabel, StockPncTicketPane::kMaxVolume,      StockPncTicketPane::kAggressivenessLabel,
    StockPncTicketPane::kAggressiveness, StockPncTicketPane::kTriggerLabel,   StockPncTicketPane::kTrigger,
};

// The match is exact, case included, and covers the whole item text.
bool StockPncAlgoHolds(const plat::ControlSurface &s, int id, const std::string &marker) {
  for (int i = 0; i < s.GetCount(id); ++i)
    if (s.GetItemText(id, i) == marker)
      return true;
  return false;
}

// Row 0 is always the blank one and ends up selected, so a refill drops the earlier choice. Two
// entries give three rows, the first entry at index 1.
void StockPncAlgoFill(plat::ControlSurface &s, int id, const std::vector<std::string> &entries) {
  s.ResetContent(id);
  s.AddString(id, "");
  for (const std::string &entry : entries)
    s.AddString(id, entry);
  s.SetCurSel(id, 0);
}

} // namespace

// row and nextRow are the tops of the panel's two lines; labels and check boxes sit one or two
// units lower to line up with the boxes beside them. The panel is appended, so templates already
// in the list keep their places.
void StockPncTicketPane::AddAlgoControls(std::vector<plat::ControlTemplate> &controls, int row, int nextRow) {
  using plat::ControlKind;
  using plat::Ctl;
  // Inputs start both hidden and disabled, while the labels are only hidden.
  const uint32_t hidden = plat::kCsHidden | plat::kCsDisabled;
  const std::vector<plat::ControlTemplate> panel = {
      Ctl(kAlgorithmLabel, ControlKind::kStatic, "Algorithm", 4, row + 2, 34, 10, plat::kCsHidden),
      Ctl(kAlgorithm, ControlKind::kDropList, "", 40, row, 80, 120, hidden | plat::kCsVScroll),
      Ctl(kStartTime, ControlKind::kCheck, "Start Time", 124, row + 1, 44, 10, hidden),
      Ctl(kStartPicker, ControlKind::kDateTime, "", 170, row, 44, 12, hidden | plat::kCsDtTime),
      Ctl(kEndTime, ControlKind::kCheck, "End Time", 218, row + 1, 40, 10, hidden),
      Ctl(kEndPicker, ControlKind::kDateTime, "", 260, row, 44, 12, hidden | plat::kCsDtTime),
      Ctl(kNextDay, ControlKind::kCheck, "Next Day", 4, nextRow + 1, 40, 10, hidden),
      Ctl(kMinVolumeLabel, ControlKind::kStatic, "Min % Volume", 46, nextRow + 2, 46, 10, plat::kCsHidden),
      Ctl(kMinVolume, ControlKind::kEdit, "0", 94, nextRow, 22, 12, hidden | plat::kCsRight),
      Ctl(kMaxVolumeLabel, ControlKind::kStatic, "Max % Volume", 120, nextRow + 2, 46, 10, plat::kCsHidden),
      Ctl(kMaxVolume, ControlKind::kEdit, "0", 168, nextRow, 22, 12, hidden | plat::kCsRight),
      Ctl(kAggressivenessLabel, ControlKind::kStatic, "Aggressiveness", 194, nextRow + 2, 50, 10, plat::kCsHidden),
      Ctl(kAggressiveness, ControlKind::kDropList, "", 246, nextRow, 40, 80, hidden | plat::kCsVScroll),
      Ctl(kTriggerLabel, ControlKind::kStatic, "Trigger/Would", 290, nextRow + 2, 50, 10, plat::kCsHidden),
      Ctl(kTrigger, ControlKind::kEdit, "0", 342, nextRow, 30, 12, hidden | plat::kCsRight),
  };
  controls.insert(controls.end(), panel.begin(), panel.end());
}

void StockPncTicketPane::UpdateAlgoPanel() {
  // The refresh below comes back here through the lists' notices.
  if (m_algoGuard)
    return;
  const HeldFlag held(m_algoGuard);
  plat::ControlSurface &s = S();
  // Only a picked list entry counts here. With no selection the route stays empty, no destination
  // is resolved and the panel closes.
  const int selected = s.GetCurSel(kRoute);
  const std::string route = selected < 0 ? std::string() : s.GetItemText(kRoute, selected);
  const std::string symbol = m_host.symbol ? m_host.symbol() : std::string();
  std::string destination;
  if (m_view && !route.empty()) {
    // A linked ticket asks the master view for its child's destination; without a link, or without
    // that view, the ticket's own route table answers.
    StockPncMasterView *masters = IsLinked() ? Masters() : nullptr;
    destination = masters ? masters->ResolveChildDestination(route, symbol)
                          : m_view->OrderEntry().routes.ResolveDestination(route, symbol);
  }
  const bool foreign = m_view && !destination.empty() && m_view->OrderEntry().routes.IsForeignExchange(destination);
  const TicketAlgorithmLists *lists = destination.empty() ? nullptr : StockPncAlgoListsFor(destination, foreign);
  const bool show = lists != nullptr;
  // The algorithm list's visibility stands for the whole panel, so this block runs only when the
  // panel opens or closes, and a refresh in between does not reset it.
  if (show != s.IsVisible(kAlgorithm)) {
    for (int id : kStockPncAlgoPanel)
      s.Show(id, show);
    OpenTicketAlgorithmPanel(s, show, "0");
  }
  if (!lists)
    return;
  // The marker is the entry that tells one destination's algorithms from another's. While it is in
  // the list, both lists are left alone and the user's choices survive a refresh; when it is
  // missing, both are refilled together so they always belong to the same destination.
  if (!StockPncAlgoHolds(s, kAlgorithm, lists->marker)) {
    StockPncAlgoFill(s, kAlgorithm, lists->algorithms);
    StockPncAlgoFill(s, kAggressiveness, lists->aggressiveness);
  }
}

void StockPncTicketPane::OnStartTime() { FollowTicketAlgorithmStart(S()); }

void StockPncTicketPane::OnEndTime() { FollowTicketAlgorithmEnd(S()); }

// Gives no value when the box is unchecked or the picker cannot be read, which callers can tell
// apart from midnight, a real value of 0.
std::optional<int32_t> StockPncTicketPane::PickerTime(int check, int picker) const {
  if (!Checked(check))
    return std::nullopt;
  plat::SystemTime time{};
  if (!S().GetDateTime(picker, time))
    return std::nullopt;
  // Packs the time as decimal HHMMSS: 9:30:05 gives 90000 + 3000 + 5 = 93005, with no leading
  // zero.
  return static_cast<int32_t>(time.wHour) * 10000 + time.wMinute * 100 + time.wSecond;
}

} // namespace qel
