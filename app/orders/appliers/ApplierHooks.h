#pragma once
// What the appliers of router messages ask of the areas that follow orders:
// positions, the blotter and its report view, conditional and parent orders,
// account rules, the senders. Each area answers through its part of the
// document; until it does, NullApplierHooks moves nothing, knows no account
// and sends nothing (a send then fails and is told as failed).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/transmission/RouterRecords.h"
#include "platform/core/Types.h"

namespace dov {
struct RouterMessageHeader;
struct ZovevAdmin;
struct ZovevOrder;
struct ZovevReport;
} // namespace dov

namespace qel {

class DotOrder;
class MasterOrder;

// A custom change parked until the order it changes is out.
struct CustomChangeRecord {
  DotOrder *changed = nullptr;
  std::string route;
  std::string peg;
  std::string discretion;
  std::string maxShow;
  std::string priceText;
  std::string timeInForce;
  int32_t quantityChange = 0; // new quantity less the leaves when asked
  int32_t leavesAtRequest = 0;
  int32_t executedAtRequest = 0;
};

// The appliers ask through small roles, so a caller or a test takes only the
// role it uses; the document's hooks and their chain answer them all as one
// ApplierHooks.

// Every area that follows an order once the order changed.
class ApplierOrderFollowers {
public:
  virtual ~ApplierOrderFollowers() = default;
  // Every component that follows orders (parent and child records, baskets,
  // lists, pairs, windows) after the order was changed. admin: the admin
  // message being applied, report: the execution report being applied; null
  // for the other appliers.
  virtual void NotifyOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) = 0;
  virtual void AddOrderToBlotter(DotOrder &order) = 0;
  virtual void ApplyExecutionToPositions(DotOrder &order, int32_t quantity, double price) = 0;
  virtual void UpdatePositionWindows(DotOrder &order) = 0;
  virtual void RefreshCustomerPL(const std::string &account) = 0;
  // A row of the execution report view.
  virtual void AddReport(const dov::ZovevReport &report, DotOrder *order, int32_t time, std::string_view text) = 0;
};

// The account rules: which orders the station ignores, knows and owns.
class ApplierAccountRules {
public:
  virtual ~ApplierAccountRules() = default;
  virtual bool IsIgnoredOrder(const std::string &branch, const std::string &account, const std::string &symbol,
                              bool asReport) = 0;
  virtual bool IsKnownAccount(const std::string &account) = 0;
  virtual bool IsMyBranch(const std::string &branch) = 0;
};

// Conditional orders: an order changed, an admin or a reject reached it.
class ApplierConditionalOrders {
public:
  virtual ~ApplierConditionalOrders() = default;
  virtual void OnConditionalOrderUpdate(DotOrder &order) = 0;
  virtual void OnConditionalAdmin(DotOrder &order, double price) = 0;
  virtual void OnConditionalReject(DotOrder *order) = 0;
};

// Where the appliers hand on what they do not keep: the user's reject
// pop-up, the senders, the dialect's list and quote messages, the settings.
class ApplierOutlets {
public:
  virtual ~ApplierOutlets() = default;
  virtual void ShowRejectPopup(const std::string &text, const std::string &account, plat::FileTime time,
                               const std::string &symbol, int32_t quantity, bool easyToBorrow) = 0;
  // Sends a parked custom change for the quantity; false when not sent.
  virtual bool SendCustomChange(const CustomChangeRecord &change, int32_t quantity) = 0;
  // A notice and a completed trade report to the order router; false when
  // not sent.
  virtual bool SendNotice(const RouterStationNotice &notice) = 0;
  virtual bool SendTradeReport(const RouterTradeReport &report) = 0;
  // List and quote-request messages of the dialect.
  virtual void OnOrderListMessage(std::string_view text) = 0;
  virtual void OnQuoteMessage(std::string_view text) = 0;
  // Writes one setting (the measured time skew).
  virtual void WriteSetting(const std::string &section, const std::string &key, const std::string &value) = 0;
};

// The whole of what the appliers ask; the roles are virtual bases, so a
// test's hooks can be put together from fakes of single roles.
class ApplierHooks : public virtual ApplierOrderFollowers,
                     public virtual ApplierAccountRules,
                     public virtual ApplierConditionalOrders,
                     public virtual ApplierOutlets {};

// The hooks' roles one by one, as the appliers and the chain keep them.
struct ApplierHookRoles {
  ApplierOrderFollowers &followers;
  ApplierAccountRules &accounts;
  ApplierConditionalOrders &conditional;
  ApplierOutlets &outlets;
};

// The roles of one object that answers them all.
inline ApplierHookRoles RolesOf(ApplierHooks &hooks) {
  return {.followers = hooks, .accounts = hooks, .conditional = hooks, .outlets = hooks};
}

// What the parent-order manager answers about a parent's family of child
// orders; without it no child order is listed or cancelled.
class ParentOrderFamily {
public:
  virtual ~ParentOrderFamily() = default;
  // The child orders that no longer fit a new quantity (-1: unchanged) and
  // price.
  virtual std::vector<DotOrder *> BuildListOfSlavesToCancel(MasterOrder &parent, int32_t newQuantity,
                                                            double newPrice) = 0;
  virtual void CancelListOfSlaves(MasterOrder &parent, const std::vector<DotOrder *> &children) = 0;
  virtual int32_t GetPendingCancelQuantity(MasterOrder &parent) = 0;
  virtual int32_t GetExecutedQuantity(MasterOrder &parent) = 0;
  // Open intraday, at the open and on the close together.
  virtual int32_t GetOpenQuantity(MasterOrder &parent) = 0;
  virtual std::string GetBaseName(MasterOrder &parent) = 0;
  // The parent's latest child order; null when it has none or the child has
  // no order object.
  virtual DotOrder *GetLatestChild(MasterOrder &parent) = 0;
  virtual bool HasChildren(MasterOrder &parent) = 0;
  virtual bool IsStrategyRunning(MasterOrder &parent) = 0;
  // Every child order of the parent that has an order object.
  virtual std::vector<DotOrder *> GetChildren(MasterOrder & /*parent*/) { return {}; }
};

class NullApplierHooks : public ApplierHooks {
public:
  void NotifyOrderUpdate(DotOrder &, const dov::ZovevAdmin *, const dov::ZovevReport *) override {}
  void AddOrderToBlotter(DotOrder &) override {}
  void ApplyExecutionToPositions(DotOrder &, int32_t, double) override {}
  void UpdatePositionWindows(DotOrder &) override {}
  void RefreshCustomerPL(const std::string &) override {}
  void AddReport(const dov::ZovevReport &, DotOrder *, int32_t, std::string_view) override {}
  bool IsIgnoredOrder(const std::string &, const std::string &, const std::string &, bool) override { return false; }
  bool IsKnownAccount(const std::string &) override { return false; }
  bool IsMyBranch(const std::string &) override { return false; }
  void ShowRejectPopup(const std::string &, const std::string &, plat::FileTime, const std::string &, int32_t,
                       bool) override {}
  void OnConditionalOrderUpdate(DotOrder &) override {}
  void OnConditionalAdmin(DotOrder &, double) override {}
  void OnConditionalReject(DotOrder *) override {}
  bool SendCustomChange(const CustomChangeRecord &, int32_t) override { return false; }
  bool SendNotice(const RouterStationNotice &) override { return false; }
  bool SendTradeReport(const RouterTradeReport &) override { return false; }
  void OnOrderListMessage(std::string_view) override {}
  void OnQuoteMessage(std::string_view) override {}
  void WriteSetting(const std::string &, const std::string &, const std::string &) override {}
};

} // namespace qel
