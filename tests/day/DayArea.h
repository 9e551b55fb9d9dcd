#pragma once
// The trading day's moving parts. A day script (plain text, one timed event a
// line) drives the station and its peers; each peer's side of the day is a
// `DayArea` that owns its peers, runs the events that start with its name and
// checks the ledger lines that start with its name. `DayWorld` is what an area
// gets of the day: the scratch station, the virtual-time loop and the station
// document while it runs.
//
// Script form (tests/day/*.day):
//   # comment (also after an event: "... # why")
//   HH:MM:SS <area> <verb> [word | key=value | "quoted text"]...
//   [ledger]
//   <area> <what> [word | key=value | "quoted text"]...
// Event times are New York times of the trading day, in order. A ledger line
// is an expected end of the day; the same line written as an event with the
// verb "expect" ("10:05:00 station expect order 3 filled=100") is checked at
// that moment, so a failure names the first event where station and ledger
// part.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class ManualLoop;
}
namespace testkit {
class StationEnv;
}
namespace qel {
class CBarDoc;
}

namespace day {

// One line of the script: an event, or (at == -1) a ledger line.
struct DayLine {
  int lineNumber = 0;                       // in the script file, for messages
  int64_t at = -1;                          // New York milliseconds after midnight; -1 for a ledger line
  std::string area;                         // first word: "station", "router", "quote", "credit", ...
  std::string verb;                         // second word
  std::vector<std::string> words;           // the positional words after the verb
  std::map<std::string, std::string> named; // key=value words after the verb
  std::string text;                         // the line as written, without its comment

  std::optional<std::string> Get(const std::string &key) const {
    auto it = named.find(key);
    if (it == named.end())
      return std::nullopt;
    return it->second;
  }
};

class DayWorld {
public:
  virtual ~DayWorld() = default;
  virtual plat::ManualLoop &Loop() = 0;
  virtual testkit::StationEnv &Env() = 0;
  // The station document; null while the station is down (before start-up,
  // between its end at noon and its restart).
  virtual qel::CBarDoc *Document() = 0;
  // The station's settings file ("qel.INI" in the scratch folder); areas write
  // their peers' machines and ports there before the station starts.
  virtual std::string SettingsFile() const = 0;
  // Runs the loop (sockets and virtual time) until done or max_ms of virtual
  // time passed; false on time-out.
  virtual bool RunUntil(const std::function<bool()> &done, uint64_t max_ms) = 0;
  // A line in the day's own log (kept in the test's folder on failure).
  virtual void Log(const std::string &text) = 0;
};

class DayArea {
public:
  virtual ~DayArea() = default;
  // The first word of the area's events and ledger lines.
  virtual std::string Name() const = 0;

  // The station's life: before each start (settings of the area's peers),
  // after each start (wiring into the new document), before each end.
  virtual void BeforeStationStart(DayWorld &) {}
  virtual void AfterStationStart(DayWorld &) {}
  virtual void BeforeStationEnd(DayWorld &) {}

  // Runs one event of the area. Empty when done, else what went wrong.
  virtual std::string Run(const DayLine &event, DayWorld &world) = 0;
  // Checks one ledger line (or an "expect" event) against the station and the
  // area's peers. Empty when they agree, else the difference, field by field.
  virtual std::string Check(const DayLine &expected, DayWorld &world) = 0;
  // Passwords and keys the area's peers use: none may appear in any log or
  // trace the day wrote.
  virtual std::vector<std::string> Secrets() const { return {}; }
  // The area's end-of-day checks that need no ledger line (every message
  // applied once, ...). Each entry is one fault.
  virtual std::vector<std::string> EndOfDay(DayWorld &) { return {}; }
};

} // namespace day
