// A generation-5 distribution server's downstream session takes a
// length-prefixed stream from anyone who connects, before and after logon;
// a station's upstream session takes whatever its quote server sends.
// Neither may crash, serve anything before logon, or take the program down.
//
// Input: one byte of flags (bit 0: log on first; bit 1: feed the upstream
// session instead, one message per piece separated by 0x1F), then the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/SessionFuzz.h"
#include "libdov/pubsub/ps5/Ps5Manager.h"
#include "libdov/pubsub/ps5/Ps5Publisher.h"
#include "libdov/pubsub/ps5/Ps5Subscriber.h"
#include "libdov/pubsub/ps5/Ps5Topic.h"
#include "libdov/pubsub/ps5/testing/FakeTarv5.h"

#include "fuzz/FuzzTarget.h"

namespace ps5_frames_fuzz {
namespace {

void FeedUpstream(std::string_view bytes) {
  dov::testing::RecordingMaster5 master;
  dov::ps5Manager manager;
  manager.PutApplicationMaster(&master);
  manager.SetFeedRoutingMode(!bytes.empty() && (bytes[0] & 1));
  dov::ps5Publisher *p = manager.CreatePublisher();
  // Topics the data may be for: a symbol and one of its queries.
  manager.Subscribe("IBM", 0xFFFFFFFFu);
  manager.Subscribe("IBM|id|1|2", 0x40);
  fuzz::ForEachPiece(bytes, [&](const std::string &piece) { p->Receive(piece.c_str(), piece.size()); });
  p->Tick();
  manager.Shutdown();
}

void FeedDownstream(std::string_view bytes, bool logged_on) {
  dov::testing::RecordingMaster5 server_master;
  dov::testing::FakeExternalFeed5 own("own", 50);
  dov::ps5Manager server;
  server.PutApplicationMaster(&server_master);
  server.CreatePublisher(&own);
  server.SetUserPassword("jdoe", "pw");
  const fuzz::SessionProbe<dov::ps5Subscriber> probe{
      [](dov::ps5Subscriber &s) { return s.IsLogonPending(); }, [](dov::ps5Subscriber &s) { return s.IsClosed(); },
      [](dov::ps5Subscriber &s) { return static_cast<size_t>(s.GetActiveSubscriptionCount()); }};
  fuzz::DriveDownstream<fuzz::ClientOf<dov::testing::RecordingMaster5, dov::ps5Manager>>(
      server, bytes, logged_on,
      [](dov::ps5Manager &client, uint16_t port) { client.OpenPublisher("127.0.0.1", port, "jdoe", "pw", 0); }, probe);
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  return fuzz::RunFramesInput(data, size, FeedUpstream, FeedDownstream);
}

} // namespace ps5_frames_fuzz

QEL_FUZZ_ENTRY(ps5_frames_fuzz)
