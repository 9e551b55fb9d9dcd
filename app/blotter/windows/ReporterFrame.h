#pragma once
// The report window: a top-level window of its own whose client area is the
// execution reporter. The main frame owns it and keeps its hidden and
// always-on-top flags; closing the window only hides it. Its restored
// rectangle lives in section "Reporter" as "WndLeft", "WndTop", "WndWidth"
// (the right edge) and "WndHeight" (the bottom edge).
#include <memory>
#include <string>

#include "app/blotter/windows/ReporterListView.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the report window needs of the main frame that owns it.
class ReporterFrameOwner {
public:
  virtual ~ReporterFrameOwner() = default;
  virtual bool IsReporterHidden() const = 0;
  virtual void SetReporterHidden(bool hidden) = 0;
  // The window is going: the main frame forgets it.
  virtual void ForgetReporterFrame() {}
};

// Messages the report window takes.
inline constexpr uint32_t kMsgReporterFilterOrPermission = 0x802D;

class CReporterFrame : public plat::CDialogModel {
public:
  enum : int { kIdd = 0x5250, kReportList = 1 };

  // owner: the main frame (not owned); null: a window of nobody, whose close
  // box and hide only take the column layout.
  CReporterFrame(plat::WindowServices &services, ReporterHost &host, ReporterFrameOwner *owner);
  ~CReporterFrame() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "Reporter"; }

  CReporterListView &List() { return *m_pReporterListView; }
  void SetOwner(ReporterFrameOwner *owner) { m_pMainFrame = owner; }
  void ToggleHidden();
  // The restored rectangle of the settings; edges that do not read leave
  // the window where it is.
  void RestorePlacement();
  void SavePlacement();

protected:
  bool OnInitDialog() override;
  void OnClose() override { ToggleHidden(); }
  // Esc and Enter do not close the window.
  void OnCancel() override {}
  void OnOK() override {}
  void OnSize(int type, int cx, int cy) override;
  void OnDestroy() override;

private:
  ReporterFrameOwner *m_pMainFrame;
  std::unique_ptr<CReporterListView> m_pReporterListView;
};

} // namespace qel
