/*
 * Stands in for the document and for a security in tests of the controls. A test sets the public
 * fields and the overridden getters hand them out, mostly unchanged, at the next call. The view
 * reaches a security through the Securities pointer the test puts in it.
 */
#pragma once
// Tests: the document as the kit's controls see it, field by field, and a
// security whose every quote figure a test sets.
#include <stdexcept>
#include <string>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/ui/controls/ControlKitView.h"

namespace qel {

class QuoteSecurity : public FakeSecurity {
public:
  using FakeSecurity::FakeSecurity;

  double close = 0, open = 0, high = 0, low = 0, vwap = 0;
  int bidSize = 0, askSize = 0, volume = 0, volumeLots = 0;
  int tick = 255, tier = 0;
  std::string remarks;
  bool shortSaleRestricted = false;
  bool failReads = false; // every read of the last price throws

  double GetLast() const override {
    // Throws only for a read through this getter; the net change below uses the field directly and
    // still answers.
    if (failReads)
      throw std::runtime_error("quote record gone");
    return last;
  }
  double GetClose() const override { return close; }
  // One field serves both closes, so a test cannot make them differ.
  double GetPreviousClose() const override { return close; }
  double GetOpen() const override { return open; }
  double GetHigh() const override { return high; }
  double GetLow() const override { return low; }
  double GetVwap() const override { return vwap; }
  // Without a last price or a close there is no change to report: 10.5 against 10 gives 0.5, but
  // 10 against 0 gives 0, not 10.
  double GetNetChange() const override { return last != 0 && close != 0 ? last - close : 0; }
  int GetBidSize() const override { return bidSize; }
  int GetAskSize() const override { return askSize; }
  int GetVolume() const override { return volume; }
  int GetVolumeLots() const override { return volumeLots; }
  int GetTickDirection() const override { return tick; }
  int GetOtcTier() const override { return tier; }
  std::string GetRemarks() const override { return remarks; }
  bool IsShortSaleUptickRequired() const override { return shortSaleRestricted; }
};

class FakeControlKitView : public ControlKitView {
public:
  Securities *GetSecurities() override { return securities; }
  std::vector<std::string> SymbolHistory() const override { return symbolHistory; }
  std::vector<std::string> CustomerChoices() const override { return customerChoices; }
  std::string GetDocSharedText() const override { return sharedText; }
  bool QuantityCalc() const override { return quantityCalc; }
  int StockListMax() const override { return stockListMax; }
  // Exactly one symbol, matched with its case, answers "Yes".
  std::string EasyToBorrowText(const std::string &symbol) const override {
    return symbol == easyToBorrowSymbol ? "Yes" : "No";
  }

  // Null until a test sets it. The view does not own it, so the test keeps the object alive for as
  // long as the controls may ask.
  Securities *securities = nullptr;
  std::vector<std::string> symbolHistory;
  std::vector<std::string> customerChoices;
  std::string sharedText = "USD";
  bool quantityCalc = true;
  int stockListMax = 10;
  std::string easyToBorrowSymbol;
};

} // namespace qel
