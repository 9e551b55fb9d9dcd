#pragma once
// The live-price edit: single letters put live-price words ("BID", "ASK",
// "LAST", "MID", and "... CLO" after one of them) into a price edit; every
// other key is the price edit's own.
#include <optional>
#include <string>

#include "app/ui/controls/PriceEdit.h"

namespace qel {

// The word a typed letter (either case) puts into an edit holding `text`;
// nullopt when the key goes to the price edit's own handling.
std::optional<std::string> RealTimePriceWord(const std::string &text, uint32_t ch);

// Every key the live-price words leave is the price edit's own (CPriceEdit).
class CPriceEditRealTimePrice : public CPriceEdit {
public:
  using CPriceEdit::CPriceEdit;

  // A word replaces the text, all of it selected; the letter is consumed.
  bool OnChar(uint32_t ch, uint32_t key_data) override;
};

} // namespace qel
