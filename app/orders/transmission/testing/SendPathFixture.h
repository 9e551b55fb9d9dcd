#pragma once
// Tests: the one set-up of the send path's tests: a station with a scratch
// settings file and a fake clock, a host with IBM quoted, and a stock
// order's context as the send path fills it before the first step.
#include "app/orders/transmission/SendContext.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "tests/testkit/StationEnv.h"

namespace qel {

struct SendPathFixture {
  SendPathFixture() {
    SecurityFacts &ibm = host.securities.Add("IBM");
    ibm.bid = 10.40;
    ibm.ask = 10.50;
    ibm.last = 10.45;
  }

  // A buy of 100 IBM at 10.45 for ACCT1 to NYSE from branch ABC.
  SendContext StockOrder() {
    SendContext c;
    c.request = {.orderText = "DOV\nABC !SEQ!\n\nBUY\n100 IBM 10.45\nDAY P\n\nACCT1.TR1 S-STA1\n",
                 .side = "BUY",
                 .quantity = 100,
                 .symbol = "IBM",
                 .priceText = "10.45",
                 .customer = "ACCT1",
                 .route = "NYSE",
                 .timeInForce = "DAY",
                 .branch = "ABC",
                 .rateLimitFlag = 1,
                 .priceNumber = 10.45,
                 .creditCheck = true,
                 .limitCheck = true};
    c.links = &host;
    c.userBranch = host.branch;
    c.desk = host.desk;
    c.security = host.securities.Find("IBM");
    c.customer = host.FindOrAddKtwCustomer("ACCT1");
    c.destination = "NYSE";
    c.credit = {.side = "BUY", .runSideResolution = true, .runCreditChecks = true};
    return c;
  }

  testkit::StationEnv env;
  FakeTransmissionHost host;
};

} // namespace qel
