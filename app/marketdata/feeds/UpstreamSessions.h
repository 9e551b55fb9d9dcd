#pragma once
// What the option and time-and-sales processors ask of their manager's
// upstream sessions (the publishers they opened to the quote machines).
// ReapSessions first drops the closed sessions and gives the count left.

namespace qel {

template <class Manager> void CloseUpstreamSessions(Manager &manager) {
  for (int i = 0; i < manager.ReapSessions(); ++i) {
    auto *session = manager.GetSession(i);
    if (session && session->IsPublisher())
      manager.CloseSession(session->GetName());
  }
}

// True when one upstream session is in the state ("Connected",
// "Connect Retry Wait", ...).
template <class Manager> bool HasUpstreamSessionIn(Manager &manager, const char *state) {
  const int count = manager.ReapSessions();
  for (int i = 0; i < count; ++i) {
    auto *session = manager.GetSession(i);
    if (session && session->IsPublisher() && session->GetStateText() == state)
      return true;
  }
  return false;
}

} // namespace qel
