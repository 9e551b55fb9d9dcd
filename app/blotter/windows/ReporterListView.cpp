/*
 * Files execution reports as tickets and shows the ones the filter and the account rules let
 * through, sorted, selectable, copyable and printable. Each ticket is owned by m_owned; the full
 * and the displayed lists, their lookup sets and the selection hold plain pointers to it.
 * AddReport files a ticket and passes it to ShowReport, which places it by the sort column, beeps
 * and may raise an alert. OnOrdersFilterOrPermissionChange later recomputes what is displayed from
 * the full list. The selection is kept by ticket and so survives reordering, whereas m_anchor is a
 * row number and must be moved or cleared when rows shift.
 */
#include "app/blotter/windows/ReporterListView.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/orders/DotOrder.h"
#include "app/ui/controls/ListCtrlPrint.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

struct ReporterColumnDef {
  const char *title;
  int width;
  int format; // 0 left, 1 right
};
// A position in this table is the column number that TicketCellText and CompareTickets switch on,
// so reordering it means reordering both. Column 12, LiqInd, is displayed but takes no part in
// sorting or copying.
constexpr ReporterColumnDef kReporterColumns[CReporterListView::kColumnCount] = {
    {"Time", 40, 0},       {"Branch", 50, 0},      {"Seq", 50, 0},     {"Instr", 50, 0},   {"ExQuan", 80, 1},
    {"Symbol", 120, 0},    {"ExPrice", 90, 1},     {"LvsQuan", 90, 1}, {"Account", 90, 1}, {"Trader", 60, 1},
    {"Order Time", 90, 1}, {"Destination", 90, 1}, {"LiqInd", 40, 1}};

// Twelve titles for columns 0 to 11, in step with the loop in CopyToClipboard.
constexpr const char *kReporterCopyHeader =
    "Time\tBranch\tSeq\tInstr\tExQuan\tSymbol\tExPrice\tLvsQuan\tCustomer\tTrader\tOrder Time\tDestination\n";
constexpr uint32_t kReporterBeepOk = 0x00;
constexpr uint32_t kReporterBeepInformation = 0x40;

// Compares instead of subtracting, so values far apart cannot overflow into the wrong sign.
int ReporterCompareInt(int64_t a, int64_t b) { return a < b ? -1 : a > b ? 1 : 0; }
int ReporterCompareText(const std::string &a, const std::string &b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string ReporterCut(std::string text) {
  if (text.size() > CReporterListView::kMaxCellText)
    text.resize(CReporterListView::kMaxCellText);
  return text;
}

// The size test comes first because std::equal is given no end for b. The casts matter too:
// tolower is undefined for a negative char.
bool ReporterEqualNoCase(const std::string &a, const std::string &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Takes tenths of a point at 96 pixels per inch; adding 360, half the divisor, rounds to nearest.
// 10 points arrive as 100: (9600 + 360) / 720 gives 13 pixels.
int ReporterPointsToPixels(int points10) { return (points10 * 96 + 360) / 720; }

// The time part of the report's transaction time (tag 60: date, '-', time).
std::string ReporterTimeText(std::string_view text) {
  if (text.empty())
    return {};
  dov::CDovFix fix;
  // Text that does not open with '<' is parsed in raw mode. Whatever fails from here on gives an
  // empty string, and the Time column then falls back to the record's own time.
  const bool raw = text.front() != '<';
  if (fix.Parse(text, raw) == 0)
    return {};
  const char *stamp = fix.GetField(dov::tag::kTransactTime);
  if (!stamp)
    return {};
  const std::string value = stamp;
  const size_t dash = value.find('-');
  // "YYYYMMDD-09:30:15" gives "09:30:15"; a stamp without a dash gives nothing rather than a bare
  // date.
  return dash == std::string::npos ? std::string() : value.substr(dash + 1);
}

// round is a code from the settings, not a count of decimals: 3 prints none, so 12.6 shows as
// "13". Codes without a case, the default 4 among them, get the FormatPrice4 form.
std::string ReporterFormatAverage(double value, int round) {
  char text[64];
  switch (round) {
  case 2:
    return dov::FormatMoney2(value, false);
  case 3:
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  case 5:
    return dov::FormatPrice5(value);
  case 6:
    return dov::FormatDecimal(value, 7, false, false);
  default:
    return dov::FormatPrice4(value, false);
  }
}

} // namespace

ReporterRecord ReporterRecordOf(const dov::ZovevReport &report, const DotOrder *order) {
  ReporterRecord record;
  record.branch = report.branch;
  record.sequence = report.sequence;
  record.time = report.time;
  record.instruction = report.side;
  record.executed = report.lastShares;
  record.symbol = report.symbol;
  record.price = report.lastPrice;
  record.leaves = report.leaves;
  // A report with zero leaves borrows the order's leaves quantity, floored at zero: 300 left on
  // the order gives 300, while -100 gives 0. Without an order the zero stands.
  if (record.leaves == 0 && order)
    record.leaves = static_cast<int32_t>(std::max<long>(order->GetLeavesQuantity(), 0));
  return record;
}

CReporterListView::CReporterListView(plat::WindowServices &services, ReporterHost &host)
    : CListViewEx(services), m_host(host) {
  m_bFilter = dov::GetIniInt("Reporter", "Filter", 1) != 0;
  m_nRoundAvgPriceTo = dov::GetIniInt("PLWindow", "RoundAvgPriceTo", 4);
}

// Logs the sizes before the members go. The tickets themselves are freed with m_owned, so no
// pointer to one may be used after the list is destroyed.
CReporterListView::~CReporterListView() {
  BugOutLog(2, "QEL", __LINE__,
            "CReporterListView::~CReporterListView() m_ReporterTicketMap %ld, m_DisplayedReporterTicketMap %ld, "
            "m_ReporterTicketVector %ld, m_DisplayedReporterTicketVector %ld",
            static_cast<long>(m_ReporterTicketMap.size()), static_cast<long>(m_DisplayedReporterTicketMap.size()),
            static_cast<long>(m_ReporterTicketVector.size()),
            static_cast<long>(m_DisplayedReporterTicketVector.size()));
  BugOutLog(2, "QEL", __LINE__, "CReporterListView::~CReporterListView() deleting %ld Reporter Items",
            static_cast<long>(m_owned.size()));
}

void CReporterListView::SetBackground(plat::ColorRef color) {
  m_background = color;
  Repaint();
}

void CReporterListView::OnCreate() {
  m_background = ReadColorSetting("Input", "ColorReporterBackground", kDefaultBackground);
  m_bPostSortMessage = true;
  EnsureColumnLayout("Reporter");
  // The default columns go in only when the layout has none, so a layout that already holds
  // columns keeps its own order and widths.
  if (m_pColumnLayout->GetColumnCount() == 0)
    for (const ReporterColumnDef &column : kReporterColumns)
      m_pColumnLayout->AddColumn(column.title, column.width, column.format);
  InsertLayoutColumns();
  const std::string face = dov::GetIniString("Reporter", "TypeFace", "MS Sans Serif");
  const int points = dov::GetIniInt("Reporter", "PointSize", 10);
  m_fontFace = face;
  m_fontPoints = points;
  m_Font = plat::FontSpec{face, ReporterPointsToPixels(points * 10), false, false};
  Repaint();
}

// With no sort column, or with column 12, the answer is 0 and the newest ticket goes on top.
// Otherwise it is a binary search, which relies on the list already being in order for this column
// and direction.
size_t CReporterListView::InsertionPoint(const std::deque<ReporterTicket *> &tickets,
                                         const ReporterTicket &ticket) const {
  const int column = PrimarySortColumn();
  if (column < 0 || column > 11)
    return 0;
  const bool ascending = PrimarySortAscending();
  // The first ticket that does not sort before the new one: ahead of equals.
  const auto at = std::lower_bound(tickets.begin(), tickets.end(), &ticket,
                                   [this, column, ascending](const ReporterTicket *shown, const ReporterTicket *added) {
                                     const int c = CompareTickets(*shown, *added, column);
                                     // Descending flips the test. With quantities 500, 300, 300,
                                     // 100 shown and a new 300, only 500 sorts before it, so it
                                     // lands at index 1.
                                     return ascending ? c < 0 : c > 0;
                                   });
  return static_cast<size_t>(at - tickets.begin());
}

bool CReporterListView::IsTradersAccount(DotOrder &order) const {
  const std::string &account = order.GetAccount();
  return m_host.IsMyCustomer(account) || m_host.IsMyAllocationAccount(account);
}

// Returns null, with nothing filed, when no document is active or the report has no order. The
// order is needed because cells, comparisons and account checks dereference it later; the ticket
// keeps only the pointer, so the order must outlive it.
ReporterTicket *CReporterListView::AddReport(const ReporterRecord &record, DotOrder *order, int32_t number,
                                             std::string_view text) {
  if (!m_host.HasActiveDocument())
    return nullptr;
  if (!order) {
    BugOutLog(1, "QEL", __LINE__, "CReporterListView::AddReport() a report of %s %d without its order is not filed",
              record.branch.c_str(), record.sequence);
    return nullptr;
  }
  // While this is set UpdateFrameTitle does nothing, so a title request raised during the filing
  // does not read the lists halfway through.
  m_adding = true;
  auto owned = std::make_unique<ReporterTicket>(ReporterTicket{record, order, ReporterTimeText(text), number});
  // The ticket lives on the heap, so this pointer stays good when m_owned grows and moves its
  // unique_ptrs.
  ReporterTicket *ticket = owned.get();
  m_owned.push_back(std::move(owned));
  m_ReporterTicketVector.insert(m_ReporterTicketVector.begin() +
                                    static_cast<std::ptrdiff_t>(InsertionPoint(m_ReporterTicketVector, *ticket)),
                                ticket);
  m_ReporterTicketMap.insert(ticket);
  // A ticket that fails here is still filed in the full list, from which a later filter or
  // permission change can bring it up.
  if ((!m_bFilter || m_host.IsShownInBlotter(*order)) && IsTradersAccount(*order))
    ShowReport(ticket);
  m_adding = false;
  return ticket;
}

// False means null or already displayed. That check makes repeated calls for one ticket harmless:
// no second row and no second beep.
bool CReporterListView::ShowReport(ReporterTicket *ticket) {
  if (!ticket || m_DisplayedReporterTicketMap.count(ticket))
    return false;
  const size_t at = InsertionPoint(m_DisplayedReporterTicketVector, *ticket);
  m_DisplayedReporterTicketVector.insert(m_DisplayedReporterTicketVector.begin() + static_cast<std::ptrdiff_t>(at),
                                         ticket);
  m_DisplayedReporterTicketMap.insert(ticket);
  // The anchor is a row number, so a row inserted at or above it pushes it down. Anchor 4 becomes
  // 5 after an insert at 2 and stays 4 after one at 5; -1, no anchor, is never moved.
  if (m_anchor >= static_cast<int>(at))
    ++m_anchor;
  if (m_visible)
    RowsReset();
  BeepOnReport(ticket->order);
  // Flash and notifier are for a minimized main window only, and stay quiet during startup. Each
  // has its own host setting, so either can come without the other.
  if (m_host.IsMainWindowMinimized() && !m_host.IsStartupMode()) {
    if (m_host.ReportFlash())
      m_host.FlashMainWindow();
    if (m_host.ShowReportAlert()) {
      DotOrder &order = *ticket->order;
      char text[512];
      std::snprintf(text, sizeof text, "%s %ld\r\n%s %ld %s @ %s", order.GetBranch().c_str(),
                    static_cast<long>(order.GetSequence()), ticket->record.instruction.c_str(),
                    static_cast<long>(ticket->record.executed), order.GetDisplaySymbol().c_str(),
                    dov::FormatPrice4(ticket->record.price, false).c_str());
      const bool buy = !ticket->record.instruction.empty() && ticket->record.instruction[0] == 'B';
      m_host.ShowReportNotifier(text, buy ? 0xFF0000 : 0x0000FF, ticket->order);
    }
  }
  return true;
}

void CReporterListView::BeepOnReport(DotOrder *order) {
  if (!order || !m_host.HasActiveDocument() || !m_host.BeepOnReport() || m_host.IsStartupMode())
    return;
  const std::string branch = order->GetBranch();
  // The report counts as own when the order's branch is the station's, or when the station is not
  // a house desk and CanTradeAccount refuses the branch. ReportSound is given the opposite.
  const bool own = branch == m_host.StationBranch() || (!m_host.IsHouseDeskBranch() && !m_host.CanTradeAccount(branch));
  const std::string side = order->GetSide();
  const bool buy = !side.empty() && side[0] == 'B';
  const ReporterSound sound = m_host.ReportSound(buy, !own);
  plat::SoundService &speaker = Services().sound();
  // No wave configured means the configured system beep. A wave that fails to play is logged below
  // and replaced by a fixed beep chosen by side, so the report is still heard.
  if (sound.wave.empty()) {
    speaker.MessageBeep(sound.beep);
    return;
  }
  if (speaker.PlayWave(sound.wave))
    return;
  BugOutLog(4, "QEL", __LINE__, "CReporterListView::BeepOnReport() failed. LastError = 0x%X", 0u);
  speaker.MessageBeep(buy ? kReporterBeepOk : kReporterBeepInformation);
}

bool CReporterListView::MayShow(DotOrder &order) const {
  // With the filter off the blotter is not asked and the account alone decides.
  return (!m_bFilter || m_host.IsShownInBlotter(order)) && m_host.IsKnownAccount(order.GetAccount());
}

// Works in one of three ways: an order re-judges that order's tickets, an account adds that
// account's tickets, and neither rebuilds the whole displayed list. The order wins when both are
// given.
plat::LResult CReporterListView::OnOrdersFilterOrPermissionChange(DotOrder *order, const char *account) {
  // This has to be a copy: Reselect empties m_selected before it walks the set it was given, so a
  // reference to the member would lose the selection.
  const std::unordered_set<const ReporterTicket *> selected = m_selected;
  try {
    if (order) {
      const bool may = MayShow(*order);
      bool removed = false;
      for (ReporterTicket *ticket : m_ReporterTicketVector) {
        if (ticket->order != order)
          continue;
        if (may) {
          // ShowReport ignores tickets already displayed, so allowing an order twice changes
          // nothing.
          ShowReport(ticket);
        } else if (m_DisplayedReporterTicketMap.erase(ticket)) {
          // The set and the vector hold the same tickets, so a successful erase from the set means
          // find will hit. Erasing from the displayed vector is fine here because the loop walks
          // the full one.
          m_DisplayedReporterTicketVector.erase(
              std::find(m_DisplayedReporterTicketVector.begin(), m_DisplayedReporterTicketVector.end(), ticket));
          m_selectionChanged = true;
          removed = true;
        }
      }
      // One reset after the loop covers however many rows of the order were removed.
      if (removed)
        RowsReset();
    } else if (account) {
      const std::string text = account;
      // "ALL" in any letter case matches every account. This branch only adds tickets; it takes
      // none off the display.
      const bool all = ReporterEqualNoCase(text, "ALL");
      for (ReporterTicket *ticket : m_ReporterTicketVector) {
        if (m_bFilter && !m_host.IsShownInBlotter(*ticket->order))
          continue;
        if (all || ReporterEqualNoCase(ticket->order->GetAccount(), text))
          ShowReport(ticket);
      }
    } else {
      // The rebuild appends tickets directly instead of calling ShowReport, which would beep and
      // alert again for old reports. They go in unsorted, so OnSortReports must follow, with
      // redraw held off until the order is right.
      SetRedraw(false);
      m_DisplayedReporterTicketMap.clear();
      m_DisplayedReporterTicketVector.clear();
      for (ReporterTicket *ticket : m_ReporterTicketVector) {
        if (!IsTradersAccount(*ticket->order) || (m_bFilter && !m_host.IsShownInBlotter(*ticket->order)))
          continue;
        m_DisplayedReporterTicketVector.push_back(ticket);
        m_DisplayedReporterTicketMap.insert(ticket);
      }
      RowsReset();
      OnSortReports();
      SetRedraw(true);
      Repaint();
    }
  } catch (...) {
    BugOutLog(1, "QEL", __LINE__, "CATCH from CReporterListView::OnOrdersFilterOrPermissionChange(%ld, %ld)",
              static_cast<long>(reinterpret_cast<intptr_t>(order)),
              static_cast<long>(reinterpret_cast<intptr_t>(account)));
  }
  // Runs after the catch as well, so a failure partway still ends with a selection limited to
  // displayed tickets.
  Reselect(selected);
  return 0;
}

// Tickets no longer displayed drop out of the selection. The anchor is cleared because its row may
// now hold another ticket, so the next Shift-click acts as a plain click.
void CReporterListView::Reselect(const std::unordered_set<const ReporterTicket *> &selected) {
  m_selected.clear();
  m_anchor = -1;
  for (const ReporterTicket *ticket : selected)
    if (m_DisplayedReporterTicketMap.count(ticket))
      m_selected.insert(ticket);
}

void CReporterListView::OnSortReports() {
  const int column = PrimarySortColumn();
  if (column >= 0 && column <= 11) {
    const bool ascending = PrimarySortAscending();
    // The sort is stable: sorting by time and then by account leaves each account's reports in
    // time order. Only the displayed list is sorted.
    std::stable_sort(m_DisplayedReporterTicketVector.begin(), m_DisplayedReporterTicketVector.end(),
                     [this, column, ascending](const ReporterTicket *a, const ReporterTicket *b) {
                       const int c = CompareTickets(*a, *b, column);
                       return ascending ? c < 0 : c > 0;
                     });
    m_anchor = -1;
  }
  Repaint();
}

// Walks the displayed list rather than the unordered selection set, so the result comes in row
// order and its first entry is the topmost selected row.
std::vector<const ReporterTicket *> CReporterListView::SelectedTickets() const {
  std::vector<const ReporterTicket *> tickets;
  for (const ReporterTicket *ticket : m_DisplayedReporterTicketVector)
    if (m_selected.count(ticket))
      tickets.push_back(ticket);
  return tickets;
}

// Sums up the selection only when all rows share one symbol and the same first letter of the
// instruction; otherwise the title stays plain. The price is weighted by quantity: 100 at 10 and
// 300 at 12 make 4600 / 400 = 11.5.
std::string CReporterListView::FrameTitle() const {
  std::string title = "Reporter";
  const std::vector<const ReporterTicket *> rows = SelectedTickets();
  if (rows.empty())
    return title;
  int64_t quantity = 0;
  double money = 0;
  const ReporterTicket &first = *rows.front();
  const char side = first.record.instruction.empty() ? '\0' : first.record.instruction[0];
  for (const ReporterTicket *ticket : rows) {
    const char letter = ticket->record.instruction.empty() ? '\0' : ticket->record.instruction[0];
    if (ticket->record.symbol != first.record.symbol || letter != side)
      return title;
    quantity += ticket->record.executed;
    money += static_cast<double>(ticket->record.executed) * ticket->record.price;
  }
  // Quantities can cancel out, such as 100 and -100, and an average would then divide by zero.
  if (quantity == 0)
    return title;
  title += "  -  " + first.record.instruction + " " + std::to_string(quantity) + " " + first.record.symbol + " @ " +
           ReporterFormatAverage(money / static_cast<double>(quantity), m_nRoundAvgPriceTo);
  return title;
}

void CReporterListView::UpdateFrameTitle() {
  // A report half filed leaves the lists to the filing.
  if (m_adding)
    return;
  if (m_titleSink)
    m_titleSink(FrameTitle());
}

// Copies every displayed row, whatever is selected, as tab-separated text with a title line. An
// empty list gets a message box and leaves the clipboard as it was.
void CReporterListView::CopyToClipboard() {
  if (RowCount() == 0) {
    Services().prompt().MessageBox(Window(), "There are no items in the Reporter to copy", "QEL",
                                   plat::kMbOk | plat::kMbIconError);
    return;
  }
  std::string text = kReporterCopyHeader;
  for (const ReporterTicket *ticket : m_DisplayedReporterTicketVector) {
    for (int column = 0; column <= 11; ++column) {
      if (column > 0)
        text += '\t';
      text += TicketCellText(*ticket, column);
    }
    text += '\n';
  }
  if (!Services().clipboard().SetText(text))
    BugOutLog(1, "QEL", __LINE__, "CReporterListView::CopyToClipboard() the clipboard could not be opened");
}

void CReporterListView::PrintReports() {
  plat::SystemTime now;
  plat::GetLocalTime(now);
  static const char *const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char stamp[64];
  // The remainders keep both indexes inside their tables: month 1 gives 12 % 12 = 0, "Jan", and
  // even a month of 0 gives 11 instead of -1.
  std::snprintf(stamp, sizeof stamp, "%s %s %2d %02d:%02d:%02d %d", kDays[now.wDayOfWeek % 7],
                kMonths[(now.wMonth + 11) % 12], now.wDay, now.wHour, now.wMinute, now.wSecond, now.wYear);
  CListCtrlPrint job(Services(), Window());
  job.m_strJobName = "Reporter";
  job.m_pList = this;
  job.m_strTitle = std::string("Reporter\n") + stamp;
  job.m_strPageFormat = "Page %d of %d";
  job.m_strFooter = "";
  job.Print();
}

// Saves under the same two keys OnCreate reads, so the font comes back next time. Points are
// stored; pixels are worked out again on each load.
void CReporterListView::SetReporterFont(const std::string &face, int points) {
  SetRedraw(false);
  m_fontFace = face;
  m_fontPoints = points;
  m_Font = plat::FontSpec{face, ReporterPointsToPixels(points * 10), false, false};
  SetRedraw(true);
  Repaint();
  dov::WriteIniString("Reporter", "TypeFace", face);
  dov::WriteIniInt("Reporter", "PointSize", points);
}

// With add false, a row out of range simply leaves nothing selected.
void CReporterListView::SelectRow(int row, bool add) {
  if (!add)
    m_selected.clear();
  if (row >= 0 && row < RowCount()) {
    m_selected.insert(m_DisplayedReporterTicketVector[static_cast<size_t>(row)]);
    m_anchor = row;
  }
  m_selectionChanged = true;
}

void CReporterListView::DeselectAll() {
  m_selected.clear();
  m_anchor = -1;
  m_selectionChanged = true;
}

void CReporterListView::OnRowPress(int row, bool left, unsigned keys) {
  m_selectionChanged = true;
  // A press below the last row clears the selection on the left button only; the right button
  // leaves it alone.
  if (row < 0 || row >= RowCount()) {
    if (left)
      DeselectAll();
    return;
  }
  const ReporterTicket *ticket = m_DisplayedReporterTicketVector[static_cast<size_t>(row)];
  // Shift selects from the anchor to the row in either direction and leaves the anchor in place:
  // with anchor 5, pressing 2 takes rows 2 to 5, then pressing 7 takes 5 to 7. Control held as
  // well keeps the earlier selection. Without a usable anchor, Shift falls through to the cases
  // below.
  if (left && (keys & plat::kMkShift) && m_anchor >= 0 && m_anchor < RowCount()) {
    if (!(keys & plat::kMkControl))
      m_selected.clear();
    for (int r = std::min(row, m_anchor); r <= std::max(row, m_anchor); ++r)
      m_selected.insert(m_DisplayedReporterTicketVector[static_cast<size_t>(r)]);
    return;
  }
  if (left && (keys & plat::kMkControl)) {
    // erase reports whether the ticket was selected, which makes this a toggle.
    if (!m_selected.erase(ticket))
      m_selected.insert(ticket);
    m_anchor = row;
    return;
  }
  // A right press on a selected row keeps the whole selection, so a group of rows is not reduced
  // to one.
  if (!left && m_selected.count(ticket))
    return;
  SelectRow(row, false);
}

std::string CReporterListView::TicketCellText(const ReporterTicket &ticket, int column) const {
  const ReporterRecord &r = ticket.record;
  DotOrder &order = *ticket.order;
  switch (column) {
  case 0:
    // The time from the report's own text wins over the record's time, but sorting this column
    // goes by the record's time.
    return ReporterCut(ticket.timeText.empty() ? dov::FormatTimeOfDay(r.time) : ticket.timeText);
  case 1:
    return r.branch;
  case 2:
    return std::to_string(r.sequence);
  case 3:
    return r.instruction;
  case 4:
    return std::to_string(r.executed);
  case 5: {
    const char kind = order.GetInstrumentLetter();
    // For letters 'C' and 'P' the underlying symbol is put in front when the host knows one;
    // otherwise the display symbol stands alone.
    if (kind == 'C' || kind == 'P') {
      const std::string underlying = m_host.UnderlyingSymbol(order);
      if (!underlying.empty())
        return ReporterCut(underlying + " - " + order.GetDisplaySymbol());
    }
    return ReporterCut(order.GetDisplaySymbol());
  }
  case 6:
    return order.GetInstrumentLetter() == '$' ? dov::FormatDoubleTrimmed(r.price) : dov::FormatPrice4(r.price, false);
  case 7:
    return std::to_string(r.leaves);
  case 8:
    return ReporterCut(order.GetAccount());
  case 9:
    return ReporterCut(m_host.OrderTrader(order));
  case 10:
    return ReporterCut(order.GetTimeText());
  case 11: {
    std::string destination = order.GetRoute();
    // One-letter routes are shown as they are. Longer ones are looked up and keep the raw route
    // when the host returns no name.
    if (destination.size() > 1)
      if (std::string shown = m_host.DestinationDisplayName(destination); !shown.empty())
        destination = shown;
    const char kind = order.GetInstrumentLetter();
    if (kind == 'C' || kind == 'P')
      if (std::string route = m_host.OptionRouteText(order); !route.empty())
        destination += ":" + route;
    return ReporterCut(destination);
  }
  case 12:
    return std::to_string(r.liquidity);
  default:
    return {};
  }
}

// The single ordering behind both InsertionPoint and OnSortReports, which must agree for the
// binary search to work. It compares stored values, not cell text: as text, "1000" would sort
// before "200". Symbol and destination therefore sort by the raw symbol and route, not by the
// names shown.
int CReporterListView::CompareTickets(const ReporterTicket &a, const ReporterTicket &b, int column) const {
  switch (column) {
  case 0:
    return ReporterCompareInt(a.record.time, b.record.time);
  case 1:
    return ReporterCompareText(a.record.branch, b.record.branch);
  case 2:
    return ReporterCompareInt(a.record.sequence, b.record.sequence);
  case 3:
    return ReporterCompareText(a.record.instruction, b.record.instruction);
  case 4:
    return ReporterCompareInt(a.record.executed, b.record.executed);
  case 5:
    return ReporterCompareText(a.record.symbol, b.record.symbol);
  case 6:
    return a.record.price < b.record.price ? -1 : a.record.price > b.record.price ? 1 : 0;
  case 7:
    return ReporterCompareInt(a.record.leaves, b.record.leaves);
  case 8:
    return ReporterCompareText(a.order->GetAccount(), b.order->GetAccount());
  case 9:
    return ReporterCompareText(m_host.OrderTrader(*a.order), m_host.OrderTrader(*b.order));
  case 10:
    return ReporterCompareInt(a.order->GetTimeNumber(), b.order->GetTimeNumber());
  case 11:
    return ReporterCompareText(a.order->GetRoute(), b.order->GetRoute());
  default:
    return 0;
  }
}

std::string CReporterListView::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  return TicketCellText(*m_DisplayedReporterTicketVector[static_cast<size_t>(row)], column);
}

plat::CellLook CReporterListView::CellLookOf(int row, int) const {
  plat::CellLook look;
  // Without a document or a valid row the look keeps its defaults, and the configured background
  // is not applied.
  if (!m_host.HasActiveDocument() || row < 0 || row >= RowCount())
    return look;
  const ReporterRecord &r = m_DisplayedReporterTicketVector[static_cast<size_t>(row)]->record;
  look.back = m_background;
  look.text = 0;
  // A negative executed quantity keeps text color 0 whatever its side, as does an empty
  // instruction or one starting with neither 'B' nor 'S'.
  if (r.executed >= 0 && !r.instruction.empty()) {
    if (r.instruction[0] == 'B')
      look.text = kBuyColor;
    else if (r.instruction[0] == 'S')
      look.text = kSellColor;
  }
  return look;
}

} // namespace qel
