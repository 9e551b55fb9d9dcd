// The stock quote path: level-1 update frames through the upstream session's
// receive step into thousands of topics, each decoded into its record, shown
// to the owner and queued for a downstream station, whose queue is encoded
// and written to its socket after each burst of frames, as the loop does;
// and the payload codec.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps3/Ps3Manager.h"
#include "libdov/pubsub/ps3/Ps3Publisher.h"
#include "libdov/pubsub/ps3/Ps3Subscriber.h"
#include "libdov/pubsub/ps3/Ps3Topic.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"

namespace {

// A level-1 record of five fields, read as the quote record reads them.
class Level1Record : public dov::ps3TopicData {
public:
  explicit Level1Record(std::string name) : m_name(std::move(name)) {}
  void AddRef() override {}
  void Release() override {}
  std::string GetName() const override { return m_name; }
  std::string GetUpdateText(uint32_t, uint32_t since, uint32_t &newest) override {
    if (m_stamp <= since)
      return {};
    newest = m_stamp;
    char text[128];
    const int n = std::snprintf(text, sizeof text, "%s=Bp=%g|Ap=%g|Bz=%ld|Az=%ld|Lp=%g", m_name.c_str(), m_bid, m_ask,
                                m_bidSize, m_askSize, m_last);
    return std::string(text, static_cast<size_t>(n));
  }
  void DecodeText(std::string_view keyed_text, uint32_t update_number) override {
    const std::string_view text = keyed_text.substr(keyed_text.find('=') + 1);
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end) {
      const char *eq = static_cast<const char *>(std::memchr(p, '=', static_cast<size_t>(end - p)));
      if (!eq)
        break;
      char *next = nullptr;
      const std::string_view key(p, static_cast<size_t>(eq - p));
      if (key == "Bp")
        m_bid = std::strtod(eq + 1, &next);
      else if (key == "Ap")
        m_ask = std::strtod(eq + 1, &next);
      else if (key == "Bz")
        m_bidSize = std::strtol(eq + 1, &next, 10);
      else if (key == "Az")
        m_askSize = std::strtol(eq + 1, &next, 10);
      else if (key == "Lp")
        m_last = std::strtod(eq + 1, &next);
      const char *bar = static_cast<const char *>(std::memchr(eq, '|', static_cast<size_t>(end - eq)));
      p = bar ? bar + 1 : end;
    }
    m_stamp = update_number;
  }
  void ClearUnsuppliedFields(uint32_t, uint32_t) override {}

private:
  std::string m_name;
  double m_bid = 0, m_ask = 0, m_last = 0;
  long m_bidSize = 0, m_askSize = 0;
  uint32_t m_stamp = 0;
};

class Master : public dov::ps3ApplicationMaster {
public:
  dov::ps3TopicData *GetTopicData(const std::string &name) override {
    records.push_back(std::make_unique<Level1Record>(name));
    return records.back().get();
  }
  void OnTopicUpdate(dov::ps3TopicData *) override { ++updates; }
  void OnSessionStateChange(dov::ps3Session *) override {}
  std::vector<std::unique_ptr<Level1Record>> records;
  long updates = 0;
};

// Frames read from the upstream socket at one time, and how often the
// station below reads its socket (well within its buffer).
constexpr int64_t kBurst = 16;
constexpr int64_t kDrainEvery = 1024;

void BM_QuoteUpdatePath(benchmark::State &state) {
  dov::SetBugOutTraceLevel(0);
  const int topics = static_cast<int>(state.range(0));
  plat::ManualLoop loop;
  plat::SetLoop(&loop);
  Master master;
  dov::ps3Manager manager;
  manager.PutApplicationMaster(&master);
  manager.SetListenAddress(plat::kInaddrLoopback);
  manager.Listen(0);
  // One downstream station, connected, holding every topic.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(manager.GetListenPort());
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
  loop.RunUntil([&] { return !manager.Subscribers().empty(); }, 5000, 1);
  dov::ps3Subscriber *down = manager.Subscribers().front().get();
  dov::ps3Publisher *up = manager.CreatePublisher();

  std::vector<std::string> frames;
  for (int i = 0; i < topics; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%05d", i);
    manager.GetTopic(name)->AddSubscription(down, 12);
    char frame[128];
    std::snprintf(frame, sizeof frame, "%s=Bp=%d.25|Ap=%d.26|Bz=%d|Az=%d|Lp=%d.255", name, 10 + i % 90, 10 + i % 90,
                  100 + i, 200 + i, 10 + i % 90);
    frames.emplace_back(frame);
  }
  // The station below reads what it is sent; its reads are not timed.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  int64_t received = 0;
  auto drain = [&] {
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
      received += n;
  };
  size_t at = 0;
  int64_t frame = 0;
  for (auto _ : state) {
    const std::string &f = frames[at];
    up->Receive(f.data(), f.size());
    if (++at == frames.size())
      at = 0;
    // A burst of frames, then the loop's turn: the downstream session's
    // queue is encoded and written to its socket.
    if (++frame % kBurst == 0)
      loop.RunPending();
    if (frame % kDrainEvery == 0) {
      state.PauseTiming();
      drain();
      state.ResumeTiming();
    }
  }
  loop.RunPending();
  drain();
  if (received == 0 || down->GetQueuedCount() != 0)
    state.SkipWithError("the downstream station was sent nothing");
  state.SetItemsProcessed(state.iterations());
  state.counters["bytes_down/frame"] = static_cast<double>(received) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(master.updates);
  close(fd);
  manager.Shutdown();
  plat::ClearLoop(&loop);
}
BENCHMARK(BM_QuoteUpdatePath)->Arg(5000);

void BM_PayloadCodec(benchmark::State &state) {
  const std::string key(static_cast<size_t>(state.range(0)), 'k');
  std::string buffer = dov::MakeReservedBuffer(256 + key.size());
  std::string out;
  for (auto _ : state) {
    buffer.clear();
    dov::AppendByte(buffer, 5);
    dov::AppendLengthPrefixed(buffer, key);
    dov::AppendInt32(buffer, 128);
    dov::BinaryMessageReader reader(buffer);
    uint8_t type = 0;
    uint32_t bits = 0;
    reader.ReadByte(type);
    reader.ReadString(out);
    reader.ReadInt32(bits);
    benchmark::DoNotOptimize(bits);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PayloadCodec)->Arg(16)->Arg(148);

} // namespace
