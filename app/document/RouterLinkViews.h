#pragma once
// The router links as the windows read them, offered by the router module:
// the two router sessions, the day's replay, the router machines and the
// day's stored messages.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "libdov/session/RouterLinkView.h"

namespace qel {

class RouterLinks;
struct DocumentConnection;

class RouterLinkViews final : public dov::RouterLinksView, public OrderMessagesView {
public:
  // connection: the document's, whose router machines are settled at
  // initialisation.
  RouterLinkViews(RouterLinks &router, const DocumentConnection &connection)
      : m_router(router), m_connection(connection) {}

  // dov::RouterLinksView
  bool InStartupMode() const override;
  std::optional<dov::RouterMessageTime> ReplayedMessageTime() const override;
  bool FirstMessageArrived() const override;
  dov::RouterLinkState OrderRouter() const override;
  dov::RouterLinkState BookRouter() const override;
  std::vector<std::string> RouterHosts() const override;
  void ChangeServers(bool book) override;
  // OrderMessagesView: the router trace store's records.
  std::optional<std::string> ReadRouterMessage(int32_t number) override;

private:
  RouterLinks &m_router;
  const DocumentConnection &m_connection;
};

} // namespace qel
