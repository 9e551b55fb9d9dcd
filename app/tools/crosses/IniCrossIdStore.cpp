/*
 * Keeps the cross id counter as two keys of one settings section, so the next id and its date
 * outlive the program.
 */
#include "app/tools/crosses/IniCrossIdStore.h"

#include "app/tools/crosses/CrossCollection.h"
#include "libdov/settings/IniSettings.h"

namespace qel {

std::string ReadStoredCrossId() { return dov::GetIniString(kCrossIdSection, "GroupID", kFirstCrossId); }

std::string ReadStoredCrossIdDate() { return dov::GetIniString(kCrossIdSection, "GroupIDDate", ""); }

bool WriteStoredCrossId(const std::string &next, const std::string &date) {
  // The date is written once the id has been taken; true needs both.
  return dov::WriteIniString(kCrossIdSection, "GroupID", next) &&
         dov::WriteIniString(kCrossIdSection, "GroupIDDate", date);
}

} // namespace qel
