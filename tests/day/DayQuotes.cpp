/*
 * Runs a scripted day's quote feeds: it starts two server machines for each of generations 3, 4
 * and 5 on the message loop, writes their hosts and ports into the station's settings, and plays
 * script lines against them. A quote or print event waits for the feed, subscribes the symbol,
 * publishes to both machines, then runs the loop until the station shows the new values. Security
 * notices and prints raise shared counts per watch and per generation, which the waits and the
 * ledger checks read. Servers must start before the station reads its settings, and watches are
 * placed again after each station start. Functions that return a string report success as an empty
 * one.
 */
#include "tests/day/DayQuotes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

#include "app/document/BarDoc.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "libdov/pubsub/ps5/Ps5Types.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "platform/loop/ManualLoop.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/quote4/QuoteServer4.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace day {
namespace {

constexpr const char *kQuoteLogonUser = "LSR7639";
// Two loopback addresses, indexed by machine: 0 is the primary and 1 the backup. Separate
// addresses let both machines of a generation listen on the same port number, which the station
// needs because its settings hold one port per feed.
constexpr uint32_t kQuoteAddresses[2] = {0x7F000001, 0x7F000002};
constexpr const char *kQuoteMachineWords[2] = {"primary", "backup"};
// Long enough for a machine's 30 seconds of retries and the move to the
// next, short of a trading hour.
constexpr uint64_t kQuoteFailoverMs = 180'000;
// Limit for one update to show at the station, and for one subscription to reach a machine.
constexpr uint64_t kQuoteTakeMs = 10'000;
// Every print of every exchange.
constexpr uint32_t kQuoteAllCentres = 0xC00;

// Ten significant digits hide the tail that binary arithmetic leaves: 0.1 + 0.2 is written as 0.3.
// The same text goes into published lines and into fault messages.
std::string QuoteNum(double value) {
  char text[64];
  snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// The tolerance is absolute, so values that reach the same decimal price by different arithmetic
// still match. A NaN on either side never matches.
bool SamePrice(double a, double b) { return std::fabs(a - b) < 1e-9; }

// A price of the script: refused (never clamped) when it is no price.
bool ReadQuotePrice(const DayLine &line, const std::string &key, double &out, std::string &error) {
  // False has two meanings: the key is absent and error is left as it was, or the text is
  // unreadable and error is filled. Callers must look at error after a false. In both cases out
  // keeps its value, so a default set beforehand survives.
  const std::optional<std::string> text = line.Get(key);
  if (!text)
    return false;
  const dov::NumberOr<double> read = dov::ReadPrice(*text, key);
  if (!read) {
    error = "line " + std::to_string(line.lineNumber) + ": " + read.error().Describe();
    return false;
  }
  out = *read;
  return true;
}

// Follows the same contract as ReadQuotePrice, for unsigned 32-bit counts.
bool ReadQuoteCount(const DayLine &line, const std::string &key, uint32_t &out, std::string &error) {
  const std::optional<std::string> text = line.Get(key);
  if (!text)
    return false;
  const dov::NumberOr<uint32_t> read = dov::ReadUInt32(*text, key);
  if (!read) {
    error = "line " + std::to_string(line.lineNumber) + ": " + read.error().Describe();
    return false;
  }
  out = *read;
  return true;
}

// The result indexes the per-machine arrays, so callers must rule out -1 first.
int QuoteMachineOf(const std::string &word) {
  for (int i = 0; i < 2; ++i)
    if (word == kQuoteMachineWords[i])
      return i;
  return -1;
}

// Turns the host name the station reports into a machine index. -1 means the feed names neither
// machine of the day.
int QuoteMachineAt(const std::string &host) {
  if (host == DayQuotes::kPrimary)
    return 0;
  if (host == DayQuotes::kBackup)
    return 1;
  return -1;
}

// Empty parts are dropped: "A,,B," gives A and B. After the last comma start equals the text's
// size, so the loop runs once more, finds nothing to add and stops. Empty text gives an empty
// list.
std::vector<std::string> SplitQuoteSymbols(const std::string &text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string::npos ? text.size() : comma;
    if (end > start)
      out.push_back(text.substr(start, end - start));
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  return out;
}

} // namespace

// One generation's two machines: the same port, the books they serve.
struct DayQuotes::Generation {
  int number = 0;
  // Zero means not started yet, which StartServers tests. The port outlives a killed machine, so a
  // restart listens where the station's settings already point.
  uint16_t port = 0;
  // A generation fills just one of these three arrays, chosen in StartServer. An empty pointer
  // means the machine is down.
  std::unique_ptr<qel::tools::QuoteServer> s3[2];
  std::unique_ptr<qel::tools::QuoteServer4> s4[2];
  std::unique_ptr<qel::tools::QuoteServer5> s5[2];
  // The last full update of each symbol (generations 3 and 4), served again
  // by a machine that comes back.
  std::map<std::string, std::string> book;

  // A server that reached its kill point still exists as an object until Kill drops it, so a
  // non-empty pointer alone does not mean the machine is up.
  bool Up(int machine) const { return (s3[machine] || s4[machine] || s5[machine]) && !Killed(machine); }
  // Died at its kill point.
  bool Killed(int machine) const {
    return (s3[machine] && s3[machine]->IsKilled()) || (s4[machine] && s4[machine]->IsKilled()) ||
           (s5[machine] && s5[machine]->IsKilled());
  }
  // The server takes an absolute count of published updates, hence the sum: with 7 published and
  // more = 3 the kill point is 10.
  void KillAfter(int machine, uint32_t more) {
    if (s3[machine])
      s3[machine]->SetKillAfter(s3[machine]->Published() + more);
    if (s4[machine])
      s4[machine]->SetKillAfter(s4[machine]->Published() + more);
    if (s5[machine])
      s5[machine]->SetKillAfter(s5[machine]->Published() + more);
  }
  // Destroying the server is the kill. The port and the book stay with the generation, ready for
  // StartServer to bring the machine back.
  void Kill(int machine) {
    s3[machine].reset();
    s4[machine].reset();
    s5[machine].reset();
  }
  // True when the machine took the line or is dead (killed now or before).
  bool Publish(int machine, const std::string &line, std::string &error) {
    // A dead machine counts as having taken the line, so one dead machine does not fail an update
    // meant for both.
    if (Killed(machine))
      return true;
    // Stays true when the machine has no server at all, for the same reason.
    bool taken = true;
    if (s3[machine] && !s3[machine]->Publish(line)) {
      taken = false;
      error = "not a generation-3 update: " + line;
    }
    if (s4[machine])
      taken = s4[machine]->Publish(line, error);
    if (s5[machine])
      taken = s5[machine]->Publish(line, error);
    // The line itself may have brought the machine to its kill point. The refusal then says
    // nothing about the line, so the error text is cleared and the caller finds the death through
    // Killed.
    if (!taken && Killed(machine)) {
      error.clear();
      return true;
    }
    return taken;
  }
  // A machine without a server holds no subscriptions, so waits that look for a symbol there just
  // see it as not held.
  std::vector<std::string> Subscriptions(int machine) {
    if (s3[machine])
      return s3[machine]->SessionSubscriptions();
    if (s4[machine])
      return s4[machine]->SessionSubscriptions();
    if (s5[machine])
      return s5[machine]->SessionSubscriptions();
    return {};
  }
};

// The trader's time-and-sales windows: every print the station hands on.
class DayQuotes::Prints : public dov::CTimeAndSalesClient {
public:
  explicit Prints(DayQuotes &area) : m_area(area) {}
  // The latest print of one symbol, and how many prints of it have come in since this object was
  // made. The zero defaults also stand for a symbol that has had none.
  struct Last {
    double price = 0;
    uint32_t volume = 0;
    uint64_t count = 0;
  };
  // The service calls this for each print. The price and volume are stored before the watch's
  // count goes up, so a wait that sees the new count also sees the new values.
  void OnTrade(const std::string &symbol, const dov::CTarv5Trade &trade, uint8_t, uint8_t) override {
    Last &last = prints[symbol];
    last.price = trade.Price;
    last.volume = trade.Volume;
    ++last.count;
    // A lookup that does not insert: a print for an unwatched symbol must not create an empty
    // watch, which later station starts would try to subscribe.
    auto it = m_area.m_watches.find({5, symbol});
    if (it != m_area.m_watches.end())
      ++it->second.taken;
    // The generation's total grows even when the symbol has no watch. CheckMessages compares this
    // number with the ledger.
    ++m_area.m_taken[5];
  }
  std::map<std::string, Last> prints;

private:
  DayQuotes &m_area;
};

DayQuotes::DayQuotes(std::string logonPassword)
    : m_password(std::move(logonPassword)), m_prints(std::make_unique<Prints>(*this)) {}

DayQuotes::~DayQuotes() {
  // The service was given a raw pointer to this client, so the client is taken off before it is
  // destroyed.
  if (m_prints && m_prints->GetService())
    m_prints->GetService()->RemoveClient(m_prints.get());
  m_prints.reset();
  // The servers' timers and sockets live on the loop: they go while it
  // is there.
  m_generations.clear();
  // The loop may already be gone by now, and then there is no window left to destroy.
  if (m_window != 0)
    if (plat::MessageLoop *loop = plat::GetLoop())
      loop->DestroyWindow(m_window);
}

std::string DayQuotes::QuoteAuthMessage(const std::string &branch, const std::string &trader) {
  // Stock level 1 (S), options (O) and currencies (F) over the base grant.
  return "<QuoteAuth><User Br=\"" + branch + "\" Tr=\"" + trader + "\" QF=\"0SOF\"/></QuoteAuth>";
}

// Creates the generation on first use. Each one sits behind its own pointer, so a returned
// reference stays good while other generations are added.
DayQuotes::Generation &DayQuotes::Gen(int generation) {
  auto &slot = m_generations[generation];
  if (!slot) {
    slot = std::make_unique<Generation>();
    slot->number = generation;
  }
  return *slot;
}

// Starts one machine and returns an empty string or the reason it failed. Port 0 asks for an
// ephemeral port. Any generation other than 3 or 4 is built as 5, so callers must keep the number
// within 3 to 5.
std::string DayQuotes::StartServer(int generation, int machine, uint16_t port) {
  Generation &g = Gen(generation);
  int rc = -1;
  if (generation == 3) {
    qel::tools::QuoteServerOptions options;
    options.address = kQuoteAddresses[machine];
    // The assignment also drops a server that stopped at its kill point and was still in the slot.
    // It happens before Start, so the old server is gone when the new one asks for the port.
    g.s3[machine] = std::make_unique<qel::tools::QuoteServer>(options);
    g.s3[machine]->AddUser(kQuoteLogonUser, m_password);
    rc = g.s3[machine]->Start(port);
  } else if (generation == 4) {
    qel::tools::QuoteServer4Options options;
    options.address = kQuoteAddresses[machine];
    g.s4[machine] = std::make_unique<qel::tools::QuoteServer4>(options);
    g.s4[machine]->AddUser(kQuoteLogonUser, m_password);
    rc = g.s4[machine]->Start(port);
  } else {
    qel::tools::QuoteServer5Options options;
    options.address = kQuoteAddresses[machine];
    g.s5[machine] = std::make_unique<qel::tools::QuoteServer5>(options);
    g.s5[machine]->AddUser(kQuoteLogonUser, m_password);
    rc = g.s5[machine]->Start(port);
  }
  if (rc != 0) {
    // A server that cannot listen is removed, so Up reports the machine as down and a later
    // restart may try again.
    g.Kill(machine);
    return "generation " + std::to_string(generation) + " " + kQuoteMachineWords[machine] + " cannot listen on port " +
           std::to_string(port) + " (error " + std::to_string(rc) + ")";
  }
  // Only a start on port 0 has to read back which port was given. A start on a known port leaves
  // the generation's port alone.
  if (port == 0)
    g.port = generation == 3 ? g.s3[machine]->GetPort()
                             : (generation == 4 ? g.s4[machine]->GetPort() : g.s5[machine]->GetPort());
  // The machine serves the books the other one serves.
  std::string error;
  // Each symbol has just its latest line here, so replay gives current values and not history.
  // Generation 5 lines are never put in the book, so nothing is replayed for prints.
  for (const auto &[symbol, line] : g.book)
    if (!g.Publish(machine, line, error))
      return error;
  return {};
}

std::string DayQuotes::StartServers() {
  for (int generation = 3; generation <= 5; ++generation) {
    // A generation that already has a port is left as it is, so a second station start keeps the
    // same servers, ports and books.
    if (Gen(generation).port != 0)
      continue;
    // The backup takes the primary's ephemeral port on its own address; when
    // that port is taken there, both start again on another.
    std::string error;
    for (int attempt = 0; attempt < 5; ++attempt) {
      Generation &g = Gen(generation);
      g.port = 0;
      error = StartServer(generation, 0, 0);
      // The first call stored the primary's port in g.port, and the backup is now asked to listen
      // on that same number at its own address.
      if (error.empty())
        error = StartServer(generation, 1, g.port);
      if (error.empty())
        break;
      g.Kill(0);
      g.Kill(1);
      // The port is cleared along with both machines. If it kept its value after the last attempt,
      // a later call would take the generation as started.
      g.port = 0;
    }
    if (!error.empty())
      return error;
  }
  return {};
}

// Must run before the station reads its settings: the ports are ephemeral and are known only once
// the servers listen. Servers from an earlier start are reused, and the same ports are written
// again.
void DayQuotes::BeforeStationStart(DayWorld &world) {
  const std::string error = StartServers();
  if (!error.empty())
    world.Log("quote: " + error);
  // The station's quote machines, ports, the feeds it shows and the
  // application logon it uses.
  dov::WriteIniString("Router", "QUOTE_MACHINE", kPrimary);
  dov::WriteIniString("Router", "QUOTE_MACHINE_BACKUP", kBackup);
  dov::WriteIniInt("Router", "StockQuotePortNumber", Gen(3).port);
  dov::WriteIniInt("Router", "OptionQuotePortNumber", Gen(4).port);
  dov::WriteIniInt("Router", "TimeAndSalesPortNumber", Gen(5).port);
  dov::WriteIniInt("Rir", "ShowQuotes", 1);
  dov::WriteIniInt("Rir", "ShowOptionQuotes", 1);
  dov::WriteIniInt("Rir", "ShowFXQuotes", 1);
  dov::WriteIniString("Security", "QuoteLogonUser", kQuoteLogonUser);
  dov::WriteIniString("Security", "QuoteLogonPassword", m_password);
}

// Runs after each station start. The notice window is made once and kept, but the subscriptions
// belong to the station's own objects, so each watch is placed again under its old id and its
// counts carry on across the restart.
void DayQuotes::AfterStationStart(DayWorld &world) {
  qel::CBarDoc *doc = world.Document();
  if (!doc)
    return;
  if (m_window == 0)
    m_window = world.Loop().CreateWindow(
        [this](plat::WindowId, uint32_t message, plat::WParam, plat::LParam parameter) {
          // The message parameter is the watch id that was handed to Advise together with this
          // window.
          if (message == qel::kMsgSecurityChanged)
            OnNotice(static_cast<int64_t>(parameter));
          return plat::LResult{0};
        },
        "DayQuotes");
  // The windows the trader had open come back with the station.
  qel::Securities *securities = doc->Quotes().GetSecurities();
  for (auto &[key, watch] : m_watches) {
    if (watch.generation == 5) {
      if (qel::CTimeAndSalesProcessor *service = doc->Quotes().TimeAndSales())
        service->SubscribeTrades(key.second, kQuoteAllCentres, m_prints.get());
    } else if (securities) {
      if (qel::Security *security = securities->FindOrAdd(key.second, "QEL", watch.kind, false))
        security->Advise(m_window, watch.id);
    }
  }
}

// Takes the print client off while the station's service still exists. The watches stay in
// m_watches, from which AfterStationStart subscribes the client again.
void DayQuotes::BeforeStationEnd(DayWorld &) {
  if (m_prints->GetService())
    m_prints->GetService()->RemoveClient(m_prints.get());
}

// An id without a watch is ignored. Otherwise one notice raises two counts: the watch's, which
// Publish waits on, and the generation's, which CheckMessages compares.
void DayQuotes::OnNotice(int64_t id) {
  auto it = m_byId.find(id);
  if (it == m_byId.end())
    return;
  ++m_watches[it->second].taken;
  ++m_taken[it->second.first];
}

// The host is handed out even when the feed is not connected, so messages can name the last
// machine. With the station down the result is false and the machine argument is not touched.
bool DayQuotes::StationConnected(DayWorld &world, int generation, std::string *machine) {
  qel::CBarDoc *doc = world.Document();
  if (!doc)
    return false;
  qel::QuoteProcessorsModule &quotes = doc->Quotes();
  bool connected = false;
  std::string host;
  if (generation == 3 && quotes.Stock()) {
    connected = quotes.Stock()->IsConnected();
    host = quotes.Stock()->GetQuoteMachine();
  } else if (generation == 4 && quotes.Option()) {
    connected = quotes.Option()->IsConnected();
    host = quotes.Option()->GetQuoteMachine();
  } else if (generation == 5 && quotes.TimeAndSales()) {
    connected = quotes.TimeAndSales()->IsConnected();
    host = quotes.TimeAndSales()->GetQuoteMachine();
  }
  if (machine)
    *machine = host;
  return connected;
}

// Runs the loop until the feed connects. The long failover limit is used because the station may
// still be retrying one machine before it moves to the other. A station that is down is reported
// at once, without that wait.
std::string DayQuotes::WaitConnected(DayWorld &world, int generation) {
  if (!world.Document())
    return "the station is down";
  if (world.RunUntil([&] { return StationConnected(world, generation); }, kQuoteFailoverMs))
    return {};
  std::string machine;
  StationConnected(world, generation, &machine);
  return "the station's generation-" + std::to_string(generation) + " feed is not connected (machine '" + machine +
         "')";
}

// The text before and after the symbol makes the match exact: looking for AB searches for ": AB,",
// which is not found in ": ABC,".
bool DayQuotes::HeldAt(int generation, int machine, const std::string &symbol) {
  for (const std::string &s : Gen(generation).Subscriptions(machine))
    if (s.find(": " + symbol + ",") != std::string::npos)
      return true;
  return false;
}

// Subscribes a symbol the first time it is used in a generation. Every call then waits until the
// machine the feed is on holds the subscription, because an update published earlier might not
// reach the station.
std::string DayQuotes::WatchSymbol(DayWorld &world, int generation, int kind, const std::string &symbol) {
  const std::pair<int, std::string> key{generation, symbol};
  if (!m_watches.count(key)) {
    Watch &watch = m_watches[key];
    watch.generation = generation;
    watch.kind = kind;
    // The new entry is already counted, so ids start at 1. Nothing here erases a watch, so an id
    // is not given out twice.
    watch.id = static_cast<int64_t>(m_watches.size());
    m_byId[watch.id] = key;
    // Used without a null test: the events that lead here have passed the check in Run that the
    // station is up.
    qel::CBarDoc *doc = world.Document();
    if (generation == 5) {
      if (!doc->Quotes().TimeAndSales())
        return "the station has no time-and-sales service";
      const int rc = doc->Quotes().TimeAndSales()->SubscribeTrades(symbol, kQuoteAllCentres, m_prints.get());
      if (rc != 0)
        return "the station refused prints of " + symbol + " (" + std::to_string(rc) + ")";
    } else {
      qel::Security *security = doc->Quotes().GetSecurities()->FindOrAdd(symbol, "QEL", kind, false);
      if (!security)
        return "the station has no security for " + symbol;
      security->Advise(m_window, watch.id);
    }
  }
  std::string machine;
  StationConnected(world, generation, &machine);
  // The index is fixed before the wait, so the wait looks at this one machine even if the feed
  // moves meanwhile.
  const int at = QuoteMachineAt(machine);
  if (at < 0)
    return "the station's feed is on no machine of the day ('" + machine + "')";
  if (!world.RunUntil([&] { return HeldAt(generation, at, symbol); }, kQuoteTakeMs))
    return "the " + std::string(kQuoteMachineWords[at]) + " machine of generation " + std::to_string(generation) +
           " never held " + symbol + " for the station";
  return {};
}

// May return null, which callers must handle: the wait in Publish reads it as not there yet,
// CheckQuote as a fault.
qel::Security *DayQuotes::StationSecurity(DayWorld &world, const std::string &symbol, int kind) {
  qel::CBarDoc *doc = world.Document();
  if (!doc || !doc->Quotes().GetSecurities())
    return nullptr;
  return doc->Quotes().GetSecurities()->Find(symbol, kind);
}

// Sends one line to both machines and waits until the station shows the wanted values. The symbol
// must already be watched, since the wait depends on the watch's count.
std::string DayQuotes::Publish(DayWorld &world, int generation, const std::string &symbol, const std::string &line,
                               const std::map<std::string, double> &want) {
  Generation &g = Gen(generation);
  const Watch &watch = m_watches[{generation, symbol}];
  // Read before sending. Without it, publishing the same prices twice would pass the second time
  // on the old values, whether or not the station took the update.
  const uint64_t before = watch.taken;
  // Recorded before sending, so a machine that starts later is given this line too.
  if (generation != 5)
    g.book[symbol] = line;
  // Both machines get each line, so the one the station is not using has the same book if the feed
  // moves there.
  for (int machine = 0; machine < 2; ++machine) {
    std::string error;
    if (!g.Publish(machine, line, error))
      return error;
  }
  // A machine that died at its kill point: the feed moves as after a kill.
  for (int machine = 0; machine < 2; ++machine) {
    if (!g.Killed(machine))
      continue;
    world.Log("quote: generation " + std::to_string(generation) + " " + kQuoteMachineWords[machine] +
              " machine died at its kill point");
    // Drops the dead server first, so that Up and Subscriptions treat the machine as down.
    // Failover returns at once if the feed was not on it.
    g.Kill(machine);
    if (std::string moved = Failover(world, generation, machine); !moved.empty())
      return moved;
  }
  // Evaluated again and again as the loop runs. Both conditions are needed: a notice newer than
  // the send, and values equal to those sent.
  const auto holds = [&] {
    if (watch.taken <= before)
      return false;
    if (generation == 5) {
      const Prints::Last &last = m_prints->prints[symbol];
      // The volume travels through the map as a double, which holds every 32-bit count exactly, so
      // the cast back loses nothing.
      return SamePrice(last.price, want.at("price")) && last.volume == static_cast<uint32_t>(want.at("volume"));
    }
    qel::Security *security = StationSecurity(world, symbol, watch.kind);
    if (!security)
      return false;
    // Only fields in want are compared. Any name other than bid, ask or last is read as the bid
    // size.
    for (const auto &[field, value] : want) {
      const double held = field == "bid"    ? security->GetBid()
                          : field == "ask"  ? security->GetAsk()
                          : field == "last" ? security->GetLast()
                                            : security->GetBidSize();
      if (!SamePrice(held, value))
        return false;
    }
    return true;
  };
  if (!world.RunUntil(holds, kQuoteTakeMs))
    return "the station did not take: " + line;
  return {};
}

// Plays one stock, option or currency update. The order matters: the feed must be connected before
// the symbol is subscribed, and the subscription held before the line is published.
std::string DayQuotes::RunQuote(const DayLine &event, DayWorld &world, int generation, int kind) {
  if (event.words.size() != 1)
    return "line " + std::to_string(event.lineNumber) + ": one symbol expected";
  const std::string &symbol = event.words[0];
  std::map<std::string, double> want;
  std::string error;
  for (const char *key : {"bid", "ask", "last", "size"}) {
    double value = 0;
    if (ReadQuotePrice(event, key, value, error))
      want[key] = value;
    if (!error.empty())
      return error;
  }
  // Both record forms below always write a bid and an ask, so neither may be missing. The last
  // price and size are optional.
  if (!want.count("bid") || !want.count("ask"))
    return "line " + std::to_string(event.lineNumber) + ": bid= and ask= expected";
  if (std::string wait = WaitConnected(world, generation); !wait.empty())
    return wait;
  if (std::string watched = WatchSymbol(world, generation, kind, symbol); !watched.empty())
    return watched;
  std::string line;
  if (generation == 3) {
    // With bid=10, ask=10.02 and last=10.01, symbol ABC gives "ABC={vBp=10|vAp=10.02|vLp=10.01|}".
    line = symbol + "={vBp=" + QuoteNum(want["bid"]) + "|vAp=" + QuoteNum(want["ask"]) + "|";
    if (want.count("last"))
      line += "vLp=" + QuoteNum(want["last"]) + "|";
    // One size is written for both sides. Publish later compares it with the bid size alone.
    if (want.count("size"))
      line += "vBz=" + QuoteNum(want["size"]) + "|vAz=" + QuoteNum(want["size"]) + "|";
    // The day's figures the strategies follow; the update itself is what
    // tells the station has taken them.
    for (const auto &[key, field] : {std::pair<const char *, const char *>{"vwap", "vWap"}, {"open", "vOp"}}) {
      double value = 0;
      if (ReadQuotePrice(event, key, value, error))
        line += std::string(field) + "=" + QuoteNum(value) + "|";
      if (!error.empty())
        return error;
    }
    for (const auto &[key, field] : {std::pair<const char *, const char *>{"volume", "VWv"}, {"time", "vLt"}}) {
      uint32_t value = 0;
      if (ReadQuoteCount(event, key, value, error)) {
        // The reader accepts any unsigned 32-bit number, but the field ends at the signed maximum:
        // 2147483647 passes and 2147483648 is refused.
        if (value > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
          return "line " + std::to_string(event.lineNumber) + ": " + key + "= is past the field's range";
        line += std::string(field) + "=" + std::to_string(value) + "|";
      }
      if (!error.empty())
        return error;
    }
    line += "}";
  } else {
    // Option records carry no quote size.
    want.erase("size");
    // With bid=1.2, ask=1.3 and last=1.25, symbol ABC gives "ABC|104=1.3|106=1.2|111=1.25".
    // Options and currencies share this form.
    line = symbol + "|104=" + QuoteNum(want["ask"]) + "|106=" + QuoteNum(want["bid"]);
    if (want.count("last"))
      line += "|111=" + QuoteNum(want["last"]);
  }
  return Publish(world, generation, symbol, line, want);
}

// Sends a ready-made line to both machines and returns without waiting for the station or checking
// values. The range test comes first because Gen would create an entry for any number.
std::string DayQuotes::PublishLine(int generation, const std::string &symbol, const std::string &line) {
  if (generation < 3 || generation > 5)
    return "no generation " + std::to_string(generation);
  Generation &g = Gen(generation);
  if (generation != 5)
    g.book[symbol] = line;
  for (int machine = 0; machine < 2; ++machine) {
    std::string error;
    if (!g.Publish(machine, line, error))
      return error;
  }
  return {};
}

// Loads the file into each generation-5 machine that is up at the time of the call, and one is
// enough for success. StartServer does not repeat the load for a machine started later.
std::string DayQuotes::LoadHistoryFile(const std::string &path) {
  Generation &g = Gen(5);
  int machines = 0;
  for (int machine = 0; machine < 2; ++machine) {
    if (!g.s5[machine] || g.Killed(machine))
      continue;
    std::string error;
    if (g.s5[machine]->LoadHistoryFile(path, error) < 0)
      return std::string(kQuoteMachineWords[machine]) + ": " + error;
    ++machines;
  }
  return machines > 0 ? std::string() : "no generation-5 machine is up";
}

// Turns one script line into a run of quote updates that take the symbols in turn. A count of 0
// sends nothing and succeeds.
std::string DayQuotes::RunStream(const DayLine &event, DayWorld &world) {
  if (event.words.size() != 2 || (event.words[0] != "stock" && event.words[0] != "option"))
    return "line " + std::to_string(event.lineNumber) + ": stream stock|option SYM,SYM... expected";
  const bool stock = event.words[0] == "stock";
  const std::vector<std::string> symbols = SplitQuoteSymbols(event.words[1]);
  uint32_t count = 0;
  double from = 0, step = 0.01;
  std::string error;
  // An empty error after a failed read means the key was missing, so the general message is used.
  // Otherwise the reader's own message is kept.
  if (!ReadQuoteCount(event, "count", count, error) || !ReadQuotePrice(event, "from", from, error) || symbols.empty()) {
    if (error.empty())
      error = "line " + std::to_string(event.lineNumber) + ": symbols, count= and from= expected";
    return error;
  }
  // The step is optional: when it is absent the 0.01 set above stays.
  ReadQuotePrice(event, "step", step, error);
  if (!error.empty())
    return error;
  for (uint32_t i = 0; i < count; ++i) {
    DayLine one;
    // Keeps the stream's own line number, so a fault in any update points at the script line that
    // caused it.
    one.lineNumber = event.lineNumber;
    one.words = {symbols[i % symbols.size()]};
    // Computed from the index and not by repeated adding, so rounding does not build up. With
    // from=10, step=0.01 and symbols A,B: A gets last 10, bid 9.99 and ask 10.01, then B gets last
    // 10.01, then A gets 10.02.
    const double last = from + step * i;
    one.named = {{"bid", QuoteNum(last - step)}, {"ask", QuoteNum(last + step)}, {"last", QuoteNum(last)}};
    // RunQuote returns only after the station has taken the update, so updates go out one at a
    // time and the first failure ends the stream.
    if (std::string ran = RunQuote(one, world, stock ? 3 : 4, stock ? qel::kKindStock : qel::kKindOption); !ran.empty())
      return "update " + std::to_string(i + 1) + " of " + std::to_string(count) + ": " + ran;
  }
  return {};
}

std::string DayQuotes::RunPrint(const DayLine &event, DayWorld &world) {
  if (event.words.size() != 1)
    return "line " + std::to_string(event.lineNumber) + ": one symbol expected";
  const std::string &symbol = event.words[0];
  double price = 0;
  uint32_t volume = 0;
  std::string error;
  if (!ReadQuotePrice(event, "price", price, error) || !ReadQuoteCount(event, "volume", volume, error))
    return error.empty() ? "line " + std::to_string(event.lineNumber) + ": price= and volume= expected" : error;
  // The exchange letter is optional and falls back to N.
  const std::string centre = event.Get("center").value_or("N");
  if (centre.size() != 1)
    return "line " + std::to_string(event.lineNumber) + ": center= is one letter";
  if (std::string wait = WaitConnected(world, 5); !wait.empty())
    return wait;
  // The kind is 0 because a generation-5 watch subscribes by symbol alone and never looks up a
  // security.
  if (std::string watched = WatchSymbol(world, 5, 0, symbol); !watched.empty())
    return watched;
  const std::string line =
      "trade " + symbol + " center=" + centre + " price=" + QuoteNum(price) + " volume=" + std::to_string(volume);
  return Publish(world, 5, symbol, line, {{"price", price}, {"volume", static_cast<double>(volume)}});
}

// Waits for the feed to leave a killed machine. If the station is down or its feed was on the
// other machine, there is nothing to wait for and the result is success.
std::string DayQuotes::Failover(DayWorld &world, int generation, int killed) {
  std::string machine;
  StationConnected(world, generation, &machine);
  if (!world.Document() || QuoteMachineAt(machine) != killed)
    return {};
  // Swaps the two indexes: 0 gives 1 and 1 gives 0.
  const int other = 1 - killed;
  const auto moved = [&] {
    std::string now;
    if (!StationConnected(world, generation, &now) || QuoteMachineAt(now) != other)
      return false;
    // Being connected is not enough: each symbol watched in this generation must be held at the
    // new machine, or later updates for it would not arrive.
    for (const auto &[key, watch] : m_watches)
      if (key.first == generation && !HeldAt(generation, other, key.second))
        return false;
    return true;
  };
  if (world.RunUntil(moved, kQuoteFailoverMs))
    return {};
  StationConnected(world, generation, &machine);
  return "the generation-" + std::to_string(generation) + " feed did not move to the " + kQuoteMachineWords[other] +
         " machine with its subscriptions (now on '" + machine + "')";
}

// Plays one script event. Checks, kills and restarts are handled first because they can run with
// the station down, while the quote and print events need its document.
std::string DayQuotes::Run(const DayLine &event, DayWorld &world) {
  if (event.verb == "expect") {
    if (event.words.empty())
      return "line " + std::to_string(event.lineNumber) + ": expect what?";
    // The copy becomes an ordinary ledger line: "expect stock ABC bid=10" turns into verb stock
    // with the single word ABC, and the named values stay.
    DayLine ledger = event;
    ledger.at = -1;
    ledger.verb = event.words[0];
    ledger.words.erase(ledger.words.begin());
    return Check(ledger, world);
  }
  if (event.verb == "kill" || event.verb == "restart") {
    // A wrong number of words gives -1 as well, so both mistakes end in the same usage message
    // below.
    const int machine = event.words.size() == 1 ? QuoteMachineOf(event.words[0]) : -1;
    uint32_t generation = 0;
    std::string error;
    if (machine < 0 || !ReadQuoteCount(event, "gen", generation, error) || generation < 3 || generation > 5)
      return error.empty()
                 ? "line " + std::to_string(event.lineNumber) + ": " + event.verb + " primary|backup gen=3|4|5 expected"
                 : error;
    const int g = static_cast<int>(generation);
    if (event.verb == "restart") {
      if (Gen(g).Up(machine))
        return std::string("the ") + kQuoteMachineWords[machine] + " machine of generation " + std::to_string(g) +
               " is up already";
      // Starts on the generation's old port, the one in the station's settings, and replays the
      // book.
      return StartServer(g, machine, Gen(g).port);
    }
    if (event.Get("after")) {
      // Killed at a point: when it is given its next update after these.
      uint32_t after = 0;
      if (!ReadQuoteCount(event, "after", after, error) || !Gen(g).Up(machine))
        return error.empty() ? std::string("the ") + kQuoteMachineWords[machine] + " machine is down" : error;
      // Only arms the kill and returns. The death comes during a later publish, where Publish
      // notices it and waits for the feed to move.
      Gen(g).KillAfter(machine, after);
      return {};
    }
    world.Log("quote: generation " + std::to_string(g) + " " + kQuoteMachineWords[machine] + " machine killed");
    Gen(g).Kill(machine);
    return Failover(world, g, machine);
  }
  if (!world.Document())
    return "the station is down";
  if (event.verb == "stock")
    return RunQuote(event, world, 3, qel::kKindStock);
  if (event.verb == "option")
    return RunQuote(event, world, 4, qel::kKindOption);
  // Currencies use the generation-4 feed and record form as options do. Only the security kind
  // differs.
  if (event.verb == "fx")
    return RunQuote(event, world, 4, qel::kKindCurrency);
  if (event.verb == "print")
    return RunPrint(event, world);
  if (event.verb == "stream")
    return RunStream(event, world);
  return "line " + std::to_string(event.lineNumber) + ": no quote event '" + event.verb + "'";
}

// Compares what the station holds right now, without running the loop. Only fields named on the
// ledger line count, and all that differ are reported together, as in "quote stock ABC: bid 10.01,
// ledger 10".
std::string DayQuotes::CheckQuote(const DayLine &expected, DayWorld &world, int kind) {
  if (expected.words.size() != 1)
    return "line " + std::to_string(expected.lineNumber) + ": one symbol expected";
  const std::string &symbol = expected.words[0];
  qel::Security *security = StationSecurity(world, symbol, kind);
  if (!security)
    return "quote " + expected.verb + " " + symbol + ": the station holds no such security";
  std::string out;
  for (const char *key : {"bid", "ask", "last", "size"}) {
    double want = 0;
    std::string error;
    // No error here means that the ledger line does not name this field, so it is skipped.
    if (!ReadQuotePrice(expected, key, want, error)) {
      if (!error.empty())
        return error;
      continue;
    }
    const std::string field = key;
    const double held = field == "bid"    ? security->GetBid()
                        : field == "ask"  ? security->GetAsk()
                        : field == "last" ? security->GetLast()
                                          : security->GetBidSize();
    if (!SamePrice(held, want))
      out += (out.empty() ? "" : "; ") + field + " " + QuoteNum(held) + ", ledger " + QuoteNum(want);
  }
  return out.empty() ? out : "quote " + expected.verb + " " + symbol + ": " + out;
}

std::string DayQuotes::CheckPrint(const DayLine &expected, DayWorld &) {
  if (expected.words.size() != 1)
    return "line " + std::to_string(expected.lineNumber) + ": one symbol expected";
  const std::string &symbol = expected.words[0];
  const auto it = m_prints->prints.find(symbol);
  // A symbol that never printed is compared as zeros, so a ledger line with count=0 passes for it.
  const Prints::Last last = it == m_prints->prints.end() ? Prints::Last{} : it->second;
  std::string out, error;
  double price = 0;
  uint32_t number = 0;
  if (ReadQuotePrice(expected, "price", price, error) && !SamePrice(price, last.price))
    out += "price " + QuoteNum(last.price) + ", ledger " + QuoteNum(price) + "; ";
  if (ReadQuoteCount(expected, "volume", number, error) && number != last.volume)
    out += "volume " + std::to_string(last.volume) + ", ledger " + std::to_string(number) + "; ";
  if (ReadQuoteCount(expected, "count", number, error) && number != last.count)
    out += "count " + std::to_string(last.count) + ", ledger " + std::to_string(number) + "; ";
  // Tested after all three reads, so an unreadable value is reported in place of any differences
  // found.
  if (!error.empty())
    return error;
  if (out.empty())
    return out;
  // Each difference was added with "; " after it, so the last two characters are cut.
  out.resize(out.size() - 2);
  return "quote print " + symbol + ": " + out;
}

// Checks that the feed is on the named machine and that each listed symbol is held there. The two
// tests are independent, so one answer can report both a wrong machine and missing symbols. With
// no symbols only the machine is checked.
std::string DayQuotes::CheckSubscriptions(const DayLine &expected, DayWorld &world) {
  uint32_t generation = 0;
  std::string error;
  const int machine = QuoteMachineOf(expected.Get("machine").value_or(""));
  if (!ReadQuoteCount(expected, "gen", generation, error) || generation < 3 || generation > 5 || machine < 0)
    return error.empty() ? "line " + std::to_string(expected.lineNumber) +
                               ": subscriptions gen=3|4|5 machine=primary|backup expected"
                         : error;
  const int g = static_cast<int>(generation);
  std::string host;
  const bool connected = StationConnected(world, g, &host);
  std::string out;
  if (!connected || QuoteMachineAt(host) != machine)
    out = std::string("feed ") + (connected ? "on '" : "not connected, last '") + host + "', ledger " +
          kQuoteMachineWords[machine];
  for (const std::string &symbol : expected.words)
    if (!HeldAt(g, machine, symbol))
      out += (out.empty() ? "" : "; ") + symbol + " not held";
  return out.empty() ? out : "quote subscriptions gen=" + std::to_string(g) + ": " + out;
}

// The total must match exactly, so an extra notice is a fault just as a lost one is. Nothing here
// resets the totals when the station restarts, so the ledger counts from the start of the day.
std::string DayQuotes::CheckMessages(const DayLine &expected) {
  uint32_t generation = 0, count = 0;
  std::string error;
  if (!ReadQuoteCount(expected, "gen", generation, error) || !ReadQuoteCount(expected, "count", count, error))
    return error.empty() ? "line " + std::to_string(expected.lineNumber) + ": messages gen=G count=N expected" : error;
  const uint64_t taken = m_taken[static_cast<int>(generation)];
  if (taken == count)
    return {};
  // The taking by symbol, to find where the station and the ledger part.
  std::string bySymbol;
  // Only watched symbols are listed. In generation 5 the total also counts prints of unwatched
  // symbols, so the list may add up to less than the total.
  for (const auto &[key, watch] : m_watches)
    if (key.first == static_cast<int>(generation))
      bySymbol += (bySymbol.empty() ? "" : ", ") + key.second + " " + std::to_string(watch.taken);
  return "quote messages gen=" + std::to_string(generation) + ": the station took " + std::to_string(taken) +
         ", ledger " + std::to_string(count) + " (" + bySymbol + ")";
}

// Checks at the close that every watched symbol is still held by the machine its feed is on. A
// station that is already down gives no faults.
std::vector<std::string> DayQuotes::EndOfDay(DayWorld &world) {
  std::vector<std::string> faults;
  if (!world.Document())
    return faults;
  for (int generation = 3; generation <= 5; ++generation) {
    std::string host;
    const bool connected = StationConnected(world, generation, &host);
    const int at = QuoteMachineAt(host);
    for (const auto &[key, watch] : m_watches) {
      if (key.first != generation)
        continue;
      // Sits inside the loop over watches, so a feed that is down is a fault only if something was
      // watched on it. The break keeps it to one fault per generation.
      if (!connected || at < 0) {
        faults.push_back("quote: the generation-" + std::to_string(generation) + " feed is down at the close");
        break;
      }
      if (!HeldAt(generation, at, key.second))
        faults.push_back("quote: " + key.second + " is not held for the station at the " + kQuoteMachineWords[at] +
                         " machine of generation " + std::to_string(generation));
    }
  }
  return faults;
}

// The ledger side of Run: it picks the check by verb and changes nothing at the servers. Run comes
// here too for "expect" events, after moving the first word into the verb.
std::string DayQuotes::Check(const DayLine &expected, DayWorld &world) {
  if (expected.verb == "stock")
    return CheckQuote(expected, world, qel::kKindStock);
  if (expected.verb == "option")
    return CheckQuote(expected, world, qel::kKindOption);
  if (expected.verb == "fx")
    return CheckQuote(expected, world, qel::kKindCurrency);
  if (expected.verb == "print")
    return CheckPrint(expected, world);
  if (expected.verb == "subscriptions")
    return CheckSubscriptions(expected, world);
  if (expected.verb == "messages")
    return CheckMessages(expected);
  return "line " + std::to_string(expected.lineNumber) + ": no quote ledger line '" + expected.verb + "'";
}

} // namespace day
