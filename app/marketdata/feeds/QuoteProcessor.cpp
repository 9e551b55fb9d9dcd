/*
 * Keeps a quote session open and carries symbols one way and prices the other.
 * ConnectToPriceServer hands the walk over the machines to m_feed, which calls back into OnOpened
 * to note the session and into SubscribeAgain to renew the subscriptions. The manager reports
 * session changes to OnSessionStateChange, which can close, arm and connect again, in that order
 * because a connect runs only while armed. A subscription normalises the symbol, builds a mask and
 * goes to the manager; updates return through OnTopicUpdate, and topic data and securities share
 * the same record from m_quotes.
 */
#include "app/marketdata/feeds/QuoteProcessor.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <strings.h>

#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kQuoteProcessorSource = "QuoteProcessor";
// The bits requested for a symbol whatever the entitlements; DefaultMask adds to them.
constexpr uint32_t kDefaultMask = 0x100587;
constexpr const char *kPairsPausedText = "Stock Quote connection lost - Pausing active arbs.  Please re-activate arbs "
                                         "when quote connection is re-established.";
constexpr const char *kLimitText = "You are requesting quotes on an excessive number of security symbols.\n"
                                   "In order to protect network integrity, you have been restricted from\n"
                                   "requesting any additional quotes.  Please call KTW to discuss a\n"
                                   "resolution to this matter.";

// Has to match the way the manager names its sessions, because OnOpened looks the new session up
// by this text. Host "q1" and port 2457 give "q1:2457".
std::string SessionName(const std::string &host, int port) { return host + ":" + std::to_string(port); }

// Generation 3's sessions as the walk drives them.
class Ps3FeedSessions : public FeedSessions {
public:
  explicit Ps3FeedSessions(dov::ps3Manager &manager) : m_manager(manager) {}
  void OpenUpstream(const std::string &host, uint16_t port, const FeedLogon &logon) override {
    m_manager.OpenPublisher(host, port, logon.user, logon.password, logon.branch, logon.trader, 0);
  }
  void CloseSession(const std::string &name) override { m_manager.CloseSession(name); }
  // The count returned is the upper bound for the index given to GetSession, as the loop in
  // CloseSessions uses it.
  int ReapSessions() override { return m_manager.PurgeSessions(); }
  dov::FeedSession *GetSession(int index) override { return m_manager.GetSession(index); }

private:
  dov::ps3Manager &m_manager;
};

} // namespace

// ---- topic data ----

std::string Tarv3TopicData::GetUpdateText(uint32_t mask, uint32_t since, uint32_t &newest) {
  // The record works on a copy of since, and newest only ever moves forward: with newest at 12 and
  // a threshold that comes back as 9, it stays 12. A caller can so pass one newest through several
  // topics and end with the highest number.
  uint32_t threshold = since;
  std::optional<std::string> text = m_record->EncodeText(threshold, mask);
  // Nothing to send: the empty text goes back and newest keeps its value.
  if (!text)
    return {};
  newest = std::max(newest, threshold);
  // Moved out of the optional, since returning the dereferenced value alone would copy the text.
  return std::move(*text);
}

bool Tarv3TopicData::AppendUpdateText(uint32_t mask, uint32_t since, uint32_t &newest, std::string &out) {
  uint32_t threshold = since;
  // Same rule for newest as in GetUpdateText, but the text goes straight onto the caller's buffer,
  // which saves a string per topic.
  if (!m_record->AppendText(out, threshold, mask))
    return false;
  newest = std::max(newest, threshold);
  return true;
}

void Tarv3TopicData::DecodeText(std::string_view keyedText, uint32_t updateNumber) {
  m_record->DecodeText(keyedText, updateNumber);
}

void Tarv3TopicData::ClearUnsuppliedFields(uint32_t keepMask, uint32_t updateNumber) {
  m_record->ClearFieldsOutside(keepMask, updateNumber);
}

// ---- processor ----

CStockQuoteProcessor::CStockQuoteProcessor(StockQuoteHost &host)
    : m_host(host), m_quotes(new dov::Tarv3Quotes("Tarv3Quotes")),
      m_sessions(std::make_unique<Ps3FeedSessions>(m_manager)),
      m_feed(*m_sessions, {.source = kQuoteProcessorSource,
                           .owner = "CStockQuoteProcessor",
                           .walkName = "ConnectToPriceServer",
                           .waitRule = FeedWaitRule::kFromFirstRetryWait,
                           .machines = [this] { return m_host.GetQuoteMachines(); },
                           .port = [this] { return m_host.GetStockQuotePort(); },
                           .identity =
                               [this](FeedLogon &logon) {
                                 // Only branch and trader are filled in here; the user and
                                 // password in the logon stay as they came.
                                 logon.branch = m_host.GetBranch();
                                 logon.trader = m_host.GetTraderId();
                               },
                           .afterOpen = [this](const std::string &machine, int port) { OnOpened(machine, port); },
                           .afterConnect = [this] { SubscribeAgain(); },
                           .sharedWalk = nullptr}),
      m_activ(std::make_unique<ActivGatewayState>()) {
  // Done last, when the members are built, because from here on the manager can call back into
  // this object.
  m_manager.PutApplicationMaster(this);
}

CStockQuoteProcessor::~CStockQuoteProcessor() {
  // The gateway thread is told to end; its state waits for it as it goes.
  m_activ->restart = false;
  if (m_activ->gateway) {
    m_activ->gateway->PostQuit();
    m_activ->ending.push_back(std::move(m_activ->gateway));
  }
  // The strategy is a member declared after m_manager and so destroyed before it; the manager must
  // not keep a pointer to it.
  m_manager.SetSelectPublisherStrategy(nullptr);
  m_manager.Shutdown();
  // Left in place until Shutdown is over, so whatever the shutdown reports still reaches an object
  // whose members are alive.
  m_manager.PutApplicationMaster(nullptr);
}

// A name gets its data on first use and the same object from then on. The map keeps ownership, so
// callers must not delete the pointer. Names are compared exactly, which is why subscriptions
// normalise the symbol first.
dov::ps3TopicData *CStockQuoteProcessor::GetTopicData(const std::string &name) {
  auto it = m_topicData.find(name);
  if (it != m_topicData.end())
    return it->second.get();
  dov::Tarv3Security *record = m_quotes->FindOrCreate(name);
  auto data = std::make_unique<Tarv3TopicData>(record);
  // Taken before the move, after which data is empty.
  Tarv3TopicData *raw = data.get();
  m_topicData.emplace(name, std::move(data));
  return raw;
}

// One update can serve two entries for the same symbol, the point-and-click one and the main one,
// and each is told separately. Without a sink the update is dropped here, though the record
// already belongs to the topic.
void CStockQuoteProcessor::OnTopicUpdate(dov::ps3TopicData *data) {
  if (!m_securities || !data)
    return;
  try {
    // Every topic's data is one of ours (GetTopicData made it).
    dov::Tarv3Security *record = static_cast<Tarv3TopicData *>(data)->Record();
    const std::string symbol = record->GetKey();
    if (Security *pnc = m_securities->FindPNC(symbol.c_str(), kKindStock)) {
      // The record is attached before the change is announced, so listeners that read the security
      // find the prices.
      pnc->SetStockRecord(record);
      m_securities->OnPriceChangePNC(symbol.c_str(), kKindStock);
    }
    if (Security *main = m_securities->Find(symbol.c_str(), kKindStock)) {
      main->SetStockRecord(record);
      m_securities->OnPriceChange(symbol.c_str(), kKindStock);
    }
  } catch (const std::exception &e) {
    // An exception ends this one update and goes no further, so it does not unwind through the
    // manager that made the call.
    BugOutLog(1, kQuoteProcessorSource, __LINE__, "!!!Catch In CStockQuoteProcessor::OnTopicUpdate()!!! %s", e.what());
  }
}

void CStockQuoteProcessor::OnSessionStateChange(dov::ps3Session *session) {
  if (!session || !m_host.HasFirstRouterMessage())
    return;
  const std::string name = session->GetName();
  const std::string state = session->GetStateText();
  if (name.empty() || state.empty())
    return;
  if (state == "Connected") {
    // Lets the next loss of the connection warn and pause again.
    m_pairsPaused = false;
    m_feed.NoteConnected();
    return;
  }
  if (state != "Connect Retry Wait")
    return;
  // A short wait is left to the manager's own retry; only a long one moves the main session to
  // another machine or reports the relay as lost.
  if (m_feed.RetryWaitedTooLong()) {
    if (name == m_quoteSession) {
      m_feed.NoteFailOver();
      CloseSessions();
      // Each connect disarms, so without this the next call would not connect. The empty name then
      // asks for the next machine in the list.
      Arm();
      ConnectToPriceServer({});
    } else if (!m_activSession.empty() && name == m_activSession) {
      OnActivRelayLost();
    }
  }
  // Does not depend on how long the wait has lasted: the first retry report already pauses working
  // pairs.
  if (m_host.CountActivePairs() > 0 && !m_pairsPaused) {
    // Raised before the box is shown, so a further report arriving while it is open does not bring
    // up a second one.
    m_pairsPaused = true;
    BugOutLog(1, kQuoteProcessorSource, __LINE__, "%s", kPairsPausedText);
    plat::ShowMessageBox(0, kPairsPausedText, "QEL", plat::kMbOk | plat::kMbIconError);
    m_host.PauseAllPairs();
  }
}

void CStockQuoteProcessor::OnSubscriptionLimitExceeded(const std::string &) {
  if (m_limitShown)
    return;
  // Set ahead of the box for the same reason: more refusals while the user reads it return at
  // once.
  m_limitShown = true;
  BugOutLog(1, kQuoteProcessorSource, __LINE__, "%s", kLimitText);
  plat::ShowMessageBox(0, kLimitText, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// ---- connecting ----

void CStockQuoteProcessor::ConnectToPriceServer(const std::string &given) { m_feed.ConnectToNext(given); }

void CStockQuoteProcessor::SubscribeAgain() {
  if (!m_securities)
    return;
  m_securities->ResubscribeAll(kKindStock);
  // Only the Securities class has a point-and-click list; another kind of sink is done after
  // ResubscribeAll.
  if (auto *collection = dynamic_cast<Securities *>(m_securities)) {
    for (Security *security : collection->PncList()) {
      // Any one of the three flags shows that a second subscription was wanted, even if it had not
      // gone through when the connection was lost.
      if (!security->IsStock() || !(security->pncSubscribed || security->pncRetryPending || security->pncUpdatePending))
        continue;
      // Cleared before the request, so that it starts from a security not marked as subscribed.
      // pncRetryPending is left alone here.
      security->pncSubscribed = false;
      security->pncUpdatePending = false;
      collection->SubscribeSecondFeed(security, security->GetType(), nullptr);
    }
  }
  m_host.ResubscribePointAndClickWindows();
}

void CStockQuoteProcessor::Connect(const std::string &host, int port, const std::string &user,
                                   const std::string &password, const std::string &branch, const std::string &trader) {
  m_feed.Open(host, port, {.user = user, .password = password, .branch = branch, .trader = trader});
}

void CStockQuoteProcessor::OnOpened(const std::string &host, int port) {
  m_quoteMachine = host;
  const std::string name = SessionName(host, port);
  // Left empty when the manager has no session of that name; CloseSessions and IsConnected then
  // look through the manager's sessions instead of using the name.
  m_quoteSession = m_manager.FindSession(name) ? name : std::string();
}

void CStockQuoteProcessor::CloseSessions() {
  if (!m_quoteSession.empty()) {
    m_manager.CloseSession(m_quoteSession);
    m_quoteSession.clear();
    return;
  }
  // Names are gathered first and closed afterwards, because closing while walking by index could
  // shift the sessions still to be visited.
  std::vector<std::string> names;
  const int count = m_manager.PurgeSessions();
  // The relay session is passed over, compared without regard to case, so changing the quote
  // machine does not cut off the gateway.
  for (int i = 0; i < count; ++i)
    if (dov::ps3Session *session = m_manager.GetSession(i))
      if (strcasecmp(session->GetName().c_str(), m_activSession.c_str()) != 0)
        names.push_back(session->GetName());
  for (const std::string &name : names)
    m_manager.CloseSession(name);
}

void CStockQuoteProcessor::SwitchQuoteMachine(const std::string &machine) {
  if (!m_host.HasFirstRouterMessage())
    return;
  CloseSessions();
  Arm();
  ConnectToPriceServer(machine);
}

bool CStockQuoteProcessor::IsConnected() {
  // With no main session known by name, a connected upstream session counts, but not the relay.
  if (m_quoteSession.empty())
    return m_feed.HasUpstreamSessionIn("Connected", m_activSession);
  // Ended sessions are cleared out before the lookup, which is why this query cannot be const.
  m_manager.PurgeSessions();
  dov::ps3Session *session = m_manager.FindSession(m_quoteSession);
  return session && session->IsPublisher() && session->GetStateText() == "Connected";
}

void CStockQuoteProcessor::SetSecuritiesSink(ISecurities *sink) {
  // Worked out before m_securities is overwritten. Replacing one sink by another changes only the
  // pointer; the wiring below runs again only after the sink was null.
  bool first = !m_securities && sink;
  m_securities = sink;
  if (first) {
    if (auto *collection = dynamic_cast<Securities *>(sink))
      collection->GetStockContext().priceTiers = &m_manager.GetPriceTierTable();
    sink->SetStockFeed(this);
  }
}

// ---- subscriptions ----

std::string CStockQuoteProcessor::Normalised(const char *symbol) const {
  // Cut to 63 characters before trimming, so leading blanks count towards the limit. " ibm "
  // becomes "IBM". The symbol must not be null; the public callers check that.
  std::string text = std::string(symbol).substr(0, 63);
  auto end = text.find_last_not_of(" \t\r\n");
  // A text of blanks alone has no last character to keep, so it is erased from the start and comes
  // out empty.
  text.erase(end == std::string::npos ? 0 : end + 1);
  size_t start = 0;
  // The cast matters where char is signed: a byte above 127 would compare as negative and be
  // stripped like a control character.
  while (start < text.size() && static_cast<unsigned char>(text[start]) < '!')
    ++start;
  text.erase(0, start);
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Asks IsShown, while the second feed's masks ask IsOn. With both services shown the result is
// 0x100587 | 0x4000 | 0x1000000 = 0x1104587.
uint32_t CStockQuoteProcessor::DefaultMask() const {
  const QuoteEntitlements &on = m_host.GetQuoteEntitlements();
  uint32_t mask = kDefaultMask;
  if (on.IsShown(QuoteService::OtcLevel1))
    mask |= 0x4000;
  if (on.IsShown(QuoteService::NasdaqBook))
    mask |= 0x1000000;
  return mask;
}

// The zero mask makes SubscribeSymbol use DefaultMask; kind and client play no part in this feed.
unsigned CStockQuoteProcessor::Subscribe(const char *symbol, int, const char *) { return SubscribeSymbol(symbol, 0); }
unsigned CStockQuoteProcessor::SubscribeSecondFeed(const char *symbol, int, const char *) {
  return SubscribeWithEntitlements(symbol);
}
unsigned CStockQuoteProcessor::Unsubscribe(const char *symbol, int, const char *) {
  return UnsubscribeWithEntitlements(symbol);
}

unsigned CStockQuoteProcessor::SubscribeSymbol(const char *input, uint32_t mask) {
  if (!input)
    return 0;
  const std::string symbol = Normalised(input);
  if (mask == 0)
    mask = DefaultMask();
  m_manager.Subscribe(symbol, mask);
  // Attaches the record right away, so the security has one to read before the first update
  // arrives.
  auto *data = static_cast<Tarv3TopicData *>(GetTopicData(symbol));
  if (m_securities)
    if (Security *security = m_securities->Find(symbol.c_str(), 0))
      security->SetStockRecord(data->Record());
  // Says only that a symbol was given, not that the manager got any quotes for it.
  return 1;
}

// A known listing code decides. While it is still blank, or the symbol is not in the collection,
// the form of the symbol does: "MSFT" has four letters before any space and counts as Nasdaq,
// "IBM" and "BRK A" have three and do not.
bool CStockQuoteProcessor::IsNasdaqSymbol(const std::string &symbol) const {
  if (m_securities)
    if (Security *security = m_securities->Find(symbol.c_str(), kKindStock))
      if (security->GetListingMarketCode() != ' ')
        return security->GetListingMarketCode() == 'Q';
  if (symbol.find('-') != std::string::npos)
    return false;
  size_t root = symbol.find(' ');
  return (root == std::string::npos ? symbol.size() : root) > 3;
}

uint32_t CStockQuoteProcessor::EntitlementMask(const std::string &symbol, bool withLevel1) const {
  const QuoteEntitlements &on = m_host.GetQuoteEntitlements();
  uint32_t mask = 0;
  // Symbols with a dash get a single bit or nothing, and the books below are not added. A Canadian
  // symbol needs both of its services switched on.
  if (symbol.find('-') != std::string::npos) {
    if (IsCanadianSymbol(symbol))
      return on.IsOn(QuoteService::CanadaLevel1) && on.IsOn(QuoteService::TorontoBook) ? 0x10000 : 0;
    if (HasMarketSuffixM(symbol))
      return on.IsOn(QuoteService::MexicanBook) ? 0x200000 : 0;
    return 0;
  }
  // With StockLevel1, PointAndClick and ArcaBook on, a Nasdaq symbol gets 0xA | 0x10 | 0x8000 =
  // 0x801A, another one 0x82 | 0x1800 | 0x8000 = 0x9882.
  if (IsNasdaqSymbol(symbol)) {
    if (withLevel1 && on.IsOn(QuoteService::StockLevel1))
      mask |= 0xA;
    if (on.IsOn(QuoteService::PointAndClick))
      mask |= 0x10;
    if (on.IsOn(QuoteService::PinkBook))
      mask |= 0x400000;
  } else {
    if (withLevel1 && on.IsOn(QuoteService::StockLevel1))
      mask |= 0x82;
    if (on.IsOn(QuoteService::PointAndClick))
      mask |= 0x1800;
  }
  // From here on the listing makes no difference.
  if (on.IsOn(QuoteService::ArcaBook))
    mask |= 0x8000;
  if (on.IsOn(QuoteService::NasdaqBook))
    mask |= 0x40000;
  if (on.IsOn(QuoteService::Iex))
    mask |= 0x800000;
  return mask;
}

uint32_t CStockQuoteProcessor::SecondFeedMask(const std::string &symbol) const {
  // This one symbol has a fixed mask, whatever the user's entitlements are.
  if (symbol == "ALLNYAMSECSTATSYM")
    return 0x1002;
  return EntitlementMask(symbol, true);
}

// Leaves out the level 1 bits, so 0x801A on subscribing becomes 0x8010 on release. Of those bits
// 0x2 and 0x80 are also in kDefaultMask, and releasing them would touch what the main subscription
// asks for.
uint32_t CStockQuoteProcessor::ReleaseMask(const std::string &symbol) const { return EntitlementMask(symbol, false); }

unsigned CStockQuoteProcessor::SubscribeWithEntitlements(const char *input) {
  if (!input)
    return 0;
  const std::string symbol = Normalised(input);
  // No record is attached here; OnTopicUpdate does that when the first update comes.
  m_manager.Subscribe(symbol, SecondFeedMask(symbol));
  return 1;
}

unsigned CStockQuoteProcessor::UnsubscribeWithEntitlements(const char *input) {
  if (!input)
    return 0;
  const std::string symbol = Normalised(input);
  // The mask is built from the entitlements and listing code as they are now; nothing is
  // remembered from the time of subscribing.
  m_manager.UnsubscribeMask(symbol, ReleaseMask(symbol));
  return 1;
}

} // namespace qel
