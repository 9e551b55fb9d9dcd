#pragma once
// The spread ticket prices what it holds: every leg's mid, the spread's net
// mid, market and far prices per one unit of the spread, the net delta, the
// texts the window shows, and the stock quantity that hedges a qualified
// contingent cross.
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class SpreadQuoteView;
struct SpreadTicketModel;

// The ratio in a leg's "Qty" cell; none (after a log line) when the cell
// holds no whole number of 0 or more.
std::optional<int32_t> ReadSpreadLegRatio(const std::string &cell);

// A cross to exactly "AUTOM": a single leg is priced and sent as a spread.
bool IsQccCross(const SpreadTicketModel &model, const std::string &destination);

// The Midpoint box's text of a net mid: a debit's magnitude rounded down to
// the cent, a credit's up, " Db" or " Cr" after it.
std::string FormatSpreadMidpoint(double mid);
// A price of the spread as the Market box shows it: " Db" below 0, " Cr" above.
std::string FormatSpreadPriceWord(double value);

// The timer's refresh: leg mids, the figures, the Midpoint and Market texts
// and the caption. destination is the route box's resolved destination.
void RefreshSpreadQuotes(SpreadTicketModel &model, SpreadQuoteView &quotes, const std::string &destination);

// The "Stock Qty for Hedge" value (0 unless a qualified contingent cross).
double ComputeHedgeQuantity(const SpreadTicketModel &model, SpreadQuoteView &quotes, const std::string &destination);
void UpdateHedgeQuantity(SpreadTicketModel &model, SpreadQuoteView &quotes, const std::string &destination);

// "Mid as Limit", "Mkt as Limit" and a typed limit price.
void UseMidAsLimit(SpreadTicketModel &model);
void UseMarketAsLimit(SpreadTicketModel &model);
void OnLimitPriceChanged(SpreadTicketModel &model);

} // namespace qel
