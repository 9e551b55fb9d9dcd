#pragma once
// The Notifications settings page's view of the station: the document's
// confirmation, pop-up and beep switches (and the appliers' and order
// commands' copies of them), its pop-up notice types, the customer choices,
// the main window's sounds, the credit warning level and the blotter.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/windows/NotificationsPage.h"

namespace qel {

// What start-up hands the page of the main window and the blotter.
struct FrameNotificationsPageParts {
  // The main window re-reads its execution and master sounds.
  std::function<void()> reloadSounds;
  // The blotter refreshes its counts.
  std::function<void()> refreshBlotter;
  // The blotter's rows take the auto-moves to the Done and Cancelled tabs.
  std::function<void(bool toDone, bool toCancel)> setAutoMoves;
};

class FrameNotificationsPage final : public NotificationsPageView {
public:
  FrameNotificationsPage(plat::WindowServices &services, const FrameDocumentRoles &roles,
                         FrameNotificationsPageParts parts)
      : m_services(services), m_roles(roles), m_parts(std::move(parts)) {}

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
  plat::WindowServices &m_services;
  const FrameDocumentRoles m_roles;
  FrameNotificationsPageParts m_parts;
};

} // namespace qel
