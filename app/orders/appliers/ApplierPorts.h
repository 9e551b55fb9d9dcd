#pragma once
// What the appliers tell the user through: boxes that stay open while the
// station works on, sounds, the main frame's notice pane and the feedback
// window. The document adapts its own ports to this; tests hand the
// recording fake of app/orders/appliers/testing/FakeApplierPorts.h.
#include <string>

#include "app/orders/appliers/NoticeFiler.h"

namespace qel {

// What the feedback window shows: the router's title and message, and a
// link with its tool tip and button text.
struct FeedbackWindowText {
  std::string title;
  std::string message;
  std::string url;
  std::string toolTip;
  std::string buttonText;
};

class ApplierPorts {
public:
  virtual ~ApplierPorts() = default;
  // A line the station files itself in the main frame's notice pane (what
  // it could not apply); every trader sees it.
  virtual void AddNotice(const std::string &text) = 0;
  // A router message's notice, filed by the main frame for the trader whose
  // account it concerns.
  virtual void PostNotice(const RouterNotice &notice) = 0;
  // A modeless box; a second one with the same title while the first is
  // open is not shown. Returns whether shown.
  virtual bool ShowModelessBox(const std::string &text, const std::string &title) = 0;
  // A sound by its settings name (an empty name: the default beep).
  virtual void PlaySound(const std::string &name) = 0;
  // Opens the feedback window (modeless); false when there is none to open.
  virtual bool ShowFeedback(const FeedbackWindowText &feedback) = 0;
};

} // namespace qel
