#include "app/orders/transmission/OrderNumberCheck.h"

#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

// A word that starts like a number: a digit, or a sign or point before one.
bool StartsLikeNumber(std::string_view word) {
  size_t i = 0;
  if (i < word.size() && (word[i] == '-' || word[i] == '+'))
    ++i;
  if (i < word.size() && word[i] == '.')
    ++i;
  return i < word.size() && (word[i] >= '0' && word[i] <= '9');
}

// "3/8": the fraction part of "12 3/8"; a zero denominator is no number.
bool IsPriceFraction(std::string_view word) {
  const size_t slash = word.find('/');
  if (slash == std::string_view::npos)
    return false;
  const auto numerator = dov::ReadQuantity32(word.substr(0, slash), "numerator");
  const auto denominator = dov::ReadSequenceNumber(word.substr(slash + 1), "denominator");
  return numerator.ok() && denominator.ok();
}

} // namespace

std::optional<std::string> CheckOrderNumbers(int32_t quantity, std::string_view priceText) {
  if (quantity < 0)
    return std::string("Quantity not specified.");
  // Order words ("MKT", "STP", "CLO", ...) pass; every word that starts like
  // a number must be one: a price with one point at most, or a fraction.
  size_t at = 0;
  while (at < priceText.size()) {
    const size_t blank = priceText.find(' ', at);
    const std::string_view word =
        priceText.substr(at, blank == std::string_view::npos ? std::string_view::npos : blank - at);
    at = blank == std::string_view::npos ? priceText.size() : blank + 1;
    if (word.empty() || !StartsLikeNumber(word))
      continue;
    if (!dov::ReadPrice(word, "price").ok() && !IsPriceFraction(word))
      return "Price \"" + std::string(priceText) + "\" is not a number.";
  }
  return std::nullopt;
}

} // namespace qel
