#pragma once
// The credit side of the trading day: the local credit-limit server on
// loopback and the station document's credit session logged on to it.
//
// Before each start of the station the area writes the credit machines, the
// server's port and the logon cipher's key word into the station's settings;
// after it, it wires the document's credit session to the credit-limit
// processor (as the program does) and tells the server the station's logon.
// The document connects the session itself once start-up is over; its
// worker is a real thread.
//
// Events ("HH:MM:SS credit <verb> ..."):
//   tick                      the server's clock moves once now
//   clock seconds=S           the clock's period (real seconds; 0 stops it)
//   limit account=A [limitincl=N] [limitexcl=N] [maxqty=N] [maxmoney=N]
//         [losslimit=N]       the server changes the account's limits
//   stop account=A            the server stops the account
//   release account=A         the server lifts the account's stop
//   silent [seconds=N]        the server sends nothing (no clock, no changes)
//                             for N seconds of the day, or until "speak"
//   speak                     the server sends again
//   expect <ledger line>      the ledger line, checked now
//   wait <ledger line>        runs until the ledger line holds (at most a
//                             minute of the day)
//
// Ledger lines ("credit <what> ..."):
//   server live|down          whether the station holds its credit server live
//   account A [limitincl=N] [limitexcl=N] [maxqty=N] [maxmoney=N]
//         [losslimit=N] [stopped=yes|no]
//                             what the station holds of the account
//   order LABEL form=live|down
//                             the form the send path's credit step took for
//                             the runner's order LABEL: the server's check,
//                             or refused because the server is down
//   messages N                account messages (images and changes, not the
//                             clock) the station took from the server: an
//                             image each time it subscribes an account the
//                             server knows (once per logon), one message per
//                             limit, stop or release of a subscribed account
//   logons N                  logons the server accepted
//
// Time. The station counts its server down after 16 ticks of its worker's
// once-a-second timer without a clock update, and the worker ticks when it
// sees the (virtual) second change. While the clock is silent or stopped the
// area paces the day: a timer on the loop at every whole second waits, in
// real time, until the worker has seen that second, so the station goes
// down on its own count of the day's seconds whatever pace the loop keeps.
// Written by hand: the station holds the server down from the 17th second
// of silence at the latest, and live again within 2 seconds of it speaking.
// A silence over 30 seconds also makes the station close the link at its
// 31st second and log on again: a second logon and the images again.
// The document also drops its credit session whenever its order-router link
// drops, and makes a new one (a new logon) 3 seconds after the link is back.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/day/DayArea.h"

namespace qel::tools {
class CreditServer;
}
namespace dov {
class CQuoteCli6;
}

namespace day {

struct DayCreditOptions {
  // The station's credit logon; empty: "<trader>_<branch>" of the document
  // and its router password, read at each start.
  std::string user;
  std::string password;
  // Key word A of the logon cipher, given to the station as its setting.
  uint32_t keyWordA = 0x6D5A3C1Bu;
  // What the server serves, in its data file's form.
  std::string data = "account ACC1 integer 106 1000000000\n"
                     "account ACC1 integer 108 1000000000\n"
                     "account ACC1 integer 107 5000\n"
                     "account ACC2 integer 106 1000000000\n"
                     "account ACC2 integer 108 1000000000\n"
                     "account ACC2 integer 107 5000\n";
  // The clock's period in real seconds.
  double clockSeconds = 0.05;
};

class DayCredit final : public DayArea {
public:
  explicit DayCredit(DayCreditOptions options = {});
  ~DayCredit() override;
  DayCredit(const DayCredit &) = delete;
  DayCredit &operator=(const DayCredit &) = delete;

  std::string Name() const override { return "credit"; }
  void BeforeStationStart(DayWorld &world) override;
  void AfterStationStart(DayWorld &world) override;
  void BeforeStationEnd(DayWorld &world) override;
  std::string Run(const DayLine &event, DayWorld &world) override;
  std::string Check(const DayLine &expected, DayWorld &world) override;
  std::vector<std::string> Secrets() const override;
  std::vector<std::string> EndOfDay(DayWorld &world) override;

  // For the runner. Whether the station holds its credit server live now:
  // the form the send path's credit step takes for an order sent now.
  bool StationHoldsServerLive(DayWorld &world) const;
  // Just before the runner sends order LABEL through the send path: the
  // area notes the form the credit step takes ("live" or "down").
  void OrderSending(const std::string &label, DayWorld &world);
  // The server (made before the station's first start).
  qel::tools::CreditServer *Server() { return m_server.get(); }

private:
  std::string CheckLine(const DayLine &line, DayWorld &world);
  std::string CheckAccount(const DayLine &line, DayWorld &world);
  std::string PublishLimits(const DayLine &event);
  // The station's quote client of the credit session; null while none runs.
  dov::CQuoteCli6 *StationClient(DayWorld &world) const;
  void AddStationUser(DayWorld &world);
  // Pacing while the clock is silent or stopped.
  void StartPacing(DayWorld &world);
  void StopPacing();
  void Pace();
  bool ClockRuns() const;

  DayCreditOptions m_options;
  std::unique_ptr<qel::tools::CreditServer> m_server;
  std::string m_user;
  std::string m_password;
  double m_clockSeconds = 0;
  bool m_silent = false;
  std::optional<int64_t> m_silentUntil; // UTC second
  std::map<std::string, std::string> m_orderForms;
  std::vector<std::string> m_faults;

  DayWorld *m_world = nullptr;
  uint64_t m_paceWindow = 0; // a window of the loop, made at the first pacing
  bool m_pacing = false;
  std::optional<int64_t> m_spokeAt; // UTC second the clock ran again
  dov::CQuoteCli6 *m_pacedClient = nullptr;
  uint32_t m_baseTicks = 0;
  int64_t m_baseSecond = 0;
};

} // namespace day
