/*
 * Runs the send of a whole cross as one sequence that stops at the first step that fails. A
 * refused field, an unset leg sender or a declined question ends it while nothing has left; once
 * the element is out, a failed leg has to be undone as well as reported. The station is reached
 * through the CrossSendStation argument and the legs through the callbacks in the WholeCross, so
 * nothing is kept between calls.
 */
#include "app/tools/crosses/CrossSend.h"

#include "app/orders/transmission/RouterOutbox.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kCrossSendSource = "CrossSend";

// Empty texts mean no question was set, nullopt that the user declined; the caller stops on
// nullopt alone.
std::optional<QvrTexts> Ask(const CrossLegSender &leg) {
  if (!leg.askQvr)
    return QvrTexts{};
  return leg.askQvr();
}

} // namespace

CrossSendOutcome SendWholeCross(const WholeCross &cross, CrossSendStation &station) {
  const NewCrossFields &fields = cross.fields;
  // The new cross and its cancel are asked for before anything leaves, so a
  // cross that cannot be taken back is never started.
  if (const std::string refused = RouterOutbox::RefusedCrossField(fields); !refused.empty()) {
    BugOutLog(1, kCrossSendSource, __LINE__, "SendWholeCross(): the value of %s may not travel in a cross element",
              refused.c_str());
    station.ShowCrossError(kCrossSendErrorText);
    return CrossSendOutcome::kRefused;
  }
  // Calling an empty std::function throws, and here that would happen with the element already
  // out, so both senders are checked first.
  if (!cross.buy.send || !cross.sell.send) {
    station.ShowCrossError(kCrossSendErrorText);
    return CrossSendOutcome::kRefused;
  }
  const std::optional<QvrTexts> buyQvr = Ask(cross.buy);
  if (!buyQvr)
    return CrossSendOutcome::kDeclined;
  const std::optional<QvrTexts> sellQvr = Ask(cross.sell);
  if (!sellQvr)
    return CrossSendOutcome::kDeclined;

  if (!station.SendNewCross({.destination = cross.destination, .fields = fields})) {
    station.ShowCrossError(kCrossElementNotSentText);
    return CrossSendOutcome::kElementNotSent;
  }
  BugOutLog(4, kCrossSendSource, __LINE__, "SendWholeCross() cross %s_%s of %d %s at %s to %s", fields.station.c_str(),
            fields.group.c_str(), fields.quantity, fields.symbol.c_str(), fields.priceText.c_str(),
            cross.destination.c_str());
  const bool buySent = cross.buy.send(*buyQvr);
  // The && holds the sell leg back when the buy leg failed, so sellSent means both left, and
  // buySent tells the log below which leg failed.
  const bool sellSent = buySent && cross.sell.send(*sellQvr);
  if (sellSent)
    return CrossSendOutcome::kSent;

  BugOutLog(1, kCrossSendSource, __LINE__, "SendWholeCross() %s leg of %s_%s not sent; cancelling the cross",
            buySent ? "sell" : "buy", fields.station.c_str(), fields.group.c_str());
  if (station.SendCrossCancel({.destination = cross.destination,
                               .branch = fields.buyBranch,
                               .station = fields.station,
                               .group = fields.group}) != RouterOutbox::kSent)
    BugOutLog(1, kCrossSendSource, __LINE__, "SendWholeCross() cancel of %s_%s not sent", fields.station.c_str(),
              fields.group.c_str());
  // Also when the buy leg failed: a leg that left after all is cancelled on
  // arrival.
  station.CancelSentLegs(fields.station, fields.group);
  station.ShowCrossError(kCrossTakenBackText);
  return CrossSendOutcome::kLegFailed;
}

} // namespace qel
