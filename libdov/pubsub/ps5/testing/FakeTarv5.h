#pragma once
// Recording fakes of the generation-5 owner and of an external feed, for the
// library's own tests and for the programs built on it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libdov/pubsub/ps5/Ps5Types.h"

namespace dov::testing {

// Owns a record per topic and records every call it receives as a line.
class RecordingMaster5 : public ps5ApplicationMaster {
public:
  CTarv5Data *GetTopicData(const std::string &name) override {
    auto &slot = records[name];
    if (!slot)
      slot = std::make_unique<CTarv5Data>(name);
    return slot.get();
  }
  void ReleaseTopicData(const std::string &name) override {
    released.push_back(name);
    records.erase(name);
  }
  void OnSessionStateChange(ps5Session *) override { ++state_changes; }
  void OnClientLogon(const std::string &text) override { logons.push_back(text); }
  void OnServerText(const std::string &text, ps5Session *) override { texts.push_back(text); }
  void OnAllFeedsDown() override { ++all_down; }
  void OnTrade(const std::string &symbol, const CTarv5Trade &trade, uint8_t type, uint8_t indicator) override {
    trades.push_back({symbol, "", 0, trade, type, indicator});
  }
  void OnHistoricalTrade(const std::string &id, uint32_t number, const std::string &topic, const CTarv5Trade &trade,
                         uint8_t type, uint8_t indicator) override {
    history.push_back({topic, id, number, trade, type, indicator});
  }
  void OnHistoricalIntervalTrade(const std::string &id, uint32_t number, const std::string &,
                                 const CTarv5IntervalData &interval) override {
    intervals.push_back({id, number, interval});
  }
  void OnQuote(const std::string &symbol, const CTarv5QuoteData &quote) override {
    quotes.push_back({symbol, "", quote});
  }
  void OnBestQuote(const std::string &symbol, const CTarv5BestQuoteData &quote, char side) override {
    best.push_back({symbol, "", quote, side});
  }
  void OnHistoricalQuote(const std::string &id, uint32_t, const std::string &topic,
                         const CTarv5QuoteData &quote) override {
    quotes.push_back({topic, id, quote});
  }
  void OnHistoricalBestQuote(const std::string &id, uint32_t, const std::string &topic,
                             const CTarv5BestQuoteData &quote, char side) override {
    best.push_back({topic, id, quote, side});
  }
  void OnHistoricalRequestCompletion(const std::string &id, int completion, uint8_t type) override {
    completions.push_back({id, completion, type});
  }

  struct Trade {
    std::string topic, id;
    uint32_t number = 0;
    CTarv5Trade trade;
    uint8_t type = 0, indicator = 0;
  };
  struct Interval {
    std::string id;
    uint32_t number = 0;
    CTarv5IntervalData interval;
  };
  struct Quote {
    std::string topic, id;
    CTarv5QuoteData quote;
  };
  struct Best {
    std::string topic, id;
    CTarv5BestQuoteData quote;
    char side = 0;
  };
  struct Completion {
    std::string id;
    int completion = 0;
    uint8_t type = 0;
  };
  std::map<std::string, std::unique_ptr<CTarv5Data>> records;
  std::vector<std::string> released, logons, texts;
  std::vector<Trade> trades, history;
  std::vector<Interval> intervals;
  std::vector<Quote> quotes;
  std::vector<Best> best;
  std::vector<Completion> completions;
  int state_changes = 0;
  int all_down = 0;
};

// An upstream feed at a fixed cost that records what it is asked for.
class FakeExternalFeed5 : public ps5ExternalFeed {
public:
  FakeExternalFeed5(std::string name, int16_t cost) : m_name(std::move(name)), m_cost(cost) {}
  int GetState() const override { return state; }
  bool Subscribe(const std::string &name, uint32_t bits) override {
    subscribed[name] |= bits;
    requests.push_back("+" + name);
    return true;
  }
  bool Unsubscribe(const std::string &name, uint32_t bits) override {
    subscribed[name] &= ~bits;
    requests.push_back("-" + name);
    return true;
  }
  bool Drop(const std::string &name) override {
    subscribed[name] = 0;
    requests.push_back("-" + name);
    return true;
  }
  int16_t GetCost(const std::string *, uint32_t) override { return m_cost; }
  std::string GetName() const override { return m_name; }

  int state = 10;
  std::map<std::string, uint32_t> subscribed;
  std::vector<std::string> requests;

private:
  std::string m_name;
  int16_t m_cost;
};

} // namespace dov::testing
