/*
 * Answers credit-limit questions from public fields that a test sets beforehand, and keeps the
 * arguments of many calls for the test to inspect afterwards. Accounts, stop marks and check flags
 * live in plain containers, so what a setter stores is what the matching getter returns. No limits
 * are computed: order verdicts come from code and verdictText, group verdicts from groupPass and
 * groupError. There is no locking.
 */
#pragma once
// Tests: a credit-limit session whose answers are public fields and which
// records what it was asked.
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/positions/CreditLimitSession.h"
#include "libdov/credit/CreditCheckRecords.h"

namespace qel {

class FakeCreditLimitSession : public CreditLimitSession {
public:
  void ConnectToServer() override { ++connects; }
  bool IsServerConnected() const override { return connected; }
  uint64_t GetLogonCount() const override { return logons; }
  bool FindAccount(const std::string &account, std::string &name) override {
    // Recorded before the lookup, so unknown accounts show up too; name is written only when the
    // account is found.
    asked.push_back(account);
    const auto found = known.find(account);
    if (found == known.end())
      return false;
    name = found->second;
    return true;
  }
  int IsOrderAllowed(const std::string &, const std::string &, char, int32_t) override { return 0; }
  bool CheckGroupOrders(const dov::CreditCheckBatch &batch, std::string &error) override {
    groupChecked = batch.size();
    // Runs before groupPass and groupError are read, so the callback can still change the answer
    // to this very check.
    if (onGroupCheck)
      onGroupCheck(batch);
    if (!groupPass)
      error = groupError;
    return groupPass;
  }
  void ClearStoppedAccounts() override { stopped.clear(); }
  void SetAccountStopped(const std::string &account, bool on) override {
    if (on)
      stopped.insert(account);
    else
      stopped.erase(account);
  }
  uint32_t GetAccountCheckFlags(const std::string &account) const override {
    const auto found = accountFlags.find(account);
    // An account without flags reads as 0, and asking adds no entry.
    return found == accountFlags.end() ? 0 : found->second;
  }
  void SetAccountCheckFlags(const std::string &account, uint32_t flags) override { accountFlags[account] = flags; }
  uint32_t GetGlobalCheckFlags() const override { return globalFlags; }
  void SetGlobalCheckFlags(uint32_t flags) override { globalFlags = flags; }
  void SetWarningLimitPercent(int percent) override { warningPercents.push_back(percent); }

  char ResolveOrderSide(const std::string &, const std::string &, char side, int32_t) override {
    // With resolvedSide at 0 the caller's side comes back unchanged; set to 'S', it turns a 'B'
    // into 'S'.
    return resolvedSide != 0 ? resolvedSide : side;
  }
  bool IsAccountStopped(const std::string &account) const override { return stopped.count(account) != 0; }
  int CheckOrder(const OrderCheck &order, dov::CreditCheckResult &, std::string &text) override {
    // Recorded before the throw, so a test can see the order that hit the failure; text is then
    // left untouched.
    checks.push_back(order);
    if (throws)
      throw std::runtime_error("engine lost");
    text = verdictText;
    return code;
  }
  int CheckOrders(const dov::CreditCheckBatch &batch, uint32_t flags, std::string &text) override {
    // Size and flags are pushed together, so the same index in both vectors describes one call.
    // The throws switch has no effect here.
    batchSizes.push_back(batch.size());
    batchFlags.push_back(flags);
    text = verdictText;
    return code;
  }
  void SetLastPrice(const std::string &symbol, double price) override { lastPrices[symbol] = price; }

  bool connected = true;
  uint64_t logons = 1;
  int connects = 0;
  std::map<std::string, std::string> known;
  std::vector<std::string> asked; // each account FindAccount was given
  std::set<std::string> stopped;
  std::map<std::string, uint32_t> accountFlags;
  uint32_t globalFlags = 0;
  std::vector<int> warningPercents; // each level the station set
  char resolvedSide = 0;
  int code = 1;
  bool throws = false;
  std::string verdictText = "Passed";
  std::vector<OrderCheck> checks;
  std::vector<size_t> batchSizes;
  std::vector<uint32_t> batchFlags;
  std::map<std::string, double> lastPrices;
  // The group check: its answer, its refusal text and what it was given.
  bool groupPass = true;
  std::string groupError = "Group limit exceeded";
  // Holds the size of the latest group only, unlike batchSizes, which grows with each call.
  size_t groupChecked = 0;
  std::function<void(const dov::CreditCheckBatch &)> onGroupCheck;
};

} // namespace qel
