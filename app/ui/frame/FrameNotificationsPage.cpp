#include "app/ui/frame/FrameNotificationsPage.h"

#include "app/document/OrderClassification.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/TraderRights.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/positions/CreditSessionLink.h"
#include "app/ui/frame/ExecutionSounds.h"

namespace qel {

namespace {
constexpr const char *kFrameNotificationsStrategyDone = "STRATDONE";
} // namespace

bool FrameNotificationsPage::CustomerBranchSounds() {
  return IsHouseDeskBranch(m_roles.classification.GetBranch()) || m_roles.rights.CanTradeAccount("");
}

bool FrameNotificationsPage::StrategyDoneNotice() {
  return m_roles.appliers.Settings().noticeTypes.count(kFrameNotificationsStrategyDone) != 0;
}

void FrameNotificationsPage::SetStrategyDoneNotice(bool on) {
  // The running document's set only: the stored "NoticeTypes" are the
  // router's, read again at the next logon.
  ApplierSettings settings = m_roles.appliers.Settings();
  if (on) {
    settings.noticeTypes.insert(kFrameNotificationsStrategyDone);
    m_roles.tables.noticeTypes.insert(kFrameNotificationsStrategyDone);
  } else {
    settings.noticeTypes.erase(kFrameNotificationsStrategyDone);
    m_roles.tables.noticeTypes.erase(kFrameNotificationsStrategyDone);
  }
  m_roles.appliers.SetSettings(settings);
}

std::vector<std::string> FrameNotificationsPage::CustomerChoices() { return m_roles.tables.customerChoices; }

std::string FrameNotificationsPage::DefaultCustomer() { return m_roles.settings.defaultCustomer; }

void FrameNotificationsPage::SetSwitch(NotificationBox box, bool on) {
  DocumentSettings &s = m_roles.settings;
  ApplierSettings appliers = m_roles.appliers.Settings();
  OrderCommandSettings commands = m_roles.commands.Settings();
  const int32_t value = on ? 1 : 0;
  switch (box) {
  case NotificationBox::kConfirmOrder:
    commands.confirmOrderTransmit = on;
    break;
  case NotificationBox::kConfirmOrderChangeTB:
    commands.confirmOrderChangeTB = on;
    break;
  case NotificationBox::kConfirmSweepAndCross:
    s.confirmSweepAndCrossOrder = value;
    break;
  case NotificationBox::kConfirmCancel:
    s.confirmCancel = value;
    break;
  case NotificationBox::kBeepOnReport:
    s.beepOnReport = value;
    break;
  case NotificationBox::kBeepOnMasterAck:
    s.beepOnMasterAck = value;
    break;
  case NotificationBox::kBeepOnCancelOrChange:
    s.beepOnCancelOrChange = on;
    appliers.beepOnCancelOrChange = on;
    break;
  case NotificationBox::kShowRejPopUp:
    s.showRejPopUp = value;
    appliers.showRejPopUp = on;
    break;
  case NotificationBox::kShowDupPopUp:
    s.showDupPopUp = value;
    appliers.showDupPopUp = on;
    break;
  case NotificationBox::kShowBustedPopUp:
    s.showBustedPopUp = value;
    appliers.showBustedPopUp = on;
    break;
  case NotificationBox::kPopUpOrdersAway:
    s.popUpOrdersAway = value;
    appliers.popUpOrdersAway = on;
    break;
  case NotificationBox::kShowMasterOrderPopup:
    s.showMasterOrderPopup = value;
    appliers.showMasterOrderPopup = on;
    break;
  case NotificationBox::kShowExecutedPopup:
    s.showExecutedPopup = value;
    appliers.showExecutedPopup = on;
    break;
  case NotificationBox::kShowMasterExecutedPopup:
    s.showMasterExecutedPopup = value;
    appliers.showMasterExecutedPopup = on;
    break;
  case NotificationBox::kShowReportAlert:
    s.showReportAlert = value;
    break;
  case NotificationBox::kReportFlash:
    s.reportFlash = value;
    break;
  case NotificationBox::kShareEnvironment:
    s.shareEnvironment = value;
    break;
  case NotificationBox::kAutoMoveToDone:
  case NotificationBox::kAutoMoveToCancel:
    (box == NotificationBox::kAutoMoveToDone ? s.autoMoveToDone : s.autoMoveToCancel) = value;
    if (m_parts.setAutoMoves)
      m_parts.setAutoMoves(s.autoMoveToDone != 0, s.autoMoveToCancel != 0);
    break;
  case NotificationBox::kRememberConfirmOrderPos:
    break;
  }
  m_roles.appliers.SetSettings(appliers);
  m_roles.commands.SetSettings(commands);
}

void FrameNotificationsPage::ReloadSounds() {
  if (m_parts.reloadSounds)
    m_parts.reloadSounds();
}

void FrameNotificationsPage::SetCreditWarningPercent(int percent) {
  // The document's setting goes to every session made later; the running
  // one takes it now.
  m_roles.settings.creditLimitPercent = percent;
  m_roles.credit.SetCreditWarningPercent(percent);
}

void FrameNotificationsPage::RefreshBlotter() {
  if (m_parts.refreshBlotter)
    m_parts.refreshBlotter();
}

std::optional<std::string> FrameNotificationsPage::ChooseWaveFile(plat::WindowId owner) {
  // There is no Windows folder to start in: the dialog opens where the
  // station runs.
  return m_services.files().AskOpenFile({.title = "Open",
                                         .default_extension = {},
                                         .filter = "Wave Files (*.wav)|*.wav|All Files (*.*)|*.*||",
                                         .initial_folder = {}},
                                        owner);
}

void FrameNotificationsPage::PlaySound(bool wave, const std::string &sound) {
  if (wave) {
    ExecutionSounds(m_services.sound()).PlayWave(sound);
    return;
  }
  m_services.sound().MessageBeep(static_cast<uint32_t>(SoundNameToBeepType(sound)));
}

} // namespace qel
