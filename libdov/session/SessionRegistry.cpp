/*
 * Holds the defaults and the stall-mark count that sessions share, and answers free-disk queries
 * through a replaceable function. The setters only store and log; sessions read the values back
 * through the getters. Marks and unmarks must pair, because the count alone decides when the trace
 * level is saved and put back.
 */
#include "libdov/session/SessionRegistry.h"

#include <utility>

#include "libdov/log/BugOut.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"

namespace dov {
namespace {

const char *const kSessionRegistrySource = "Shared\\DovCPlusPlus\\FLIPFLOP";

} // namespace

SessionRegistry::SessionRegistry() : SessionRegistry(&SessionRegistry::PlatformFreeDiskMb) {}

SessionRegistry::SessionRegistry(FreeDiskQuery free_disk_mb) : m_freeDiskMb(std::move(free_disk_mb)) {}

void SessionRegistry::SetMaxWindowSize(long size) {
  m_maxWindow = size;
  BugOutLog(2, kSessionRegistrySource, __LINE__, "FlipFlop::SetMaxWindowSize() Max window size set to %ld", size);
}

void SessionRegistry::SetSockMsgBufferSize(long size) {
  m_sockMsgBufferSize = size;
  BugOutLog(2, kSessionRegistrySource, __LINE__, "FlipFlop::SetSockMsgBufferSize() Socket msg buffer size set to %ld",
            size);
}

void SessionRegistry::MarkSession() {
  if (m_markedSessions++ != 0)
    return;
  m_savedTraceLevel = GetBugOutTraceLevel();
  if (m_savedTraceLevel < 5)
    SetBugOutTraceLevel(5);
}

void SessionRegistry::UnmarkSession() {
  // With level 2 and two marks the level goes to 5; the first unmark changes nothing, the second
  // restores 2. A level moved away from 5 in the meantime stays.
  if (m_markedSessions > 0 && --m_markedSessions == 0 && GetBugOutTraceLevel() == 5) {
    SetBugOutTraceLevel(m_savedTraceLevel);
  }
}

std::optional<uint64_t> SessionRegistry::FreeDiskMb() const {
  // Calling an empty std::function throws, so an empty one falls back to the platform.
  return m_freeDiskMb ? m_freeDiskMb() : PlatformFreeDiskMb();
}

std::optional<uint64_t> SessionRegistry::PlatformFreeDiskMb() {
  uint64_t free_bytes = 0;
  if (!plat::GetDiskFreeSpace(plat::GetCurrentDirectory(), &free_bytes))
    return std::nullopt;
  return free_bytes / (1024 * 1024);
}

} // namespace dov
