/*
 * Turns customer positions and server records into rows of formatted text. Refresh is the centre:
 * it recalculates the positions, works out the currency rate and then empties and refills the list
 * of the requested tab. Station rows take their numbers from AccountDetailFiguresOf, server rows
 * from the record found by name, and both show the group's or parent's name in the limit columns
 * when that limit is the tighter one. Rows keep no link to their position, so a double click finds
 * its group again through the row's text.
 */
#include "app/positions/windows/AccountDetail.h"

#include <cmath>
#include <vector>

#include <fmt/printf.h>

#include "app/positions/CustomerPosition.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ListSort.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// The source name passed to the log calls below.
constexpr const char *kAccountDetailSource = "HelperDialogs";

struct AccountDetailColumn {
  const char *title;
  int width;
};
// The order is a contract with AddStationRow and AddStationGroupRow, which write cells by column
// number: 3, 6 and 9 are the limits, 4 and 7 the percentages. A column inserted in the middle
// means renumbering those calls and the type bytes in SetUpList.
const AccountDetailColumn kAccountDetailStationColumns[] = {
    {"Account", 100},       {"Parent Account", 100},
    {"Total Gross $", 105}, {"Total Gross Lmt", 100},
    {"Gross %", 50},        {"P & L", 90},
    {"Loss Lmt", 90},       {"P & L %", 50},
    {"Reg T Pos", 90},      {"Reg T Requirement", 90},
    {"PMA Req", 90},        {"PMA Equity", 90},
    {"PMA %", 50},          {"Start Adj", 90},
    {"Comm Equity", 90},    {"Comm Margin", 90},
    {"Comm %", 90},
};
// AddServerRow addresses these by number as well: 3, 6, 9 and 13 are the limits a parent can take
// over, and 17 to 20 the non-US figures filled by a loop.
const AccountDetailColumn kAccountDetailServerColumns[] = {
    {"Account", 100},
    {"Parent Account", 100},
    {"Total Gross $ (Incl Open)", 100},
    {"Total Gross Lmt (Incl Open)", 100},
    {"Gross % (Incl Open)", 100},
    {"Total Gross $ (Excl Open)", 100},
    {"Total Gross Lmt (Excl Open)", 100},
    {"Gross % (Excl Open)", 100},
    {"P & L", 100},
    {"Loss Lmt", 100},
    {"P & L %", 100},
    {"Start Pos", 100},
    {"Shares Traded", 100},
    {"Gross Lmt (by Symbol)", 100},
    {"Same Side/Sym/Exch In One Sec Max", 100},
    {"Max Shares Per Order", 100},
    {"Notional Value Per Order", 100},
    {"Total Gross $ (Incl Open) Non-US", 100},
    {"Total Gross Lmt (Incl Open) Non-US", 100},
    {"Total Gross $ (Excl Open) Non-US", 100},
    {"Total Gross Lmt (Excl Open) Non-US", 100},
};

std::string AccountDetailMoney(double value) { return dov::FormatMoney2(value, true); }

// A server limit or count: -1 is "none".
std::string AccountDetailLimit(double value) { return value == -1 ? std::string("N/A") : AccountDetailMoney(value); }

// The local time as "Wed Jan 02 02:03:55 1980".
std::string AccountDetailLocalTime() {
  plat::SystemTime now;
  plat::GetLocalTime(now);
  static const char kWeekDays[] = "SunMonTueWedThuFriSat";
  static const char kMonthNames[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  // Three letters per name, so day 3 starts at offset 9, "Wed". The modulo keeps the offset inside
  // the table.
  const std::string day(kWeekDays + 3 * (now.wDayOfWeek % 7), 3);
  // Months count from 1: adding 11 modulo 12 maps 1 to 0 ("Jan") and 12 to 11 ("Dec") without
  // going negative.
  const std::string month(kMonthNames + 3 * ((now.wMonth + 11) % 12), 3);
  return fmt::sprintf("%s %s %02d %02d:%02d:%02d %04d", day, month, now.wDay, now.wHour, now.wMinute, now.wSecond,
                      now.wYear);
}

// The figures of one station row.
struct AccountDetailFigures {
  // Amounts are held unconverted; the row writers multiply them by the currency rate. The
  // percentages are ratios and are written as they are.
  double gross = 0;
  // Zero here means that no gross limit is set.
  double grossLmt = 0;
  double grossPct = 0;
  double pl = 0;
  double lossLmt = 0;
  double plPct = 0;
  double regT = 0;
  double regTReq = 0;
  double startAdj = 0;
};

AccountDetailFigures AccountDetailFiguresOf(CustomerPosition &position) {
  // A stale position is recalculated before any of its figures is read. Refresh has already
  // recalculated the trader's own accounts and the groups, so this serves a position that has gone
  // stale since or was left out there.
  if (position.IsStale())
    position.CalculateLiquidity(nullptr);
  const CreditLimits &limits = position.Limits();
  AccountDetailFigures f;
  f.gross = position.GetLiquidity();
  f.startAdj = position.GetStartingGross();
  // The start-of-day holding is added to the limit by its size, so a short start widens it as a
  // long one does: a start of -2,000 and a limit of 10,000 give 12,000. Without a limit the result
  // stays 0 rather than showing the start alone.
  f.grossLmt = limits.gross != 0 ? std::fabs(f.startAdj) + limits.gross : 0;
  // Both tests guard the division. With the 12,000 from above, a gross of 3,000 gives 25.
  f.grossPct = limits.gross != 0 && f.grossLmt != 0 ? f.gross / f.grossLmt * 100 : 0;
  f.pl = position.GetTotalProfitLoss();
  f.lossLmt = limits.loss;
  // The sign of the profit or loss is kept: -500 against a loss limit of 2,000 gives -25.
  f.plPct = limits.loss != 0 ? f.pl / limits.loss * 100 : 0;
  f.regT = position.GetGrossMoneyOptionsDoubled();
  f.regTReq = limits.tl != 0 ? std::fabs(f.startAdj) + limits.tl : 0;
  return f;
}

// The percentages need no test, since they are nonzero only when the gross or the profit and loss
// is. The start adjustment is not looked at, so a position with nothing but that still counts as
// empty.
bool AccountDetailAllZero(const AccountDetailFigures &f, double pmaReq, double pmaEq) {
  return f.gross == 0 && f.grossLmt == 0 && f.pl == 0 && f.lossLmt == 0 && f.regT == 0 && f.regTReq == 0 &&
         pmaReq == 0 && pmaEq == 0;
}

} // namespace

// The view is held by reference and must outlive the window. The station list gets the dialog
// itself so that it can pass double clicks on to OnDblClkList.
CAccountDetail::CAccountDetail(plat::WindowServices &services, AccountDetailView &view, const std::string &currency)
    : CSizingDialog(services, Template()), m_view(view), m_currency(currency), m_stationList(services, *this),
      m_serverList(services) {
  OnCommand(kRefresh, [this] { OnRefresh(); });
  OnCommand(kHideAccounts, [this] { OnHideAccounts(); });
  OnCommand(
      kTab, [this] { OnSelChangeTab(); }, plat::kCbnSelChange);
}

CAccountDetail::~CAccountDetail() = default;

// Shared by both lists; server selects the column table and the type of the last typed column. The
// order matters: the layout is enabled before columns are added through m_pLayout, and
// CreateColumns follows the last of them.
void CAccountDetail::SetUpList(CListCtrlEx &list, int id, const char *layout, bool server) {
  plat::ControlSurface &s = Surface();
  list.SetParent(GetSafeHwnd());
  list.EnableColumnLayout(layout);
  const auto add = [&list](const auto &columns) {
    int index = 0;
    // "Account" and "Parent Account" are centred, every figure right-aligned.
    for (const AccountDetailColumn &column : columns)
      list.m_pLayout->AddColumn(column.title, column.width, index++ < 2 ? plat::kHdfCenter : plat::kHdfRight);
  };
  if (server)
    add(kAccountDetailServerColumns);
  else
    add(kAccountDetailStationColumns);
  list.CreateColumns();
  list.EnableFullRowSelect(0);
  // Seventeen type bytes each: two texts, then numbers; the server list's
  // shares-per-order column is an integer and its non-US columns have none.
  std::vector<uint8_t> types(17, kSortDecimal);
  types[0] = types[1] = kSortTextNoCase;
  if (server)
    types[16] = kSortInteger;
  list.SetColumnTypes(types);
  list.m_bSortable = true;
  s.AttachList(id, &list);
}

bool CAccountDetail::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  ControlInfo::Header &sizing = SizingHeader();
  // Both lists and the tab control get the same sizing values, so they stretch together; only one
  // of the lists is shown at a time.
  for (const int id : {static_cast<int>(kStationList), static_cast<int>(kServerList), static_cast<int>(kTab)})
    sizing.AddControl(id, 0, 100, 0, 100);
  sizing.AddControl(kNote, 0, 0, 100, 100);
  for (const int id : {static_cast<int>(kAsOf), static_cast<int>(kRefresh), static_cast<int>(plat::kIdOk),
                       static_cast<int>(kHideAccounts)})
    sizing.AddControl(id, 50, 50, 100, 100);
  s.ResetContent(kTab);
  s.AddString(kTab, "QEL - Individual and Group");
  // Tab 1 exists only with a processor. Refresh and OnTimer know the tabs by index, so the station
  // tab has to be added first.
  if (m_view.HasCreditProcessor())
    s.AddString(kTab, "Tarv6 - Individual and Group");
  s.SetCurSel(kTab, 0);
  SetUpList(m_stationList, kStationList, kSection, false);
  SetUpList(m_serverList, kServerList, kServerLayout, true);
  const plat::FontSpec small{.face = "Small Fonts", .height = plat::PointFontPixels(70)};
  s.SetFont(kHideAccounts, small);
  // The box is set before the first Refresh, which reads it through HideChecked. With no stored
  // value, hiding is on.
  s.SetCheck(kHideAccounts, dov::GetIniInt(kSection, kHideKey, 1) != 0 ? 1 : 0);
  Refresh(m_nCurrentTab);
  SetTimer(kRefreshTimer, kRefreshMs);
  LoadWindowPlacement(kSection);
  return true;
}

bool CAccountDetail::HideChecked() const { return HasSurface() && Surface().GetCheck(kHideAccounts) != 0; }

void CAccountDetail::SetCurrencyNote(const std::string &currency) {
  m_currency = currency;
  // The currency is stored even without a surface; only writing the text needs one.
  if (!HasSurface())
    return;
  Surface().SetText(kNote, "Positions expressed in currency of trade, totals in " + currency +
                               ", except where noted.  Go to Help | About Currency on the main window for more on "
                               "currency and exchange rates.\r\nAn '*' indicates Credit Limit for that Account or "
                               "Group EXCLUDES open orders.");
}

void CAccountDetail::Refresh(int tab) {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  // Each refresh replaces the currency given to the constructor by the view's current one. This
  // must come before the rate below, which is worked out from m_currency.
  SetCurrencyNote(m_view.BaseCurrency());
  const bool hide = HideChecked();
  if (CustomerPositionCollection *positions = m_view.DetailPositions()) {
    for (const auto &[account, position] : positions->Individuals())
      if (m_view.IsMyAccount(account))
        position->CalculateLiquidity(nullptr);
    // Groups are recalculated whether or not they are the trader's, because an account's row
    // compares its own room with that of its group.
    for (const auto &[name, group] : positions->Groups())
      group->CalculateLiquidity(nullptr);
  }
  const std::string currency = m_currency.empty() ? std::string("USD") : m_currency;
  // Station money is multiplied by this rate: at 0.9 units per dollar, 1,000 is shown as 900. The
  // server tab does not use it.
  double rate = currency == "USD" ? 1 : m_view.CurrencyRate("USD", currency);
  // A rate that is infinite or not a number becomes 0, as an unknown one is, so the station's
  // money columns then show zero amounts instead of nonsense.
  if (!std::isfinite(rate))
    rate = 0;
  s.SetFont(kNote, plat::FontSpec{.face = "Small Fonts", .height = plat::PointFontPixels(70)});
  std::string asOf;
  // Any other index, such as -1 for no selection, leaves both lists alone and clears the "as of"
  // text.
  if (tab == 0) {
    FillStationList(hide, rate);
    asOf = "Positions as of : " + AccountDetailLocalTime() + "\n";
  } else if (tab == 1) {
    asOf = FillServerList(hide);
  }
  s.SetText(kAsOf, asOf);
}

// ---- The station's figures.

void CAccountDetail::FillStationList(bool hide, double rate) {
  plat::ControlSurface &s = Surface();
  m_stationList.DeleteAllItems();
  s.Show(kStationList, true);
  s.Show(kServerList, false);
  // The row writers add to this count, so it starts again with each fill.
  m_emptyCount = 0;
  if (CustomerPositionCollection *positions = m_view.DetailPositions()) {
    for (const auto &[account, position] : positions->Individuals())
      if (m_view.IsMyAccount(account))
        AddStationRow(*position, hide, rate);
    for (const auto &[name, group] : positions->Groups())
      if (m_view.IsMyAccount(name))
        AddStationGroupRow(*group, hide, rate);
  }
  // Rows are appended, so a chosen sort has to be applied again after the fill. With no sort
  // column, the accounts stay ahead of the groups.
  if (m_stationList.m_nSortColumn >= 0)
    m_stationList.ReverseSort(); // flips the direction twice: sorts again as it stood
  BugOutLog(2, kAccountDetailSource, __LINE__, "'%ld' Customers with no limits or money",
            static_cast<long>(m_emptyCount));
}

// Writes the account's own money first, then decides whose limits bind it: the limit columns hold
// either its own numbers or the name of its group.
void CAccountDetail::AddStationRow(CustomerPosition &position, bool hide, double rate) {
  const AccountDetailFigures f = AccountDetailFiguresOf(position);
  if (hide && f.gross == 0)
    return;
  const std::string account = position.GetName();
  double pmaReq = 0, pmaEq = 0;
  // For other accounts both values stay 0, and the all-zero test then rests on the figures alone.
  if (m_view.IsPortfolioMarginAccount(account)) {
    pmaReq = -position.ComputePMARequirement(nullptr);
    pmaEq = position.GetBeginningEquity();
    // Without a beginning equity it is built from the holdings: 50,000 long, 20,000 short and
    // 5,000 cash give 35,000.
    if (pmaEq == 0)
      pmaEq = position.GetLongMoney(2, 0) - position.GetShortMoney(2, 0) + position.GetCash(2);
  }
  if (AccountDetailAllZero(f, pmaReq, pmaEq))
    ++m_emptyCount;
  CustomerGroup *group = position.GetGroup();
  std::string text = account;
  if (position.Limits().excludesOpenOrders)
    text += "*";
  // The account and its group are marked independently, so the text can end in two stars.
  if (group && group->Limits().excludesOpenOrders)
    text += "*";
  const int row = m_stationList.InsertItem(m_stationList.GetItemCount(), text);
  if (group)
    m_stationList.SetItemText(row, 1, group->GetName());
  m_stationList.SetItemText(row, 2, AccountDetailMoney(f.gross * rate));
  m_stationList.SetItemText(row, 5, AccountDetailMoney(f.pl * rate));
  m_stationList.SetItemText(row, 8, AccountDetailMoney(f.regT * rate));
  m_stationList.SetItemText(row, 13, AccountDetailMoney(f.startAdj * rate));
  bool groupLimits = false;
  // The group is considered only if it has a gross limit and that limit plus its start is above
  // zero; otherwise the account shows its own limits.
  if (group && group->Limits().gross != 0 && std::fabs(group->GetStartingGross()) + group->Limits().gross > 0) {
    const AccountDetailFigures g = AccountDetailFiguresOf(*group);
    // Room is what is left under a limit. A group limit of 100,000 with 95,000 used leaves 5,000;
    // an account limit of 20,000 with 8,000 used leaves 12,000. The group binds first, so its name
    // is shown. With equal room the account keeps its own limits, and an account with neither a
    // gross nor a loss limit always falls to the group.
    const double groupRoom = (std::fabs(g.startAdj) + group->Limits().gross) - g.gross;
    const double ownRoom = f.grossLmt - f.gross;
    groupLimits = (f.grossLmt == 0 && f.lossLmt == 0) || ownRoom > groupRoom;
  }
  if (groupLimits) {
    for (const int column : {3, 6, 9})
      m_stationList.SetItemText(row, column, group->GetName());
    // Leaving here keeps the percentage columns 4 and 7 blank, since they would measure against
    // the account's own limits, which are not the ones that bind.
    return;
  }
  m_stationList.SetItemText(row, 3, AccountDetailMoney(f.grossLmt * rate));
  m_stationList.SetItemText(row, 6, AccountDetailMoney(f.lossLmt * rate));
  m_stationList.SetItemText(row, 9, AccountDetailMoney(f.regTReq * rate));
  m_stationList.SetItemText(row, 4, AccountDetailMoney(f.grossPct));
  m_stationList.SetItemText(row, 7, AccountDetailMoney(f.plPct));
}

void CAccountDetail::AddStationGroupRow(CustomerPosition &group, bool hide, double rate) {
  const AccountDetailFigures f = AccountDetailFiguresOf(group);
  if (hide && f.gross == 0)
    return;
  if (AccountDetailAllZero(f, 0, 0))
    ++m_emptyCount;
  // OnDblClkList recognises group rows by this prefix and cuts the prefix and the star off again
  // to get the name, so the text format must change in both places.
  std::string text = kGroupPrefix + group.GetName();
  if (group.Limits().excludesOpenOrders)
    text += "*";
  const int row = m_stationList.InsertItem(m_stationList.GetItemCount(), text);
  // Only the amounts pass through the rate; the two percentages below would be falsified by it.
  const std::pair<int, double> money[] = {{2, f.gross}, {3, f.grossLmt}, {5, f.pl},       {6, f.lossLmt},
                                          {8, f.regT},  {9, f.regTReq},  {13, f.startAdj}};
  for (const auto &[column, value] : money)
    m_stationList.SetItemText(row, column, AccountDetailMoney(value * rate));
  m_stationList.SetItemText(row, 4, AccountDetailMoney(f.grossPct));
  m_stationList.SetItemText(row, 7, AccountDetailMoney(f.plPct));
}

// ---- The credit-limit server's figures.

std::string CAccountDetail::FillServerList(bool hide) {
  plat::ControlSurface &s = Surface();
  // The list is rebuilt every second: the selected row stays where it was.
  const int selected = m_serverList.m_nFocusedItem;
  // Drawing stays off while the rows are replaced. It has to be switched on again on every path,
  // so the early return below comes only after that.
  m_serverList.SetRedraw(false);
  m_serverList.DeleteAllItems();
  s.Show(kServerList, true);
  s.Show(kStationList, false);
  if (CustomerPositionCollection *positions = m_view.DetailPositions()) {
    // The station's collection supplies just the names; the numbers come from the server's record.
    // An account the server knows but the collection lacks gets no row.
    for (const auto &[account, position] : positions->Individuals())
      AddServerRow(account, hide, false);
    for (const auto &[name, group] : positions->Groups())
      AddServerRow(name, hide, true);
  }
  if (m_serverList.m_nSortColumn >= 0)
    m_serverList.ReverseSort(); // flips the direction twice: sorts again as it stood
  // The row number is restored, not the account: if rows came or went, or sorting moved them,
  // another account has the focus. A number beyond the new end is dropped.
  if (selected >= 0 && selected < m_serverList.GetItemCount())
    m_serverList.m_nFocusedItem = selected;
  m_serverList.SetRedraw(true);
  const plat::FileTime stamp = m_view.ServerTimeStamp();
  plat::SystemTime when;
  // Before the first server update there is no time to show, and the empty result clears the
  // label.
  if (stamp <= 0 || !plat::FileTimeToSystemTime(stamp, when))
    return {};
  return fmt::sprintf("Tarv6 Positions as of : %04d%02d%02d %02u:%02u:%02u.%03u", when.wYear, when.wMonth, when.wDay,
                      when.wHour, when.wMinute, when.wSecond, when.wMilliseconds);
}

void CAccountDetail::AddServerRow(const std::string &name, bool hide, bool isGroup) {
  if (!m_view.HasCreditProcessor() || !m_view.IsMyAccount(name))
    return;
  const dov::CTarv6Account *rec = m_view.FindServerAccount(name);
  if (!rec)
    return;
  const std::string rowText = (isGroup ? std::string(kGroupPrefix) : std::string()) + rec->GetName();
  const std::string parent = rec->GetParent();
  // The parent is looked up only when it is named and known to the view. Without its record the
  // row shows its own limits.
  const dov::CTarv6Account *parentRec =
      !parent.empty() && m_view.IsKnownAccount(parent) ? m_view.FindServerAccount(parent) : nullptr;
  const double d = rec->GetGrossInclOpen();
  const double e = rec->GetGrossExclOpen();
  const double pl = rec->GetProfitAndLoss();
  const double start = rec->GetStartPosition();
  // The start position is added to the server's limit, as on the station tab but with its sign: a
  // limit of 100,000 and a start of 20,000 give 120,000, against which 60,000 gross is 50 percent.
  const double grossIncl = static_cast<double>(rec->GetGrossLimitInclOpen()) + start;
  const double grossExcl = static_cast<double>(rec->GetGrossLimitExclOpen()) + start;
  const double bySymbol = static_cast<double>(rec->GetGrossLimitBySymbol());
  const double loss = static_cast<double>(rec->GetLossLimit());
  if (hide && d == 0 && start == 0)
    return;
  CListCtrlEx &list = m_serverList;
  const int row = list.InsertItem(list.GetItemCount(), rowText);
  // A group has its own name in the parent column, so sorting by that column can bring it together
  // with its accounts.
  list.SetItemText(row, 1, isGroup ? rec->GetName() : parent);
  bool parentLimits = false;
  if (parentRec) {
    const double parentStart = parentRec->GetStartPosition();
    const double pB = static_cast<double>(parentRec->GetGrossLimitInclOpen()) + parentStart;
    const double pX = static_cast<double>(parentRec->GetGrossLimitExclOpen()) + parentStart;
    const double parentExcl = parentRec->GetGrossExclOpen();
    // The parent's room is measured including open orders when that limit is positive, and
    // otherwise excluding them.
    const double parentRoom = pB > 0 ? pB - parentRec->GetGrossInclOpen() : pX - parentExcl;
    // With a parent limit of 100,000 and 90,000 used, 10,000 is left. An account with 50,000 and
    // 20,000 used has 30,000 left, more than the parent allows, so the parent's name replaces its
    // limits. An account without a positive limit of its own needs no such comparison.
    parentLimits = (pB > 0 || parentExcl > 0) && (grossIncl <= 0 || grossIncl - d > parentRoom);
  }
  if (parentLimits) {
    for (const int column : {3, 6, 9, 13})
      list.SetItemText(row, column, parent);
  } else {
    list.SetItemText(row, 3, AccountDetailLimit(grossIncl));
    list.SetItemText(row, 6, AccountDetailLimit(grossExcl));
    list.SetItemText(row, 9, AccountDetailLimit(loss));
    list.SetItemText(row, 13, AccountDetailLimit(bySymbol));
  }
  list.SetItemText(row, 2, AccountDetailMoney(d));
  // Percentages are written even when the parent's name fills the limit columns, and then still
  // refer to the row's own limits. A limit of zero or below gives "N/A" instead of a division.
  list.SetItemText(row, 4, grossIncl > 0 ? AccountDetailMoney(d / grossIncl * 100) : std::string("N/A"));
  list.SetItemText(row, 5, AccountDetailMoney(e));
  list.SetItemText(row, 7, grossExcl > 0 ? AccountDetailMoney(e / grossExcl * 100) : std::string("N/A"));
  list.SetItemText(row, 8, grossExcl == -1 ? std::string("N/A") : AccountDetailMoney(pl));
  list.SetItemText(row, 10, loss > 0 ? AccountDetailMoney(pl / loss * 100) : std::string("N/A"));
  list.SetItemText(row, 11, AccountDetailMoney(start));
  list.SetItemText(row, 12, fmt::sprintf("%lld", static_cast<long long>(rec->GetSharesTraded())));
  list.SetItemText(row, 14, AccountDetailLimit(static_cast<double>(rec->GetSameSideMax())));
  list.SetItemText(row, 15, AccountDetailLimit(static_cast<double>(rec->GetMaxSharesPerOrder())));
  list.SetItemText(row, 16, AccountDetailLimit(static_cast<double>(rec->GetNotionalPerOrder())));
  // Ordered as columns 17 to 20: value and limit including open orders, then value and limit
  // excluding them. In each of the four, -1 is shown as "N/A".
  const int32_t nonUs[] = {rec->ValueLimitValue(0), rec->ValueLimitLimit(0), rec->ValueLimitValue(1),
                           rec->ValueLimitLimit(1)};
  for (int i = 0; i < 4; ++i)
    list.SetItemText(row, 17 + i, AccountDetailLimit(nonUs[i]));
}

// ---- Handlers.

void CAccountDetail::OnTimer(uintptr_t timer) {
  // The timer runs on both tabs, so the selected one is checked at each tick. HasSurface has to be
  // tested before Surface is used.
  if (timer == kRefreshTimer && HasSurface() && Surface().GetCurSel(kTab) == 1)
    Refresh(1);
}

void CAccountDetail::OnSelChangeTab() {
  // The index is stored first, because OnRefresh and OnHideAccounts refresh whatever tab is
  // recorded here.
  m_nCurrentTab = Surface().GetCurSel(kTab);
  Refresh(m_nCurrentTab);
}

void CAccountDetail::OnHideAccounts() {
  // The choice is saved at once, not on closing, and Refresh then reads the box again by itself.
  dov::WriteIniInt(kSection, kHideKey, HideChecked() ? 1 : 0);
  Refresh(m_nCurrentTab);
}

void CAccountDetail::OnDblClkList(int row) {
  if (row < 0 || row >= m_stationList.GetItemCount())
    return;
  const std::string text = m_stationList.GetItemText(row, 0);
  const size_t at = text.find(kGroupPrefix);
  if (at == std::string::npos)
    return;
  // 8 is the length of kGroupPrefix and must change with it. "GROUP - Desk1*" gives "Desk1", the
  // star being the open-orders mark rather than part of the name.
  std::string name = text.size() > 8 ? text.substr(8) : std::string();
  if (!name.empty() && name.back() == '*')
    name.pop_back();
  CustomerPositionCollection *positions = m_view.DetailPositions();
  // The row may be older than the collection, as the station tab is not refreshed by the timer, so
  // the group can be gone by now.
  const CustomerGroup *group = positions ? positions->FindGroup(name) : nullptr;
  if (!group)
    return;
  std::string members = "Group contains customers ";
  bool restricted = false;
  // Accounts that are not the trader's are never named. However many there are, they add one mark:
  // with A1 and C3 his own and B2 not, the box reads "Group contains customers A1 C3
  // ....<RESTRICTED>".
  for (const std::string &member : group->GetMembers()) {
    if (m_view.IsMyAccount(member))
      members += member + " ";
    else
      restricted = true;
  }
  if (restricted)
    members += "....<RESTRICTED>";
  MessageBox(members, "QEL", plat::kMbOk | plat::kMbIconInformation | plat::kMbSystemModal);
}

void CAccountDetail::OnClose() {
  // The placement is saved while the window still exists. DestroyWindow comes last, since a window
  // opened by Open deletes itself and its members must not be used afterwards.
  SaveWindowPlacement(kSection);
  KillTimer(kRefreshTimer);
  DestroyWindow();
}

// ---- Opening.

bool CAccountDetail::Open(WindowContext &context) {
  AccountDetailView *view = context.Find<AccountDetailView>();
  if (!view) {
    BugOutLog(1, kAccountDetailSource, __LINE__, "CAccountDetail: the station offers no account figures");
    return false;
  }
  plat::WindowRegistry &windows = context.services.windows();
  // An open window is found by its title, so a second call shows that one instead of creating
  // another.
  if (const plat::WindowId open = windows.FindByTitle(kTitle, true)) {
    windows.Show(open, plat::kSwShowNormal);
    windows.BringToTop(open);
    return true;
  }
  auto *window = new CAccountDetail(context.services, *view, view->BaseCurrency());
  // Set before Create: no caller keeps the pointer, so the window has to own itself.
  window->SetAutoDelete(true);
  if (!window->Create(0))
    return false;
  window->ShowWindow(plat::kSwShowNormal);
  return true;
}

void RegisterAccountDetailWindow(WindowKinds &kinds) {
  // The needs entry names the same view that Open looks up, so the two must be changed together.
  kinds.Add(kAccountDetailKind,
            {.open = [](WindowContext &context,
                        const NoWindowRecord &) { return WindowAnswer<>{.opened = CAccountDetail::Open(context)}; },
             .needs = NeedsViews<AccountDetailView>()});
}

} // namespace qel
