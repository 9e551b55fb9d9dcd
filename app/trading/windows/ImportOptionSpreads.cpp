/*
 * Turns a cell range of an Excel workbook into option spreads, lists them and sends them after
 * validity and credit checks. OnImport asks for the file and the range, ImportRange reads the rows
 * into m_spreads, and SendAll sorts that list into what goes and what stays. The list control is
 * only a picture of m_spreads, so a change to m_spreads has to be followed by RefreshList and
 * EnableButtons. A user who turns down the send or backs out of the import finds the spreads as
 * they were.
 */
#include "app/trading/windows/ImportOptionSpreads.h"

#include <algorithm>
#include <cctype>

#include <fmt/printf.h>

#include "app/foundation/windows/ExcelRange.h"
#include "app/trading/windows/DialogHelpers.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kImportSource = "ImportOptionSpreads.cpp";
constexpr const char *kImportCaption = "QEL";
constexpr int kTifOptionKind = 4;
constexpr int kLegColumns = 3;
// Columns 0 to 4 describe the spread, then each leg takes three. Leg 3 starts at 5 + 2 * 3 = 11.
constexpr int kFirstLegColumn = 5;

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// can hold for bytes above 127.
std::string ImportUpper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

bool ImportListed(const std::vector<std::string> &names, const std::string &name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// An empty list of names adds nothing. The credit check heading is written only when the report is
// still empty, so it does not appear after an invalid-data part.
void ImportAppendSection(std::string &report, const std::string &title, const std::vector<std::string> &names) {
  if (names.empty())
    return;
  if (report.empty())
    report = "QEL SPREAD Credit Check";
  report += "\n\n" + title;
  for (const std::string &name : names)
    report += name + "\n";
}

} // namespace

// Built once on the first call and shared by all later ones. The Located box starts hidden;
// ImportRange shows it when a row calls for it.
const plat::DialogTemplate &CImportOptionSpreads::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Import Option Spreads from Excel";
    t.cx = 420;
    t.cy = 236;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(kGroup, ControlKind::kGroup, "", 6, 2, 408, 52),
        Ctl(-1, ControlKind::kStatic,
            "Format:  Multiplier, Price, Instr1(B/S/T), Quantity1, Symbol1, Instr2, Quantity2, Symbol2, Instr3, "
            "Quantity3, Symbol3, Instr4, Quantity4, Symbol4, [Customer],[Route],[All Or None (Y/N)]\nNOTE: Excel "
            "links will NOT be updated",
            12, 10, 396, 26),
        Ctl(-1, ControlKind::kStatic, "* For Options, Symbol Format is OptionSymbol_Type_Expiration_Strike_Open/Close",
            12, 40, 396, 8),
        Ctl(kCountLabel, ControlKind::kStatic, "Number of Spreads : ", 300, 56, 70, 8, plat::kCsRight),
        Ctl(kCount, ControlKind::kStatic, "0", 374, 56, 40, 8),
        Ctl(kList, ControlKind::kListView, "", 6, 68, 408, 124),
        Ctl(kImport, ControlKind::kButton, "&Import", 6, 214, 50, 14),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch :", 120, 200, 30, 8, plat::kCsRight),
        Ctl(kBranch, ControlKind::kEdit, "", 154, 198, 40, 12, plat::kCsUpper | plat::kCsBorder | plat::kCsAutoScroll),
        Ctl(kTifLabel, ControlKind::kStatic, "TIF :", 200, 200, 20, 8, plat::kCsRight),
        Ctl(kTif, ControlKind::kDropList, "", 224, 198, 50, 80, plat::kCsVScroll),
        Ctl(kLocated, ControlKind::kCheck, "Located", 284, 199, 40, 10, plat::kCsHidden),
        Ctl(kSend, ControlKind::kButton, "&Send", 300, 214, 50, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 364, 214, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CImportOptionSpreads::CImportOptionSpreads(plat::WindowServices &services, SpreadImportRoles roles,
                                           const WorkbookReader &reader)
    : CSizingDialog(services, Template()), m_roles(roles), m_reader(reader), m_list(services), m_tif(kTifOptionKind) {
  OnCommand(kImport, [this] { OnImport(); });
  OnCommand(kSend, [this] { OnSend(); });
}

// Columns are inserted in rising index order, because RefreshList later writes its cells by those
// same numbers.
bool CImportOptionSpreads::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  ControlInfo::Header &header = SizingHeader();
  header.AddControl(kList, 0, 100, 0, 100);
  header.AddControl(kGroup, 0, 100, 0, 100);
  header.AddControl(kCount, 100, 100, 0, 0);
  header.AddControl(kCountLabel, 100, 100, 0, 0);
  header.AddControl(kImport, 0, 0, 100, 100);
  for (const int id :
       {int(kBranchLabel), int(kBranch), int(kTifLabel), int(kTif), int(kSend), int(plat::kIdCancel), int(kLocated)})
    header.AddControl(id, 100, 100, 100, 100);
  m_list.SetParent(GetSafeHwnd());
  const char *const fixed[] = {"Multiplier", "Price", "Account", "Route", "AllOrNone"};
  const int widths[] = {50, 50, 60, 80, 60};
  for (int i = 0; i < 5; ++i)
    m_list.InsertColumn(i, fixed[i], plat::kHdfCenter, widths[i]);
  // The first columns of the four legs are 5, 8, 11 and 14, so the last column is 16 and no index
  // is skipped.
  for (int leg = 1; leg <= 4; ++leg) {
    const int first = kFirstLegColumn + (leg - 1) * kLegColumns;
    m_list.InsertColumn(first, fmt::format("Symbol{}", leg), plat::kHdfCenter, 180);
    m_list.InsertColumn(first + 1, fmt::format("Side{}", leg), plat::kHdfCenter, 40);
    m_list.InsertColumn(first + 2, fmt::format("Quantity{}", leg), plat::kHdfCenter, 60);
  }
  s.AttachList(kList, &m_list);
  m_tif.Attach(*this, kTif);
  const bool allAccounts = m_roles.accounts.CanTradeAllAccounts();
  // Only a user who can trade all accounts sees the branch box. Its text is set either way,
  // because SendAll takes the branch from this control.
  s.Show(kBranch, allAccounts);
  s.SetText(kBranch, m_roles.accounts.GetBranch());
  // A negative result means the stored setting is not an entry of the list; DAY is then selected.
  if (s.SelectString(kTif, dov::GetIniString("Input", "OptionTif", "DAY")) < 0)
    s.SelectString(kTif, "DAY");
  LoadWindowPlacement(kSection);
  RefreshList();
  EnableButtons(true);
  return true;
}

// Also called by OnSend once nothing is left to send. The placement is saved first, while the
// window still exists.
void CImportOptionSpreads::OnCancel() {
  SaveWindowPlacement(kSection);
  CSizingDialog::OnCancel();
}

int CImportOptionSpreads::Box(const std::string &text, uint32_t kind) { return MessageBox(text, kImportCaption, kind); }

// Send also needs at least one spread, so enabling after an empty import leaves it off. The answer
// depends on m_spreads at the time of the call.
void CImportOptionSpreads::EnableButtons(bool enable) {
  Surface().Enable(kImport, enable);
  Surface().Enable(kSend, enable && !m_spreads.empty());
}

// Rebuilds every row from m_spreads, in the same order, so it can be called again at any time
// without doubling rows.
void CImportOptionSpreads::RefreshList() {
  m_list.DeleteAllItems();
  for (const SpreadData &spread : m_spreads) {
    const int row = m_list.InsertItem(m_list.GetItemCount(), std::to_string(spread.multiplier));
    m_list.SetItemText(row, 1, spread.price);
    m_list.SetItemText(row, 2, spread.customer);
    m_list.SetItemText(row, 3, spread.route);
    m_list.SetItemText(row, 4, spread.allOrNone ? "Yes" : "No");
    // The list has columns for four legs and shows no more. A spread with two legs leaves columns
    // 11 to 16 blank.
    for (size_t leg = 0; leg < spread.legs.size() && leg < 4; ++leg) {
      const int first = kFirstLegColumn + static_cast<int>(leg) * kLegColumns;
      m_list.SetItemText(row, first, spread.legs[leg].key);
      m_list.SetItemText(row, first + 1, spread.legs[leg].side);
      m_list.SetItemText(row, first + 2, std::to_string(spread.legs[leg].quantity));
    }
  }
  Surface().SetText(kCount, std::to_string(m_spreads.size()));
}

// Each early return leaves the earlier import in place, since the old spreads are cleared only in
// ImportRange.
void CImportOptionSpreads::OnImport() {
  const std::optional<std::string> path = m_roles.prompts.AskOpenFile(kFileFilter);
  if (!path || path->empty())
    return;
  // The path is upper-cased for the test and the text may stand anywhere in it, so .xls, .XLS and
  // .xlsx all pass.
  if (ImportUpper(*path).find(".XLS") == std::string::npos) {
    Box(kNotExcelText, plat::kMbOk);
    return;
  }
  // The whole file is read before anything is asked: a file the reader
  // cannot open is the import's "no Excel".
  WorkbookSheet sheet;
  std::string error;
  if (!m_reader.ReadFile(*path, sheet, error)) {
    // The reader's own reason goes to the log; the user gets the fixed text.
    BugOutLog(1, kImportSource, __LINE__, "CImportOptionSpreads::OnImport: cannot read the workbook: %s",
              error.c_str());
    Box(kNoExcelText, plat::kMbOk);
    return;
  }
  std::string first;
  std::string last;
  if (!m_roles.prompts.AskRange(first, last))
    return;
  first = ImportUpper(TrimDialogText(first));
  last = ImportUpper(TrimDialogText(last));
  // Both corners are needed and must differ: A2 to A2 is refused without being parsed, just like
  // an empty corner.
  const std::optional<CellRange> range =
      first.empty() || last.empty() || first == last ? std::nullopt : ParseCellRange(first, last);
  if (!range) {
    Box(kBadRangeText, plat::kMbOk);
    return;
  }
  ImportRange(sheet, *range);
}

// Replaces the previous import as a whole. Rows with an error are collected into one report and
// left out, while the good rows around them are kept.
void CImportOptionSpreads::ImportRange(const WorkbookSheet &sheet, const CellRange &range) {
  plat::ControlSurface &s = Surface();
  m_spreads.clear();
  s.SetText(kCount, "0");
  s.SelectString(kTif, "DAY");
  s.SetText(kBranch, m_roles.accounts.GetBranch());
  s.Enable(kSend, false);
  // Both buttons stay off while rows are read, until EnableButtons at the end decides again from
  // the new list.
  s.Enable(kImport, false);
  s.Show(kLocated, false);
  s.SetCheck(kLocated, plat::kBstUnchecked);

  std::string report;
  long errors = 0;
  bool missingDefaultCustomer = false;
  const bool defaultToLocated = m_roles.accounts.DefaultToLocated();
  const CellRange reach = sheet.Reach(range);
  // The last row is included. The row reader gets numbers one higher than the indices used here,
  // so index 4 is passed as 5.
  for (int32_t row = reach.firstRow; row <= reach.lastRow; ++row) {
    SpreadRowRead read = ReadSpreadRow(sheet.RangeCells(row, reach), row + 1, range.firstColumn + 1);
    if (read.rowText.empty())
      continue; // a blank row inside the range
    // Noted before the error test, because a row with an error leaves the loop body there and its
    // missing default customer would go unmentioned.
    if (read.defaultCustomer && m_roles.accounts.DefaultOptionCustomer().empty())
      missingDefaultCustomer = true;
    if (!read.error.empty()) {
      report += read.rowText + ":" + read.error + "\n";
      ++errors;
      continue;
    }
    // One short stock leg for a customer who can self-locate is enough to show the box for the
    // whole import. SendAll asks about the customer again for each spread, so the tick does not
    // carry over to others.
    if (read.shortStockLeg && !read.spread.customer.empty() && m_roles.accounts.CanSelfLocate(read.spread.customer)) {
      s.Show(kLocated, true);
      if (defaultToLocated)
        s.SetCheck(kLocated, plat::kBstChecked);
    }
    m_spreads.push_back(std::move(read.spread));
  }
  if (errors > 0) {
    Box(errors == 1 ? fmt::sprintf("Errors occurred on '1' item.\n\n%s", report)
                    : fmt::sprintf("Errors occurred on '%ld' items.\n\n%s", errors, report),
        plat::kMbOk | plat::kMbIconError);
    // The hint about the default customer follows the error report and does not appear when every
    // row was read without error.
    if (missingDefaultCustomer)
      Box(kNoDefaultCustomerText, plat::kMbOk | plat::kMbIconError);
  }
  RefreshList();
  EnableButtons(true);
}

// The house desk skips the availability test; everybody else is stopped here while Tarv6 is down,
// before any question is asked.
void CImportOptionSpreads::OnSend() {
  if (!m_roles.gate.IsHouseDesk() && !m_roles.gate.IsTarv6Available()) {
    m_roles.gate.ReportTarv6Down(kGateText);
    return;
  }
  if (m_spreads.empty()) {
    Box("No spreads to send.", plat::kMbOk | plat::kMbIconError);
    return;
  }
  if (Box("Send imported spreads?", plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes)
    return;
  // Keeps Import and Send off while SendAll works through m_spreads. They are set again after the
  // list is redrawn from what is left.
  EnableButtons(false);
  SendAll();
  RefreshList();
  EnableButtons(true);
  // The window closes once everything has gone; otherwise it stays open with the spreads that
  // remain.
  if (m_spreads.empty())
    OnCancel();
}

// Works in stages: stamp, check the limit, validate, check credit, ask, send. Until sending
// starts, each return has to leave m_spreads complete, so the stages work on copies and m_spreads
// is rebuilt only at the very end.
void CImportOptionSpreads::SendAll() {
  const std::string branch = Surface().GetText(kBranch);
  const std::string tif = Surface().GetText(kTif);
  // Branch and time in force come from the window and apply to all spreads alike. They are set
  // before the checks, so what is checked is what is sent.
  for (SpreadData &spread : m_spreads) {
    spread.branch = branch;
    spread.timeInForce = tif;
  }
  SpreadImportView *checks = m_roles.sends.Checks();
  SpreadUnderlyingLookup *underlyings = m_roles.sends.Underlyings();

  // The first spread over the quantity limit decides for all of them.
  bool overrideLimit = false;
  for (SpreadData &spread : m_spreads) {
    if (spread.IsValid(false, checks, underlyings) != 2)
      continue;
    // Code 2 means over the limit. Where going above it is disallowed the question is not asked
    // and the override stays false, so those spreads turn up as invalid in the next pass.
    overrideLimit = !m_roles.accounts.DisallowAboveLimit() &&
                    Box("Spread quantity multiplier for at least one spread exceeds your quantity limit.\nDo you "
                        "want to send those orders anyway?",
                        plat::kMbYesNo | plat::kMbIconError) == plat::kIdYes;
    break;
  }

  std::vector<SpreadData> valid;
  std::vector<SpreadData> invalid;
  std::string invalidText;
  for (SpreadData &spread : m_spreads) {
    const int code = spread.IsValid(overrideLimit, checks, underlyings);
    // Codes 0 and 5 let a spread through; any other puts it into the report with its error text.
    if (code == 0 || code == 5) {
      // Copied, not moved: the returns below rely on m_spreads still holding the full spread.
      valid.push_back(spread);
      continue;
    }
    invalidText += spread.Describe() + ": " + SpreadData::GetErrorText(code) + "\n";
    invalid.push_back(spread);
  }
  std::string report;
  if (!invalid.empty())
    report = (invalid.size() == 1 ? "The following order contains invalid data- \n"
                                  : "The following orders contain invalid data- \n") +
             invalidText;

  // With nothing valid the credit check is not called, and an empty verdict takes its place.
  const ImportCreditVerdict verdict = valid.empty() ? ImportCreditVerdict{} : m_roles.sends.CheckCredit(valid);
  if (verdict.stop) {
    Box(verdict.stopText, plat::kMbOk | plat::kMbIconError);
    return; // nothing went: the list stays as it was
  }
  ImportAppendSection(report,
                      "The following customer(s) exceeded or will exceed their credit limit\nand their orders will "
                      "not be sent:\n",
                      verdict.exceeded);
  if (!verdict.approachingNoQuotes.empty()) {
    ImportAppendSection(report,
                        "The following customer(s) are approaching their credit limit, and there\nis at least one leg "
                        "for which we could not get a quote, so their orders will not\nbe sent:\n",
                        verdict.approachingNoQuotes);
    report += "\nSymbols with no quotes:\n";
    for (const std::string &symbol : verdict.noQuoteSymbols)
      report += symbol + "\n";
  }
  // These customers are not held back, but naming them makes the report non-empty, so the user is
  // asked before their orders go.
  ImportAppendSection(report,
                      "The following customer(s) are approaching their credit limit.  Their orders will be sent:\n",
                      verdict.approaching);

  std::vector<SpreadData> heldBack;
  std::vector<SpreadData> eligible;
  for (SpreadData &spread : valid) {
    // Held back by customer, not by spread: if a customer with three spreads is on either list,
    // all three stay.
    const bool held =
        ImportListed(verdict.exceeded, spread.customer) || ImportListed(verdict.approachingNoQuotes, spread.customer);
    (held ? heldBack : eligible).push_back(std::move(spread));
  }

  // With nothing to report, sending starts without a second question.
  if (!report.empty()) {
    if (eligible.empty())
      report += "\n\nThere are no valid orders to send.";
    else
      report += fmt::format("\n\nDo you want to send the {} eligible order{}?", eligible.size(),
                            eligible.size() == 1 ? "" : "s");
    // The invalid-data heading ends in a dash, so the notice begins after it: "...invalid data-
    // \nX: bad" is sent as "X: bad". Without a dash the whole report goes. The notice is sent
    // before the user answers.
    const size_t dash = report.find('-');
    m_roles.sends.SendNotice(
        "Spread Import Err: " + TrimDialogText(dash == std::string::npos ? report : report.substr(dash + 1)), 4);
    if (eligible.empty()) {
      Box(report, plat::kMbOk | plat::kMbIconError);
      return;
    }
    if (Box(report, plat::kMbYesNo | plat::kMbIconError) != plat::kIdYes)
      return;
  }

  // Sent in order; the first failed send stops the rest, which stay in the
  // list with the failed one.
  std::vector<SpreadData> noId;
  std::vector<SpreadData> unsent;
  std::string failure;
  for (SpreadData &spread : eligible) {
    // A non-empty failure text is also the stop signal: from then on spreads are set aside without
    // an attempt.
    if (!failure.empty()) {
      unsent.push_back(std::move(spread));
      continue;
    }
    // The tick counts only for a spread whose own customer can self-locate; others are sent as not
    // located.
    const bool located = Surface().GetCheck(kLocated) == plat::kBstChecked && !spread.customer.empty() &&
                         m_roles.accounts.CanSelfLocate(spread.customer);
    const ImportSendResult result = m_roles.sends.SendSpread(spread, located);
    // A missing spread id does not stop the loop, so the spreads after it are still tried.
    if (result.kind == ImportSendResult::kNoSpreadId) {
      noId.push_back(std::move(spread));
    } else if (result.kind == ImportSendResult::kFailed) {
      // The text must never be empty, or the loop would carry on after a failure; hence the
      // stand-by wording when the result has none.
      failure = result.error.empty() ? "Error sending Spread Order." : result.error;
      BugOutLog(1, kImportSource, __LINE__, "CImportOptionSpreads::OnSend: send of %s failed: %s",
                spread.Describe().c_str(), failure.c_str());
      // Moved only after the log line, which still describes the spread.
      unsent.push_back(std::move(spread));
    }
  }
  // A failure outranks missing ids, and its count includes them: two unsent and one without an id
  // are reported as 3.
  if (!failure.empty())
    Box(fmt::sprintf("%s\n\n%ld of your spread orders were not sent.", failure,
                     static_cast<long>(unsent.size() + noId.size())),
        plat::kMbOk | plat::kMbIconError);
  else if (!noId.empty())
    Box(fmt::sprintf("%ld of your spread orders were not sent, because you have sent your maximum allowable spread "
                     "orders for the day.  Please call KTW for more information.",
                     static_cast<long>(noId.size())),
        plat::kMbOk);
  else
    Box(kSentText, plat::kMbOk);

  // What was sent drops out. The rest returns in groups, held back first and invalid last, so the
  // order in the list can differ from the import.
  m_spreads.clear();
  for (std::vector<SpreadData> *kept : {&heldBack, &noId, &unsent, &invalid})
    for (SpreadData &spread : *kept)
      m_spreads.push_back(std::move(spread));
}

} // namespace qel
