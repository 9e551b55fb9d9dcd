#pragma once
// The three quote panels over CFieldStatic:
// - CQuoteInfo: the stock panel, 18 fields in three rows of five columns, a
//   sixth column (currency, easy-to-borrow, short-sale restriction) and the
//   OTC tier picture, which opens the tier page when clicked;
// - CQuoteInfoBlotter: the main window's one-line quote line, 14 fields in a
//   row, with a font of its own;
// - CQuoteInfoOPNCL: the option panel, 16 fields in three rows of five
//   columns, whose greek fields its window fills.
// Layout widths and the row height only grow while one security is shown,
// so the fields do not jump as values get shorter; SetSymbol resets them.
#include <array>
#include <string>

#include "app/ui/controls/FieldStatic.h"

namespace qel {

class CQuoteInfo : public CFieldStatic {
public:
  enum : int { kColumns = 6 };
  // Fields with a place of their own in the layout.
  enum : int { kVwapField = 12, kVolumeField = 13, kCurrencyField = 14, kShortSaleField = 16, kTierField = 17 };
  explicit CQuoteInfo(ControlKitView *view);
  ~CQuoteInfo() override;

  // Shows the stock symbol's quote (none for an empty symbol).
  void SetSymbol(const std::string &symbol);
  // A click on the tier picture of a tier with a warning opens the tier
  // page ("OtcTierPage" of section "Display", an http or https address;
  // empty: nothing opens). True when the click was on the picture.
  bool OnLButtonUp(int x, int y) override;
  bool RecalcLayout() override;

  std::array<int, kColumns> m_labelWidths{};
  std::array<int, kColumns> m_valueWidths{};
  int m_rowHeight = 0;

protected:
  void OnQuoteChange() override;

private:
  std::string m_tierPage;
};

class CQuoteInfoBlotter : public CFieldStatic {
public:
  enum : int { kColumns = 14 };
  explicit CQuoteInfoBlotter(ControlKitView *view);
  ~CQuoteInfoBlotter() override;

  // Shows the symbol's quote; nothing happens when it is already shown.
  // A stock symbol is looked up as a stock, else its kind is worked out
  // from the symbol.
  void SetSymbol(const std::string &symbol, bool is_stock);
  bool RecalcLayout() override;

  std::array<int, kColumns> m_labelWidths{};
  std::array<int, kColumns> m_valueWidths{};
  int m_rowHeight = 0;

protected:
  void OnQuoteChange() override;

private:
  void ResetLayout();
  // The version of each field when it was last measured, in this font: a
  // field that has not changed since cannot widen its column.
  std::array<uint32_t, kColumns> m_laidVersions{};
  bool m_laid = false;
  uint32_t m_laidEpoch = 0;
};

class CQuoteInfoOPNCL : public CFieldStatic {
public:
  enum : int { kColumns = 5 };
  enum : int { kDelta = 11, kGamma = 12, kImpliedVolatility = 13, kUnderlyingBid = 14, kUnderlyingAsk = 15 };
  explicit CQuoteInfoOPNCL(ControlKitView *view);
  ~CQuoteInfoOPNCL() override;

  // Shows the symbol's quote; an empty symbol clears the quote fields and
  // leaves the greeks as they are.
  void SetSymbol(const std::string &symbol);
  // The greeks and the underlying's prices the window computes: rounded to
  // two decimals with thousands separators, "_" for zero.
  void SetDelta(double value);
  void SetGamma(double value);
  void SetImpliedVolatility(double value);
  void SetUnderlyingBid(double value);
  void SetUnderlyingAsk(double value);
  bool RecalcLayout() override;

  // The text a greek is shown with.
  static std::string GreekText(double value);

  std::array<int, kColumns> m_labelWidths{};
  std::array<int, kColumns> m_valueWidths{};
  int m_rowHeight = 0;

protected:
  void OnQuoteChange() override;

private:
  void SetGreek(int field, double value, bool &busy);
  bool m_inDelta = false;
  bool m_inGamma = false;
  bool m_inVolatility = false;
  bool m_inUnderlyingBid = false;
  bool m_inUnderlyingAsk = false;
};

} // namespace qel
