#pragma once
// The document's two router clients as the frame and the windows' link
// views read them: the sessions, start-up mode, the message being applied
// and the message store. The router module offers it.
#include <cstdint>
#include <string>

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

class CBookServer;
class CFromServer;

class RouterLinks {
public:
  virtual ~RouterLinks() = default;
  virtual bool IsStartupMode() const = 0;
  // Null until made: the order router's client at start-up, the desk book
  // router's at its logon.
  virtual CFromServer *FromServer() = 0;
  virtual CBookServer *BookServer() = 0;
  // Whether the first order router message of the session arrived.
  virtual bool HasSeenFirstMessage() = 0;
  // The header of the message being applied (the replayed time while the
  // day replays).
  virtual const dov::RouterMessageHeader &CurrentHeader() = 0;
  // The main frame's answer to the acknowledgement message: the order
  // router may send the next message.
  virtual void AckRouterMessage() = 0;
  // The text of a stored message; empty when it is not stored.
  virtual std::string ReadStoredMessage(int32_t number) = 0;
};

} // namespace qel
