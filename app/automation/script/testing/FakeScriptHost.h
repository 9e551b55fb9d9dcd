/*
 * Answers the ScriptHost calls from public fields, so a test sets the fields, runs the code that
 * holds the host, and then reads the three recording vectors. No call changes an answering field,
 * so the answers do not depend on the order of calls. Trading can be refused for single accounts
 * through refusedAccounts, or for every account at once through canTradeAll, which is a separate
 * question with a separate method.
 */
#pragma once
// A station for the script object's tests: every answer is a field the test
// sets, every queued request and notice is recorded.
#include <map>
#include <string>
#include <vector>

#include "app/automation/script/ScriptHost.h"
#include "app/foundation/NewOrderRequest.h"

namespace qel {

class FakeScriptHost : public ScriptHost {
public:
  struct Queued {
    NewOrderRequest request;
    std::string destination;
  };

  bool enabled = true;
  std::vector<std::string> refusedAccounts;
  std::map<std::string, std::string> routes{{"NSDQ", "NSDQ"}, {"CBOE", "CBOE"}};
  // Designated initialisers have to follow the order in which ScriptStation declares its members.
  ScriptStation station{.firm = "DOVX", .branch = "ABCDEFGH", .trader = "TRADER12", .optionOpenClose = "None"};
  int creditLetter = 0;
  bool canTradeAll = true;
  std::map<std::string, ScriptCustomer> customers;
  bool queueAccepts = true;
  int saveCode = 0;
  std::string saveError;

  std::vector<Queued> queued;
  std::vector<std::string> notices;
  std::vector<std::string> savedFiles;

  bool IsScriptApiEnabled() override { return enabled; }
  bool CheckPermissionToTrade(const std::string &account) override {
    for (const std::string &refused : refusedAccounts)
      if (refused == account)
        return false;
    return true;
  }
  std::string NormalizePrice(const std::string &text) override {
    // Only these three spellings pass, compared as text: "2.50" comes back unchanged, while "2.5"
    // gives the empty answer.
    if (text == "MKT" || text == "10.5" || text == "2.50")
      return text;
    return {};
  }
  std::string ResolveDestination(const std::string &route, const std::string &, bool) override {
    // find() instead of operator[], so that asking for an unknown route does not add it to the
    // map.
    const auto it = routes.find(route);
    return it == routes.end() ? std::string() : it->second;
  }
  ScriptStation Station() override { return station; }
  int CheckClientCreditLimit(const std::string &, const std::string &, int32_t, const std::string &) override {
    return creditLetter;
  }
  bool CanTradeAccount(const std::string &) override { return canTradeAll; }
  std::optional<ScriptCustomer> FindOrAddKtwCustomer(const std::string &account) override {
    const auto it = customers.find(account);
    if (it == customers.end())
      return std::nullopt;
    return it->second;
  }
  bool QueueOrder(const NewOrderRequest &request, const std::string &destination) override {
    // A declined request leaves no entry in queued, so a test can tell it from an accepted one.
    if (!queueAccepts)
      return false;
    queued.push_back({request, destination});
    return true;
  }
  int SavePositions(const std::string &file, std::string &error) override {
    // The file is recorded before the outcome is given, whatever saveCode holds, and error is
    // overwritten even when saveError was never set.
    savedFiles.push_back(file);
    error = saveError;
    return saveCode;
  }
  void NoticeRefusal(const std::string &text) override { notices.push_back(text); }
};

} // namespace qel
