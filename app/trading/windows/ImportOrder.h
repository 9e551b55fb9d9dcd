#pragma once
// "Import Orders from Excel": orders read one per row from a workbook or one
// per line from the clipboard, checked and listed, then sent together after
// one credit check over every customer of the import: one customer over its
// limit keeps every row home.
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/foundation/workbook/WorkbookReader.h"
#include "app/trading/fx/OrderImportRows.h"
#include "app/trading/windows/ImportOrderViews.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

class CImportOrder : public CSizingDialog {
public:
  enum : int {
    kIdd = 297,
    kList = 1256,
    kCountLabel = 1662,
    kCount = 2629,
    kImport = 1675,
    kPaste = 1715,
    kTif = 1431,
    kBranch = 1133,
    kLocated = 3175,
    kDriver = 3592,
    kSend = 1259,
    kFormat = 3965,
    kOptionFormat = 3966,
  };
  static constexpr const char *kPlacementSection = "ImportOrder";
  static constexpr const char *kFileFilter = "Excel Files (*.xls*)|*.xls*|All Files (*.*)|*.*||";
  static constexpr const char *kFormatText = "Format:  Instr (B/S/T/C/M/P), Quantity, Symbol, Price,  [Customer], "
                                             "[Route], [CustomerExtra], [TIF], [Branch], [Settlement]";
  static constexpr const char *kQvrFormatText = ", InfoSource (Chat/Phone/Email), InfoTime(HH:MM:SS)";

  CImportOrder(plat::WindowServices &services, ImportOrderRoles roles, const WorkbookReader &reader = WorkbookReader());
  static const plat::DialogTemplate &Template();

  const std::vector<ImportOrderRow> &Rows() const { return m_rows; }
  CListCtrlEx &List() { return m_list; }

  void OnImport();
  void OnPaste();
  void OnSend();
  void ResetRows();

protected:
  bool OnInitDialog() override;
  void OnCancel() override;

private:
  void ShowRows(ImportChecked checked);
  bool CheckSendPreconditions(std::string &tif, std::string &branch);
  int Box(const std::string &text, uint32_t kind);

  ImportOrderRoles m_roles;
  WorkbookReader m_reader;
  CListCtrlEx m_list;
  std::vector<ImportOrderRow> m_rows;
  bool m_qvr = false;
  bool m_sending = false;
};

// The rows of a sheet's range, at most the import's rows and columns.
ImportReading ReadImportSheet(const WorkbookSheet &sheet, const CellRange &range, bool qvr);

void RegisterImportOrderWindow(WindowKinds &kinds);

} // namespace qel
