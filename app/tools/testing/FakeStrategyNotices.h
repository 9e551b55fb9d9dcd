/*
 * Three independent role fakes record the engine's notices, boxes and uploads, and answer its
 * order limit questions from plain fields. Recorded calls are kept in call order, and the limits
 * can be changed between calls because each check reads its field afresh.
 */
#pragma once
// Tests: the trader's notices and boxes, the support uploads and the order
// limits as the strategy engine asks them.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/strategy/StrategyHost.h"

namespace qel {

class RecordingStrategyNotices : public virtual StrategyUserNotices {
public:
  void SendNotice(const StrategyNotice &notice) override { notices.push_back(notice); }
  void ShowWarningBox(const std::string &text) override { warningBoxes.push_back(text); }
  void ErrBox(const std::string &message, const std::string &title) override { errBoxes.emplace_back(message, title); }

  std::vector<StrategyNotice> notices;
  std::vector<std::string> warningBoxes;
  std::vector<std::pair<std::string, std::string>> errBoxes;
};

class RecordingStrategyUploads : public virtual StrategySupportUploads {
public:
  std::string UploadFileHome(const std::string &path) override {
    // Kept even when uploadError is set, so uploads lists attempts, not successes.
    uploads.push_back(path);
    return uploadError;
  }
  void UploadTraceLogHome() override { ++traceUploads; }
  void SetTraceLogUploadAtExit() override { traceUploadAtExit = true; }

  // What every upload answers (empty: queued).
  std::string uploadError;
  std::vector<std::string> uploads;
  int traceUploads = 0;
  bool traceUploadAtExit = false;
};

class FakeStrategyOrderLimits : public virtual StrategyOrderLimits {
public:
  // Accounts count as the trader's own unless listed, so an empty set accepts everyone.
  bool IsMyCustomer(const std::string &account) override { return !notMyCustomers.count(account); }
  bool CheckShareLimit(int32_t quantity, const std::string &, const std::string &, const std::string &) override {
    // The limit itself still passes: with the default, 1000000 shares are accepted and 1000001
    // refused.
    return quantity <= shareLimit;
  }
  bool CheckDollarLimits(double value, const std::string &, int32_t, const std::string &) override {
    return value <= dollarLimit;
  }
  std::optional<int64_t> GetSingleOrderShareLimit() override { return singleOrderShareLimit; }
  std::optional<double> GetDollarLimitInCurrency(const std::string &currency) override {
    // The currency is only noted; the same amount is answered for each one.
    dollarLimitCurrencies.push_back(currency);
    return singleOrderDollarLimit;
  }

  std::set<std::string> notMyCustomers;
  int32_t shareLimit = 1000000;
  double dollarLimit = 1e12;
  // Independent of shareLimit: 10001 shares exceed this figure yet pass CheckShareLimit. An empty
  // optional is handed on as it is.
  std::optional<int64_t> singleOrderShareLimit = 10000;
  std::optional<double> singleOrderDollarLimit = 500000;
  std::vector<std::string> dollarLimitCurrencies;
};

} // namespace qel
