#pragma once
// The box the document shows while the router replays the day: a moving row
// of dots and the send time of the message being applied, which the router
// links' view gives.
#include <string>

#include "app/ui/context/WindowContext.h"
#include "libdov/session/RouterLinkView.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// hh:mm:ss of a router message's send time.
using MessageClock = dov::RouterMessageTime;

// ":  hh:mm:ss AM" in twelve-hour form.
std::string FormatStartupClock(const MessageClock &clock);

class CStartupDialog : public plat::CDialogModel {
public:
  enum : int { kIdd = 203, kLoading = 1546, kClock = 2366, kTimer = 0 };
  // Without the router view the clock stays "N/A".
  explicit CStartupDialog(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  // The dot counter every start-up box shares (1 to 8).
  int Dots() const { return m_dots; }

  bool PreTranslateMessage(const plat::KeyMessage &message) override;

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t id) override;
  void OnDestroy() override;

private:
  const dov::RouterLinksView *m_routers;
  int m_dots = 1;
};

} // namespace qel
