/*
 * Keeps a hot key's settings, which lie in several ini sections under the key's name, together
 * with the button lists that refer to keys. Saving writes the order, strategy, type and switches,
 * and takes the key off the buttons when its type changes; a save without an order does just the
 * removal. Deleting clears the key's own entries and leaves the button lists alone. The functions
 * that split and check key names read no settings.
 */
#include "app/trading/hotkeys/HotKeySettings.h"

#include "app/foundation/HotKeyNames.h"
#include "app/foundation/TextUtil.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Profile.h"

namespace qel {

namespace {

constexpr const char *kHotKeySettingsSource = "HotKeyOrder.cpp";

void DeleteIniKey(const char *section, const std::string &key) {
  // A null value makes the profile call delete the entry instead of storing an empty one.
  plat::WritePrivateProfileString(section, key.c_str(), nullptr, dov::GetIniPath());
}

// "name\0name\0...": split at the zero bytes.
std::vector<std::string> ZeroSeparated(const std::string &run) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start < run.size()) {
    const size_t end = run.find('\0', start);
    const size_t stop = end == std::string::npos ? run.size() : end;
    // Skips the empty pieces between adjacent zero bytes; a last name without a closing zero is
    // still taken.
    if (stop > start)
      names.push_back(run.substr(start, stop - start));
    start = stop + 1;
  }
  return names;
}

} // namespace

std::string HotKeyTypeText(int securityType) {
  return securityType == 1 ? "is_Stock" : securityType == 2 ? "is_Option" : "";
}

int HotKeyTypeFromText(const std::string &text) { return text == "is_Option" ? 2 : text == "is_Stock" ? 1 : 0; }

std::vector<std::string> HotKeyButtonKinds() {
  // The list call cuts at its room; a room the list fills may have cut a
  // name, so it is asked again with more until the list fits.
  const std::string path = dov::GetIniPath();
  for (uint32_t room = 1024;; room *= 2) {
    std::string run;
    // A null key asks for the names of the section's entries instead of one value.
    const uint32_t length = plat::GetPrivateProfileString(kHotKeyButtonsSection, nullptr, "", run, room, path);
    // A cut list comes back with a length of room - 2. With room 1024 a length of 1021 is
    // accepted, while 1022 asks again with 2048. The upper limit ends the doubling before room can
    // overflow.
    if (length + 2 < room || room >= (1u << 30))
      return ZeroSeparated(run.substr(0, length));
  }
}

bool RemoveHotKeyFromButtons(const std::string &key) {
  bool changed = false;
  for (const std::string &kind : HotKeyButtonKinds()) {
    const std::vector<std::string> items =
        SplitText(dov::GetIniStringWhole(kHotKeyButtonsSection, kind, ""), "|", true);
    std::string kept;
    bool removed = false;
    for (const std::string &item : items) {
      // Once one item has matched, the rest of that list is kept unexamined. Removing F1 from the
      // items ALTA;x and F1;y leaves "ALTA;x|".
      if (!removed) {
        const std::vector<std::string> pieces = SplitText(item, ";", false);
        if (!pieces.empty() && pieces.front() == key) {
          removed = true;
          continue;
        }
      }
      kept += item + "|";
    }
    if (!removed)
      continue;
    changed = true;
    // A list left without items loses its entry, so HotKeyButtonKinds no longer names that kind.
    if (kept.empty())
      DeleteIniKey(kHotKeyButtonsSection, kind);
    else
      dov::WriteIniString(kHotKeyButtonsSection, kind, kept);
  }
  return changed;
}

bool SaveHotKeySettings(const std::string &key, const HotKeySave &save) {
  if (!save.request)
    return RemoveHotKeyFromButtons(key);
  // Must be read before the new type is written below, or the comparison at the end would find no
  // change.
  const std::string oldType = dov::GetIniString(kHotKeyTypeSection, key, "");
  const std::string newType = HotKeyTypeText(save.securityType);
  if (!WriteHotKeyRecord(key, *save.request))
    BugOutLog(1, kHotKeySettingsSource, __LINE__, "Hot key %s: the settings file refused the order", key.c_str());
  dov::WriteIniString(kHotKeyStrategySection, key, save.strategy);
  dov::WriteIniString(kHotKeyTypeSection, key, newType);
  // An empty description leaves the stored one in place.
  if (!save.description.empty())
    dov::WriteIniString(kHotKeyDescriptionSection, key, save.description);
  dov::WriteIniInt(kHotKeyDisabledSection, key, save.disabled ? 1 : 0);
  dov::WriteIniInt(kHotKeyLoadOnlySection, key, save.loadOnly ? 1 : 0);
  // True when the type changed and a button list was changed for it; with an unchanged type the
  // lists are not even read.
  return oldType != newType && RemoveHotKeyFromButtons(key);
}

void DeleteHotKeySettings(const std::string &key) {
  for (const char *section : {kHotKeyDescriptionSection, kHotKeyDisabledSection, kHotKeyTypeSection,
                              kHotKeyStrategySection, kHotKeySection, kHotKeyLoadOnlySection})
    DeleteIniKey(section, key);
}

std::string ReadHotKeyTypeText(const std::string &key) { return dov::GetIniString(kHotKeyTypeSection, key, ""); }

bool IsHotKeyForSecurityType(const std::string &key, std::string &message, bool stockWindow) {
  const std::string type = ReadHotKeyTypeText(key);
  message = std::string("Hotkey is not for ") + (stockWindow ? "Stocks." : "Options.");
  // A key without a stored type fits both kinds of window.
  return type.empty() || type == (stockWindow ? "is_Stock" : "is_Option");
}

HotKeyParts SplitHotKeyName(const std::string &key) {
  // CTRL7 splits into CTRL and 7, while F10 stays whole with an empty second part; a bare F gives
  // two empty parts.
  if (key.empty() || key == "F")
    return {};
  if (key.front() == 'F')
    return {key, ""};
  return {key.substr(0, key.size() - 1), key.substr(key.size() - 1)};
}

bool IsHotKeyName(const std::string &key) {
  for (const char *prefix : {"ALT", "CTRL"}) {
    const std::string p = prefix;
    // Exactly one character may follow the prefix, so ALT10 fails here and ALTa fails the range
    // test below.
    if (key.size() == p.size() + 1 && key.compare(0, p.size(), p) == 0) {
      const char c = key.back();
      return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
    }
  }
  if (key.size() < 2 || key.size() > 3 || key.front() != 'F')
    return false;
  const std::string number = key.substr(1);
  // Comparing texts instead of parsed numbers refuses F01 as well as F0 and F13.
  for (int n = 1; n <= 12; ++n) {
    if (number == std::to_string(n))
      return true;
  }
  return false;
}

} // namespace qel
