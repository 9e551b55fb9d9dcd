#pragma once
// The ready-made messages to the routers that the desk book and the RSP
// quotes send, without the send path's checks: 1 when the session took the
// message, else 0 (a missing session, destination or text answers 0).
#include <string>

namespace qel {

class DeskBookSends {
public:
  virtual ~DeskBookSends() = default;
  // To the book router; refused while the credit-limit server is required
  // and down (the refusal reported by the document).
  virtual int SendRouterMessage(const std::string &destination, char type, const std::string &body) = 0;
  // To the book router as "X"; never refused for the credit-limit server.
  virtual int SendBookAdminMessage(const std::string &destination, const std::string &body) = 0;
  // To the order router as "X"; refused as SendRouterMessage.
  virtual int SendAdminMessage(const std::string &destination, const std::string &body) = 0;
};

} // namespace qel
