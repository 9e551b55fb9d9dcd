#pragma once
// The settings sheet's window area: the stations its pages read, built from
// the document's roles at connect, and the Tools menu's commands that open
// each page. What a page changes in the main window it reaches through the
// main window's own view of itself; what it tells other areas' windows goes
// by their notes. It registers the page kinds with the main window's other
// windows of this folder (RegisterUiWindows).
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class CustomerSettingsStation;
class DisplaySettingsStation;
class HotKeyButtonsSettingsStation;
class InputSettingsStation;
class MiscSettingsStation;
class NotificationsSettingsStation;
class OptionPncSettingsStation;
class ServersSettingsStation;
class SettingsPageDialogs;
class StockPncSettingsStation;
class SymbolsSettingsStation;

class SettingsWindowArea final : public WindowArea {
public:
  // The trading windows' boxes the pages ask through.
  explicit SettingsWindowArea(std::unique_ptr<SettingsPageDialogs> dialogs);
  ~SettingsWindowArea() override;

  const char *Name() const override { return "Settings"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The open pages are the settings sheet's and close with their windows;
  // nothing is held open here.
  void Close() override;

private:
  std::unique_ptr<SettingsPageDialogs> m_dialogs;
  std::unique_ptr<ServersSettingsStation> m_servers;
  std::unique_ptr<NotificationsSettingsStation> m_notifications;
  std::unique_ptr<MiscSettingsStation> m_misc;
  std::unique_ptr<SymbolsSettingsStation> m_symbols;
  std::unique_ptr<CustomerSettingsStation> m_customer;
  std::unique_ptr<HotKeyButtonsSettingsStation> m_hotKeyButtons;
  std::unique_ptr<DisplaySettingsStation> m_display;
  std::unique_ptr<InputSettingsStation> m_input;
  std::unique_ptr<StockPncSettingsStation> m_stockPnc;
  std::unique_ptr<OptionPncSettingsStation> m_optionPnc;
};

} // namespace qel
