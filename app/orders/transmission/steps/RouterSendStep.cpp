/*
 * Takes an order through its last checks and hands it to the router's outbox. Run tests the
 * session and the send rate, turns a symbolic route into a real destination, has the transmission
 * write the message, checks its capacities and sends it. Each failure shows a box and returns
 * kStop; only a result of kSent sets context.result to 1. The send stamps live in the outbox, not
 * in the step, so the two query methods just ask there.
 */
#include <fmt/printf.h>

#include "app/orders/transmission/OrderCapacity.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {
// The box and the notice in Run spell out both numbers, so a change here needs a change of those
// texts too.
constexpr uint64_t kRateWindowMs = 2000;
constexpr size_t kRateLimitCount = 4;
} // namespace

using sendpath::kSource;

int64_t RouterSendStep::LastSendTime() const { return m_links.Outbox().LastSendTime(); }

size_t RouterSendStep::SendTimeCount() const { return m_links.Outbox().CountedSends(); }

SendVerdict RouterSendStep::Run(SendContext &context) {
  const SendRequest &r = context.request;
  RouterOutbox &outbox = m_links.Outbox();
  if (!outbox.HasSession()) {
    sendpath::ErrBox(m_notices, "Error Sending This Order to the Router.  Order Discarded");
    return SendVerdict::kStop;
  }
  // Both times are read once, so the rate test and the stamp of this order speak of the same
  // moment.
  const int64_t now = dov::GetLocalNewYorkFileTime();
  // The window runs on the monotonic tick: a step of the wall clock neither
  // opens nor closes it.
  const uint64_t tick = plat::GetTickCount64();
  // With four counted sends in the last 2000 ms the test is 4 >= 4, so the fifth is refused. A
  // refused order returns before its stamp is made and so does not lengthen the wait.
  if (r.rateLimitFlag == 1) {
    if (outbox.CountedSendsWithin(tick, kRateWindowMs) >= kRateLimitCount) {
      m_notices.MessageBox("You can't send more than 4 orders every 2 seconds.\r\nOrder discarded.",
                           "Message Rate Exceeded", plat::kMbOk);
      m_notices.SendNotice(
          {.text = "You can't send more than 4 orders every 2 seconds.  Order discarded.", .errorLevel = 4});
      return SendVerdict::kStop;
    }
  }
  std::string destination = context.destination;
  // Remembered for the formatter, because the destination no longer says STINGY once it is
  // resolved.
  bool stingy = false;
  // The log text is a format filled with side, quantity and symbol, so a new entry must keep these
  // three places in this order. The box and notice texts are shown as they are.
  struct Failure {
    const char *box;
    const char *log;
    const char *notice;
  };
  std::optional<Failure> failure;
  // The keywords are replaced by what their resolver finds, and an empty answer means no route.
  // Any other text that is not empty is taken as the destination itself: "NYSE" stays "NYSE".
  if (destination == "BEST") {
    destination = m_transmission.GetBestExchangeRoute(r.side, r.symbol);
    if (destination.empty())
      failure = Failure{"Error resolving BEST route.  Order NOT SENT.",
                        "Error resolving BEST route.  Order '%s %ld %s' NOT SENT.",
                        "Error resolving BEST route.  Order NOT SENT."};
  } else if (destination == "STINGY") {
    destination = m_transmission.GetStingyRoute(r.side, r.symbol, r.priceText, r.timeInForce);
    stingy = true;
    if (destination.empty())
      failure = Failure{"Error resolving STINGY route.  Order NOT SENT.",
                        "Error resolving STINGY route.  Order '%s %ld %s' NOT SENT.",
                        "Error resolving route.  Order NOT SENT."};
  } else if (destination == "PRIMARY") {
    destination = m_transmission.GetPrimaryExchangeRoute(r.side, r.symbol);
    if (destination.empty())
      failure = Failure{"Error resolving Primary route.  Order NOT SENT.",
                        "Error resolving Primary route.  Order '%s %ld %s' NOT SENT.",
                        "Error resolving Primary route.  Order NOT SENT."};
  } else if (destination.empty()) {
    failure = Failure{"Error resolving route.  Order NOT SENT.", "Error resolving route.  Order '%s %ld %s' NOT SENT.",
                      "Error resolving route.  Order NOT SENT."};
  }
  if (failure) {
    sendpath::ErrBox(m_notices, failure->box);
    // The finished text goes through "%s", so a percent sign in it is not read as a format again.
    BugOutLog(4, kSource, __LINE__, "%s",
              fmt::sprintf(failure->log, r.side, static_cast<long>(r.quantity), r.symbol).c_str());
    m_notices.SendNotice({.text = failure->notice, .errorLevel = 2});
    return SendVerdict::kStop;
  }
  // Looked up before the first step, and again after any box that ran the
  // loop since.
  const std::optional<SecurityFacts> &security = context.security;
  std::string message;
  char type = 'X';
  std::optional<MessageCapacities> written;
  if (!m_transmission.FormatMessageToRouter(r.orderText, r.branch, r.symbol, destination, security, r.modification,
                                            message, type, r.original, stingy, &written)) {
    BugOutLog(1, kSource, __LINE__, "CBarDoc::SendMessageToRouter(): Format of Order Text %s failed. Order discarded.",
              r.orderText.c_str());
    sendpath::ErrBox(m_notices, "Format of Order Text failed. Order discarded.");
    return SendVerdict::kStop;
  }
  // The capacities of a message written here are known; any other is read.
  if (const std::optional<std::string> capacity =
          written ? FindUnknownCapacity(*written) : FindUnknownCapacity(message, type)) {
    // Made once, so that the log and the box show the capacity in the same form.
    const std::string shown = ShowCapacity(*capacity);
    BugOutLog(1, kSource, __LINE__,
              "CBarDoc::SendMessageToRouter(): capacity '%s' is not an order capacity. Order '%s %ld %s' NOT SENT.",
              shown.c_str(), r.side.c_str(), static_cast<long>(r.quantity), r.symbol.c_str());
    sendpath::ErrBox(m_notices,
                     fmt::sprintf("The order's capacity '%s' is not a known order capacity.  Order NOT SENT.", shown));
    return SendVerdict::kStop;
  }
  // An ADMIN text counts for the rate window but is not the last order sent.
  const SendStamp stamp{.newYorkTime = now, .tick = tick, .counted = r.rateLimitFlag == 1};
  // The order text as entered decides here, not the formatted message; the word may stand anywhere
  // in it.
  const int result = sendpath::Contains(r.orderText, "ADMIN")
                         ? outbox.Admin({.destination = destination, .kind = type, .text = message, .stamp = stamp})
                         : outbox.NewOrder({.destination = destination, .kind = type, .text = message, .stamp = stamp});
  if (result == RouterOutbox::kSent) {
    context.result = 1;
    return SendVerdict::kGo;
  }
  BugOutLog(2, kSource, __LINE__, "CBarDoc::SendMessageToRouter('%s', '%c', %s) Error=%d", destination.c_str(), 'N',
            r.orderText.c_str(), result);
  outbox.RunSessionDuty();
  sendpath::ErrBox(m_notices, "Error Sending This Order to the Router.  Order Discarded");
  return SendVerdict::kStop;
}

} // namespace qel
