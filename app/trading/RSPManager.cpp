/*
 * Builds quote requests and orders as FIX messages, sends them through the station and passes each
 * quote answer to the client that asked. Two maps carry the routing: m_open leads from a request
 * id to its client, and m_clients from a client to its ids, oldest first. They have to change
 * together, since m_open holds bare pointers to clients. Client and manager also point at each
 * other, and whichever is destroyed first detaches itself from the other.
 */
#include "app/trading/RSPManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "app/foundation/LetterCodes.h"
#include "app/orders/transmission/RouterRecords.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kRSPSource = "RSPManager";
// One day in file-time ticks, at 10,000,000 ticks a second. The LL suffix keeps the product in 64
// bits.
constexpr plat::FileTime kRSPDay = 24LL * 60 * 60 * 10'000'000;

// The quantity rounded to the nearest share; none (logged) when it is no
// count an order can carry.
std::optional<int32_t> RSPQuantity(double quantity) {
  const double rounded = std::round(quantity);
  // The test must come before the cast, because converting a double that does not fit an int32_t
  // is undefined. isfinite also catches NaN, which would slip through both comparisons.
  if (!std::isfinite(rounded) || rounded < 0 || rounded > std::numeric_limits<int32_t>::max()) {
    BugOutLog(1, kRSPSource, __LINE__, "RSPManager quantity %f refused: out of range", quantity);
    return std::nullopt;
  }
  return static_cast<int32_t>(rounded);
}

// The fields both messages carry after their first ones, from 55 to 54.
bool RSPSetSecurity(dov::CDovFix &message, const RSPSecurityFields &security) {
  // Read before the security's fields are set, so a refused quantity adds none of them to the
  // message.
  const auto quantity = RSPQuantity(security.quantity);
  if (!quantity)
    return false;
  // An empty value leaves its tag out of the message altogether.
  auto setIf = [&message](int tag, const std::string &value) {
    if (!value.empty())
      message.SetField(tag, value);
  };
  setIf(dov::tag::kSymbol, security.symbol);
  message.SetField(dov::tag::kIDSource, "4");
  setIf(dov::tag::kSecurityID, security.securityId);
  setIf(dov::tag::kCurrency, security.currency);
  setIf(dov::tag::kSecurityExchange, security.exchange);
  // A quantity that rounds to zero, such as 0.4, sends no OrderQty but is not a failure.
  if (*quantity != 0)
    message.SetField(dov::tag::kOrderQty, std::to_string(*quantity));
  setIf(dov::tag::kSide, security.sideCode);
  return true;
}

std::string RSPFormat(dov::CDovFix &message, const char *what) {
  std::string out;
  if (message.Format(out, false) <= 0 || out.empty()) {
    BugOutLog(1, kRSPSource, __LINE__, "RSPManager %s could not be written", what);
    return {};
  }
  return out;
}

} // namespace

// Without this, m_open would keep a pointer to a dead client and the next answer would be
// delivered to it.
RSPInfoClient::~RSPInfoClient() {
  if (m_rspManager)
    m_rspManager->RemoveClient(*this);
}

// Clears the back pointers so that a client outliving the manager does not call it from its own
// destructor.
RSPManager::~RSPManager() {
  for (auto &[client, ids] : m_clients)
    client->m_rspManager = nullptr;
}

// Three calendar days ahead in local time, moved on by two more when that lands on a weekend. From
// a Wednesday it reaches Saturday and gives Monday, and from a Thursday it reaches Sunday and
// gives Tuesday.
std::string RSPSettlementDate() {
  plat::SystemTime day;
  plat::FileTime when = plat::GetLocalFileTime() + 3 * kRSPDay;
  plat::FileTimeToSystemTime(when, day);
  if (day.wDayOfWeek == 6 || day.wDayOfWeek == 0) {
    when += 2 * kRSPDay;
    plat::FileTimeToSystemTime(when, day);
  }
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", day.wYear, day.wMonth, day.wDay);
  return text;
}

std::string RSPManager::GetQuoteID() {
  return NextDailyLetterId("RSP", 'H', nullptr, "RSPManager::GetQuoteID",
                           {.letters = 4, .storesNext = false, .newDayFirst = true});
}

// Needs a station. On false the message may be partly filled, so the callers drop it.
bool RSPManager::FillQuoteRequest(dov::CDovFix &message, const RSPSecurityFields &security,
                                  const std::string &requestId) {
  if (!m_station)
    return false;
  message.SetField(dov::tag::kMsgType, "R");
  if (!requestId.empty())
    message.SetField(dov::tag::kQuoteReqID, requestId);
  message.SetField(dov::tag::kNoRelatedSym, "1");
  if (!RSPSetSecurity(message, security))
    return false;
  message.SetField(dov::tag::kSecurityType, "CS");
  if (const std::string trader = m_station->TraderName(); !trader.empty())
    message.SetField(dov::tag::kOnBehalfOfSubID, trader);
  message.SetField(dov::tag::kFutSettDate, RSPSettlementDate());
  message.SetField(dov::tag::kSettlmntTyp, "6");
  return true;
}

bool RSPManager::FillOrder(dov::CDovFix &message, const RSPSecurityFields &security, const std::string &quoteId,
                           const std::string &onBehalfOf) {
  if (!m_station)
    return false;
  message.SetField(dov::tag::kMsgType, "D");
  if (!quoteId.empty())
    message.SetField(dov::tag::kQuoteID, quoteId);
  if (!RSPSetSecurity(message, security))
    return false;
  message.SetField(dov::tag::kHandlInst, "1");
  message.SetField(dov::tag::kTimeInForce, "4");
  message.SetField(dov::tag::kOrdType, "D");
  // "!SEQ!" goes in as literal text; no sequence number is drawn here.
  message.SetField(dov::tag::kClOrdID, dov::CDovFix::TodayDateCode() + "-" + m_station->LogonBranch() + "-!SEQ!");
  if (const std::string trader = m_station->TraderName(); !trader.empty())
    message.SetField(dov::tag::kOnBehalfOfSubID, trader);
  if (!onBehalfOf.empty())
    message.SetField(dov::tag::kOnBehalfOfCompID, onBehalfOf);
  message.SetField(dov::tag::kFutSettDate, RSPSettlementDate());
  message.SetField(dov::tag::kSettlmntTyp, "6");
  return true;
}

std::string RSPManager::FormatQuoteRequest(const RSPSecurityFields &security, const std::string &requestId) {
  dov::CDovFix message;
  return FillQuoteRequest(message, security, requestId) ? RSPFormat(message, "quote request") : std::string();
}

std::string RSPManager::FormatOrder(const RSPSecurityFields &security, const std::string &quoteId,
                                    const std::string &onBehalfOf) {
  dov::CDovFix message;
  return FillOrder(message, security, quoteId, onBehalfOf) ? RSPFormat(message, "order") : std::string();
}

bool RSPManager::SendQuoteRequest(RSPInfoClient &client, const RSPSecurityFields &security,
                                  const std::string &quoteId) {
  if (!m_station)
    return false;
  // The id is built from branch, trader, station and quote id, so asking again with the same quote
  // id on the same station gives the same request id.
  const std::string requestId = m_station->LogonBranch() + m_station->TraderName() + m_station->StationId() + quoteId;
  dov::CDovFix message;
  if (!FillQuoteRequest(message, security, requestId))
    return false;

  // Filed before the send, and kept when it fails. A client keeps its most
  // recent requests only, so a window left open all day holds a bounded list.
  if (client.m_rspManager && client.m_rspManager != this)
    client.m_rspManager->RemoveClient(client);
  // A client belongs to one manager at a time, so it has just been taken off any other manager's
  // maps.
  client.m_rspManager = this;
  std::deque<std::string> &ids = m_clients[&client];
  // A repeated id moves to the back: it is held once and counts as the newest.
  ids.erase(std::remove(ids.begin(), ids.end(), requestId), ids.end());
  ids.push_back(requestId);
  // When another client asked under the same id, the id is taken off that client's list. Otherwise
  // trimming that list later would erase the entry that now belongs to this client.
  if (auto earlier = m_open.find(requestId); earlier != m_open.end() && earlier->second != &client) {
    auto &theirs = m_clients[earlier->second];
    theirs.erase(std::remove(theirs.begin(), theirs.end(), requestId), theirs.end());
  }
  m_open[requestId] = &client;
  // The oldest ids go first, from both maps. A late answer to one of them then finds no client and
  // is dropped.
  while (ids.size() > kMaxOpenPerClient) {
    m_open.erase(ids.front());
    ids.pop_front();
  }
  return m_station->SendRspMessage({.destination = kQuoteDestination, .message = message}) == 1;
}

// Unlike a quote request, an order is not filed in either map.
bool RSPManager::SendOrder(const std::string &destination, const RSPSecurityFields &security,
                           const std::string &quoteId, const std::string &onBehalfOf) {
  if (!m_station || destination.empty())
    return false;
  dov::CDovFix message;
  return FillOrder(message, security, quoteId, onBehalfOf) &&
         m_station->SendRspMessage({.destination = destination, .message = message}) == 1;
}

// Text that does not parse and answers to unknown ids are dropped without a log entry.
void RSPManager::OnQuoteMessage(std::string_view text) {
  dov::CDovFixExt answer;
  if (answer.Parse(text, false) <= 0)
    return;
  const auto found = m_open.find(answer.GetFieldText(dov::tag::kQuoteReqID));
  if (found == m_open.end())
    return;
  // The request stays filed, so further answers to the same id reach the client too. The map is
  // not touched after this call, so the client may send a request or remove itself while handling
  // the quote.
  found->second->OnQuote(answer);
}

void RSPManager::RemoveClient(RSPInfoClient &client) {
  const auto found = m_clients.find(&client);
  if (found != m_clients.end()) {
    for (const std::string &id : found->second) {
      // An id is erased only while it still leads to this client, since another one may have taken
      // it over.
      if (auto open = m_open.find(id); open != m_open.end() && open->second == &client)
        m_open.erase(open);
    }
    m_clients.erase(found);
  }
  // Whatever is still filed for it goes too.
  std::erase_if(m_open, [&client](const auto &entry) { return entry.second == &client; });
  // The pointer is left alone when the client is attached to a different manager.
  if (client.m_rspManager == this)
    client.m_rspManager = nullptr;
}

} // namespace qel
