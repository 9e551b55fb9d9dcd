#pragma once
// Recording credit engines and notices for the tests of the series and
// import credit checks.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/credit/CreditCheckRecords.h"

namespace qel {

class FakeFxCreditServer : public BatchCreditChecker {
public:
  bool IsServerConnected() const override { return connected; }
  std::optional<uint32_t> GetAccountCheckFlags(const std::string &account) const override {
    if (account == accountWithFlags)
      return 0x100u;
    return std::nullopt;
  }
  uint32_t GetDefaultCheckFlags() const override { return 1; }
  int CheckOrders(const dov::CreditCheckBatch &batch, dov::CreditCheckResult &, std::string &text,
                  uint32_t flags) override {
    batchSizes.push_back(batch.size());
    flagsSeen.push_back(flags);
    customersAsked.push_back(text);
    text = reason;
    return codeFor ? codeFor(customersAsked.back()) : code;
  }
  bool connected = true;
  int code = 1;
  std::function<int(const std::string &customer)> codeFor{};
  std::string reason = "limit 5000";
  std::string accountWithFlags = "FLAGGED";
  std::vector<size_t> batchSizes{};
  std::vector<uint32_t> flagsSeen{};
  std::vector<std::string> customersAsked{};
};

class FakeFxLocalCredit : public SpreadLocalCredit {
public:
  int CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &batch, std::string &name,
                       std::string &detail) override {
    lastBatch = batch;
    name = account;
    detail = "detail";
    return verdictFor ? verdictFor(account) : verdict;
  }
  bool IsEstablishingTrade(const std::string &, const std::string &, int64_t, const std::string &) override {
    return establishing;
  }
  int verdict = 1;
  std::function<int(const std::string &account)> verdictFor{};
  bool establishing = true;
  dov::CreditCheckBatch lastBatch{};
};

class FakeFxNotices : public UserNotices {
public:
  int MessageBox(const std::string &text, const std::string &, uint32_t) override {
    boxes.push_back(text);
    return 1;
  }
  void SendNotice(const NoticeArgs &notice) override { notices.push_back(notice.text); }
  std::vector<std::string> boxes{};
  std::vector<std::string> notices{};
};

} // namespace qel
