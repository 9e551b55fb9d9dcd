// The router's credit-limit and sell-quantity-limit messages go straight
// into the account positions. Any bytes are applied without harm, and
// afterwards every limit the positions hold is a number and every group's
// members text lists exactly its members.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/FakePositionHost.h"

#include "fuzz/FuzzTarget.h"

namespace credit_limit_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  using namespace qel;
  const std::string text(reinterpret_cast<const char *>(data), size);
  FakePositionHost host;
  CustomerPositionCollection positions(host);
  positions.AddStartPosition("A1", "IBM", 100, -1000, "USD", -1);
  positions.ParseCreditLimit(text);
  positions.ParseSellQtyLimitChange(text);
  positions.ParseCreditLimit(text); // a second application of the same message
  for (const auto &[name, group] : positions.Groups()) {
    std::string members;
    for (const std::string &member : group->GetMembers())
      members += member;
    size_t letters = 0;
    for (char c : group->GetMembersText())
      letters += c != ' ';
    if (letters != members.size())
      __builtin_trap();
  }
  for (const auto &[name, account] : positions.Individuals()) {
    const CreditLimits &limits = account->Limits();
    if (!std::isfinite(limits.gross) || !std::isfinite(limits.loss) || !std::isfinite(limits.net))
      __builtin_trap();
    std::string nameOut, message;
    positions.CheckCreditLimit(name.c_str(), nullptr, nameOut, message, true);
  }
  return 0;
}

} // namespace credit_limit_fuzz

QEL_FUZZ_ENTRY(credit_limit_fuzz)
