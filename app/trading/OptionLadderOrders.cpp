#include "app/trading/OptionLadderOrders.h"

#include <algorithm>

#include <fmt/printf.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/trading/ChildOrderRules.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kLadderOrdersSource = "OptionLadderOrders.cpp";

OptionOrderRefusal LadderRefuse(const char *text, OptionOrderFocus focus = OptionOrderFocus::kNone,
                                OptionOrderBox box = OptionOrderBox::kTicket) {
  return {.text = text, .focus = focus, .box = box};
}

std::optional<OptionOrderRefusal> LadderCheckAccount(const std::string &account) {
  using F = OptionOrderFocus;
  switch (OptionAccountFault(account)) {
  case OptionTextFault::kNone:
    return std::nullopt;
  case OptionTextFault::kEmpty:
    return LadderRefuse(ladder_order_text::kMissingCustomer, F::kAccount);
  case OptionTextFault::kTooLong:
    return LadderRefuse(option_order_text::kCustomerTooLong, F::kAccount, OptionOrderBox::kError);
  case OptionTextFault::kInvalid:
    break;
  }
  return LadderRefuse(option_order_text::kInvalidCustomer, F::kAccount, OptionOrderBox::kError);
}

std::optional<OptionOrderRefusal> LadderCheckBranch(const std::string &branch) {
  using F = OptionOrderFocus;
  switch (OptionBranchFault(branch)) {
  case OptionTextFault::kNone:
    return std::nullopt;
  case OptionTextFault::kEmpty:
    return LadderRefuse(ladder_order_text::kNoBranch, F::kBranch);
  case OptionTextFault::kTooLong:
    return LadderRefuse(option_order_text::kBranchTooLong, F::kBranch, OptionOrderBox::kError);
  case OptionTextFault::kInvalid:
    break;
  }
  return LadderRefuse(option_order_text::kInvalidBranch, F::kBranch, OptionOrderBox::kError);
}

} // namespace

std::optional<OptionOrderRefusal> BuildLadderOrderRequest(NewOrderRequest &request, const LadderOrderInput &input,
                                                          LadderOrderStation &station, LadderOrderShown &shown) {
  using F = OptionOrderFocus;
  shown = {.account = input.account, .price = input.price};
  if (input.optionsForbidden)
    return LadderRefuse(option_order_text::kNotPermissioned);
  if (input.side != "BUY" && input.side != "SL")
    return LadderRefuse(ladder_order_text::kMissingInstruction);
  request.SetSideText(input.side);

  if (!input.accountChosen)
    shown.account = station.DefaultOptionAccountFor(input.underlying);
  const std::string account = TrimOptionOrderText(shown.account);
  if (auto refusal = LadderCheckAccount(account))
    return refusal;
  const std::optional<KtwCustomer> customer = station.FindOrAddCustomer(account);
  if (!customer)
    return LadderRefuse(option_order_text::kCustomerNotAdded);
  request.SetCustomer(account);
  request.SetDeliverTo(customer->clearingFirm);

  const std::string branch = TrimOptionOrderText(input.branch);
  if (auto refusal = LadderCheckBranch(branch))
    return refusal;
  request.SetBranch(branch);

  const std::string quantityText = TrimOptionOrderText(input.quantity);
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(quantityText, "ladder quantity");
  if (!quantity || *quantity < 1) {
    if (!quantity && !quantityText.empty())
      BugOutLog(2, kLadderOrdersSource, __LINE__, "COptionPointNClickLite quantity refused: %s",
                quantity.error().Describe().c_str());
    return LadderRefuse(ladder_order_text::kBadQuantity, F::kQuantity);
  }
  request.SetQuantity(*quantity);
  request.SetTrader(input.trader);

  std::string price = TrimOptionOrderText(input.price);
  if (price.empty())
    return LadderRefuse(ladder_order_text::kMissingPrice, F::kPrice);
  if (price.find("CAB") != std::string::npos && price != "CAB")
    return LadderRefuse(option_order_text::kNothingWithCab, F::kPrice);
  price = station.CheckRealtimePrice(price, input.side, input.series);
  const std::string normalized = price.empty() ? std::string() : station.NormalizePriceText(price);
  if (normalized.empty() && price != "CAB")
    return LadderRefuse(ladder_order_text::kPriceError, F::kPrice);
  if (!HasAtMostTwoDecimals(normalized))
    return LadderRefuse(option_order_text::kTwoDecimals);
  if (!normalized.empty()) {
    request.SetPriceText(normalized.c_str());
    shown.price = normalized;
  }
  request.SetTimeInForce(GetTifEntryName(input.tif.c_str()));
  ParseOptionSymbolText(input.series, &request);

  if (input.openClose.empty())
    return LadderRefuse(ladder_order_text::kOpenOrClose);
  char openClose = station.AutoOpenClose(account, input.side, *quantity, input.series);
  if (openClose != 'O' && openClose != 'C')
    openClose = input.openClose[0];
  request.SetOpenClose(openClose);

  if (customer->capacity == 'P') {
    request.SetFlag(kReqFirm, 1);
  } else {
    request.SetFlag(kReqCustomer, 1);
    if (customer->capacity == 'W' || customer->capacity == '*')
      request.SetFlag(kReqBDMarker, 1);
  }
  request.SetOtherItems(fmt::sprintf("OD-%i", input.expirationDay));

  const std::string destination = station.ResolveOptionDestination(input.destination, input.underlying);
  if (destination.empty())
    return OptionOrderRefusal{.box = OptionOrderBox::kOwn};
  request.SetRoute(destination);

  if (input.masterAvailable && *quantity > *input.masterAvailable)
    return OptionOrderRefusal{.text = ladder_order_text::kOverMaster, .box = OptionOrderBox::kError, .title = "Error"};
  return std::nullopt;
}

std::string LadderMaxShowText(const std::string &setting, int32_t quantity) {
  if (setting.empty())
    return {};
  const dov::NumberOr<int32_t> value = dov::ReadQuantity32(TrimOptionOrderText(setting), "MaxShowQuantity");
  if (!value) {
    BugOutLog(2, kLadderOrdersSource, __LINE__, "OptionPointNClick MaxShowQuantity refused: %s",
              value.error().Describe().c_str());
    return {};
  }
  return *value < quantity ? TrimOptionOrderText(setting) : std::string();
}

std::string AppendLadderRouteItem(const std::string &extra, const std::string &routeValue) {
  if (routeValue.empty())
    return extra;
  return TrimOptionOrderText(extra + " D-" + routeValue).substr(0, 95);
}

std::optional<std::string> FirstOwnOrderRow(const std::vector<OptionLadderRow> &rows) {
  for (const OptionLadderRow &row : rows)
    if (row.IsOwnOrder())
      return row.m_strName;
  return std::nullopt;
}

std::vector<std::string> AllOwnOrderRows(const std::vector<OptionLadderRow> &bids,
                                         const std::vector<OptionLadderRow> &offers) {
  std::vector<std::string> names;
  for (const std::vector<OptionLadderRow> *rows : {&bids, &offers})
    for (const OptionLadderRow &row : *rows)
      if (row.IsOwnOrder())
        names.push_back(row.m_strName);
  return names;
}

std::string LadderCancelReport(int count) { return fmt::sprintf("%i order%s canceled", count, count == 1 ? "" : "s"); }

bool IsLadderMasterDestination(const std::string &item, const std::string &resolved) {
  return item.ends_with("MASTER") || resolved.ends_with("MASTER");
}

LadderLinkQuantity LadderLinkedQuantity(int32_t available, int32_t openOnClose, int32_t openOnOpen,
                                        int32_t initialQuantity) {
  const int32_t allowed = ChildOrderBalance(available, openOnClose, openOnOpen);
  return {.available = allowed, .quantity = std::min(allowed, initialQuantity)};
}

} // namespace qel
