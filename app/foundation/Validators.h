#pragma once
// Checks of what the user typed into a field before a window uses it. Each
// validator tells the user what is wrong in a fixed message (when asked to)
// and answers whether the text may be used; none changes the text. In search
// mode the filter windows may also type the wild cards "," "*" and "?".
// User-interface thread only: the messages are modal boxes.
#include <optional>
#include <string>

#include "platform/loop/MessageLoop.h"

namespace qel {

// The box text of the symbol, customer and number rules; nullopt when the
// text may be used. The validators below show these texts.
std::optional<std::string> SymbolRefusal(const std::string &text, bool searching);
std::optional<std::string> CustomerRefusal(const std::string &text, bool searching);
std::optional<std::string> NumberRefusal(const std::string &text);
// The branch rule's refusal (an empty branch passes: callers that need one
// ask first), and the client order id's.
std::optional<std::string> BranchRefusal(const std::string &text, bool searching);
std::optional<std::string> ClOrdIdRefusal(const std::string &text);
// The extra customer text's refusal (length, reserved words, characters).
std::optional<std::string> CustomerExtraRefusal(const std::string &text);

bool ValidateSymbol(const std::string &text, bool show_error, plat::WindowId parent, bool searching);
bool ValidateCustomer(const std::string &text, bool show_error, plat::WindowId parent, bool searching);
bool ValidateBranch(const std::string &text, bool show_error, plat::WindowId parent, bool searching);
bool ValidateTrader(const std::string &text, bool show_error, plat::WindowId parent);
bool ValidateCustomerExtra(const std::string &text, bool show_error, plat::WindowId parent);
bool ValidateNumber(const std::string &text, bool show_error, plat::WindowId parent);
bool ValidateClOrdId(const std::string &text, plat::WindowId parent);
bool ValidateRouteName(const std::string &text, plat::WindowId parent);
bool ValidateMachineName(const std::string &text, bool show_error);
bool ValidateBasketId(const std::string &text);
bool ValidateCurrency(const std::string &text);

} // namespace qel
