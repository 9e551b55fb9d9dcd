#pragma once
// The document's two router clients: CFromServer for the order router and
// CBookServer for the desk book router. Each hands every received message to
// the document with its key and keeps the connection facts that the
// document's timer and the status pane read; the order router client also
// tells the user why the router ended a session, and sends the station's
// identity on the first message of each connection.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/orders/transmission/RouterRecords.h"
#include "libdov/session/RouterClient.h"
#include "platform/core/Types.h"

namespace qel {

class RouterOutbox;

// What the clients ask of the document.
class RouterClientOwner {
public:
  virtual ~RouterClientOwner() = default;
  virtual void OnData(std::string_view body, const dov::RouterMessageHeader &header, const std::string &key) = 0;
  virtual void OnBookData(std::string_view body, const dov::RouterMessageHeader &header) = 0;
  virtual std::string GetTraderName() const = 0;
  virtual std::string GetBranch() const = 0;
  virtual std::string GetHelpDeskPhone() const = 0;
  // The settings file could not be written since the last call.
  virtual bool TakeSettingsWriteFailure() = 0;
  // The order router link's door (the identity and the settings notice
  // leave through it) and the station's identity as it sends it.
  virtual RouterOutbox &Outbox() = 0;
  virtual RouterIdentity Identity() = 0;
  // The router ended the session: the box (unless one titled "QEL Log Off"
  // is open, or the document is going) and the log-off time.
  virtual void OnRouterClosedSession(const std::string &text) = 0;
  // The session is up again: a log-off no longer stands.
  virtual void OnRouterConnected() = 0;
};

// "%s~%s~%05ld~%c~%02d%02d%02d~%02d%02d%02d": source, queue, number, type,
// sent month, day, two-digit year, hour, minute, second.
std::string FormatRouterMessageKey(const dov::RouterMessageHeader &header);

class CFromServer : public dov::RouterClient {
public:
  CFromServer(dov::SessionRegistry &registry, RouterClientOwner *owner);

  bool IsRouterChanged() const { return m_routerChanged; }
  void SetRouterChanged(bool changed) { m_routerChanged = changed; }
  bool IsConnected() const { return m_connected; }
  plat::FileTime GetConnectedSince() const { return m_connectedSince; }
  bool IsJustConnected() const { return m_justConnected; }
  void SetJustConnected(bool on) { m_justConnected = on; }
  bool IsDisconnected() const { return m_disconnected; }
  void SetDisconnected(bool on) { m_disconnected = on; }
  bool IsMultipleLogon() const { return m_multipleLogon; }
  bool IsMinimumVersion() const { return m_minimumVersion; }
  bool IsUserIdNotFound() const { return m_userIdNotFound; }
  bool IsInvalidPassword() const { return m_invalidPassword; }
  // The station identity goes out again with the next message (a change of
  // entitlements, a new connection).
  void ClearIdentitySent() { m_identitySent = false; }
  bool IsIdentitySent() const { return m_identitySent; }
  // Connected with an open socket and a signed-on session.
  bool IsSessionConnected() const;
  // Whether the client still replays its day journal.
  bool IsLive() const { return IsJournalLive(); }

  void OnConnectionStateChange();

protected:
  int OnMessage(const char *body, int length, const dov::RouterMessageHeader &header, int32_t number) override;
  int OnSessionStateChange() override;

private:
  RouterClientOwner *m_owner;
  bool m_routerChanged = false;
  bool m_connected = false;
  plat::FileTime m_connectedSince = 0;
  bool m_justConnected = false;
  bool m_disconnected = false;
  bool m_multipleLogon = false;
  bool m_minimumVersion = false;
  bool m_userIdNotFound = false;
  bool m_invalidPassword = false;
  bool m_identitySent = false;
  bool m_closeReported = false;
};

class CBookServer : public dov::RouterClient {
public:
  CBookServer(dov::SessionRegistry &registry, RouterClientOwner *owner);

  bool IsRouterChanged() const { return m_routerChanged; }
  void SetRouterChanged(bool changed) { m_routerChanged = changed; }
  bool IsConnected() const { return m_connected; }
  plat::FileTime GetConnectedSince() const { return m_connectedSince; }
  bool IsSessionConnected() const;

  void OnConnectionStateChange();

protected:
  int OnMessage(const char *body, int length, const dov::RouterMessageHeader &header, int32_t number) override;
  int OnSessionStateChange() override;

private:
  RouterClientOwner *m_owner;
  bool m_routerChanged = false;
  bool m_connected = false;
  plat::FileTime m_connectedSince = 0;
};

// The texts shown when the router ends a session, from its close text.
struct CloseReason {
  std::string text;
  bool multipleLogon = false;
  bool minimumVersion = false;
  bool userIdNotFound = false;
  bool invalidPassword = false;
  bool operator==(const CloseReason &) const = default;
};
void PrintTo(const CloseReason &reason, std::ostream *out);
CloseReason ExplainRouterClose(const std::string &closeText, const std::string &helpDeskPhone);

} // namespace qel
