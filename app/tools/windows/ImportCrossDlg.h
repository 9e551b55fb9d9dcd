#pragma once
// "Import Cross Orders from Excel": stock crosses read one per row from a
// workbook (or one per line from the clipboard), checked, listed and sent
// together after one credit check over every customer. Each row leaves as a
// whole cross: its element, then its buy and sell legs.
#include <cstdint>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/foundation/workbook/WorkbookReader.h"
#include "app/tools/crosses/CrossImportView.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

class CrossView;

class CImportCrossDlg : public CSizingDialog {
public:
  enum : int {
    kIdd = 461,
    kList = 1256,
    kCountLabel = 1662,
    kCount = 2629,
    kImport = 1675,
    kPaste = 1715,
    kSend = 1259,
    kCreateSheet = 3906,
    kGroup = 1665,
    kHint = 1666,
  };
  // Where the placement is kept between runs.
  static constexpr const char *kPlacementSection = "ImportCrossOrders";
  static constexpr const char *kFileFilter = "Excel Files (*.xls*)|*.xls*|All Files (*.*)|*.*||";
  static constexpr const char *kSheetFilter = "Excel Files (*.xlsx)|*.xlsx||";
  static constexpr const char *kSheetName = "CrossOrders.xlsx";
  static constexpr const char *kNotExcelText = "Please Import Orders through Excel File format.";
  static constexpr const char *kNoExcelText = "Cannot initiate communication with Excel.  Import failed.";
  static constexpr const char *kBadRangeText = "The specified range is empty or invalid";
  static constexpr const char *kNoOrdersText = "No orders to send.";
  static constexpr const char *kConfirmText = "Send Imported Orders?";
  static constexpr const char *kConfirmTitle = "Imported Orders";
  static constexpr const char *kLongLineText = "A line is longer than 255 characters.\n";

  CImportCrossDlg(plat::WindowServices &services, CrossImportRoles station, CrossView &crosses,
                  const WorkbookReader &reader = WorkbookReader());
  static const plat::DialogTemplate &Template();

  const std::vector<CrossImportRow> &Rows() const { return m_rows; }
  CListCtrlEx &List() { return m_list; }
  bool IsQvr() const { return m_qvr; }

  void OnImport();
  void OnPaste();
  void OnSend();
  void OnCreateSheet();
  void ClearRows();

protected:
  bool OnInitDialog() override;
  void OnCancel() override;

private:
  void ImportSheet(const WorkbookSheet &sheet, const CellRange &range, CrossImportErrors &errors);
  void ValidateRow(const CrossImportRawRow &read, CrossImportErrors &errors);
  void ShowImportResult(const CrossImportErrors &errors);
  void EnableButtons(bool enable);
  int Box(const std::string &text, uint32_t kind);

  CrossImportRoles m_station;
  CrossView &m_crosses;
  WorkbookReader m_reader;
  CListCtrlEx m_list;
  std::vector<CrossImportRow> m_rows;
  bool m_qvr = false;
  // A send runs its boxes inside the click: a second Send is refused.
  bool m_sending = false;
};

// The end cell the range question proposes: the last filled cell below A1
// in column A, in the sheet's last column ("M25"); empty when that address
// would have six characters or more.
std::string ProposedCrossRangeEnd(const WorkbookSheet &sheet, bool qvr);

void RegisterImportCrossWindow(WindowKinds &kinds);

} // namespace qel
