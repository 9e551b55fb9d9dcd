#pragma once
// A document that sends to a router link of the benchmark's own, without a
// router session: branch ABC, trader TRADER1 at station STA1, IBM quoted
// 25.40 / 25.50 with lots of 100, the credit server connected and route NYSE
// known. The six send checks run for real (ACC1 is the trader's account, as
// the router's customer message makes it; the limits are the settings',
// the credit engine the document's own over a connected credit session), or
// are scripted to pass, for the figure without them. The active document
// while it lives.
#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocAccess.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "app/positions/testing/FakeSecurityFacts.h"
#include "libdov/session/RouterClient.h"
#include "platform/core/Clock.h"

namespace qel {

// A trader's pace: the station's clock is a settable one that starts at the
// real time, and Next() moves it (and the tick) on by 600 ms between two
// orders (outside the timing), so the trader's limit of four orders in two
// seconds is never what a run measures.
class TraderPace {
public:
  TraderPace() : m_scoped(m_clock) { m_clock.SetUtc(m_start); }
  void Next() { m_clock.AdvanceMs(600); }

private:
  const plat::FileTime m_start = plat::GetSystemTimeAsFileTime();
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped;
};

// The router client as the send path sees it: new orders (the dialect's
// message type D) are counted, anything else (a notice of a refused order)
// is counted apart, so a run that measured refusals fails.
class NewOrderTally : public OrderRouterLink {
public:
  int Transmit(const std::string &, char, const std::string &body) override {
    if (body.find(" 35=\"D\"") != std::string::npos) {
      ++orders;
      bytes += body.size();
    } else {
      ++others;
    }
    return 0;
  }
  void RunTimerDuty() override {}
  int64_t orders = 0;
  int64_t others = 0;
  size_t bytes = 0;
};

enum class SendChecks { kReal, kScriptedToPass };

struct SendingDocument {
  explicit SendingDocument(OrderRouterLink &link, SendChecks checks = SendChecks::kReal) {
    SecurityFacts &ibm = facts.Add("IBM");
    ibm.bid = 25.40;
    ibm.ask = 25.50;
    ibm.last = 25.45;
    ibm.roundLot = 100;
    doc = std::make_unique<CBarDoc>();
    SetActiveDocumentSource([this]() -> FoundationHost * { return &doc->Foundation(); },
                            [this]() -> CBarDoc * { return doc.get(); });
    doc->Session().SetBranch("ABC");
    doc->Session().SetTraderName("TRADER1");
    doc->Session().SetStationId("STA1");
    doc->Side().SetOrderRouter(&link);
    doc->Side().SetSecurityFacts(&facts);
    if (checks == SendChecks::kScriptedToPass)
      doc->Transmission().UseCheckSteps(steps.Steps());
    auto credit = std::make_unique<FakeCreditLimitSession>();
    credit->connected = true;
    doc->Credit().AdoptSession(std::move(credit));
    doc->Appliers().Destinations().SetBranch("ABC");
    doc->Appliers().Destinations().UpdateOutQueues("OUTQ_LCL_MSG ABC NYSE NYSE S");
    // The station's appliers take the router's texts, as Init installs
    // them: without them the customer message below would only be traced.
    doc->Side().InstallAppliers();
    dov::RouterMessageHeader header;
    header.queue_name = "ORDERS";
    header.number = 1;
    header.type = 'L';
    doc->OnData("TC_LCL_MSG ABC TRADER1 ACC1", header, "ORDERS-1");
  }
  ~SendingDocument() {
    doc.reset();
    SetActiveDocumentSource({});
  }
  SendingDocument(const SendingDocument &) = delete;
  SendingDocument &operator=(const SendingDocument &) = delete;

  FakeSecurityFacts facts;
  PassingCheckSteps steps;
  std::unique_ptr<CBarDoc> doc;
};

} // namespace qel
