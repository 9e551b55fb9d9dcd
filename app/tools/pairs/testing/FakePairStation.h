/*
 * The settings store keeps named sections of key and value pairs, and the station facts own one
 * such store and lend it by reference, so what a test writes there is what the pair reads. Reading
 * a whole section and reading one key raise separate counters. Single reads and writes share Find,
 * while a section read looks the section up itself and returns a copy.
 */
#pragma once
// Tests: the station facts and its settings store in memory as a pair reads
// them, from public fields.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/PairServices.h"

namespace qel {

// Sections in memory, in the order keys were written; counts the reads so a
// test can tell one section read from a read per key.
class FakePairSettings : public PairSettingsStore {
public:
  using Section = std::vector<std::pair<std::string, std::string>>;

  Section ReadSection(const std::string &section) override {
    ++sectionReads;
    const auto found = sections.find(section);
    return found == sections.end() ? Section{} : found->second;
  }
  std::string GetString(const std::string &section, const std::string &key, const std::string &defaultValue) override {
    ++keyReads;
    const std::string *value = Find(section, key);
    return value ? *value : defaultValue;
  }
  bool WriteString(const std::string &section, const std::string &key, const std::string &value) override {
    // Logged before the refusal check, so refused writes appear too. The section is not part of
    // the record.
    writes.emplace_back(key, value);
    if (refuseWrites)
      return false;
    // An existing key is changed in place and keeps its position: writing A=1, B=2, A=3 leaves
    // A=3, B=2.
    if (std::string *old = Find(section, key))
      *old = value;
    else
      sections[section].emplace_back(key, value);
    return true;
  }
  std::string *Find(const std::string &section, const std::string &key) {
    // Indexing adds an empty section when the name is new; ReadSection gives an empty list in both
    // cases.
    auto &entries = sections[section];
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&key](const auto &entry) { return entry.first == key; });
    // The pointer leads into the section's vector, so use it before another key is appended there.
    return found == entries.end() ? nullptr : &found->second;
  }

  std::map<std::string, Section> sections;
  bool refuseWrites = false;
  std::vector<std::pair<std::string, std::string>> writes; // key, value
  int sectionReads = 0;
  int keyReads = 0;
};

class FakePairStationFacts : public virtual PairStationFacts {
public:
  std::string GetStationId() const override { return stationId; }
  std::string GetTraderId() const override { return traderId; }
  std::string GetFirm() const override { return firm; }
  bool IsStartupMode() const override { return startupMode; }
  bool IsMyBranch(const std::string &branch) const override { return myBranches.count(branch) != 0; }
  bool CanTradeAccount(const std::string &account) const override {
    // An empty account asks whether every account may be traded, so only the flag counts. With the
    // flag false and "ACC1" listed, "ACC1" gives true and an empty account gives false.
    return account.empty() ? tradesAnyAccount : tradesAnyAccount || accounts.count(account) != 0;
  }
  PairSettingsStore &GetSettings() override { return settings; }

  std::string stationId = "STA1";
  std::string traderId = "TRD1";
  std::string firm = "DOV";
  bool startupMode = false;
  std::set<std::string> myBranches = {"B12"};
  bool tradesAnyAccount = false;
  std::set<std::string> accounts;
  FakePairSettings settings;
};

} // namespace qel
