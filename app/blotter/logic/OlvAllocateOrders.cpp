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
constexpr size_t kRecordChunkLength = 176;
constexpr const char *kAllocationSendFailed = "You are not hooked up to the server.  Error sending Allocation";

bool IsAllocatedOrder(DotOrder &order) {
  return !order.GetMatchText().empty() || (!order.GetAllocationId().empty() && order.GetAllocationFlag() == 0);
}

std::string Between(const std::string &line, char open, char close) {
  const size_t from = line.find(open);
  if (from == std::string::npos)
    return {};
  const size_t to = line.find(close, from + 1);
  return line.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
}

struct ShareRecordLine {
  std::string text;
  std::string refusedField; // empty when the line may go
};

// One customer-share line of the text record, from a dialog share line.
ShareRecordLine FormatShareRecordLine(const std::string &line) {
  ShareRecordLine out;
  const size_t bracket = line.find('[');
  if (bracket == std::string::npos)
    return out;
  std::string account = line.substr(0, bracket);
  for (char &c : account)
    if (c == '*')
      c = '_';
  const std::string quantity = Between(line, '[', ']');
  std::string commission = Between(line, '$', '(');
  if (commission.find("TABLE") != std::string::npos)
    commission = "-1";
  const std::string rep = Between(line, '(', ')');
  std::string basis;
  std::string extra;
  const size_t close = line.find(')');
  if (close != std::string::npos) {
    const size_t underscore = line.find('_', close + 1);
    basis = line.substr(close + 1, underscore == std::string::npos ? std::string::npos : underscore - close - 1);
    if (underscore != std::string::npos)
      extra = line.substr(underscore + 1);
  }
  const std::string trimmedAccount = account.substr(0, account.find_last_not_of(' ') + 1);
  const std::pair<const char *, const std::string *> fields[] = {{"account", &trimmedAccount},
                                                                 {"quantity", &quantity},
                                                                 {"commission", &commission},
                                                                 {"rep", &rep},
                                                                 {"basis", &basis},
                                                                 {"extra", &extra}};
  for (const auto &[field, value] : fields) {
    if (!IsRouterSafeItem(*value)) {
      out.refusedField = field;
      return out;
    }
  }
  std::string basisCode = basis;
  if (basis == "Total")
    basisCode = " 0";
  else if (basis == "Cents/Share")
    basisCode = " 1";
  else if (basis == "Table")
    basisCode = " 2";
  out.text = account + quantity + " " + commission + " " + rep + basisCode;
  if (!extra.empty())
    out.text += " " + extra;
  out.text += "\n";
  return out;
}

} // namespace

void olvBusinessLogic::AllocateSelectedOrders(const std::vector<olvItem *> &rows) {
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

void olvBusinessLogic::OnAllocate(const std::string *branch, const std::string *side, const std::string *symbol) {
  try {
    TransmissionHost *send = m_desk.GetSendHost();
    if (!send || !m_dialogs || !m_dialogs->chooseAllocate || !m_dialogs->allocateOrders)
      return;
    ChooseAllocateRequest request;
    request.branch = branch ? *branch : send->GetUserBranch();
    request.side = 'B';
    if (side)
      request.side = !side->empty() && ((*side)[0] == 'B' || (*side)[0] == 'S') ? (*side)[0] : ' ';
    request.symbol = symbol ? *symbol : std::string();
    const std::optional<ChooseAllocateResult> choice = m_dialogs->chooseAllocate(request);
    if (!choice)
      return;
    if (symbol && !symbol->empty())
      if (SecurityFactsSource *securities = send->GetSecurityFacts())
        securities->FindOrAdd(*symbol, "QEL", 0);
    const std::optional<AllocateOrdersResult> allocation = m_dialogs->allocateOrders(*choice);
    if (!allocation)
      return;
    for (DotOrder *order : allocation->orders) {
      if (order && IsAllocatedOrder(*order)) {
        send->MessageBox("An allocation of one or more of these orders has occurred.  This allocation will not be "
                         "sent.  Please try again or call KTW for assistance.",
                         "", plat::kMbOk);
        return;
      }
    }

    // Every line is checked before anything goes out.
    std::vector<std::string> orderLines;
    for (DotOrder *order : allocation->orders) {
      if (!order)
        continue;
      orderLines.push_back(fmt::sprintf("%s %d %s %04d%02d%02d\n", order->GetBranch(), order->GetSequence(),
                                        order->GetSymbol(), order->GetFullYear(), order->GetMonth(), order->GetDay()));
    }
    std::vector<std::string> shareRecordLines;
    for (const std::string &line : allocation->shareLines) {
      ShareRecordLine formatted = FormatShareRecordLine(line);
      if (!formatted.refusedField.empty()) {
        const std::string name = allocation->orders.empty() || !allocation->orders.front()
                                     ? std::string("ALLOC")
                                     : allocation->orders.front()->GetOrderKey();
        ShowError(RefusedFieldText(name, formatted.refusedField), false);
        return;
      }
      if (!formatted.text.empty())
        shareRecordLines.push_back(formatted.text);
    }

    const std::string allocationId = m_desk.NextAllocationSequence(true);
    if (!CreditCheckAllocation(allocation->percentage != 0, allocation->totalQuantity, allocation->orders,
                               &allocation->shareLines, allocationId, "", "", "", "", "", "", true))
      return;
    const std::string sequence = m_desk.NextAllocationSequence(false);

    plat::SystemTime newYork;
    dov::GetNewYorkSystemTime(newYork);
    const std::string docBranch = send->GetUserBranch();
    const std::string stamp = dov::FormatTicketStamp(m_desk.GetFirmOnHeader(), docBranch, 'R');
    const std::string tail = fmt::sprintf(" %04d%02d%02d\n", newYork.wYear, newYork.wMonth, newYork.wDay) + sequence +
                             "\n" + docBranch + " " + send->GetTraderId() + " " +
                             (allocation->percentage != 0 ? "P" : "S") + " ";
    RouterOutbox &outbox = send->Outbox();
    bool sendFailed = false;
    int shareMessages = 0;
    auto sendRecord = [&](const char *name, const std::vector<std::string> &lines, int &messages) {
      const std::string header = stamp + name + tail;
      std::string gathered;
      int count = 0;
      auto flush = [&]() {
        const std::string text = header + fmt::sprintf(" %d\n", count) + gathered;
        const int code = outbox.TextMessage({.destination = "AWY", .kind = 'L', .text = text});
        if (code != RouterOutbox::kSent) {
          BugOutLog(1, kAllocateSource, __LINE__,
                    "olvBusinessLogic::OnAllocate() %s of allocation %s (sequence %s) not sent (%d)%s", name,
                    allocationId.c_str(), sequence.c_str(), code, outbox.HasSession() ? "" : ": no router client");
          sendFailed = true;
          return false;
        }
        ++messages;
        gathered.clear();
        count = 0;
        return true;
      };
      for (const std::string &line : lines) {
        gathered += line;
        ++count;
        if (header.size() + gathered.size() >= kRecordChunkLength && !flush())
          return false;
      }
      return count == 0 || flush();
    };
    int orderMessages = 0;
    if (!sendRecord("LCL_MSG_ALOC_OL", orderLines, orderMessages) ||
        !sendRecord("LCL_MSG_ALOC_CS", shareRecordLines, shareMessages) || sendFailed) {
      ShowError(kAllocationSendFailed, false);
      return;
    }
    if (shareMessages > 0)
      m_desk.LinkAllocationSequence(sequence, allocationId);
  } catch (const std::exception &) {
    BugOutLog(2, kAllocateSource, __LINE__, "olvBusinessLogic::OnAllocate() Catch from %s!",
              branch ? branch->c_str() : "NULL");
  }
}

} // namespace qel
