/*
 * Decides whether a spread may go out under the account's credit limit. CheckSpreadCredit asks the
 * credit server when one is connected and otherwise judges from the local positions; both paths
 * show their own message and return true to let the spread go. PositionsSpreadCredit passes the
 * limit and establishing questions to the positions collection. A server call that throws blocks
 * the spread and does not fall back to the local check.
 */
#include "app/orders/transmission/SpreadCredit.h"

#include <algorithm>
#include <exception>
#include <fmt/printf.h>

#include "app/foundation/RouteTables.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kSpreadCreditSource = "OptionSpreadOrder.cpp";
// Added to the check flags for a spread priced "MKT" unless it goes to a desk route.
constexpr uint32_t kSpreadMarketOrderFlag = 0x40;

constexpr const char *kSpreadApproaching = "You are approaching your credit limit in this account.\r\n\r\n";
constexpr const char *kSpreadExceeded =
    "You have exceeded your credit limit in this account, or these trades would make you "
    "exceed your limit.  Spread not sent.\r\n\r\n";
constexpr const char *kSpreadNoMarketPrice =
    "You are approaching your credit limit in this account, and we are unable to "
    "determine the current market price of at least one leg of the spread.  Spread "
    "not sent.\r\n\r\n";

bool IsTicketCheck(const SpreadCreditRequest &request) { return request.caller == SpreadCreditCaller::Ticket; }

bool CheckSpreadOnServer(const dov::CreditCheckBatch &batch, const SpreadCreditRequest &request,
                         const SpreadCreditPorts &ports) {
  // Needs a server that is present, which CheckSpreadCredit has tested.
  BatchCreditChecker &server = *ports.server;
  // The account's own flags win; the server's defaults serve only an account that has none.
  uint32_t flags = server.GetAccountCheckFlags(request.account).value_or(server.GetDefaultCheckFlags());
  if (request.priceText == "MKT" && !IsDeskRoute(request.destination, 0))
    flags |= kSpreadMarketOrderFlag;
  dov::CreditCheckResult result;
  std::string reason;
  int code = 0;
  try {
    code = server.CheckOrders(batch, result, reason, flags);
  } catch (const std::exception &e) {
    // No answer is no permission: the spread stays home.
    BugOutLog(1, kSpreadCreditSource, __LINE__, "CheckSpreadCredit: credit check failed: %s", e.what());
    code = 0;
    reason = "no answer from the credit-limit server";
  }
  // Code 1 is a plain yes; -1 and -2 let the spread go but still send a notice below; every other
  // code refuses, including the 0 set after an exception.
  const bool go = code == 1 || code == -1 || code == -2;
  std::string text;
  if (IsTicketCheck(request)) {
    text = fmt::sprintf("Tarv6 (QEL) SPREAD Credit Check%s: %s.", go ? "" : " Error", reason) + "\n" +
           request.confirmation;
  } else {
    text = fmt::sprintf("Tarv6 Credit Check%s: %s.", go ? "" : " Error", reason);
  }
  if (code != 1) {
    // The notice gets a copy without line feeds, since a ticket's text has one before the
    // confirmation; the message box keeps them.
    std::string flat = text;
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    ports.notices.SendNotice({.text = flat,
                              .errorLevel = 1,
                              .branch = request.branch,
                              .station = request.station,
                              .customer = request.account});
  }
  if (!go) {
    ports.notices.MessageBox(text, "QEL", plat::kMbOk);
    return false;
  }
  return true;
}

bool CheckSpreadLocally(const dov::CreditCheckBatch &batch, const SpreadCreditRequest &request,
                        const SpreadCreditPorts &ports) {
  std::string name;
  std::string detail;
  const int verdict = ports.local.CheckCreditLimit(request.account, batch, name, detail);
  // Only verdicts 2, 3 and 4 raise an objection; any other lets the spread go without a message.
  if (verdict != 2 && verdict != 3 && verdict != 4)
    return true;
  // CheckCreditLimit can fill in name; the establishing test then asks about that name, and about
  // the requested account when it stays empty.
  const std::string &decider = name.empty() ? request.account : name;
  const bool establishing = std::any_of(batch.BySymbol().begin(), batch.BySymbol().end(), [&](const auto &entry) {
    const dov::CreditCheckOrder &order = entry.second;
    return ports.local.IsEstablishingTrade(decider, order.GetSide(), order.m_quantity, order.GetSymbol());
  });
  // An objection counts only if at least one entry of the batch is an establishing trade: with
  // verdict 3 and none, the spread goes and no box is shown.
  if (!establishing)
    return true;
  const std::string prefix = IsTicketCheck(request) ? "QEL SPREAD Credit Check:  " : "";
  const char *text = verdict == 2 ? kSpreadApproaching : verdict == 3 ? kSpreadExceeded : kSpreadNoMarketPrice;
  ports.notices.MessageBox(prefix + text + detail, "QEL", plat::kMbOk);
  // Verdict 2 is a warning, so the spread still goes after the box; 3 and 4 stop it.
  return verdict == 2;
}

} // namespace

int PositionsSpreadCredit::CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &batch,
                                            std::string &name, std::string &detail) {
  return m_positions.CheckCreditLimit(account.c_str(), &batch, name, detail, false);
}

bool PositionsSpreadCredit::IsEstablishingTrade(const std::string &name, const std::string &side, int64_t quantity,
                                                const std::string &symbol) {
  return m_positions.IsEstablishingTrade(name, side, quantity, symbol);
}

bool CheckSpreadCredit(const dov::CreditCheckBatch &batch, const SpreadCreditRequest &request,
                       const SpreadCreditPorts &ports) {
  // The server pointer may be null, so it is tested before the connection is asked about.
  if (ports.server && ports.server->IsServerConnected())
    return CheckSpreadOnServer(batch, request, ports);
  return CheckSpreadLocally(batch, request, ports);
}

} // namespace qel
