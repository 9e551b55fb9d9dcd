#include "app/trading/hotkeys/HotKeyButtonSet.h"

#include "app/foundation/HotKeyNames.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

// A window kind's hot-key buttons, keyed by the kind: the list grows with the
// buttons and is read whole.
constexpr TextSettingRow kHotKeyButtonsRow = LongTextRow(kHotKeyButtonsSection, "");

constexpr const char *kHotKeyButtonSetSource = "HotKeyButtonSet.cpp";

} // namespace

HotKeyButtonSet::HotKeyButtonSet(int windowKind) : m_windowKind(windowKind) {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    m_buttons[i].controlId = kButtonIds[i];
}

std::map<int, const HotKeyButton *> HotKeyButtonSet::Load() {
  for (HotKeyButton &button : m_buttons) {
    button.enabled = false;
    button.visible = false;
    button.key.clear();
  }
  m_captions.clear();
  const std::string kind = GetHotKeyButtonKey(m_windowKind);
  const std::string value = ReadSetting(kHotKeyButtonsRow, kind);
  for (const std::string &item : SplitText(value, "|", true)) {
    const std::vector<std::string> pieces = SplitText(item, ";", true);
    if (pieces.size() != 3)
      continue;
    const dov::NumberOr<int32_t> number =
        dov::ReadInt32InRange(pieces[2], "hot-key button", 1, 10, dov::ReadMode::kPrefix);
    if (!number) {
      BugOutLog(2, kHotKeyButtonSetSource, __LINE__, "HotKeyButtonSet::Load %s: item '%s' has no button number",
                kind.c_str(), item.c_str());
      continue;
    }
    HotKeyButton &button = m_buttons[*number - 1];
    button.text = pieces[1];
    button.key = pieces[0];
    button.enabled = true;
    button.visible = true;
  }
  // The caption map follows the buttons as shown, so a caption never fires
  // a key whose button was given another caption later in the value.
  std::map<int, const HotKeyButton *> shown;
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (!m_buttons[i].visible)
      continue;
    m_captions[m_buttons[i].text] = m_buttons[i].key;
    shown[static_cast<int>(i) + 1] = &m_buttons[i];
  }
  return shown;
}

std::string HotKeyButtonSet::FindKeyForCaption(const std::string &caption) const {
  const auto found = m_captions.find(caption);
  return found == m_captions.end() ? std::string() : found->second;
}

std::string HotKeyButtonSet::FindKeyForButton(int number) const {
  if (number < 1 || number > static_cast<int>(m_buttons.size()) || !m_buttons[number - 1].visible)
    return {};
  return m_buttons[number - 1].key;
}

std::vector<std::pair<int, std::string>> HotKeyButtonSet::UpdateToolTips(const DescribeKey &describe) const {
  std::vector<std::pair<int, std::string>> tips;
  for (const HotKeyButton &button : m_buttons) {
    if (!button.enabled)
      continue;
    if (button.key.empty())
      continue;
    if (const std::optional<std::string> text = describe(button.key))
      tips.emplace_back(button.controlId, *text);
  }
  return tips;
}

} // namespace qel
