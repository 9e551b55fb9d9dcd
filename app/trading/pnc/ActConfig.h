#pragma once
// The trade-report defaults of the customer accounts, one record per account
// in the settings file. The stock point-and-click window and the desk book's
// fill dialog load them when a customer order is pasted and save the trader's
// choices on every reported fill.
#include <functional>
#include <string>

namespace qel {

// The trade-report defaults of one customer account, kept in the section
// "ActConfig_" followed by the account.
struct ActConfig {
  virtual ~ActConfig() = default;
  int valid = 0; // 1 once defaults were saved for the account
  int role = 0;  // 0 executing party, 1 contra party
  std::string contra;
  int clearingChoice = 0; // "AGUSQR": 0 neither, 1 AGU, 2 QSR
  int clear = 0;
  int report = 0;
  std::string ourGiveUp;
  std::string contraGiveUp;

  // The valid flag; a record whose section does not read (a number out of
  // its range, logged) comes back empty and not valid.
  int Load(const std::string &account);
  // False (logged) when the account cannot name a section.
  bool Save(const std::string &account) const;

  // The section's reader over a lookup of its keys ("" for a missing key).
  // False, with the record left empty, when a number is refused.
  bool Read(const std::function<std::string(const char *key)> &value);
};

// The section of an account; empty when the account holds a character that
// would end the section's name or start another line ('[', ']', a control
// byte) or is empty.
std::string ActConfigSection(const std::string &account);

} // namespace qel
