#pragma once
// The one rule for free text a trader types that travels inside a router
// message as it is (customer-extra items, booth messages, locate codes,
// allocation and change-of-account fields). The order dialect escapes
// nothing: a '"' ends an element value, '<', '>' and '&' break the element,
// and a control character splits a tag=value message (its separator is
// SOH). Nothing is escaped; such text is refused before it is stored or
// sent. An '=' is harmless: a value runs to its closing quote (element form)
// or to SOH (raw form), and neither reader looks for '=' inside it.
// The router's door (app/orders/transmission/RouterOutbox.h) carries this
// rule for the areas above; it sits here because the order request record
// checks with it when a field is stored.
#include <string_view>

namespace qel {

// Where the text is cut at blanks (a customer-extra item's value, a field of
// a blank-separated record), a blank is refused as well.
enum class RouterTextBlanks { kAllowed, kRefused };

bool IsRouterSafeText(std::string_view text, RouterTextBlanks blanks = RouterTextBlanks::kAllowed);

// The value of one customer-extra item: router-safe and without a blank.
inline bool IsRouterSafeItem(std::string_view value) { return IsRouterSafeText(value, RouterTextBlanks::kRefused); }

} // namespace qel
