/*
 * Feeds option and currency securities from generation-4 topics and keeps the upstream session
 * behind them going. A subscription goes to the manager, whose topics take their records from the
 * store; when a record changes, the processor points the matching securities at it, has the
 * collection announce the price and files root and fund names on the way. Session reports drive
 * the rest: a connection ensures the standing topics, and a long retry wait moves on to another
 * machine, after which everything is subscribed again. Updates reach securities only once
 * SetSecuritiesSink has given a collection.
 */
#include "app/marketdata/feeds/OptionQuoteProcessor.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <strings.h>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kOptionQuoteProcessorSource = "OptionQuoteProcessor";
constexpr size_t kMaxSymbol = 63;
constexpr uint32_t kOptionMask = 0x40;
constexpr uint32_t kCurrencyMask = 0x70000;
// 255 includes the 0x40 of kOptionMask, so for an option the second feed's mask covers the first
// one's.
constexpr uint32_t kSecondFeedMask = 255;
constexpr const char *kFundTopic = "ETFSYMBOLS";
constexpr const char *kOptionPairsPausedText =
    "Option/FX Quote connection lost - Pausing active arbs.  Please re-activate "
    "arbs when quote connection is re-established.";
const char *const kCurrencies[] = {"AUD CURRENCY", "CAD CURRENCY", "CHF CURRENCY", "DKK CURRENCY", "EUR CURRENCY",
                                   "GBP CURRENCY", "HKD CURRENCY", "JPY CURRENCY", "MXN CURRENCY", "NOK CURRENCY",
                                   "NZD CURRENCY", "SEK CURRENCY", "SGD CURRENCY", "TRY CURRENCY", "ZAR CURRENCY"};

// The program's update counter, which the library's topics advance.
class LibraryUpdateCounter : public Tarv4UpdateCounter {
public:
  uint32_t Next() override { return dov::NextTarv4UpdateNumber(); }
  uint32_t Current() const override { return dov::CurrentTarv4UpdateNumber(); }
};

// Generation 4's sessions as the walk drives them.
class Ps4FeedSessions : public FeedSessions {
public:
  explicit Ps4FeedSessions(dov::ps4Manager &manager) : m_manager(manager) {}
  void OpenUpstream(const std::string &host, uint16_t port, const FeedLogon &logon) override {
    m_manager.OpenPublisher(host, port, logon.user, logon.password, logon.branch, logon.trader, 0);
  }
  void CloseSession(const std::string &name) override { m_manager.CloseSession(name); }
  int ReapSessions() override { return m_manager.ReapSessions(); }
  dov::FeedSession *GetSession(int index) override { return m_manager.GetSession(index); }

private:
  dov::ps4Manager &m_manager;
};

// Cut to 63 characters, trimmed and upper-cased.
std::string Normalised(const char *symbol) {
  // The cut comes before the trim, so leading blanks use up part of the 63 characters: a name
  // behind three spaces keeps at most 60.
  std::string text = std::string(symbol).substr(0, kMaxSymbol);
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // toupper is defined only for unsigned char values and EOF, so a negative char has to be
  // converted first.
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The first two '_'-separated tokens (empty tokens skipped).
bool SplitFund(const std::string &entry, std::string &fund, std::string &text) {
  // The outputs are written only on success. "DIA_Z_W" gives "DIA" and "Z", since the loop stops
  // at two tokens; "_SPY__X" gives "SPY" and "X"; "QQQ" has one token and gives false.
  std::vector<std::string> tokens;
  size_t start = 0;
  while (tokens.size() < 2 && start <= entry.size()) {
    size_t bar = entry.find('_', start);
    if (bar == std::string::npos)
      bar = entry.size();
    if (bar > start)
      tokens.push_back(entry.substr(start, bar - start));
    // Steps past the separator. After the last token this is size + 1, which ends the loop.
    start = bar + 1;
  }
  if (tokens.size() < 2)
    return false;
  fund = tokens[0];
  text = tokens[1];
  return true;
}

} // namespace

// ---- the record store ----

CTarv4Quotes::CTarv4Quotes(Tarv4UpdateCounter &counter) : m_counter(counter), m_serial(counter.Next()) {}

// Each record is allocated on its own and the store has no way to remove one, so a pointer handed
// out here stays good while the map grows. Topics and securities keep such pointers.
CTarv4Option *CTarv4Quotes::GetOrAddOption(const std::string &name) {
  if (name.empty())
    return nullptr;
  auto it = m_records.find(name);
  if (it != m_records.end())
    return it->second.get();
  return m_records.emplace(name, std::make_unique<CTarv4Option>(name, m_counter)).first->second.get();
}

CTarv4Option *CTarv4Quotes::Find(const std::string &name) const {
  auto it = m_records.find(name);
  return it == m_records.end() ? nullptr : it->second.get();
}

// ---- processor ----

COptionFutureQuoteProcessor::COptionFutureQuoteProcessor(OptionQuoteHost &host, const std::string &folder)
    : CUnderlyingSymbolLookup(folder), m_host(host), m_counter(std::make_unique<LibraryUpdateCounter>()),
      m_quotes(*m_counter), m_sessions(std::make_unique<Ps4FeedSessions>(m_manager)),
      m_feed(*m_sessions, {.source = kOptionQuoteProcessorSource,
                           .owner = "COptionFutureQuoteProcessor",
                           .walkName = "ConnectToPriceServer",
                           .waitRule = FeedWaitRule::kFromConnect,
                           .machines = [this] { return m_host.GetQuoteMachines(); },
                           .port = [this] { return m_host.GetOptionQuotePort(); },
                           .identity =
                               [this](FeedLogon &logon) {
                                 // Read from the host when the callback runs, not at construction,
                                 // as are the machines and the port above.
                                 logon.branch = m_host.GetBranch();
                                 logon.trader = m_host.GetTraderId();
                               },
                           .afterOpen = {},
                           .afterConnect = [this] { SubscribeAgain(); },
                           .sharedWalk = nullptr}) {
  // Set in the constructor, so that the first topic the manager makes already gets its data from
  // GetTopicData.
  m_manager.PutApplicationMaster(this);
  // When this station serves others, its index symbols are the securities'.
  m_manager.SetOtherIndexSymbolTest(IsOtherIndexSymbol);
  m_manager.SetNasdaqIndexSymbolTest(IsNasdaqIndexSymbol);
}

COptionFutureQuoteProcessor::~COptionFutureQuoteProcessor() {
  // Shut down while this object is still the master and its members are still alive, so a callback
  // made on the way finds the records. Only then is the master taken away.
  m_manager.Shutdown();
  m_manager.PutApplicationMaster(nullptr);
}

// The same name gives the same record each time. OnTopicUpdate relies on this being the one source
// of topic data when it casts back to CTarv4Option.
dov::CTarv4Data *COptionFutureQuoteProcessor::GetTopicData(const std::string &name) {
  return m_quotes.GetOrAddOption(name);
}

// Without a collection the notice is dropped, but the record keeps its values for a security
// attached later. Exceptions are logged and end here, so they do not run into the manager that
// called.
void COptionFutureQuoteProcessor::OnTopicUpdate(dov::CTarv4Data *data) {
  if (!m_securities || !data)
    return;
  try {
    // Every topic's data is one of ours (GetTopicData made it).
    ApplyTopicUpdate(*static_cast<CTarv4Option *>(data));
  } catch (const std::exception &e) {
    BugOutLog(1, kOptionQuoteProcessorSource, __LINE__,
              "!!!Catch In COptionFutureQuoteProcessor::OnTopicUpdate()!!! %s", e.what());
  } catch (...) {
    BugOutLog(1, kOptionQuoteProcessorSource, __LINE__, "!!!Catch In COptionFutureQuoteProcessor::OnTopicUpdate()!!!");
  }
}

// One topic can serve several securities, so the lookups below do not exclude each other: the
// point-and-click security of a root or chain, the option, the currency and, for the pound, the
// pence.
void COptionFutureQuoteProcessor::ApplyTopicUpdate(CTarv4Option &record) {
  const std::string &symbol = record.Name();
  const CTarv4NameList &roots = record.NameList(0);
  const CTarv4NameList &listed = record.NameList(1);
  if (record.Options().Count() > 0 || roots.Count() > 0 || listed.Count() > 0) {
    if (Security *pnc = m_securities->FindPNC(symbol.c_str(), kKindOption)) {
      pnc->SetOptionRecord(&record);
      m_securities->OnPriceChangePNC(symbol.c_str(), kKindOption);
    }
    if (listed.Count() > 0) {
      // Every root the topic lists trades on the topic's symbol.
      bool changed = false;
      // The call stands left of the || so that it runs for each entry; the other way round, the
      // first change would skip the rest. A topic "IBM" listing IBM and IBMX files both under IBM.
      for (const CTarv4NameList::Entry &entry : listed.Entries())
        changed = PutUnderlyingSymbol(entry.name, symbol) || changed;
      // Saved once after the loop and only on a change, so a repeated list does not rewrite the
      // file.
      if (changed)
        SaveFile();
      LoadETFSymbols(record, symbol);
    } else if (roots.Count() > 0) {
      // With no list of roots trading on it, the topic is itself a root and text field 115 names
      // its underlying: "SPXW" with "SPX" there is filed as SPXW to SPX.
      SetUnderlyingSymbol(symbol, record.GetText(115));
    }
  }
  if (Security *option = m_securities->Find(symbol.c_str(), kKindOption)) {
    option->SetOptionRecord(&record);
    m_securities->OnPriceChange(symbol.c_str(), kKindOption);
  }
  Security *currency = m_securities->Find(symbol.c_str(), kKindCurrency);
  if (!currency)
    return;
  currency->SetOptionRecord(&record);
  m_securities->OnPriceChange(symbol.c_str(), kKindCurrency);
  // The pound's rate also prices the pence security.
  if (symbol.size() >= 3 && strncasecmp(symbol.c_str(), "GBP", 3) == 0) {
    // Upper-casing makes the 'X' fit whatever case the topic has: "gbp currency" becomes "GBX
    // CURRENCY". The symbol starts with three letters that trimming leaves alone, so index 2
    // exists.
    std::string pence = Normalised(symbol.c_str());
    pence[2] = 'X';
    if (Security *gbx = m_securities->Find(pence.c_str(), kKindCurrency)) {
      // Both securities share the pound's record; nothing is converted here.
      gbx->SetOptionRecord(&record);
      m_securities->OnPriceChange(pence.c_str(), kKindCurrency);
    }
  }
}

// Compares the first ten characters, the full length of "ETFSYMBOLS", so a longer name that starts
// with it passes too and a shorter one does not.
void COptionFutureQuoteProcessor::LoadETFSymbols(const CTarv4Option &record, const std::string &symbol) {
  if (symbol.compare(0, 10, kFundTopic) != 0)
    return;
  for (const CTarv4NameList::Entry &entry : record.NameList(1).Entries()) {
    std::string fund, text;
    // try_emplace keeps the text a fund already has, and no fund is taken out: a later list only
    // adds.
    if (SplitFund(entry.name.substr(0, 127), fund, text))
      m_etfs.try_emplace(fund, text);
  }
}

void COptionFutureQuoteProcessor::OnSessionStateChange(dov::ps4Session *session) {
  if (!session)
    return;
  try {
    // Own copies, since FailOver gets the name while the session it came from is being given up.
    const std::string name = session->GetName();
    const std::string state = session->GetStateText();
    if (name.empty() || state.empty())
      return;
    if (state == "Connected") {
      // The sink may be null or some other ISecurities; the cast then gives null and only this
      // step is skipped.
      if (auto *collection = dynamic_cast<Securities *>(m_securities)) {
        collection->FindOrAddPNC(kFundTopic, kKindOption, kApplicationName);
        for (const char *currency : kCurrencies)
          collection->FindOrAdd(currency, kApplicationName, kKindCurrency, false);
      }
      // Lets the next loss warn and pause again.
      m_pairsPaused = false;
      m_feed.NoteConnected();
      return;
    }
    if (state != "Connect Retry Wait")
      return;
    // Only the session that cannot reach its machine is given up; other
    // upstream sessions stay.
    const bool waitedTooLong = m_feed.RetryWaitedTooLong();
    // The wait is asked for above on each report, before the host's condition, so the walk takes
    // note of reports that come before the first router message too.
    if (m_host.HasFirstRouterMessage() && waitedTooLong)
      m_feed.FailOver(name);
    if (m_host.CountActivePairs() > 0 && !m_pairsPaused) {
      // Set before the message box opens, so that a further report arriving while it is shown does
      // not raise a second one.
      m_pairsPaused = true;
      BugOutLog(1, kOptionQuoteProcessorSource, __LINE__, "%s", kOptionPairsPausedText);
      plat::ShowMessageBox(0, kOptionPairsPausedText, "QEL", plat::kMbOk | plat::kMbIconError);
      m_host.PauseAllPairs();
    }
  } catch (const std::exception &e) {
    BugOutLog(1, kOptionQuoteProcessorSource, __LINE__,
              "!!!Catch In COptionFutureQuoteProcessor::OnSessionStateChange()!!! %s", e.what());
  } catch (...) {
    BugOutLog(1, kOptionQuoteProcessorSource, __LINE__,
              "!!!Catch In COptionFutureQuoteProcessor::OnSessionStateChange()!!!");
  }
}

// ---- connecting ----

void COptionFutureQuoteProcessor::ConnectToPriceServer() { m_feed.ConnectToNext(); }

// Needs the full Securities collection for its lists; with another sink, or none, only the windows
// are refreshed.
void COptionFutureQuoteProcessor::SubscribeAgain() {
  if (auto *collection = dynamic_cast<Securities *>(m_securities)) {
    // Goes over the point-and-click list and takes the securities that have, or still wait for, a
    // second-feed subscription; the others did not ask for one. With optionsOnly, other types are
    // left out.
    auto renewSecond = [&](bool optionsOnly) {
      for (Security *security : collection->PncList()) {
        if ((optionsOnly && !security->IsOption()) ||
            !(security->pncSubscribed || security->pncRetryPending || security->pncUpdatePending))
          continue;
        // These marks belong to the connection that was lost, so they are cleared before the new
        // request.
        security->pncSubscribed = false;
        security->pncUpdatePending = false;
        collection->SubscribeSecondFeed(security, security->GetType(), nullptr);
      }
    };
    collection->ResubscribeAll(2);
    renewSecond(true);
    collection->ResubscribeAll(3);
    renewSecond(false);
  }
  m_host.RefreshOptionWindows();
}

// Goes around the walk: it needs no arming and leaves the machine list's position alone. A port
// outside 1 to 65535 opens nothing, and the caller is not told.
void COptionFutureQuoteProcessor::Connect(const std::string &host, int port, const std::string &user,
                                          const std::string &password, const std::string &branch,
                                          const std::string &trader) {
  m_feed.Open(host, port, {.user = user, .password = password, .branch = branch, .trader = trader});
}

void COptionFutureQuoteProcessor::CloseSessions() { m_feed.CloseUpstreamSessions(); }

// Before the first router message nothing happens at all, so the old sessions stay open. Arming
// has to come before the connect, which would otherwise do nothing.
void COptionFutureQuoteProcessor::SwitchQuoteMachine() {
  if (!m_host.HasFirstRouterMessage())
    return;
  CloseSessions();
  Arm();
  ConnectToPriceServer();
}

// One session in the state is enough, so with two upstream sessions this and IsRetryWaiting can
// both be true.
bool COptionFutureQuoteProcessor::IsConnected() { return m_feed.HasUpstreamSessionIn("Connected"); }
bool COptionFutureQuoteProcessor::IsRetryWaiting() { return m_feed.HasUpstreamSessionIn("Connect Retry Wait"); }

// ---- IPriceFeed ----

unsigned COptionFutureQuoteProcessor::Subscribe(const char *symbol, int kind, const char *) {
  if (!symbol)
    return 0;
  const std::string name = Normalised(symbol);
  // A blank symbol names no topic.
  if (name.empty())
    return 0;
  // Kinds other than option and currency go out with mask 0.
  m_manager.Subscribe(name, kind == kKindOption ? kOptionMask : kind == kKindCurrency ? kCurrencyMask : 0);
  // The record exists before any data arrives, so the security can be pointed at it now and the
  // first update fills it in place.
  CTarv4Option *record = m_quotes.GetOrAddOption(name);
  if (record && m_securities)
    if (Security *security = m_securities->Find(symbol, 0))
      security->SetOptionRecord(record);
  return 1;
}

// Attaches no record; the security gets it in ApplyTopicUpdate when the topic first reports.
unsigned COptionFutureQuoteProcessor::SubscribeSecondFeed(const char *symbol, int kind, const char *) {
  const std::string name = symbol ? Normalised(symbol) : std::string();
  if (name.empty())
    return 0;
  m_manager.Subscribe(name, kind == kKindOption ? kSecondFeedMask : 0);
  return 1;
}

unsigned COptionFutureQuoteProcessor::Unsubscribe(const char *symbol, int kind, const char *) {
  const std::string name = symbol ? Normalised(symbol) : std::string();
  if (name.empty())
    return 0;
  m_manager.UnsubscribeMask(name, kind == kKindOption ? kSecondFeedMask : 0);
  return 1;
}

// Only the change from no collection to one registers this feed. The member is set before the
// call, so a subscription the collection makes from inside SetOptionFeed can already find its
// security.
void COptionFutureQuoteProcessor::SetSecuritiesSink(ISecurities *sink) {
  const bool first = !m_securities && sink;
  m_securities = sink;
  if (first)
    sink->SetOptionFeed(this);
}

// The lookup calls this for a root it does not know. The answer comes later as a topic update,
// where ApplyTopicUpdate files the underlying.
void COptionFutureQuoteProcessor::RequestSymbol(const std::string &base) {
  SubscribeSecondFeed(base.c_str(), kKindOption, "UnderlyingSymbolLookup");
}

} // namespace qel
