#pragma once
// The link to a separate charting program, kept as a no-op: charts are drawn
// inside the station. The program the link spoke to does not exist here, and
// its channel (named shared memory and events any local process could open,
// a logon text on a command line) would let another process enter hot-key
// orders. Every send answers false and nothing is queued or started.
#include <string>

namespace qel {

class CQelCharts_Interface {
public:
  // Kept for the settings page that passes the servers again.
  void SetServerInfo(const std::string &primary, const std::string &backup, const std::string &secondBackup,
                     int chartWindowLimit, int timeAndSalesPort);
  void StartChartsProgram() {}
  bool RequestChart(const std::string &symbol);
  bool SendOpenChart(const std::string &linkId, const std::string &symbol);
  bool SendLinkedSymbol(const std::string &linkId, const std::string &symbol);

  const std::string &GetPrimaryServer() const { return m_primary; }
  int GetChartWindowLimit() const { return m_chartWindowLimit; }
  int GetTimeAndSalesPort() const { return m_timeAndSalesPort; }

private:
  std::string m_primary;
  std::string m_backup;
  std::string m_secondBackup;
  int m_chartWindowLimit = 0;
  int m_timeAndSalesPort = 2756;
};

} // namespace qel
