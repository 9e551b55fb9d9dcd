#pragma once
// The day's world (DayWorld): the scratch station, the virtual-time loop, the
// local test routers and the station document while it runs, with what the
// runner's checks keep across the day (the router messages each run of the
// station applied, every message the station sent each router).
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/testing/FakeStrategyHost.h"
#include "tests/day/DayArea.h"
#include "tools/peers/router/TestRouter.h"

namespace plat {
class ManualLoop;
class ScopedCryptContainers;
} // namespace plat
namespace testkit {
class StationEnv;
}
namespace qel {
class CBarDoc;
class DotOrder;
struct FakeDocumentPorts;
class ScriptedOrderCommandDialogs;
namespace tools {
class QuoteServer;
}
} // namespace qel

namespace day {

class CountingAppliers;
class DayCredit;
class DayQuotes;

struct DayIdentity {
  std::string branch = "ABC";
  std::string trader = "TRADER1";
  std::string station = "STA1";
  std::string queue = "QUE1";
  std::string account = "ACC1";
  // The router's logon password (a secret of the day).
  std::string password = "day-router-pass-42";
};

class DayStation : public DayWorld {
public:
  // date: the New York trading day, "YYYYMMDD".
  explicit DayStation(const std::string &date);
  ~DayStation() override;
  DayStation(const DayStation &) = delete;
  DayStation &operator=(const DayStation &) = delete;

  // DayWorld
  plat::ManualLoop &Loop() override;
  testkit::StationEnv &Env() override;
  qel::CBarDoc *Document() override { return m_doc.get(); }
  std::string SettingsFile() const override;
  bool RunUntil(const std::function<bool()> &done, uint64_t max_ms) override;
  void Log(const std::string &text) override;

  const DayIdentity &Identity() const { return m_identity; }
  // Another station's identity: set before the routers start.
  void SetIdentity(DayIdentity identity) { m_identity = std::move(identity); }
  const std::string &Date() const { return m_date; }
  // New York milliseconds after midnight of the trading day (past 24 hours
  // after the day change).
  int64_t NowMs() const;
  // Moves virtual time to the New York time at, running the loop on the way
  // (quiet time in long steps, so timers run and sockets are served).
  void AdvanceTo(int64_t at);
  // Sets the clock to the New York time at, before anything runs.
  void StartAt(int64_t at);

  // The areas whose station hooks run at each start and end.
  void SetAreas(const std::vector<std::unique_ptr<DayArea>> *areas) { m_areas = areas; }
  // The credit area, told of each order before the send path's credit step
  // takes it (null in a day without a credit server).
  void SetCredit(DayCredit *credit) { m_credit = credit; }
  DayCredit *Credit() { return m_credit; }

  // The station's life. Empty when done, else what went wrong.
  std::string StartStation();
  void EndStation();
  bool IsLoggedOn() const;

  // The routers: primary (127.0.0.1) and backup (127.0.0.2) on one port.
  qel::tools::TestRouter *Router(bool backup) { return backup ? m_backup.get() : m_primary.get(); }
  void StartRouters();
  // The routers up, the clock at 10:00 New York (or at openAtMs, New York
  // milliseconds after midnight) and the trader's account ACC1 (options
  // allowed) published, as a test of orders opens its day; false when the
  // order router did not start.
  bool OpenTraderDay(int64_t openAtMs = 10LL * 3600 * 1000);
  // The router process killed: its object goes without a goodbye; what it
  // received is kept for the end-of-day checks.
  void KillRouter(bool backup);
  // A new router process on the same port with the books the old one had.
  std::string RestartRouter(bool backup);
  // Publishes a router message of the station's queue on the day the two
  // routers share.
  int32_t Publish(char type, const std::string &body);
  std::string NewYorkDay() const;

  // Every message each router received, including routers since killed.
  std::vector<qel::tools::StationMessage> ReceivedBy(bool backup) const;
  // Order messages (new orders, cancels, changes) the station's send path
  // and commands said they sent.
  int &OrdersSent() { return m_ordersSent; }
  // The order of the trading day (or of the day after it) with the router's
  // number.
  qel::DotOrder *FindOrder(int32_t number, bool nextDay = false);
  // The runs' faults: a router message applied more than once within a run.
  std::vector<std::string> TakeApplyFaults();
  // Keys applied by the current run, with counts.
  const std::map<std::string, int> &AppliedThisRun() const;
  // The most router messages any run applied (the count the station took).
  size_t MessagesTaken() const;

  qel::FakeDocumentPorts &Ports() { return *m_ports; }
  // A quote the station's feed serves (kind "stock", "option" or "fx"; no
  // last leaves the last as it is): from the day's quote machines when the
  // day has the quote area, else from the station's own stock quote server,
  // which the document's own stock feed connects to. The send path prices
  // with what the feed brought, through the station's one snapshot. Before
  // the station runs it is kept for its start; each start files the quoted
  // symbols again and waits for their quotes. Empty when the station holds
  // the quote (or keeps it for its start), else what went wrong.
  std::string Quote(const std::string &symbol, const std::string &kind, double bid, double ask,
                    std::optional<double> last = std::nullopt);
  std::string PriceStock(const std::string &symbol, double bid, double ask, double last) {
    return Quote(symbol, "stock", bid, ask, last);
  }
  // The station's own stock quote server, started now (for a test that
  // publishes records of its own on it) and connected to at each start.
  // Empty when it is up, else what went wrong.
  std::string UseOwnStockQuotes();
  // That server (null in a day with the quote area, or before the first
  // quote or UseOwnStockQuotes).
  qel::tools::QuoteServer *StockQuotes() { return m_stockQuotes.get(); }
  qel::ScriptedOrderCommandDialogs &Dialogs() { return *m_dialogs; }
  // Every file the day wrote in the scratch folder.
  std::vector<std::string> DayFiles() const;

private:
  void CheckRun();
  // The day's quote area, if it has one.
  DayQuotes *QuoteArea() const;
  // The quote kept for the symbol, served to the running station.
  std::string ServeQuote(const std::string &symbol);
  // A restarted station files the symbol again (and on its own server
  // takes the record kept there).
  std::string HeldAgain(const std::string &symbol);
  std::string StartOwnStockQuotes();
  std::string ConnectOwnStockFeed();
  // Both routers' options: the day's logon, window and answers.
  qel::tools::TestRouterOptions RouterOptions() const;

  std::string m_date;
  DayIdentity m_identity;
  std::unique_ptr<testkit::StationEnv> m_env;
  std::unique_ptr<plat::ManualLoop> m_loop;
  int64_t m_dayStartUtcMs = 0; // New York midnight of the day, UTC ms since 1601
  std::unique_ptr<qel::FakeDocumentPorts> m_ports;
  // The strategies weigh a steady machine, not the load of the one the
  // tests run on (a busy build machine would stop them starting).
  std::unique_ptr<qel::FakeStrategyProbe> m_machine;
  std::unique_ptr<qel::ScriptedOrderCommandDialogs> m_dialogs;
  std::unique_ptr<qel::tools::TestRouter> m_primary;
  std::unique_ptr<qel::tools::TestRouter> m_backup;
  uint16_t m_port = 0;
  std::vector<qel::tools::StationMessage> m_receivedPrimary; // by routers since killed
  std::vector<qel::tools::StationMessage> m_receivedBackup;
  std::unique_ptr<CountingAppliers> m_appliers;
  std::unique_ptr<qel::CBarDoc> m_doc;
  const std::vector<std::unique_ptr<DayArea>> *m_areas = nullptr;
  DayCredit *m_credit = nullptr;
  // The key containers of the quote and credit logons start empty.
  std::unique_ptr<plat::ScopedCryptContainers> m_containers;
  std::map<bool, qel::tools::RouterBooks> m_killedBooks;
  int m_ordersSent = 0;
  struct KeptQuote {
    std::string kind;
    double bid = 0;
    double ask = 0;
    std::optional<double> last;
    bool served = false; // published to the machines
  };
  std::map<std::string, KeptQuote> m_quotes;
  std::unique_ptr<qel::tools::QuoteServer> m_stockQuotes;
  std::vector<std::string> m_applyFaults;
  size_t m_mostTaken = 0;
  std::string m_logPath;
  // Wall time since the day began, in the day's log (to see where it goes).
  std::chrono::steady_clock::time_point m_realStart = std::chrono::steady_clock::now();
};

// The runner's own areas.
std::unique_ptr<DayArea> MakeStationArea(DayStation &station);
std::unique_ptr<DayArea> MakeRouterArea(DayStation &station);

} // namespace day
