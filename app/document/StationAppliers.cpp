/*
 * Hands router messages, already sorted by kind or element, to the order appliers or to the
 * document's callbacks, and builds and sends this station's own notices. Text, lines and elements
 * first run the Before() hook, so the appliers work with the station's current state. What has no
 * taker is logged at level 4 and dropped. Notices go the other way: identity and arguments become
 * one XML element, which the send callback passes on. The callbacks are optional, and the order
 * appliers are held by reference, so they must outlive this object.
 */
#include "app/document/StationAppliers.h"

#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

const char *const kSource = "app\\document\\StationAppliers";

// Values are written as stored: a double quote would end the attribute.
std::string AttributeValue(std::string text) {
  // Replaces one character by one, so the length never changes: a CR LF pair becomes two spaces,
  // and "B" in double quotes becomes 'B' in single ones.
  for (char &c : text) {
    if (c == '"')
      c = '\'';
    else if (c == '\r' || c == '\n')
      c = ' ';
  }
  return text;
}

} // namespace

StationAppliers::StationAppliers(OrderAppliers &appliers, Callbacks callbacks)
    : m_appliers(appliers), m_callbacks(std::move(callbacks)) {}

char StationAppliers::ClassifyRouterText(std::string_view copy, char type) {
  // Type 0 is settled here as 'Z' and never reaches the order appliers' classification.
  if (type == 0)
    return 'Z';
  return OrderAppliers::ClassifyRouterText(copy, type);
}

void StationAppliers::ApplyLocalLine(char kind, const RouterMessage &message) {
  Before();
  if (kind == 'c') {
    m_appliers.OnCustomerChangeLine(message.copy, message.header);
    return;
  }
  if (kind == 't') {
    m_appliers.OnTraderCustomerListMessage(message.copy);
    return;
  }
  if (kind == 'u') {
    m_appliers.Destinations().UpdateOutQueues(message.copy);
    return;
  }
  // Reached only by kinds other than 'c', 't' and 'u', since each branch above returns. The
  // message is logged, not applied.
  BugOutLog(4, kSource, __LINE__, "CBarDoc::OnData() line '%c' %s-%ld left to its area", kind,
            message.header.queue_name.c_str(), static_cast<long>(message.header.number));
}

void StationAppliers::ApplyText(char kind, const RouterMessage &message, TraceHandle &handle) {
  Before();
  m_appliers.ApplyText(kind, message, handle);
}

// False is returned only for strategy and basket elements. True does not prove that something was
// applied: it also covers an unset callback and an element that was merely logged.
bool StationAppliers::ApplyElement(RouterElement element, const RouterMessage &message, TraceHandle &handle) {
  (void)handle;
  Before();
  switch (element) {
  case RouterElement::kDovFix:
    m_appliers.ParseDovFix(message.full, message.header, 0);
    return true;
  case RouterElement::kQelNotice:
    m_appliers.OnNoticeMessage(message.header, message.full);
    return true;
  case RouterElement::kFeedback:
    m_appliers.OnFeedbackMessage(message.full);
    return true;
  case RouterElement::kIgnores:
    m_appliers.OnIgnoresMessage(message.full);
    return true;
  case RouterElement::kLocalCustomers:
    m_appliers.OnLocalCustomersMessage(message.full);
    return true;
  case RouterElement::kEasyToBorrow:
    m_appliers.OnEasyToBorrowMessage(message.full, message.header);
    return true;
  case RouterElement::kQelIni:
    if (m_callbacks.qelIni)
      m_callbacks.qelIni(std::string(message.copy));
    return true;
  case RouterElement::kQelId:
    if (m_callbacks.qelId)
      m_callbacks.qelId(std::string(message.copy));
    return true;
  case RouterElement::kQuoteAuth:
    if (m_callbacks.quoteAuth)
      m_callbacks.quoteAuth(std::string(message.full));
    return true;
  // Both elements share one handler; the flag is true for a spread and false for a cross.
  case RouterElement::kSpread:
  case RouterElement::kCross:
    m_appliers.OnSpreadOrCrossMessage(element == RouterElement::kSpread, message.full, message.header);
    return true;
  case RouterElement::kStrategy:
  case RouterElement::kBasket:
    return false;
  default:
    // The document gets the first chance at elements without a case above. Without a callback, or
    // when it answers false, the element is logged and still counts as taken.
    if (m_callbacks.element && m_callbacks.element(element, message))
      return true;
    BugOutLog(4, kSource, __LINE__, "CBarDoc::OnData() %s %s-%ld left to its area", RouterElementName(element),
              message.header.queue_name.c_str(), static_cast<long>(message.header.number));
    return true;
  }
}

void StationAppliers::ApplyBookMessage(const RouterMessage &message) {
  // Unlike the other entry points this one skips Before(), as it only logs and no applier is run.
  BugOutLog(4, kSource, __LINE__, "CBarDoc::OnBookData() %s-%ld left to the desk book",
            message.header.queue_name.c_str(), static_cast<long>(message.header.number));
}

std::string StationAppliers::FormatNotice(const ApplierIdentity &identity, const std::string &text, int errorLevel) {
  NoticeArgs args;
  args.text = text;
  args.errorLevel = errorLevel;
  return FormatNotice(identity, args);
}

std::string StationAppliers::FormatNotice(const ApplierIdentity &identity, const NoticeArgs &args) {
  dov::XmlElement notice;
  notice.SetName("QelNotice");
  auto optional = [&notice](const char *name, const std::string &value) {
    if (!value.empty())
      notice.SetAttribute(name, AttributeValue(value));
  };
  notice.SetAttribute("Tr", AttributeValue(identity.trader));
  notice.SetAttribute("StaID", AttributeValue(args.station.empty() ? identity.stationId : args.station));
  notice.SetAttribute("Br", AttributeValue(args.branch.empty() ? identity.branch : args.branch));
  // The cut to 639 characters comes before the quote replacement, which keeps the length, so the
  // attribute value is never longer than that. It is written even when the text is empty.
  notice.SetAttribute("NoticeText", AttributeValue(args.text.substr(0, 639)));
  notice.SetAttribute("ErrLvl", std::to_string(args.errorLevel));
  optional("GrpID", args.groupId);
  optional("Cust", args.customer);
  optional("Type", args.type);
  if (args.beep)
    notice.SetAttribute("Beep", "1");
  optional("Sym", args.symbol);
  optional("Prc", args.price);
  // A negative quantity is written with its sign; only 0 is left out.
  if (args.quantity != 0)
    notice.SetAttribute("Qty", std::to_string(args.quantity));
  return notice.ToString();
}

// Fills in just the text and level and drops the result; a failure shows only in the log line of
// the overload below.
void StationAppliers::SendNotice(const std::string &text, int errorLevel) {
  NoticeArgs args;
  args.text = text;
  args.errorLevel = errorLevel;
  SendNotice(args);
}

bool StationAppliers::SendNotice(const NoticeArgs &args) {
  // Without an identity callback the notice is built from a default identity; station and branch
  // given in the arguments still take precedence.
  const ApplierIdentity identity = m_callbacks.identity ? m_callbacks.identity() : ApplierIdentity();
  const std::string element = FormatNotice(identity, args);
  if (m_callbacks.send && m_callbacks.send("NOTICE", 'X', element))
    return true;
  BugOutLog(1, kSource, __LINE__, "CBarDoc::SendNotice() notice not sent: %s", args.text.c_str());
  return false;
}

} // namespace qel
