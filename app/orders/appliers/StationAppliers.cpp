/*
 * Stands between the router intake and the order appliers: it passes each classified message to
 * the OrderAppliers method for it, and logs those whose area has no handler here. Element messages
 * take another path, since AddElements registers a row for each tag and the row's handler is
 * called later. Notices go the other way, out through the outbox that a callback supplies, under
 * the identity read from the appliers' facts.
 */
#include "app/orders/appliers/StationAppliers.h"

#include "app/orders/transmission/RouterRecordText.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"

namespace qel {
namespace {

const char *const kStationAppliersSource = "app\\document\\StationAppliers";

} // namespace

StationAppliers::StationAppliers(OrderAppliers &appliers, Callbacks callbacks)
    : m_appliers(appliers), m_callbacks(std::move(callbacks)) {}

char StationAppliers::ClassifyRouterText(std::string_view copy, char type) {
  // A zero type letter is answered with 'Z' at once, without a look at the text.
  if (type == 0)
    return 'Z';
  return OrderAppliers::ClassifyRouterText(copy, type);
}

// Handles 'c', 't' and 'u'; a line of any other kind is only logged and changes nothing.
void StationAppliers::ApplyLocalLine(char kind, const RouterMessage &message) {
  if (kind == 'c') {
    m_appliers.OnCustomerChangeLine(message.copy, message.header);
    return;
  }
  if (kind == 't') {
    m_appliers.OnTraderCustomerListMessage(message.copy);
    return;
  }
  if (kind == 'u') {
    m_appliers.UpdateOutQueues(message.copy);
    return;
  }
  BugOutLog(4, kStationAppliersSource, __LINE__, "CBarDoc::OnData() line '%c' %s-%ld left to its area", kind,
            message.header.queue_name.c_str(), static_cast<long>(message.header.number));
}

// The handle goes on by reference, so an applier can move the record out; if it does not, the
// record stays with the caller.
void StationAppliers::ApplyText(char kind, const RouterMessage &message, TraceHandle &handle) {
  m_appliers.ApplyText(kind, message, handle);
}

void StationAppliers::AddElements(ModuleContext &context) {
  // The handlers capture the OrderAppliers object through this reference, not this
  // StationAppliers. They run long after AddElements has returned, so that object must outlive the
  // registered rows.
  OrderAppliers &appliers = m_appliers;
  using Apply = std::function<void(const RouterMessage &)>;
  // Wraps an applier that returns nothing into a handler that returns true. ApplyElement passes
  // that on, so the intake takes the message as applied and does not test the next rows, even if
  // the applier found nothing to use in it.
  auto add = [&context](const char *prefix, const char *name, Apply apply, int recentMinutes = 0) {
    context.AddRouterElement({.prefix = prefix,
                              .name = name,
                              .recentMinutes = recentMinutes,
                              .handler = [apply = std::move(apply)](const RouterMessage &m) {
                                apply(m);
                                return true;
                              }});
  };
  add("<DovFix ", "DovFix", [&appliers](const RouterMessage &m) { appliers.ParseDovFix(m.full, m.header, 0); });
  // Spread and Cross share one method; the flag is true for a spread and false for a cross.
  add("<Spread", "Spread",
      [&appliers](const RouterMessage &m) { appliers.OnSpreadOrCrossMessage(true, m.full, m.header); });
  add("<Cross", "Cross",
      [&appliers](const RouterMessage &m) { appliers.OnSpreadOrCrossMessage(false, m.full, m.header); });
  add("<LCL_Custs", "LCL_Custs", [&appliers](const RouterMessage &m) { appliers.OnLocalCustomersMessage(m.full); });
  add("<Ignores", "Ignores", [&appliers](const RouterMessage &m) { appliers.OnIgnoresMessage(m.full); });
  add("<QelNotice", "QelNotice", [&appliers](const RouterMessage &m) { appliers.OnNoticeMessage(m.header, m.full); });
  add("<EASYTOBORROWCTRL", "EASYTOBORROWCTRL",
      [&appliers](const RouterMessage &m) { appliers.OnEasyToBorrowMessage(m.full, m.header); });
  // Feedback is shown only while it is fresh.
  add(
      "<FEEDBACK", "FEEDBACK", [&appliers](const RouterMessage &m) { appliers.OnFeedbackMessage(m.full); }, 5);
  // The area of this is still to come: traced and left. The "<Conditional"
  // echoes are the conditional orders' module's, the "<StockLocate" answers
  // the stock trading module's.
  add("<ProhibitedSy", "ProhibitedSym", [](const RouterMessage &m) { LeftToItsArea("ProhibitedSym", m); });
}

// Only logs the name, queue and number. The row that calls it still answers true, so such a
// message counts as applied.
void StationAppliers::LeftToItsArea(const char *name, const RouterMessage &message) {
  BugOutLog(4, kStationAppliersSource, __LINE__, "CBarDoc::OnData() %s %s-%ld left to its area", name,
            message.header.queue_name.c_str(), static_cast<long>(message.header.number));
}

// Without a callback set for book messages, the message is logged and dropped.
void StationAppliers::ApplyBookMessage(const RouterMessage &message) {
  if (m_bookMessages) {
    m_bookMessages(message);
    return;
  }
  BugOutLog(4, kStationAppliersSource, __LINE__, "CBarDoc::OnBookData() %s-%ld left to the desk book",
            message.header.queue_name.c_str(), static_cast<long>(message.header.number));
}

// Fills in text and level and leaves the other notice fields at their defaults.
std::string StationAppliers::FormatNotice(const ApplierIdentity &identity, const std::string &text, int errorLevel) {
  NoticeArgs args;
  args.text = text;
  args.errorLevel = errorLevel;
  return FormatNotice(identity, args);
}

// Takes trader, station and branch from the identity just as SendNotice does; a field added to one
// belongs in the other.
std::string StationAppliers::FormatNotice(const ApplierIdentity &identity, const NoticeArgs &args) {
  return FormatStationNotice(
      {.trader = identity.trader, .stationId = identity.stationId, .branch = identity.branch, .notice = args});
}

// Drops the result, so a caller of this overload learns of a failure only from the log.
void StationAppliers::SendNotice(const std::string &text, int errorLevel) {
  NoticeArgs args;
  args.text = text;
  args.errorLevel = errorLevel;
  SendNotice(args);
}

// True only when the outbox answers kSent. A failed notice is logged with its text and is neither
// kept nor tried again here.
bool StationAppliers::SendNotice(const NoticeArgs &args) {
  const ApplierIdentity identity = m_appliers.Facts().Identity();
  // The outbox is asked for on each call and may be missing: an unset callback and one that
  // returns null both end in the log line below.
  RouterOutbox *outbox = m_callbacks.outbox ? m_callbacks.outbox() : nullptr;
  if (outbox &&
      outbox->StationNotice(
          {.trader = identity.trader, .stationId = identity.stationId, .branch = identity.branch, .notice = args}) ==
          RouterOutbox::kSent)
    return true;
  BugOutLog(1, kStationAppliersSource, __LINE__, "CBarDoc::SendNotice() notice not sent: %s", args.text.c_str());
  return false;
}

} // namespace qel
