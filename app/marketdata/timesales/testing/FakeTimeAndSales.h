/*
 * Plays both neighbours of the time-and-sales processor in tests. The host answers each question
 * from a public field, so a test changes the field and the next call sees the new value; the
 * client turns each callback into one line of text, in the order of arrival. Nothing here takes a
 * lock, so the calls and the checks belong on one thread.
 */
#pragma once
// The document as the time-and-sales service sees it, and a client that
// records what it is handed, for tests.
#include <string>
#include <vector>

#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "libdov/pubsub/ps5/Ps5Types.h"

namespace qel {

class FakeTimeAndSalesHost : public TimeAndSalesHost {
public:
  std::vector<std::string> GetQuoteMachines() const override { return machines; }
  int GetTimeAndSalesPort() const override { return port; }
  bool HasFirstRouterMessage() const override { return firstMessage; }
  // Hands out the host's own member, so what a caller writes there is visible to the test. The
  // host must outlive anyone who keeps the reference.
  TimeAndSalesConnectState &GetTimeAndSalesConnectState() override { return state; }
  // Nothing is asked again here; the counter only tells how often it was called for.
  void RequeryTimeAndSalesWindows() override { ++requeries; }

  std::vector<std::string> machines{"127.0.0.1", "127.0.0.2", "127.0.0.3"};
  int port = 1;
  bool firstMessage = true;
  TimeAndSalesConnectState state;
  int requeries = 0;
};

// Every call as one line: "trade SYM type volume total", "quote SYM centre",
// "best SYM side", "htrade ID type volume total", "hquote ID centre",
// "hbest ID side", "interval ID key", "done ID completion type".
class RecordingTimeAndSalesClient : public dov::CTimeAndSalesClient {
public:
  // The type is written as a number: type 1, volume 100 and total 5000 for IBM give "trade IBM 1
  // 100 5000". The last argument is not recorded.
  void OnTrade(const std::string &symbol, const dov::CTarv5Trade &t, uint8_t type, uint8_t) override {
    lines.push_back("trade " + symbol + " " + std::to_string(type) + " " + std::to_string(t.Volume) + " " +
                    std::to_string(t.TotalVolume));
  }
  void OnHistoricalTrade(const std::string &id, uint32_t, const std::string &, const dov::CTarv5Trade &t, uint8_t type,
                         uint8_t) override {
    // Historical lines carry the request id and leave the symbol out, so a test tells requests
    // apart by id.
    lines.push_back("htrade " + id + " " + std::to_string(type) + " " + std::to_string(t.Volume) + " " +
                    std::to_string(t.TotalVolume));
  }
  void OnHistoricalIntervalTrade(const std::string &id, uint32_t, const std::string &,
                                 const dov::CTarv5IntervalData &interval) override {
    lines.push_back("interval " + id + " " + std::to_string(interval.Key));
  }
  void OnQuote(const std::string &symbol, const dov::CTarv5QuoteData &q) override {
    // The centre is a character; std::to_string would write its numeric code instead.
    lines.push_back("quote " + symbol + " " + std::string(1, q.MarketCenter));
  }
  void OnBestQuote(const std::string &symbol, const dov::CTarv5BestQuoteData &, char side) override {
    lines.push_back("best " + symbol + " " + std::string(1, side));
  }
  void OnHistoricalQuote(const std::string &id, uint32_t, const std::string &, const dov::CTarv5QuoteData &q) override {
    lines.push_back("hquote " + id + " " + std::string(1, q.MarketCenter));
  }
  void OnHistoricalBestQuote(const std::string &id, uint32_t, const std::string &, const dov::CTarv5BestQuoteData &,
                             char side) override {
    lines.push_back("hbest " + id + " " + std::string(1, side));
  }
  void OnHistoricalRequestCompletion(const std::string &id, int completion, uint8_t type) override {
    lines.push_back("done " + id + " " + std::to_string(completion) + " " + std::to_string(type));
  }
  // Searching backwards from position 0 can match only at the start of a line, so this is a prefix
  // test. "trade " does not count "htrade " lines, but "trade IBM" would also count a symbol IBMX
  // unless it ends in a space.
  size_t Count(const std::string &prefix) const {
    size_t n = 0;
    for (const std::string &l : lines)
      n += l.rfind(prefix, 0) == 0;
    return n;
  }

  // Never emptied by the class; a test that checks a single step clears it first.
  std::vector<std::string> lines;
};

} // namespace qel
