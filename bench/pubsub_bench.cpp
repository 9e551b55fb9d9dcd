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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "libdov/pubsub/ps3/Ps3Manager.h"
#include "libdov/pubsub/ps3/Ps3Publisher.h"
#include "libdov/pubsub/ps3/Ps3Subscriber.h"
#include "libdov/pubsub/ps3/Ps3Topic.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"

namespace {

// The station's own quote record of a symbol behind each topic, as the stock
// quote processor's topic data keeps it: updates merge into the record's
// fields and a downstream station is sent what changed since its last send.
class StockTopic : public dov::ps3TopicData {
public:
  explicit StockTopic(const std::string &name) : m_record(name) {}
  void AddRef() override {}
  void Release() override {}
  std::string GetName() const override { return m_record.GetKey(); }
  std::string GetUpdateText(uint32_t mask, uint32_t since, uint32_t &newest) override {
    uint32_t threshold = since;
    std::optional<std::string> text = m_record.EncodeText(threshold, mask);
    if (!text)
      return {};
    newest = std::max(newest, threshold);
    return std::move(*text);
  }
  bool AppendUpdateText(uint32_t mask, uint32_t since, uint32_t &newest, std::string &out) override {
    uint32_t threshold = since;
    if (!m_record.AppendText(out, threshold, mask))
      return false;
    newest = std::max(newest, threshold);
    return true;
  }
  void DecodeText(std::string_view keyed_text, uint32_t update_number) override {
    m_record.DecodeText(keyed_text, update_number);
  }
  void ClearUnsuppliedFields(uint32_t keep, uint32_t update_number) override {
    m_record.ClearFieldsOutside(keep, update_number);
  }
  const dov::Tarv3Security &Record() const { return m_record; }

private:
  dov::Tarv3Security m_record;
};

class Master : public dov::ps3ApplicationMaster {
public:
  dov::ps3TopicData *GetTopicData(const std::string &name) override {
    records.push_back(std::make_unique<StockTopic>(name));
    return records.back().get();
  }
  void OnTopicUpdate(dov::ps3TopicData *) override { ++updates; }
  void OnSessionStateChange(dov::ps3Session *) override {}
  std::vector<std::unique_ptr<StockTopic>> records;
  long updates = 0;
};

// Frames read from the upstream socket at one time, and how often the
// station below reads its socket (well within its buffer).
constexpr int64_t kBurst = 16;
// The field groups a station subscribes to (level 1, the displays' fields).
constexpr uint32_t kStationMask = 0x100587;
// Rounds of prices the frames cycle through.
constexpr int kRounds = 4;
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

  // Each round of frames moves every symbol's bid, last price and bid size,
  // so each update changes the record and is passed on.
  std::vector<std::string> frames;
  for (int i = 0; i < topics; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%05d", i);
    manager.GetTopic(name)->AddSubscription(down, kStationMask);
  }
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < topics; ++i) {
      char frame[128];
      std::snprintf(frame, sizeof frame, "S%05d={vBp=%d.%02d|vAp=%d.26|vBz=%d|vAz=%d|vLp=%d.%02d5|}", i, 10 + i % 90,
                    round, 10 + i % 90, 100 + i + round, 200 + i, 10 + i % 90, round);
      frames.emplace_back(frame);
    }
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
  // Every record holds the fields of the last frame it was sent.
  const int64_t sent = frame;
  for (int i = 0; i < topics && sent >= topics; ++i) {
    const int64_t last = (sent - 1 - i) / topics * topics + i;
    const int round = static_cast<int>(last / topics % kRounds);
    const auto &values = master.records[static_cast<size_t>(i)]->Record().GetValues();
    if (values.vBz != 100 + i + round || values.vAz != 200 + i) {
      state.SkipWithError("a record did not take its update");
      break;
    }
  }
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
