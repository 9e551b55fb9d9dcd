/*
 * Holds what the send steps share: keeping a SendContext current after a box, telling the user and
 * the router about a refusal, and small text helpers. TakeSecurity stores the security facts with
 * the handler count of that moment, and RefreshAfterBox compares this count to see whether they
 * may be stale.
 */
#include "app/orders/transmission/steps/StepSupport.h"

#include <cctype>
#include <fmt/printf.h>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "platform/loop/HandlerRuns.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

void SendContext::RefreshAfterBox() {
  if (!links)
    return;
  // Facts taken at count 7 are kept while the count is 7 and taken again at 8; a missing count is
  // treated as stale. An order that had no facts is not looked up.
  if (security && (!securityTakenAt || *securityTakenAt != plat::HandlerRunCount()))
    TakeSecurity();
  if (originalKey.empty())
    return;
  DotOrderCollection *orders = links->GetOrders();
  // Found again by key instead of trusting the old pointer; null if the order is no longer there.
  request.original = orders ? orders->FindOrderByKey(originalKey.c_str()) : nullptr;
}

void SendContext::TakeSecurity() {
  // Read before the look-up, so a handler that runs during it makes the facts count as stale.
  securityTakenAt = plat::HandlerRunCount();
  security = LookupSecurity();
}

std::optional<SecurityFacts> SendContext::LookupSecurity() const {
  SecurityFactsSource *source = links ? links->GetSecurityFacts() : nullptr;
  if (request.symbol.empty() || !source)
    return std::nullopt;
  return source->FindOrAdd(request.symbol, "QEL", 0);
}

} // namespace qel

namespace qel::sendpath {

void ErrBox(UserNotices &notices, const std::string &text) {
  BugOutLog(1, kSource, __LINE__, "ErrBox Title[%s]message:%s", kTitle, text.c_str());
  notices.MessageBox(text, kTitle, plat::kMbOk | plat::kMbIconError);
}

int SystemErrorBox(UserNotices &notices, const std::string &text) {
  return notices.MessageBox(text, kTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

void SendCheckNotice(SendPathLinks &links, const SenderIdentity &identity, const SendRequest &request,
                     const std::string &branch, const std::string &text) {
  RouterOutbox &outbox = links.Outbox();
  // Without a session the notice is dropped, and the caller is not told.
  if (!outbox.HasSession())
    return;
  dov::NoticeMessage notice;
  notice.SetAttribute("Tr", identity.GetTraderId());
  notice.SetAttribute("Br", branch);
  notice.SetAttribute("Cust", request.customer);
  notice.SetAttribute("Sd", request.side);
  notice.SetAttribute("Sym", request.symbol);
  notice.SetAttribute("Prc", request.priceText);
  notice.SetAttribute("Qty", fmt::sprintf("%d", request.quantity));
  notice.SetAttribute("NoticeText", text);
  notice.SetErrLvl(4);
  outbox.Notice(notice);
}

bool IEquals(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The cast is needed because toupper is undefined for negative char values.
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool IEndsWith(const std::string &text, const std::string &tail) {
  // The size test comes first, or the subtraction would wrap for a tail longer than the text.
  return text.size() >= tail.size() && IEquals(text.substr(text.size() - tail.size()), tail);
}

std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

} // namespace qel::sendpath
