/*
 * Lets a spread ticket window run against in-memory roles. Most accessors hand out a reference to
 * a member of the same object, so a test sets up and inspects the very fakes the window is using,
 * and the window must not outlive this view. The notices are kept as text in the order they came.
 */
#pragma once
// Tests: the spread ticket window's station, one fake per role (see
// app/trading/spreads/testing/FakeSpreadTicketViews.h), with two customer
// choices, no routes and no credit server; notices are kept.
#include <string>
#include <vector>

#include "app/trading/spreads/testing/FakeSpreadTicketViews.h"
#include "app/trading/windows/OptionSpreadOrder.h"

namespace qel {

class FakeTicketWindowView : public SpreadTicketWindowView {
public:
  SpreadTicketStation &TicketStation() override { return station; }
  SpreadTicketChecks &TicketChecks() override { return checks; }
  SpreadTicketCreditEngine &TicketEngine() override { return engine; }
  SpreadQuoteView &TicketQuotes() override { return quotes; }
  SpreadTicketSends &TicketSends() override { return sends; }
  SpreadIdSource &TicketIds() override { return ids; }
  SpreadLocalCredit &TicketLocalCredit() override { return local; }
  BatchCreditChecker *TicketCreditServer() override { return nullptr; }
  // Built afresh on each call with the confirmation switched off; a test cannot change it through
  // a member.
  SpreadTicketSettings TicketSettings() override { return {.confirmOrderTransmit = false}; }
  void SendTicketNotice(const NoticeArgs &notice) override { notices.push_back(notice.text); }
  std::vector<std::string> OptionRouteNames() override { return {}; }
  std::vector<std::string> TicketCustomerChoices() override { return {"ACC1", "ACC2"}; }
  SpreadQuoteWatchView *TicketQuoteWatches() override { return watches; }

  FakeSpreadTicketStation station;
  FakeSpreadTicketChecks checks;
  FakeSpreadCreditEngine engine;
  FakeSpreadQuotes quotes;
  FakeSpreadTicketSends sends;
  FakeSpreadIds ids;
  FakeSpreadLocalCredit local;
  std::vector<std::string> notices;
  // Not owned: whoever sets it keeps the object alive while the window may still ask for it. Null
  // until then.
  SpreadQuoteWatchView *watches = nullptr;
};

} // namespace qel
