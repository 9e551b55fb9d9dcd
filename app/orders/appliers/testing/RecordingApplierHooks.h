/*
 * Stands in for the areas that follow orders: calls from the appliers are appended to vectors or
 * counted, and questions are answered from sets and flags the test fills beforehand. Nothing is
 * passed on, so a test drives an applier and then reads the vectors in call order. Orders are kept
 * as bare pointers, so they must outlive the checks that follow them.
 */
#pragma once
// Tests: applier hooks that record what the appliers asked of the areas that
// follow orders, and answer from sets the test fills.
#include <set>
#include <string>
#include <vector>

#include "app/orders/DotOrder.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/IgnoreList.h"
#include "app/orders/transmission/RouterRecordText.h"
#include "libdov/text/XmlElement.h"

namespace qel {

class RecordingApplierHooks : public ApplierHooks {
public:
  struct Execution {
    // Not owned; the test's order must still exist when this is read.
    DotOrder *order;
    int32_t quantity;
    double price;
  };
  struct Popup {
    std::string text;
    std::string account;
    bool easyToBorrow;
  };
  struct Sent {
    std::string destination;
    char type;
    std::string text;
  };

  // Pushes to both vectors together, so updates[i] and updateRecords[i] describe the same call.
  void NotifyOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) override {
    updates.push_back(&order);
    updateRecords.push_back({admin, report});
  }
  void AddOrderToBlotter(DotOrder &order) override { blotter.push_back(&order); }
  void ApplyExecutionToPositions(DotOrder &order, int32_t quantity, double price) override {
    executions.push_back({&order, quantity, price});
  }
  void UpdatePositionWindows(DotOrder &) override { ++positionWindowUpdates; }
  void RefreshCustomerPL(const std::string &account) override { plRefreshes.push_back(account); }
  // Keeps just the order pointer, which is stored as given, so a report without an order shows up
  // as a null entry.
  void AddReport(const dov::ZovevReport &, DotOrder *order, int32_t, std::string_view) override {
    reports.push_back(order);
  }
  bool IsIgnoredOrder(const std::string &branch, const std::string &account, const std::string &symbol,
                      bool asReport) override {
    // The ignore list counts for orders and reports alike, while ignoredBranches is consulted only
    // when asReport is false. With branch "AB" in ignoredBranches and no ignore list, an order of
    // "AB" is ignored but a report of it is not.
    return (ignores && ignores->IsMessageToIgnore(branch, account, symbol)) ||
           (!asReport && ignoredBranches.count(branch) != 0);
  }
  bool IsKnownAccount(const std::string &account) override { return knownAccounts.count(account) != 0; }
  bool IsMyBranch(const std::string &branch) override { return myBranches.count(branch) != 0; }
  void ShowRejectPopup(const std::string &text, const std::string &account, plat::FileTime, const std::string &,
                       int32_t, bool easyToBorrow) override {
    rejectPopups.push_back({text, account, easyToBorrow});
  }
  void OnConditionalOrderUpdate(DotOrder &) override { ++conditionalUpdates; }
  void OnConditionalAdmin(DotOrder &, double) override { ++conditionalAdmins; }
  void OnConditionalReject(DotOrder *) override { ++conditionalRejects; }
  bool SendCustomChange(const CustomChangeRecord &, int32_t quantity) override {
    // Recorded before the answer is given, so a test that sets sendsSucceed to false still sees
    // the attempt. The two sends below work the same way.
    customChangeQuantities.push_back(quantity);
    return sendsSucceed;
  }
  // Kept as the outbox writes them.
  bool SendNotice(const RouterStationNotice &notice) override {
    sent.push_back({"NOTICE", 'X', FormatStationNotice(notice)});
    return sendsSucceed;
  }
  bool SendTradeReport(const RouterTradeReport &report) override {
    sent.push_back({report.queue, 'X', report.report.ToString()});
    return sendsSucceed;
  }
  void OnOrderListMessage(std::string_view text) override { listMessages.emplace_back(text); }
  void OnQuoteMessage(std::string_view text) override { quoteMessages.emplace_back(text); }
  void WriteSetting(const std::string &section, const std::string &key, const std::string &value) override {
    // Flattened to one string: section "A", key "B" and value "1" become "A/B=1".
    settings.push_back(section + "/" + key + "=" + value);
  }

  // Adds the quantities as they were passed, without looking at the order's side: executions of
  // 300 and 200 give 500, and no executions give 0.
  int32_t PositionShares() const {
    int32_t total = 0;
    for (const Execution &e : executions)
      total += e.quantity;
    return total;
  }

  std::vector<DotOrder *> updates;
  // The admin and report records each update carried (valid during the
  // applier's call only: compared for presence).
  struct UpdateRecords {
    const dov::ZovevAdmin *admin;
    const dov::ZovevReport *report;
  };
  std::vector<UpdateRecords> updateRecords;
  std::vector<DotOrder *> blotter;
  std::vector<Execution> executions;
  int positionWindowUpdates = 0;
  std::vector<std::string> plRefreshes;
  std::vector<DotOrder *> reports;
  std::vector<Popup> rejectPopups;
  int conditionalUpdates = 0;
  int conditionalAdmins = 0;
  int conditionalRejects = 0;
  std::vector<int32_t> customChangeQuantities;
  std::vector<Sent> sent;
  std::vector<std::string> listMessages;
  std::vector<std::string> quoteMessages;
  std::vector<std::string> settings;

  // Empty by default, as are the two sets below, so until a test fills them no branch is ignored
  // here, no account is known and no branch is the station's own.
  std::set<std::string> ignoredBranches;
  // The appliers' ignore list, read as the document reads it (null: none).
  const IgnoreList *ignores = nullptr;
  std::set<std::string> knownAccounts;
  std::set<std::string> myBranches;
  // One switch for the custom change, the notice and the trade report.
  bool sendsSucceed = true;
};

} // namespace qel
