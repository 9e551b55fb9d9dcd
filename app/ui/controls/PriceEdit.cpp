/*
 * Turns keys pressed in a price field into order text. Each key is judged against the text now
 * shown: it either rewrites the whole field or is left to the platform's edit. OnKeyDown moves the
 * price by fixed amounts, OnChar writes order words or steps by m_dStep, and both read the current
 * number through LeadingPrice. The spins share LeadingPrice and FormatPriceToDecimals.
 */
#include "app/ui/controls/PriceEdit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

// The amounts of F1 to F9.
constexpr double kFunctionAmounts[] = {0.10, 0.25, 0.35, 0.50, 0.65, 0.75, 0.85, 0.05, 0.01};
// Must stay in step with kFunctionAmounts, since one index serves both; an empty field takes the
// text, any other the amount.
constexpr const char *kFunctionTexts[] = {"0.10", "0.25", "0.35", "0.50", "0.65", "0.75", "0.85", "0.05", "0.01"};

std::string Trim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool HasLetter(const std::string &text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// The digits and points a trimmed text starts with ("12.50" of "12.50 STP").
std::string LeadingNumberText(const std::string &trimmed) {
  size_t n = 0;
  while (n < trimmed.size() && (std::isdigit(static_cast<unsigned char>(trimmed[n])) || trimmed[n] == '.'))
    ++n;
  return trimmed.substr(0, n);
}

std::string Fixed2(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

} // namespace

double LeadingPrice(const std::string &text) {
  const dov::NumberOr<double> read = dov::ReadPrice(text, "price", dov::ReadMode::kPrefix);
  return read.ok() ? *read : 0;
}

std::string FormatPriceToDecimals(double value, int decimals) {
  // Large enough for the longest double, which has 309 digits before the point.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 6), value);
  std::string text = dov::TrimTrailingZeros(std::string(buffer).substr(0, 31));
  const size_t point = text.find('.');
  // One digit is left after the point, so "12.5" becomes "12.50" while "12" stays bare.
  if (point != std::string::npos && text.size() - point == 2)
    text += '0';
  return text;
}

void CPriceEdit::Beep() { m_services.sound().MessageBeep(0); }

void CPriceEdit::PreSubclassWindow() { Surface().SetLimitText(GetDlgCtrlID(), kLimit); }

bool CPriceEdit::OnKeyDown(const plat::ControlKey &key) {
  const int n = key.virtual_key - plat::kVkF1; // 0 for F1
  // F12 lies outside the F1 to F9 tables, so it is handled before the range check.
  if (n == 11) {
    SetWindowText("MKT");
    return false;
  }
  if (n < 0 || n > 8)
    return false;
  const std::string text = GetWindowText();
  // Letters mean an order word, which rewriting the price would lose: "12 CLO" stays as it is.
  if (HasLetter(text)) {
    Beep();
    return false;
  }
  if (text.empty()) {
    SetWindowText(kFunctionTexts[n]);
    return false;
  }
  const double price = LeadingPrice(text);
  SetWindowText(dov::FormatPriceText(key.ctrl ? price - kFunctionAmounts[n] : price + kFunctionAmounts[n]));
  return false; // the key goes on to the platform's handling
}

bool CPriceEdit::OnChar(uint32_t ch, uint32_t) {
  const std::string text = GetWindowText();
  if (ch == '/' && !m_bAllowFraction) {
    Beep();
    return true;
  }
  if (ch == 'M' || ch == 'm') {
    // "LMT" can still be typed.
    if (!text.empty() && std::toupper(static_cast<unsigned char>(text.back())) == 'L')
      return false;
    SetWindowText("MKT");
    SetSel(0, -1);
    return true;
  }
  if (ch == 'C' || ch == 'c') {
    const std::string number = LeadingNumberText(Trim(text));
    // The market word is looked for first, as such a text has no leading number to keep.
    if (text.find("MKT") != std::string::npos)
      SetWindowText("MKT CLO");
    else if (!number.empty())
      SetWindowText(number + " CLO");
    else
      return false;
    SetSel(0, -1);
    return true;
  }
  if (ch == 'S' || ch == 's') {
    const std::string number = LeadingNumberText(Trim(text));
    if (number.empty())
      return false;
    SetWindowText(number + " STP ");
    SetSel(-1, -1); // the caret at the end, ready for the limit
    return true;
  }
  // With negatives allowed the sign falls through and is typed as a character.
  if ((ch == '+' || ch == '-') && !m_bAllowNegative) {
    const double price = LeadingPrice(text) + (ch == '+' ? m_dStep : -m_dStep);
    // The whole text is replaced, so only the stepped number remains, held at 0 or above.
    SetWindowText(Fixed2(std::max(0.0, price)));
    return true;
  }
  return false; // typed by the platform's edit, within its limit
}

} // namespace qel
