/*
 * Relays the station's OK, SYNC and data messages to the owner, and lets the owner's answer to a
 * SIGNON decide whether the base session's sign-on runs at all.
 */
#include "libdov/session/FlipFlopPeerSide.h"

namespace dov {

FlipFlopPeerSide::FlipFlopPeerSide(SessionRegistry &registry, FrameTransport &transport, PeerSideOwner &owner)
    : FlipFlop(registry, transport), m_owner(owner) {
  // A router takes what a station sent before the router's VERSION went out.
  SetPlainDataRefused(false);
}

FlipFlopPeerSide::~FlipFlopPeerSide() = default;

void FlipFlopPeerSide::Configure(const std::string &name, int version, long window) {
  SetLocalUserID(name);
  SetVersion(version);
  SetWindowSize(window);
}

int FlipFlopPeerSide::SendRouterControl(const std::string &text) {
  return SendFlipFlopMsg(text.data(), static_cast<int>(text.size()));
}

void FlipFlopPeerSide::dataMsg(const char *msg, int size) { m_owner.OnPeerData(msg, size); }

void FlipFlopPeerSide::okMsg(const char *msg) { m_owner.OnPeerOk(msg); }

void FlipFlopPeerSide::syncMsg(const char *msg) { m_owner.OnPeerSync(msg); }

void FlipFlopPeerSide::signonMsg(const char *msg) {
  const std::string refusal = m_owner.OnPeerSignon(msg);
  if (!refusal.empty()) {
    // Set before the CLOSE goes out, so a VERSION that comes in at any time afterwards finds the
    // flag and is dropped. Nothing clears it again: a refusal lasts for the life of the object.
    m_refused = true;
    SendControl("CLOSE 0 %s", refusal.c_str());
    return;
  }
  FlipFlop::signonMsg(msg);
}

void FlipFlopPeerSide::versionMsg(const char *msg) {
  if (m_refused)
    return;
  FlipFlop::versionMsg(msg);
}

void FlipFlopPeerSide::OnReceive(const char *frame, size_t length) {
  checkIncommingMsg(frame, static_cast<int>(length));
}

} // namespace dov
