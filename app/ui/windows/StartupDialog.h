#pragma once
// The box the document shows while the router replays the day: a moving row
// of dots and the send time of the message being applied.
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

// hh:mm:ss of a router message's send time.
struct MessageClock {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// ":  hh:mm:ss AM" in twelve-hour form.
std::string FormatStartupClock(const MessageClock &clock);

class CStartupDialog : public plat::CDialogModel {
public:
  enum : int { kIdd = 203, kLoading = 1546, kClock = 2366, kTimer = 0 };
  // current: the send time of the message being applied; nullopt without a
  // document.
  CStartupDialog(plat::WindowServices &services, std::function<std::optional<MessageClock>()> current);
  static const plat::DialogTemplate &Template();
  // The dot counter every start-up box shares (1 to 8).
  int Dots() const { return m_dots; }

  bool PreTranslateMessage(const plat::KeyMessage &message) override;

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t id) override;
  void OnDestroy() override;

private:
  std::function<std::optional<MessageClock>()> m_current;
  int m_dots = 1;
};

} // namespace qel
