/*
 * Carries out what the Notifications settings page asks for by handing each request to the parts
 * held in m_parts. The switches live in up to three records: the document's settings are reached
 * by reference and change in place, while the appliers' and the order commands' settings are
 * copied, changed and set back. A switch that both the document and the appliers hold is written
 * to both in one call, so that the two agree. The main window and the automatic moves are pointers
 * that may be null, and a request that needs them then skips that step.
 */
#include "app/ui/windows/NotificationsSettingsStation.h"

#include "app/blotter/document/BlotterAutoMoves.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/SettingsPageRoles.h"
#include "app/foundation/TraderRights.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/positions/CreditSessionLink.h"
#include "app/ui/windows/SettingsMainWindow.h"

namespace qel {

namespace {
constexpr const char *kNotificationsSettingsStrategyDone = "STRATDONE";
} // namespace

// The rights are asked only when the branch is not a house desk one, since the first true answer
// ends the test.
bool NotificationsSettingsStation::CustomerBranchSounds() {
  return IsHouseDeskBranch(m_parts.station.Branch()) || m_parts.rights.CanTradeAccount("");
}

// Reads the appliers' running set: the notice is on when its name is in the set and off when it is
// absent.
bool NotificationsSettingsStation::StrategyDoneNotice() {
  return m_parts.appliers.Settings().noticeTypes.count(kNotificationsSettingsStrategyDone) != 0;
}

// The tables and the appliers each take the notice type separately, so both are told; leaving one
// out would let them disagree about the same notice.
void NotificationsSettingsStation::SetStrategyDoneNotice(bool on) {
  // The running document's set only: the stored "NoticeTypes" are the
  // router's, read again at the next logon.
  ApplierSettings settings = m_parts.appliers.Settings();
  if (on)
    settings.noticeTypes.insert(kNotificationsSettingsStrategyDone);
  else
    settings.noticeTypes.erase(kNotificationsSettingsStrategyDone);
  m_parts.tables.SetNoticeType(kNotificationsSettingsStrategyDone, on);
  m_parts.appliers.SetSettings(settings);
}

std::vector<std::string> NotificationsSettingsStation::CustomerChoices() {
  return m_parts.choices.GetCustomerChoices();
}

std::string NotificationsSettingsStation::DefaultCustomer() { return m_parts.station.Settings().defaultCustomer; }

// Each call changes one box. The appliers' and commands' records are copied at the top and both
// set back at the end, even when the box touched neither, so whatever changed those records
// between the two points would be overwritten by the older copy.
void NotificationsSettingsStation::SetSwitch(NotificationBox box, bool on) {
  DocumentSettings &s = m_parts.station.Settings();
  ApplierSettings appliers = m_parts.appliers.Settings();
  OrderCommandSettings commands = m_parts.commands.Settings();
  // The number form of the switch, for document fields that are later tested against 0, as the
  // automatic moves are below.
  const int32_t value = on ? 1 : 0;
  switch (box) {
  // The two order confirmations go to the commands' record alone; the document's settings are not
  // changed for them.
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
  // SetAutoMoves takes both flags together, so the one that did not change is passed as it stands.
  // Turning on the move to Done while autoMoveToCancel is 0 passes true and false. The field is
  // stored even when there are no automatic moves to tell.
  case NotificationBox::kAutoMoveToDone:
  case NotificationBox::kAutoMoveToCancel:
    (box == NotificationBox::kAutoMoveToDone ? s.autoMoveToDone : s.autoMoveToCancel) = value;
    if (m_parts.autoMoves)
      m_parts.autoMoves->SetAutoMoves(s.autoMoveToDone != 0, s.autoMoveToCancel != 0);
    break;
  case NotificationBox::kRememberConfirmOrderPos:
    break;
  }
  m_parts.appliers.SetSettings(appliers);
  m_parts.commands.SetSettings(commands);
}

void NotificationsSettingsStation::ReloadSounds() {
  if (m_parts.mainWindow)
    m_parts.mainWindow->ReloadOrderSounds();
}

void NotificationsSettingsStation::SetCreditWarningPercent(int percent) {
  // The document's setting goes to every session made later; the running
  // one takes it now.
  m_parts.station.Settings().creditLimitPercent = percent;
  m_parts.credit.SetCreditWarningPercent(percent);
}

void NotificationsSettingsStation::RefreshBlotter() {
  if (m_parts.mainWindow)
    m_parts.mainWindow->RefreshBlotterRows();
}

// The filter text holds pairs of label and pattern split by single bars, with wave files first,
// and a double bar ends it.
std::optional<std::string> NotificationsSettingsStation::ChooseWaveFile(plat::WindowId owner) {
  // There is no Windows folder to start in: the dialog opens where the
  // station runs.
  return m_parts.services.files().AskOpenFile({.title = "Open",
                                               .default_extension = {},
                                               .filter = "Wave Files (*.wav)|*.wav|All Files (*.*)|*.*||",
                                               .initial_folder = {}},
                                              owner);
}

void NotificationsSettingsStation::PlaySound(bool wave, const std::string &sound) {
  // The main window's execution sounds play it as they would an execution's.
  if (m_parts.mainWindow)
    m_parts.mainWindow->PlaySound(wave, sound);
}

} // namespace qel
