/*
 * Answers the windows' questions about the router links with values put together on the spot from
 * RouterLinks and the document's connection. No result is kept between calls, so two calls can
 * differ as the sessions change. ChangeServers is the one call that acts on a client instead of
 * reporting.
 */
#include "app/document/RouterLinkViews.h"

#include "app/document/DocumentSettings.h"
#include "app/document/FromServer.h"
#include "app/document/RouterLinks.h"
#include "libdov/session/RouterClient.h"

namespace qel {

bool RouterLinkViews::InStartupMode() const { return m_router.IsStartupMode(); }

std::optional<dov::RouterMessageTime> RouterLinkViews::ReplayedMessageTime() const {
  // Outside start-up the current header belongs to a live message, so the caller gets no time at
  // all.
  if (!m_router.IsStartupMode())
    return std::nullopt;
  const dov::RouterMessageHeader &header = m_router.CurrentHeader();
  return dov::RouterMessageTime{.hour = header.hour, .minute = header.minute, .second = header.second};
}

bool RouterLinkViews::FirstMessageArrived() const { return m_router.HasSeenFirstMessage(); }

dov::RouterLinkState RouterLinkViews::OrderRouter() const {
  dov::RouterLinkState link;
  CFromServer *client = m_router.FromServer();
  // With no client yet, the link goes back as constructed, before exists is set.
  if (!client)
    return link;
  link.exists = true;
  link.current_host = client->GetHost();
  link.queue = client->GetQueueName();
  link.logged_elsewhere = client->IsMultipleLogon();
  link.min_version = client->IsMinimumVersion();
  link.auth_failed = client->IsUserIdNotFound() || client->IsInvalidPassword();
  link.has_socket = client->GetSocket() != plat::kInvalidSocket;
  // A session counts as open only on a valid socket; without one the client isn't asked.
  link.open = link.has_socket && client->IsSessionConnected();
  return link;
}

dov::RouterLinkState RouterLinkViews::BookRouter() const {
  dov::RouterLinkState link;
  CBookServer *client = m_router.BookServer();
  if (!client)
    return link;
  link.exists = true;
  link.current_host = client->GetHost();
  link.queue = client->GetQueueName();
  // The order link's logon and version flags are not filled in for this client.
  link.has_socket = client->GetSocket() != plat::kInvalidSocket;
  link.open = link.has_socket && client->IsSessionConnected();
  return link;
}

std::vector<std::string> RouterLinkViews::RouterHosts() const { return m_connection.routerMachines; }

void RouterLinkViews::ChangeServers(bool book) {
  if (book) {
    if (CBookServer *client = m_router.BookServer())
      client->ChangeServers();
  } else if (CFromServer *client = m_router.FromServer()) {
    client->ChangeServers();
  }
}

std::optional<std::string> RouterLinkViews::ReadRouterMessage(int32_t number) {
  std::string text = m_router.ReadStoredMessage(number);
  // The store reports a missing record as empty text, so a record stored empty also reads as
  // missing.
  if (text.empty())
    return std::nullopt;
  return text;
}

} // namespace qel
