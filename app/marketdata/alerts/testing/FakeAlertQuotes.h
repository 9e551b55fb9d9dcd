/*
 * Stands in for the alert manager's surroundings, so that a test can drive it without a feed, a
 * settings file or a window. The host hands out quote objects the test can change between checks,
 * the store keeps lines in a vector, and the notification counts the calls it gets. Switches such
 * as refused, refuseWrites and startupMode choose the paths a test wants to see.
 */
#pragma once
// The price alerts' world for tests: quote objects whose fields the test
// sets, the host that finds them (refusing the symbols it is told to), the
// settings section in memory, and a notification window that records what it
// was asked.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/alerts/StockAlertManager.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"

namespace qel {

class AlertQuoteSecurity final : public FakeQuotedSecurity {
public:
  using FakeQuotedSecurity::FakeQuotedSecurity;

  double netChange = 0, high = 0, low = 0;
  int askSize = 0, bidSize = 0;

  double GetNetChange() const override { return netChange; }
  double GetHigh() const override { return high; }
  double GetLow() const override { return low; }
  int GetBidSize() const override { return bidSize; }
  int GetAskSize() const override { return askSize; }
};

class FakeAlertHost final : public StockAlertHost {
public:
  // Creates the quote on first use. The map holds pointers, so the reference stays valid while
  // other symbols are added, and a test can keep it to change prices later.
  AlertQuoteSecurity &Quote(const std::string &symbol) {
    auto &slot = m_quotes[symbol];
    if (!slot)
      slot = std::make_unique<AlertQuoteSecurity>(symbol);
    return *slot;
  }
  Security *FindOrAddSecurity(const std::string &symbol) override {
    // Recorded before the refusal check, so empty and refused symbols are listed as well.
    asked.push_back(symbol);
    return symbol.empty() || refused.count(symbol) ? nullptr : &Quote(symbol);
  }
  bool IsStartupMode() override { return startupMode; }

  bool startupMode = false;
  std::set<std::string> refused;
  std::vector<std::string> asked;

private:
  std::map<std::string, std::unique_ptr<AlertQuoteSecurity>> m_quotes;
};

class FakeAlertStore final : public StockAlertStore {
public:
  // Entries in file order, as the section lists them.
  std::vector<std::pair<std::string, std::string>> entries;
  bool refuseWrites = false;

  std::string ReadSection() override {
    std::string lines;
    // Each entry ends in a NUL kept inside the string: two entries give "A=1", NUL, "B=2", NUL.
    // Only the string's length shows where the section ends.
    for (const auto &[key, value] : entries)
      lines += key + "=" + value + '\0';
    return lines;
  }
  bool WriteLine(const std::string &symbol, const std::string &line) override {
    if (refuseWrites)
      return false;
    // A known symbol is rewritten in place and keeps its position; a new one goes to the end.
    for (auto &[key, value] : entries)
      if (key == symbol) {
        value = line;
        return true;
      }
    entries.emplace_back(symbol, line);
    return true;
  }
  bool ClearSection() override {
    entries.clear();
    return !refuseWrites;
  }
  std::string Line(const std::string &symbol) const {
    for (const auto &[key, value] : entries)
      if (key == symbol)
        return value;
    return "(none)";
  }
};

class RecordingAlertNotification final : public PriceAlertNotification {
public:
  bool open = false;
  int shown = 0, opened = 0, beeps = 0;
  std::vector<std::pair<std::string, std::string>> rows;

  // Counts only the calls that find the window open; OpenWindow changes the answer for later
  // calls.
  bool ShowOpenWindow() override {
    if (open)
      ++shown;
    return open;
  }
  void OpenWindow() override {
    open = true;
    ++opened;
  }
  void Beep() override { ++beeps; }
  void AddAlertRow(const std::string &symbol, const std::string &text) override { rows.emplace_back(symbol, text); }
};

} // namespace qel
