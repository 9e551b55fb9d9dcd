#pragma once
// "Batch Allocation": allocations of many symbols at once, loaded from a
// workbook or the clipboard (side, quantity, symbol, account and an optional
// commission per row), grouped by symbol and side, matched against the
// trader's finished orders of the day and, for every group whose executed
// quantity equals its allocated quantity, sent as an allocation by shares:
// the dialect element through the blotter's logic, then the order and
// customer text records.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/foundation/workbook/WorkbookReader.h"
#include "app/tools/windows/AllocationWindowViews.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

// One row of the table.
struct AllocationImportRow {
  int sideCode = 0; // '1' buy, '2' sell, 0 not recognised
  int32_t quantity = 0;
  std::string symbol{};
  std::string account{};
  int commissionType = 2; // 2 "Table" (none given), 0 "Total"
  double commission = 0;
  // Set when a commission was given that is no number; not sent.
  bool badCommission = false;
  bool operator==(const AllocationImportRow &) const = default;

  // The row's errors joined by ","; empty for a valid row.
  std::string GetErrors() const;
};

// The rows of one symbol and side, and the orders they are matched with.
struct AllocationImportGroup {
  int32_t allocationQuantity = 0;
  int64_t executedQuantity = 0;
  std::vector<DotOrder *> orders{};
  bool IsBalanced() const { return executedQuantity == allocationQuantity; }
};

class CAllocationImportDialog : public CSizingDialog {
public:
  enum : int {
    kIdd = 414,
    kList = 3572,
    kListGroup = 3582,
    kResultsGroup = 3581,
    kResults = 3583,
    kLoad = 3570,
    kPaste = 1715,
    kBranchLabel = 1130,
    kBranch = 1133,
    kBranchHint = 3992,
    kAllocate = 3571,
    kFormatText = 3993,
    kRulesText = 3994,
  };
  static constexpr const char *kLayoutName = "AllocImportSettings";
  static constexpr const char *kFileFilter = "Excel Files (*.xls*)|*.xls*|All Files (*.*)|*.*||";
  static constexpr const char *kNotExcelText = "Please Import Orders through Excel File format.";
  static constexpr const char *kNoExcelText = "Cannot initiate communication with Excel.  Import failed.";
  static constexpr const char *kBadRangeText = "The specified range is empty or invalid";
  static constexpr const char *kNotHookedUpText = "You are not hooked up to the server.  Error sending Allocation";
  static constexpr const char *kSendCaption = "Allocation Import";
  static constexpr const char *kNothingValidText = "No allocations are valid to send.";
  static constexpr const char *kCreditFailedCaption = "Credit check failed";
  static constexpr const char *kHouseDeskGoesOn = "\r\n\r\nALLOCATION BY DOV DESK:  ALLOCATION WILL BE SENT";
  static constexpr const char *kSendFailedText = "Error sending Allocation message";
  static constexpr const char *kCompletedText = "Allocation completed.";
  static constexpr const char *kRule = "______________________________________________________\r\n";
  // Lines of a pasted text are read up to this length.
  static constexpr size_t kMaxLine = 255;
  static constexpr plat::ColorRef kBalancedColor = plat::Rgb(0, 100, 0);
  static constexpr plat::ColorRef kUnbalancedColor = plat::Rgb(139, 0, 0);
  static constexpr plat::ColorRef kNoGroupColor = plat::Rgb(139, 139, 0);

  using GroupKey = std::pair<std::string, int>; // symbol, side code

  CAllocationImportDialog(plat::WindowServices &services, AllocationImportStation &station,
                          const WorkbookReader &reader = WorkbookReader());
  ~CAllocationImportDialog() override;
  static const plat::DialogTemplate &Template();

  // One pasted line read into a row (the row's other fields untouched).
  static void ParsePastedLine(const std::string &line, AllocationImportRow &row);
  // The cells of one sheet row read into a row; echo: the cells as text.
  static void ParseSheetRow(const std::vector<WorkbookCell> &cells, AllocationImportRow &row, std::string &echo);

  // Rebuilds the groups; the check's text.
  std::string ValidateAllocs();

  void OnLoadFromExcel();
  void OnPaste();
  void OnBnClickedButtonAllocate();
  void OnBranchKillFocus();

  const std::vector<AllocationImportRow> &Rows() const { return m_rows; }
  const std::map<GroupKey, AllocationImportGroup> &Groups() const { return m_groups; }
  CListCtrlEx &List() { return m_list; }

protected:
  bool OnInitDialog() override;

private:
  void ClearRows();
  // The groups of the rows and the finished orders of the Branch box's
  // patterns that match them.
  void RebuildGroups();
  void PrepareBranch();
  // Adds a read row, or its line to the errors.
  void TakeRow(int line, const AllocationImportRow &row, const std::string &echo, std::string &errors);
  void ShowLoadResult(const std::string &errors);
  void FillList();
  std::vector<DotOrder *> GroupOrders(const AllocationImportGroup &group) const;
  bool PassesCreditCheck();
  // False when a record could not be sent.
  bool SendGroup(const GroupKey &key, const AllocationImportGroup &group, const plat::SystemTime &newYork, bool &sent);
  int Box(const std::string &text, uint32_t kind, const std::string &caption = "QEL");

  AllocationImportStation &m_station;
  WorkbookReader m_reader;
  CListCtrlEx m_list;
  std::vector<AllocationImportRow> m_rows;
  std::map<GroupKey, AllocationImportGroup> m_groups;
  // A send runs its boxes inside the click: a second Allocate is refused.
  bool m_sending = false;
};

void RegisterAllocationImportWindow(WindowKinds &kinds);

} // namespace qel
