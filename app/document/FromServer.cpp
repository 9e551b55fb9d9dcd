/*
 * Implements the two router clients, the key made for each order router message and the wording
 * for a session the router ended. Messages go straight to the owner; the order router client then
 * sends the identity if this connection has not yet done so, and reports a failed settings write.
 * Session changes lead to OnConnectionStateChange, which compares the new state with the stored
 * one and acts on the difference. The book client keeps only the connection state and its start
 * time.
 */
#include "app/document/FromServer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include "app/orders/transmission/RouterOutbox.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {
namespace {

const char *const kFromServerSource = "app\\document\\FromServer";

bool Has(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

} // namespace

std::string FormatRouterMessageKey(const dov::RouterMessageHeader &header) {
  // The order here is the order in the key, and the year keeps two digits: 2026 gives 26.
  const int32_t twoDigits[] = {header.month, header.day, header.year % 100, header.hour, header.minute, header.second};
  const bool plain =
      header.number >= 0 && header.number <= 99999 &&
      std::all_of(std::begin(twoDigits), std::end(twoDigits), [](int32_t v) { return v >= 0 && v <= 99; });
  // Values outside the fixed widths, such as a number of 100000 or a negative field, need
  // snprintf, which widens the field.
  if (!plain) {
    char key[160];
    // A zero type becomes a space, because a zero byte would end the key when the buffer is turned
    // into a string.
    snprintf(key, sizeof key, "%.15s~%.15s~%05ld~%c~%02d%02d%02d~%02d%02d%02d", header.sender_name.c_str(),
             header.queue_name.c_str(), static_cast<long>(header.number), header.type ? header.type : ' ', header.month,
             header.day, header.year % 100, header.hour, header.minute, header.second);
    return key;
  }
  // Every message the router sends is keyed on arrival: the usual header is
  // written by hand, as the format above would write it.
  const auto name = [](const std::string &text) { return std::string_view(text.c_str(), strnlen(text.c_str(), 15)); };
  std::string key;
  key.reserve(64);
  // Names are cut at 15 characters or at a zero byte, as %.15s does.
  key += name(header.sender_name);
  key += '~';
  key += name(header.queue_name);
  // The number fills places 0 to 4, the type 6, the date 8 to 13 and the time 15 to 20. Number 42
  // of type A, sent March 7, 2026 at 09:05:02, gives 00042~A~030726~090502.
  char digits[] = "00000~ ~000000~000000";
  for (int32_t n = header.number, i = 4; i >= 0; --i, n /= 10)
    digits[i] = static_cast<char>('0' + n % 10);
  digits[6] = header.type ? header.type : ' ';
  for (size_t i = 0; i < std::size(twoDigits); ++i) {
    // From the hour on, one more place is skipped for the separator: the hour (i = 3) lands at 8 +
    // 6 + 1 = 15.
    char *at = digits + 8 + i * 2 + (i >= 3 ? 1 : 0);
    at[0] = static_cast<char>('0' + twoDigits[i] / 10);
    at[1] = static_cast<char>('0' + twoDigits[i] % 10);
  }
  key += '~';
  // The length leaves out the literal's closing zero byte.
  key.append(digits, sizeof digits - 1);
  return key;
}

// GoogleTest calls this by name to print a value when a comparison fails.
void PrintTo(const CloseReason &reason, std::ostream *out) {
  *out << "{" << (reason.multipleLogon ? "multiple logon " : "") << (reason.minimumVersion ? "minimum version " : "")
       << (reason.userIdNotFound ? "user id not found " : "") << (reason.invalidPassword ? "invalid password " : "")
       << "'" << reason.text << "'}";
}

// At most one flag is set. An empty close text gives just the opening sentence, and an unknown one
// is shown as received.
CloseReason ExplainRouterClose(const std::string &closeText, const std::string &helpDeskPhone) {
  CloseReason reason;
  reason.text = "The RTR has closed your QEL session.\r\n\r\n";
  if (closeText.empty())
    return reason;
  reason.text += "Message:\r\n";
  // Tested before the plain ClDiscnSessReq case, which would also match this text and report a
  // multiple logon.
  if (Has(closeText, "ClDiscnSessReq") && Has(closeText, "MinVer=")) {
    reason.text += "Please update your QEL version to continue.\r\n\r\n";
    reason.minimumVersion = true;
  } else if (Has(closeText, "ClDiscnSessReq")) {
    reason.text += "You are logged onto QEL in multiple locations.  QEL only permits users to be logged on from one "
                   "system at a time.\r\n\r\nPlease ensure that you are not logged in from another system or contact "
                   "our helpdesk at " +
                   helpDeskPhone + " for further assistance.\r\n\r\n";
    reason.multipleLogon = true;
  } else if (Has(closeText, "USRIDNTFD")) {
    reason.text += "Userid not found.\r\n\r\n";
    reason.userIdNotFound = true;
  } else if (Has(closeText, "INCORPSWD")) {
    reason.text += "Invalid password.\r\n\r\n";
    reason.invalidPassword = true;
  } else {
    reason.text += closeText;
  }
  return reason;
}

// ---- CFromServer -------------------------------------------------------------

CFromServer::CFromServer(dov::SessionRegistry &registry, RouterClientOwner *owner)
    : RouterClient(registry), m_owner(owner) {
  SetNotifyOnSwitch(true);
}

// Stricter than IsConnected, which does not ask whether the session is open.
bool CFromServer::IsSessionConnected() const {
  return GetSocket() != plat::kInvalidSocket && GetState() == kConnected && GetSessionState() == dov::FlipFlop::kOpen;
}

int CFromServer::OnSessionStateChange() {
  OnConnectionStateChange();
  return 0;
}

int CFromServer::OnMessage(const char *body, int length, const dov::RouterMessageHeader &header, int32_t number) {
  (void)number;
  if (m_owner == nullptr)
    return 0;
  // The view does not own the bytes, so an owner that needs them later has to copy them.
  m_owner->OnData(std::string_view(body, static_cast<size_t>(length)), header, FormatRouterMessageKey(header));
  if (!m_identitySent) {
    // Set before the send and whatever its result, so the identity is tried once until the flag is
    // cleared.
    m_identitySent = true;
    // None when no id text can be made.
    static_cast<void>(m_owner->Outbox().Identity(m_owner->Identity()));
  }
  // Asked after each message, so a failed write is reported when the next message arrives.
  if (m_owner->TakeSettingsWriteFailure()) {
    dov::NoticeMessage notice;
    notice.SetAttribute("Tr", m_owner->GetTraderName());
    notice.SetAttribute("Br", m_owner->GetBranch());
    notice.SetAttribute("NoticeText", "Unable to update INI file.  Your settings will NOT be saved!");
    notice.SetErrLvl(4);
    m_owner->Outbox().Notice(notice);
  }
  return 0;
}

void CFromServer::OnConnectionStateChange() {
  // The session has an open state before it is signed on; the station counts
  // as connected once both hold.
  const bool now = GetSocket() != plat::kInvalidSocket && GetState() == kConnected;
  const bool was = m_connected;
  m_connected = now;
  // Only the step from down to up starts a connection. It clears what the last close left behind,
  // so the reasons stay readable until then.
  if (!was && now) {
    m_connectedSince = dov::GetLocalNewYorkFileTime();
    m_justConnected = true;
    m_disconnected = m_multipleLogon = m_minimumVersion = m_userIdNotFound = m_invalidPassword = false;
    m_closeReported = false;
    if (m_owner)
      m_owner->OnRouterConnected();
    return;
  }
  // This can run while the socket is still up. The flag keeps later state changes from reporting
  // the same close again, until a new connection resets it.
  if (GetSessionState() == dov::FlipFlop::kClosed && !m_closeReported) {
    m_closeReported = true;
    const std::string closeText = GetCloseText();
    const CloseReason reason = ExplainRouterClose(closeText, m_owner ? m_owner->GetHelpDeskPhone() : "");
    m_multipleLogon = reason.multipleLogon;
    m_minimumVersion = reason.minimumVersion;
    m_userIdNotFound = reason.userIdNotFound;
    m_invalidPassword = reason.invalidPassword;
    if (closeText.empty()) {
      BugOutLog(2, kFromServerSource, __LINE__, "RTR diconnected client");
    } else {
      BugOutLog(2, kFromServerSource, __LINE__, "RTR diconnected client - Disconnect Request Message -> '%s'",
                closeText.c_str());
    }
    if (m_owner)
      m_owner->OnRouterClosedSession(reason.text);
  }
  if (!now) {
    m_connectedSince = 0;
    // The next connection has to send the identity again.
    m_identitySent = false;
    m_justConnected = false;
    // Set only on a fall from connected, so an attempt that never connected does not count as a
    // disconnect.
    if (was)
      m_disconnected = true;
  }
}

// ---- CBookServer -------------------------------------------------------------

CBookServer::CBookServer(dov::SessionRegistry &registry, RouterClientOwner *owner)
    : RouterClient(registry), m_owner(owner) {
  SetNotifyOnSwitch(true);
}

bool CBookServer::IsSessionConnected() const {
  return GetSocket() != plat::kInvalidSocket && GetState() == kConnected && GetSessionState() == dov::FlipFlop::kOpen;
}

int CBookServer::OnSessionStateChange() {
  OnConnectionStateChange();
  return 0;
}

int CBookServer::OnMessage(const char *body, int length, const dov::RouterMessageHeader &header, int32_t number) {
  (void)number;
  if (m_owner)
    m_owner->OnBookData(std::string_view(body, static_cast<size_t>(length)), header);
  // Acknowledged after the owner has handled the message, and also when there is no owner.
  if (IsDeferMode())
    AckDeferredMsg();
  return 0;
}

// The start time changes only when the state flips, so repeated calls on a standing connection
// keep the first time; zero means not connected.
void CBookServer::OnConnectionStateChange() {
  const bool now = GetSocket() != plat::kInvalidSocket && GetState() == kConnected;
  const bool was = m_connected;
  m_connected = now;
  if (was && !now)
    m_connectedSince = 0;
  if (!was && now)
    m_connectedSince = dov::GetLocalNewYorkFileTime();
}

} // namespace qel
