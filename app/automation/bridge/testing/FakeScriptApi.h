/*
 * Each call appends its arguments to a public list, in call order, and returns a copy of a result
 * the test can set beforehand; that result keeps answering later calls until the test changes it,
 * and a refused call is recorded too.
 */
#pragma once
// Tests: a script object that records the calls and answers what the test set.
#include <string>
#include <vector>

#include "app/automation/bridge/RtdMessages.h"
#include "app/automation/bridge/ScriptApi.h"

namespace qel {

class FakeScriptApi : public ScriptApi {
public:
  RtdResult SendNewOrder(const std::string &side, int32_t quantity, const std::string &symbol,
                         const std::string &priceText, const std::string &account, const std::string &route,
                         const std::string &special) override {
    orders.push_back({side, quantity, symbol, priceText, account, route, special});
    return orderResult;
  }
  RtdResult SavePositionsToFile(const std::string &file) override {
    files.push_back(file);
    return saveResult;
  }

  std::vector<ScriptOrderArgs> orders;
  std::vector<std::string> files;
  RtdResult orderResult;
  RtdResult saveResult;
};

} // namespace qel
