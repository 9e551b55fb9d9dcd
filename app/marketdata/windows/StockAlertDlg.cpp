/*
 * Edits one symbol's alert as a table of text rows, one per field, and turns the text into numbers
 * only on Save. Choosing a field copies its row into the three edits, Add writes the edits back to
 * the row, and OnOK reads the rows into a scratch alert before it touches the one the manager
 * holds. The field names in kStockAlertFields tie this together: the drop list, the rows and the
 * lookup functions below all use the same spelling. Until Save, m_rows holds the edits to the
 * thresholds, while m_symbol follows the symbol control. A timer rereads the quote shown beside
 * the chosen field.
 */
#include "app/marketdata/windows/StockAlertDlg.h"

#include <fmt/format.h>
#include <strings.h>

#include "app/foundation/TextUtil.h"
#include "app/marketdata/alerts/StockAlert.h"
#include "app/marketdata/alerts/StockAlertManager.h"
#include "app/marketdata/quotewatch/StockWatchRecord.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/windows/PriceAlertViews.h"
#include "app/marketdata/windows/QuoteWatchKindsViews.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kStockAlertDlgSource = "StockAlertDlg.cpp";
// The fields in the list's order, as the field list names them.
constexpr const char *kStockAlertFields[] = {"ASK PRICE",  "BID PRICE",  "ASK SIZE",  "BID SIZE",
                                             "NET CHANGE", "HIGH PRICE", "LOW PRICE", "LAST PRICE"};

// The pointer leads into the given alert, so it can be read or written only while that alert
// lives. A null result also covers the two size fields, which lets FillAlertList and OnOK try this
// first and SizeFieldOf next. The match is exact, case included.
PriceThresholds *PriceFieldOf(StockAlert &alert, const std::string &field) {
  if (field == "ASK PRICE")
    return &alert.askPrice;
  if (field == "BID PRICE")
    return &alert.bidPrice;
  if (field == "NET CHANGE")
    return &alert.netChange;
  if (field == "HIGH PRICE")
    return &alert.highPrice;
  if (field == "LOW PRICE")
    return &alert.lowPrice;
  if (field == "LAST PRICE")
    return &alert.lastPrice;
  return nullptr;
}

// Sizes are whole numbers with a threshold type of their own, hence a second lookup. Null here
// after a null from PriceFieldOf means the name is no alert field at all.
SizeThresholds *SizeFieldOf(StockAlert &alert, const std::string &field) {
  if (field == "ASK SIZE")
    return &alert.askSize;
  if (field == "BID SIZE")
    return &alert.bidSize;
  return nullptr;
}

// The field's current value as the definition shows it; empty for none.
std::string StockAlertCurrentValue(const Security &security, const std::string &field) {
  if (field == "ASK PRICE")
    return dov::FormatPriceText(security.GetAsk());
  if (field == "BID PRICE")
    return dov::FormatPriceText(security.GetBid());
  // Sizes are printed as plain integers; the other fields go through the price format, so 187.5
  // shows as "187.50".
  if (field == "ASK SIZE")
    return std::to_string(security.GetAskSize());
  if (field == "BID SIZE")
    return std::to_string(security.GetBidSize());
  if (field == "NET CHANGE")
    return dov::FormatPriceText(security.GetNetChange());
  if (field == "HIGH PRICE")
    return dov::FormatPriceText(security.GetHigh());
  if (field == "LOW PRICE")
    return dov::FormatPriceText(security.GetLow());
  if (field == "LAST PRICE")
    return dov::FormatPriceText(security.GetLast());
  return {};
}

// A cell read back as a threshold: empty is "not used"; false for a text
// that is no number in range (told to the trader, nothing saved).
bool ReadAlertPrice(const std::string &text, const std::string &field, double unused, double &value) {
  // Set before anything can return, so a blank cell and a failed read both leave the "not used"
  // mark and not an old number.
  value = unused;
  if (text.empty())
    return true;
  const dov::NumberOr<double> read = dov::ReadPrice(text, field);
  if (!read) {
    BugOutLog(2, kStockAlertDlgSource, __LINE__, "CStockAlert::OnSave() %s", read.error().Describe().c_str());
    return false;
  }
  value = *read;
  return true;
}

// Works like ReadAlertPrice, but 0 is the fixed mark for "not used", and the range from 0 up to
// INT32_MAX refuses negative sizes.
bool ReadAlertSize(const std::string &text, const std::string &field, int32_t &value) {
  value = 0;
  if (text.empty())
    return true;
  const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(text, field, 0, INT32_MAX);
  if (!read) {
    BugOutLog(2, kStockAlertDlgSource, __LINE__, "CStockAlert::OnSave() %s", read.error().Describe().c_str());
    return false;
  }
  value = *read;
  return true;
}

plat::ListColumn StockAlertColumn(const char *title, int width, plat::ColumnAlign align) {
  plat::ListColumn column;
  column.title = title;
  column.width = width;
  column.align = align;
  return column;
}

} // namespace

const plat::DialogTemplate &CStockAlert::Template() {
  // The lambda runs once, on the first call, and the static keeps the template alive, so the
  // reference stays good for every dialog built from it.
  static const plat::DialogTemplate tmpl = [] {
    using plat::ControlKind;
    using plat::Ctl;
    constexpr uint32_t kUpperEdit = plat::kCsUpper | plat::kCsBorder;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.icon = kIcon;
    t.cx = 280;
    t.cy = 200;
    t.font_face = "MS Sans Serif";
    // The field list is sorted, so an item's position there need not match its place in
    // kStockAlertFields. Code that wants a certain field has to search by text, as OnModify does.
    t.controls = {
        Ctl(kGroup, ControlKind::kGroup, "Set Alert", 4, 2, 272, 92),
        Ctl(kStockRadio, ControlKind::kRadio, "Stock", 10, 14, 34, 10, plat::kCsGroup),
        Ctl(kOptionRadio, ControlKind::kRadio, "Option", 46, 14, 36, 10),
        Ctl(kSymbol, ControlKind::kEdit, "", 86, 12, 80, 12, kUpperEdit, 63),
        Ctl(kCommentLabel, ControlKind::kStatic, "Optional Comment:", 10, 30, 66, 8),
        Ctl(kComment, ControlKind::kEdit, "", 78, 28, 192, 12, kUpperEdit, 62),
        Ctl(kIfThe, ControlKind::kStatic, "if the", 10, 46, 22, 8),
        Ctl(kField, ControlKind::kDropList, "", 34, 44, 80, 120, plat::kCsSorted | plat::kCsUpper | plat::kCsVScroll),
        Ctl(kCurrent, ControlKind::kStatic, "", 118, 46, 50, 8),
        Ctl(kBecomes, ControlKind::kStatic, "becomes", 172, 46, 32, 8),
        Ctl(kGreaterLabel, ControlKind::kStatic, "greater than:", 10, 62, 46, 8),
        Ctl(kGreater, ControlKind::kEdit, "", 10, 72, 56, 12, kUpperEdit),
        Ctl(kLessLabel, ControlKind::kStatic, "less than:", 72, 62, 46, 8),
        Ctl(kLess, ControlKind::kEdit, "", 72, 72, 56, 12, kUpperEdit),
        Ctl(kEqualLabel, ControlKind::kStatic, "equal to:", 134, 62, 46, 8),
        Ctl(kEqual, ControlKind::kEdit, "", 134, 72, 56, 12, kUpperEdit),
        Ctl(kAdd, ControlKind::kButton, "Add", 196, 70, 36, 14),
        Ctl(kClear, ControlKind::kButton, "Clear", 234, 70, 36, 14),
        Ctl(kList, ControlKind::kListView, "", 4, 98, 220, 98, plat::kCsBorder),
        Ctl(kModify, ControlKind::kButton, "Modify", 228, 98, 48, 14),
        Ctl(kDelete, ControlKind::kButton, "Delete", 228, 114, 48, 14),
        Ctl(kDeleteAll, ControlKind::kButton, "Delete All", 228, 130, 48, 14),
        Ctl(plat::kIdOk, ControlKind::kButton, "Save", 228, 164, 48, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 228, 182, 48, 14),
    };
    return t;
  }();
  return tmpl;
}

// m_symbolGiven reads m_symbol, so it must stay declared after it in the class: members are
// initialised in declaration order. The symbol is trimmed first, which makes " IBM " a given "IBM"
// and a string of blanks the same as no symbol.
CStockAlert::CStockAlert(plat::WindowServices &services, PriceAlertWindowsStation &station,
                         QuoteWatchKindsDialogs *dialogs, std::string symbol)
    : plat::CDialogModel(services, Template()), m_station(station), m_dialogs(dialogs), m_symbol(TrimmedCopy(symbol)),
      m_symbolGiven(!m_symbol.empty()), m_greater(services), m_less(services), m_equal(services) {
  // The rows need a way back to the dialog for a double click. They are a member of it, so the
  // pointer cannot outlive its target.
  m_rows.owner = this;
  m_rows.columns = {StockAlertColumn("Field", 80, plat::ColumnAlign::kLeft),
                    StockAlertColumn("Greater", 50, plat::ColumnAlign::kRight),
                    StockAlertColumn("Less", 50, plat::ColumnAlign::kRight),
                    StockAlertColumn("Equal", 50, plat::ColumnAlign::kRight)};
  OnCommand(
      kField, [this] { OnFieldChosen(); }, plat::kCbnSelChange);
  OnCommand(
      kSymbol, [this] { OnSymbolKillFocus(); }, plat::kEnKillFocus);
  // The id is captured by value because the loop variable is gone by the time a command arrives.
  for (int id : {kGreater, kLess, kEqual})
    OnCommand(
        id, [this, id] { OnNumberKillFocus(id); }, plat::kEnKillFocus);
  OnCommand(kAdd, [this] { OnAdd(); });
  // Item 0 is the blank entry. OnFieldChosen is called by hand after the selection is set, as
  // OnAdd and OnModify also do, so that the edits and the current value follow the new field.
  OnCommand(kClear, [this] {
    Surface().SetCurSel(kField, 0);
    OnFieldChosen();
  });
  OnCommand(kModify, [this] { OnModify(); });
  OnCommand(kDelete, [this] { OnDelete(); });
  // Only the rows go. The stored alert keeps its thresholds until OnOK, where a field without a
  // row is saved with the values a fresh StockAlert has.
  OnCommand(kDeleteAll, [this] {
    m_rows.lines.clear();
    m_rows.selected.clear();
    m_rows.Changed();
  });
  OnCommand(kOptionRadio, [this] { OnOptionRadio(); });
  OnCommand(kStockRadio, [this] { OnStockRadio(); });
}

bool CStockAlert::OnInitDialog() {
  m_greater.Attach(*this, kGreater);
  m_less.Attach(*this, kLess);
  m_equal.Attach(*this, kEqual);
  plat::ControlSurface &s = Surface();
  s.SetIcon(kIcon);
  SetTimer(kTimer, kTimerPeriodMs);
  // Must come before FillAlertList, which reads m_symbol back from this control. With the control
  // still empty, the given symbol would be lost and no alert found.
  s.SetText(kSymbol, m_symbol);
  if (m_symbolGiven) {
    s.Enable(kSymbol, false);
    s.Enable(kStockRadio, false);
    s.Enable(kOptionRadio, false);
    // An underscore in the symbol is what marks an option here; OnStockRadio applies the same
    // test.
    s.SetCheck(m_symbol.find('_') != std::string::npos ? kOptionRadio : kStockRadio, plat::kBstChecked);
  } else {
    s.SetCheck(kStockRadio, plat::kBstChecked);
  }
  // The blank entry stands for "no field chosen". It sorts before the names and so stays item 0,
  // the one that Clear and OnAdd select.
  s.AddString(kField, "");
  for (const char *field : kStockAlertFields)
    s.AddString(kField, field);
  s.AttachList(kList, &m_rows);
  FillAlertList();
  return true;
}

// Looking up goes through FindOrAdd, so a call may create the security. FillAlertList and
// OnSymbolKillFocus ignore the result and call it for that effect alone. The result is null
// without a symbol or without a securities table.
Security *CStockAlert::FindSecurity() {
  Securities *securities = m_station.PriceAlertSecurities();
  return securities && !m_symbol.empty() ? securities->FindOrAdd(m_symbol, nullptr, 0, false) : nullptr;
}

// No selection and the blank entry both come back as an empty string, so callers need a single
// test.
std::string CStockAlert::ChosenField() const {
  const int index = Surface().GetCurSel(kField);
  return index < 0 ? std::string() : Surface().GetItemText(kField, index);
}

// Rebuilds the rows from the stored alert and drops whatever was in them. Rows come out in the
// order of kStockAlertFields, and a field with no threshold in use gets none.
void CStockAlert::FillAlertList() {
  plat::ControlSurface &s = Surface();
  s.SetText(kCurrent, "");
  m_rows.lines.clear();
  m_rows.selected.clear();
  m_symbol = TrimmedCopy(s.GetText(kSymbol));
  StockAlertManager *alerts = m_station.PriceAlertManager();
  if (!m_symbol.empty()) {
    FindSecurity();
    if (StockAlert *alert = alerts ? alerts->FindAlert(m_symbol) : nullptr) {
      for (const char *field : kStockAlertFields) {
        if (const PriceThresholds *price = PriceFieldOf(*alert, field)) {
          // A net change of 0 is a real threshold, so that field has its own mark for "not used";
          // for the other prices 0 is the mark.
          const double unused = std::string(field) == "NET CHANGE" ? StockAlert::kNetChangeUnused : 0;
          if (price->greater == unused && price->less == unused && price->equal == unused)
            continue;
          // Only a net change cell can come out blank, because the other fields have 0 as their
          // mark. A last price with just "greater" at 190 is listed as 190, 0, 0, and an unused
          // net change cell as empty text. OnOK reads both forms back to the same marks.
          auto cell = [unused](double v) {
            return v == unused && unused != 0 ? std::string() : dov::FormatPriceText(v);
          };
          m_rows.lines.push_back({field, cell(price->greater), cell(price->less), cell(price->equal)});
        } else if (const SizeThresholds *size = SizeFieldOf(*alert, field)) {
          if (size->greater == 0 && size->less == 0 && size->equal == 0)
            continue;
          m_rows.lines.push_back(
              {field, std::to_string(size->greater), std::to_string(size->less), std::to_string(size->equal)});
        }
      }
      s.SetText(kComment, alert->comment);
    }
  }
  // Runs without an alert too, so that the view drops any rows it showed before.
  m_rows.Changed();
  RefreshCurrentValue();
}

void CStockAlert::OnFieldChosen() {
  plat::ControlSurface &s = Surface();
  s.SetText(kCurrent, "");
  if (m_symbol.empty())
    return;
  // For a given symbol the alert is made in the manager as soon as a field is chosen, ahead of
  // Save. A typed symbol waits for OnOK.
  if (m_symbolGiven)
    if (StockAlertManager *alerts = m_station.PriceAlertManager())
      alerts->FindOrAddAlert(m_symbol);
  const std::string field = ChosenField();
  // Points into m_rows.lines, which must not change before the three edits are filled. It stays
  // null for the blank entry or a field without a row, and the edits are then emptied so that the
  // last field's numbers don't carry over.
  const std::array<std::string, 4> *row = nullptr;
  for (const auto &line : m_rows.lines)
    if (!field.empty() && strcasecmp(line[0].c_str(), field.c_str()) == 0)
      row = &line;
  s.SetText(kGreater, row ? (*row)[kColGreater] : "");
  s.SetText(kLess, row ? (*row)[kColLess] : "");
  s.SetText(kEqual, row ? (*row)[kColEqual] : "");
  // A net change can fall below 0: there '+' and '-' are typed, not stepped.
  const bool signs = strcasecmp(field.c_str(), "NET CHANGE") == 0;
  // The flag is set again on each choice, since the same three edits serve every field.
  for (CPriceEdit *edit : {&m_greater, &m_less, &m_equal})
    edit->m_bAllowNegative = signs;
  RefreshCurrentValue();
}

// Accepts or refuses the symbol. A refusal clears both the control and m_symbol, so the two agree.
// The radio handlers call this directly after they set the text, which puts their symbols through
// the same checks.
void CStockAlert::OnSymbolKillFocus() {
  plat::ControlSurface &s = Surface();
  const std::string symbol = TrimmedCopy(s.GetText(kSymbol));
  if (HoldsRecordSeparator(symbol)) {
    // The alert's symbol is the key of its settings line.
    MessageBox("A symbol cannot hold \",\" or \"|\".", kCaption, plat::kMbOk | plat::kMbIconError);
    s.SetText(kSymbol, "");
    m_symbol.clear();
    return;
  }
  StockAlertManager *alerts = m_station.PriceAlertManager();
  // A given symbol has its control disabled, so this concerns new alerts. OnOK replaces all
  // thresholds of the alert it finds, and an existing one would lose its own.
  if (!symbol.empty() && alerts && alerts->FindAlert(symbol)) {
    MessageBox("There's already an alert for this symbol.  Select existing alert & 'Modify'.", kCaption, plat::kMbOk);
    s.SetText(kSymbol, "");
    m_symbol.clear();
    return;
  }
  m_symbol = symbol;
  s.SetText(kSymbol, symbol);
  FindSecurity();
}

// Rewrites the edit in the price format, so "-1.5" becomes "-1.50". Empty text is left alone
// because it means "not used", and text that is no number turns into the format of 0.
void CStockAlert::OnNumberKillFocus(int id) {
  const std::string text = TrimmedCopy(Surface().GetText(id));
  if (text.empty())
    return;
  const dov::NumberOr<double> read = dov::ReadPrice(text, "alert value");
  Surface().SetText(id, dov::FormatPriceText(read ? *read : 0));
}

// Reads the quote as it stands now, so the text is only as fresh as the last call. Without a field
// or a security it is blanked.
void CStockAlert::RefreshCurrentValue() {
  const std::string field = ChosenField();
  Security *security = field.empty() ? nullptr : FindSecurity();
  Surface().SetText(kCurrent, security ? StockAlertCurrentValue(*security, field) : std::string());
}

// A tick does nothing unless the controls exist, as RefreshCurrentValue reads and writes them.
void CStockAlert::OnTimer(uintptr_t id) {
  if (id == kTimer && HasSurface())
    RefreshCurrentValue();
}

void CStockAlert::OnAdd() {
  plat::ControlSurface &s = Surface();
  const std::array<std::string, 3> values = {TrimmedCopy(s.GetText(kGreater)), TrimmedCopy(s.GetText(kLess)),
                                             TrimmedCopy(s.GetText(kEqual))};
  // One readable value other than 0 is enough to add the row. A lone "0" adds nothing, but "2"
  // beside "0" adds both. The other texts go in as typed, even "lots", and are judged in OnOK.
  bool any = false;
  for (const std::string &text : values) {
    const dov::NumberOr<double> read = dov::ReadPrice(text, "alert value");
    any = any || (read && *read != 0);
  }
  const std::string field = ChosenField();
  if (!any || TrimmedCopy(s.GetText(kSymbol)).empty() || field.empty())
    return;
  // A field has at most one row: a second Add for it overwrites the first. The pointer to a new
  // row is taken after push_back, which may move the whole vector.
  std::array<std::string, 4> *row = nullptr;
  for (auto &line : m_rows.lines)
    if (strcasecmp(line[0].c_str(), field.c_str()) == 0)
      row = &line;
  if (!row) {
    m_rows.lines.push_back({});
    row = &m_rows.lines.back();
  }
  *row = {field, values[0], values[1], values[2]};
  m_rows.Changed();
  // Back to the blank entry, which also empties the edits for the next field.
  s.SetCurSel(kField, 0);
  OnFieldChosen();
}

void CStockAlert::OnModify() {
  if (m_rows.selected.empty()) {
    MessageBox("Please select an alert from the list before selecting 'Modify'", kCaption, plat::kMbOk);
    return;
  }
  // The index is in range because each place that removes rows also clears the selection. Code
  // that shortens the list elsewhere has to do the same.
  const std::string field = m_rows.lines[static_cast<size_t>(*m_rows.selected.begin())][kColField];
  plat::ControlSurface &s = Surface();
  for (int i = 0; i < s.GetCount(kField); ++i)
    if (s.GetItemText(kField, i) == field)
      s.SetCurSel(kField, i);
  OnFieldChosen();
}

void CStockAlert::OnDelete() {
  if (m_rows.selected.empty()) {
    MessageBox("Please select an alert from the list before selecting 'Delete'.", kCaption, plat::kMbOk);
    return;
  }
  m_rows.lines.erase(m_rows.lines.begin() + *m_rows.selected.begin());
  // The index now belongs to the next row: after row 1 of three is erased, the old row 2 is row 1,
  // and a second Delete would take it unasked.
  m_rows.selected.clear();
  m_rows.Changed();
}

void CStockAlert::OnOptionRadio() {
  plat::ControlSurface &s = Surface();
  // No value comes either from a missing dialogs view or from an entry that gave no symbol; both
  // put the choice back to Stock.
  const std::optional<std::string> entered = m_dialogs ? m_dialogs->EnterOptionSymbol(GetSafeHwnd()) : std::nullopt;
  if (!entered) {
    s.Enable(kSymbol, true);
    s.SetCheck(kOptionRadio, plat::kBstUnchecked);
    s.SetCheck(kStockRadio, plat::kBstChecked);
    s.SetFocus(kStockRadio);
    return;
  }
  s.SetText(kSymbol, *entered);
  // The entered option symbol is locked against typing until Stock is chosen again. As focus never
  // leaves the control in this path, the symbol check is called by hand.
  s.Enable(kSymbol, false);
  OnSymbolKillFocus();
}

void CStockAlert::OnStockRadio() {
  plat::ControlSurface &s = Surface();
  s.Enable(kSymbol, true);
  // Only an option symbol is dropped; a stock symbol stays. The call with empty text passes both
  // checks and empties m_symbol.
  if (s.GetText(kSymbol).find('_') != std::string::npos) {
    s.SetText(kSymbol, "");
    OnSymbolKillFocus();
  }
}

void CStockAlert::OnOK() {
  plat::ControlSurface &s = Surface();
  const std::string comment = s.GetText(kComment);
  // Read from the control again, so that Save does not depend on the edit having lost focus. With
  // no symbol or no manager the dialog just stays open.
  m_symbol = TrimmedCopy(s.GetText(kSymbol));
  StockAlertManager *alerts = m_station.PriceAlertManager();
  if (m_symbol.empty() || !alerts)
    return;
  // Every cell is read before the alert changes: a value that is no number
  // is told and nothing is saved.
  StockAlert read(m_symbol);
  // Fills the scratch alert, never the stored one. The && chain stops at the first bad cell, and
  // the return below then leaves the stored thresholds untouched.
  for (const auto &line : m_rows.lines) {
    const std::string &field = line[kColField];
    bool ok = true;
    if (PriceThresholds *price = PriceFieldOf(read, field)) {
      const double unused = field == "NET CHANGE" ? StockAlert::kNetChangeUnused : 0;
      ok = ReadAlertPrice(line[kColGreater], field, unused, price->greater) &&
           ReadAlertPrice(line[kColLess], field, unused, price->less) &&
           ReadAlertPrice(line[kColEqual], field, unused, price->equal);
    } else if (SizeThresholds *size = SizeFieldOf(read, field)) {
      ok = ReadAlertSize(line[kColGreater], field, size->greater) && ReadAlertSize(line[kColLess], field, size->less) &&
           ReadAlertSize(line[kColEqual], field, size->equal);
    }
    if (!ok) {
      MessageBox(fmt::format("A value of {} is not a number.", field), kCaption, plat::kMbOk | plat::kMbIconError);
      return;
    }
  }
  StockAlert *alert = alerts->FindOrAddAlert(m_symbol);
  if (!alert)
    return;
  // Values are copied one by one, not by assigning the whole alert, so members such as enabled
  // keep their state. The snooze is reset along with the new thresholds.
  alert->snoozedUntil = 0;
  alert->askPrice = read.askPrice;
  alert->bidPrice = read.bidPrice;
  alert->askSize = read.askSize;
  alert->bidSize = read.bidSize;
  alert->netChange = read.netChange;
  alert->highPrice = read.highPrice;
  alert->lowPrice = read.lowPrice;
  alert->lastPrice = read.lastPrice;
  alert->comment = comment;
  alerts->SaveAlert(*alert);
  // Both ways out, this one and OnCancel, stop the timer before the dialog ends.
  KillTimer(kTimer);
  EndDialog(plat::kIdOk);
}

void CStockAlert::OnCancel() {
  KillTimer(kTimer);
  plat::CDialogModel::OnCancel();
}

std::string CStockAlert::Rows::CellText(int row, int column) const {
  // kColEqual is 3, the last index of a line's four cells; anything outside gives empty text.
  if (row < 0 || row >= RowCount() || column < 0 || column > kColEqual)
    return {};
  return lines[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

plat::CellLook CStockAlert::Rows::CellLookOf(int row, int) const {
  if (selected.count(row))
    return {.text = plat::kSelectionText, .back = plat::kSelectionBack};
  return {};
}

void CStockAlert::Rows::OnRowPress(int row, bool left, unsigned) {
  if (!left || row < 0 || row >= RowCount())
    return;
  // Replaces the set, so at most one row is selected at a time. The reset makes the view ask
  // CellLookOf again and move the highlight.
  selected = {row};
  NotifyReset();
}

void CStockAlert::Rows::OnRowDoubleClick(int row, int, bool) {
  if (row < 0 || row >= RowCount())
    return;
  // Has to be set before OnModify, which takes its row from the selection.
  selected = {row};
  owner->OnModify();
}

// ---- The kind: the argument is the symbol (empty: a new alert); the code
// is the dialog's result.

namespace {

// Without a station or its manager the answer is the default one and no dialog appears. The
// QuoteWatchKindsDialogs view is optional: if it is null, choosing Option falls back to Stock. The
// dialog can live on the stack because DoModal returns only when it has ended.
WindowAnswer<> OpenStockAlertKind(WindowContext &context, const std::string &symbol) {
  PriceAlertWindowsStation *station = context.Find<PriceAlertWindowsStation>();
  if (!station || !station->PriceAlertManager())
    return {};
  CStockAlert dialog(context.services, *station, context.Find<QuoteWatchKindsDialogs>(), symbol);
  return {.opened = true, .code = dialog.DoModal(context.owner), .output = {}};
}

} // namespace

void RegisterStockAlertWindow(WindowKinds &kinds) {
  kinds.Add(kStockAlertKind, {.open = &OpenStockAlertKind, .needs = NeedsViews<PriceAlertWindowsStation>()});
}

} // namespace qel
