/*
 * Gives streaming quotes a host whose securities, settings and positions live in maps that a test
 * fills directly. The basket collection is the real class, running on FakeBasketServices and
 * MapBasketSettings, so its own logic takes part in the test.
 */
#pragma once
// Tests: the station as streaming quotes see it. Securities, the basket
// collection and the settings are the fakes' own; positions are the orders a
// test lists per account and symbol.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/StreamingQuote.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"

namespace qel {

class MapBasketSettings : public BasketSettingsPort {
public:
  // Reading does not add the key, so values shows only what was put there by Write or by the test.
  // A stored empty string counts as found and is returned instead of the default.
  std::string Read(const std::string &key, const std::string &defaultValue) override {
    const auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
  }
  void Write(const std::string &key, const std::string &value) override { values[key] = value; }
  std::map<std::string, std::string> values;
};

class FakeStreamingQuoteHost : public StreamingQuoteHost {
public:
  Securities &GetSecurities() override { return securities; }
  BasketCollection &GetBasketCollection() override { return baskets; }
  bool IsMyBranch(const std::string &branch) const override { return myBranches.count(branch) != 0; }
  bool IsMyCustomer(const std::string &account) const override {
    // While allCustomers is true, myCustomers is ignored; a test that limits accounts has to clear
    // the flag first.
    return allCustomers || myCustomers.count(account) != 0;
  }
  // The vector is copied but the orders are not. The test owns them and has to keep them alive
  // while the code under test uses the pointers.
  std::vector<DotOrder *> GetPositionOrders(const std::string &account, const std::string &symbol) override {
    const auto found = positions.find({account, symbol});
    return found == positions.end() ? std::vector<DotOrder *>{} : found->second;
  }
  int32_t GetIniInt(const std::string &section, const std::string &key, int32_t defaultValue) override {
    const auto found = ini.find({section, key});
    return found == ini.end() ? defaultValue : found->second;
  }
  void WriteIniInt(const std::string &section, const std::string &key, int32_t value) override {
    ini[{section, key}] = value;
    // Logs each write, even one that repeats the stored value, while ini keeps just the latest.
    // Two writes to one key give two entries here and one there.
    writes.emplace_back(section, key);
  }

  FakeBasketServices services;
  MapBasketSettings basketSettings;
  // Built from the two members above. Members are constructed in the order they are declared and
  // destroyed in reverse, so those two have to stay ahead of this one.
  BasketCollection baskets{services, basketSettings};
  QuotedSecurities securities;
  std::set<std::string> myBranches;
  std::set<std::string> myCustomers;
  bool allCustomers = true;
  std::map<std::pair<std::string, std::string>, std::vector<DotOrder *>> positions;
  std::map<std::pair<std::string, std::string>, int32_t> ini;
  std::vector<std::pair<std::string, std::string>> writes;
};

} // namespace qel
