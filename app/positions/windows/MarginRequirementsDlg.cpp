/*
 * Feeds an account's positions to the credit engine and turns the engine's results into list rows
 * and report text. Calculate() sets the current account and lends the engine a PositionSource
 * while WriteMarginReport() runs; the engine's request for positions ends in FillPositions(). The
 * summaries then become one row per symbol, and the text stays in m_report for OnViewReport(),
 * while OnSaveReport() has a new one written. A double click opens the single details window,
 * which lists the symbol's strategies. Strategies are read and position records filled under the
 * account's positions lock.
 */
#include "app/positions/windows/MarginRequirementsDlg.h"

#include <cctype>
#include <ctime>
#include <map>
#include <utility>

#include <fmt/printf.h>

#include "libdov/credit/CreditCheckAccount.h"
#include "libdov/credit/CreditLockRank.h"
#include "libdov/log/BugOut.h"
#include "libdov/options/MarginStrategy.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kMarginRequirementsSource = "CustomerPL";

struct MarginRequirementsColumn {
  const char *title;
  int width;
  int format;
};
// The order fixes the column numbers that UpdateSymbolRow() writes, 0 for the symbol to 5 for the
// price. A column put in between shifts those numbers and the type list below.
const MarginRequirementsColumn kMarginRequirementsColumns[] = {
    {"Symbol", 100, plat::kHdfLeft},       {"Stock Quantity", 100, plat::kHdfRight},
    {"Reg T Req.", 100, plat::kHdfRight},  {"NYSE Req.", 100, plat::kHdfRight},
    {"Option Count", 25, plat::kHdfRight}, {"Market Price", 100, plat::kHdfRight},
};
const std::vector<uint8_t> kMarginRequirementsTypes = {1, 2, 5, 5, 2, 5};
const MarginRequirementsColumn kMarginDetailsColumns[] = {
    {"Strategy Type", 100, plat::kHdfRight},
    {"Stock Quantity", 100, plat::kHdfRight},
    {"Strategy Margin Cost", 100, plat::kHdfRight},
    {"Option Allocations", 25, plat::kHdfLeft},
};
// One entry for each of the four details columns, in their order.
const std::vector<uint8_t> kMarginDetailsTypes = {1, 2, 5, 2};

// "$" and the amount, negative in parentheses; "$0" for zero.
std::string MarginRequirementsDollars(double amount) {
  // Only an exact 0 takes the short form; 0.001 still goes through FormatMoney2().
  return amount == 0 ? std::string("$0") : "$" + dov::FormatMoney2(amount, true);
}

void MarginRequirementsSetUpList(CSizingDialog &dialog, CListCtrlEx &list, int id, const char *layout,
                                 const MarginRequirementsColumn *columns, size_t count,
                                 const std::vector<uint8_t> &types, const PLListLook &look) {
  plat::ControlSurface &s = dialog.Surface();
  s.SetIcon(4);
  dialog.SizingHeader().AddControl(id, 0, 100, 0, 100);
  dialog.SizingHeader().AddControl(plat::kIdCancel, 100, 100, 100, 100);
  list.SetParent(dialog.GetSafeHwnd());
  list.EnableFullRowSelect(0);
  ApplyPLListLook(s, id, look);
  // The loop below needs m_pLayout, so the layout is enabled first, and CreateColumns() follows
  // when every column has been added.
  list.EnableColumnLayout(layout);
  for (size_t i = 0; i < count; ++i)
    list.m_pLayout->AddColumn(columns[i].title, columns[i].width, columns[i].format);
  list.CreateColumns();
  s.AttachList(id, &list);
  list.m_bSortable = true;
  list.SetColumnTypes(types);
  s.SetTopMost(true);
}

// The local time in the settings' pattern, at most 127 characters.
std::string MarginRequirementsLocalTime(const std::string &format) {
  plat::SystemTime now;
  plat::GetLocalTime(now);
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so March 2000 is stored as 100 and 2.
  tm.tm_year = now.wYear - 1900;
  tm.tm_mon = now.wMonth - 1;
  tm.tm_mday = now.wDay;
  tm.tm_hour = now.wHour;
  tm.tm_min = now.wMinute;
  tm.tm_sec = now.wSecond;
  tm.tm_wday = now.wDayOfWeek;
  char text[128];
  // A pattern from the settings: strftime's conversions only read the time.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const size_t length = std::strftime(text, sizeof text, format.c_str(), &tm);
#pragma GCC diagnostic pop
  // strftime returns 0 when the result does not fit, and the buffer's contents are then
  // unspecified. Building the string from the length gives empty text in that case.
  return std::string(text, length);
}

} // namespace

// ---- The report window.

CLpModelDialog::CLpModelDialog(plat::WindowServices &services) : CSizingDialog(services, Template()) {
  // Only the window goes. The object stays in the owner's m_reports until OnViewReport() next
  // makes a new window and drops those without a surface.
  OnCommand(kOk, [this] { DestroyWindow(); });
}

// Puts "\r" before each "\n", so "a\nb" becomes "a\r\nb"; the input is expected to carry bare
// "\n". Without a surface the text is not kept, so the window must be created first.
void CLpModelDialog::SetText(const std::string &text) {
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    if (c == '\n')
      shown += '\r';
    shown += c;
  }
  if (HasSurface())
    Surface().SetText(kText, shown);
}

// ---- The details window.

CMarginRequirementDetailsDlg::CMarginRequirementDetailsDlg(plat::WindowServices &services, MarginRequirementsView &view)
    : CSizingDialog(services, Template()), m_view(view), m_list(services) {}

bool CMarginRequirementDetailsDlg::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  MarginRequirementsSetUpList(*this, m_list, kList, kLayout, kMarginDetailsColumns, std::size(kMarginDetailsColumns),
                              kMarginDetailsTypes, m_view.ListLook());
  return true;
}

void CMarginRequirementDetailsDlg::ShowSymbol(const std::string &account, const std::string &symbol) {
  if (!m_view.HasCreditProcessor())
    return;
  m_account = account;
  m_symbol = symbol;
  // Cleared before the lookups, so an unknown account or symbol leaves an empty list instead of
  // the previous symbol's rows.
  m_list.DeleteAllItems();
  dov::CreditCheckAccount *credit = m_view.FindCreditAccount(account);
  if (!credit)
    return;
  dov::StockAndOptionPositions *record = credit->FindPositions(symbol);
  if (!record)
    return;
  // The credit worker thread reads the same records.
  dov::CreditLockGuard lock(credit->PositionsLock());
  // The lock lasts until the function returns, so it covers the whole walk and the building of the
  // rows. Empty entries are passed over.
  for (const auto &strategy : record->m_Strategies)
    if (strategy)
      AddStrategyRow(*strategy);
  if (HasSurface())
    FitListColumns(Surface(), kList, m_list);
}

void CMarginRequirementDetailsDlg::AddStrategyRow(const dov::MarginStrategyEntry &strategy) {
  // The cost is rate times value: 0.25 on 10000 gives 2500.
  const double cost = strategy.GetRate() * strategy.GetValue();
  if (cost == 0)
    return;
  const int row = m_list.InsertItem(m_list.GetItemCount(), dov::MarginStrategyName(strategy.GetKind()));
  // The picture's index travels as the row's item data.
  m_list.SetItemData(row, static_cast<uint32_t>(GetStrategyImage(strategy)));
  const int32_t stock = strategy.GetStockQuantity();
  m_list.SetItemText(row, 1, stock < 1 ? std::string(kNoStockText) : dov::FormatInteger(stock, true));
  m_list.SetItemText(row, 2, "$" + dov::FormatMoney2(cost, true));
  std::string legs;
  // Only a full MarginStrategy has legs; for other entries the last column stays empty. Each leg
  // adds its committed quantity and description, with four spaces between legs.
  if (const auto *full = dynamic_cast<const dov::MarginStrategy *>(&strategy)) {
    for (int i = 0; i < 4; ++i) {
      const dov::OptionStrategyLeg *leg = full->m_pLeg[i];
      if (!leg)
        continue;
      if (i > 0)
        legs += "    ";
      const int32_t quantity = full->m_nCommittedQty[i];
      // The fourth leg shows a negative quantity in parentheses.
      legs += dov::FormatInteger(quantity, i == 3) + " " + leg->GetDescription();
    }
  }
  m_list.SetItemText(row, 3, legs);
  m_list.Invalidate();
}

// Takes side and put or call from the first leg, or the side from the stock when there is no leg.
// Kinds with a single picture come from the table, the others choose by side or by put and call.
int CMarginRequirementDetailsDlg::GetStrategyImage(const dov::MarginStrategyEntry &strategy) {
  const auto *full = dynamic_cast<const dov::MarginStrategy *>(&strategy);
  const dov::OptionStrategyLeg *first = full ? full->m_pLeg[0] : nullptr;
  bool isShort = false;
  int legKind = 0;
  if (first) {
    // A multiplier of 0 counts as 100 so that the product keeps the quantity's sign: -2 gives -200
    // and reads as short, where -2 times 0 would read as long.
    const double multiplier = first->m_fMultiplier == 0 ? 100 : first->m_fMultiplier;
    isShort = full->m_nCommittedQty[0] * multiplier < 0;
    legKind = first->m_nPutCall;
  } else {
    // Without a first leg, a stock quantity of 0 or less counts as short.
    isShort = strategy.GetStockQuantity() <= 0;
  }
  const bool call = legKind == dov::OptionPositionRecord::kCall;
  static const std::map<std::string, int> kFixed = {
      {"CoveredPut", 3}, {"CoveredCall", 2},     {"ShortStraddle", 23}, {"Conversion", 15},   {"ReverseConversion", 15},
      {"Collar", 7},     {"ShortButterfly", 16}, {"LongButterfly", 5},  {"IronButterfly", 4}, {"ShortBox", 0},
      {"LongBox", 0},    {"OffsetPut", 14},      {"OffsetCall", 1},
  };
  const std::string &name = dov::MarginStrategyName(strategy.GetKind());
  if (const auto fixed = kFixed.find(name); fixed != kFixed.end())
    return fixed->second;
  if (name == "LongSpread")
    return call ? 7 : 10;
  if (name == "ShortSpread")
    return call ? 18 : 21;
  if (name == "Strangle")
    return isShort ? 24 : 13;
  if (name == "Condor")
    return isShort ? 19 : 8;
  if (name == "Single") {
    if (legKind == dov::OptionPositionRecord::kCall)
      return isShort ? 17 : 6;
    if (legKind == dov::OptionPositionRecord::kPut)
      return isShort ? 20 : 9;
    // Neither call nor put means stock alone: 300 shares give picture 11, -300 give 22.
    return isShort ? 22 : 11;
  }
  return 0;
}

// ---- The margin requirements window.

// The engine's interface to the window's positions.
class CMarginRequirementsDlg::PositionSource final : public dov::MarginPositionSource {
public:
  explicit PositionSource(CMarginRequirementsDlg &owner) : m_owner(owner) {}
  bool FillPositions(dov::CreditCheckAccount &account) override { return m_owner.FillPositions(account); }

private:
  // The window owns this object through m_source, so the reference does not outlive it.
  CMarginRequirementsDlg &m_owner;
};

// m_list and m_source receive *this while the window is still being built; both just store the
// reference.
CMarginRequirementsDlg::CMarginRequirementsDlg(plat::WindowServices &services, MarginRequirementsView &view)
    : CSizingDialog(services, Template()), m_view(view), m_list(services, *this),
      m_source(std::make_unique<PositionSource>(*this)) {
  OnCommand(kViewReport, [this] { OnViewReport(); });
  OnCommand(kSaveReport, [this] { OnSaveReport(); });
  OnCommand(kRefresh, [this] { OnRefresh(); });
}

// Closes the windows that are still open while their objects exist. Those already closed have no
// surface and are skipped.
CMarginRequirementsDlg::~CMarginRequirementsDlg() {
  for (auto &report : m_reports)
    if (report->HasSurface())
      report->DestroyWindow();
  if (m_details && m_details->HasSurface())
    m_details->DestroyWindow();
}

bool CMarginRequirementsDlg::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  MarginRequirementsSetUpList(*this, m_list, kList, kLayout, kMarginRequirementsColumns,
                              std::size(kMarginRequirementsColumns), kMarginRequirementsTypes, m_view.ListLook());
  SizingHeader().AddControl(kViewReport, 0, 0, 100, 100);
  SizingHeader().AddControl(kSaveReport, 0, 0, 100, 100);
  SizingHeader().AddControl(kRefresh, 0, 0, 100, 100);
  return true;
}

// m_account and m_report stay as they are, so a refresh still computes the same account.
void CMarginRequirementsDlg::ClearRows() {
  m_list.DeleteAllItems();
  if (m_details)
    m_details->ClearRows();
}

double CMarginRequirementsDlg::Calculate(const std::string &account) {
  if (!m_view.HasCreditProcessor())
    return 0;
  // Emptied before the account is looked up, so a failed lookup leaves no earlier account's report
  // to be viewed.
  m_report.clear();
  // The details rows belong to the old account, so the window is hidden and emptied on a change. A
  // refresh of the same account leaves it open.
  if (account != m_account && m_details) {
    m_details->ShowWindow(plat::kSwHide);
    m_details->ClearRows();
  }
  // Must come before WriteMarginReport(), because FillPositions() takes the account from
  // m_account. OnRefresh() passes m_account itself, which makes this a self-assignment.
  m_account = account;
  dov::CreditCheckAccount *credit = m_view.FindCreditAccount(account);
  if (!credit)
    return 0;
  // The engine reads the positions through this window only while the report
  // is built: it never keeps a window that may close before the account goes.
  credit->SetPositionSource(m_source.get());
  const double total = credit->WriteMarginReport(m_report);
  credit->SetPositionSource(nullptr);
  for (const auto &[symbol, row] : credit->GetMarginSummaries())
    UpdateSymbolRow(symbol, row);
  if (HasSurface())
    FitListColumns(Surface(), kList, m_list);
  return total;
}

// Searches by the symbol's text, since sorting can move rows and no index is kept. With IBM and
// MSFT listed, MSFT is rewritten in row 1 and AAPL is appended. Returns the row used.
int CMarginRequirementsDlg::UpdateSymbolRow(const std::string &symbol, const dov::MarginSummary &row) {
  int index = -1;
  for (int i = 0; i < m_list.GetItemCount() && index < 0; ++i)
    if (m_list.GetItemText(i, 0) == symbol)
      index = i;
  if (index < 0)
    index = m_list.InsertItem(m_list.GetItemCount(), symbol);
  m_list.SetItemText(index, 1, dov::FormatInteger(row.stock_quantity, true));
  m_list.SetItemText(index, 2, MarginRequirementsDollars(row.reg_t));
  m_list.SetItemText(index, 3, MarginRequirementsDollars(row.minimum_margin));
  m_list.SetItemText(index, 4, dov::FormatInteger(static_cast<int32_t>(row.option_count), true));
  m_list.SetItemText(index, 5, dov::FormatMoney2(row.stock_price, true));
  return index;
}

// Returns false when the account has no positions record; an empty set of lines is a success. If a
// record cannot be had midway, the lines already handled stay in the engine.
bool CMarginRequirementsDlg::FillPositions(dov::CreditCheckAccount &account) {
  const std::optional<std::vector<MarginPositionLine>> lines = m_view.PositionLines(m_account);
  if (!lines)
    return false;
  for (const MarginPositionLine &line : *lines) {
    // A stock and the options on it share the record of the underlying's symbol.
    dov::StockAndOptionPositions *record = account.GetOrAddPositions(line.quoteSymbol);
    if (!record)
      return false;
    // The credit worker thread reads the same records.
    dov::CreditLockGuard lock(account.PositionsLock());
    record->m_szAccount = m_account.substr(0, 23);
    record->m_szSymbol = line.quoteSymbol.substr(0, 31);
    record->m_nLpSeconds = 3;
    if (!line.option) {
      record->m_nStockQty = line.quantity;
      record->m_dStockPrice = line.price;
      continue;
    }
    // A deliverable of 0 or less goes in as 1.
    record->AddOptionPosition(line.description, line.quantity, line.price, line.deliverable > 0 ? line.deliverable : 1,
                              line.multiplier);
    // The option's underlying price only fills a gap, so the stock line's positive price wins in
    // either order: 50 from an option is overwritten by a later stock line's 51, and an earlier 51
    // is kept.
    if (!(record->m_dStockPrice > 0))
      record->m_dStockPrice = line.underlyingLast;
  }
  return true;
}

void CMarginRequirementsDlg::OnViewReport() {
  if (m_report.empty())
    Calculate(m_account);
  // The title also serves as the key: one visible window per account is reused, and windows of
  // different accounts can be open together.
  const std::string title = m_account + " Reg-T Report";
  CLpModelDialog *shown = nullptr;
  for (auto &report : m_reports)
    if (report->HasSurface() && report->Surface().IsWindowVisible() && report->Surface().GetTitle() == title)
      shown = report.get();
  if (shown) {
    shown->Surface().BringToTop();
  } else {
    // Frees the objects of closed windows here, outside their own button handlers.
    std::erase_if(m_reports, [](const std::unique_ptr<CLpModelDialog> &report) { return !report->HasSurface(); });
    auto report = std::make_unique<CLpModelDialog>(Services());
    if (!report->Create(GetSafeHwnd()))
      return;
    report->ShowWindow(plat::kSwShow);
    report->Surface().SetTitle(title);
    shown = report.get();
    // The move hands over ownership but not a new address, so shown stays valid.
    m_reports.push_back(std::move(report));
  }
  // Comes last because SetText() needs the surface; a reused window gets the current text too.
  shown->SetText(m_report);
}

// Account "AB.12" and time "09:30" give "regt_AB_12_09_30.txt". The loop starts at 5, behind
// "regt_", and ".txt" is added afterwards because its dot would be replaced as well.
std::string CMarginRequirementsDlg::ReportFileName(const std::string &account, const std::string &formattedTime) {
  std::string name = "regt_" + account + "_" + formattedTime;
  for (size_t i = 5; i < name.size(); ++i) {
    // std::isalnum() is undefined for negative values, which a plain char may hold.
    const auto c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c) && c != '_' && c != '-')
      name[i] = '_';
  }
  return name + ".txt";
}

void CMarginRequirementsDlg::OnSaveReport() {
  if (!m_view.HasCreditProcessor())
    return;
  dov::CreditCheckAccount *credit = m_view.FindCreditAccount(m_account);
  if (!credit)
    return;
  std::string format = m_view.RegtReportExt();
  if (format.empty())
    format = kDefaultReportExt;
  // Writes back the pattern in use, so the default ends up in the settings when none was set.
  m_view.WriteRegtReportExt(format);
  const std::string path =
      m_view.WorkingFolder() + "/" + ReportFileName(m_account, MarginRequirementsLocalTime(format));
  // Checked before the report is built, so a path over 260 characters costs a log line and no
  // engine run.
  if (path.size() > 260) {
    BugOutLog(1, kMarginRequirementsSource, __LINE__, "CMarginRequirementsDlg::OnSaveReport() name too long: %s",
              path.c_str());
    return;
  }
  // A separate text, so m_report and an open report window are left alone.
  std::string report;
  credit->SetPositionSource(m_source.get());
  credit->WriteMarginReport(report);
  credit->SetPositionSource(nullptr);
  std::string text;
  text.reserve(report.size());
  for (const char c : report) {
    // SaveTextFile() writes the text as it is, so the "\r\n" line ends have to be made here.
    if (c == '\n')
      text += '\r';
    text += c;
  }
  if (!m_view.SaveTextFile(path, text))
    return;
  MessageBox(fmt::sprintf("Reg-T report has been saved to '%s'", path), "QEL",
             plat::kMbOk | plat::kMbIconInformation | plat::kMbSystemModal);
}

void CMarginRequirementsDlg::OnDblClkList(int row) {
  if (row < 0 || row >= m_list.GetItemCount())
    return;
  const std::string symbol = m_list.GetItemText(row, 0);
  if (symbol.empty())
    return;
  // The details window is made on the first double click and reused afterwards, since closing it
  // only hides it.
  if (!m_details) {
    auto details = std::make_unique<CMarginRequirementDetailsDlg>(Services(), m_view);
    if (!details->Create(0))
      return;
    // Kept only after Create() succeeded, so a failed attempt leaves m_details null and the next
    // double click tries again.
    m_details = std::move(details);
  }
  m_details->ShowWindow(plat::kSwShow);
  m_details->Surface().SetTitle(m_account + " - Margin Requirement Details For Underlying Symbol - " + symbol);
  m_details->ShowSymbol(m_account, symbol);
}

} // namespace qel
