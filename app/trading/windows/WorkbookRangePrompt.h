#pragma once
// The range question of the workbook imports, answered with the range dialog
// over the main window: the quote watch's import asks it as a
// CellRangePrompt, the basket import's prompts forward their AskExcelRange
// here. Both cells start empty, as the imports ask them.
#include <string>

#include "app/foundation/windows/ExcelRange.h"
#include "app/marketdata/quotewatch/StockWatchImport.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class WorkbookRangePrompt final : public CellRangePrompt {
public:
  WorkbookRangePrompt(plat::WindowServices &services, const plat::CWndModel &owner)
      : m_services(services), m_owner(owner) {}
  bool AskRange(std::string &startCell, std::string &endCell) override { return AskExcelRange(startCell, endCell); }
  // BasketImportPrompts::AskExcelRange's answer.
  bool AskExcelRange(std::string &startCell, std::string &endCell) {
    startCell.clear();
    endCell.clear();
    return qel::AskExcelRange(m_services, m_owner.GetSafeHwnd(), startCell, endCell);
  }

private:
  plat::WindowServices &m_services;
  const plat::CWndModel &m_owner;
};

} // namespace qel
