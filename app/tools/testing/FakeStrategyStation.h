/*
 * Three role fakes give the engine its station identity, its router link and its route table.
 * Messages to the router take the real RouterOutbox path and end in a small link that records
 * them, so a test sees the destination, type and text as the outbox produced them. The routerOpen
 * flag governs both the sends and HasRouterClient, which keeps the two in agreement. Route
 * questions are answered from maps and sets, with each resolution logged.
 */
#pragma once
// Tests: the station, its router link and its routes as the strategy engine
// asks them, recording what is sent and resolved.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/tools/strategy/StrategyHost.h"

namespace qel {

class FakeStrategyStation : public virtual StrategyStation {
public:
  std::string GetBranch() const override { return branch; }
  std::string GetTrader() const override { return trader; }
  std::string GetStationId() const override { return station; }
  bool IsStartupMode() const override { return startupMode; }
  bool IsMyBranch(const std::string &b) const override { return b == branch; }
  bool IsNasdaqSymbol(const std::string &symbol) override { return nasdaq.count(symbol) != 0; }
  bool IsExchangeListedSymbol(const std::string &symbol) override {
    // Listed means no dash and not in the nasdaq set: "IBM" qualifies by default, "BRK-B" does
    // not, and adding "IBM" to the set turns its answer to false.
    return symbol.find('-') == std::string::npos && !IsNasdaqSymbol(symbol);
  }
  std::optional<int64_t> GetClockSkew() const override { return clockSkew; }
  int32_t GetStrategyKeyFloor() const override { return strategyKeyFloor; }

  std::string branch = "BRA";
  std::string trader = "TRD";
  std::string station = "STA1";
  bool startupMode = false;
  std::set<std::string> nasdaq;
  // Empty until a test sets it, which differs from a known skew of 0.
  std::optional<int64_t> clockSkew;
  int32_t strategyKeyFloor = 0;
};

class FakeStrategyRouterLink : public virtual StrategyRouterLink {
public:
  struct RouterMessage {
    std::string destination;
    char type = 0;
    std::string text;
  };

  // Written by the router's door; refused as a closed session while the
  // router is not open.
  int SendStrategyMessage(const RouterStrategyMessage &message) override {
    // The link lives only for this call, as does the outbox that points to it; a null pointer in
    // its place stands for the closed session.
    Link link(*this);
    return RouterOutbox(routerOpen ? &link : nullptr).StrategyMessage(message);
  }
  int SendRouterNotice(dov::NoticeMessage &notice) override {
    Link link(*this);
    return RouterOutbox(routerOpen ? &link : nullptr).Notice(notice);
  }
  bool HasRouterClient() const override { return routerOpen; }
  size_t GetRouterOutgoingCount() const override { return outgoingCount; }

  bool routerOpen = true;
  // What Transmit returns once the message is recorded, so a message given a failing result still
  // appears in routerMessages.
  int sendResult = 0;
  size_t outgoingCount = 0;
  std::vector<RouterMessage> routerMessages;

private:
  // Adapts the router link interface to the owner's fields; it holds only a reference, so it must
  // not outlive the fake.
  class Link final : public OrderRouterLink {
  public:
    explicit Link(FakeStrategyRouterLink &owner) : m_owner(owner) {}
    int Transmit(const std::string &destination, char type, const std::string &text) override {
      m_owner.routerMessages.push_back({destination, type, text});
      return m_owner.sendResult;
    }
    void RunTimerDuty() override {}

  private:
    FakeStrategyRouterLink &m_owner;
  };
};

class FakeStrategyRoutes : public virtual StrategyRoutes {
public:
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool basket,
                                 bool child, bool pair, bool spread) override {
    resolved.emplace_back(route, symbol);
    // The order is option, basket, child, pair, spread: a child order of a basket logs false,
    // true, true, false, false. The entry shares its index with the one in resolved.
    resolvedFlags.push_back({option, basket, child, pair, spread});
    auto at = destinations.find(route);
    // A route without an entry resolves to its own name, so tests need to map only the routes
    // whose destination differs.
    return at == destinations.end() ? route : at->second;
  }
  std::string GetBestExchangeRoute(const std::string &, const std::string &) override { return bestExchangeRoute; }
  bool IsPingCapableRoute(const std::string &route) override { return pingRoutes.count(route) != 0; }
  bool RouteSupportsMinQuantity(const std::string &destination) override {
    // Matched against the destination passed in, while pingRoutes is matched against the route, so
    // a mapped route needs its destination's name in this set.
    return minQuantityRoutes.count(destination) != 0;
  }

  std::map<std::string, std::string> destinations;
  std::string bestExchangeRoute;
  std::set<std::string> pingRoutes;
  std::set<std::string> minQuantityRoutes;
  std::vector<std::pair<std::string, std::string>> resolved;
  // The five flags of each resolution, in their order.
  std::vector<std::array<bool, 5>> resolvedFlags;
};

} // namespace qel
