/*
 * Tests typed text byte by byte and, for a list of labelled fields, turns the first failing one
 * into the trader's message.
 */
#include "app/orders/windows/TypedRouterText.h"

namespace qel {

bool IsSafeTypedRouterText(std::string_view value) {
  for (const char c : value) {
    // Bytes from 0x80 up pass; as a signed char they would be negative and fall under 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '"' || c == '<' || c == '>')
      return false;
  }
  return true;
}

std::string TypedRouterTextRefusal(std::string_view field) {
  std::string text = "The ";
  text += field;
  text += " may not hold a line end, a control character, '\"', '<' or '>'.";
  return text;
}

std::string FirstTypedRouterTextRefusal(std::initializer_list<TypedField> fields) {
  for (const TypedField &field : fields)
    if (!IsSafeTypedRouterText(field.value))
      return TypedRouterTextRefusal(field.label);
  return {};
}

} // namespace qel
