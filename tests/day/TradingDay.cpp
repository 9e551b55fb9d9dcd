#include "tests/day/TradingDay.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "libdov/settings/IniSettings.h"
#include "tests/day/DayCredit.h"
#include "tests/day/DayQuotes.h"
#include "tests/day/DayStation.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"

namespace day {
namespace {

std::string Where(const DayLine &line) { return "line " + std::to_string(line.lineNumber) + " (" + line.text + ")"; }

} // namespace

std::vector<std::unique_ptr<DayArea>> MakeDayAreas(DayStation &station) {
  std::vector<std::unique_ptr<DayArea>> areas;
  areas.push_back(MakeRouterArea(station));
  areas.push_back(MakeStationArea(station));
  areas.push_back(std::make_unique<DayQuotes>());
  auto credit = std::make_unique<DayCredit>();
  station.SetCredit(credit.get());
  areas.push_back(std::move(credit));
  return areas;
}

TradingDay::TradingDay(const std::string &date) : m_station(std::make_unique<DayStation>(date)) {
  m_areas = MakeDayAreas(*m_station);
  m_station->SetAreas(&m_areas);
}

TradingDay::~TradingDay() {
  m_station->EndStation();
  m_station->SetAreas(nullptr);
  m_station->SetCredit(nullptr);
  // The areas' peers live on the station's loop: they go first.
  m_areas.clear();
  m_station.reset();
}

std::vector<std::string> TradingDay::Run(const DayScript &script) {
  std::vector<std::string> faults;
  auto find = [&](const std::string &name) -> DayArea * {
    for (const auto &area : m_areas)
      if (area->Name() == name)
        return area.get();
    return nullptr;
  };
  // Every line names an area of this day before anything runs.
  for (const auto *lines : {&script.events, &script.ledger})
    for (const DayLine &line : *lines)
      if (!find(line.area))
        faults.push_back(Where(line) + ": no area '" + line.area + "' in this day");
  if (!faults.empty())
    return faults;

  // The day crosses New York midnight in virtual steps that fire every
  // timer due in them, where a real loop fires a late timer once: seven
  // quiet hours would run the portfolio-margin schedule's half-second ticks
  // some fifty thousand times. The cache has suites of its own (PmaCache).
  dov::WriteIniInt("PMA", "EnablePMA", 0);
  if (!script.events.empty())
    m_station->StartAt(script.events.front().at);
  for (const DayLine &event : script.events) {
    m_station->AdvanceTo(event.at);
    m_station->Log("event " + Where(event));
    DayArea &area = *find(event.area);
    const std::string fault = event.verb == "expect" ? [&] {
      DayLine expected = event;
      if (expected.words.empty())
        return std::string("an expect line names what it checks");
      expected.verb = expected.words.front();
      expected.words.erase(expected.words.begin());
      return area.Check(expected, *m_station);
    }()
                                                     : area.Run(event, *m_station);
    if (!fault.empty()) {
      faults.push_back("the station and the ledger part at " + Where(event) + ": " + fault);
      m_station->Log("FAULT " + faults.back());
      return faults;
    }
  }
  // The close: what is on its way arrives, then the ledger and each area's
  // own checks.
  m_station->AdvanceTo(m_station->NowMs() + 10'000);
  for (const DayLine &expected : script.ledger) {
    const std::string fault = find(expected.area)->Check(expected, *m_station);
    if (!fault.empty())
      faults.push_back("ledger " + Where(expected) + ": " + fault);
  }
  for (const auto &area : m_areas)
    for (const std::string &fault : area->EndOfDay(*m_station))
      faults.push_back(area->Name() + " at the close: " + fault);

  // No password or key in anything the day wrote. The settings file is the
  // one exception for the quote and credit machines' logon secrets: the
  // operator keeps them there, and the areas wrote them as its settings. The
  // trader's own password must never reach it.
  const std::string settings = std::filesystem::path(m_station->SettingsFile()).filename().string();
  for (const std::string &file : m_station->DayFiles()) {
    const std::string text = testkit::ReadAll(file);
    const std::string name = std::filesystem::path(file).filename().string();
    for (const auto &area : m_areas) {
      if (name == settings && area->Name() != "station")
        continue;
      for (const std::string &secret : area->Secrets())
        if (!secret.empty() && text.find(secret) != std::string::npos)
          faults.push_back("a secret of the " + area->Name() + " area is in " + name);
    }
  }
  for (const std::string &fault : faults)
    m_station->Log("FAULT " + fault);
  return faults;
}

std::string TradingDay::RunNow(const DayLine &event) {
  for (const auto &area : m_areas) {
    if (area->Name() != event.area)
      continue;
    m_station->Log("event now " + Where(event));
    std::string fault = area->Run(event, *m_station);
    if (!fault.empty())
      m_station->Log("FAULT " + fault);
    return fault;
  }
  return Where(event) + ": no area '" + event.area + "' in this day";
}

bool TradingDay::KeepLogs(const std::string &folder) const {
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  std::filesystem::create_directories(folder, error);
  std::filesystem::copy(m_station->Env().path(), folder,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                        error);
  // What the routers got from the station, for the reader of the logs.
  std::ofstream out(std::filesystem::path(folder) / "router-received.txt");
  for (bool backup : {false, true})
    for (const auto &message : m_station->ReceivedBy(backup))
      out << (backup ? "backup " : "primary ") << message.number << " " << message.destination << " " << message.type
          << "\n"
          << message.body << "\n\n";
  return !error;
}

} // namespace day
