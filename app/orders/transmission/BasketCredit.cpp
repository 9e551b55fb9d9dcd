/*
 * Turns a credit check of a whole basket into one verdict, after telling the user whatever the
 * check found. Check chooses the path. The server path maps a numeric code to Go or Stop. The
 * local path counts the orders that would establish a position and may ask whether to send only
 * the others. Messages and boxes are out before the verdict returns, so a caller has only the
 * outcome and the deciding name to act on.
 */
#include "app/orders/transmission/BasketCredit.h"

#include <exception>
#include <fmt/printf.h>

#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kBasketCreditSource = "BarDoc.cpp";
constexpr uint32_t kErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
// The second button, Cancel, is the default, so pressing Enter without reading sends nothing.
constexpr uint32_t kQuestion = plat::kMbOkCancel | plat::kMbIconError | plat::kMbSystemModal | plat::kMbDefButton2;

constexpr const char *kApproaching = "You are approaching your credit limit in this account.\r\n\r\n";
constexpr const char *kAllEstablishing =
    "You have exceeded your credit limit in this account, or these trades would make you exceed your limit.  Every "
    "trade in this basket order is an establishing trade, therefore no orders will be sent at this time.\r\n\r\n";
constexpr const char *kAllBackoutsEstablishing =
    "You have exceeded your credit limit in this account, or these trades would make you exceed your limit.  All "
    "backout orders in this basket would be establishing trades, therefore only cancels will be sent at this "
    "time.\r\nWould you still like to send those cancels?\r\n\r\n";
// Takes the orders left after the establishing ones, then the total, then the reason. The reason
// goes in as an argument, so a percent sign inside it is not read as a format.
constexpr const char *kSomeEstablishing =
    "You have exceeded your credit limit, or these trades would make you exceed your limit, and only liquidating "
    "trades may be entered in this account.\r\nTherefore, only %ld of %ld total orders will be sent.  Would you "
    "still like to send those orders?\r\n\r\n%s";
constexpr const char *kSomeBackoutsEstablishing =
    "You have exceeded your credit limit, or these trades would make you exceed your limit, and only liquidating "
    "trades may be entered in this account.\r\nTherefore, only %ld of %ld total backout orders, and all cancel "
    "orders, will be sent.  Would you still like to send those orders?\r\n\r\n%s";

} // namespace

BasketCreditVerdict BasketCreditCheck::Check(const dov::CreditCheckBatch &batch, const std::string &account,
                                             uint32_t extraFlags, BasketCreditCaller caller) {
  if (m_server && m_server->IsServerConnected())
    return CheckOnServer(batch, account, extraFlags);
  return CheckLocally(batch, account, caller);
}

BasketCreditVerdict BasketCreditCheck::CheckOnServer(const dov::CreditCheckBatch &batch, const std::string &account,
                                                     uint32_t extraFlags) {
  // An account's own flags replace the default flags instead of adding to them; the caller's extra
  // flags are then added in either case. With a default of 0x200 and an extra 0x4 the server gets
  // 0x204.
  const uint32_t flags =
      m_server->GetAccountCheckFlags(account).value_or(m_server->GetDefaultCheckFlags()) | extraFlags;
  dov::CreditCheckResult result;
  std::string text;
  int code = 0;
  try {
    code = m_server->CheckOrders(batch, result, text, flags);
  } catch (const std::exception &e) {
    // No answer is no permission: the basket stops.
    BugOutLog(1, kBasketCreditSource, __LINE__, "CBarDoc basket credit check failed: %s", e.what());
    code = 0;
    text = "no answer from the credit-limit server";
  }
  // 1 passes silently, -1 and -2 pass with a notice, and any other code stops the basket,
  // including the 0 set after an exception.
  const bool go = code == 1 || code == -1 || code == -2;
  const std::string message = fmt::sprintf("Tarv6 (QEL) BASKET Credit Check%s: %s.", go ? "" : " Error", text);
  if (code != 1) {
    m_notices.SendNotice({.text = message,
                          .errorLevel = 1,
                          .branch = m_identity.GetUserBranch(),
                          .station = m_identity.GetStationId(),
                          .customer = account});
  }
  if (!go) {
    m_notices.MessageBox(message, "QEL", plat::kMbOk);
    return {BasketCreditOutcome::Stop, {}};
  }
  // This path leaves the deciding name empty and does not ask for a partial send.
  return {BasketCreditOutcome::Go, {}};
}

BasketCreditVerdict BasketCreditCheck::CheckLocally(const dov::CreditCheckBatch &batch, const std::string &account,
                                                    BasketCreditCaller caller) {
  std::string name;
  std::string reason;
  // Fills in the name that the establishing test below needs, so it has to run before the loop.
  const int result = m_positions.CheckCreditLimit(account.c_str(), &batch, name, reason, false);
  if (result != 2 && result != 3)
    return {BasketCreditOutcome::Go, name};
  long total = 0;
  long establishing = 0;
  // Orders are counted, not symbols: two sales of IBM and one purchase of GE give a total of 3.
  for (const auto &[symbol, order] : batch.BySymbol()) {
    ++total;
    if (m_positions.IsEstablishingTrade(name, order.GetSide(), order.m_quantity, order.GetSymbol()))
      ++establishing;
  }
  // Orders that only reduce positions pass without a message, even when the limit is exceeded. An
  // empty batch ends here too.
  if (total < 1 || establishing < 1)
    return {BasketCreditOutcome::Go, name};
  const bool backOut = caller == BasketCreditCaller::BackOut;
  // Result 2 is only a warning: the box has no choice to offer and the whole basket goes.
  if (result == 2) {
    m_notices.MessageBox(kApproaching + reason, "QEL", kErrorBox);
    return {BasketCreditOutcome::Go, name};
  }
  std::string question;
  // With nothing left to send, a send or change stops here without a question. A back-out still
  // has its cancels, so the user is asked about those.
  if (establishing == total) {
    if (!backOut) {
      m_notices.MessageBox(kAllEstablishing + reason, "QEL", kErrorBox);
      return {BasketCreditOutcome::Stop, name};
    }
    question = kAllBackoutsEstablishing + reason;
  } else {
    question =
        fmt::sprintf(backOut ? kSomeBackoutsEstablishing : kSomeEstablishing, total - establishing, total, reason);
  }
  // Any answer other than OK stops the basket, cancels included.
  if (m_notices.MessageBox(question, "QEL", kQuestion) == plat::kIdOk)
    return {BasketCreditOutcome::GoWithoutEstablishing, name};
  return {BasketCreditOutcome::Stop, name};
}

} // namespace qel
