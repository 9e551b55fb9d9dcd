/*
 * Passes the trades and quotes of one feed manager on to the clients that asked for them. Live
 * records are routed by symbol and by each client's interest mask, historical ones by request id;
 * an entry is made in either table only after the manager has accepted the call. The manager calls
 * back into the processor as its application master, from the end of construction until the
 * destructor withdraws it. When clients leave, the manager is told to drop just the interest that
 * nobody else still holds. Choosing and changing the upstream machine is left to m_feed, which
 * works the manager's sessions through a small adapter.
 */
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"

#include <exception>
#include <utility>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps5/Ps5Topic.h"

namespace qel {
namespace {

constexpr const char *kSource = "TimeAndSalesProcessor";

// Each constant groups the mask bits that ask for one kind of record, and one of them is enough.
// The groups share no bit, so a client can ask for trades without getting quotes.
constexpr uint32_t kTradeBits = 0x40000009;
constexpr uint32_t kQuoteBits = 0x12;
constexpr uint32_t kBestQuoteBits = 0x24;

// Generation 5's sessions as the walk drives them (no branch or trader in
// its logon).
class Ps5FeedSessions : public FeedSessions {
public:
  explicit Ps5FeedSessions(dov::ps5Manager &manager) : m_manager(manager) {}
  void OpenUpstream(const std::string &host, uint16_t port, const FeedLogon &logon) override {
    m_manager.OpenPublisher(host, port, logon.user, logon.password, 0);
  }
  void CloseSession(const std::string &name) override { m_manager.CloseSession(name); }
  int ReapSessions() override { return m_manager.ReapSessions(); }
  dov::FeedSession *GetSession(int index) override { return m_manager.GetSession(index); }

private:
  // Borrowed, not owned: the manager has to outlive this adapter.
  dov::ps5Manager &m_manager;
};

// Option prints come from one options feed: no exchange filter applies.
bool IsOptionName(const std::string &s) {
  // The separators are part of the search text, so a name that merely contains the letters, such
  // as INPUT, is not taken for an option. The match is case-sensitive.
  return s.find(" PUT ") != std::string::npos || s.find("_PUT_") != std::string::npos ||
         s.find(" CALL ") != std::string::npos || s.find("_CALL_") != std::string::npos;
}

uint32_t Centres(char marketCenter) { return dov::Tarv5MarketCenterInterestMask(marketCenter); }

// Needs a trade bit and a matching centre. For an option the centre test is waived but the trade
// bit is not: a mask with a trade bit and no centre bit receives option prints and no others.
uint32_t WantsTrade(uint32_t m, char centre, bool option) {
  return (m & kTradeBits) && ((m & dov::kTarv5AllCenters) || (m & Centres(centre)) || option);
}
// The unused third parameter keeps the signature that DeliverLive expects of its filter. Unlike
// trades, option quotes still have to pass the centre test.
uint32_t WantsQuote(uint32_t m, char centre, bool) {
  return (m & kQuoteBits) && (m & (dov::kTarv5AllCenters | Centres(centre)));
}
uint32_t WantsBestQuote(uint32_t m, char centre, bool) {
  return (m & kBestQuoteBits) && (m & (dov::kTarv5AllCenters | Centres(centre)));
}

// The interest of all clients of a symbol together. Taken before and after a client leaves, it
// shows which bits nobody holds any more: masks 0x9 and 0x12 give 0x1B, and without the second
// client 0x9, so 0x12 is free. No clients give 0.
uint32_t Union(const std::map<dov::CTimeAndSalesClient *, uint32_t> &clients) {
  uint32_t all = 0;
  for (const auto &[client, mask] : clients)
    all |= mask;
  return all;
}

// The query's times go down to the minute; seconds and milliseconds are dropped.
dov::ps5Manager::QueryTime ToQueryTime(const plat::SystemTime &t) {
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute};
}

} // namespace

// ---- the record store ----

dov::CTarv5Data *CTarv5Quotes::GetOrAdd(const std::string &name) {
  if (name.empty())
    return nullptr;
  auto &slot = m_records[name];
  // A new name leaves an empty slot, which is filled here once; later calls get the same record.
  // The store keeps ownership, and the returned pointer holds until Release is called for that
  // name.
  if (!slot)
    slot = std::make_unique<dov::CTarv5Data>(name);
  return slot.get();
}

// Looks up without creating, so an unknown name gives null and leaves the store as it was.
dov::CTarv5Data *CTarv5Quotes::Find(const std::string &name) const {
  auto it = m_records.find(name);
  return it == m_records.end() ? nullptr : it->second.get();
}

// Destroys the record, so pointers obtained earlier for this name must no longer be used.
void CTarv5Quotes::Release(const std::string &name) {
  if (!name.empty())
    m_records.erase(name);
}

// ---- processor ----

CTimeAndSalesProcessor::CTimeAndSalesProcessor(TimeAndSalesHost &host)
    : m_host(host), m_sessions(std::make_unique<Ps5FeedSessions>(m_manager)),
      m_feed(*m_sessions, {.source = kSource,
                           .owner = "CTimeAndSalesProcessor",
                           .walkName = "ConnectToQuoteServer",
                           .waitRule = FeedWaitRule::kFromLastWalk,
                           .machines = [this] { return m_host.GetQuoteMachines(); },
                           .port = [this] { return m_host.GetTimeAndSalesPort(); },
                           .identity = {},
                           .afterOpen = {},
                           .afterConnect = [this] { m_host.RequeryTimeAndSalesWindows(); },
                           .sharedWalk = &host.GetTimeAndSalesConnectState()}) {
  // Registered last, when all members exist, so that the manager cannot call into a half-built
  // processor. m_feed is bound to *m_sessions in the list above, so m_sessions has to be declared
  // before m_feed in the class.
  m_manager.PutApplicationMaster(this);
}

CTimeAndSalesProcessor::~CTimeAndSalesProcessor() {
  // A client that outlives us must not call back into freed memory.
  for (dov::CTimeAndSalesClient *client : m_attached)
    if (client->GetService() == this)
      client->SetService(nullptr);
  // The tables are emptied before the shutdown, so a callback arriving during it finds no client
  // to deliver to. The manager lets go of this object only after that.
  m_attached.clear();
  m_requests.clear();
  m_subscriptions.clear();
  m_manager.Shutdown();
  m_manager.PutApplicationMaster(nullptr);
}

// Takes the client over even if it already has another service, which Adopt does not do.
void CTimeAndSalesProcessor::Attach(dov::CTimeAndSalesClient *client) {
  if (!client)
    return;
  m_attached.insert(client);
  client->SetService(this);
}

// A client that asks without a service of its own is served by us from now
// on, so that its destructor takes it out of our tables.
void CTimeAndSalesProcessor::Adopt(dov::CTimeAndSalesClient *client) {
  // A client that belongs to another service keeps it and is not entered in m_attached, although
  // its call is still served.
  if (client->GetService() == nullptr)
    client->SetService(this);
  if (client->GetService() == this)
    m_attached.insert(client);
}

// ---- topic data ----

dov::CTarv5Data *CTimeAndSalesProcessor::GetTopicData(const std::string &name) { return m_quotes.GetOrAdd(name); }

void CTimeAndSalesProcessor::ReleaseTopicData(const std::string &name) { m_quotes.Release(name); }

// ---- subscriptions ----

int CTimeAndSalesProcessor::Subscribe(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client,
                                      bool trades) {
  if (symbol.empty() || mask == 0 || !client)
    return kBadArgument;
  // The manager is asked first, so a refused subscription leaves no entry behind and its error
  // code goes back to the caller unchanged.
  const int result = trades ? m_manager.SubscribeTrades(symbol, mask) : m_manager.SubscribeBestQuotes(symbol, mask);
  if (result != 0)
    return result;
  // Masks add up: a client that asks for 0x1 and later for 0x12 holds 0x13. Trades and best quotes
  // share this one mask.
  m_subscriptions[symbol][client] |= mask;
  Adopt(client);
  return 0;
}

int CTimeAndSalesProcessor::SubscribeTrades(const std::string &symbol, uint32_t mask,
                                            dov::CTimeAndSalesClient *client) {
  return Subscribe(symbol, mask, client, true);
}

int CTimeAndSalesProcessor::SubscribeBestQuotes(const std::string &symbol, uint32_t mask,
                                                dov::CTimeAndSalesClient *client) {
  return Subscribe(symbol, mask, client, false);
}

int CTimeAndSalesProcessor::UnsubscribeClient(const std::string &symbol, dov::CTimeAndSalesClient *client) {
  if (symbol.empty() || !client)
    return kBadArgument;
  auto it = m_subscriptions.find(symbol);
  if (it == m_subscriptions.end())
    return kBadArgument;
  ClientMasks &clients = it->second;
  // The interest is compared before and after the client leaves. Bits that only this client held
  // are released at the manager; if the others still hold them all, nothing is sent and
  // kNothingReleased is returned. Once no interest is left, the whole symbol is unsubscribed.
  const uint32_t before = Union(clients);
  clients.erase(client);
  const uint32_t after = Union(clients);
  if (!clients.empty() && after != 0) {
    if (before & ~after)
      return m_manager.UnsubscribeMask(symbol, before & ~after);
    return kNothingReleased;
  }
  // The symbol's entry stays, now without clients.
  return m_manager.Unsubscribe(symbol);
}

uint32_t CTimeAndSalesProcessor::GetClientMask(const std::string &symbol,
                                               const dov::CTimeAndSalesClient *client) const {
  auto it = m_subscriptions.find(symbol);
  if (it == m_subscriptions.end())
    return 0;
  // The cast only serves the lookup, as the map's keys are non-const pointers; the client is not
  // touched. An unknown symbol and an unknown client both give 0.
  auto c = it->second.find(const_cast<dov::CTimeAndSalesClient *>(client));
  return c == it->second.end() ? 0 : c->second;
}

// ---- requests ----

int CTimeAndSalesProcessor::StoreRequest(int result, const std::string &requestId, const std::string &query,
                                         dov::CTimeAndSalesClient *client) {
  // A request is recorded only if the manager accepted it and gave it an id, as responses are
  // matched by that id alone. The result is passed through either way.
  if (result == 0 && !requestId.empty()) {
    m_requests[requestId] = Request{client, query};
    Adopt(client);
  }
  return result;
}

int CTimeAndSalesProcessor::RequestHistoricalTrades(std::string &requestId, const std::string &symbol, uint32_t mask,
                                                    const plat::SystemTime &start, const plat::SystemTime &end,
                                                    dov::CTimeAndSalesClient *client, unsigned long resultLimit) {
  if (symbol.empty() || !client)
    return kBadArgument;
  // The manager fills in both strings: the request id routes the responses, while the query is the
  // topic that RemoveClient later unsubscribes.
  std::string query;
  const int result =
      m_manager.RequestTradesByTime(symbol, mask, ToQueryTime(start), ToQueryTime(end), requestId, query, resultLimit);
  return StoreRequest(result, requestId, query, client);
}

int CTimeAndSalesProcessor::RequestHistoricalQuotes(std::string &requestId, const std::string &symbol,
                                                    unsigned long first, unsigned long second,
                                                    dov::CTimeAndSalesClient *client) {
  if (symbol.empty() || !client)
    return kBadArgument;
  std::string query;
  const int result = m_manager.RequestByCount(symbol, 0, first, second, requestId, query, 0);
  return StoreRequest(result, requestId, query, client);
}

int CTimeAndSalesProcessor::RequestIntervalTrades(std::string &requestId, const std::string &symbol,
                                                  unsigned long number, dov::CTimeAndSalesClient *client,
                                                  unsigned long resultLimit) {
  if (symbol.empty() || !client)
    return kBadArgument;
  std::string query;
  const int result = m_manager.RequestIntervals(symbol, 0, number, requestId, query, resultLimit);
  return StoreRequest(result, requestId, query, client);
}

// The pointer refers into m_requests and is good only until that entry is erased, which a client
// can cause from inside its callback.
const CTimeAndSalesProcessor::Request *CTimeAndSalesProcessor::FindRequest(const std::string &requestId) const {
  if (requestId.empty())
    return nullptr;
  auto it = m_requests.find(requestId);
  return it == m_requests.end() ? nullptr : &it->second;
}

// Takes the client out of every table and releases at the manager what it alone was using.
// Afterwards no delivery can reach it, so this has to run before a client is destroyed.
void CTimeAndSalesProcessor::RemoveClient(dov::CTimeAndSalesClient *client) {
  if (!client)
    return;
  m_attached.erase(client);
  // Once out of our tables we no longer detach it when we go: it must not
  // keep pointing at us (a later processor adopts it instead).
  if (client->GetService() == this)
    client->SetService(nullptr);
  for (auto it = m_requests.begin(); it != m_requests.end();) {
    if (it->second.client != client) {
      ++it;
      continue;
    }
    // The query is copied because erasing the entry destroys it. The entry goes first, so anything
    // the manager delivers while unsubscribing no longer finds this client.
    const std::string query = it->second.query;
    it = m_requests.erase(it);
    m_manager.Unsubscribe(query);
  }
  for (auto &[symbol, clients] : m_subscriptions) {
    auto c = clients.find(client);
    if (c == clients.end())
      continue;
    // The same release rule as in UnsubscribeClient. Only the inner map is changed, so the walk
    // over the symbols stays valid, and a symbol left without clients keeps its entry.
    const uint32_t before = Union(clients);
    clients.erase(c);
    const uint32_t after = Union(clients);
    if (clients.empty() || after == 0)
      m_manager.Unsubscribe(symbol);
    else if (before & ~after)
      m_manager.UnsubscribeMask(symbol, before & ~after);
  }
}

// ---- delivery ----

// A client may unsubscribe, or be destroyed, from inside its callback: each
// is looked up again before it is called.
template <typename Call>
void CTimeAndSalesProcessor::DeliverLive(const std::string &symbol, uint32_t (*wants)(uint32_t, char, bool),
                                         char marketCenter, Call call) {
  auto it = m_subscriptions.find(symbol);
  if (it == m_subscriptions.end() || it->second.empty())
    return;
  const bool option = IsOptionName(symbol);
  // The loop runs over a copy, because a callback may change the table. A client that subscribes
  // during the delivery is not in the copy and gets its first record with the next one.
  const std::vector<std::pair<dov::CTimeAndSalesClient *, uint32_t>> clients(it->second.begin(), it->second.end());
  for (const auto &[client, mask] : clients) {
    if (!wants(mask, marketCenter, option))
      continue;
    // With three clients, if the second one's callback removes the third, the third is still in
    // the copy but fails this check and is not called. The symbol is looked up again too, rather
    // than relying on the earlier iterator.
    auto now = m_subscriptions.find(symbol);
    if (now == m_subscriptions.end() || !now->second.count(client))
      continue;
    // An exception is logged and ends with the client that threw it, so the remaining clients
    // still get the record.
    try {
      call(client);
    } catch (const std::exception &e) {
      BugOutLog(1, kSource, __LINE__, "!!!Catch In CTimeAndSalesProcessor delivery of '%s'!!! %s", symbol.c_str(),
                e.what());
    } catch (...) {
      BugOutLog(1, kSource, __LINE__, "!!!Catch In CTimeAndSalesProcessor delivery of '%s'!!!", symbol.c_str());
    }
  }
}

template <typename Call> void CTimeAndSalesProcessor::DeliverHistorical(const std::string &requestId, Call call) {
  // A request has one client, and a response with an unknown id is dropped. The entry must not be
  // used after the call, since the client may remove itself there; the logging therefore uses the
  // id alone.
  const Request *request = FindRequest(requestId);
  if (!request || !request->client)
    return;
  try {
    call(request->client);
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "!!!Catch In CTimeAndSalesProcessor delivery of request '%s'!!! %s",
              requestId.c_str(), e.what());
  } catch (...) {
    BugOutLog(1, kSource, __LINE__, "!!!Catch In CTimeAndSalesProcessor delivery of request '%s'!!!",
              requestId.c_str());
  }
}

void CTimeAndSalesProcessor::OnTrade(const std::string &symbol, const dov::CTarv5Trade &trade, uint8_t dataType,
                                     uint8_t tradeIndicator) {
  // The lambda may capture by reference because DeliverLive calls it before returning and does not
  // keep it.
  DeliverLive(symbol, WantsTrade, trade.MarketCenter,
              [&](dov::CTimeAndSalesClient *c) { c->OnTrade(symbol, trade, dataType, tradeIndicator); });
}

void CTimeAndSalesProcessor::OnQuote(const std::string &symbol, const dov::CTarv5QuoteData &quote) {
  DeliverLive(symbol, WantsQuote, quote.MarketCenter, [&](dov::CTimeAndSalesClient *c) { c->OnQuote(symbol, quote); });
}

void CTimeAndSalesProcessor::OnBestQuote(const std::string &symbol, const dov::CTarv5BestQuoteData &quote, char side) {
  DeliverLive(symbol, WantsBestQuote, quote.MarketCenter,
              [&](dov::CTimeAndSalesClient *c) { c->OnBestQuote(symbol, quote, side); });
}

void CTimeAndSalesProcessor::OnHistoricalTrade(const std::string &requestId, uint32_t requestNumber,
                                               const std::string &topic, const dov::CTarv5Trade &trade,
                                               uint8_t dataType, uint8_t tradeIndicator) {
  // No mask or centre test applies to history: the client that made the request gets every record
  // of it.
  DeliverHistorical(requestId, [&](dov::CTimeAndSalesClient *c) {
    c->OnHistoricalTrade(requestId, requestNumber, topic, trade, dataType, tradeIndicator);
  });
}

void CTimeAndSalesProcessor::OnHistoricalIntervalTrade(const std::string &requestId, uint32_t requestNumber,
                                                       const std::string &topic,
                                                       const dov::CTarv5IntervalData &interval) {
  DeliverHistorical(requestId, [&](dov::CTimeAndSalesClient *c) {
    c->OnHistoricalIntervalTrade(requestId, requestNumber, topic, interval);
  });
}

void CTimeAndSalesProcessor::OnHistoricalQuote(const std::string &requestId, uint32_t requestNumber,
                                               const std::string &topic, const dov::CTarv5QuoteData &quote) {
  DeliverHistorical(requestId,
                    [&](dov::CTimeAndSalesClient *c) { c->OnHistoricalQuote(requestId, requestNumber, topic, quote); });
}

void CTimeAndSalesProcessor::OnHistoricalBestQuote(const std::string &requestId, uint32_t requestNumber,
                                                   const std::string &topic, const dov::CTarv5BestQuoteData &quote,
                                                   char side) {
  DeliverHistorical(requestId, [&](dov::CTimeAndSalesClient *c) {
    c->OnHistoricalBestQuote(requestId, requestNumber, topic, quote, side);
  });
}

void CTimeAndSalesProcessor::OnHistoricalRequestCompletion(const std::string &requestId, int completion,
                                                           uint8_t dataType) {
  // The request stays: the manager has already dropped the query topic, and
  // the entry goes with its client.
  DeliverHistorical(requestId, [&](dov::CTimeAndSalesClient *c) {
    c->OnHistoricalRequestCompletion(requestId, completion, dataType);
  });
}

// ---- connecting ----

void CTimeAndSalesProcessor::ConnectToQuoteServer() { m_feed.ConnectToNext(); }

// Opens the host it is given, whereas ConnectToQuoteServer lets the walk pick the next machine.
void CTimeAndSalesProcessor::Connect(const std::string &host, int port) {
  m_feed.Open(host, port, FeedProcessor::ApplicationLogon());
}

void CTimeAndSalesProcessor::CloseSessions() { m_feed.CloseUpstreamSessions(); }

// Does nothing until the host has its first router message. The old sessions are closed before the
// next machine is tried.
void CTimeAndSalesProcessor::SwitchQuoteMachine() {
  if (!m_host.HasFirstRouterMessage())
    return;
  CloseSessions();
  Arm();
  ConnectToQuoteServer();
}

// Goes by the session's state text, as OnSessionStateChange does, so the wording has to match
// exactly.
bool CTimeAndSalesProcessor::IsConnected() { return m_feed.HasUpstreamSessionIn("Connected"); }

// Only a session in its retry wait can lead to a change of machine; other states are ignored. The
// waiting time is checked last, after the state and the router message. Exceptions are logged here
// and do not travel back into the caller.
void CTimeAndSalesProcessor::OnSessionStateChange(dov::ps5Session *session) {
  if (!session)
    return;
  try {
    const std::string name = session->GetName();
    const std::string state = session->GetStateText();
    if (name.empty() || state.empty())
      return;
    // The wait counts from the last attempt, so each machine is given its
    // full 30 seconds and each switch starts the count again.
    if (state == "Connect Retry Wait" && m_host.HasFirstRouterMessage() && m_feed.RetryWaitedTooLong())
      m_feed.FailOver(name);
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "!!!Catch In CTimeAndSalesProcessor::OnSessionStateChange()!!! %s", e.what());
  } catch (...) {
    BugOutLog(1, kSource, __LINE__, "!!!Catch In CTimeAndSalesProcessor::OnSessionStateChange()!!!");
  }
}

} // namespace qel
