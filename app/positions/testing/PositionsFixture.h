#pragma once
// Tests: the positions area as a test sets it up: a fake host (its answers,
// the securities it knows and its risk cache are public fields) and a
// collection over it. Securities, accounts, start positions and credit
// limits go in through the named calls, so a test says what it holds rather
// than how the collection is fed.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/FakePositionHost.h"

namespace qel {

class PositionsFixture {
public:
  PositionsFixture() = default;
  PositionsFixture(const PositionsFixture &) = delete;
  PositionsFixture &operator=(const PositionsFixture &) = delete;

  // A security the host knows; the caller sets its prices.
  SecurityFacts &Security(const std::string &symbol, SecurityFactsKind kind = SecurityFactsKind::kStock) {
    return host.securities.Add(symbol, kind);
  }

  // An account of its own, holding nothing yet.
  CustomerIndividual &Account(const std::string &account) { return *positions.GetOrAddIndividual(account); }

  // A start-of-day holding in dollars with no sell limit, as the start
  // positions file gives it.
  CustomerPosition &StartPosition(const std::string &account, const std::string &symbol, int64_t quantity,
                                  double money) {
    CustomerPosition *position =
        positions.AddStartPosition(account.c_str(), symbol.c_str(), quantity, money, "USD", -1);
    EXPECT_NE(position, nullptr) << account << " " << symbol;
    return *position;
  }

  // The gross ("GL") and loss ("LL") limits of an account, as the credit
  // server sends them.
  void CreditLimit(const std::string &account, int64_t gross, int64_t loss) {
    const std::string text = "<CreditLimit ACCT=\"" + account + "\" GL=\"" + std::to_string(gross) + "\" LL=\"" +
                             std::to_string(loss) + "\"/>";
    EXPECT_EQ(positions.ParseCreditLimit(text), 0) << text;
  }

  FakePositionHost host;
  CustomerPositionCollection positions{host};
};

} // namespace qel
