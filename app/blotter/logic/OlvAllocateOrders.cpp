// Allocating executed orders among customer accounts: the choice and
// allocate dialogs, the credit-checked "Allocation" element, then the
// "LCL_MSG_ALOC_OL" and "LCL_MSG_ALOC_CS" text records to "AWY".
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/logic/OlvRouterText.h"
#include "app/blotter/olvItem.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/SecurityFacts.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kAllocateSource = "olvBusinessLogic";
constexpr const char *kAllocationSendFailed = "You are not hooked up to the server.  Error sending Allocation";

// Match text alone marks an order as allocated. An allocation id does so only while the allocation
// flag is 0, so an id with a nonzero flag and no match text still leaves the order free to
// allocate.
bool IsAllocatedOrder(DotOrder &order) {
  return !order.GetMatchText().empty() || (!order.GetAllocationId().empty() && order.GetAllocationFlag() == 0);
}

// Gives the text after the first open marker up to the next close marker. Without an open marker
// the result is empty; without a close marker it runs to the end of the line.
std::string Between(const std::string &line, char open, char close) {
  const size_t from = line.find(open);
  if (from == std::string::npos)
    return {};
  const size_t to = line.find(close, from + 1);
  return line.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
}

// One customer's share of the records, taken apart from a dialog share
// line by its marker characters; none for a line without '['.
std::optional<RouterAllocationShareLine> ShareOfLine(const std::string &line) {
  const size_t bracket = line.find('[');
  if (bracket == std::string::npos)
    return std::nullopt;
  // Worked example: "AB*12[500]$0.02(R7)Total_NET" gives account AB_12, quantity 500, commission
  // 0.02, rep R7, basis Total and extra NET.
  RouterAllocationShareLine share;
  share.account = line.substr(0, bracket);
  // The line writes an account's underscore as '*', since '_' is itself the separator between
  // basis and extra.
  for (char &c : share.account)
    if (c == '*')
      c = '_';
  share.quantity = Between(line, '[', ']');
  share.commission = Between(line, '$', '(');
  if (share.commission.find("TABLE") != std::string::npos)
    share.commission = "-1";
  share.rep = Between(line, '(', ')');
  const size_t close = line.find(')');
  if (close != std::string::npos) {
    // The search starts after ')', so an underscore earlier in the line cannot split the basis.
    // With no underscore the whole tail is the basis and extra keeps its default.
    const size_t underscore = line.find('_', close + 1);
    share.basis = line.substr(close + 1, underscore == std::string::npos ? std::string::npos : underscore - close - 1);
    if (underscore != std::string::npos)
      share.extra = line.substr(underscore + 1);
  }
  return share;
}

} // namespace

void olvBusinessLogic::AllocateSelectedOrders(const std::vector<olvItem *> &rows) {
  // The first row alone sets the dialog's starting values. An empty selection, a null row or a row
  // without an order opens the dialog with none.
  DotOrder *order = !rows.empty() && rows.front() ? rows.front()->GetOrder() : nullptr;
  if (!order) {
    OnAllocate(nullptr, nullptr, nullptr);
    return;
  }
  const std::string branch = order->GetBranch();
  const std::string side = order->GetSide();
  OrderData *record = order->GetOrderData();
  std::string symbol = record ? record->GetSecurityKey() : std::string();
  if (symbol.empty())
    symbol = order->GetSymbol();
  OnAllocate(&branch, &side, &symbol);
}

// Each argument may be null, which means "not known" and gets a default; an empty string is a
// known but blank value and is treated differently for the side.
void olvBusinessLogic::OnAllocate(const std::string *branch, const std::string *side, const std::string *symbol) {
  try {
    TransmissionHost *send = m_desk.GetSendHost();
    if (!send || !m_dialogs || !m_dialogs->chooseAllocate || !m_dialogs->allocateOrders)
      return;
    ChooseAllocateRequest request;
    request.branch = branch ? *branch : send->GetUserBranch();
    request.side = 'B';
    // A missing side keeps 'B', while a given one is cut to its first letter or blanked: "SL"
    // gives 'S', "" gives ' '.
    if (side)
      request.side = !side->empty() && ((*side)[0] == 'B' || (*side)[0] == 'S') ? (*side)[0] : ' ';
    request.symbol = symbol ? *symbol : std::string();
    const std::optional<ChooseAllocateResult> choice = m_dialogs->chooseAllocate(request);
    if (!choice)
      return;
    // The result is dropped here; CreditCheckAllocation asks for the security's facts itself when
    // it needs a price.
    if (symbol && !symbol->empty())
      if (SecurityFactsSource *securities = send->GetSecurityFacts())
        securities->FindOrAdd(*symbol, "QEL", 0);
    const std::optional<AllocateOrdersResult> allocation = m_dialogs->allocateOrders(*choice);
    if (!allocation)
      return;
    // Tested after both dialogs have returned, so an allocation recorded while they were open can
    // still be noticed. One such order stops the allocation for all of them.
    for (DotOrder *order : allocation->orders) {
      if (order && IsAllocatedOrder(*order)) {
        send->MessageBox("An allocation of one or more of these orders has occurred.  This allocation will not be "
                         "sent.  Please try again or call KTW for assistance.",
                         "", plat::kMbOk);
        return;
      }
    }

    // Every line is checked before anything goes out.
    RouterAllocationRecords records;
    for (DotOrder *order : allocation->orders) {
      if (!order)
        continue;
      records.orders.push_back({.branch = order->GetBranch(),
                                .sequence = order->GetSequence(),
                                .symbol = order->GetSymbol(),
                                .year = order->GetFullYear(),
                                .month = order->GetMonth(),
                                .day = order->GetDay()});
    }
    // A line without '[' yields no share and is skipped. A refused field ends the whole action,
    // before any sequence is drawn or anything is sent.
    for (const std::string &line : allocation->shareLines) {
      std::optional<RouterAllocationShareLine> share = ShareOfLine(line);
      if (!share)
        continue;
      if (const std::string refused = RouterOutbox::RefusedShareField(*share); !refused.empty()) {
        // The error names the first order, or "ALLOC" when there is none to name.
        const std::string name = allocation->orders.empty() || !allocation->orders.front()
                                     ? std::string("ALLOC")
                                     : allocation->orders.front()->GetOrderKey();
        ShowError(RefusedFieldText(name, refused), false);
        return;
      }
      records.shares.push_back(std::move(*share));
    }

    // The id is drawn before the check because the "Allocation" element carries it. The sequence
    // for the text records is drawn only after that call succeeds, so a refused allocation takes
    // none.
    const std::string allocationId = m_desk.NextAllocationSequence(true);
    // Passing the share lines selects the allocation form, which is why the account, basis, rep
    // and commission arguments stay empty. This call also sends the element, so the text records
    // follow it.
    if (!CreditCheckAllocation(allocation->percentage != 0, allocation->totalQuantity, allocation->orders,
                               &allocation->shareLines, allocationId, "", "", "", "", "", "", true))
      return;
    const std::string sequence = m_desk.NextAllocationSequence(false);

    dov::GetNewYorkSystemTime(records.newYork);
    records.firmOnHeader = m_desk.GetFirmOnHeader();
    records.branch = send->GetUserBranch();
    records.trader = send->GetTraderId();
    records.percentage = allocation->percentage != 0;
    records.sequence = sequence;
    RouterOutbox &outbox = send->Outbox();
    const int code = outbox.AllocationRecords(records);
    if (code != RouterOutbox::kSent) {
      BugOutLog(1, kAllocateSource, __LINE__,
                "olvBusinessLogic::OnAllocate() records of allocation %s (sequence %s) not sent (%d)%s",
                allocationId.c_str(), sequence.c_str(), code, outbox.HasSession() ? "" : ": no router client");
      ShowError(kAllocationSendFailed, false);
      return;
    }
    // The link is made only once the records have been sent, and only if at least one share went
    // with them.
    if (!records.shares.empty())
      m_desk.LinkAllocationSequence(sequence, allocationId);
  } catch (const std::exception &) {
    BugOutLog(2, kAllocateSource, __LINE__, "olvBusinessLogic::OnAllocate() Catch from %s!",
              branch ? branch->c_str() : "NULL");
  }
}

} // namespace qel
