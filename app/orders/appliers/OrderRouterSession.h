#pragma once
// The order router's session as a module that sends and records router
// messages of its own sees it (the allocations): the store that traces the
// messages it takes, the router client (null while there is none) and the
// link's outbox; and
// its timer that steps the waiting parent-order change requests, which the
// appliers' module answers.
#include <functional>

namespace dov {
class RouterClient;
} // namespace dov

namespace qel {

class RouterOutbox;
class RouterTraceStore;

class OrderRouterSession {
public:
  virtual ~OrderRouterSession() = default;
  virtual RouterTraceStore &TraceStore() = 0;
  virtual dov::RouterClient *Client() = 0;
  // The link's one door.
  virtual RouterOutbox &Outbox() = 0;
  // None: the timer steps nothing.
  virtual void SetParentOrderRequests(std::function<void()> tick) = 0;
};

} // namespace qel
