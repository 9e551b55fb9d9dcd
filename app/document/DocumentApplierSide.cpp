/*
 * Connects the order appliers to the document they work for. Settings flow in through
 * ApplierSettingsFrom, either at construction or as they stand later. Requests flow out through
 * DocumentApplierPorts to the frame, the notifier and the windows, each of which may be null, as
 * in a headless document. The remaining classes answer the appliers' questions about ping routes,
 * crosses and the station by asking the document's own objects, and keep no copy here.
 */
#include "app/document/DocumentApplierSide.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/orders/PingRoute.h"
#include "app/tools/PendingCross.h"
#include "app/ui/context/OrderDialogRequests.h"

namespace qel {
namespace {

// The keys of the constructor's rows that the appliers take. The appliers
// are made before the document reads those rows into its own settings, so
// they read them from the table themselves; Init's rows reach them through
// RefreshSettings.
bool IsApplierConstructionRow(const SettingRow &row) {
  // Rows are matched by key alone. A row the appliers need at construction must be listed here, or
  // they start with whatever value the document's settings hold at that moment.
  constexpr std::string_view kKeys[] = {"UseBookQueue",
                                        "TimeSkew",
                                        "ShowRejPopUp",
                                        "ShowDupPopUp",
                                        "ShowBustedPopUp",
                                        "ShowExecutedPopup",
                                        "ShowMasterExecutedPopup",
                                        "AutoCancelOrChange",
                                        "BeepOnCancelOrChange"};
  return std::find(std::begin(kKeys), std::end(kKeys), std::string_view(row.key)) != std::end(kKeys);
}

ApplierSettings ApplierSettingsFrom(const DocumentSettings &d, std::string queToView,
                                    std::set<std::string> noticeTypes) {
  // The two executed pop-ups are on only at exactly 1, while the other numeric pop-up switches are
  // on at any nonzero value. A stored 2 therefore turns on showRejPopUp but not showExecutedPopup.
  ApplierSettings s;
  s.showDupPopUp = d.showDupPopUp != 0;
  s.showRejPopUp = d.showRejPopUp != 0;
  s.showBustedPopUp = d.showBustedPopUp != 0;
  s.showExecutedPopup = d.showExecutedPopup == 1;
  s.showMasterExecutedPopup = d.showMasterExecutedPopup == 1;
  s.popUpOrdersAway = d.popUpOrdersAway != 0;
  s.showMasterOrderPopup = d.showMasterOrderPopup != 0;
  s.autoCancelOrChange = d.autoCancelOrChange;
  s.beepOnCancelOrChange = d.beepOnCancelOrChange;
  s.queToView = std::move(queToView);
  s.showForeignNoticesPopUp = d.showForeignNoticesPopUp;
  s.noticeTypes = std::move(noticeTypes);
  s.storedTimeSkew = d.timeSkew;
  s.useBookQueue = d.useBookQueue;
  // A function rather than a value: the queue is read each time the appliers ask, not fixed with
  // the other settings.
  s.readActPutOutQueue = [] { return ReadActPutOutQueue(); };
  return s;
}

} // namespace

// The document's settings with the construction rows the appliers take.
ApplierSettings DocumentApplierSide::ConstructionSettings() const {
  // Works on a copy, so reading the rows early leaves the document's own settings untouched.
  DocumentSettings read = m_settings;
  for (const SettingRow &row : ConstructionSettingRows())
    if (IsApplierConstructionRow(row))
      ReadSettingRow(row, read);
  return ApplierSettingsFrom(read, m_session.GetQueToView(), m_tables.noticeTypes);
}

ApplierSettings DocumentApplierSide::CurrentSettings() const {
  // Reads no rows itself, so the document must have brought m_settings up to date before this is
  // called.
  return ApplierSettingsFrom(m_settings, m_session.GetQueToView(), m_tables.noticeTypes);
}

void DocumentApplierPorts::AddNotice(const std::string &text) {
  // Without a frame the notice is dropped and the caller is not told.
  if (m_ports.frame)
    m_ports.frame->AddNotice(text);
}

void DocumentApplierPorts::PostNotice(const RouterNotice &notice) {
  if (m_ports.frame)
    m_ports.frame->FileNotice(notice);
}

bool DocumentApplierPorts::ShowModelessBox(const std::string &text, const std::string &title) {
  // False without a notifier, so the caller can tell that nothing was shown.
  return m_ports.notifier && m_ports.notifier->ShowModelessBox(text, title, 0);
}

void DocumentApplierPorts::PlaySound(const std::string &name) {
  if (m_ports.notifier)
    m_ports.notifier->PlaySound(name);
}

bool DocumentApplierPorts::ShowFeedback(const FeedbackWindowText &feedback) {
  if (!m_ports.windows)
    return false;
  // Designated initializers must follow the order in which FeedbackText declares its members.
  const FeedbackText text{.title = feedback.title,
                          .message = feedback.message,
                          .url = feedback.url,
                          .toolTip = feedback.toolTip,
                          .buttonText = feedback.buttonText};
  return m_ports.windows->Open(kFeedbackKind, text).opened;
}

void DocumentApplierPorts::AddExecutionReport(const dov::ZovevReport &report, DotOrder *order, int32_t number,
                                              std::string_view text) {
  if (!m_ports.windows)
    return;
  // Looks for a reports window but opens none; when there is none, the report is dropped.
  if (ExecutionReportsPort *reports = m_ports.windows->Find<ExecutionReportsPort>())
    reports->AddReport(report, order, number, text);
}

// True means that answer was filled. The dialog gives one letter as a character code, 78 for 'N',
// while the notifier's line is passed on unchecked and may be longer or in lower case.
bool DocumentApplierPorts::AskPrimaryExchange(const std::string &asked, std::string &answer) {
  // -1: no dialog to ask with; 0: cancelled.
  int letter = -1;
  if (m_ports.windows)
    if (const auto result = m_ports.windows->Open(kPrimaryExchangeKind, asked); result.opened)
      letter = result.code;
  if (letter > 0) {
    answer.assign(1, static_cast<char>(letter));
    return true;
  }
  // A cancelled dialog ends the matter here; going on would put the same question a second time.
  if (letter == 0)
    return false;
  // No dialog (headless): the notifier asks the same question.
  UserNotifier *notifier = m_ports.notifier;
  return notifier && notifier->AskLine("Primary Exchange", "Primary exchange of " + asked + " (A, N or Q):", answer);
}

bool DocumentGroups::IsPingRouteOrderFollowed(const std::string &groupId) { return m_pingRoutes.FindOrder(groupId); }

bool DocumentGroups::HaltPingRouteOrder(const std::string &groupId) { return m_pingRoutes.RemoveOrder(groupId); }

bool DocumentGroups::IsCrossTracked(const std::string &crossKey) { return m_crosses.Find(crossKey) != nullptr; }

bool DocumentGroups::HaltCross(const std::string &crossKey) {
  // Looks first, because the result must say whether there was a cross to halt. Once a cross is
  // removed, halting the same key again gives false.
  if (!m_crosses.Find(crossKey))
    return false;
  m_crosses.Remove(crossKey);
  return true;
}

// This and the next two hand on the session's answer by reference, so a caller that needs the text
// later should take a copy.
const std::string &DocumentStationFacts::StationId() const { return m_session.GetStationId(); }

const std::string &DocumentStationFacts::Branch() const { return m_session.GetBranch(); }

const std::string &DocumentStationFacts::Trader() const { return m_session.GetTraderName(); }

// Asked of the router at each call, so the answer follows the router out of start-up.
bool DocumentStationFacts::IsStartupMode() const { return m_router.IsStartupMode(); }

} // namespace qel
