#pragma once
// What the parent-order manager asks of the document: the senders, the
// cancel, the destination and station, the ping and spray ids, today's order
// of a name, the locate facts and the boxes the trader sees.
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class DotOrder;
class NewOrderRequest;
struct PingRoute;

class MasterSlaveHost {
public:
  virtual ~MasterSlaveHost() = default;
  // The document's plain sender (credit and limit checks on); false when
  // any check or the connection refused the order.
  virtual bool SendNewOrder(NewOrderRequest &request, const std::string &route) = 0;
  virtual bool NewPingOrder(const PingRoute &route, const NewOrderRequest &request, const std::string &pingId) = 0;
  virtual const PingRoute *FindPingRoute(const std::string &name) = 0;
  // Empty when no id could be had.
  virtual std::string GetPingRouteOrderID() = 0;
  virtual std::string GetSprayRouteOrderID() = 0;
  // Sends the cancel of the order without asking.
  virtual void CancelOrder(DotOrder &order) = 0;
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option,
                                         bool basket) = 0;
  virtual std::string GetStationId() = 0;
  // The branch this station's orders go under.
  virtual std::string GetBranch() = 0;
  // Today's order of the branch and sequence with the symbol and side
  // (date as year * 10000 + month * 100 + day - 20000000); null when none.
  virtual DotOrder *FindOrder(const std::string &branch, int32_t sequence, int32_t date, const std::string &symbol,
                              const std::string &side) = 0;
  // The easy-to-borrow quantity of the symbol (nullopt when the list has no
  // entry) and the short quantity already sent today.
  virtual std::optional<int64_t> GetEasyToBorrowQuantity(const std::string &symbol) = 0;
  virtual int32_t GetShortQuantitySent(const std::string &symbol) = 0;
  // The account locates itself and the station defaults to located.
  virtual bool IsSelfLocateDefault(const std::string &account) = 0;
  // A modeless box over the desktop.
  virtual void ShowMessage(const std::string &title, const std::string &text) = 0;
};

} // namespace qel
