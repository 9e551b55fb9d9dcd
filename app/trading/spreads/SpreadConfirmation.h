#pragma once
// The summary a trader confirms before a spread leaves the ticket.
#include <cstdint>
#include <string>

namespace qel {

struct SpreadTicketModel;

// destination: the route box resolved and CMS-translated.
std::string BuildConfirmationText(const SpreadTicketModel &model, const std::string &destination);

// The multiplier as the ticket counts it: the box's number as a whole number.
int64_t SpreadMultiplierQuantity(const SpreadTicketModel &model);

} // namespace qel
