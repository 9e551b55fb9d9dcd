#pragma once
// What the appliers tell the user through: boxes that stay open while the
// station works on, sounds, the main frame's notice pane, the feedback
// window, the execution reporter and the primary-exchange question. The
// document adapts its own ports to this; tests hand the recording fake of
// app/orders/appliers/testing/FakeApplierPorts.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/orders/appliers/NoticeFiler.h"

namespace dov {
struct ZovevReport;
} // namespace dov

namespace qel {

class DotOrder;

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
  // A row of the execution reporter: the report, its order, the caller's
  // number and the report's dialect text; nowhere while there is none.
  virtual void AddExecutionReport(const dov::ZovevReport & /*report*/, DotOrder * /*order*/, int32_t /*number*/,
                                  std::string_view /*text*/) {}
  // Asks the user the listing exchange of a stock (the question names it):
  // true with the exchange's letter in answer; false when the user
  // cancelled or there is nobody to ask.
  virtual bool AskPrimaryExchange(const std::string & /*asked*/, std::string & /*answer*/) { return false; }
};

} // namespace qel
