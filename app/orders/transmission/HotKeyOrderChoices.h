#pragma once
// What the hot-key window offers a template, each read from its owner: the
// routes the order router announced and the customer records (the
// appliers'), and the strategy templates a key may name (the strategies').
#include <string>
#include <vector>

namespace qel {

class HotKeyRouteChoices {
public:
  // What a template takes of its account's customer record.
  struct Customer {
    char capacity = 0;
    std::string deliverTo{};
  };
  virtual ~HotKeyRouteChoices() = default;
  virtual std::vector<std::string> StockRouteNames() = 0;
  virtual std::vector<std::string> OptionRouteNames() = 0;
  // The destination of a route for a stock order without symbol; "DEFAULT"
  // stands for the default stock route.
  virtual std::string ResolveDestination(const std::string &route) = 0;
  // The account's customer record, made when the account is new.
  virtual Customer FindOrAddKtwCustomer(const std::string &account) = 0;
};

class StrategyTemplateChoices {
public:
  struct StrategyTemplateInfo {
    std::string name{};       // "$$Name"
    std::string className{};  // "$ClassName"
    std::string authoredBy{}; // "$AuthoredBy"
  };
  virtual ~StrategyTemplateChoices() = default;
  // Empty without a strategy template manager.
  virtual std::vector<StrategyTemplateInfo> StrategyTemplates() = 0;
  virtual bool HideAwayBranchStrategies() = 0;
};

} // namespace qel
