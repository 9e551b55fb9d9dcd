// The topic texts a spreadsheet connects, on any bytes: each line is one
// topic, its texts separated by backslashes. Against a small station (two
// accounts with positions and orders, securities, a pair) every topic is
// connected, refreshed, ticked and let go again. A connection is refused
// with a reason or answers a value; the tree's reference counts come back
// to nothing once every topic is let go, and nothing reads freed memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/automation/rtd/ExcelFeed.h"
#include "app/automation/rtd/ExcelRtdHost.h"
#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdRootTopic.h"
#include "app/automation/rtd/testing/RtdFakes.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/testing/NullOrderHost.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/FakePositionHost.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "fuzz/ScratchFolder.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

#include "fuzz/FuzzTarget.h"

namespace rtd_topic_text_fuzz {
namespace {

// Bounds the work one input can ask for: lines past the sixteenth and texts past a line's twelfth
// are dropped, not joined to the last one kept.
constexpr size_t kMaxTopics = 16;
constexpr size_t kMaxTexts = 12;

struct Station {
  Station() {
    // The clock and loop are handed over by address, so they must live as long as anything may use
    // them; the one station is never deleted.
    plat::SetClock(&clock);
    plat::SetLoop(&loop);
    for (const char *account : {"ABC", "XYZ"}) {
      positions.AddStartPosition(account, "IBM", 100, -1000, "USD", -1);
      // Each account gets a buy in IBM, a short sale in IBM and a buy in MSFT, all half done (50
      // of 100). The sequence runs on across both accounts, 1 to 6, so no two orders share a
      // number.
      for (int n = 0; n < 3; ++n) {
        qel::DotOrder *order = orders.AddNewOrder("ABC", ++sequence, 240115, "DAY", nullptr);
        order->SetAccount(account);
        order->SetSide(n == 1 ? "SSHRT" : "BUY");
        order->SetSymbol(n == 2 ? "MSFT" : "IBM");
        order->SetQuantity(100);
        order->SetExecutedQuantity(50);
        order->SetAveragePrice(10);
        positions.AddOrder(order, nullptr, nullptr);
      }
    }
    securities.Add("IBM").bid = 120;
    auto pair = std::make_unique<qel::Arb>(&pairs);
    pair->m_branch = "B12";
    pair->m_stationID = "STA1";
    pair->m_arbID = "AAAB";
    // The key is the branch, station and id above joined by dashes; change them together.
    pair->m_key = "B12-STA1-AAAB";
    pair->m_item1.SetSymbol("IBM");
    pair->m_item2.SetSymbol("MSFT");
    pairs.Add(pair);
    document.orders = &orders;
    document.positions = &positions;
    document.securities = &securities;
    document.arbs = &pairs;
    host.kinds = qel::rtd::StationTopicKinds();
    // Made last, once the document and host it is given are filled in.
    manager = std::make_unique<qel::rtd::ExcelRtdManager>(host, document, &loop);
  }

  // Declaration order matters: the loop is built on the clock, and each collection on the host
  // declared before it.
  plat::FakeClock clock;
  plat::ManualLoop loop{clock};
  qel::NullOrderHost orderHost;
  qel::DotOrderCollectionImpl orders{orderHost};
  qel::FakePositionHost positionHost;
  qel::CustomerPositionCollection positions{positionHost};
  qel::FakeSecurities securities;
  qel::FakePairHost pairHost;
  qel::ArbCollection pairs{pairHost, nullptr};
  qel::rtd::FakeRtdDocument document;
  qel::rtd::ExcelRtdHost host;
  std::unique_ptr<qel::rtd::ExcelRtdManager> manager;
  int32_t sequence = 0;
};

// Empty texts are kept. "A\B" and a newline gives two topics, {A, B} and {""}; empty input gives
// one topic holding one empty text.
std::vector<std::vector<std::string>> Topics(std::string_view bytes) {
  std::vector<std::vector<std::string>> topics;
  size_t start = 0;
  while (start <= bytes.size() && topics.size() < kMaxTopics) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos)
      end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    std::vector<std::string> texts;
    size_t from = 0;
    while (texts.size() < kMaxTexts) {
      size_t cut = line.find('\\', from);
      texts.emplace_back(line.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from));
      if (cut == std::string_view::npos)
        break;
      // May equal the line's length after a closing backslash; substr accepts that and yields a
      // last empty text.
      from = cut + 1;
    }
    topics.push_back(std::move(texts));
    start = end + 1;
  }
  return topics;
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  const fuzz::InScratchFolder here;
  // Shared by every input in the process, so whatever one input leaves connected or queued would
  // meet the next.
  static Station *const station = new Station();
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  // Declared before the feed that gets its address, so it outlives it.
  qel::rtd::FakeRtdSink sink;
  auto feed = std::make_unique<qel::rtd::CExcelFeed>(station->host);
  int32_t started = 0;
  if (!feed->ServerStart(&sink, started).ok())
    __builtin_trap();
  std::vector<int32_t> ids;
  int32_t id = 0;
  for (const std::vector<std::string> &texts : Topics(bytes)) {
    qel::RtdValue value;
    bool getNew = true;
    // The id moves on even when a topic is refused, so none is used twice; only accepted ids are
    // kept for disconnecting.
    qel::RtdResult result = feed->ConnectData(++id, texts, getNew, value);
    if (!result.ok()) {
      if (result.message.empty() || value.kind != qel::RtdValue::Kind::Empty)
        __builtin_trap();
      continue;
    }
    ids.push_back(id);
  }
  std::vector<std::pair<int32_t, qel::RtdValue>> changed;
  if (!feed->RefreshData(changed).ok() || changed.size() > ids.size())
    __builtin_trap();
  // Time, an order change and a price change are all raised while the topics are still connected;
  // the loop then runs what they queued.
  station->clock.AdvanceMs(3100);
  station->manager->OnTimer();
  station->orders.NotifyOrderChange(station->orders.GetOrderAt(0)->GetOrderData());
  station->securities.Add("IBM").OnChange();
  station->loop.RunPending();
  changed.clear();
  if (!feed->RefreshData(changed).ok())
    __builtin_trap();
  for (int32_t n : ids)
    if (!feed->DisconnectData(n).ok())
      __builtin_trap();
  // Must be read before the feed, which owns the root, is destroyed.
  if (feed->Root().GetRefCount() != 0)
    __builtin_trap();
  feed.reset();
  // Runs with the feed already gone, so late work that still pointed at it would show here.
  station->loop.RunPending();
  return 0;
}

} // namespace rtd_topic_text_fuzz

QEL_FUZZ_ENTRY(rtd_topic_text_fuzz)
