#pragma once
// The strategies' window area: the views the strategy windows read, built
// from the roles of the document's modules at connect. It holds the
// strategies' window station (the engine's window port, the look-up of
// strategies by id and the open status and commentary windows), the
// template windows' and alert box's views, and the VWAP editor's and adjust
// window's views; while connected it is the strategies' window opener.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class StrategyTemplateViews;
class StrategyTrackableLinks;
class StrategyWindowsSlot;
class StrategyWindowsStation;
class VwapAdjustViews;
class VwapEditorViews;

class StrategyWindowArea final : public WindowArea {
public:
  StrategyWindowArea();
  ~StrategyWindowArea() override;

  const char *Name() const override { return "Strategies"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The strategies stop opening windows, and the open strategy windows
  // close while the strategies they show are still there.
  void Close() override;

private:
  AreaWindows *m_windows = nullptr;
  StrategyWindowsSlot *m_slot = nullptr;
  std::unique_ptr<StrategyWindowsStation> m_station;
  std::unique_ptr<StrategyTemplateViews> m_templates;
  std::unique_ptr<VwapEditorViews> m_vwapEditor;
  std::unique_ptr<VwapAdjustViews> m_vwapAdjust;
  std::unique_ptr<StrategyTrackableLinks> m_links;
};

// The strategy windows' kinds, each registration function once.
void RegisterStrategyWindows(WindowKinds &kinds);

} // namespace qel
