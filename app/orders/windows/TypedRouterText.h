#pragma once
// What a trader types into a field that ends up inside a router text (a
// contra broker, a rep, the customer extra, a booth message, a markup...).
// The router's texts are line-framed and their elements quote attributes, so
// a line end, a control byte, '"', '<' or '>' typed there would split or
// forge the message: such a value is refused whole, never cleaned.
#include <initializer_list>
#include <string>
#include <string_view>

namespace qel {

// True when the value may go into a router text as typed.
bool IsSafeTypedRouterText(std::string_view value);

// The box shown when the field's value is refused; the field is named as the
// dialog labels it ("Contra", "Rep", ...).
std::string TypedRouterTextRefusal(std::string_view field);

// The first of the fields whose value is refused, as the box to show, or
// empty when all may go.
struct TypedField {
  std::string_view label;
  std::string_view value;
};
std::string FirstTypedRouterTextRefusal(std::initializer_list<TypedField> fields);

} // namespace qel
