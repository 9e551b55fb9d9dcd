/*
 * Answers the logic from public fields that a test sets beforehand, and keeps what the logic did
 * in lists and counters. Orders sent through the desk go to BlotterSendHost, whose outbox passes
 * them to a scripted link, so a test can make a chosen send fail. The role fakes derive virtually
 * from BlotterFakeRecord, so a host that combines them has one record.
 */
#pragma once
// Tests: the allocation desk (the send path's view of a document over a
// scripted router link, the clock, the counters), the change of customer's
// records, and the street-fill tickets.
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/testing/FakeBlotterRecord.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"

namespace qel {

// A router link that answers each send from a script (0 once the script is
// used up) and records what it took.
class ScriptedRouterLink : public OrderRouterLink {
public:
  // A code is used up by each send, failed or not. With results {5, 0} the first send returns 5
  // and is listed in attempts only; the second and later ones return 0 and are listed in sent as
  // well.
  int Transmit(const std::string &destination, char type, const std::string &body) override {
    int code = 0;
    if (!results.empty()) {
      code = results.front();
      results.pop_front();
    }
    attempts.push_back({destination, type, body});
    if (code == 0)
      sent.push_back({destination, type, body});
    return code;
  }
  void RunTimerDuty() override {}

  std::deque<int> results;
  std::vector<RecordingRouterLink::Sent> attempts;
  std::vector<RecordingRouterLink::Sent> sent;
};

// Replaces the outbox and base currency of its base class, so that sends end in the scripted link.
class BlotterSendHost : public FakeTransmissionHost {
public:
  RouterOutbox &Outbox() override { return scriptedOutbox; }
  std::string GetBaseCurrency() const override { return baseCurrency; }
  ScriptedRouterLink link;
  // The lambda reads hasRouter when it is called, so a test may take the router away after
  // construction; a null link then stands for no router.
  RouterOutbox scriptedOutbox{[this]() -> OrderRouterLink * { return hasRouter ? &link : nullptr; }};
  std::string baseCurrency = "USD";
};

class FakeBlotterAllocationDesk : public virtual BlotterFakeRecord, public virtual BlotterAllocationDesk {
public:
  TransmissionHost *GetSendHost() override { return hasDocument ? &send : nullptr; }
  bool IsStartingUp() override { return startingUp; }
  int64_t GetSystemFileTime() override { return fileTime; }
  BatchCreditChecker *GetCreditServer() override { return creditServer; }
  CustomerPositionCollection *GetCustomerPositions() override { return positions; }
  std::string NextAllocationSequence(bool typeX) override {
    // Two separate counters, each raised before use, so the first number of either kind is "1".
    return std::to_string(typeX ? ++typeXSequence : ++textSequence);
  }
  void LinkAllocationSequence(const std::string &sequence, const std::string &allocationId) override {
    links.push_back(sequence + "=" + allocationId);
  }
  std::string GetFirmOnHeader() override { return firmOnHeader; }

  bool hasDocument = true;
  BlotterSendHost send;
  bool startingUp = false;
  int64_t fileTime = 0;
  BatchCreditChecker *creditServer = nullptr;
  CustomerPositionCollection *positions = nullptr;
  int typeXSequence = 0;
  int textSequence = 0;
  std::vector<std::string> links;
  std::string firmOnHeader = "DOV";
};

class FakeBlotterAccountChanges : public virtual BlotterFakeRecord, public virtual BlotterAccountChanges {
public:
  bool HasTraderPermission(const std::string &name) override { return permissions.count(name) != 0; }
  std::string TranslateCmsRoute(const std::string &route) override { return "CMS-" + route; }
  // Three outcomes: no value for an empty account, default facts for an unknown one, the stored
  // facts otherwise. The account is noted before these checks, so empty ones are listed too, and
  // an unknown one is not added to companies.
  std::optional<CustomerCompanyFacts> FindOrAddCustomerCompany(const std::string &account) override {
    customersLookedUp.push_back(account);
    if (account.empty())
      return std::nullopt;
    auto found = companies.find(account);
    return found == companies.end() ? CustomerCompanyFacts{} : found->second;
  }
  // The row itself is not recorded, just the number of calls; the answer is whatever the test put
  // in groupCollections.
  bool ChangeGroupRowAccount(olvItem &) override {
    ++groupRowChanges;
    return groupCollections;
  }

  std::set<std::string> permissions;
  std::map<std::string, CustomerCompanyFacts> companies;
  std::vector<std::string> customersLookedUp;
  bool groupCollections = true;
  int groupRowChanges = 0;
};

} // namespace qel
