#pragma once
// A session of any publish/subscribe generation as its owner sees it: its
// name, its state text ("Connected", "Connect Retry Wait", ...) and whether it
// is an upstream (publisher) session. The quote processors walk their
// upstream sessions through this, whatever generation they speak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Types.h"

namespace dov {

class FeedSession {
public:
  virtual ~FeedSession() = default;
  virtual std::string GetName() const = 0;
  virtual std::string GetStateText() const = 0;
  virtual bool IsPublisher() const = 0;
  virtual std::string GetRemoteHostName() const = 0;
};

// A session of a serving generation (4 and 5) as the owner and the manager
// see it: with its traffic counters.
class ServingSessionView : public FeedSession {
public:
  // The 32-bit counters read -1 once the 64-bit counter reaches 0x80000000.
  int32_t GetMessagesSent() const { return Clip(GetMessagesSent64()); }
  int32_t GetMessagesReceived() const { return Clip(GetMessagesReceived64()); }
  virtual int64_t GetMessagesSent64() const = 0;
  virtual int64_t GetMessagesReceived64() const = 0;
  virtual int GetActiveSubscriptionCount() = 0;
  virtual size_t GetQueuedCount() const = 0;
  virtual plat::FileTime GetLastActivityTime() const = 0;
  int32_t GetBytesSent() const { return Clip(GetBytesSent64()); }
  int32_t GetBytesReceived() const { return Clip(GetBytesReceived64()); }
  virtual int64_t GetBytesSent64() const = 0;
  virtual int64_t GetBytesReceived64() const = 0;

private:
  static int32_t Clip(int64_t v) { return v >= 0 && v < 0x80000000LL ? static_cast<int32_t>(v) : -1; }
};

} // namespace dov
