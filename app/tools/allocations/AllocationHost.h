#pragma once
// What the allocation store asks of the station: its identity, the
// "Allocation" counters in the settings file, the orders and their router
// history, the blotter, the customer positions, the order router and the
// user's boxes. The document implements it; tests use a recording fake.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/orders/OrderFills.h"
#include "app/orders/transmission/RouterOutbox.h"

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

class CustomerPositionCollection;
class DotOrder;
class DotOrderCollection;

// What the store asks of the station, as roles: a part of the store or a
// test takes only the role it uses; the document answers them all as one
// AllocationHost.

// The station's identity.
class AllocationStation {
public:
  virtual ~AllocationStation() = default;
  // "MachineName" of section "Rir", or the computer's name.
  virtual std::string GetMachineName() const = 0;
  virtual std::string GetLogonBranch() const = 0;
  virtual std::string GetStationId() const = 0;
  virtual std::string GetTraderId() const = 0;
  // "FirmOnHeader" of section "Input".
  virtual std::string GetFirmOnHeader() const = 0;
  virtual bool IsMyBranch(const std::string &branch) const = 0;
};

// Section "Allocation" of the settings file and the customer choices.
class AllocationStationSettings {
public:
  virtual ~AllocationStationSettings() = default;
  // Empty when absent.
  virtual std::string ReadAllocationSetting(const std::string &key) = 0;
  virtual void WriteAllocationSetting(const std::string &key, const std::string &value) = 0;
  // "SuppressSubAccounts" of section "Input".
  virtual bool SuppressSubAccounts() const = 0;
  // Takes the account out of the customer choices and the main window's
  // customer box when it is there.
  virtual void RemoveCustomerChoice(const std::string &account) = 0;
};

// The orders, their router history, the blotter and the customer positions.
class AllocationOrderBook {
public:
  virtual ~AllocationOrderBook() = default;
  // Null while the document has no order collection.
  virtual DotOrderCollection *GetOrders() = 0;
  // The message in the router-message log; none when the log is off.
  virtual std::optional<RouterMessageRef> TraceRouterMessage(std::string_view text, char type,
                                                             const dov::RouterMessageHeader &header) = 0;
  virtual void AddOrderToBlotter(DotOrder &order) = 0;
  // The parent order's blotter row: none, or whether its children are shown
  // under it (the row's state flag 2).
  enum class BlotterRow { kNone, kCollapsed, kExpanded };
  virtual BlotterRow GetBlotterRow(DotOrder &order) = 0;
  // An order moved to another account by a change of customer: linked again
  // in the positions with the previous account, shown again in the blotter,
  // the streaming quotes, the main window and the order list.
  virtual void OnOrderAccountChanged(DotOrder &order, const std::string &previousAccount) = 0;
  // Null while there are none.
  virtual CustomerPositionCollection *GetPositions() = 0;
};

// The order router, and the box its refusals are shown in.
class AllocationRouterLink {
public:
  virtual ~AllocationRouterLink() = default;
  virtual bool HasRouterClient() const = 0;
  // Through the router's door: 0 sent or queued, the session's refusal
  // otherwise.
  virtual int SendAllocationDelete(const RouterAllocationDelete &remove) = 0;
  // A system-modal error box.
  virtual void ShowErrorBox(const std::string &text) = 0;
};

// The roles are virtual bases, so a test's host can be put together from
// fakes of single roles.
class AllocationHost : public virtual AllocationStation,
                       public virtual AllocationStationSettings,
                       public virtual AllocationOrderBook,
                       public virtual AllocationRouterLink {};

// The host's four roles as the store keeps them, each asked apart.
struct AllocationHostRoles {
  AllocationStation &station;
  AllocationStationSettings &settings;
  AllocationOrderBook &orders;
  AllocationRouterLink &router;
  static AllocationHostRoles Of(AllocationHost &host) { return {host, host, host, host}; }
};

} // namespace qel
