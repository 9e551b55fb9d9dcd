/*
 * Stores the server settings it is given and answers chart requests with false, whatever the
 * symbol or link. The requests do not read the stored values, so setting the servers first changes
 * nothing about them.
 */
#include "app/marketdata/charts/QelCharts_Interface.h"

#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kQelChartsInterfaceSource = "QelCharts_Interface";
} // namespace

// Takes the five values unchecked and replaces the earlier ones; before the first call the window
// limit reads 0 and the port 2756.
void CQelCharts_Interface::SetServerInfo(const std::string &primary, const std::string &backup,
                                         const std::string &secondBackup, int chartWindowLimit, int timeAndSalesPort) {
  m_primary = primary;
  m_backup = backup;
  m_secondBackup = secondBackup;
  m_chartWindowLimit = chartWindowLimit;
  m_timeAndSalesPort = timeAndSalesPort;
}

bool CQelCharts_Interface::RequestChart(const std::string &symbol) {
  BugOutLog(2, kQelChartsInterfaceSource, __LINE__,
            "CQelCharts_Interface::RequestChart(%s) no charting program in this build", symbol.c_str());
  return false;
}

bool CQelCharts_Interface::SendOpenChart(const std::string &linkId, const std::string &symbol) {
  BugOutLog(2, kQelChartsInterfaceSource, __LINE__,
            "CMsgTransfer::SendOpenChart(%s, %s) no charting program in this build", linkId.c_str(), symbol.c_str());
  return false;
}

bool CQelCharts_Interface::SendLinkedSymbol(const std::string &linkId, const std::string &symbol) {
  (void)linkId;
  (void)symbol;
  // Returns the same false as the other two requests but writes no log line.
  return false;
}

} // namespace qel
