#pragma once
// The one way a whole cross leaves the station, whichever window or import
// sends it: both QVR questions are asked before anything is sent; then the
// "<Cross" element, then the buy leg, then the sell leg. When a leg fails
// after the element, the cancel element of the group goes out, a buy leg
// already sent is cancelled, and the user is told: a cross is never left
// half sent.
#include <functional>
#include <optional>
#include <string>

#include "app/orders/transmission/RouterRecords.h"

namespace qel {

// The two QVR texts of one leg, named so no caller swaps them.
struct QvrTexts {
  std::string time{};
  std::string source{};
};

// One leg as its sender hands it over.
struct CrossLegSender {
  // The leg's QVR question; nullopt when the user declined. Unset: no
  // question, empty texts.
  std::function<std::optional<QvrTexts>()> askQvr{};
  // Sends the leg with its QVR texts; true when the router took it.
  std::function<bool(const QvrTexts &)> send{};
};

struct WholeCross {
  std::string destination{}; // where the element goes
  NewCrossFields fields{};
  CrossLegSender buy{};
  CrossLegSender sell{};
};

enum class CrossSendOutcome {
  kSent,
  kRefused,        // a value may not travel in the element: nothing sent
  kDeclined,       // a QVR question was declined: nothing sent
  kElementNotSent, // the element did not leave: no leg sent
  kLegFailed,      // a leg failed after the element: the cross was cancelled
};

inline constexpr const char *kCrossSendErrorText = "Error sending Cross Order.";
// The element did not leave: the router link is down.
inline constexpr const char *kCrossElementNotSentText =
    "You are not hooked up to the server.  Error sending Cross Order.";
inline constexpr const char *kCrossTakenBackText =
    "Error sending Cross Order.  The cross was cancelled, with any leg already sent.";

// What the sequence needs of the station.
class CrossSendStation {
public:
  virtual ~CrossSendStation() = default;
  // True when the router took the cross's new-cross element (type 'X').
  virtual bool SendNewCross(const RouterNewCross &cross) = 0;
  // The cross's cancel (type 'X'): the outbox's answer (RouterOutbox::kSent
  // when sent).
  virtual int SendCrossCancel(const RouterCrossCancel &cancel) = 0;
  // The group's legs are cancelled, those already here and those that
  // arrive later.
  virtual void CancelSentLegs(const std::string &station, const std::string &group) = 0;
  virtual void ShowCrossError(const std::string &text) = 0;
};

CrossSendOutcome SendWholeCross(const WholeCross &cross, CrossSendStation &station);

} // namespace qel
