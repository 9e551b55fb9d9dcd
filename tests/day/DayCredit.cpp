/*
 * Runs a local credit-limit server for a scripted trading day, points the station at it and
 * compares what the station holds with the ledger. The server is made at the first station start
 * and kept over later ones, so its limits, stops and counts outlast a restart. Run turns events
 * into server calls and Check reads the station's document; both return an empty string for
 * success. While the server's clock is silent or stopped, a loop timer calls Pace, which waits for
 * the credit worker thread to count the same seconds. EndOfDay reports gathered faults and must
 * run while the world exists.
 */
#include "tests/day/DayCredit.h"

#include <fmt/printf.h>

#include <chrono>
#include <thread>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CreditSessionModule.h"
#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/QuoteCli6.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/settings/SessionKeys.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "tools/peers/credit/CreditServer.h"

namespace day {
namespace {

// The account values the day names, with their codes in the server's record.
struct LimitField {
  const char *key;
  int code;
  // Reads the same value back from the station's copy of the account, so a limit that was
  // published under the code can be checked under the same key.
  int64_t (*read)(const dov::CTarv6Account &);
};
// PublishLimits looks up the code here and CheckAccount the reader, so a new limit needs just one
// row to be both settable and checkable.
const LimitField kLimitFields[] = {
    {"limitincl", 106, dov::tarv6read::GetMarginLimitInclOpen},
    {"limitexcl", 108, dov::tarv6read::GetMarginLimitExclOpen},
    {"maxqty", 107, dov::tarv6read::GetMaxOrderQuantity},
    {"maxmoney", 109, dov::tarv6read::GetMaxOrderMoney},
    {"losslimit", 112, dov::tarv6read::GetDailyLossLimit},
};

// Both timers belong to the one pacer window, whose handler tells them apart by these ids, so they
// must differ.
constexpr uintptr_t kAlignTimer = 1;
constexpr uintptr_t kPaceTimer = 2;
// Real time the pacer waits for the credit worker to see one second.
constexpr auto kWorkerWait = std::chrono::seconds(10);
// Seconds the pacer goes on after the clock runs again, at most.
constexpr int64_t kPaceAfterSpeech = 60;

// This is the day's virtual time. Waits for the worker thread use steady_clock and real sleeps
// instead.
int64_t UtcSecond() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

// Milliseconds to the next whole second of UTC.
uint32_t MsToNextSecond() {
  // The file time counts units of 100 ns, so dividing by 10'000 gives milliseconds. At 250 ms into
  // a second the result is 750; exactly on a second it is 1000, so the timer is not set with a
  // delay of zero.
  const uint64_t ms = static_cast<uint64_t>(plat::GetSystemTimeAsFileTime()) / 10'000 % 1000;
  return static_cast<uint32_t>(1000 - ms);
}

// An "expect" event as the ledger line it carries.
DayLine AsLedgerLine(const DayLine &event) {
  // "expect server live" becomes verb "server" with the word "live". A line that already starts
  // with its ledger verb passes unchanged, which lets Check take both forms.
  DayLine line = event;
  if ((line.verb != "expect" && line.verb != "wait") || line.words.empty())
    return line;
  line.verb = line.words.front();
  line.words.erase(line.words.begin());
  return line;
}

// Leaves out untouched when the text does not read as a number, so callers must test the result
// before they use the value.
bool ReadWhole(const std::string &text, const char *field, int64_t &out) {
  const dov::NumberOr<int64_t> read = dov::ReadInt64(text, field);
  if (!read)
    return false;
  out = *read;
  return true;
}

} // namespace

// The clock's period is read from m_options because the parameter has been moved from by then.
// This relies on m_options being declared before m_clockSeconds in the class.
DayCredit::DayCredit(DayCreditOptions options)
    : m_options(std::move(options)), m_clockSeconds(m_options.clockSeconds) {}

// The world may be gone: the pacer's window goes at the end of the day.
DayCredit::~DayCredit() {
  if (m_server)
    m_server->Stop();
}

// ---- the station's life ---------------------------------------------------------

void DayCredit::BeforeStationStart(DayWorld &world) {
  m_world = &world;
  const dov::CreditLogonConstants defaults;
  // Only key word A differs from the defaults. The same value goes into the station's settings
  // below, since both ends must use one key word for the logon to be understood.
  const dov::CreditLogonConstants constants{defaults.start, defaults.fixed_prefix, m_options.keyWordA};
  // A restart of the station skips this block: a new server would lose the published limits, the
  // stops and the logon count that the ledger goes on checking.
  if (!m_server) {
    m_server = std::make_unique<qel::tools::CreditServer>(
        qel::tools::CreditServerOptions{constants, dov::MakeDateKeyWordNow()});
    qel::tools::CreditServerData data;
    std::string error;
    // A failed read or start does not end the day here; it is kept as a fault that EndOfDay
    // returns.
    if (!qel::tools::ReadCreditServerData(m_options.data, data, error))
      m_faults.push_back("credit: the server's data does not read: " + error);
    // Set after the read, so the area's own period holds whatever the read left in this field.
    data.clock_seconds = m_clockSeconds;
    m_server->SetData(std::move(data));
    // Port 0 asks for no particular port, so the actual one is taken from GetPort afterwards and
    // written to the settings below.
    if (const int rc = m_server->Start(0); rc != 0)
      m_faults.push_back("credit: the server cannot listen (error " + std::to_string(rc) + ")");
    world.Log(fmt::sprintf("credit: server on 127.0.0.1:%u", m_server->GetPort()));
  }
  for (const char *key : {"PRIMARY_CREDITLIMIT_MACHINE", "BACKUP_CREDITLIMIT_MACHINE", "TERTIARY_CREDITLIMIT_MACHINE"})
    dov::WriteIniString("Router", key, "127.0.0.1");
  dov::WriteIniInt(qel::kCreditPortSection, qel::kCreditPortKey, m_server->GetPort());
  dov::WriteIniString(dov::kSecuritySection, dov::kCreditLogonKeyWordAKey,
                      fmt::sprintf("0x%08X", constants.key_word_a));
}

void DayCredit::AfterStationStart(DayWorld &world) {
  m_world = &world;
  qel::CBarDoc *doc = world.Document();
  if (!doc)
    return;
  // As the program does: the session is the credit-limit processor, which
  // the document connects once start-up is over.
  doc->Side().UseCreditLimitProcessor();
  // Has to wait for the document, because the default logon name and password come from its
  // session and router.
  AddStationUser(world);
  if (!doc->Settings().primaryCreditLimitMachine.empty())
    return;
  // The credit machines are read by the document's Init; a document started
  // without it gets the same processor on the area's server.
  world.Log("credit: the document has no credit machine; its processor logs on to 127.0.0.1");
  doc->Credit().SetFactory([doc]() -> std::unique_ptr<qel::CreditLimitSession> {
    qel::CreditProcessorSetup setup;
    setup.primaryHost = "127.0.0.1";
    setup.traderId = doc->Session().GetTraderName();
    setup.branch = doc->Session().GetBranch();
    // Handed over as a function, so the router's password is read when the processor asks for it
    // and not when the setup is filled in.
    setup.password = [doc] { return doc->Router().GetPassword(); };
    setup.makeClient = qel::MakeStationCreditClient;
    return std::make_unique<qel::CCreditLimitProcessor>(std::move(setup));
  });
}

// Pace tells sessions apart by the client's address alone. Without the reset, a new client placed
// at the old address would be measured against the old session's tick count.
void DayCredit::BeforeStationEnd(DayWorld &world) {
  // The pacer follows the next document's session from its first tick.
  m_pacedClient = nullptr;
  (void)world;
}

// Called after each station start and again before each event, so a changed trader, branch or
// password reaches the server. With no options set, trader "TR1" and branch "AB" give the user
// "TR1_AB". An unchanged pair is not added again.
void DayCredit::AddStationUser(DayWorld &world) {
  qel::CBarDoc *doc = world.Document();
  if (!m_server || !doc)
    return;
  const std::string user =
      !m_options.user.empty() ? m_options.user : doc->Session().GetTraderName() + "_" + doc->Session().GetBranch();
  const std::string password = !m_options.password.empty() ? m_options.password : doc->Router().GetPassword();
  if (user == m_user && password == m_password)
    return;
  m_user = user;
  m_password = password;
  m_server->AddUser(user, password);
}

// ---- events ------------------------------------------------------------------------

std::string DayCredit::Run(const DayLine &event, DayWorld &world) {
  m_world = &world;
  if (!m_server)
    return "the credit server is not made yet (the station has not started)";
  AddStationUser(world);
  const std::string &verb = event.verb;
  if (verb == "expect")
    return Check(event, world);
  if (verb == "wait") {
    // Runs until the station holds what the ledger line says: the server's
    // records reach the station on the credit worker, in real time.
    std::string difference;
    const bool reached = world.RunUntil(
        [&] {
          difference = Check(event, world);
          // The loop's time can run much faster than real time. This short real sleep gives the
          // worker thread a chance to take the server's records before the virtual minute is used
          // up.
          if (!difference.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return difference.empty();
        },
        60'000);
    // On a timeout the text of the last failed check is returned, so the message names what still
    // differed.
    return reached ? std::string() : difference;
  }
  if (verb == "tick") {
    // A single tick leaves m_clockSeconds alone. With the period at 0 the clock still counts as
    // stopped, and the pacer goes on counting towards the next loss of the server.
    m_server->TickClock();
    return {};
  }
  if (verb == "clock") {
    const std::optional<std::string> text = event.Get("seconds");
    // Read as a decimal, since periods such as 0.05 are usual. The zero used for a missing text is
    // not accepted as a value: the test for text below rejects it.
    const dov::NumberOr<double> seconds = text ? dov::ReadPrice(*text, "clock seconds") : dov::NumberOr<double>(0, 0);
    if (!text || !seconds || *seconds < 0 || *seconds > 3600)
      return "clock needs seconds=S, 0 to 3600";
    m_clockSeconds = *seconds;
    m_server->SetClockSeconds(m_clockSeconds);
    // A positive period does not stop the pacer here; Pace ends it once the station is live again.
    if (!ClockRuns())
      StartPacing(world);
    return {};
  }
  if (verb == "limit")
    return PublishLimits(event);
  if (verb == "stop" || verb == "release") {
    const std::optional<std::string> account = event.Get("account");
    if (!account || account->empty())
      return verb + " needs account=NAME";
    m_server->StopAccount(*account, verb == "stop");
    return {};
  }
  if (verb == "silent") {
    // A plain "silent" during a timed silence drops the earlier deadline, so it lasts until
    // "speak".
    m_silentUntil.reset();
    if (const std::optional<std::string> text = event.Get("seconds")) {
      int64_t seconds = 0;
      if (!ReadWhole(*text, "silent seconds", seconds) || seconds < 1 || seconds > 3600)
        return "silent takes seconds=N, 1 to 3600";
      // Pace is what ends the silence. Starting at second 100 with seconds=20, it lets the server
      // speak at the first pass that sees second 120 or later.
      m_silentUntil = UtcSecond() + seconds;
    }
    // Must be set before StartPacing, which calls Pace at once: with the clock still counted as
    // running and the station live, Pace would end the pacing straight away.
    m_silent = true;
    m_server->SetSilent(true);
    StartPacing(world);
    return {};
  }
  if (verb == "speak") {
    // The pacer is left running, so the worker keeps step with the day until the station has
    // noticed the server's return.
    m_silent = false;
    m_silentUntil.reset();
    m_server->SetSilent(false);
    return {};
  }
  return "unknown credit event \"" + verb + "\"";
}

// Reads all the named values before it publishes, so one bad field leaves the account unchanged.
// "limit account=ACC1 maxqty=900 losslimit=25000" gives the items "integer 107 900" and "integer
// 112 25000" in a single publish, which the ledger counts as one message.
std::string DayCredit::PublishLimits(const DayLine &event) {
  const std::optional<std::string> account = event.Get("account");
  if (!account || account->empty())
    return "limit needs account=NAME";
  std::vector<std::string> items;
  for (const auto &[key, text] : event.named) {
    if (key == "account")
      continue;
    const LimitField *field = nullptr;
    for (const LimitField &f : kLimitFields)
      if (key == f.key)
        field = &f;
    int64_t value = 0;
    if (!field)
      return "limit has no value \"" + key + "\"";
    if (!ReadWhole(text, field->key, value))
      return "limit " + key + "=" + text + " is not a whole number";
    items.push_back(fmt::sprintf("integer %d %lld", field->code, static_cast<long long>(value)));
  }
  if (items.empty())
    return "limit names no value";
  std::string error;
  if (!m_server->PublishAccount(*account, items, error))
    return error;
  return {};
}

// ---- the ledger ---------------------------------------------------------------------

std::string DayCredit::Check(const DayLine &expected, DayWorld &world) {
  m_world = &world;
  // The area's prefix is added to a difference only; an empty result must stay empty because
  // callers take it as "the line holds".
  const std::string difference = CheckLine(AsLedgerLine(expected), world);
  return difference.empty() ? difference : "credit: " + difference;
}

std::string DayCredit::CheckLine(const DayLine &line, DayWorld &world) {
  const std::string first = line.words.empty() ? std::string() : line.words.front();
  if (line.verb == "server") {
    if (first != "live" && first != "down")
      return "server needs live or down";
    const std::string held = StationHoldsServerLive(world) ? "live" : "down";
    return held == first ? std::string() : "the station holds its server " + held + ", the ledger " + first;
  }
  if (line.verb == "account")
    return CheckAccount(line, world);
  if (line.verb == "order") {
    const std::optional<std::string> form = line.Get("form");
    if (first.empty() || !form)
      return "order needs LABEL form=live|down";
    // An order that OrderSending was not told of gets its own message, so a wrong label is not
    // mistaken for a wrong form.
    const auto it = m_orderForms.find(first);
    if (it == m_orderForms.end())
      return "order " + first + ": the runner never said it sent it";
    return it->second == *form
               ? std::string()
               : "order " + first + ": the credit step took the " + it->second + " form, the ledger " + *form;
  }
  if (line.verb == "messages" || line.verb == "logons") {
    int64_t want = 0;
    if (!ReadWhole(first, line.verb.c_str(), want))
      return line.verb + " needs a count";
    if (!m_server)
      return "no credit server";
    size_t got = 0;
    if (line.verb == "messages") {
      got = m_server->AccountMessages();
    } else {
      // Logons are counted from the wording of the server's events: both pieces of text must be
      // present, which leaves refused logons out. A change to that wording changes this count.
      for (const std::string &e : m_server->Events())
        if (e.find(": logon ") != std::string::npos && e.find(" accepted") != std::string::npos)
          ++got;
    }
    return static_cast<int64_t>(got) == want
               ? std::string()
               : fmt::sprintf("%s: %zu, the ledger %lld", line.verb, got, static_cast<long long>(want));
  }
  return "no ledger line \"" + line.verb + "\" in area credit";
}

std::string DayCredit::CheckAccount(const DayLine &line, DayWorld &world) {
  if (line.words.empty())
    return "account needs a name";
  const std::string &name = line.words.front();
  qel::CBarDoc *doc = world.Document();
  // A missing document, a missing session and a session of another kind all end as null here and
  // give the same message.
  auto *processor = doc ? dynamic_cast<qel::CCreditLimitProcessor *>(doc->Credit().Session()) : nullptr;
  if (!processor)
    return "account " + name + ": the station has no credit session";
  std::string out;
  // Gathers differences instead of stopping at the first. For ACC1 with 900 held and not stopped,
  // "maxqty=901 stopped=yes" yields "stopped=no (ledger yes); maxqty=900 (ledger 901)".
  auto differ = [&out](const std::string &what) { out += (out.empty() ? "" : "; ") + what; };
  // The stop is asked of the processor and not of the account record, so it can be checked even
  // when no record is held.
  if (const std::optional<std::string> stopped = line.Get("stopped")) {
    const std::string held = processor->IsAccountStopped(name) ? "yes" : "no";
    if (held != *stopped)
      differ("stopped=" + held + " (ledger " + *stopped + ")");
  }
  dov::CCreditLimitCheck *engine = processor->GetEngine();
  dov::CreditCheckAccount *account = engine ? engine->FindAccount(name) : nullptr;
  const dov::CTarv6Account *record = account ? account->GetServerAccount() : nullptr;
  for (const LimitField &field : kLimitFields) {
    const std::optional<std::string> text = line.Get(field.key);
    if (!text)
      continue;
    int64_t want = 0;
    if (!ReadWhole(*text, field.key, want)) {
      differ(std::string(field.key) + "=" + *text + " is not a whole number");
      continue;
    }
    // Keeps an account without server data apart from one whose limit really is 0.
    if (!record || !dov::tarv6read::HasServerData(*record)) {
      differ(std::string(field.key) + ": the station holds no data of the account");
      continue;
    }
    const int64_t held = field.read(*record);
    if (held != want)
      differ(
          fmt::sprintf("%s=%lld (ledger %lld)", field.key, static_cast<long long>(held), static_cast<long long>(want)));
  }
  return out.empty() ? out : "account " + name + ": " + out;
}

// Lists the key word in upper-case hex, lower-case hex and decimal, so a search of the logs finds
// it in each of these spellings. Empty passwords are left out because an empty string is found in
// every line.
std::vector<std::string> DayCredit::Secrets() const {
  std::vector<std::string> secrets;
  if (!m_password.empty())
    secrets.push_back(m_password);
  if (!m_options.password.empty() && m_options.password != m_password)
    secrets.push_back(m_options.password);
  const uint32_t key = m_options.keyWordA;
  secrets.push_back(fmt::sprintf("%08X", key));
  secrets.push_back(fmt::sprintf("%08x", key));
  secrets.push_back(std::to_string(key));
  return secrets;
}

std::vector<std::string> DayCredit::EndOfDay(DayWorld &world) {
  m_world = &world;
  // Comes before the window is destroyed, as it kills that window's timers.
  StopPacing();
  if (m_paceWindow != 0) {
    world.Loop().DestroyWindow(m_paceWindow);
    m_paceWindow = 0;
  }
  // A copy is returned and m_faults is kept, so a second call reports the same faults again.
  std::vector<std::string> faults = m_faults;
  if (m_server) {
    for (const std::string &e : m_server->Events())
      if (e.find("logon refused") != std::string::npos || e.find("frame") != std::string::npos ||
          e.find("bad ") != std::string::npos || e.find("before logon") != std::string::npos)
        faults.push_back("credit: the server saw " + e);
  }
  return faults;
}

// ---- for the runner -------------------------------------------------------------------

bool DayCredit::StationHoldsServerLive(DayWorld &world) const {
  qel::CBarDoc *doc = world.Document();
  const qel::CreditLimitSession *session = doc ? doc->Credit().Session() : nullptr;
  return session && session->IsServerConnected();
}

// Records the state at the moment of the call, so it has to come right before the send. A label
// used twice keeps the later form.
void DayCredit::OrderSending(const std::string &label, DayWorld &world) {
  m_orderForms[label] = StationHoldsServerLive(world) ? "live" : "down";
}

// ---- pacing ----------------------------------------------------------------------------

dov::CQuoteCli6 *DayCredit::StationClient(DayWorld &world) const {
  qel::CBarDoc *doc = world.Document();
  auto *processor = doc ? dynamic_cast<qel::CCreditLimitProcessor *>(doc->Credit().Session()) : nullptr;
  dov::CCreditLimitCheck *engine = processor ? processor->GetEngine() : nullptr;
  return engine ? dynamic_cast<dov::CQuoteCli6 *>(engine->FindQuotes()) : nullptr;
}

// Both conditions count: "speak" does not make the clock run while its period is 0, nor does a new
// period during a silence.
bool DayCredit::ClockRuns() const { return !m_silent && m_clockSeconds > 0; }

void DayCredit::StartPacing(DayWorld &world) {
  if (m_pacing)
    return;
  plat::ManualLoop &loop = world.Loop();
  // Made once and used again by later pacings. The handler holds this object's pointer and reaches
  // the world through m_world, which the entry points refresh.
  if (m_paceWindow == 0)
    m_paceWindow = loop.CreateWindow(
        [this](plat::WindowId window, uint32_t message, plat::WParam id, plat::LParam) -> plat::LResult {
          if (message != plat::kWmTimer || !m_world)
            return 0;
          if (id == kAlignTimer) {
            // From the first whole second on, once a second.
            m_world->Loop().KillTimer(window, kAlignTimer);
            // Set before Pace runs, because Pace may call StopPacing; a timer set after that would
            // go on firing with pacing already over.
            m_world->Loop().SetTimer(window, kPaceTimer, 1000);
          }
          Pace();
          return 0;
        },
        "credit pacer");
  m_pacing = true;
  m_spokeAt.reset();
  // Forces the Pace call below to take a fresh baseline from a running client instead of waiting
  // on counts left from an earlier pacing.
  m_pacedClient = nullptr;
  world.Log("credit: pacing the credit worker's seconds");
  Pace();
  loop.SetTimer(m_paceWindow, kAlignTimer, MsToNextSecond());
}

// The window stays (its handler may be the caller) until the end of the day.
void DayCredit::StopPacing() {
  if (!m_pacing || !m_world)
    return;
  // Either timer may be the running one, depending on whether the first whole second has been
  // reached, so both are killed.
  m_world->Loop().KillTimer(m_paceWindow, kAlignTimer);
  m_world->Loop().KillTimer(m_paceWindow, kPaceTimer);
  m_pacing = false;
  m_pacedClient = nullptr;
  m_world->Log("credit: pacing ends");
}

// The order matters: the worker first catches up with this second, then a due silence ends, and
// last comes the choice to stop pacing. The wait blocks the loop's thread, so later timers cannot
// run ahead of the worker.
void DayCredit::Pace() {
  DayWorld &world = *m_world;
  const int64_t second = UtcSecond();
  dov::CQuoteCli6 *client = StationClient(world);
  if (client != m_pacedClient) {
    // A new session: its worker's seconds count from here.
    m_pacedClient = client;
    if (client) {
      m_baseTicks = client->GetTimerTicks();
      m_baseSecond = second;
    }
  } else if (client) {
    // The worker ticks once for each second it sees; wait until it has seen
    // this one.
    const auto until = std::chrono::steady_clock::now() + kWorkerWait;
    // Compares progress since the baseline, not absolute values. With 40 ticks at second 100,
    // second 103 is seen once the count reaches 43.
    const auto seen = [&] { return int64_t{client->GetTimerTicks() - m_baseTicks} >= second - m_baseSecond; };
    while (!seen() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!seen()) {
      world.Log("credit: the credit worker did not see second " + std::to_string(second));
      m_faults.push_back("credit: the credit worker fell behind the day's seconds at " + std::to_string(second));
      // A new baseline after a miss makes one stall one fault; otherwise the same lag could cost
      // the full wait again at each later second.
      m_baseTicks = client->GetTimerTicks();
      m_baseSecond = second;
    }
  }
  // Tests for "at or after", since a pass may not fall exactly on the deadline second.
  if (m_silentUntil && second >= *m_silentUntil) {
    m_silentUntil.reset();
    m_silent = false;
    m_server->SetSilent(false);
    world.Log("credit: the server speaks again");
  }
  if (!ClockRuns())
    return;
  if (!m_spokeAt)
    m_spokeAt = second;
  // Once the clock runs again the worker keeps its own pace: the station is
  // live again, or has no session to be live in.
  if (StationHoldsServerLive(world) || !client || second - *m_spokeAt > kPaceAfterSpeech)
    StopPacing();
}

} // namespace day
