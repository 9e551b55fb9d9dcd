#include "libdov/session/SessionRegistry.h"

#include <utility>

#include "libdov/log/BugOut.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"

namespace dov {
namespace {

const char *const kSource = "Shared\\DovCPlusPlus\\FLIPFLOP";

} // namespace

SessionRegistry::SessionRegistry() : SessionRegistry(&SessionRegistry::PlatformFreeDiskMb) {}

SessionRegistry::SessionRegistry(FreeDiskQuery free_disk_mb) : free_disk_mb_(std::move(free_disk_mb)) {}

void SessionRegistry::SetMaxWindowSize(long size) {
  max_window_ = size;
  BugOutLog(2, kSource, __LINE__, "FlipFlop::SetMaxWindowSize() Max window size set to %ld", size);
}

void SessionRegistry::SetSockMsgBufferSize(long size) {
  sock_msg_buffer_size_ = size;
  BugOutLog(2, kSource, __LINE__, "FlipFlop::SetSockMsgBufferSize() Socket msg buffer size set to %ld", size);
}

void SessionRegistry::MarkSession() {
  if (marked_sessions_++ != 0)
    return;
  saved_trace_level_ = GetBugOutTraceLevel();
  if (saved_trace_level_ < 5)
    SetBugOutTraceLevel(5);
}

void SessionRegistry::UnmarkSession() {
  if (marked_sessions_ > 0 && --marked_sessions_ == 0 && GetBugOutTraceLevel() == 5) {
    SetBugOutTraceLevel(saved_trace_level_);
  }
}

std::optional<uint64_t> SessionRegistry::FreeDiskMb() const {
  return free_disk_mb_ ? free_disk_mb_() : PlatformFreeDiskMb();
}

std::optional<uint64_t> SessionRegistry::PlatformFreeDiskMb() {
  uint64_t free_bytes = 0;
  if (!plat::GetDiskFreeSpace(plat::GetCurrentDirectory(), &free_bytes))
    return std::nullopt;
  return free_bytes / (1024 * 1024);
}

} // namespace dov
