#pragma once
// The receiving side of a FlipFlop session without a socket, for tests and
// fuzz targets outside the session layer: what it sends goes to one callback,
// each data message it accepts to another, and received frames are fed to it
// as bytes (Feed), as the link would deliver them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "libdov/session/FlipFlop.h"

namespace dov {

class ScriptedSink final : private FrameTransport, public FlipFlopSink {
public:
  // A frame the session sends: 0 taken, else the transport's error.
  using SendHook = std::function<int(const char *frame, int length)>;
  // An accepted data message: 0 takes it.
  using DataHook = std::function<int(const char *body, int length, int32_t number)>;

  ScriptedSink(SessionRegistry &registry, SendHook send, DataHook data)
      : FlipFlopSink(registry, *this), m_send(std::move(send)), m_data(std::move(data)) {}

  // Received bytes; false when the link refuses them (the connection would
  // be dropped).
  bool Feed(std::string_view bytes) { return DecryptFrames(bytes.data(), bytes.size()); }

  // What a transport does with the numbers when its connection ends.
  using FlipFlop::SetResumeNumber;

private:
  int SendFrame(const char *frame, int length) override { return m_send ? m_send(frame, length) : 0; }
  void CloseTransport() override {}
  int onData(const char *body, int length, int32_t number) override {
    return m_data ? m_data(body, length, number) : 0;
  }
  void OnReceive(const char *frame, size_t length) override { checkIncommingMsg(frame, static_cast<int>(length)); }

  SendHook m_send;
  DataHook m_data;
};

} // namespace dov
