#include "app/foundation/Validators.h"

#include <cctype>
#include <cstring>
#include <functional>

#include "app/foundation/MessageBoxes.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kWildCards = ",*?";
constexpr const char *kForeignSymbolMarks = "&*-./";
constexpr const char *kWildCardSentence =
    "  And you may use a comma, asterisk, or question mark for wild card searches.";

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsValidatorSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsOneOf(char c, const char *set) { return c != '\0' && std::strchr(set, c) != nullptr; }

bool AllChars(const std::string &text, const std::function<bool(char)> &allowed) {
  for (char c : text) {
    if (!allowed(c))
      return false;
  }
  return true;
}

bool Contains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// A box owned by the field's window when there is one; otherwise nothing can
// own it, so it must stop the whole program until answered.
void ShowOwnedOrSystemError(const std::string &message, plat::WindowId parent) {
  if (parent != 0) {
    plat::ShowMessageBox(parent, message, kProgramTitle, plat::kMbOk);
    return;
  }
  ShowSystemErrorBox(message);
}

bool Refuse(const std::string &message, bool show_error, plat::WindowId parent) {
  if (show_error)
    ShowOwnedOrSystemError(message, parent);
  return false;
}

bool RefuseWithSystemBox(const std::string &message, bool show_error) {
  if (show_error)
    ShowSystemErrorBox(message);
  return false;
}

} // namespace

std::optional<std::string> SymbolRefusal(const std::string &text, bool searching) {
  if (text.empty())
    return "Missing Symbol.";
  if (!searching && text.size() > 19)
    return "Maximum Symbol length exceeded.";
  // Foreign listings are written with a dash ("RY-T.TO"); only then may the
  // other marks of foreign symbols appear.
  const bool foreign = Contains(text, "-");
  const bool ok = AllChars(text, [&](char c) {
    return IsLetterOrDigit(c) || IsValidatorSpace(c) || (foreign && IsOneOf(c, kForeignSymbolMarks)) ||
           (searching && IsOneOf(c, kWildCards));
  });
  if (ok)
    return std::nullopt;
  std::string message = "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.";
  if (foreign)
    message += "  Foreign symbols may also contain a dash, dot, asterisk or ampersand.";
  if (searching)
    message += kWildCardSentence;
  return message;
}

std::optional<std::string> CustomerRefusal(const std::string &text, bool searching) {
  if (text.empty())
    return "Missing Customer.";
  if (!searching && text.size() > 20)
    return "Maximum Customer length exceeded.";
  const bool ok = AllChars(text, [&](char c) {
    return IsLetterOrDigit(c) || c == '_' || c == '-' || (searching && IsOneOf(c, kWildCards));
  });
  if (ok)
    return std::nullopt;
  std::string message =
      "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.";
  if (searching)
    message += kWildCardSentence;
  return message;
}

bool ValidateSymbol(const std::string &text, bool show_error, plat::WindowId parent, bool searching) {
  const std::optional<std::string> refusal = SymbolRefusal(text, searching);
  return !refusal || Refuse(*refusal, show_error, parent);
}

bool ValidateCustomer(const std::string &text, bool show_error, plat::WindowId parent, bool searching) {
  const std::optional<std::string> refusal = CustomerRefusal(text, searching);
  return !refusal || Refuse(*refusal, show_error, parent);
}

std::optional<std::string> BranchRefusal(const std::string &text, bool searching) {
  if (!searching && text.size() >= 5)
    return "Maximum Branch length exceeded.";
  const bool ok = AllChars(text, [&](char c) { return IsLetterOrDigit(c) || (searching && IsOneOf(c, kWildCards)); });
  if (ok)
    return std::nullopt;
  std::string message = "Invalid Branch is entered.  Branch may only contain letters and numbers.";
  if (searching)
    message += kWildCardSentence;
  return message;
}

bool ValidateBranch(const std::string &text, bool show_error, plat::WindowId parent, bool searching) {
  const std::optional<std::string> refusal = BranchRefusal(text, searching);
  return !refusal || Refuse(*refusal, show_error, parent);
}

// Trader fields are always filters, so wild cards pass without a search flag.
bool ValidateTrader(const std::string &text, bool show_error, plat::WindowId parent) {
  if (AllChars(text, [](char c) { return IsLetterOrDigit(c) || IsOneOf(c, kWildCards); }))
    return true;
  return Refuse(std::string("Invalid Trader is entered.  Trader may only contain letters and numbers.") +
                    kWildCardSentence,
                show_error, parent);
}

std::optional<std::string> CustomerExtraRefusal(const std::string &text) {
  if (text.size() > 64)
    return "Maximum Customer Extra length exceeded.";
  // The router reads these items itself; only the upper-case forms are its
  // words, so "cmta 1" is the user's own text.
  if (text.rfind("CMTA", 0) == 0 || text.rfind("MMID", 0) == 0)
    return "Customer Extra cannot begin with a reserved word.";
  if (Contains(text, "A-SELFLOC"))
    return "Customer Extra cannot contain reserved setting.";
  const bool ok =
      AllChars(text, [](char c) { return IsLetterOrDigit(c) || IsValidatorSpace(c) || IsOneOf(c, "-.:_"); });
  if (ok)
    return std::nullopt;
  return "Invalid Customer Extra is entered.  Customer Extra may only contain letters, numbers, spaces, underscores, "
         "period, and dashes.";
}

bool ValidateCustomerExtra(const std::string &text, bool show_error, plat::WindowId parent) {
  const std::optional<std::string> refusal = CustomerExtraRefusal(text);
  return !refusal || Refuse(*refusal, show_error, parent);
}

// Only the character set is checked: "1.2.3" passes, and the field's own
// number reading decides what it means. Characters after the 31st are not
// looked at, as the field holds no more.
std::optional<std::string> NumberRefusal(const std::string &text) {
  const std::string head = text.substr(0, 31);
  bool ok = true;
  for (size_t i = 0; i < head.size() && ok; ++i) {
    const char c = head[i];
    ok = std::isdigit(static_cast<unsigned char>(c)) || c == '.' || (c == '-' && i == 0);
  }
  if (ok)
    return std::nullopt;
  return "Invalid Number is entered.  Number may only contain numbers, and an optional decimal and minus sign.";
}

bool ValidateNumber(const std::string &text, bool show_error, plat::WindowId parent) {
  const std::optional<std::string> refusal = NumberRefusal(text);
  return !refusal || Refuse(*refusal, show_error, parent);
}

std::optional<std::string> ClOrdIdRefusal(const std::string &text) {
  if (text.size() > 10)
    return "Maximum ClOrdID length exceeded.";
  if (AllChars(text, [](char c) { return IsLetterOrDigit(c) || c == '-'; }))
    return std::nullopt;
  return "Invalid ClOrdID is entered.  ClOrdID may only contain letters, numbers, and dashes.";
}

bool ValidateClOrdId(const std::string &text, plat::WindowId parent) {
  const std::optional<std::string> refusal = ClOrdIdRefusal(text);
  return !refusal || Refuse(*refusal, true, parent);
}

bool ValidateRouteName(const std::string &text, plat::WindowId parent) {
  if (text.size() > 22)
    return Refuse("Maximum name length of 22 exceeded.", true, parent);
  const bool ok =
      AllChars(text, [](char c) { return IsLetterOrDigit(c) || IsValidatorSpace(c) || c == '_' || c == '-'; });
  if (ok)
    return true;
  return Refuse("Invalid route name.  Name may only contain letters, numbers, spaces, underscores, and dashes.", true,
                parent);
}

bool ValidateMachineName(const std::string &text, bool show_error) {
  if (text.size() >= 13)
    return RefuseWithSystemBox("Maximum machine name length exceeded.", show_error);
  if (AllChars(text, [](char c) { return IsLetterOrDigit(c) || c == '-' || c == '_'; }))
    return true;
  return RefuseWithSystemBox(
      "Invalid machine name is entered.  Machine name may only contain letters, numbers, and dashes.", show_error);
}

bool ValidateBasketId(const std::string &text) {
  if (text.size() != 2)
    return RefuseWithSystemBox("Invalid BasketID length.", true);
  if (AllChars(text, IsLetter))
    return true;
  return RefuseWithSystemBox("Invalid BasketID is entered.  BasketID may only contain letters.", true);
}

bool ValidateCurrency(const std::string &text) {
  if (text.size() != 3)
    return RefuseWithSystemBox("Currency must be 3 characters long.", true);
  if (AllChars(text, IsLetter))
    return true;
  return RefuseWithSystemBox("Invalid currency is entered.  Currency may only contain letters.", true);
}

} // namespace qel
