// A generation-4 distribution server's downstream session takes a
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
#include "libdov/pubsub/ps4/Ps4Manager.h"
#include "libdov/pubsub/ps4/Ps4Publisher.h"
#include "libdov/pubsub/ps4/Ps4Subscriber.h"
#include "libdov/pubsub/ps4/Ps4Topic.h"
#include "libdov/pubsub/ps4/testing/FakeTarv4Data.h"

#include "fuzz/FuzzTarget.h"

namespace ps4_frames_fuzz {
namespace {

void FeedUpstream(std::string_view bytes) {
  dov::testing::RecordingMaster4 master;
  dov::ps4Manager manager;
  manager.PutApplicationMaster(&master);
  manager.SetFeedRoutingMode(!bytes.empty() && (bytes[0] & 1));
  dov::ps4Publisher *p = manager.CreatePublisher();
  fuzz::ForEachPiece(bytes, [&](const std::string &piece) { p->Receive(piece.c_str(), piece.size()); });
  manager.Shutdown();
}

void FeedDownstream(std::string_view bytes, bool logged_on) {
  dov::testing::RecordingMaster4 server_master;
  dov::testing::FakeExternalFeed own("own", 50);
  dov::ps4Manager server;
  server.PutApplicationMaster(&server_master);
  server.CreatePublisher(&own);
  server.SetUserPassword("jdoe", "pw");
  const fuzz::SessionProbe<dov::ps4Subscriber> probe{
      [](dov::ps4Subscriber &s) { return s.IsLogonPending(); }, [](dov::ps4Subscriber &s) { return s.IsClosed(); },
      [](dov::ps4Subscriber &s) { return static_cast<size_t>(s.GetHeldCount()); }};
  fuzz::DriveDownstream<fuzz::ClientOf<dov::testing::RecordingMaster4, dov::ps4Manager>>(
      server, bytes, logged_on,
      [](dov::ps4Manager &client, uint16_t port) {
        client.OpenPublisher("127.0.0.1", port, "jdoe", "pw", "B1", "jdoe", 0);
      },
      probe);
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  return fuzz::RunFramesInput(data, size, FeedUpstream, FeedDownstream);
}

} // namespace ps4_frames_fuzz

QEL_FUZZ_ENTRY(ps4_frames_fuzz)
