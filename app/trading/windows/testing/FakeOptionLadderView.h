/*
 * Stands in for the ladder's view of the station, answering from public members that a test fills
 * in and logging the requests it receives. The constructor sets up the option series; orders,
 * positions and route names start empty. Lookups that find nothing return an empty or zero answer,
 * so a test sets only what it needs.
 */
#pragma once
// Tests and the gallery: the ladder's station in memory. One IBM series
// (IBM_CALL_20MAR26_150) quoted on three exchanges, the account's orders and
// position as the test sets them, every subscription and cancel recorded.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/trading/options/testing/FakeOptionChainFeed.h"
#include "app/trading/windows/OptionPointNClickLite.h"

namespace qel {

class FakeOptionLadderView : public OptionLadderView {
public:
  // Names the first series the constructor adds, the only one for which SeriesGreeks gives values.
  static constexpr const char *kSeries = "IBM_CALL_20MAR26_150";

  FakeOptionLadderView() {
    OptionChainQuote &quote = feed.AddSeries("IBM", "IBM", true, 20, 3, 26, 150, "150");
    quote.bid = 2.45;
    quote.ask = 2.55;
    // The best prices are shared on purpose-built levels: 2.45 is bid by CBOE and PHLX for 10 + 40
    // = 50, and 2.55 is asked by CBOE and ISE for 20 + 5 = 25. They agree with the quote's own bid
    // and ask.
    quote.exchanges = {{.exchange = "CBOE", .bid = 2.45, .bidSize = 10, .ask = 2.55, .askSize = 20},
                       {.exchange = "ISE", .bid = 2.40, .bidSize = 30, .ask = 2.55, .askSize = 5},
                       {.exchange = "PHLX", .bid = 2.45, .bidSize = 40, .ask = 2.60, .askSize = 10}};
    feed.AddSeries("IBM", "IBM", false, 20, 3, 26, 150, "150");
    feed.AddSeries("IBM", "IBM", true, 17, 4, 26, 155, "155");
  }

  OptionLadderSettings LadderSettings() override { return settings; }
  // Setting feedUp to false gives a null feed, the case of a station without one.
  const OptionChainFeedView *LadderFeed() override { return feedUp ? &feed : nullptr; }
  void SubscribeLadder(const std::string &symbol, const std::string &key, plat::WindowId) override {
    subscriptions.push_back("+" + symbol + " " + key);
  }
  void UnsubscribeLadder(const std::string &symbol, const std::string &key, plat::WindowId) override {
    subscriptions.push_back("-" + symbol + " " + key);
  }
  // Writes to the same log as the ladder subscriptions, so the order between the two kinds can be
  // checked.
  void SubscribeSeries(const std::string &series, const std::string &key, plat::WindowId, bool subscribe) override {
    subscriptions.push_back((subscribe ? "+" : "-") + series + " " + key);
  }
  std::vector<LadderOwnOrder> OwnOrders(const std::string &account, const std::string &series) override {
    const auto at = orders.find({account, series});
    return at == orders.end() ? std::vector<LadderOwnOrder>{} : at->second;
  }
  int64_t Position(const std::string &account, const std::string &series) override {
    const auto at = positions.find({account, series});
    return at == positions.end() ? 0 : at->second;
  }
  std::string OrderRouteName(const std::string &orderName) override {
    const auto at = routeNames.find(orderName);
    return at == routeNames.end() ? std::string() : at->second;
  }
  // Only records the request and reports success; the order stays in orders until the test removes
  // it.
  bool CancelOrderByName(const std::string &orderName, bool confirm, plat::WindowId) override {
    cancels.push_back({orderName, confirm});
    return true;
  }
  // Six different values, so a mix-up between two levels shows.
  LadderLevelColours LevelColours() override { return {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}; }
  std::optional<LadderGreeks> SeriesGreeks(const std::string &series, double underlyingPrice) override {
    // Recorded before the series is compared, so prices asked for other series are logged as well.
    pricedAt.push_back(underlyingPrice);
    return series == kSeries ? greeks : std::nullopt;
  }
  bool OpenTimeAndSales(const std::string &symbol, const std::string &linkId) override {
    timeAndSales.push_back("open " + symbol + " " + linkId);
    return true;
  }
  bool SwitchTimeAndSales(const std::string &symbol, const std::string &linkId) override {
    timeAndSales.push_back("switch " + symbol + " " + linkId);
    return true;
  }

  FakeOptionChainFeed feed;
  bool feedUp = true;
  OptionLadderSettings settings{};
  std::map<std::pair<std::string, std::string>, std::vector<LadderOwnOrder>> orders;
  std::map<std::pair<std::string, std::string>, int64_t> positions;
  std::map<std::string, std::string> routeNames;
  std::vector<std::string> subscriptions;
  std::vector<std::pair<std::string, bool>> cancels;
  // Reset this to make kSeries answer without greeks too.
  std::optional<LadderGreeks> greeks = LadderGreeks{.delta = 0.55, .gamma = 0.031, .impliedVolatility = 24.5};
  std::vector<double> pricedAt;
  std::vector<std::string> timeAndSales;
};

} // namespace qel
