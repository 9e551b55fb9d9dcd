#pragma once
// The execution reporter: every execution report of the day, one row each,
// in a window of its own beside the blotter. It keeps all reports, shows
// those of the trader's accounts (and, with its filter on, only those of
// orders the blotter's filters let through), sorted by the column the user
// chose; sounds a beep for each new one, titles its frame with a summary of
// the selected rows, and copies or prints the list. Reports are placed by
// bisection and found through hash sets, so a day of many fills stays cheap.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/blotter/windows/ListViewEx.h"
#include "platform/ui/kernel/ControlSurface.h"

namespace dov {
struct ZovevReport;
}

namespace qel {

class DotOrder;

// The fields of an execution report the reporter shows.
struct ReporterRecord {
  std::string branch;
  int32_t sequence = 0;
  int32_t time = 0; // HHMMSS or HHMMSSmmm
  std::string instruction;
  int32_t executed = 0;
  std::string symbol;
  double price = 0;
  int32_t leaves = 0;
  int32_t liquidity = 0;
  bool operator==(const ReporterRecord &) const = default;
};
// The report's fields; a report that names no leaves (the text form's
// leaves line and the dialect's LeavesQty are optional, and read as 0) takes
// the leaves of its order, to which the fill has been applied.
ReporterRecord ReporterRecordOf(const dov::ZovevReport &report, const DotOrder *order);

struct ReporterTicket {
  ReporterRecord record;
  DotOrder *order = nullptr; // never null, not owned
  std::string timeText;      // the time part of tag 60, or empty
  int32_t number = 0;        // the caller's; not used by the reporter
};

// A report sound: a wave file, or a beep type when the file is empty.
struct ReporterSound {
  std::string wave;
  uint32_t beep = 0;
};

// What the reporter asks of the station.
class ReporterHost {
public:
  virtual ~ReporterHost() = default;
  virtual bool HasActiveDocument() const = 0;
  virtual bool IsStartupMode() const = 0;
  virtual bool IsMyCustomer(const std::string &account) const = 0;
  virtual bool IsMyAllocationAccount(const std::string &account) const = 0;
  virtual bool IsKnownAccount(const std::string &account) const = 0;
  virtual bool CanTradeAccount(const std::string &branch) const = 0;
  virtual std::string StationBranch() const = 0;
  virtual bool IsHouseDeskBranch() const = 0;
  // The blotter's filter mark of the order.
  virtual bool IsShownInBlotter(DotOrder & /*order*/) const { return true; }
  virtual std::string OrderTrader(DotOrder & /*order*/) const { return {}; }
  virtual std::string UnderlyingSymbol(DotOrder & /*order*/) const { return {}; }
  virtual std::string OptionRouteText(DotOrder & /*order*/) const { return {}; }
  // The destination's display name; empty when the map has none.
  virtual std::string DestinationDisplayName(const std::string & /*destination*/) const { return {}; }
  // The document's "BeepOnReport", "ShowReportAlert" and "ReportFlash".
  virtual bool BeepOnReport() const { return true; }
  virtual bool ShowReportAlert() const { return true; }
  virtual bool ReportFlash() const { return true; }
  // "BuySound", "SellSound", "BuyForeignSound", "SellForeignSound".
  virtual ReporterSound ReportSound(bool buy, bool foreign) const = 0;
  virtual bool IsMainWindowMinimized() const { return false; }
  virtual void FlashMainWindow() {}
  // The task-bar notifier with the report's text and colour.
  virtual void ShowReportNotifier(const std::string & /*text*/, plat::ColorRef /*color*/, DotOrder * /*order*/) {}
};

class CReporterListView : public CListViewEx {
public:
  enum : int { kColumnCount = 13, kMaxCellText = 63 };
  static constexpr plat::ColorRef kDefaultBackground = 14737632;
  static constexpr plat::ColorRef kBuyColor = 0xFE0000;
  static constexpr plat::ColorRef kSellColor = 0x0000FF;

  // host: not owned, outlives the view.
  CReporterListView(plat::WindowServices &services, ReporterHost &host);
  ~CReporterListView() override;

  // The window's creation: colours, columns of the layout "Reporter", font.
  void OnCreate();

  // Files a report; null (nothing filed) without an active document.
  ReporterTicket *AddReport(const ReporterRecord &record, DotOrder *order, int32_t number, std::string_view text);
  bool ShowReport(ReporterTicket *ticket);
  void BeepOnReport(DotOrder *order);
  // 0x802D: an order's filter state, an account's permission, or (both
  // null) the whole shown list.
  plat::LResult OnOrdersFilterOrPermissionChange(DotOrder *order, const char *account);
  // 0x8033: sorts the shown rows by the layout's primary key.
  void OnSortReports();
  void UpdateFrameTitle();
  // The title the frame would take now ("Reporter" and the summary).
  std::string FrameTitle() const;
  void CopyToClipboard();
  void PrintReports();
  void SetReporterFont(const std::string &face, int points);

  // The frame's title is set through this.
  void SetTitleSink(std::function<void(const std::string &)> sink) { m_titleSink = std::move(sink); }
  // Whether the list shows (a hidden frame's list keeps its rows only).
  void SetVisible(bool visible) { m_visible = visible; }
  bool IsVisible() const { return m_visible; }
  // The report being filed keeps the title timer off the lists.
  bool IsAdding() const { return m_adding; }
  bool SelectionChanged() const { return m_selectionChanged; }
  void ClearSelectionChanged() { m_selectionChanged = false; }

  // Selection, by ticket.
  void SelectRow(int row, bool add);
  void DeselectAll();
  std::vector<const ReporterTicket *> SelectedTickets() const;
  void OnRowPress(int row, bool left, unsigned keys) override;

  const std::deque<ReporterTicket *> &AllTickets() const { return m_ReporterTicketVector; }
  const std::deque<ReporterTicket *> &ShownTickets() const { return m_DisplayedReporterTicketVector; }
  const plat::FontSpec &Font() const { return m_Font; }
  std::string FontFace() const { return m_fontFace; }
  int FontPoints() const { return m_fontPoints; }

  // Cell text of a ticket by column number.
  std::string TicketCellText(const ReporterTicket &ticket, int column) const;
  // Column comparison (ascending form); 0 for columns without one.
  int CompareTickets(const ReporterTicket &a, const ReporterTicket &b, int column) const;

  // ---- ListSource.
  int RowCount() const override { return static_cast<int>(m_DisplayedReporterTicketVector.size()); }
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;
  // "ColorReporterBackground", below the last row too.
  plat::ColorRef BackColor() const override { return m_background; }
  // The background chosen anew; the list repaints.
  void SetBackground(plat::ColorRef color);

  bool m_bFilter = true;
  int m_nRoundAvgPriceTo = 4;

private:
  size_t InsertionPoint(const std::deque<ReporterTicket *> &tickets, const ReporterTicket &ticket) const;
  bool MayShow(DotOrder &order) const;
  bool IsTradersAccount(DotOrder &order) const;
  void Reselect(const std::unordered_set<const ReporterTicket *> &selected);

  ReporterHost &m_host;
  std::vector<std::unique_ptr<ReporterTicket>> m_owned;
  std::unordered_set<const ReporterTicket *> m_ReporterTicketMap;
  std::unordered_set<const ReporterTicket *> m_DisplayedReporterTicketMap;
  // Double-ended: without a sort column every new report goes on top, which
  // a plain vector would pay for with a move of every row.
  std::deque<ReporterTicket *> m_ReporterTicketVector;
  std::deque<ReporterTicket *> m_DisplayedReporterTicketVector;
  std::unordered_set<const ReporterTicket *> m_selected;
  plat::FontSpec m_Font;
  std::string m_fontFace;
  int m_fontPoints = 10;
  plat::ColorRef m_background = kDefaultBackground;
  std::function<void(const std::string &)> m_titleSink;
  bool m_visible = true;
  bool m_adding = false;
  bool m_selectionChanged = false;
  int m_anchor = -1;
};

} // namespace qel
