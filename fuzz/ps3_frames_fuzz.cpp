// A distribution server's downstream session takes a length-prefixed stream
// from anyone who connects, before and after logon; a station's upstream
// session takes whatever its quote server sends. Neither may crash, serve
// anything before logon, or take the program down.
//
// Input: one byte of flags (bit 0: log on first; bit 1: feed the upstream
// session instead, one message per piece separated by 0x1F), then the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/SessionFuzz.h"
#include "libdov/pubsub/ps3/Ps3Manager.h"
#include "libdov/pubsub/ps3/Ps3Publisher.h"
#include "libdov/pubsub/ps3/Ps3Subscriber.h"
#include "libdov/pubsub/ps3/Ps3Topic.h"
#include "libdov/pubsub/ps3/testing/FakeTopicData.h"

#include "fuzz/FuzzTarget.h"

namespace ps3_frames_fuzz {
namespace {

void FeedUpstream(std::string_view bytes) {
  dov::testing::RecordingMaster master;
  dov::ps3Manager manager;
  manager.PutApplicationMaster(&master);
  manager.SetRoot(!bytes.empty() && (bytes[0] & 1));
  dov::ps3Publisher *p = manager.CreatePublisher();
  fuzz::ForEachPiece(bytes, [&](const std::string &piece) { p->Receive(piece.c_str(), piece.size()); });
  manager.Shutdown();
}

void FeedDownstream(std::string_view bytes, bool logged_on) {
  dov::testing::RecordingMaster server_master;
  dov::ps3Manager server;
  server.PutApplicationMaster(&server_master);
  server.SetOwnCost(50);
  server.SetAccessEntry("jdoe", "pw");
  const fuzz::SessionProbe<dov::ps3Subscriber> probe{
      [](dov::ps3Subscriber &s) { return s.InFirstMessage(); }, [](dov::ps3Subscriber &s) { return s.IsKilled(); },
      [](dov::ps3Subscriber &s) { return static_cast<size_t>(s.GetSubscribedTopicCount()); }};
  fuzz::DriveDownstream<fuzz::ClientOf<dov::testing::RecordingMaster, dov::ps3Manager>>(
      server, bytes, logged_on,
      [](dov::ps3Manager &client, uint16_t port) {
        client.OpenPublisher("127.0.0.1", port, "jdoe", "pw", "B1", "jdoe", 0);
      },
      probe);
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  return fuzz::RunFramesInput(data, size, FeedUpstream, FeedDownstream);
}

} // namespace ps3_frames_fuzz

QEL_FUZZ_ENTRY(ps3_frames_fuzz)
