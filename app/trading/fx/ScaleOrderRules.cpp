/*
 * Holds the rules of a scale order, a series of equal orders whose price moves by a fixed
 * increment. CheckScaleFields reads and validates the entry fields and works out the figures,
 * ScaleSeriesPrices produces the price of each order, and CheckScaleCredit asks the server or the
 * local check whether the series may go. The functions keep no state between calls;
 * CheckScaleFields writes its tidied values back into the caller's fields.
 */
#include "app/trading/fx/ScaleOrderRules.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fmt/printf.h>

#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/PriceText.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kScaleRulesSource = "ScaleOrder";

// The increment as the series steps it: empty reads as no step.
std::optional<double> ScaleIncrementValue(const std::string &text) {
  const std::string trimmed = TrimmedCopy(text);
  if (trimmed.empty())
    return 0.0;
  const dov::NumberOr<double> value = dov::ReadPrice(trimmed, "scale increment");
  if (!value) {
    // An unreadable text is logged and returned as no value, which is distinct from the 0 of an
    // empty one: CheckScaleFields refuses the first and accepts the second.
    BugOutLog(4, kScaleRulesSource, __LINE__, "%s", value.error().Describe().c_str());
    return std::nullopt;
  }
  return *value;
}

void ScaleShowCreditRefusal(const ScaleCreditPorts &ports, const std::string &text) {
  ports.notices.MessageBox(text, "QEL", plat::kMbOk);
}

void ScaleSendCreditNotice(const ScaleCreditRequest &request, const ScaleCreditPorts &ports, const std::string &text) {
  ports.notices.SendNotice({.text = text,
                            .errorLevel = 1,
                            .branch = request.branch,
                            .station = request.station,
                            .customer = request.account});
}

// Code 1 passes silently, -1 and -2 pass but send a notice, and any other code also shows a box
// and refuses the scale. The caller must have made sure that the server pointer is set.
bool ScaleCreditOnServer(const ScaleCreditRequest &request, const dov::CreditCheckBatch &batch,
                         const ScaleCreditPorts &ports) {
  BatchCreditChecker &server = *ports.server;
  // Flags held for the account take precedence over the server's default ones.
  const uint32_t flags = server.GetAccountCheckFlags(request.account).value_or(server.GetDefaultCheckFlags());
  dov::CreditCheckResult result;
  std::string message;
  int code = 0;
  try {
    code = server.CheckOrders(batch, result, message, flags);
  } catch (const std::exception &e) {
    BugOutLog(1, kScaleRulesSource, __LINE__, "scale credit check failed: %s", e.what());
    // Code 0 falls among the errors below, so a failed call refuses the scale instead of letting
    // it through unchecked.
    code = 0;
    message = "no answer from the credit-limit server";
  }
  const bool error = code != 1 && code != -1 && code != -2;
  const std::string notice = fmt::sprintf("Tarv6 (QEL) SCALE Credit Check%s: %s.", error ? " Error" : "", message);
  if (code != 1)
    ScaleSendCreditNotice(request, ports, notice);
  if (error)
    ScaleShowCreditRefusal(ports, notice);
  return !error;
}

bool ScaleCreditLocally(const ScaleCreditRequest &request, const dov::CreditCheckBatch &batch,
                        const ScaleCreditPorts &ports) {
  std::string name;
  std::string detail;
  const int code = ports.local.CheckCreditLimit(request.account, batch, name, detail);
  // Only codes 2, 3 and 4 call for a closer look; with any other the scale passes without a
  // notice.
  if (code != 2 && code != 3 && code != 4)
    return true;
  // The check may fill in a name, and the position is then looked up under that name instead of
  // the account.
  const std::string &position = name.empty() ? request.account : name;
  // One entry that establishes a position is enough. If none does, the scale passes even when the
  // limit is exceeded (code 3).
  const bool establishing = std::any_of(batch.BySymbol().begin(), batch.BySymbol().end(), [&](const auto &entry) {
    const dov::CreditCheckOrder &order = entry.second;
    return ports.local.IsEstablishingTrade(position, order.GetSide(), order.m_quantity, order.GetSymbol());
  });
  if (batch.empty() || !establishing)
    return true;
  std::string message;
  if (code == 2)
    message = "You are approaching your credit limit in this account.\r\n\r\n";
  else if (code == 4)
    message = "You are approaching your credit limit in this account, and we are unable to determine the current "
              "market price of at least one order in the scale order.  Scale not sent.\r\n\r\n";
  else
    message = "You have exceeded your credit limit in this account, or these trades would make you exceed your "
              "limit.  Scale not sent.\r\n\r\n";
  message += detail;
  // Code 2 is a warning: the notice goes out but the scale may be sent. Codes 3 and 4 add the box
  // and refuse.
  const bool error = code != 2;
  ScaleSendCreditNotice(request, ports, fmt::sprintf("QEL SCALE Credit Check%s: %s.", error ? " Error" : "", message));
  if (error)
    ScaleShowCreditRefusal(ports, message);
  return !error;
}

} // namespace

// Decides the direction of the whole series. These sides start at the entered price and climb, so
// ScalePriceLabel asks for the lowest price; any other character, 0 included, steps down from the
// highest.
bool IsScaleUpward(char side) { return side == '2' || side == '4' || side == '5' || side == '6'; }

std::string ScalePriceLabel(char side) { return IsScaleUpward(side) ? "Lowest Price :" : "Highest Price :"; }

std::string NextScalePrice(const std::string &priceText, const std::string &incrementText, bool upward) {
  std::string next = priceText;
  const std::optional<double> increment = ScaleIncrementValue(incrementText);
  // An empty, zero, negative or unreadable increment leaves the price where it is, and it is only
  // normalised.
  if (increment && *increment > 0) {
    const dov::NumberOr<double> price = dov::ReadPrice(priceText, "scale price");
    // The empty result for an unreadable price is what ends the loop in ScaleSeriesPrices.
    if (!price)
      return {};
    next = dov::FormatPriceText(upward ? *price + *increment : *price - *increment);
  }
  return NormalizePriceText(next, false, false);
}

// From 10 with an increment of 0.5, upward and for 3 orders, the prices stand for 10, 10.5 and 11.
// Each step starts from the text of the price before it, so the formatting of one price carries
// into the next. The list is shorter than count when a price cannot be read, and empty for a count
// of 0 or less.
std::vector<std::string> ScaleSeriesPrices(const std::string &startPrice, const std::string &incrementText, bool upward,
                                           int32_t count) {
  std::vector<std::string> prices;
  std::string price = startPrice;
  for (int32_t i = 0; i < count && !price.empty(); ++i) {
    prices.push_back(price);
    // The last price needs no successor, so no step is taken beyond the series.
    if (i + 1 < count)
      price = NextScalePrice(price, incrementText, upward);
  }
  return prices;
}

// Adds up quantity times price over the series, in plain doubles without the text formatting of
// ScaleSeriesPrices. For 100 at 10, an increment of 0.5 upward and 3 orders: 1000 + 1050 + 1100 =
// 3150.
double ScaleSeriesMoney(int32_t quantity, double startPrice, double increment, bool upward, int32_t count) {
  double money = 0;
  double price = startPrice;
  for (int32_t i = 0; i < count; ++i) {
    money += static_cast<double>(quantity) * price;
    price = upward ? price + increment : price - increment;
  }
  return money;
}

// Zero stands for a missing figure, so the result is 0 only when all three are.
double ScaleReferencePrice(double last, double roundedMid, double previousClose) {
  if (last != 0)
    return last;
  if (roundedMid != 0)
    return roundedMid;
  return previousClose;
}

// Stops at the first refusal, which carries the text, the field to focus and the kind of box; no
// value means the fields passed. Fields tidied before a refusal stay changed. The figures are
// filled in only after quantity, price and count have been read, so a caller cannot rely on them
// after an earlier refusal.
std::optional<ScaleOrderRefusal> CheckScaleFields(ScaleOrderFields &fields, const std::string &resolvedPrice,
                                                  const ScaleLimitsCheck &limits, ScaleSeriesFigures &figures) {
  using F = ScaleOrderField;
  const auto refuse = [](std::string text, F focus, ScaleRefusalBox box = ScaleRefusalBox::kError) {
    return std::optional<ScaleOrderRefusal>(ScaleOrderRefusal{std::move(text), focus, box});
  };
  if (fields.branchInUse) {
    fields.branch = TrimmedCopy(fields.branch);
    if (fields.branch.empty())
      return refuse("Missing Branch", F::kBranch);
    if (const std::optional<std::string> refusal = BranchRefusal(fields.branch, false))
      return refuse(*refusal, F::kBranch);
  }
  if (fields.side == 0)
    return refuse("Instruction must be specified.", F::kNone);
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(fields.quantityText, "scale quantity");
  if (!quantity || *quantity < 1) {
    if (!quantity)
      BugOutLog(4, kScaleRulesSource, __LINE__, "%s", quantity.error().Describe().c_str());
    return refuse("Invalid Quantity.", F::kQuantity);
  }
  fields.symbol = TrimmedCopy(fields.symbol);
  if (fields.symbol.empty())
    return refuse("Symbol must be specified.", F::kSymbol);
  if (const std::optional<std::string> refusal = SymbolRefusal(fields.symbol, false))
    return refuse(*refusal, F::kSymbol);
  if (TrimmedCopy(fields.priceText).empty())
    return refuse("Price must be specified.", F::kPrice);
  if (resolvedPrice.empty())
    return refuse("Invalid Price.", F::kNone);
  // Looks at the entered text as well as the resolved one, and so has to run before the entered
  // price is overwritten below.
  if (resolvedPrice.find("MKT") != std::string::npos || fields.priceText.find("MKT") != std::string::npos)
    return refuse("Scale Orders may not be sent at MKT.", F::kNone);
  const dov::NumberOr<double> price = dov::ReadPrice(resolvedPrice, "scale price");
  if (!price)
    return refuse("Invalid Price.", F::kNone);
  fields.priceText = resolvedPrice;
  const dov::NumberOr<int32_t> count = dov::ReadInt32(TrimmedCopy(fields.numberText), "scale number of orders");
  if (!count) {
    BugOutLog(4, kScaleRulesSource, __LINE__, "%s", count.error().Describe().c_str());
    return refuse("Invalid Number of Orders.", F::kNumber);
  }
  // A fraction skips the number reader and counts as 0 for now, which lets it reach the message
  // about fractions instead of "Invalid Increment."
  const bool fraction = fields.incrementText.find('/') != std::string::npos;
  const std::optional<double> increment =
      fraction ? std::optional<double>(0.0) : ScaleIncrementValue(fields.incrementText);
  // One factor is widened before the multiplication: 100000 orders of 100000 make 10000000000,
  // which 32 bits cannot hold.
  figures = {.quantity = *quantity,
             .count = *count,
             .totalQuantity = static_cast<int64_t>(*count) * *quantity,
             .startPrice = *price,
             .increment = increment.value_or(0)};
  // The limits are optional and run before the increment is judged, so an unreadable or fractional
  // one reaches them as 0.
  if (limits) {
    if (std::optional<ScaleOrderRefusal> refusal = limits(figures))
      return refusal;
  }
  if (!increment || *increment < 0)
    return refuse("Invalid Increment.", F::kIncrement);
  if (fraction || fields.priceText.find('/') != std::string::npos)
    return refuse("Please enter a decimal number.  Fractions not allowed.", F::kIncrement);
  fields.account = TrimmedCopy(fields.account);
  if (fields.account.empty())
    return refuse("Customer must be specified.", F::kAccount, ScaleRefusalBox::kWarning);
  if (const std::optional<std::string> refusal = CustomerRefusal(fields.account, false))
    return refuse(*refusal, F::kAccount);
  fields.descr = TrimmedCopy(fields.descr);
  return std::nullopt;
}

// The series prices only set the number of orders. Each one enters at the same reference price, so
// three prices with quantity 100 add three orders of 100 at that price.
void BuildScaleCreditBatch(const ScaleCreditRequest &request, dov::CreditCheckBatch &batch) {
  for (size_t i = 0; i < request.prices.size(); ++i)
    batch.AddOrder(request.sideWord, request.quantity, request.symbol, request.referencePrice, request.account,
                   request.destination.c_str());
}

bool CheckScaleCredit(const ScaleCreditRequest &request, const ScaleCreditPorts &ports) {
  dov::CreditCheckBatch batch;
  BuildScaleCreditBatch(request, batch);
  // The choice is made once: if the server is connected but the call then fails, the scale is
  // refused and the local check is not tried.
  if (ports.server != nullptr && ports.server->IsServerConnected())
    return ScaleCreditOnServer(request, batch, ports);
  return ScaleCreditLocally(request, batch, ports);
}

std::string ScaleOrderText(const std::string &sideWord, const std::string &quantityText, const std::string &symbol,
                           const std::string &priceText) {
  return "\n\n" + sideWord + "\n" + quantityText + " " + symbol + " " + priceText + "\nDAY ";
}

// A maxShow that is not blank goes last as an M- item, so branch AB with 100 gives "AB M-100".
// RemoveTokenValue is run for M before that, on branch and description together; with a blank
// maxShow the text is left as it is.
std::string ScaleBranchExtra(const std::string &branch, const std::string &descr, const std::string &maxShow) {
  std::string text = branch;
  if (!descr.empty())
    text += " " + descr;
  const std::string show = TrimmedCopy(maxShow);
  if (!show.empty()) {
    text = RemoveTokenValue(text, "M");
    // Avoids a leading blank when nothing is left in front of the new item.
    if (!text.empty())
      text += " ";
    text += "M-" + show;
  }
  return text;
}

} // namespace qel
