#pragma once
// The trading day's world and runner: a scratch station on a virtual-time
// loop, the station document started headless and logged on to the local
// test routers (primary and backup), the areas of the day's peers, and the
// script that drives them. The runner owns the areas "station" (the
// document's start, end and restart, its orders and commands, its ledger of
// orders, positions and notices) and "router" (the router's side: the desk's
// morning orders, answers, faults, the day change).
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/day/DayArea.h"
#include "tests/day/DayScript.h"

namespace day {

class DayStation;

// Every area of the day, the runner's own first. The quote and credit areas
// join here when they land.
std::vector<std::unique_ptr<DayArea>> MakeDayAreas(DayStation &station);

class TradingDay {
public:
  // date: the New York trading day ("YYYYMMDD").
  explicit TradingDay(const std::string &date = "20261214");
  ~TradingDay();
  TradingDay(const TradingDay &) = delete;
  TradingDay &operator=(const TradingDay &) = delete;

  // Runs the script's events in turn, checks each "expect" event and the
  // ledger at the close, and the areas' end-of-day checks. Returns the
  // faults, each naming the event (line and text) where it showed; empty
  // when the day and its ledger agree.
  std::vector<std::string> Run(const DayScript &script);
  // Runs one event at once, whatever its time says, and checks nothing
  // else: a test that runs the loop itself (for a client in another
  // process) has the day's peers act between its own rounds. Empty when
  // done, else what went wrong.
  std::string RunNow(const DayLine &event);
  // Copies the scratch station (logs, trace, journal, settings) to folder.
  bool KeepLogs(const std::string &folder) const;
  DayStation &Station() { return *m_station; }

private:
  std::unique_ptr<DayStation> m_station;
  std::vector<std::unique_ptr<DayArea>> m_areas;
};

} // namespace day
