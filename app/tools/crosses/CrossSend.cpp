#include "app/tools/crosses/CrossSend.h"

#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kCrossSendSource = "CrossSend";

std::optional<QvrTexts> Ask(const CrossLegSender &leg) {
  if (!leg.askQvr)
    return QvrTexts{};
  return leg.askQvr();
}

} // namespace

CrossSendOutcome SendWholeCross(const WholeCross &cross, CrossSendStation &station) {
  const NewCrossFields &fields = cross.fields;
  const CrossElementText element = WriteNewCrossElement(fields);
  // The cancel is written before anything leaves, so a cross that cannot be
  // taken back is never started.
  const CrossElementText cancel = WriteCancelCrossElement({fields.buyBranch, fields.station, fields.group});
  if (!element.Ok() || !cancel.Ok() || !cross.buy.send || !cross.sell.send) {
    station.ShowCrossError(kCrossSendErrorText);
    return CrossSendOutcome::kRefused;
  }
  const std::optional<QvrTexts> buyQvr = Ask(cross.buy);
  if (!buyQvr)
    return CrossSendOutcome::kDeclined;
  const std::optional<QvrTexts> sellQvr = Ask(cross.sell);
  if (!sellQvr)
    return CrossSendOutcome::kDeclined;

  if (!station.SendCrossElement(cross.destination, element.text)) {
    station.ShowCrossError(kCrossElementNotSentText);
    return CrossSendOutcome::kElementNotSent;
  }
  BugOutLog(4, kCrossSendSource, __LINE__, "SendWholeCross() %s", element.text.c_str());
  const bool buySent = cross.buy.send(*buyQvr);
  const bool sellSent = buySent && cross.sell.send(*sellQvr);
  if (sellSent)
    return CrossSendOutcome::kSent;

  BugOutLog(1, kCrossSendSource, __LINE__, "SendWholeCross() %s leg of %s_%s not sent; cancelling the cross",
            buySent ? "sell" : "buy", fields.station.c_str(), fields.group.c_str());
  if (!station.SendCrossElement(cross.destination, cancel.text))
    BugOutLog(1, kCrossSendSource, __LINE__, "SendWholeCross() cancel of %s_%s not sent", fields.station.c_str(),
              fields.group.c_str());
  // Also when the buy leg failed: a leg that left after all is cancelled on
  // arrival.
  station.CancelSentLegs(fields.station, fields.group);
  station.ShowCrossError(kCrossTakenBackText);
  return CrossSendOutcome::kLegFailed;
}

} // namespace qel
