#pragma once
// The texts of the router records, written for the outbox alone (a sender
// hands the outbox the record, never its text).
#include <optional>
#include <string>

#include "app/orders/transmission/RouterRecords.h"

namespace qel {

// The "<StockLocate ... />" text; none when a value holds a character that
// would break the element ('"', '<', '>', '&' or a control character) or is
// longer than the desk reads.
std::optional<std::string> FormatStockLocateMessage(const RouterLocate &fields);
// The customer change's element or record text.
std::string FormatCustomerChange(const RouterCustomerChange &change);
// The identity text; empty when the writer could not make one.
std::string FormatIdentity(const RouterIdentity &identity);

} // namespace qel
