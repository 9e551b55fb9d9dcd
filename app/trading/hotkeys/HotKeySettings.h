#pragma once
// The six per-key sections of a hot-key template, the rows of hot-key
// buttons that name keys, and the check of whether a key may act in a stock
// or an option window. The hot-key order dialog is the only writer of the
// per-key sections.
#include <string>
#include <vector>

namespace qel {

class NewOrderRequest;

inline constexpr const char *kHotKeySection = "HotKey";
inline constexpr const char *kHotKeyStrategySection = "HotKeyStrategy";
inline constexpr const char *kHotKeyTypeSection = "HotKeyType";
inline constexpr const char *kHotKeyDescriptionSection = "HotKeyDescription";
inline constexpr const char *kHotKeyDisabledSection = "HotKeyDisabled";
inline constexpr const char *kHotKeyLoadOnlySection = "HotKeyLoadOnly";

// "is_Stock" for 1, "is_Option" for 2, empty for anything else; and back
// (exact, case-sensitive; anything else is 0).
std::string HotKeyTypeText(int securityType);
int HotKeyTypeFromText(const std::string &text);

// What one save of a key writes beside the template itself.
struct HotKeySave {
  // Null when the key is no longer in the document's table (a delete).
  const NewOrderRequest *request = nullptr;
  std::string strategy{};
  int securityType = 0;
  std::string description{};
  bool disabled = false;
  bool loadOnly = false;
};

// Writes the key's sections; an empty description leaves the one saved
// before. When the key's type changes (a new key included) its button items
// are pruned. With no request only the pruning runs. Returns whether any
// "HotKeyButtons" value changed, so the caller reloads the open rows.
bool SaveHotKeySettings(const std::string &key, const HotKeySave &save);
// Removes the key from the six sections.
void DeleteHotKeySettings(const std::string &key);
// Takes the first item of the key out of every "HotKeyButtons" value, every
// key of the section however many; a value left empty is deleted. Returns
// whether anything changed.
bool RemoveHotKeyFromButtons(const std::string &key);
// Every key of section "HotKeyButtons" (no limit on how many).
std::vector<std::string> HotKeyButtonKinds();

// The key's "HotKeyType" text; empty when it has none.
std::string ReadHotKeyTypeText(const std::string &key);
// Whether the key may act in the window: its "HotKeyType" is empty, or
// "is_Stock" in a stock window, or "is_Option" in an option window. The
// message is filled whatever the answer.
bool IsHotKeyForSecurityType(const std::string &key, std::string &message, bool stockWindow);

// The key's name split into the two parts the dialog's key boxes hold: a
// name beginning with "F" is a prefix alone (the lone "F" gives nothing);
// any other is all but its last character and that character.
struct HotKeyParts {
  std::string prefix;
  std::string suffix;
  bool operator==(const HotKeyParts &) const = default;
};
HotKeyParts SplitHotKeyName(const std::string &key);
// Whether the text is one of the 84 names a template may be stored under.
bool IsHotKeyName(const std::string &key);

} // namespace qel
