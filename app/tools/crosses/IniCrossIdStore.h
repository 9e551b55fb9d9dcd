#pragma once
// The day's cross id counter in the settings file (section "CrossOrder"):
// one record the counter keeps, written on every id handed out.
#include <string>

namespace qel {

std::string ReadStoredCrossId();     // "GroupID"; "CAAA" when unset
std::string ReadStoredCrossIdDate(); // "GroupIDDate"; empty when unset
// False when the settings file did not take it.
bool WriteStoredCrossId(const std::string &next, const std::string &date);

} // namespace qel
