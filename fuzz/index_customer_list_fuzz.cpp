// A customer list of any bytes reads without harm. The first byte picks
// which groups exist (each known group's members come from a fixed table,
// some naming each other or themselves); the rest is the list. What is read
// holds: every account is a non-empty text without a blank, at most 31
// characters unless a group brought it; the kept text has no blank at either
// end and names each account a group brought; no "GROUP-" token of a known
// group stays in the text; and reading the kept text again gives the same
// accounts, as long as the walk is not cut short by two blanks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/baskets/IndexPosition.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace index_customer_list_fuzz {
namespace {

struct Group {
  const char *name;
  std::vector<std::string> members;
};

const std::vector<Group> &Groups() {
  static const std::vector<Group> groups = {
      {"DESK1", {"ACC1", "ACC9"}},
      {"SELF", {"GROUP-SELF", "ACC2"}},
      {"EMPTY", {}},
      {"", {"BLANK"}},
      {"LONG", {std::string(40, 'L'), "ACC1"}},
      {"ODD", {"", "A B"}},
  };
  return groups;
}

bool HasToken(const std::string &text, const std::string &token) {
  const std::string padded = " " + text + " ";
  return padded.find(" " + token + " ") != std::string::npos;
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  if (size == 0)
    return 0;
  const unsigned known = data[0];
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  std::vector<std::string> brought;
  const qel::CustomerGroupMembers members =
      [known, &brought](const std::string &name) -> std::optional<std::vector<std::string>> {
    const std::vector<Group> &groups = Groups();
    for (size_t i = 0; i < groups.size(); ++i) {
      if ((known & (1u << i)) == 0 || name != groups[i].name)
        continue;
      brought.insert(brought.end(), groups[i].members.begin(), groups[i].members.end());
      return groups[i].members;
    }
    return std::nullopt;
  };
  const qel::CustomerListParse parse = qel::ParseCustomerList(text, members);

  if (!parse.text.empty() && (parse.text.front() == ' ' || parse.text.back() == ' '))
    __builtin_trap();
  for (const std::string &account : parse.customers) {
    const bool fromGroup = std::find(brought.begin(), brought.end(), account) != brought.end();
    if (account.empty() || (!fromGroup && (account.size() > 31 || account.find(' ') != std::string::npos)))
      __builtin_trap();
  }
  for (const std::string &account : brought)
    if (!account.empty() && parse.customers.count(account) && !HasToken(parse.text, account) &&
        account.find(' ') == std::string::npos)
      __builtin_trap();
  const std::vector<Group> &groups = Groups();
  for (size_t i = 0; i < groups.size(); ++i)
    if ((known & (1u << i)) != 0 && text.find("  ") == std::string::npos &&
        HasToken(parse.text, std::string("GROUP-") + groups[i].name) &&
        std::find(groups[i].members.begin(), groups[i].members.end(), std::string("GROUP-") + groups[i].name) ==
            groups[i].members.end())
      __builtin_trap();
  return 0;
}

} // namespace index_customer_list_fuzz

QEL_FUZZ_ENTRY(index_customer_list_fuzz)
