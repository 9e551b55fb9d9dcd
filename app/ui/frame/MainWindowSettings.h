#pragma once
// The main window's own views as the settings pages change it: its bars,
// skins and blotter look for the Display page (the column and tool-bar
// pickers, the two font dialogs' targets, the order colours), and its order
// bar, execution sounds and blotter for the others. The frame offers them
// of itself before the window areas connect.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/windows/DisplayPage.h"
#include "app/ui/windows/SettingsMainWindow.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CMainFrame;
class OrderColorsView;

class MainWindowSettings final : public DisplayPageFrame, public DisplayPageTools, public SettingsMainWindow {
public:
  // Each answers null once its part is gone; the order colours dialog
  // changes the blotter and the lists through the blotter area's view.
  MainWindowSettings(plat::WindowServices &services, std::function<CMainFrame *()> frame,
                     std::function<OrderColorsView *()> colours, std::function<void()> orderEntryChanged)
      : m_services(services), m_frame(std::move(frame)), m_colours(std::move(colours)),
        m_orderEntryChanged(std::move(orderEntryChanged)) {}

  // DisplayPageFrame
  bool TabsOnTop() override;
  void SetAlwaysOnTop(bool on) override;
  void SetGridlines(bool on) override;
  void ShowToolBars(bool tabsOnTop) override;
  void ShowStatusBar(bool on) override;
  void LockToolBars(bool lock) override;
  void SaveToolBars() override;
  void LoadToolBars() override;
  void OrderToolBars(const std::vector<int> &bandIds) override;
  void ResetToolBars() override;
  std::vector<DisplaySkin> Skins() override;
  void ApplySkin(const std::string &name, const std::string &color, const std::string &font) override;
  void RemoveSkin() override;
  void RescanSkins() override;

  // DisplayPageTools
  bool SelectColumns(plat::WindowId owner) override;
  void ResetColumns() override;
  void SaveColumnSelection() override;
  std::optional<DisplayPageFont> BlotterFont() override;
  void SetBlotterFont(const DisplayPageFont &font) override;
  std::optional<DisplayPageFont> QuoteLineFont() override;
  void SetQuoteLineFont(const DisplayPageFont &font) override;
  std::optional<std::vector<std::string>> PickToolBars(const std::vector<std::string> &available,
                                                       const std::vector<std::string> &chosen,
                                                       plat::WindowId owner) override;
  void ShowOrderColours(plat::WindowId owner) override;

  // SettingsMainWindow
  void SetBarBranch(const std::string &branch) override;
  void RouteSwitchesChanged() override;
  void SetBarSymbol(const std::string &symbol) override;
  void SetBarAccount(const std::string &account) override;
  void SetBarTabByDefault(bool on) override;
  void ShowBarExtraCustomerField(bool shown) override;
  void SetBarCompetingMarketMaker(bool on) override;
  void ReloadOrderEntrySettings() override;
  void ReloadOrderSounds() override;
  void PlaySound(bool wave, const std::string &sound) override;
  bool HasBlotter() const override;
  void RefreshBlotterRows() override;
  void SetBlotterHeaderButtons(bool on) override;
  void RefreshBlotterAfterSettings() override;

private:
  CMainFrame *Frame() const { return m_frame ? m_frame() : nullptr; }

  plat::WindowServices &m_services;
  std::function<CMainFrame *()> m_frame;
  std::function<OrderColorsView *()> m_colours;
  // The order bar's view reads the document's values again.
  std::function<void()> m_orderEntryChanged;
};

} // namespace qel
