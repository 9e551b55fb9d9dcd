#pragma once
// The order-router session under the router's door (RouterOutbox): the one
// seam a test replaces to see what would have left for the router.
#include <string>

namespace dov {
class RouterClient;
}

namespace qel {

// One message as the link takes it: where it goes, its kind letter and its
// text, as the outbox's writers make it (a sender hands the outbox a typed
// record, never one of these).
struct RouterWireMessage {
  std::string destination = {};
  char kind = 'L';
  std::string text = {};
};

class OrderRouterLink {
public:
  virtual ~OrderRouterLink() = default;
  // 0 when sent or queued; RouterClient's error numbers otherwise.
  virtual int Transmit(const std::string &destination, char type, const std::string &body) = 0;
  // The session's periodic duty, run at once after a failed send so that it
  // can recover before the next order.
  virtual void RunTimerDuty() = 0;
};

// The link over the real order-router client.
class RouterClientLink : public OrderRouterLink {
public:
  explicit RouterClientLink(dov::RouterClient &client) : m_client(client) {}
  int Transmit(const std::string &destination, char type, const std::string &body) override;
  void RunTimerDuty() override;

private:
  dov::RouterClient &m_client;
};

} // namespace qel
