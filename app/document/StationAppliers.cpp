#include "app/document/StationAppliers.h"

#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

const char *const kSource = "app\\document\\StationAppliers";

// Values are written as stored: a double quote would end the attribute.
std::string AttributeValue(std::string text) {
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
    : appliers_(appliers), callbacks_(std::move(callbacks)) {}

char StationAppliers::ClassifyRouterText(std::string_view copy, char type) {
  if (type == 0)
    return 'Z';
  return OrderAppliers::ClassifyRouterText(copy, type);
}

void StationAppliers::ApplyLocalLine(char kind, const RouterMessage &message) {
  Before();
  if (kind == 'c') {
    appliers_.OnCustomerChangeLine(message.copy, message.header);
    return;
  }
  if (kind == 't') {
    appliers_.OnTraderCustomerListMessage(message.copy);
    return;
  }
  if (kind == 'u') {
    appliers_.Destinations().UpdateOutQueues(message.copy);
    return;
  }
  BugOutLog(4, kSource, __LINE__, "CBarDoc::OnData() line '%c' %s-%ld left to its area", kind,
            message.header.queue_name.c_str(), static_cast<long>(message.header.number));
}

void StationAppliers::ApplyText(char kind, const RouterMessage &message, TraceHandle &handle) {
  Before();
  appliers_.ApplyText(kind, message, handle);
}

bool StationAppliers::ApplyElement(RouterElement element, const RouterMessage &message, TraceHandle &handle) {
  (void)handle;
  Before();
  switch (element) {
  case RouterElement::kDovFix:
    appliers_.ParseDovFix(message.full, message.header, 0);
    return true;
  case RouterElement::kQelNotice:
    appliers_.OnNoticeMessage(message.header, message.full);
    return true;
  case RouterElement::kFeedback:
    appliers_.OnFeedbackMessage(message.full);
    return true;
  case RouterElement::kIgnores:
    appliers_.OnIgnoresMessage(message.full);
    return true;
  case RouterElement::kLocalCustomers:
    appliers_.OnLocalCustomersMessage(message.full);
    return true;
  case RouterElement::kEasyToBorrow:
    appliers_.OnEasyToBorrowMessage(message.full, message.header);
    return true;
  case RouterElement::kQelIni:
    if (callbacks_.qelIni)
      callbacks_.qelIni(std::string(message.copy));
    return true;
  case RouterElement::kQelId:
    if (callbacks_.qelId)
      callbacks_.qelId(std::string(message.copy));
    return true;
  case RouterElement::kQuoteAuth:
    if (callbacks_.quoteAuth)
      callbacks_.quoteAuth(std::string(message.full));
    return true;
  case RouterElement::kStrategy:
  case RouterElement::kBasket:
    return false;
  default:
    BugOutLog(4, kSource, __LINE__, "CBarDoc::OnData() %s %s-%ld left to its area", RouterElementName(element),
              message.header.queue_name.c_str(), static_cast<long>(message.header.number));
    return true;
  }
}

void StationAppliers::ApplyBookMessage(const RouterMessage &message) {
  BugOutLog(4, kSource, __LINE__, "CBarDoc::OnBookData() %s-%ld left to the desk book",
            message.header.queue_name.c_str(), static_cast<long>(message.header.number));
}

std::string StationAppliers::FormatNotice(const ApplierIdentity &identity, const std::string &text, int errorLevel) {
  dov::XmlElement notice;
  notice.SetName("QelNotice");
  notice.SetAttribute("Br", AttributeValue(identity.branch));
  notice.SetAttribute("ErrLvl", std::to_string(errorLevel));
  notice.SetAttribute("StaID", AttributeValue(identity.stationId));
  notice.SetAttribute("Tr", AttributeValue(identity.trader));
  notice.SetAttribute("NoticeText", AttributeValue(text.substr(0, 639)));
  return notice.ToString();
}

void StationAppliers::SendNotice(const std::string &text, int errorLevel) {
  const ApplierIdentity identity = callbacks_.identity ? callbacks_.identity() : ApplierIdentity();
  const std::string element = FormatNotice(identity, text, errorLevel);
  if (!callbacks_.send || !callbacks_.send("NOTICE", 'X', element))
    BugOutLog(1, kSource, __LINE__, "CBarDoc::SendNotice() notice not sent: %s", text.c_str());
}

} // namespace qel
