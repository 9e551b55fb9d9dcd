// The "Allocation" element of an allocation or a change of account: built
// from the orders and the share of each account, credit-checked account by
// account, and sent to the router's allocation destination.
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/logic/OlvRouterText.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/SecurityFacts.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "libdov/text/XmlElement.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kAllocationSource = "olvBusinessLogic";
constexpr uint32_t kAllocationCheckFlag = 0x2000;
// Limits how many refused accounts the local check names in the reject text; it does not limit how
// many are checked.
constexpr int kListedLocalFailures = 20;

// Prefers the order record's security key and falls back to the order's own symbol when there is
// no record or its key is empty.
std::string SecurityKeyOf(DotOrder &order) {
  OrderData *record = order.GetOrderData();
  const std::string key = record ? record->GetSecurityKey() : std::string();
  return key.empty() ? order.GetSymbol() : key;
}

std::string Replace(std::string text, char from, char to) {
  for (char &c : text)
    if (c == from)
      c = to;
  return text;
}

// The extra items of an account: flags and fields of their own, the rest
// gathered into its extra text. shareLine: an "NT-" item is the note.
void AddExtraItems(dov::XmlElement &account, const std::string &extra, bool shareLine) {
  // Text that starts with "NOEX" counts as no extras at all, whatever follows it.
  if (extra.empty() || extra.compare(0, 4, "NOEX") == 0)
    return;
  std::string rest;
  for (const std::string &item : SplitTextToSet(extra, ";")) {
    if (item.empty())
      continue;
    // Whole words are compared first, then prefixes, and the text after a prefix becomes the
    // attribute's value: "NP-12.5" sets NetPrc to 12.5. Unmatched items go to Extra, so "NET;ABC"
    // gives Net=Y and Extra=ABC. On a change of account an "NT-" item is unmatched and lands there
    // too.
    if (item == "STEPOUT")
      account.SetAttribute("StepOut", "Y");
    else if (item == "NET")
      account.SetAttribute("Net", "Y");
    else if (item.compare(0, 2, "O-") == 0)
      account.SetAttribute("Trailer", item.substr(2));
    else if (item.compare(0, 2, "V-") == 0)
      account.SetAttribute("VsPrch", item.substr(2));
    else if (item.compare(0, 3, "NP-") == 0)
      account.SetAttribute("NetPrc", item.substr(3));
    else if (item.compare(0, 3, "TP-") == 0)
      account.SetAttribute("TtlPthr", item.substr(3));
    else if (item.compare(0, 3, "NC-") == 0)
      account.SetAttribute("NetConf", item.substr(3));
    else if (shareLine && item.compare(0, 3, "NT-") == 0)
      account.SetAttribute("Note", item.substr(3));
    else
      rest += item;
  }
  if (!rest.empty())
    account.SetAttribute("Extra", rest);
}

// Used to keep dead child orders out of the element; a partly cancelled order still counts as
// live.
bool WhollyCancelled(DotOrder &order) { return order.GetCancelledQuantity() == order.GetQuantity(); }

// Open plus executed quantity.
int64_t WorkingQuantityOf(DotOrder &order) {
  // A negative open quantity counts as zero, so leaves of -100 with 300 executed give 300. The sum
  // is made in 64 bits, and callers test it against the 32-bit range before handing it to the
  // credit batch.
  const long leaves = order.GetLeavesQuantity();
  return (leaves > 0 ? leaves : 0) + static_cast<int64_t>(order.GetExecutedQuantity());
}

} // namespace

// Serves two forms. With share lines it allocates the orders over several accounts; with a null
// shareLines it moves them to newAccount, using basis, rep, commission and extraCustomer. It
// builds the element, checks credit if check is set, then sends. True means the outbox reported
// the element as sent; every refusal or failure returns false.
bool olvBusinessLogic::CreditCheckAllocation(bool percentage, double totalQuantity,
                                             const std::vector<DotOrder *> &orders,
                                             const std::vector<std::string> *shareLines,
                                             const std::string &allocationId, const std::string &newAccount,
                                             const std::string &basis, const std::string &rep,
                                             const std::string &commission, const std::string &extraCustomer,
                                             const std::string & /*openClose*/, bool check) {
  // The first order must exist because its key, branch, side and security stand for the whole
  // list; later entries may be null and are skipped. The change form also needs an account to move
  // to.
  if (orders.empty() || !orders.front() || (!shareLines && newAccount.empty()))
    return false;
  TransmissionHost *send = m_desk.GetSendHost();
  if (!send) {
    BugOutLog(1, kAllocationSource, __LINE__, "olvBusinessLogic::CreditCheckAllocation() no document; not sent");
    return false;
  }
  const bool changeForm = shareLines == nullptr;
  DotOrder &first = *orders.front();
  const std::string firstName = first.GetOrderKey();
  // Logs the refused field, shows it in a modal box under the first order's key and returns false,
  // so a caller can leave with "return refuse(field)". It is used before anything is sent.
  auto refuse = [&](const std::string &field) {
    const std::string text = RefusedFieldText(firstName, field);
    BugOutLog(1, kAllocationSource, __LINE__, "olvBusinessLogic::CreditCheckAllocation() %s", text.c_str());
    send->MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return false;
  };

  const std::string branch = first.GetBranch();
  const std::string side = first.IsBuy() ? "BUY" : "SL";
  const std::string securityKey = SecurityKeyOf(first);
  std::optional<SecurityFacts> security;
  if (SecurityFactsSource *securities = send->GetSecurityFacts())
    security = securities->FindOrAdd(securityKey, "QEL", 0);

  dov::XmlElement element("Allocation");
  element.SetAttribute("AllocID", allocationId);
  element.SetAttribute("Symbol", securityKey);
  element.SetAttribute("Br", branch);
  element.SetAttribute("Tr", send->GetTraderId());
  // "P" tells that the shares are percentages, "S" that they are quantities; the AllocAcct
  // children below carry Pct or Qty to match.
  element.SetAttribute("AllocType", percentage ? "P" : "S");
  if (changeForm) {
    element.SetAttribute("ChgCust", "Y");
    element.SetAttribute("PrevCust", first.GetAccount());
  } else {
    element.SetAttribute("TotQty", dov::FormatPriceTrimmed(totalQuantity));
  }

  // The accounts the orders already belong to, compared below with the receiving accounts to see
  // whether credit is needed at all.
  std::set<std::string> orderCustomers;
  int64_t workingQuantity = 0;
  for (DotOrder *order : orders) {
    if (!order)
      continue;
    if (!order->GetAccount().empty())
      orderCustomers.insert(order->GetAccount());
    // The same test is repeated where the Order children are written, so the two loops must be
    // changed together.
    if (changeForm && order->GetSlaveOrder())
      continue;
    workingQuantity += WorkingQuantityOf(*order);
  }

  // With facts, the last price is converted to US dollars and kind becomes 1 for a stock, 2 for an
  // option and 3 for the rest. Kind starts at 1, so a security without facts is treated as a stock
  // when the checker is chosen.
  double price = 0;
  int kind = 1;
  if (security) {
    price = security->last * send->GetCurrencyConversionRate(security->currency, "USD");
    kind = security->IsStock() ? 1 : security->IsOption() ? 2 : 3;
  }
  const std::string sideWord = side[0] == 'B' ? "BUY" : "SELL";

  dov::CreditCheckBatch batch;
  std::set<std::string> allocationAccounts;
  if (shareLines) {
    for (const std::string &line : *shareLines) {
      // Expects account, quantity, commission, rep, basis and extra, in that order. A line with
      // fewer parts is logged and left out while the others go on, so a line with no extras must
      // still have a sixth part, such as "NOEX".
      const std::vector<std::string> tokens = SplitText(line, " []$()_", true);
      if (tokens.size() < 6) {
        BugOutLog(2, kAllocationSource, __LINE__,
                  "olvBusinessLogic::CreditCheckAllocation() share line '%s' left out: %zu parts", line.c_str(),
                  tokens.size());
        continue;
      }
      const std::string account = Replace(tokens[0], '*', '_');
      const std::string &quantityText = tokens[1];
      const std::string &lineCommission = tokens[2];
      const std::string &lineRep = tokens[3];
      const std::string &basisWord = tokens[4];
      const std::string &extra = tokens[5];
      const std::pair<const char *, const std::string *> fields[] = {
          {"account", &account}, {"quantity", &quantityText}, {"commission", &lineCommission},
          {"rep", &lineRep},     {"basis", &basisWord},       {"extra", &extra}};
      // The parts go into the router's message as they stand, so each is tested first. One
      // unsuitable part refuses the whole allocation, not just its line.
      for (const auto &[field, value] : fields)
        if (!IsRouterSafeText(*value))
          return refuse(field);

      // The credit-check quantity; a share line's numbers are the dialog's.
      double checkQuantity = 0;
      if (percentage) {
        // Turns the percentage into shares of the orders' open plus executed quantity, dropping
        // the fraction: 12.5 percent of 1,001 is 125.125 and is checked as 125. The figure serves
        // the credit check; the element keeps the percentage text.
        const dov::NumberOr<double> pct = dov::ReadNonNegativePrice(quantityText, "allocation percentage");
        if (!pct) {
          BugOutLog(1, kAllocationSource, __LINE__, "olvBusinessLogic::CreditCheckAllocation() %s; not sent",
                    pct.error().Describe().c_str());
          return refuse("percentage");
        }
        checkQuantity = std::trunc(*pct / 100.0 * static_cast<double>(workingQuantity));
      } else {
        const dov::NumberOr<int32_t> shares = dov::ReadQuantity32(quantityText, "allocation quantity");
        if (!shares) {
          BugOutLog(1, kAllocationSource, __LINE__, "olvBusinessLogic::CreditCheckAllocation() %s; not sent",
                    shares.error().Describe().c_str());
          return refuse("quantity");
        }
        checkQuantity = *shares;
      }
      // The batch takes 32-bit quantities, and a percentage above 100 or a large sum of orders can
      // pass that range. Testing the double before the cast matters, because converting an
      // out-of-range double to an integer is undefined.
      if (checkQuantity > std::numeric_limits<int32_t>::max()) {
        BugOutLog(1, kAllocationSource, __LINE__,
                  "olvBusinessLogic::CreditCheckAllocation() credit-check quantity %.0f of %s past its type; not sent",
                  checkQuantity, account.c_str());
        return refuse("quantity");
      }

      dov::XmlElement *acct = element.AddChild("AllocAcct");
      acct->SetAttribute("Acct", account);
      // A percentage line repeats its text in Pct and Ratio. A quantity line computes Ratio as a
      // fraction of the total, 250 of 1,000 giving 0.25, and writes 0 for a zero total rather than
      // dividing by it.
      if (percentage) {
        acct->SetAttribute("Pct", quantityText);
        acct->SetAttribute("Ratio", quantityText);
      } else {
        acct->SetAttribute("Qty", quantityText);
        acct->SetAttribute("Ratio", dov::FormatPriceTrimmed6(
                                        totalQuantity != 0 ? static_cast<double>(checkQuantity) / totalQuantity : 0));
      }
      acct->SetAttribute("Rep", lineRep);
      // A basis word other than the two named here means the commission table, and then no Comm is
      // written, since the line has no amount of its own to give.
      const std::string commType = basisWord == "Cents/Share" ? "CPS" : basisWord == "Total" ? "Total" : "Table";
      acct->SetAttribute("CommType", commType);
      if (commType != "Table")
        acct->SetAttribute("Comm", lineCommission);
      AddExtraItems(*acct, extra, true);

      allocationAccounts.insert(account);
      // Shares that stay in the orders' own single account add no new exposure. If the orders all
      // belong to X and the first line is X, nothing is added; a following line for Y makes the
      // set {X, Y}, and Y's shares go into the batch. Orders with no account never match, so their
      // shares are added.
      if (!(allocationAccounts.size() <= 1 && allocationAccounts == orderCustomers))
        batch.AddOrder(sideWord, static_cast<int32_t>(checkQuantity), securityKey, price, account);
    }
  } else {
    const std::pair<const char *, const std::string *> fields[] = {{"account", &newAccount},
                                                                   {"basis", &basis},
                                                                   {"rep", &rep},
                                                                   {"commission", &commission},
                                                                   {"extra customer", &extraCustomer}};
    for (const auto &[field, value] : fields)
      if (!IsRouterSafeText(*value))
        return refuse(field);
    dov::XmlElement *acct = element.AddChild("AllocAcct");
    acct->SetAttribute("Acct", newAccount);
    acct->SetAttribute("Rep", rep);
    // The basis comes in either of two spellings here, the dialog's words or capitals. Unlike a
    // share line, this form writes Comm for the table basis as well.
    const std::string commType = (basis == "Cents/Share" || basis == "PERSHARE") ? "CPS"
                                 : (basis == "Total" || basis == "TOTAL")        ? "Total"
                                                                                 : "Table";
    acct->SetAttribute("CommType", commType);
    acct->SetAttribute("Comm", commission);
    std::string extra = extraCustomer;
    // Drops one leading separator; left in place, it would keep the first item from matching its
    // word or prefix.
    if (!extra.empty() && extra[0] == '_')
      extra.erase(0, 1);
    AddExtraItems(*acct, extra, false);
    const std::string &current = first.GetAccount();
    // An order without an account, or one already in the new account, adds nothing to the batch,
    // so the loop below finds no credit to check and the element goes straight on to be sent.
    if (!current.empty() && newAccount != current) {
      const int64_t quantity = WorkingQuantityOf(first);
      if (quantity > std::numeric_limits<int32_t>::max()) {
        BugOutLog(1, kAllocationSource, __LINE__,
                  "olvBusinessLogic::CreditCheckAllocation() quantity of %s past its type; not sent",
                  firstName.c_str());
        return false;
      }
      batch.AddOrder(side, static_cast<int32_t>(quantity), securityKey, price, newAccount);
    }
  }

  // The credit check of each receiving account.
  std::string rejects;
  bool failed = false;
  bool serverChecked = false;
  int localFailures = 0;
  const char *formName = changeForm ? "Change Account" : "Allocation";
  // With check off, failed stays false and the element is sent unchecked. The loop walks the
  // AllocAcct children just built, so it covers the accounts that will really be in the message.
  if (check) {
    BatchCreditChecker *server = m_desk.GetCreditServer();
    CustomerPositionCollection *positions = m_desk.GetCustomerPositions();
    for (const auto &child : element.GetChildren()) {
      if (child->GetName() != "AllocAcct")
        continue;
      const std::string *accountPtr = child->GetAttribute("Acct");
      if (!accountPtr)
        continue;
      const std::string account = *accountPtr;
      // Passes over accounts that were left out of the batch above because they take on nothing
      // new.
      if (batch.ByCustomer().count(account) == 0)
        continue;
      // The server checks stocks and options while it is connected. Other securities, or a lost
      // connection, fall to the local position check, and the choice is made afresh for each
      // account.
      if (server && server->IsServerConnected() && (kind == 1 || kind == 2)) {
        serverChecked = true;
        // The account's own flags come first, the server's defaults stand in when it has none, and
        // the allocation bit is added to either.
        uint32_t flags = server->GetAccountCheckFlags(account).value_or(server->GetDefaultCheckFlags());
        flags |= kAllocationCheckFlag;
        dov::CreditCheckResult result;
        std::string text;
        const int code = server->CheckOrders(batch, result, text, flags);
        const bool refused = dov::IsCreditCheckFailure(code);
        // A code other than 1 sends a notice even when it is no failure, so a warning is reported
        // and the loop continues. Only a code that counts as a failure marks the allocation as
        // refused.
        if (code != 1)
          send->SendNotice(NoticeArgs{
              .text = fmt::sprintf("Tarv6 (QEL) %s Credit Check%s: %s.", formName, refused ? " Error" : "", text),
              .errorLevel = 1,
              .branch = send->GetUserBranch(),
              .station = send->GetStationId(),
              .customer = account});
        if (refused) {
          failed = true;
          rejects += (rejects.empty() ? "" : ", ") + account + " (" + text + ")";
          // The first server refusal ends the checking, whereas local refusals below are gathered
          // account by account.
          break;
        }
        continue;
      }
      std::string name;
      std::string message;
      // A result of 3 is the refusal. Missing customer positions are given the same result, so an
      // account that cannot be checked is refused rather than passed.
      const int result = positions ? positions->CheckCreditLimit(account.c_str(), &batch, name, message, true) : 3;
      if (!positions) {
        name = account;
        message = "no customer positions";
      }
      if (result == 3) {
        failed = true;
        ++localFailures;
        // Refusals 1 to 20 are listed by name, the 21st adds "...", and later ones leave the text
        // as it is.
        if (localFailures <= kListedLocalFailures)
          rejects += (rejects.empty() ? "" : ", ") + name + " (" + message + ")";
        else if (localFailures == kListedLocalFailures + 1)
          rejects += "...";
      }
    }
  }

  // The orders are named after the credit loop, which looks at AllocAcct children alone. On a
  // change of account, an order that has a master order also brings in that master's child orders,
  // except those wholly cancelled.
  for (DotOrder *order : orders) {
    if (!order || (changeForm && order->GetSlaveOrder()))
      continue;
    element.AddChild("Order")->SetAttribute("Name", order->GetOrderKey());
    MasterOrder *parent = changeForm ? order->GetMasterOrder() : nullptr;
    if (!parent)
      continue;
    for (const auto &child : parent->GetSlaves()) {
      DotOrder *childOrder = child ? child->GetOrder() : nullptr;
      if (childOrder && !WhollyCancelled(*childOrder))
        element.AddChild("Order")->SetAttribute("Name", childOrder->GetOrderKey());
    }
  }

  if (failed) {
    std::string text = fmt::sprintf("%sALLOCATION REJECT: %s would cause credit limit to be exceeded - %s.",
                                    serverChecked ? "Tarv6 " : "QEL ", formName, rejects);
    // The notice needs one customer: the new account on a change, the receiving account when there
    // is just one, and "ALLOC" when the shares go to several.
    std::string customer = "ALLOC";
    if (changeForm)
      customer = newAccount;
    else if (allocationAccounts.size() == 1)
      customer = *allocationAccounts.begin();
    // The house desk is told of the refusal in the same notice and box, with a line saying the
    // allocation will be sent, and then goes on to the send below. Any other branch stops here.
    const bool desk = send->IsHouseDeskBranch();
    if (desk)
      text += "\r\n\r\nALLOCATION BY DOV DESK:  ALLOCATION WILL BE SENT";
    send->SendNotice(NoticeArgs{.text = text,
                                .errorLevel = 1,
                                .branch = send->GetUserBranch(),
                                .station = send->GetStationId(),
                                .customer = customer,
                                .symbol = securityKey});
    send->MessageBox(text, "", plat::kMbOk);
    if (!desk)
      return false;
  }

  RouterOutbox &outbox = send->Outbox();
  const int code = outbox.AllocationElement({.element = element});
  // Being refused by the outbox means the element does not fit a message; other codes are logged
  // with their number and whether there was a session. The user sees the same box either way, and
  // false keeps OnAllocate from sending its text records.
  if (code != RouterOutbox::kSent) {
    if (code == RouterOutbox::kRefused)
      BugOutLog(1, kAllocationSource, __LINE__,
                "olvBusinessLogic::CreditCheckAllocation() allocation %s does not fit a message; not sent",
                allocationId.c_str());
    else
      BugOutLog(1, kAllocationSource, __LINE__,
                "olvBusinessLogic::CreditCheckAllocation() allocation %s not sent (%d)%s", allocationId.c_str(), code,
                outbox.HasSession() ? "" : ": no router client");
    send->MessageBox("You are not hooked up to the server.  Error sending Allocation", "",
                     plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return false;
  }
  return true;
}

} // namespace qel
