/*
 * Answers the store's questions from fields a test can set and appends the store's effects to
 * containers the test reads afterwards. One object plays both the station and the P/L refresh, and
 * AllocationsFixture passes it to the store in both roles. Recording replaces the effect: no
 * order, position or blotter is changed here.
 */
#pragma once
// Tests: the station as the allocation store sees it. Identity and settings
// are public fields; what the store does to the station (sends, boxes,
// blotter rows, account moves, P/L refreshes, router history) is recorded.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/orders/transmission/RouterRecordText.h"
#include "app/tools/allocations/AllocationHost.h"
#include "app/tools/allocations/CustomerPLRefresh.h"

namespace qel {

class FakeAllocationHost : public AllocationHost, public CustomerPLRefresh {
public:
  struct Sent {
    std::string destination;
    char type = 0;
    std::string body;
  };

  std::string GetMachineName() const override { return machineName; }
  std::string GetLogonBranch() const override { return branch; }
  std::string GetStationId() const override { return stationId; }
  std::string GetTraderId() const override { return trader; }
  std::string GetFirmOnHeader() const override { return firm; }
  bool IsMyBranch(const std::string &b) const override { return myBranches.count(b) != 0; }

  // Reads and writes share one map, so a second store built over the same fake continues from the
  // first one's counters, as after a restart.
  std::string ReadAllocationSetting(const std::string &key) override {
    const auto found = settings.find(key);
    return found == settings.end() ? std::string() : found->second;
  }
  void WriteAllocationSetting(const std::string &key, const std::string &value) override { settings[key] = value; }
  bool SuppressSubAccounts() const override { return suppressSubAccounts; }
  void RemoveCustomerChoice(const std::string &account) override { customerChoices.erase(account); }

  DotOrderCollection *GetOrders() override { return orders; }
  std::optional<RouterMessageRef> TraceRouterMessage(std::string_view text, char type,
                                                     const dov::RouterMessageHeader &) override {
    // The type is added before the size is taken, so ids start at 1 and the message with id n is
    // traced[n - 1].
    traced.push_back(type);
    return MakeRouterMessageRef(static_cast<int32_t>(traced.size()), type, text);
  }
  void AddOrderToBlotter(DotOrder &order) override { blotter.push_back(&order); }
  // An order the test has not placed in rows counts as having no blotter row.
  BlotterRow GetBlotterRow(DotOrder &order) override {
    const auto found = rows.find(&order);
    return found == rows.end() ? BlotterRow::kNone : found->second;
  }
  void OnOrderAccountChanged(DotOrder &order, const std::string &previousAccount) override {
    accountChanges.emplace_back(&order, previousAccount);
  }
  CustomerPositionCollection *GetPositions() override { return positions; }

  bool HasRouterClient() const override { return routerClient; }
  // Kept as the outbox writes it.
  int SendAllocationDelete(const RouterAllocationDelete &remove) override {
    // An element delete is kept as type 'X' for "ALLOC", a text delete as type 'L' for "AWY". It
    // is recorded even when sendResult makes the send report a failure.
    sent.push_back({remove.element ? "ALLOC" : "AWY", remove.element ? 'X' : 'L', FormatAllocationDelete(remove)});
    return sendResult;
  }
  void ShowErrorBox(const std::string &text) override { boxes.push_back(text); }

  // Keeps the last flag per account: a full refresh followed by a partial one reads as false.
  void SetRefreshFlag(const std::string &account, bool full) override { refreshed[account] = full; }
  void OnAllocationsChanged() override { ++allocationsChanged; }

  std::string machineName = "TRD01-DESK";
  std::string branch = "BR1";
  std::string stationId = "WS01";
  std::string trader = "JSMITH";
  std::string firm = "DOV";
  // Independent of branch above; a test that changes the logon branch must change this set too if
  // the new branch is to count as its own.
  std::set<std::string> myBranches{"BR1"};
  std::map<std::string, std::string> settings;
  bool suppressSubAccounts = true;
  std::set<std::string> customerChoices;
  // Not owned, and null until the fixture or the test sets it.
  DotOrderCollection *orders = nullptr;
  CustomerPositionCollection *positions = nullptr;
  std::map<DotOrder *, BlotterRow> rows;
  bool routerClient = true;
  int sendResult = 0;

  std::vector<char> traced;
  std::vector<DotOrder *> blotter;
  std::vector<std::pair<DotOrder *, std::string>> accountChanges;
  std::vector<Sent> sent;
  std::vector<std::string> boxes;
  std::map<std::string, bool> refreshed;
  int allocationsChanged = 0;
};

} // namespace qel
