#pragma once
// The risk charts window "Option Analytics Charts P/L": how the value of one
// customer's position in one underlying changes against the underlying's
// price and against the date, each at three volatilities, with the
// position's delta at 21 prices. It computes nothing: its owner (the option
// position analytics window) hands it the curves and recomputes them when
// the user zooms or moves the valuation date here. Everything it shows is
// one draw list of pure functions (OptionRiskChartDraw.h) on a black
// background; a drag with the left button reads values off the curves, a
// double click switches a half-chart's grid.
#include <array>
#include <cstdint>
#include <string>

#include "app/foundation/WindowKind.h"
#include "app/positions/options/OptionChartData.h"
#include "app/positions/windows/OptionRiskChartDraw.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/ControlModel.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class WindowKinds;

// The kind the charts open by, and its request: the owner the curves come
// from. The answer is the window as its owner reaches it.
struct OptionChartsRequest {
  OptionChartsOwner *owner = nullptr;
};
inline constexpr WindowKind<OptionChartsRequest, OptionChartsDisplay *> kOptionChartsWindowKind{
    "OptionAnalyticsCharts"};

class COptionAnalyticsChartsDlg : public plat::CDialogModel, public OptionChartsDisplay {
public:
  enum : int {
    kIdd = 278,
    kTimer = 1,
    // The painted area under everything, the size of the client area.
    kChartArea = 2550,
    kCalendar = 2551,
  };
  static constexpr const char *kCaption = "Option Analytics Charts P/L";
  static constexpr uint32_t kTimerMs = 100;
  static const plat::DialogTemplate &Template();

  // `owner` may be null (a window nobody feeds).
  COptionAnalyticsChartsDlg(plat::WindowServices &services, OptionChartsOwner *owner);
  ~COptionAnalyticsChartsDlg() override;
  std::string Kind() const override { return kOptionChartsWindowKind.text; }

  // Makes, shows and raises a charts window for the owner; null when it
  // cannot be made. It deletes itself after its window is gone.
  static COptionAnalyticsChartsDlg *Open(plat::WindowServices &services, OptionChartsOwner &owner);

  // OptionChartsDisplay
  void SetChartContent(const OptionChartContent &content) override;
  void CloseCharts() override;

  // Repaints at the next turn of the loop (the owner's hand-over).
  void Redraw();
  // Lets go of the owner: it stops computing and returns to today.
  void Detach();

  // The handlers, as the host calls them.
  void OnTimer(uintptr_t id) override;
  void OnSize(int type, int cx, int cy) override;
  void OnLButtonDown(int x, int y);
  void OnLButtonUp(int x, int y);
  void OnMouseMove(int x, int y);
  void OnLButtonDblClk(int x, int y);
  void OnSelectDate();

  const OptionChartContent &Content() const { return m_content; }
  const OptionChartFrame &Frame() const { return m_frame; }
  const OptionChartLayout &Layout() const { return m_layout; }
  const plat::DrawList &LastDrawing() const { return m_lastDrawing; }
  int32_t DayOffset() const { return m_dayOffset; }
  bool IsDatePending() const { return m_pending; }
  const plat::SystemTime &ChosenDate() const { return m_chosenDate; }
  OptionChartsOwner *Owner() const { return m_owner; }

protected:
  bool OnInitDialog() override;
  // Enter does nothing.
  void OnOK() override {}
  void OnCancel() override;
  void PostNcDestroy() override;

private:
  // The painted area passes the mouse on to the window.
  class ChartArea final : public plat::CControlModel {
  public:
    explicit ChartArea(COptionAnalyticsChartsDlg &owner) : m_owner(owner) {}
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    bool OnMouseMove(int x, int y) override;
    bool OnLButtonDblClkAt(int x, int y) override;

  private:
    COptionAnalyticsChartsDlg &m_owner;
  };

  // Draws the whole picture now (nothing while minimised).
  void Paint();
  void PressButton(int button);

  OptionChartsOwner *m_owner;
  OptionChartContent m_content;
  OptionChartFrame m_frame;
  OptionChartLayout m_layout;
  plat::DrawList m_lastDrawing;
  int32_t m_dayOffset = 0;
  bool m_pending = false;
  bool m_leftDown = false;
  bool m_paintPosted = false;
  plat::SystemTime m_chosenDate{};
  ChartArea m_area{*this};
};

// Adds the kind kOptionChartsWindowKind; its request's input is an
// OptionChartsRequest.
void RegisterOptionChartsWindow(WindowKinds &kinds);

} // namespace qel
