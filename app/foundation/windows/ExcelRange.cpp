#include "app/foundation/windows/ExcelRange.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CExcelRange::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Enter Excel Range";
    t.cx = 220;
    t.cy = 116;
    constexpr uint32_t kCellEdit = plat::kCsUpper | plat::kCsBorder | plat::kCsAutoScroll;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "", 6, 2, 208, 90),
        Ctl(kInstruction, ControlKind::kStatic, kInstructionText, 12, 10, 196, 42),
        Ctl(kFirstCaption, ControlKind::kStatic, "Start Cell : ", 12, 58, 50, 8, plat::kCsRight),
        Ctl(kFirstCell, ControlKind::kEdit, "", 66, 56, 60, 12, kCellEdit),
        Ctl(kSecondCaption, ControlKind::kStatic, "End Cell : ", 12, 74, 50, 8, plat::kCsRight),
        Ctl(kSecondCell, ControlKind::kEdit, "", 66, 72, 60, 12, kCellEdit),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 52, 96, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 118, 96, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CExcelRange::CExcelRange(plat::WindowServices &services, bool bidAsk)
    : CDialogModel(services, Template()), m_bidAsk(bidAsk) {}

bool CExcelRange::OnInitDialog() {
  CDialogModel::OnInitDialog();
  if (m_bidAsk) {
    plat::ControlSurface &s = Surface();
    s.SetText(kInstruction, kBidAskInstruction);
    s.SetText(kFirstCaption, "Bid Cell");
    s.SetText(kSecondCaption, "Ask Cell");
  }
  return true;
}

void CExcelRange::DoDataExchange(plat::DataExchange &dx) {
  plat::DDX_Text(dx, kFirstCell, m_strFirstCell);
  plat::DDX_Text(dx, kSecondCell, m_strSecondCell);
}

bool AskExcelRange(plat::WindowServices &services, plat::WindowId owner, std::string &firstCell,
                   std::string &secondCell) {
  CExcelRange dialog(services);
  dialog.m_strFirstCell = firstCell;
  dialog.m_strSecondCell = secondCell;
  if (dialog.DoModal(owner) != plat::kIdOk)
    return false;
  firstCell = dialog.m_strFirstCell;
  secondCell = dialog.m_strSecondCell;
  return true;
}

} // namespace qel
