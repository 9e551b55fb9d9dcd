#pragma once
// Tests: an engine over fake neighbours on a fake clock, with helpers that
// give accounts and positions their server values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/testing/FakeCreditServices.h"
#include "tests/testkit/StationEnv.h"

namespace dov::testing {

class CreditEngineFixture : public ::testing::Test {
protected:
  CreditEngineFixture() {
    engine = std::make_unique<CCreditLimitCheck>(
        nullptr,
        [this](CCreditLimitCheck &) {
          auto q = std::make_unique<FakeCreditQuoteClient>();
          quotes = q.get();
          return q;
        },
        exposure, &optimiser);
  }

  // An account with the server values given (appended to generous margin
  // limits, so that establishing orders are not refused for want of them).
  CreditCheckAccount *Profile(const std::string &name, const std::string &values = "") {
    CreditCheckAccount *a = engine->GetOrAddCheckAccount(name);
    ApplyTo(*a->GetServerAccount(),
            AccountValues(Int64Value(106, 1'000'000'000) + Int64Value(108, 1'000'000'000) + values));
    return a;
  }
  CTarv6PositionData *Position(CreditCheckAccount *a, const std::string &symbol, const std::string &values) {
    ApplyTo(*a->GetServerAccount(), PositionEntries(symbol, values));
    return a->FindPosition(symbol);
  }

  // The session's check of one order.
  int Check(const std::string &account, const std::string &symbol, const char *destination, int32_t quantity, char side,
            double price, uint32_t flags = creditflag::kNoTickCheck, float tick = 0, int decimals = 0) {
    result = CreditCheckResult{};
    return CheckOrderOnEngine(engine.get(), account, symbol, destination, quantity, side, price, result, message, flags,
                              tick, decimals, 0);
  }

  testkit::StationEnv env;
  FakeExposureModel exposure;
  FakeMarginOptimiser optimiser;
  FakeCreditQuoteClient *quotes = nullptr;
  std::unique_ptr<CCreditLimitCheck> engine;
  CreditCheckResult result;
  std::string message;
};

} // namespace dov::testing
