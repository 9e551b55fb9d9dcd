/*
 * Builds the plain-text summary of a spread ticket: a heading with spread count and limit price,
 * the bought legs, the sold legs, then account, branch and route. The multiplier is made a whole
 * number once and scales each leg's ratio, so heading and legs agree. A multiplier or ratio that
 * cannot be used shows as 0.
 */
#include "app/trading/spreads/SpreadConfirmation.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/trading/spreads/SpreadQuotes.h"
#include "app/trading/spreads/SpreadTicketModel.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

std::string OpenCloseWord(const SpreadTicketLeg &leg) {
  // Only the first letter counts; "N/A" or an empty text gives no word.
  if (leg.openClose.starts_with('O'))
    return "Open";
  if (leg.openClose.starts_with('C'))
    return "Close";
  return {};
}

std::string SellWord(const SpreadTicketLeg &leg) {
  if (leg.shortMark == "T")
    return "Sell Short";
  if (leg.shortMark == "X")
    return "Sell Short exempt";
  return "Sell";
}

std::string LegQuantity(const SpreadTicketLeg &leg, int64_t multiplier) {
  // Worked in 64 bits, since ratio times multiplier can pass 32.
  return std::to_string(int64_t{ReadSpreadLegRatio(leg.quantity).value_or(0)} * multiplier);
}

} // namespace

int64_t SpreadMultiplierQuantity(const SpreadTicketModel &model) {
  // The box holds what a quantity box can hold; a value past the ticket's
  // count is none.
  if (!std::isfinite(model.multiplier) || std::fabs(model.multiplier) >= double(std::numeric_limits<int32_t>::max()))
    return 0;
  // The cast cuts toward zero: -1234.9 becomes -1234.
  return static_cast<int64_t>(model.multiplier);
}

std::string BuildConfirmationText(const SpreadTicketModel &model, const std::string &destination) {
  std::string price = model.limitPrice;
  if (model.debit)
    price += " Debit";
  else if (model.credit)
    price += " Credit";
  const int64_t quantity = SpreadMultiplierQuantity(model);
  // Separators go into the bare digits, before the parentheses that mark a negative count.
  std::string shown = std::to_string(quantity < 0 ? -quantity : quantity);
  dov::InsertThousandsSeparators(shown);
  if (quantity < 0)
    shown = "(" + shown + ")";
  std::string text = "\nTrade " + shown + " of Spread @ " + price + ":\n";
  for (const SpreadTicketLeg &leg : model.buys)
    text += "   Buy " + LegQuantity(leg, quantity) + " " + leg.displaySymbol + " " + OpenCloseWord(leg) + "\n";
  for (const SpreadTicketLeg &leg : model.sells)
    text += "   " + SellWord(leg) + " " + LegQuantity(leg, quantity) + " " + leg.displaySymbol + " " +
            OpenCloseWord(leg) + "\n";
  text += "   Account: " + model.m_strAccount + "\n";
  text += "   Branch: " + model.m_strBranch + "\n";
  text += "   Route: " + destination + "\n";
  return text;
}

} // namespace qel
