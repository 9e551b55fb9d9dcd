#include "app/orders/transmission/PositionUpdates.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/foundation/SymbolUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {
constexpr const char *kPositionUpdatesSource = "doc3.cpp";

// A typed number with one point at most and nothing after it (no exponent,
// no hexadecimal, no "inf").
bool ReadNumber(const std::string &text, const char *field, double &value) {
  const dov::NumberOr<double> read = dov::ReadPrice(text, field);
  if (!read) {
    BugOutLog(4, kPositionUpdatesSource, __LINE__, "CBarDoc::ApplyPositionAdjustment() %s",
              read.error().Describe().c_str());
    return false;
  }
  value = *read;
  return true;
}
} // namespace

void PositionUpdates::UpdatePositionWindows(DotOrder *order, const char *secondAccount) {
  if (!order)
    return;
  const std::string second = secondAccount ? secondAccount : "";
  const std::string group = m_showTradesInCommGroup ? order->GetExtraItemCG() : std::string();
  m_positions.AddOrder(order, secondAccount, group.empty() ? nullptr : group.c_str());
  if (!m_windows)
    return;
  const std::string account = order->GetAccount();
  if (!second.empty()) {
    if (!account.empty())
      m_windows->RefreshCustomerProfitLoss(account, 1);
    m_windows->RefreshCustomerProfitLoss(second, 1);
  } else if (!account.empty()) {
    m_windows->RefreshCustomerProfitLoss(account, 0);
  }
  m_windows->RefreshStockPointNClick(account);
  if (!second.empty())
    m_windows->RefreshStockPointNClick(second);
  m_windows->UpdateFlexibleProfitLoss(*order, second);
  m_windows->AddAccountSymbol(account, "");
  if (!second.empty()) {
    m_windows->AddAccountSymbol(second, "");
    m_windows->RefreshOptionPointNClick(second);
  }
  m_windows->RefreshOptionPointNClick(account);
}

bool PositionUpdates::ApplyPositionAdjustment(const std::string &account, const std::string &symbol,
                                              const std::string &quantityText, const std::string &averageText) {
  double quantity = 0;
  double average = 0;
  // A dialog's option symbol comes with blanks ("IBM CALL 20MAR26 100"):
  // booked as typed, the option store would read it as a stock.
  const std::string booked = PositionAdjustmentSymbol(symbol);
  if (account.empty() || booked.empty() || !ReadNumber(quantityText, "adjustment quantity", quantity))
    return false;
  if (!averageText.empty() && !ReadNumber(averageText, "adjustment average price", average))
    return false;
  if (quantity != std::trunc(quantity) || std::fabs(quantity) > 2e9)
    return false;
  const auto whole = static_cast<int64_t>(quantity);
  return m_positions.AddAdjustment(account.c_str(), booked.c_str(), whole, static_cast<double>(whole) * average) !=
         nullptr;
}

void PositionUpdates::MakeCustomerPositionAdjustment(const std::string &account, const std::string &symbol,
                                                     int32_t quantity,
                                                     const std::function<void(const std::string &)> &errorBox) {
  if (!m_dialogs)
    return;
  const PandLAdjustResult answer = m_dialogs->RunPandLAdjust(account, symbol, std::to_string(quantity));
  if (!answer.Ok())
    return;
  if (answer.account.empty()) {
    if (errorBox)
      errorBox("Missing Customer");
    return;
  }
  if (answer.symbol.empty()) {
    if (errorBox)
      errorBox("Missing Stock");
    return;
  }
  if (!ApplyPositionAdjustment(answer.account, answer.symbol, answer.quantity, answer.averagePrice))
    BugOutLog(4, kPositionUpdatesSource, __LINE__,
              "CBarDoc::MakeCustomerPositionAdjustment('%s') %s %s %s - Adjustment FAILED", answer.account.c_str(),
              answer.quantity.c_str(), answer.symbol.c_str(), answer.averagePrice.c_str());
}

} // namespace qel
