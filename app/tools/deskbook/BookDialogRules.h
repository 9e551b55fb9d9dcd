#pragma once
// The rules of the desk book's fill, bust and related-order dialogs that
// need no window: the fill price's step, the quote line, the bust's choice
// check and the status text of a related street order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/deskbook/BookActions.h"

namespace qel {

// The quote of the order's security as the fill dialog shows it.
struct BookFillQuote {
  double bid = 0;
  double ask = 0;
  int64_t bidSize = 0;
  int64_t askSize = 0;
  double last = 0;
  double tick = 0.01;
};

// "bid-ask  bidSizexaskSize".
std::string BookFillQuoteLine(const BookFillQuote &quote);

// The price text after one step of the price spin: a market order steps to
// the ask (buy) or the mid-point (sell), a quote word to that figure, a
// number by one tick (up when delta is negative, as the spin counts); the
// order-type words stay behind the number. Not below 0.
std::string BookFillPriceStep(const std::string &text, bool buy, int delta, const BookFillQuote &quote);

// The bust dialog's choice checked against the order: the execution id to
// break, or the refusal text.
struct BookBustChoice {
  std::string executionId{};
  int32_t quantity = 0;
  std::string refusal{};
  // The control the refusal puts the focus on: 0 price, 1 quantity, -1 none.
  int focus = -1;
  bool systemModal = false;
};
BookBustChoice CheckBookBustChoice(const std::vector<BookActionExecution> &executions, int32_t executedTotal,
                                   const std::string &quantityText, const std::string &priceText);

// What the related-orders list reads of one street order.
struct RelatedOrderFacts {
  bool rejected = false;
  int32_t executed = 0;
  int32_t open = 0;
  int32_t pendingCancel = 0;
  int32_t cancelled = 0;
  int32_t total = 0;
  // Acknowledged open by its route.
  bool acknowledgedOpen = false;
  bool hasReplacing = false;
  std::string priceText{};
  std::string replacingPriceText{};
};

// Empty without an order.
std::string RelatedOrderStatusText(const RelatedOrderFacts *order);

} // namespace qel
