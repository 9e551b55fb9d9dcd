#pragma once
// The order codes the dialect's kinds translate: side and time-in-force
// words against their one-character codes, the customer-extra key table and
// the token lookup of customer-extra texts. The application's code tables
// answer these lookups from here.
#include <string>
#include <string_view>

namespace dov::dialect {

// Side code to word: form 1 is the order form ("SSHRT"), any other the
// execution form ("SLD SHRT"); "?" for code 0, "??" for an unknown code.
std::string GetSideWord(int code, int form);
// Side word (either form, letter case ignored) to code; 0 when unknown.
char GetFixSideCode(const char *word);
// Order word to TimeInForce code ("OC" gives '3'); 0 when unknown.
char GetTifCode(const char *word);
// TimeInForce code to order word; "?" when unknown ('6' has no word).
std::string GetTifNameFromCode(char code);

// Customer-extra key to tag ("T" is AllocAccount 79); 0 when not in the table.
int CustomerExtraKeyTag(std::string_view key);
// Tag to customer-extra key; empty when none.
std::string_view CustomerExtraKeyOfTag(int tag);

// The value of the first blank-separated "name-value" token (name cut at 14
// characters, text at 255, value at 31); empty when none.
std::string FindTokenValue(const char *name, const char *text);

} // namespace dov::dialect
