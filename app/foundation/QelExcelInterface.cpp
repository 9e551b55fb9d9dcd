#include "app/foundation/QelExcelInterface.h"

#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kExcelInterfaceSource = "QelExcel_Interface.cpp";
}

bool CQelExcel_Interface::Init(const std::string &workbook, const std::string &bidCell, const std::string &askCell) {
  m_linked = false;
  Reset();
  if (workbook.empty() || bidCell.empty() || askCell.empty())
    return false;
  // Only a spreadsheet program already running is ever linked, never one
  // started here; this platform offers none to attach to.
  BugOutLog(2, kExcelInterfaceSource, __LINE__,
            "CQelExcel_Interface::Init(%s, %s, %s) no spreadsheet program to link to", workbook.c_str(),
            bidCell.c_str(), askCell.c_str());
  Reset();
  return m_linked;
}

void CQelExcel_Interface::Reset() {
  m_bid = 0;
  m_ask = 0;
  m_linked = false;
}

} // namespace qel
