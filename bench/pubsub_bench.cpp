// The stock quote path: level-1 update frames, read from memory, through the
// upstream session's receive step into thousands of topics, each decoded into
// its record, shown to the owner and queued for a downstream station, whose
// queue is encoded and written to its socket after each burst of frames, as
// the loop does (the station's reads untimed); a generation of quotes from
// the local quote server over loopback to the station's stock quote
// processor and its securities, both sockets' writes and reads timed; and
// the payload codec.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "libdov/pubsub/ps3/Ps3Manager.h"
#include "libdov/pubsub/ps3/Ps3Publisher.h"
#include "libdov/pubsub/ps3/Ps3Subscriber.h"
#include "libdov/pubsub/ps3/Ps3Topic.h"
#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"
#include "tools/peers/quote3/QuoteServer.h"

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

// The measured step, a function of its own so that an instruction count can
// be taken of it alone: one frame in, and after a burst of frames the loop's
// turn, in which the downstream session's queue is encoded and written to
// its socket.
[[gnu::noinline]] void PassFrame(dov::ps3Publisher &up, plat::ManualLoop &loop, const std::string &frame,
                                 int64_t count) {
  up.Receive(frame.data(), frame.size());
  if (count % kBurst == 0)
    loop.RunPending();
}

void BM_InMemoryFramesToTheDownstreamSocket(benchmark::State &state) {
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
    PassFrame(*up, loop, frames[at], ++frame);
    if (++at == frames.size())
      at = 0;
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
BENCHMARK(BM_InMemoryFramesToTheDownstreamSocket)->Arg(5000);

// The quote of symbol i in generation g: its bid, ask, last and both sizes
// move from each generation to the next, so a security that shows the
// generation's quote has taken that generation's frame.
struct Quote {
  int bidCents;
  int askCents;
  int lastCents;
  int bidSize;
  int askSize;
};
Quote QuoteOf(int i, int64_t g) {
  const int turn = static_cast<int>(g % 96);
  const int base = 1000 + (i % 90) * 100 + turn;
  return {base, base + 2, base + 1, 1 + turn, 2 + (turn + i) % 97};
}
std::string Price(int cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02d", cents / 100, cents % 100);
  return text;
}
bool SamePrice(double value, int cents) { return std::fabs(value * 100 - cents) < 1e-6; }
bool Shows(const qel::Security &s, const Quote &q) {
  return SamePrice(s.GetBid(), q.bidCents) && SamePrice(s.GetAsk(), q.askCents) &&
         SamePrice(s.GetLast(), q.lastCents) && s.GetBidSize() == q.bidSize && s.GetAskSize() == q.askSize;
}

// The local quote server and the station's stock quote processor on one
// loop, logged on over loopback, every symbol subscribed by its security.
class LoopbackFeed {
public:
  explicit LoopbackFeed(int symbols) {
    plat::SetLoop(&m_loop);
    m_server = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    // The station's application logon, as the quote machines know it.
    m_server->AddUser("LSR7639", "HB8TN4KM");
    if (m_server->Start(0) != 0) {
      m_wrong = "the quote server did not start";
      return;
    }
    m_host.machines = {"127.0.0.1"};
    m_host.port = m_server->GetPort();
    m_host.entitlements.Set(qel::QuoteService::StockLevel1);
    m_securities.SetEntitlements(&m_host.entitlements);
    m_processor = std::make_unique<qel::CStockQuoteProcessor>(m_host);
    m_processor->SetSecuritiesSink(&m_securities);
    m_processor->ConnectToPriceServer({});
    if (!m_loop.RunUntil([&] { return m_processor->IsConnected(); }, 60'000, 5)) {
      m_wrong = "the processor never logged on";
      return;
    }
    // Letters only, as listed symbols are: SAAA, SAAB, ...
    for (int i = 0; i < symbols; ++i) {
      const char name[] = {'S', static_cast<char>('A' + i / 676 % 26), static_cast<char>('A' + i / 26 % 26),
                           static_cast<char>('A' + i % 26), '\0'};
      m_names.emplace_back(name);
      m_records.push_back(m_securities.FindOrAdd(name, nullptr, 0, false));
      if (!m_records.back()) {
        m_wrong = std::string("no security for ") + name;
        return;
      }
    }
    if (!m_loop.RunUntil([&] { return m_server->SessionSubscriptions().size() >= m_records.size(); }, 60'000, 5))
      m_wrong = "the symbols were not all subscribed: " + std::to_string(m_server->SessionSubscriptions().size()) +
                " of " + std::to_string(m_records.size());
  }
  ~LoopbackFeed() {
    m_processor.reset();
    m_server.reset();
    m_loop.RunPending();
    plat::ClearLoop(&m_loop);
  }
  LoopbackFeed(const LoopbackFeed &) = delete;
  LoopbackFeed &operator=(const LoopbackFeed &) = delete;

  // The generation's frames, one a symbol, as the server's publisher is
  // handed them.
  std::vector<std::string> Frames(int64_t g) const {
    std::vector<std::string> frames;
    for (size_t i = 0; i < m_names.size(); ++i) {
      const Quote q = QuoteOf(static_cast<int>(i), g);
      frames.push_back(m_names[i] + "={vBp=" + Price(q.bidCents) + "|vAp=" + Price(q.askCents) +
                       "|vLp=" + Price(q.lastCents) + "|vBz=" + std::to_string(q.bidSize) +
                       "|vAz=" + std::to_string(q.askSize) + "|}");
    }
    return frames;
  }

  // The measured step: the server publishes the generation and writes it to
  // its session's socket; the station reads it, decodes each frame into its
  // topic and hands it to its security. Ends when every security shows the
  // generation's quote; false when one did not within a minute.
  [[gnu::noinline]] bool MoveGeneration(const std::vector<std::string> &frames, int64_t g) {
    for (const std::string &frame : frames)
      m_server->Publish(frame);
    size_t cursor = 0;
    return m_loop.RunUntil(
        [&] {
          for (; cursor < m_records.size(); ++cursor)
            if (!Shows(*m_records[cursor], QuoteOf(static_cast<int>(cursor), g)))
              return false;
          return true;
        },
        60'000, 1);
  }

  // Every security shows generation g's quote.
  bool AllShow(int64_t g) const {
    for (size_t i = 0; i < m_records.size(); ++i)
      if (!m_records[i] || !Shows(*m_records[i], QuoteOf(static_cast<int>(i), g)))
        return false;
    return true;
  }
  const std::string &Wrong() const { return m_wrong; }

private:
  plat::ManualLoop m_loop;
  qel::FakeStockQuoteHost m_host;
  qel::Securities m_securities;
  std::unique_ptr<qel::tools::QuoteServer> m_server;
  std::unique_ptr<qel::CStockQuoteProcessor> m_processor;
  std::vector<std::string> m_names;
  std::vector<qel::Security *> m_records;
  std::string m_wrong;
};

// A generation of level-1 quotes, one frame a symbol, from the local quote
// server to the station's securities over loopback: the server's publish,
// encoding and socket writes, and the station's socket reads, frame
// decoding, topic records and security updates, as one loop runs both. The
// frames are made before the timing. Every security must show the last
// generation's quote at the end.
void BM_GenerationOverLoopbackToTheSecurities(benchmark::State &state) {
  dov::SetBugOutTraceLevel(0);
  const int symbols = static_cast<int>(state.range(0));
  LoopbackFeed feed(symbols);
  if (!feed.Wrong().empty()) {
    state.SkipWithError(feed.Wrong().c_str());
    return;
  }
  int64_t g = 0;
  std::vector<std::string> frames = feed.Frames(g);
  for (auto _ : state) {
    if (!feed.MoveGeneration(frames, g)) {
      state.SkipWithError("a generation's quotes did not all reach the securities");
      return;
    }
    state.PauseTiming();
    frames = feed.Frames(++g);
    state.ResumeTiming();
  }
  if (!feed.AllShow(g - 1))
    state.SkipWithError("the securities do not show the last generation's quotes");
  state.SetItemsProcessed(state.iterations() * symbols);
  state.counters["generations"] = static_cast<double>(g);
}
BENCHMARK(BM_GenerationOverLoopbackToTheSecurities)
    ->ArgName("symbols")
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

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
