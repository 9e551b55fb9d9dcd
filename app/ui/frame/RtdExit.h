#pragma once
// The main frame's view of the document's spreadsheet server: the
// application installs it in FrameSubsystems::rtd. The status bar shows how
// many spreadsheets are connected and the close lets them go first. The
// manager is made during the document's start-up and goes at its close, so
// the module is asked at each call.
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/RtdModule.h"
#include "app/ui/frame/FrameServices.h"

namespace qel {

class RtdExit final : public ExcelRtdManager {
public:
  // doc may be null (none yet); it must outlive this adapter or be taken
  // back with SetDocument(nullptr).
  explicit RtdExit(CBarDoc *doc) : m_doc(doc) {}
  void SetDocument(CBarDoc *doc) { m_doc = doc; }

  bool Exists() const override {
    const RtdModule *rtd = Module();
    return rtd && rtd->Exists();
  }
  int ConnectionCount() const override {
    const RtdModule *rtd = Module();
    return rtd ? rtd->ConnectionCount() : 0;
  }
  void Disconnect() override {
    if (RtdModule *rtd = Module())
      rtd->Disconnect();
  }

private:
  RtdModule *Module() const { return m_doc ? m_doc->Modules().Find<RtdModule>() : nullptr; }

  CBarDoc *m_doc;
};

} // namespace qel
