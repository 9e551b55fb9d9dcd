#pragma once
// The Notifications settings page's station: the document's confirmation,
// pop-up and beep switches (and the appliers' and order commands' copies of
// them), its pop-up notice types, the customer choices, the main window's
// sounds, the credit warning level, the blotter and its automatic moves.
#include <optional>
#include <string>
#include <vector>

#include "app/ui/windows/NotificationsPage.h"
#include "app/ui/windows/SettingsPageParts.h"

namespace qel {

class NotificationsSettingsStation final : public NotificationsPageView {
public:
  explicit NotificationsSettingsStation(const SettingsPageParts &parts) : m_parts(parts) {}

  bool CustomerBranchSounds() override;
  bool StrategyDoneNotice() override;
  void SetStrategyDoneNotice(bool on) override;
  std::vector<std::string> CustomerChoices() override;
  std::string DefaultCustomer() override;
  void SetSwitch(NotificationBox box, bool on) override;
  void ReloadSounds() override;
  void SetCreditWarningPercent(int percent) override;
  void RefreshBlotter() override;
  std::optional<std::string> ChooseWaveFile(plat::WindowId owner) override;
  void PlaySound(bool wave, const std::string &sound) override;

private:
  SettingsPageParts m_parts;
};

} // namespace qel
