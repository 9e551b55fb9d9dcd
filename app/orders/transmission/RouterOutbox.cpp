/*
 * Each operation turns one typed record into a destination, a one-letter kind and a text, and
 * passes them to Send, which asks the session source for the current link and returns that link's
 * answer unchanged. Where a formatter can decline a record, the operation returns kRefused before
 * Send is reached, so a bad record is refused even while there is no session. Only NewOrder and
 * Admin leave state behind: the last order's time and the queue of ticks that CountedSendsWithin
 * trims. Operations that send several messages format all of them first, then stop at the first
 * one that fails.
 */
#include "app/orders/transmission/RouterOutbox.h"

#include <vector>

#include "app/foundation/OrderTicketUtil.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterRecordText.h"
#include "app/orders/transmission/SpreadMessage.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Notice.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/XmlElement.h"

namespace qel {

// Send returns the session's number without translating it, so callers can compare it with these
// constants only while the two sets agree.
static_assert(RouterOutbox::kSent == dov::RouterClient::kSent);
static_assert(RouterOutbox::kNoSession == dov::RouterClient::kNotConnected);

// The only place the station hands a message to the router's session.
int RouterClientLink::Transmit(const std::string &destination, char type, const std::string &body) {
  // No length goes with the text, so a zero byte inside the body would end the message there.
  return m_client.SendMsg(destination.c_str(), type, body.c_str());
}

void RouterClientLink::RunTimerDuty() { m_client.OnTimer(); }

RouterOutbox::RouterOutbox(SessionSource session) : m_session(std::move(session)) {}

// The link is borrowed, not owned, and must outlive the outbox.
RouterOutbox::RouterOutbox(OrderRouterLink *link) : m_session([link] { return link; }) {}

// The adapter made here belongs to the outbox. The source captures its bare pointer, which stays
// good because the outbox cannot be copied and m_ownLink is not replaced. A null client leaves
// that pointer null, and every send then answers kNoSession.
RouterOutbox::RouterOutbox(dov::RouterClient *client) {
  if (client)
    m_ownLink = std::make_unique<RouterClientLink>(*client);
  OrderRouterLink *link = m_ownLink.get();
  m_session = [link] { return link; };
}

// Defined here because the header only forward-declares OrderRouterLink, and unique_ptr needs the
// complete type to delete it.
RouterOutbox::~RouterOutbox() = default;

// Calling an empty std::function throws, so the source itself is tested before it is asked. True
// means a link exists, not that its session is connected.
bool RouterOutbox::HasSession() const { return m_session && m_session() != nullptr; }

int RouterOutbox::Send(const std::string &destination, char kind, const std::string &text) {
  // The source is asked anew on each send and the link is not kept, so a session that appears or
  // goes away between two sends is noticed.
  OrderRouterLink *link = m_session ? m_session() : nullptr;
  if (!link)
    return kNoSession;
  return link->Transmit(destination, kind, text);
}

void RouterOutbox::Stamp(const SendStamp &stamp) {
  // Ticks are appended as they come; the trimming in CountedSendsWithin relies on them never
  // decreasing.
  if (stamp.counted)
    m_sendTicks.push_back(stamp.tick);
}

int RouterOutbox::NewOrder(const RouterNewOrder &message) {
  const int result = Send(message.destination, message.kind, message.text);
  // A failed send must leave both records alone, or it would use up room in the rate window. The
  // time is set even when the stamp is not counted.
  if (result == kSent) {
    m_lastSendTime = message.stamp.newYorkTime;
    Stamp(message.stamp);
  }
  return result;
}

int RouterOutbox::Admin(const RouterAdmin &message) {
  const int result = Send(message.destination, message.kind, message.text);
  if (result == kSent)
    Stamp(message.stamp);
  return result;
}

// Cancels and changes carry no stamp, so they neither use up the rate window nor move the last
// send time.
int RouterOutbox::Cancel(const RouterCancel &message) { return Send(message.destination, message.kind, message.text); }

int RouterOutbox::Change(const RouterChange &message) { return Send(message.destination, message.kind, message.text); }

int RouterOutbox::Element(const RouterElement &message) { return Send(message.destination, 'X', message.element); }

int RouterOutbox::Allocation(const RouterAllocation &message) {
  return Send(message.destination, 'X', message.element);
}

int RouterOutbox::Notice(dov::NoticeMessage &notice) { return Send("NOTICE", 'X', notice.Format()); }

int RouterOutbox::Locate(const RouterLocate &locate) {
  const std::optional<std::string> text = FormatStockLocateMessage(locate);
  if (!text)
    return kRefused;
  return Send("SLLOCATE", 'X', *text);
}

int RouterOutbox::CustomerChange(const RouterCustomerChange &change) {
  const std::string text = FormatCustomerChange(change);
  // The same flag selects the text's form and its route, so the two must stay in step. The record
  // form ignores the change's destination.
  return change.element ? Send(change.destination, 'X', text) : Send("AWY", 'L', text);
}

int RouterOutbox::StationNotice(const RouterStationNotice &notice) {
  return Send("NOTICE", 'X', FormatStationNotice(notice));
}

int RouterOutbox::TradeReport(const RouterTradeReport &report) {
  return Send(report.queue, 'X', report.report.ToString());
}

int RouterOutbox::ConditionalEcho(const RouterConditionalEcho &echo) {
  const std::optional<std::string> text = FormatConditionalEcho(echo);
  if (!text)
    return kRefused;
  return Send("ECHO", 'X', *text);
}

int RouterOutbox::StreetFill(const RouterStreetFill &fill) {
  // The formatter picks the route along with the text: a plain row goes to "AWY" as 'L', a dialect
  // row to its own route as 'X'. With 600 leaves and 100 filled, either form reports 500 left.
  const std::optional<RouterWireMessage> message = StreetFillMessage(fill);
  if (!message)
    return kRefused;
  return Send(message->destination, message->kind, message->text);
}

int RouterOutbox::StreetCommission(const RouterStreetCommission &commission) {
  const RouterWireMessage message = StreetCommissionMessage(commission);
  return Send(message.destination, message.kind, message.text);
}

int RouterOutbox::ServerChange(const RouterServerChange &change) {
  return Send("Problem", 'J', FormatServerChange(change));
}

int RouterOutbox::AllocationDelete(const RouterAllocationDelete &remove) {
  const std::string text = FormatAllocationDelete(remove);
  return remove.element ? Send("ALLOC", 'X', text) : Send("AWY", 'L', text);
}

int RouterOutbox::SecurityInfo(const RouterSecurityInfoRequest &request) {
  const std::optional<RouterWireMessage> message = SecurityInfoRequest(request.cusip);
  if (!message)
    return kRefused;
  return Send(message->destination, message->kind, message->text);
}

int RouterOutbox::GroupCustomerChange(const RouterGroupCustomerChange &change) {
  const RouterWireMessage message = GroupCustomerChangeMessage(change);
  return Send(message.destination, message.kind, message.text);
}

int RouterOutbox::Identity(const RouterIdentity &identity) {
  const std::string text = FormatIdentity(identity);
  // This formatter has no optional result; an empty text is its refusal.
  if (text.empty())
    return kRefused;
  return Send("QelID", 'J', text);
}

// ---- The blotter's, the document's and the tools' own sends.

int RouterOutbox::NewSpread(const RouterNewSpread &spread) {
  const std::optional<std::string> text = NewSpreadText(spread);
  if (!text)
    return kRefused;
  return Send(spread.destination, 'X', *text);
}

int RouterOutbox::SpreadCancel(const RouterSpreadCancel &cancel) {
  const std::optional<std::string> text = FormatSpreadCancel(cancel);
  if (!text)
    return kRefused;
  // A cancel without a destination still goes out, addressed to "?".
  return Send(cancel.destination.empty() ? "?" : cancel.destination, 'X', *text);
}

int RouterOutbox::CrossCancel(const RouterCrossCancel &cancel) {
  const std::optional<std::string> text = FormatCrossCancel(cancel);
  if (!text)
    return kRefused;
  return Send(cancel.destination.empty() ? "?" : cancel.destination, 'X', *text);
}

int RouterOutbox::StockCross(const RouterStockCross &cross) {
  const std::optional<std::string> text = FormatStockCross(cross);
  if (!text)
    return kRefused;
  return Send(cross.destination, 'X', *text);
}

int RouterOutbox::NewCross(const RouterNewCross &cross) {
  const std::optional<std::string> text = FormatNewCross(cross.fields);
  if (!text)
    return kRefused;
  return Send(cross.destination, 'X', *text);
}

int RouterOutbox::StockCrossSnapshot(const RouterStockCrossSnapshot &snapshot) {
  return Send(snapshot.destination, 'X', snapshot.snapshot.ToString());
}

// The cancel's fields (the buying branch, the station and the group) are
// fields of the new cross, under the same rule.
std::string RouterOutbox::RefusedCrossField(const NewCrossFields &fields) { return RefusedNewCrossField(fields); }

int RouterOutbox::SpreadReplacement(const RouterSpreadReplacement &spread) {
  const SpreadMessageText header = BuildPlainSpreadMessage(spread.fields);
  if (!header.ok())
    return kRefused;
  std::string text = header.text;
  // Without this flag the legs in the record are not read and the header goes alone.
  if (spread.legsInside) {
    std::vector<std::string> legTexts;
    // One leg that cannot be converted refuses the whole replacement, so a spread never leaves
    // with some of its legs.
    for (const dov::ZovevOrder &leg : spread.legs)
      if (!ConvertLegOrderToDovFix(leg, legTexts))
        return kRefused;
    std::optional<std::string> whole = EmbedSpreadLegs(header.text, legTexts);
    if (!whole)
      return kRefused;
    text = std::move(*whole);
  }
  return Send(spread.destination.empty() ? "?" : spread.destination, 'X', text);
}

int RouterOutbox::RspMessage(const RouterRspMessage &message) {
  std::string text;
  if (message.message.Format(text, false) <= 0 || text.empty())
    return kRefused;
  return Send(message.destination, 'X', text);
}

std::string RouterOutbox::RefusedSpreadField(const NewSpreadFields &fields) {
  // Runs the same builder as SpreadReplacement, so both judge the header alike. Legs are not
  // looked at here.
  return BuildPlainSpreadMessage(fields).refusedField;
}

int RouterOutbox::ListRequest(const RouterListRequest &request) {
  const std::optional<std::string> text = FormatListRequest(request);
  if (!text)
    return kRefused;
  return Send(request.destinations, 'X', *text);
}

int RouterOutbox::StrategyMessage(const RouterStrategyMessage &message) {
  return Send(message.queue, 'Z', message.text);
}

int RouterOutbox::AllocationElement(const RouterAllocationElement &allocation) {
  std::vector<std::string> parts;
  if (dov::SplitXmlIntoChunks(allocation.element, parts) == 0)
    return kRefused;
  // If the second of three parts gets 4, the first has gone, the third is not tried and 4 is
  // returned. Sending the element again would repeat the first part.
  for (const std::string &part : parts)
    if (const int result = Send("ALLOC", 'X', part); result != kSent)
      return result;
  return kSent;
}

int RouterOutbox::AllocationRecords(const RouterAllocationRecords &records) {
  // All messages are built before the first leaves, so a bad share cannot strand order lines
  // already sent. For example, eight 19-character order lines after a 66-character header go as
  // six and two, since the sixth brings the first message to 180, past the 176 limit; the shares
  // follow.
  const std::optional<std::vector<std::string>> messages = FormatAllocationRecords(records);
  if (!messages)
    return kRefused;
  for (const std::string &message : *messages)
    if (const int result = Send("AWY", 'L', message); result != kSent)
      return result;
  return kSent;
}

std::string RouterOutbox::RefusedShareField(const RouterAllocationShareLine &share) {
  return RefusedAllocationShareField(share);
}

// ---- The stock point-and-click paste's booking of a principal fill.

int RouterOutbox::PrincipalFill(const RouterPrincipalFill &fill) { return Send("MAN", 'O', PrincipalFillText(fill)); }

int RouterOutbox::PrincipalFillReport(const RouterPrincipalFillReport &report) {
  return Send("AWY", 'L', PrincipalFillReportText(report));
}

// ---- The baskets' sends.

int RouterOutbox::BasketEcho(const RouterBasketEcho &echo) {
  const std::optional<std::string> text = BasketEchoText(echo);
  if (!text)
    return kRefused;
  return Send("ECHO", 'X', *text);
}

// --- the desk book's answers

int RouterOutbox::BookAnswer(const RouterBookAnswer &answer) {
  const std::optional<RouterWireMessage> message = BookAnswerMessage(answer);
  if (!message)
    return kRefused;
  return Send(message->destination, message->kind, message->text);
}

int RouterOutbox::BookClaim(const RouterBookClaim &claim) {
  const std::optional<RouterWireMessage> message = BookClaimMessage(claim);
  if (!message)
    return kRefused;
  return Send(message->destination, message->kind, message->text);
}

void RouterOutbox::RunSessionDuty() {
  // Asks the source again instead of reusing the link of the failed send, which may be gone by
  // now.
  if (OrderRouterLink *link = m_session ? m_session() : nullptr)
    link->RunTimerDuty();
}

size_t RouterOutbox::CountedSendsWithin(uint64_t tick, uint64_t windowMs) {
  // The subtraction is unsigned, so tick must not be below a stored one, or the difference wraps
  // and drops it. With ticks 1000 and 1500 and a window of 2000, asking at 3000 keeps both (2000
  // is not over the window), and at 3001 only the second. Dropped ticks are gone for good: a later
  // call with a wider window does not see them, nor does CountedSends.
  while (!m_sendTicks.empty() && tick - m_sendTicks.front() > windowMs)
    m_sendTicks.pop_front();
  return m_sendTicks.size();
}

} // namespace qel
