/*
 * Serves option chain data from public maps through the OptionChainFeedView interface. AddSeries
 * files a series twice under one symbol, as an entry in its root's topic and as a quote, so a
 * reader can go from FindChainTopic to the symbols and on to ReadChainQuote or ReadChainSeries.
 * Tests may change the maps directly at any time, and the next read sees it. A missing key gives
 * null, false or an empty quote, and the up flag does not hold back the lookups.
 */
#pragma once
// An option quote feed in memory for the chain's tests, benchmark and
// gallery page: an underlying, its roots and their series, each with a best
// quote and per-exchange quotes.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/trading/options/OptionChainModel.h"

namespace qel {

class FakeOptionChainFeed : public OptionChainFeedView {
public:
  bool IsOptionFeedUp() const override { return up; }
  // The pointer leads into a std::map, so it stays good while other topics are added.
  const OptionChainTopic *FindChainTopic(const std::string &symbol) const override {
    const auto at = topics.find(symbol);
    return at == topics.end() ? nullptr : &at->second;
  }
  bool ReadChainQuote(const std::string &optionSymbol, OptionChainQuote &quote) const override {
    const auto at = quotes.find(optionSymbol);
    if (at == quotes.end())
      return false;
    quote = at->second;
    return true;
  }
  // Read in place every time: the quotes change behind the feed's back.
  bool ReadChainSeries(const std::string &optionSymbol, OptionChainSeriesRef &,
                       OptionChainSeriesFigures &figures) const override {
    const auto at = quotes.find(optionSymbol);
    if (at == quotes.end())
      return false;
    figures = OptionChainSeriesFigures::Of(at->second);
    return true;
  }
  OptionChainUnderlyingQuote ReadUnderlyingQuote(const std::string &symbol) const override {
    const auto at = underlyings.find(symbol);
    return at == underlyings.end() ? OptionChainUnderlyingQuote{} : at->second;
  }

  // "IBM_CALL_20MAR26_150": a series of the root with its best quote.
  static std::string Symbol(const std::string &root, bool call, int day, int month, int year, const char *strike) {
    static const char *const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    char text[96];
    // The month must be 1 to 12, since it indexes the table. %02d pads but does not cut, so the
    // year is passed as two digits: 26, not 2026.
    std::snprintf(text, sizeof text, "%s_%s_%02d%s%02d_%s", root.c_str(), call ? "CALL" : "PUT", day, months[month - 1],
                  year, strike);
    return text;
  }
  // The returned reference survives later additions, as an unordered_map does not move its
  // elements, so a caller can keep it to set prices and sizes. Adding a series again returns the
  // same quote but lists its symbol once more.
  OptionChainQuote &AddSeries(const std::string &underlying, const std::string &root, bool call, int day, int month,
                              int year, double strike, const char *strikeText) {
    OptionChainTopic &topic = topics[root];
    topic.symbol = root;
    // A deliverable set by the test beforehand is left alone.
    if (topic.deliverable == 0)
      topic.deliverable = 1;
    // A root of another name is also listed, once, under its underlying.
    if (root != underlying) {
      OptionChainTopic &parent = topics[underlying];
      parent.symbol = underlying;
      if (std::find(parent.roots.begin(), parent.roots.end(), root) == parent.roots.end())
        parent.roots.push_back(root);
    }
    const std::string symbol = Symbol(root, call, day, month, year, strikeText);
    topic.options.push_back(symbol);
    OptionChainQuote &quote = quotes[symbol];
    quote.kind = call ? 1 : 2;
    quote.day = day;
    quote.month = month;
    quote.year = year;
    quote.strike = strike;
    return quote;
  }

  bool up = true;
  std::map<std::string, OptionChainTopic> topics;
  std::unordered_map<std::string, OptionChainQuote> quotes;
  std::map<std::string, OptionChainUnderlyingQuote> underlyings;
};

} // namespace qel
