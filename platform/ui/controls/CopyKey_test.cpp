/*
 * Runs IsCopyKeystroke over a table of messages, keys and held modifiers, with a fake keyboard in
 * place of the real one.
 */
#include "platform/ui/controls/CopyKey.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/ui/kernel/WindowServices.h"
#include "platform/ui/kernel/WndModel.h"

namespace plat {
namespace {

class HeldKeys final : public KeyboardState {
public:
  explicit HeldKeys(std::set<int> held) : m_held(std::move(held)) {}
  // The copy check reads no toggle state, so a constant is enough.
  bool IsToggled(int) const override { return false; }
  bool IsDown(int key) const override { return m_held.contains(key); }

private:
  std::set<int> m_held;
};

TEST(CopyKey, OnlyControlCWithoutShiftAsTheKeyGoesDownCopies) {
  struct Case {
    uint32_t message;
    int key;
    std::set<int> held;
    bool copies;
  };
  // Each refused row departs from the accepted first one: Shift added, Control missing, Shift
  // instead of Control, another letter, or the key coming up.
  const Case cases[] = {
      {kWmKeyDown, 'C', {kVkControl}, true},  {kWmKeyDown, 'C', {kVkControl, kVkShift}, false},
      {kWmKeyDown, 'C', {}, false},           {kWmKeyDown, 'C', {kVkShift}, false},
      {kWmKeyDown, 'V', {kVkControl}, false}, {kWmKeyUp, 'C', {kVkControl}, false},
  };
  for (const Case &c : cases) {
    const KeyMessage message{.message = c.message, .virtual_key = c.key};
    EXPECT_EQ(IsCopyKeystroke(message, HeldKeys(c.held)), c.copies)
        << "key " << c.key << " held " << c.held.size() << " message " << c.message;
  }
}

} // namespace
} // namespace plat
