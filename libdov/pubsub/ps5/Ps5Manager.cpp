/*
 * Keeps the topics and sessions of a station and moves data between publishers, subscribers and
 * the owner. Subscribing finds or makes the topic of a name and has it assure its supply; a query
 * is a topic too, whose name packs symbol, request id and fields. An incoming frame is checked or
 * decoded and handed to its topic, and the topic's interest mask decides which live data reaches
 * the owner. Publishers are chosen by cost, load and claims on symbols. Topics work on records
 * lent by the owner, so a topic has to be destroyed before its record is released.
 */
#include "libdov/pubsub/ps5/Ps5Manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/ServingSessionsImpl.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/pubsub/ps5/Ps5Publisher.h"
#include "libdov/pubsub/ps5/Ps5Subscriber.h"
#include "libdov/pubsub/ps5/Ps5Topic.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "libdov/session/StationId.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"

namespace dov {

// Explicit instantiation: the template's members are compiled here from the implementation header,
// so other sources can link to them without including it.
template class ServingSessions<ps5ServingTraits>;

namespace {

constexpr const char *kPs5ManagerSource = "Shared\\DovCPlusPlus\\PubSub5";
constexpr size_t kStationIdLength = 31;

// A '|' alone does not make a query. It takes a query bit as well, or an option symbol, because
// option queries are subscribed with kTarv5OptionAll whatever their kind.
bool IsQueryBits(std::string_view name, uint32_t bits) {
  return name.find('|') != std::string_view::npos &&
         ((bits & (kTarv5TimeRangeQueryMask | kTarv5CountQueryMask)) || IsTarv5OptionSymbol(name));
}

std::string DefaultStationId() {
  std::string id;
  // A failed read yields an empty id, which MakeRequestId takes as the sign to make a random one.
  if (!GetStationId(id, kStationIdLength + 1))
    id.clear();
  return id;
}

} // namespace

ps5Manager::ps5Manager() : m_stationSource(DefaultStationId) {
  m_sessions.SetRelayDisabled(IsTarv4RelayDisabled());
  m_sessions.KeepDistributionUserId(GetTarv4DistributionUserId());
}

ps5Manager::~ps5Manager() {
  if (!m_sessions.IsShutDown())
    Shutdown();
}

// Writes the process id in base 64 with the lowest digit first, once per process. For id 4242 the
// remainders are 18, 2 and 1, which gives "I21".
std::string ps5Manager::GetProcessTag() {
  static const std::string tag = [] {
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_.";
    uint64_t v = plat::GetCurrentProcessId();
    std::string out;
    do {
      out += kAlphabet[v % 64];
      v /= 64;
    } while (v > 0 && out.size() < 15);
    return out;
  }();
  return tag;
}

// ---- owner -------------------------------------------------------------------------------------

int ps5Manager::OpenPublisher(const std::string &host, uint16_t port, const std::string &user,
                              const std::string &password, uint16_t option) {
  ps5Publisher *p = m_sessions.AddPublisherOnce(host, port, user, password, option);
  if (!p)
    return kOpenFailed;
  return p->OpenSession(host.c_str(), port);
}

void ps5Manager::Shutdown() {
  // Marked first, because GetTopic makes no new topic after shutdown. Nothing set off by the
  // closing sessions can then add a topic while the map is being emptied.
  m_sessions.MarkShutDown();
  m_sessions.CloseAndDeleteSessions();
  // The entries point at publishers, so they are emptied once the sessions are gone and before the
  // topics are taken down.
  for (auto &row : m_suppliers)
    for (auto &s : row)
      s = Supplier{};
  // Topics go last; the owner is told each record may go.
  while (!m_topics.empty())
    RemoveTopic(m_topics.begin()->first);
  m_sessions.ForgetKeysAndPending();
}

// ---- subscriptions and queries ----------------------------------------------------------------------

void ps5Manager::TouchQuery(std::string_view name, uint32_t bits, bool add) {
  if (!IsQueryBits(name, bits))
    return;
  QueryTopicName q;
  if (!ParseQueryTopicName(q, name))
    return;
  ps5TopicImpl *symbol = GetTopic(q.symbol);
  if (!symbol)
    return;
  if (add) {
    symbol->AssureDataSupply(bits, -1);
    symbol->AddQuery(q.request_id);
  } else {
    symbol->RemoveQuery(q.request_id);
  }
}

// Returns kBadName for an empty name and also when GetTopic has no topic to give, for instance
// without an owner or after shutdown. A result of 0 says that the topic exists and supply was
// asked for, not that a publisher was found.
int ps5Manager::Subscribe(std::string_view name, uint32_t bits) {
  if (name.empty())
    return kBadName;
  ps5TopicImpl *topic = GetTopic(name);
  TouchQuery(name, bits, true);
  if (!topic)
    return kBadName;
  topic->AssureDataSupply(bits, -1);
  return 0;
}

// The bits go in and come out: the caller's are widened by the listed or the other set, or
// replaced outright for an option where option_case is set. The caller gets back what was really
// subscribed and can hand it to UnsubscribeMask later.
int ps5Manager::SubscribeWith(std::string_view symbol, uint32_t &bits, uint32_t listed, uint32_t other,
                              bool option_case) {
  if (option_case && !symbol.empty() && IsTarv5OptionSymbol(symbol))
    bits = kTarv5OptionAll;
  else
    bits |= IsServerListedSymbol(symbol) ? listed : other;
  return Subscribe(symbol, bits);
}

int ps5Manager::SubscribeTrades(std::string_view symbol, uint32_t &bits) {
  return SubscribeWith(symbol, bits, kTarv5TradesListed, kTarv5TradesOther, true);
}

int ps5Manager::SubscribeQuotes(std::string_view symbol, uint32_t &bits) {
  return SubscribeWith(symbol, bits, kTarv5QuotesListed, kTarv5QuotesOther, false);
}

int ps5Manager::SubscribeBestQuotes(std::string_view symbol, uint32_t &bits) {
  return SubscribeWith(symbol, bits, kTarv5BestListed, kTarv5BestOther, false);
}

int ps5Manager::Unsubscribe(std::string_view name) {
  if (name.empty())
    return kBadName;
  ps5TopicImpl *topic = FindTopic(name);
  // The symbol's topic was given this request id when the query was subscribed. It is taken back
  // before the test below, so that happens even when the query's own topic is gone.
  if (name.find('|') != std::string_view::npos) {
    QueryTopicName q;
    if (ParseQueryTopicName(q, name))
      if (ps5TopicImpl *symbol = FindTopic(q.symbol))
        symbol->RemoveQuery(q.request_id);
  }
  // A name never subscribed has nothing to withdraw.
  if (!topic)
    return 0;
  // The pointers are copied first, so that a change DropTopic makes to the topic's list of links
  // cannot upset the loop.
  std::vector<ps5PublisherLink *> links;
  for (auto &l : topic->Links())
    links.push_back(l.get());
  for (ps5PublisherLink *link : links)
    if (link->publisher)
      link->publisher->DropTopic(link);
  // With an empty mask OnTopicData holds back live data that still arrives for this name. The
  // topic itself stays in the map for a later subscription.
  topic->SetInterestMask(0);
  return 0;
}

int ps5Manager::UnsubscribeMask(std::string_view name, uint32_t bits) {
  if (name.empty())
    return kBadName;
  TouchQuery(name, bits, false);
  ps5TopicImpl *topic = FindTopic(name);
  if (!topic)
    return 0;
  std::vector<ps5PublisherLink *> links;
  for (auto &l : topic->Links())
    links.push_back(l.get());
  for (ps5PublisherLink *link : links)
    if (link->publisher)
      link->publisher->Unsubscribe(link, bits);
  // Only the withdrawn bits leave the mask: 0x7 without 0x2 leaves 0x5, and data for the remaining
  // bits still passes.
  topic->SetInterestMask(topic->GetInterestMask() & ~bits);
  return 0;
}

// Joins the station id, a value made from New York time and thread id, and a rising counter with
// '_'. The counter keeps ids apart when the same thread asks twice within a second. False, with an
// empty result, means that neither the station source nor the random bytes gave an id.
bool ps5Manager::MakeRequestId(std::string &out) {
  out.clear();
  if (m_stationId.empty()) {
    std::string id = m_stationSource ? m_stationSource() : std::string();
    if (id.empty()) {
      uint8_t bytes[16];
      if (plat::GetRandomBytes(bytes, sizeof bytes))
        id = MakeStationGuidText(bytes);
    }
    // Kept for later calls, so the source is asked only until it has given an id. An empty one
    // stays empty through substr, and the next call tries again.
    m_stationId = id.substr(0, kStationIdLength);
  }
  if (m_stationId.empty())
    return false;
  plat::SystemTime ny{};
  GetNewYorkSystemTime(ny);
  static uint32_t counter = 0;
  const uint32_t v = RequestTimeValue(ny.wHour, ny.wMinute, ny.wSecond, plat::GetCurrentThreadId());
  out = m_stationId + "_" + RequestIdDigits(v) + "_" + std::to_string(++counter);
  return true;
}

// Names the query "symbol|id|fields", with one more field for an option, and subscribes to that
// name like any other topic. A limit of 500 makes the id start with "LR500_", a limit of 0 with
// "NL_". When the name is too long, kBadName comes back with request_id and query filled in;
// without an id, request_id is emptied and query is left as it was.
int ps5Manager::BuildQuery(std::string_view symbol, std::string &request_id, std::string &query, unsigned long limit,
                           const std::string &fields, uint32_t topic_bits, bool option, uint32_t option_number) {
  std::string id;
  if (!MakeRequestId(id)) {
    request_id.clear();
    return kNoRequestId;
  }
  request_id = limit ? "LR" + std::to_string(limit) + "_" + id : "NL_" + id;
  query = std::string(symbol) + "|" + request_id + "|" + fields;
  if (option)
    query += "|" + std::to_string(option_number);
  if (query.size() > kTarv5MaxTopicName)
    return kBadName;
  return Subscribe(query, topic_bits);
}

namespace {

// 5 March 2024 from 09:30 to 16:00 gives "03052024:0930|03052024:1600". The '|' makes the two ends
// separate fields of the query name.
std::string TimeRange(const ps5Manager::QueryTime &a, const ps5Manager::QueryTime &b) {
  // Negative parts become 0, since a plain cast would turn -1 into 4294967295.
  const auto u = [](int v) { return static_cast<unsigned>(v < 0 ? 0 : v); };
  // Room for ten fields of ten digits each: a date out of range is still
  // written whole for the server to refuse, never cut.
  char text[112];
  // At worst ten fields of ten digits, three separators and the closing zero take 104 bytes, which
  // fits the 112.
  std::snprintf(text, sizeof text, "%02u%02u%04u:%02u%02u|%02u%02u%04u:%02u%02u", u(a.month), u(a.day), u(a.year),
                u(a.hour), u(a.minute), u(b.month), u(b.day), u(b.year), u(b.hour), u(b.minute));
  return text;
}

} // namespace

// For an option the caller's bits do not reach the topic mask, which is kTarv5OptionAll. They
// travel as the last field of the name instead, together with a bit for the kind of query: 0x1
// here, and 0x100, 0x200 and 0x400 in the other requests that have an option form.
int ps5Manager::RequestTradesByTime(std::string_view symbol, uint32_t bits, const QueryTime &start,
                                    const QueryTime &end, std::string &request_id, std::string &query,
                                    unsigned long limit) {
  if (symbol.empty())
    return kBadName;
  const bool option = IsTarv5OptionSymbol(symbol);
  const uint32_t topic_bits =
      option ? kTarv5OptionAll
             : bits | (IsServerListedSymbol(symbol) ? kTarv5TradesByTimeListed : kTarv5TradesByTimeOther);
  return BuildQuery(symbol, request_id, query, limit, TimeRange(start, end), topic_bits, option, bits | 0x1);
}

// Quotes by time have no option form: an option symbol takes the same path as any other and gets
// no trailing number.
int ps5Manager::RequestQuotesByTime(std::string_view symbol, uint32_t bits, const QueryTime &start,
                                    const QueryTime &end, std::string &request_id, std::string &query,
                                    unsigned long limit) {
  if (symbol.empty())
    return kBadName;
  const uint32_t topic_bits =
      bits | (IsServerListedSymbol(symbol) ? kTarv5QuotesByTimeListed : kTarv5QuotesByTimeOther);
  return BuildQuery(symbol, request_id, query, limit, TimeRange(start, end), topic_bits, false, 0);
}

// The two numbers become two fields in the order given, so 10 and 20 are sent as "10|20".
int ps5Manager::RequestByCount(std::string_view symbol, uint32_t bits, unsigned long first, unsigned long second,
                               std::string &request_id, std::string &query, unsigned long limit) {
  if (symbol.empty())
    return kBadName;
  const bool option = IsTarv5OptionSymbol(symbol);
  const uint32_t topic_bits =
      option ? kTarv5OptionAll : bits | (IsServerListedSymbol(symbol) ? 0x1000000u : 0x2000000u);
  return BuildQuery(symbol, request_id, query, limit, std::to_string(first) + "|" + std::to_string(second), topic_bits,
                    option, bits | 0x100);
}

int ps5Manager::RequestIntervals(std::string_view symbol, uint32_t bits, unsigned long number, std::string &request_id,
                                 std::string &query, unsigned long limit) {
  if (symbol.empty())
    return kBadName;
  const bool option = IsTarv5OptionSymbol(symbol);
  const uint32_t topic_bits =
      option ? kTarv5OptionAll : bits | (IsServerListedSymbol(symbol) ? 0x4000000u : 0x8000000u);
  return BuildQuery(symbol, request_id, query, limit, std::to_string(number), topic_bits, option, bits | 0x200);
}

// The name is laid out just as in RequestIntervals. Only the topic bits, and for an option the
// last field, tell the two kinds of query apart.
int ps5Manager::RequestIntervalsByCount(std::string_view symbol, uint32_t bits, unsigned long number,
                                        std::string &request_id, std::string &query, unsigned long limit) {
  if (symbol.empty())
    return kBadName;
  const bool option = IsTarv5OptionSymbol(symbol);
  const uint32_t topic_bits =
      option ? kTarv5OptionAll : bits | (IsServerListedSymbol(symbol) ? 0x10000000u : 0x20000000u);
  return BuildQuery(symbol, request_id, query, limit, std::to_string(number), topic_bits, option, bits | 0x400);
}

// ---- topics -----------------------------------------------------------------------------------------------

ps5TopicImpl *ps5Manager::GetTopic(std::string_view name) {
  if (name.empty() || name.size() > kTarv5MaxTopicName)
    return nullptr;
  if (const auto it = m_topics.find(name); it != m_topics.end())
    return it->second.get();
  // Only making a topic needs an owner and a running manager; one already in the map was returned
  // above without either.
  if (!m_sessions.GetMaster() || m_sessions.IsShutDown())
    return nullptr;
  const std::string text(name);
  CTarv5Data *data = m_sessions.GetMaster()->GetTopicData(text);
  if (!data) {
    BugOutLog(1, kPs5ManagerSource, __LINE__, "ps5Topic *GetTopic(%s) Could not allocate CTarv5Data object",
              text.c_str());
    return nullptr;
  }
  // The record's own symbol becomes the map key, so a record without one cannot be filed.
  if (data->Symbol.empty()) {
    BugOutLog(1, kPs5ManagerSource, __LINE__, "ps5Topic *GetTopic(%s) Could not allocate ps5Topic object",
              text.c_str());
    return nullptr;
  }
  // The owner may answer with a record whose symbol differs from the name asked for, so the map is
  // searched again under the record's name.
  if (const auto it = m_topics.find(data->Symbol); it != m_topics.end()) {
    // Never replaced: the topic of that key keeps its links.
    BugOutLog(1, kPs5ManagerSource, __LINE__,
              "ps5Topic *GetTopic(%s) record named '%s' already has a topic; topic kept", text.c_str(),
              data->Symbol.c_str());
    return it->second.get();
  }
  auto topic = std::make_unique<ps5TopicImpl>(this, data);
  ps5TopicImpl *raw = topic.get();
  m_topics.emplace(raw->GetName(), std::move(topic));
  return raw;
}

ps5TopicImpl *ps5Manager::FindTopic(std::string_view name) const {
  const auto it = m_topics.find(name);
  return it == m_topics.end() ? nullptr : it->second.get();
}

// The name is taken by value on purpose: Shutdown passes the map's own key, which erase destroys,
// while ReleaseTopicData still needs the text afterwards.
void ps5Manager::RemoveTopic(std::string name) {
  if (name.empty())
    return;
  const auto it = m_topics.find(name);
  if (it == m_topics.end())
    return;
  // Out of the map before it goes, so nothing finds it half destroyed.
  std::unique_ptr<ps5TopicImpl> topic = std::move(it->second);
  m_topics.erase(it);
  // The topic works on the owner's record, so it has to be gone before the owner is told that the
  // record may be released.
  topic.reset();
  if (m_sessions.GetMaster())
    m_sessions.GetMaster()->ReleaseTopicData(name);
}

void ps5Manager::OnTopicData(ps5TopicImpl *topic, uint8_t data_type, uint8_t market_center, BinaryMessageReader &reader,
                             const std::string &extra) {
  if (!m_sessions.GetMaster() || !topic)
    return;
  // Types below 128 must match the interest mask twice, by kind of data and by market center, with
  // options excused from the second test. Higher types skip both tests, so replies get through
  // whatever the mask holds.
  if (data_type < 128) {
    const uint32_t interest = topic->GetInterestMask();
    if (!(interest & Tarv5DataTypeInterestMask(data_type)))
      return;
    if (!(interest & Tarv5MarketCenterInterestMask(static_cast<char>(market_center))) &&
        !IsTarv5OptionSymbol(topic->GetName()))
      return;
  }
  // A completed request brings nothing more, so its supply is given up before the owner is told.
  // Unsubscribe itself removes no topic from the map, and the dispatch below still uses it.
  if (data_type == kTarv5RequestComplete || data_type == kTarv5RequestComplete2)
    Unsubscribe(topic->GetName());
  DispatchToApplicationMaster(m_sessions.GetMaster(), topic->GetData(), data_type, market_center, reader, extra);
}

// Takes one frame apart, starting behind its first byte: counted name, type, market center, for
// the historical types and above a counted request id, then the values. kDataMalformed means that
// the bytes do not hold together; kDataDropped means that they could be read but have no use here,
// as with a name that has no topic.
ps5Manager::DataResult ps5Manager::ApplyTopicData(std::string_view frame, size_t &bad, const char *session) {
  ps5wire::Reader reader(frame, 1);
  std::string_view name;
  const auto r = reader.ReadCountedView(name);
  uint8_t type = 0, center = 0;
  if (r == ps5wire::Reader::kMalformed ||
      (r == ps5wire::Reader::kOk && !(reader.ReadU8(type) && reader.ReadU8(center)))) {
    bad = reader.Position();
    return kDataMalformed;
  }
  if (r != ps5wire::Reader::kOk)
    return kDataDropped;
  std::string extra;
  if (type >= kTarv5HistoricalTrades) {
    // Only kMalformed stops the frame here. After any other result the reply goes on with whatever
    // the id text holds.
    if (reader.ReadCounted(extra) == ps5wire::Reader::kMalformed) {
      bad = reader.Position();
      return kDataMalformed;
    }
    if (extra.size() > kTarv5MaxIdText) {
      BugOutLog(1, kPs5ManagerSource, __LINE__, "ps5Publisher[%s]::OnReceive() request id of %lu bytes dropped",
                session, static_cast<unsigned long>(extra.size()));
      return kDataDropped;
    }
  }
  if (name.size() > kTarv5MaxTopicName) {
    BugOutLog(1, kPs5ManagerSource, __LINE__, "ps5Publisher[%s]::OnReceive() topic name of %lu bytes dropped", session,
              static_cast<unsigned long>(name.size()));
    return kDataDropped;
  }
  // Looked up and never made: data for a name that was not subscribed must not create a topic.
  ps5TopicImpl *topic = FindTopic(name);
  if (!topic)
    return kDataDropped;
  // The second reader has a position of its own and is moved to where the first one stopped, at
  // the start of the values.
  BinaryMessageReader values(frame);
  values.Seek(static_cast<int32_t>(reader.Position()));
  // A reply is only checked for shape and its values stay in the reader for the dispatch. A live
  // item is decoded into the topic's record at once, so the record is current when OnData runs.
  if (type >= kTarv5HistoricalTrades) {
    if (!IsWellFormedReply(type, frame, reader.Position(), bad))
      return kDataMalformed;
  } else if (type >= kTarv5Trade && type <= kTarv5Correction) {
    if (!topic->Decode(type, center, values)) {
      bad = reader.Position();
      return kDataMalformed;
    }
  } else {
    // A kind of live data this station does not know.
    return kDataDropped;
  }
  topic->OnData(type, center, frame, values, extra);
  return kDataApplied;
}

void ps5Manager::AssureDataSupply() {
  // The loop runs over copied pointers and not over the map itself. No topic may be removed while
  // it runs, or its pointer here would dangle.
  std::vector<ps5TopicImpl *> topics;
  for (auto &[name, topic] : m_topics)
    topics.push_back(topic.get());
  for (ps5TopicImpl *t : topics)
    t->Resupply();
}

bool ps5Manager::GetSupplierName(std::string_view name, uint32_t bits, std::string &out) const {
  ps5TopicImpl *topic = FindTopic(name);
  return topic && topic->GetSupplierName(bits, out);
}

// ---- sessions ---------------------------------------------------------------------------------------------

int ps5Manager::ReapSessions() {
  // A publisher that stands for an external feed has no timer of its own.
  for (auto &p : m_sessions.Publishers())
    if (p->GetExternalFeed())
      p->RemoveQueryTopics();
  return m_sessions.ReapEndedSessions();
}

// The mark makes a second call do nothing, and SetSubscriptionLimit passes over marked sessions
// too. DropClient closes without looking at it.
void ps5Manager::CloseSubscriber(ps5Subscriber *s) {
  if (s->IsClosedByManager())
    return;
  s->CloseOnce();
  s->MarkClosedByManager();
}

void ps5Manager::DropClient(ps5Subscriber *s) {
  s->DoClose();
  s->MarkClosedByManager();
}

void ps5Manager::CloseSession(std::string_view name) { m_sessions.CloseSessionsNamed(name); }

// ---- costs and routing -----------------------------------------------------------------------------------------

void ps5Manager::ForgetSupplier(ps5Publisher *publisher, uint32_t bits) {
  // Column b of a row stands for bit 1 << b, so bits 0x5 touch columns 0 and 2. An entry held by
  // another publisher stays.
  for (auto &row : m_suppliers)
    for (int b = 0; b < 32; ++b)
      if ((bits & (1u << b)) && row[static_cast<size_t>(b)].publisher == publisher)
        row[static_cast<size_t>(b)] = Supplier{};
}

// Picks the cheapest connected publisher of the feed group, or null when none qualifies. At equal
// cost the smaller load wins, unless first_wins keeps the earlier one: costs 5, 5, 7 with loads
// 40, 10, 0 give the second publisher, or the first with first_wins.
ps5Publisher *ps5Manager::SelectPublisher(ps5TopicImpl *topic, uint32_t bits, bool first_wins, int group) {
  ps5Publisher *choice = nullptr;
  int best_cost = 9999;
  uint32_t best_load = 99999;
  for (auto &p : m_sessions.Publishers()) {
    if (!p->IsConnectedForSupply() || p->GetFeedGroup() != group)
      continue;
    const int cost = p->GetCost(topic ? &topic->GetName() : nullptr, bits);
    if (!first_wins && cost == best_cost && p->GetLoad() < best_load) {
      choice = p.get();
      best_load = p->GetLoad();
    } else if (cost < best_cost) {
      choice = p.get();
      best_cost = cost;
      best_load = p->GetLoad();
    }
  }
  return choice;
}

uint32_t ps5Manager::StockCode(std::string_view symbol) {
  // Only the first three characters of the renamed root are tested, up to a blank, tab or
  // underscore. A root of "A1" gives 0 because of the digit, while "A 1" stops at the blank and
  // goes on to the lookup, which uses the symbol as it was given.
  const std::string_view root = RenameRootSymbol(symbol);
  for (size_t i = 0; i < root.size() && i < 3; ++i) {
    const char c = root[i];
    if (c == ' ' || c == '\t' || c == '_')
      break;
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
      return 0;
  }
  return m_stockCodes.GetCode(symbol);
}

// Looks for a publisher that claims the symbol, first by its initial letter, then by stock code,
// then by option class code and last by option code. A later round runs only if the earlier ones
// chose nobody. The lowest cost wins, and on a tie the publisher met first.
ps5Publisher *ps5Manager::OverridePublisher(std::string_view symbol, uint32_t bits, bool &claimed_out,
                                            int16_t &cost_out) {
  bool claimed = false;
  // Starting from the unusable cost means that a publisher at that cost or above counts as a claim
  // but is not chosen.
  int16_t cost = kTarv5CostUnusable;
  ps5Publisher *choice = nullptr;
  cost_out = kTarv5CostUnusable;
  if (symbol.empty())
    return nullptr;
  const auto candidate = [&](ps5Publisher *p) {
    claimed = true;
    const int16_t c = p->GetCost(nullptr, bits);
    if (c < cost) {
      cost = c;
      choice = p;
    }
  };
  // Bit 0 of the letter mask is 'A', so a symbol starting with 'c' tests 1 << 2 = 0x4. The cast is
  // needed because toupper is undefined for negative char values.
  const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[0])));
  if (first >= 'A' && first <= 'Z')
    for (auto &p : m_sessions.Publishers())
      if (p->GetLetterMask() & (1u << (first - 'A')))
        candidate(p.get());
  if (!choice) {
    const uint32_t c = StockCode(symbol);
    for (auto &p : m_sessions.Publishers())
      for (auto &[index, range] : p->StockRanges())
        if (range.first <= c && c <= range.second) {
          // One matching range is enough; leaving the inner loop asks each publisher for its cost
          // only once.
          candidate(p.get());
          break;
        }
  }
  for (int step = 0; step < 2 && !choice; ++step) {
    const uint32_t c = step == 0 ? m_optionCodes.GetClassCode(symbol) : m_optionCodes.GetCode(symbol);
    for (auto &p : m_sessions.Publishers())
      for (auto &[index, range] : p->OptionRanges())
        if (range.first <= c && c <= range.second) {
          candidate(p.get());
          break;
        }
  }
  // Tells a symbol claimed at no usable cost from one that nobody claims. The flag is only ever
  // raised here, so the caller has to clear it beforehand.
  if (claimed && !choice)
    claimed_out = true;
  cost_out = choice ? cost : kTarv5CostUnusable;
  return choice;
}

// Finds the lowest cost above zero; costs 0, 12 and 7 give 7. kTarv5CostNone comes back when there
// is no publisher or none has a cost between 1 and 31999.
int16_t ps5Manager::GetBestCost(uint32_t bits, const std::string *name) {
  if (m_sessions.Publishers().empty())
    return kTarv5CostNone;
  int best = 32000;
  for (auto &p : m_sessions.Publishers()) {
    const int cost = p->GetCost(name, bits);
    if (cost > 0 && cost < best)
      best = cost;
  }
  return static_cast<int16_t>(best < 32000 ? best : kTarv5CostNone);
}

void ps5Manager::SendTopicCost(std::string_view name, uint32_t bits, int16_t cost) {
  ps5TopicImpl *topic = FindTopic(name);
  if (!topic)
    return;
  topic->SendToSubscribers(bits, ps5wire::MakeCostMessage(name, bits, cost));
}

void ps5Manager::BroadcastCost(uint32_t bits) {
  if (bits == 0)
    return;
  // The cost is worked out once, without a topic name, and the same message serves every
  // subscriber that is connected and past its logon.
  const std::string message = ps5wire::MakeCostMessage(kTarv5AllTopics, bits, GetBestCost(bits, nullptr));
  for (auto &s : m_sessions.Subscribers())
    if (s->IsConnected() && !s->IsLogonPending())
      s->Send(message);
}

// ---- forwarding ----------------------------------------------------------------------------------------------------

void ps5Manager::ForwardToPublishers(std::string_view bytes, uint32_t version, uint8_t type) {
  if (m_sessions.IsRelayDisabled())
    return;
  bool queued = false;
  for (auto &p : m_sessions.Publishers()) {
    // A publisher with a version below the message's is passed over and does not cause it to be
    // queued either.
    if (static_cast<uint32_t>(p->GetZiruVersion()) < version)
      continue;
    if (!p->IsLoggedOn()) {
      // One copy waits for every publisher still logging on.
      if (!queued)
        m_sessions.QueueUpstream(bytes, version, type);
      queued = true;
      continue;
    }
    // Whatever waited for this publisher goes out first, so that messages reach it in the order
    // they were forwarded.
    FlushPendingUpstream(p.get());
    m_sessions.SendToPublisher(p.get(), RelayQueue::Message{std::string(bytes), version, type}, false);
  }
}

void ps5Manager::FlushPendingUpstream(ps5Publisher *publisher) {
  if (m_sessions.IsRelayDisabled() || !publisher || !publisher->IsLoggedOn())
    return;
  m_sessions.SendPendingTo(publisher);
}

void ps5Manager::ForwardToSubscriber(ps5Subscriber *subscriber, std::string_view bytes, uint32_t version,
                                     uint8_t type) {
  if (version != 2) {
    // The unenciphered form is never sent.
    return;
  }
  m_sessions.SendEnciphered(subscriber, bytes, type);
}

// Unlike ForwardToPublishers this queues nothing: a publisher that is not logged on misses the
// bytes.
void ps5Manager::SendToPublishers(std::string_view bytes) {
  if (m_sessions.IsRelayDisabled())
    return;
  for (auto &p : m_sessions.Publishers())
    if (p->IsLoggedOn())
      p->Send(bytes);
}

void ps5Manager::ForwardToAllSubscribers(std::string_view bytes) {
  for (auto &s : m_sessions.Subscribers())
    if (!s->IsLogonPending() && s->IsConnected())
      s->Send(bytes);
}

void ps5Manager::ForwardNoticeToMaster(const void *a, const void *b, const void *c) {
  // A notice without its first part is dropped, whereas ForwardEventToMaster passes its three
  // pointers on even when they are null.
  if (m_sessions.GetMaster() && a)
    m_sessions.GetMaster()->OnServerNotice(a, b, c);
}

void ps5Manager::ForwardTextToMaster(const std::string &text, ps5Session *session) {
  if (m_sessions.GetMaster())
    m_sessions.GetMaster()->OnServerText(text, session);
}

void ps5Manager::ForwardEventToMaster(const void *a, const void *b, const void *c) {
  if (m_sessions.GetMaster())
    m_sessions.GetMaster()->OnMasterEvent(a, b, c);
}

// ---- access list, logons, limits ---------------------------------------------------------------------------------

bool ps5Manager::ValidateLogon(const std::string &user, const std::string &secret, bool &peer, int kind,
                               ps5Subscriber *subscriber) {
  // A version-1 logon sends the password; every other proves it with a
  // digest of the challenge.
  return m_sessions.CheckListedLogon(user, secret, peer, kind != 1, subscriber);
}

// Applies at once to sessions already open: with a limit of 50, a session holding 50 subscriptions
// stays and one holding 51 is closed. Distribution peers are exempt, and a limit of 0 is stored
// but closes nobody.
void ps5Manager::SetSubscriptionLimit(uint32_t limit) {
  m_subscriptionLimit = limit;
  if (limit == 0)
    return;
  for (auto &s : m_sessions.Subscribers())
    // A session may hold the limit; only one above it is closed.
    if (!s->IsDistributionPeer() && static_cast<uint32_t>(s->GetActiveSubscriptionCount()) > limit &&
        !s->IsClosedByManager()) {
      s->DoClose();
      s->MarkClosedByManager();
    }
}

// ---- probe ---------------------------------------------------------------------------------------------------

void ps5Manager::MeasureLatency() {
  // FindTopic makes no topic, so nothing is sampled until the probe topic has been subscribed.
  ps5TopicImpl *topic = FindTopic(kTarv5ProbeTopic);
  if (!topic || !topic->GetData())
    return;
  const CTarv5Data &d = *topic->GetData();
  m_sessions.SampleLatency(true, d.BestQuoteA.Price, d.BestQuoteB.Price, d.Price);
}

} // namespace dov
