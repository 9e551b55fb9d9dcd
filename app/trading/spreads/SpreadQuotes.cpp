/*
 * Prices a spread from its legs' quotes and turns the results into ticket texts.
 * RefreshSpreadQuotes sums buys and sells apart and takes sells minus buys, so a positive result
 * is a credit ("Cr") and a negative one a debit ("Db"). The hedge quantity uses the same
 * underlying price and leg deltas but counts option legs only. The limit helpers read the finished
 * texts back, so they depend on the number, blank, word layout written here.
 */
#include "app/trading/spreads/SpreadQuotes.h"

#include <cmath>
#include <fmt/printf.h>

#include "app/trading/spreads/SpreadTicketModel.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kSpreadQuotesSource = "OptionSpreadOrder.cpp";
constexpr const char *kPlainCaption = "Option Spread Order";

bool IsCallLeg(const SpreadTicketLeg &leg) { return leg.quoteSymbol.find("_CALL_") != std::string::npos; }

// The underlying's price: its last, or the mid when the last lies outside
// the quote; 0 without a security.
double UnderlyingPrice(SpreadQuoteView &quotes, const std::string &underlying) {
  const auto security = quotes.FindUnderlying(underlying);
  if (!security)
    return 0;
  // A last equal to the bid or the ask is still used. With 11 bid, 12 ask and a last of 10, the
  // result is 11.5.
  if (security->last < security->bid || security->last > security->ask)
    return (security->ask + security->bid) / 2;
  return security->last;
}

// The leg's delta at the given option price; failed when its pricing record
// is unusable. Without a model answer an option in the money counts 1.
double LegDelta(SpreadQuoteView &quotes, const SpreadTicketModel &model, const SpreadTicketLeg &leg,
                const SpreadLegQuote &quote, double underlying, double optionPrice, bool &failed) {
  const char kind = IsCallLeg(leg) ? 'C' : 'P';
  const SpreadModelDelta answer =
      quotes.OptionDelta(leg.quoteSymbol, model.m_strUnderlying, underlying, quote.strike, kind, optionPrice);
  // The flag is only ever raised, so one variable can collect failures over several legs. A delta
  // is still returned from the fallback below.
  if (!answer.recordUsable)
    failed = true;
  if (answer.recordUsable && answer.delta != 0)
    return answer.delta;
  // A model delta of 0 also ends up here. At the strike exactly, neither a call nor a put is in
  // the money, so the result is 0.
  const bool inTheMoney = kind == 'C' ? underlying > quote.strike : underlying < quote.strike;
  return inTheMoney ? 1 : 0;
}

struct Sums {
  double mid = 0;
  double bid = 0;
  double ask = 0;
};

} // namespace

// An unreadable cell is logged and gives no value; callers then leave the leg out of their sums.
std::optional<int32_t> ReadSpreadLegRatio(const std::string &cell) {
  const auto value = dov::ReadQuantity32(cell, "spread leg quantity");
  if (value)
    return *value;
  BugOutLog(1, kSpreadQuotesSource, __LINE__, "COptionSpreadOrder: %s", value.error().Describe().c_str());
  return std::nullopt;
}

bool IsQccCross(const SpreadTicketModel &model, const std::string &destination) {
  return model.cross && destination == "AUTOM";
}

std::string FormatSpreadMidpoint(double mid) {
  const double magnitude = std::fabs(mid);
  // Together with the 0.005 added below, the offsets make the cut to two decimals round upward on
  // the signed scale. A mid of 1.231 becomes 1.2409999 and shows "1.24 Cr"; -1.239 becomes
  // 1.2390001 and shows "1.23 Db".
  const double m = mid < 0 ? magnitude - 0.0049999 : magnitude + 0.0049999;
  std::string text;
  if (m == 0) {
    text = "_";
  } else {
    text = dov::FormatDoubleTrimmed(m < 0 ? m - 0.005 : m + 0.005);
    if (const size_t point = text.find('.'); point != std::string::npos) {
      text.resize(std::min(text.size(), point + 3));
      if (text.back() == '.')
        text.pop_back();
    }
    dov::InsertThousandsSeparators(text);
    // Leaves plain digits, which matters because UseMidAsLimit copies this text into the limit
    // price.
    std::erase(text, ',');
  }
  if (mid < 0)
    text += " Db";
  else if (mid > 0)
    text += " Cr";
  return text;
}

std::string FormatSpreadPriceWord(double value) {
  std::string text = dov::FormatPriceText(std::fabs(value));
  if (value < 0)
    text += " Db";
  else if (value > 0)
    text += " Cr";
  return text;
}

void RefreshSpreadQuotes(SpreadTicketModel &model, SpreadQuoteView &quotes, const std::string &destination) {
  // A single leg has no spread to price, except in a cross sent to exactly "AUTOM". Only the
  // caption is reset; the other price fields keep their values.
  if (model.LegCount() < 2 && !IsQccCross(model, destination)) {
    model.caption = kPlainCaption;
    return;
  }
  const double underlying = UnderlyingPrice(quotes, model.m_strUnderlying);
  // A stock leg's shares count in contracts of the spread's options.
  double contractSize = 0;
  // Needs its own pass because a stock leg may come before the first option. Buys are searched
  // first, and the first option with a nonzero size decides.
  for (const auto *list : {&model.buys, &model.sells}) {
    for (const SpreadTicketLeg &leg : *list) {
      const auto quote = quotes.FindLeg(leg.quoteSymbol);
      if (contractSize == 0 && quote && !quote->isStock)
        contractSize = quote->contractSize;
    }
  }
  Sums buy;
  Sums sell;
  double netDelta = 0;
  bool deltaFailed = false;
  for (const bool buyList : {true, false}) {
    for (SpreadTicketLeg &leg : buyList ? model.buys : model.sells) {
      const auto quote = quotes.FindLeg(leg.quoteSymbol);
      // A leg without a quote adds nothing to the sums and keeps its earlier mid text.
      if (!quote)
        continue;
      const auto ratio = ReadSpreadLegRatio(leg.quantity);
      if (!ratio)
        continue;
      double q = *ratio;
      // With a contract size of 100, 200 shares count as 2. If no option gives a size, the shares
      // count one for one.
      if (quote->isStock && contractSize != 0)
        q /= contractSize;
      const double mid = (quote->bid + quote->ask) / 2;
      leg.mid = dov::FormatPriceText(mid);
      Sums &sums = buyList ? buy : sell;
      sums.mid += mid * q;
      sums.bid += quote->bid * q;
      sums.ask += quote->ask * q;
      if (quote->isStock) {
        // Stock has a delta of 1 per unit, so no model is asked.
        netDelta += buyList ? q : -q;
        continue;
      }
      const double delta =
          LegDelta(quotes, model, leg, *quote, underlying, buyList ? quote->ask : quote->bid, deltaFailed);
      // The model's sign is dropped here, and the direction comes from list and option kind alone:
      // a bought put or a sold call counts negative.
      const double amount = std::fabs(q * delta);
      // Long calls and short puts are long the underlying.
      netDelta += (buyList == IsCallLeg(leg)) ? amount : -amount;
    }
  }
  // Buying one leg quoted 1 x 1.2 and selling one quoted 2 x 2.4 gives a mid of 1.1, a market of
  // 0.8 and a far side of 1.4, all credits.
  model.m_dMid = sell.mid - buy.mid;
  model.m_dMarket = sell.bid - buy.ask;
  const double far = sell.ask - buy.bid;
  model.m_dLow = std::min(model.m_dMarket, far);
  model.m_dHigh = std::max(model.m_dMarket, far);
  model.midpointText = FormatSpreadMidpoint(model.m_dMid);
  model.m_strMarket = FormatSpreadPriceWord(model.m_dMarket);
  const std::string low = FormatSpreadPriceWord(model.m_dLow);
  const std::string high = FormatSpreadPriceWord(model.m_dHigh);
  // Orders the caption by size without sign. For debits of 1.4 and 0.8 the low is -1.4, yet the
  // caption shows 0.8 first.
  const bool lowFirst = std::fabs(model.m_dLow) < std::fabs(model.m_dHigh);
  const std::string delta = deltaFailed ? "ERR" : dov::FormatPriceByFlags(netDelta, 17);
  model.caption = fmt::sprintf("%s Spread - %s x %s  Mid=%s  Delta=%s", model.m_strUnderlying, lowFirst ? low : high,
                               lowFirst ? high : low, model.midpointText.substr(0, 32), delta);
  if (!model.m_mapCombinedOrders.empty())
    model.caption += " - COMBINING CUSTOMER ORDERS";
}

// Gives 0 unless the ticket is a cross and the destination ends in "AUTOM". The result carries no
// direction: 10 calls bought at delta 0.5 and 10 sold at 0.25, with contracts of 100, give 250.
double ComputeHedgeQuantity(const SpreadTicketModel &model, SpreadQuoteView &quotes, const std::string &destination) {
  if (!model.cross || !destination.ends_with("AUTOM"))
    return 0;
  const double underlying = UnderlyingPrice(quotes, model.m_strUnderlying);
  double contractSize = 100;
  double sum = 0;
  for (const bool buyList : {true, false}) {
    for (const SpreadTicketLeg &leg : buyList ? model.buys : model.sells) {
      const auto quote = quotes.FindLeg(leg.quoteSymbol);
      if (!quote || quote->isStock)
        continue;
      const auto ratio = ReadSpreadLegRatio(leg.quantity);
      if (!ratio)
        continue;
      // The last option leg counted sets the size for the whole sum; 100 stands when no leg is
      // counted.
      contractSize = std::trunc(quote->contractSize);
      // Not looked at afterwards, so a leg with an unusable pricing record counts with its
      // in-the-money fallback.
      bool failed = false;
      const double delta = LegDelta(quotes, model, leg, *quote, underlying, buyList ? quote->ask : quote->bid, failed);
      const double amount = std::fabs(*ratio * delta);
      sum += (buyList == IsCallLeg(leg)) ? amount : -amount;
    }
  }
  return std::round(std::fabs(contractSize * sum));
}

void UpdateHedgeQuantity(SpreadTicketModel &model, SpreadQuoteView &quotes, const std::string &destination) {
  model.hedgeQuantity = ComputeHedgeQuantity(model, quotes, destination);
}

namespace {

void UseAsLimit(SpreadTicketModel &model, const std::string &text) {
  if (text.empty())
    return;
  const size_t blank = text.find(' ');
  model.limitPrice = text.substr(0, blank);
  if (blank == std::string::npos)
    return;
  // Without a second blank the length is huge, and substr stops at the end of the text. "1.24 Db"
  // gives the limit "1.24" and the word "Db".
  const std::string word = text.substr(blank + 1, text.find(' ', blank + 1) - blank - 1);
  // Debit and credit are switched together so that both are never on. A text without either word
  // leaves the current choice alone.
  if (word == "Db") {
    model.debit = true;
    model.credit = false;
  } else if (word == "Cr") {
    model.debit = false;
    model.credit = true;
  }
}

} // namespace

void UseMidAsLimit(SpreadTicketModel &model) { UseAsLimit(model, model.midpointText); }

void UseMarketAsLimit(SpreadTicketModel &model) { UseAsLimit(model, model.m_strMarket); }

void OnLimitPriceChanged(SpreadTicketModel &model) {
  const auto value = dov::ReadPrice(model.limitPrice, "spread limit", dov::ReadMode::kPrefix);
  // A text that is no number reads as 0, as the box's own number does.
  if (model.limitPrice.find("MKT") != std::string::npos || !value || *value == 0) {
    model.debit = false;
    model.credit = false;
  }
}

} // namespace qel
