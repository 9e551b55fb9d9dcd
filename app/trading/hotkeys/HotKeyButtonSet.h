#pragma once
// A row of up to ten push buttons that fire hot keys with the mouse, read
// from the window kind's value in section "HotKeyButtons" (items
// "key;caption;number|"). The host attaches the buttons, in order, to its
// controls 3961, 3974, 3975, 3976, 3977, 3979, 3981, 3982, 3983 and 3984.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qel {

struct HotKeyButton {
  int controlId = 0;
  std::string text{};
  std::string key{}; // the key the button fires; empty when not assigned
  bool enabled = false;
  bool visible = false;
};

class HotKeyButtonSet {
public:
  static constexpr std::array<int, 10> kButtonIds = {3961, 3974, 3975, 3976, 3977, 3979, 3981, 3982, 3983, 3984};

  explicit HotKeyButtonSet(int windowKind);

  // Hides every button, then shows and captions the assigned ones. Every
  // load starts the caption map from empty, and within one value the last
  // item for a button wins for both its caption and its key. Returns the
  // shown buttons by number (1 to 10).
  std::map<int, const HotKeyButton *> Load();
  // The key mapped to a caption; empty for none.
  std::string FindKeyForCaption(const std::string &caption) const;
  // The key of a shown button by number; empty for none.
  std::string FindKeyForButton(int number) const;
  // One (control id, text) per enabled button whose key has a template;
  // describe answers a key's one-line description, none without a template.
  using DescribeKey = std::function<std::optional<std::string>(const std::string &key)>;
  std::vector<std::pair<int, std::string>> UpdateToolTips(const DescribeKey &describe) const;

  const std::array<HotKeyButton, 10> &Buttons() const { return m_buttons; }

private:
  std::map<std::string, std::string> m_captions;
  std::array<HotKeyButton, 10> m_buttons;
  int m_windowKind;
};

} // namespace qel
