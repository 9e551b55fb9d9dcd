/*
 * Moves an account's trade-report defaults between the settings file and an ActConfig. Load clears
 * the record and gives Read a lookup into the account's section; Read checks the numbers against a
 * table of keys and limits and then takes the texts. Save writes the same keys one by one, so a
 * new field needs a place in both Read and Save.
 */
#include "app/trading/pnc/ActConfig.h"

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kActConfigSource = "ActConfig";

// The flag and choice keys with their highest value; a missing key is 0.
struct ActConfigNumber {
  const char *key;
  int ActConfig::*field;
  int max;
};
constexpr ActConfigNumber kActConfigNumbers[] = {
    {"IsValid", &ActConfig::valid, 1}, {"Role", &ActConfig::role, 1},     {"AGUSQR", &ActConfig::clearingChoice, 2},
    {"clear", &ActConfig::clear, 1},   {"report", &ActConfig::report, 1},
};

} // namespace

std::string ActConfigSection(const std::string &account) {
  if (account.empty())
    return {};
  for (const char c : account) {
    // Compared as unsigned: where char is signed, a byte above 0x7f would be negative and count as
    // a control byte.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '[' || c == ']' || byte < 0x20 || byte == 0x7f)
      return {};
  }
  return "ActConfig_" + account;
}

bool ActConfig::Read(const std::function<std::string(const char *key)> &value) {
  // Filled on the side and copied over at the end, so a refused number cannot leave a half-read
  // record.
  ActConfig read;
  for (const ActConfigNumber &number : kActConfigNumbers) {
    const std::string text = value(number.key);
    if (text.empty())
      continue;
    const auto n = dov::ReadInt32InRange(text, number.key, 0, number.max);
    if (!n) {
      BugOutLog(1, kActConfigSource, __LINE__, "ActConfig: %s", n.error().Describe().c_str());
      *this = ActConfig();
      return false;
    }
    read.*number.field = *n;
  }
  read.contra = value("Contra");
  read.ourGiveUp = value("ourGiveUp");
  read.contraGiveUp = value("contraGiveUp");
  *this = read;
  return true;
}

int ActConfig::Load(const std::string &account) {
  const std::string section = ActConfigSection(account);
  *this = ActConfig();
  if (section.empty())
    return 0;
  // The result can be dropped: after a refusal the record is empty and valid is 0, which is what
  // Load returns.
  Read([&](const char *key) { return dov::GetIniString(section, key, ""); });
  return valid;
}

bool ActConfig::Save(const std::string &account) const {
  const std::string section = ActConfigSection(account);
  if (section.empty()) {
    BugOutLog(1, kActConfigSource, __LINE__, "ActConfig::Save: account '%s' cannot name a section", account.c_str());
    return false;
  }
  // &= does not short-circuit, so the remaining keys are still written after one fails.
  bool written = true;
  written &= dov::WriteIniInt(section, "IsValid", valid);
  written &= dov::WriteIniInt(section, "Role", role);
  written &= dov::WriteIniString(section, "Contra", contra);
  written &= dov::WriteIniInt(section, "AGUSQR", clearingChoice);
  written &= dov::WriteIniInt(section, "clear", clear);
  written &= dov::WriteIniInt(section, "report", report);
  written &= dov::WriteIniString(section, "ourGiveUp", ourGiveUp);
  written &= dov::WriteIniString(section, "contraGiveUp", contraGiveUp);
  if (!written)
    BugOutLog(1, kActConfigSource, __LINE__, "ActConfig::Save: section of '%s' not written whole", account.c_str());
  return written;
}

} // namespace qel
