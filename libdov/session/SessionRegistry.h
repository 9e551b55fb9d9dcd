#pragma once
// What the station's FlipFlop sessions share. The program owns one (the
// document, for its order-router and book-router clients; a tool or a test
// makes its own) and hands it to every session it builds:
//  - the window and socket-buffer defaults the document sets from its
//    settings, which every session applies at each reset and each socket
//    opening, so a change reaches sessions built before it;
//  - the sessions marked as possibly stalled: the first mark raises the trace
//    level, the last unmark puts it back;
//  - the disk facts the router clients' journals ask for.
#include <cstdint>
#include <functional>
#include <optional>

namespace dov {

class SessionRegistry {
public:
  // Space available to the user on the drive of the working folder, in whole
  // MiB; nullopt when it cannot be had.
  using FreeDiskQuery = std::function<std::optional<uint64_t>()>;

  // Asks the platform for the disk facts.
  SessionRegistry();
  explicit SessionRegistry(FreeDiskQuery free_disk_mb);
  SessionRegistry(const SessionRegistry &) = delete;
  SessionRegistry &operator=(const SessionRegistry &) = delete;

  // Start value of every session's receive window (default 1).
  void SetMaxWindowSize(long size);
  long GetMaxWindowSize() const { return m_maxWindow; }
  // Socket buffer sizes of the transport, which raises them to at least
  // 16384 (default 4096).
  void SetSockMsgBufferSize(long size);
  long GetSockMsgBufferSize() const { return m_sockMsgBufferSize; }

  // A session took the possible-problem mark. The first marked session saves
  // the trace level and raises it to at least 5.
  void MarkSession();
  // A marked session let go of its mark; the last one puts the saved trace
  // level back if it is still 5.
  void UnmarkSession();
  int MarkedSessionCount() const { return m_markedSessions; }
  // The trace level saved when the first of the marked sessions was marked.
  int GetSavedTraceLevel() const { return m_savedTraceLevel; }

  std::optional<uint64_t> FreeDiskMb() const;
  // The platform's answer for the current folder.
  static std::optional<uint64_t> PlatformFreeDiskMb();

private:
  long m_maxWindow = 1;
  long m_sockMsgBufferSize = 4096;
  int m_markedSessions = 0;
  int m_savedTraceLevel = 0;
  FreeDiskQuery m_freeDiskMb;
};

} // namespace dov
