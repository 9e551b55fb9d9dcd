#pragma once
// The router's end of a FlipFlop session, for the local peers that stand in
// for a router (tools/peers/router/TestRouter): it answers the station's SIGNON and
// VERSION as a router does (plain up to version 6, enciphered from 7) and
// hands the station's OK, SYNC and data messages to its owner, which numbers
// and sends the router's own messages. Composed, not derived from: the owner
// gives it a FrameTransport (its socket) and a PeerSideOwner.
//
// Hooks run on the owner's loop thread, as the session's own (FlipFlop.h).
// The owner may send from any of them; a refused SIGNON is answered with
// "CLOSE 0 <reason>" and the VERSION that follows is ignored.
#include <cstdint>
#include <string>

#include "libdov/session/FlipFlop.h"

namespace dov {

class PeerSideOwner {
public:
  virtual ~PeerSideOwner() = default;
  // The station's SIGNON ("SIGNON user password queue"): empty to take it,
  // else the reason of the CLOSE that refuses it ("USRIDNTFD unknown user").
  virtual std::string OnPeerSignon(const char *msg) = 0;
  // "OK n", "SYNC n" and a data message "0\n<body>", as received.
  virtual void OnPeerOk(const char *msg) = 0;
  virtual void OnPeerSync(const char *msg) = 0;
  virtual void OnPeerData(const char *msg, int size) = 0;
};

class FlipFlopPeerSide final : public FlipFlop {
public:
  FlipFlopPeerSide(SessionRegistry &registry, FrameTransport &transport, PeerSideOwner &owner);
  ~FlipFlopPeerSide() override;

  // The router's SIGNON id, highest version and window.
  void Configure(const std::string &name, int version, long window);
  // Control messages of the router's own ("CLOSE 5 reason").
  int SendRouterControl(const std::string &text);
  // The station's SIGNON was refused on this connection.
  bool IsRefused() const { return m_refused; }

private:
  void OnTimer() override {}
  void dataMsg(const char *msg, int size) override;
  void okMsg(const char *msg) override;
  void syncMsg(const char *msg) override;
  void signonMsg(const char *msg) override;
  void versionMsg(const char *msg) override;
  void OnReceive(const char *frame, size_t length) override;

  PeerSideOwner &m_owner;
  bool m_refused = false;
};

} // namespace dov
