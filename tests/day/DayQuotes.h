#pragma once
// The quote side of the trading day: local quote servers of generations 3
// (stock), 4 (option, future, currency) and 5 (time and sales), each a
// primary on 127.0.0.1 and a backup machine on 127.0.0.2 with the same
// ephemeral port, and the station document's quote processors fed by them.
// The area stands in for the trader's quote windows: a symbol is watched
// (subscribed and listened to) the first time an event names it, and the
// station's change notices and time-and-sales prints are counted as the
// messages the station took from each generation.
//
// Events ("HH:MM:SS quote <verb> ..."):
//   stock SYM bid=B ask=A last=L [size=N]   one stock update (generation 3);
//     [vwap=P volume=N time=HHMMSS open=P]  with the day's VWAP, its
//                                           cumulative volume in shares, the
//                                           last trade's time and the
//                                           opening price
//   option SYM bid=B ask=A [last=L]         one option update (generation 4)
//   fx "EUR CURRENCY" bid=B ask=A           one currency update (generation 4)
//   print SYM price=P volume=N [center=C]   one time-and-sales print (gen 5)
//   stream stock|option SYM,SYM... count=N from=P [step=S]
//                                           N updates round the symbols, the
//                                           last price going from P by S, the
//                                           bid S below it and the ask S above
//   kill primary|backup gen=3|4|5 [after=N] the machine's server destroyed
//                                           without goodbye (with after=N:
//                                           when it is given an update after
//                                           N more, which it does not serve);
//                                           after a kill of the machine the
//                                           station is on, the day runs until
//                                           the feed has moved to the other
//                                           machine and every watched symbol
//                                           is held there
//   restart primary|backup gen=3|4|5        a new server on the same address
//                                           and port with the same books
//   expect <ledger line>                    checked now
// Ledger lines ("quote <what> ..."):
//   stock SYM bid=B ask=A last=L [size=N]   the quote the station holds
//   option SYM bid=B ask=A [last=L]
//   fx "EUR CURRENCY" bid=B ask=A
//   print SYM price=P volume=N count=N      the station's last print and the
//                                           prints it took for the symbol
//   subscriptions gen=G machine=primary|backup [SYM...]
//                                           the station's feed is on that
//                                           machine and its server holds each
//                                           symbol for the station
//   messages gen=G count=N                  quote messages the station took
//                                           from the generation's machines
//
// What the area needs of the world: the loop installed before the first
// BeforeStationStart (the servers start there, and the area goes before the
// loop does); a document that reads its settings and quote machines as the
// program does (CBarDoc::Init) and connects its quote servers itself after
// the router logon; the router's quote grant in the day (QuoteAuthMessage);
// the key containers the encrypted logons use (plat::ScopedCryptContainers).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/day/DayArea.h"

namespace qel {
class Security;
namespace tools {
class QuoteServer;
class QuoteServer4;
class QuoteServer5;
} // namespace tools
} // namespace qel

namespace day {

class DayQuotes final : public DayArea {
public:
  // The password the station and the quote machines share for the
  // application logon; the day's own, so that the logs can be searched for
  // it.
  explicit DayQuotes(std::string logonPassword = "QdAy-7319-qp");
  ~DayQuotes() override;
  DayQuotes(const DayQuotes &) = delete;
  DayQuotes &operator=(const DayQuotes &) = delete;

  std::string Name() const override { return "quote"; }
  void BeforeStationStart(DayWorld &world) override;
  void AfterStationStart(DayWorld &world) override;
  void BeforeStationEnd(DayWorld &world) override;
  std::string Run(const DayLine &event, DayWorld &world) override;
  std::string Check(const DayLine &expected, DayWorld &world) override;
  std::vector<std::string> Secrets() const override { return {m_password}; }
  // At the close every feed that served a watched symbol is connected and
  // its machine still holds each of them for the station.
  std::vector<std::string> EndOfDay(DayWorld &world) override;

  // The router's quote grant the station needs for what the day shows
  // (stock level 1, options, currencies), as the router sends it.
  static std::string QuoteAuthMessage(const std::string &branch, const std::string &trader);
  // The generation-5 machines that are up answer historical queries from
  // this history file (the local time-and-sales server's format). Empty when
  // each took it, else what went wrong.
  std::string LoadHistoryFile(const std::string &path);
  // A raw update of the generation's own form (one the events do not write,
  // such as an option root with its series: "IBM|series=IBM_CALL_JAN26_150;
  // 3=2.2;4=2.0"), published by each machine that is up and served again by
  // one that comes back. Nothing waits for the station. Empty when each
  // machine took it, else what went wrong.
  std::string PublishLine(int generation, const std::string &symbol, const std::string &line);
  // The quote machines' addresses as the station's settings name them.
  static constexpr const char *kPrimary = "127.0.0.1";
  static constexpr const char *kBackup = "127.0.0.2";

private:
  struct Generation;
  class Prints;
  struct Watch {
    int generation = 0;
    int kind = 0;       // the security kind (stock 1, option 2, currency 5)
    int64_t id = 0;     // the listener parameter of its change notices
    uint64_t taken = 0; // change notices (gen 3, 4) or prints (gen 5)
  };

  std::string StartServers();
  std::string StartServer(int generation, int machine, uint16_t port);
  Generation &Gen(int generation);
  // The processor's connection and machine ("" when the station has none).
  bool StationConnected(DayWorld &world, int generation, std::string *machine = nullptr);
  std::string WaitConnected(DayWorld &world, int generation);
  std::string WatchSymbol(DayWorld &world, int generation, int kind, const std::string &symbol);
  bool HeldAt(int generation, int machine, const std::string &symbol);
  std::string Publish(DayWorld &world, int generation, const std::string &symbol, const std::string &line,
                      const std::map<std::string, double> &want);
  std::string Failover(DayWorld &world, int generation, int killed);
  std::string RunQuote(const DayLine &event, DayWorld &world, int generation, int kind);
  std::string RunStream(const DayLine &event, DayWorld &world);
  std::string RunPrint(const DayLine &event, DayWorld &world);
  std::string CheckQuote(const DayLine &expected, DayWorld &world, int kind);
  std::string CheckPrint(const DayLine &expected, DayWorld &world);
  std::string CheckSubscriptions(const DayLine &expected, DayWorld &world);
  std::string CheckMessages(const DayLine &expected);
  qel::Security *StationSecurity(DayWorld &world, const std::string &symbol, int kind);
  void OnNotice(int64_t id);

  std::string m_password;
  std::map<int, std::unique_ptr<Generation>> m_generations;
  // Watched symbols by generation and symbol; the notices' ids index them.
  std::map<std::pair<int, std::string>, Watch> m_watches;
  std::map<int64_t, std::pair<int, std::string>> m_byId;
  std::map<int, uint64_t> m_taken; // by generation
  std::unique_ptr<Prints> m_prints;
  uint64_t m_window = 0; // the trader's quote windows, as one listener
};

} // namespace day
