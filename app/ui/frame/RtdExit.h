#pragma once
// The main frame's view of the document's spreadsheet server: the
// application installs it in FrameSubsystems::rtd. The status bar shows how
// many spreadsheets are connected and the close lets them go first. The
// manager is made during the document's start-up and goes at its close, so
// the server's role is asked at each call.
#include "app/automation/rtd/RtdConnections.h"
#include "app/ui/frame/FrameServices.h"

namespace qel {

class RtdExit final : public ExcelRtdManager {
public:
  // connections may be null (no document yet); it must outlive this adapter
  // or be taken back with SetConnections(nullptr).
  explicit RtdExit(RtdConnections *connections) : m_connections(connections) {}
  void SetConnections(RtdConnections *connections) { m_connections = connections; }

  bool Exists() const override { return m_connections && m_connections->Exists(); }
  int ConnectionCount() const override { return m_connections ? m_connections->ConnectionCount() : 0; }
  void Disconnect() override {
    if (m_connections)
      m_connections->Disconnect();
  }

private:
  RtdConnections *m_connections;
};

} // namespace qel
