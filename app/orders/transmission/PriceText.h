#pragma once
// The price texts that order windows let the user type: checked and
// normalised, and live-price words ("BID+5", "ASK-1%") replaced by the
// current quote.
#include <optional>
#include <string>

#include "app/positions/SecurityFacts.h"

namespace qel {

class OrderEntryDialogs;

// The normalised price text; empty when the text is refused.
std::string NormalizePriceText(const std::string &text, bool allowNegative, bool finePrecision);

namespace pricetext_testing {
// NormalizePriceText without its short way for a plain decimal: the table
// test runs both over every kind of text.
std::string NormalizeEveryText(const std::string &text, bool allowNegative, bool finePrecision);
} // namespace pricetext_testing

// Whether the price text names a live price (BID, ASK, LAST or MID), the
// only texts CheckRealtimePrice reads a quote for.
bool NamesRealtimePrice(const std::string &text);

// The text with its live-price word replaced by the quote, rounded to the
// tick for the side; empty when the user cancelled. Without a quote the
// user is asked what to do (no dialogs: cancelled).
std::string CheckRealtimePrice(const std::string &text, const std::string &side,
                               const std::optional<SecurityFacts> &security, OrderEntryDialogs *dialogs);

} // namespace qel
