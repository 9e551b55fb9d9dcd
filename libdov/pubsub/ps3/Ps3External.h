#pragma once
// A feed adaptor that is no socket: a source of quotes inside the program
// that the manager treats as one more upstream publisher. The manager wraps
// it in a ps3Publisher (ps3Manager::AddExternalPublisher), which asks it
// instead of a quote server; the adaptor reports its state changes through
// ps3Manager::OnStateChange. It is not owned by the manager and outlives its
// wrapper.
#include <cstdint>
#include <string>
#include <string_view>

namespace dov {

class ps3ExternalPublisher {
public:
  virtual ~ps3ExternalPublisher() = default;
  // Start supplying the bits of the topic.
  virtual void Subscribe(std::string_view topic, uint32_t mask) = 0;
  // Stop supplying them; false when the adaptor keeps them.
  virtual bool Release(std::string_view topic, uint32_t mask) = 0;
  // The adaptor's cost for the bits of a topic (none: of every topic).
  virtual int16_t GetCost(const std::string *topic, uint32_t mask) = 0;
  virtual std::string GetName() const = 0;
  // A socket state of the session layer (Sockit2me_Base), -1 for none.
  virtual int GetState() const = 0;
  virtual int64_t GetMessagesSent() const { return 0; }
  virtual int64_t GetMessagesReceived() const { return 0; }
  virtual int64_t GetBytesSent() const { return 0; }
  virtual int64_t GetBytesReceived() const { return 0; }
};

} // namespace dov
