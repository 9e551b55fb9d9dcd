#pragma once
// The option chain windows' sweeps over the document's roles: the day's
// sweep id from the one id source (shared with the stock windows), the
// notices through the send path's notices, the route of an exchange letter
// from the option routes the router announced, and a high-frequency sweep's
// order list in the day's order lists.
#include <string>
#include <vector>

#include "app/trading/windows/OptionPointNClick.h"

namespace qel {

struct DocumentSettings;
class CreditServerState;
class FoundationHost;
class HitBidIdSource;
class ListBooks;
class OrderAppliers;
class UserNotices;

class OptionChainSweepsStation final : public OptionPointNClickSweeps {
public:
  struct Roles {
    // The station's notices and the credit server's gate.
    UserNotices &notices;
    CreditServerState &creditServer;
    // The routes the router announced.
    OrderAppliers &appliers;
    // The branch the sweeps and their lists are filed under.
    FoundationHost &foundation;
    // The switch of the high-frequency sweep.
    const DocumentSettings &settings;
    // The day's sweep ids; none: no sweep starts.
    HitBidIdSource *ids = nullptr;
    // The day's order lists; none: no high-frequency sweep gets a list id.
    ListBooks *lists = nullptr;
  };
  explicit OptionChainSweepsStation(Roles roles) : m_roles(roles) {}

  std::string MakeSweepId() override;
  void SendSweepNotice(const std::string &text, const std::string &symbol, const std::string &branch) override;
  std::string RouteForExchange(const std::string &letter, const std::string &underlying) override;
  std::string RouteNameForExchange(const std::string &letter, bool reversed, bool preferDefault) override;
  bool RefuseWithoutCreditServer() override;
  bool HighFrequencySweep() override;
  std::vector<std::string> HighFrequencyRoutes() override;
  std::string MakeOrderListId() override;
  bool SendSweepOrderList(const OptionSweepOrderList &list) override;

private:
  std::string ResolveOptionRoute(const std::string &route, const std::string &underlying) const;

  Roles m_roles;
};

} // namespace qel
