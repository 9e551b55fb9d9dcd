#pragma once
// The generation-4 manager as sessions and topics see it, in the order of its
// operations, so that a session or a topic can be driven by another manager
// (a test's, or a relay's). All are pure except LoadClientSubscriptionLimits
// and ProcessDeferredUpdates, which do nothing unless a manager says
// otherwise. The operations after the table's are what the sessions need
// besides: the default supplier entries, the pending upstream flush, the
// entitlement table and the serving options.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/pubsub/ps4/Ps4Types.h"

namespace dov {

class TraderQuoteEntitlmentMgrBase;

class ps4Manager_base {
public:
  // A session seen disconnected goes after this many seconds.
  static constexpr int kReapAfterSeconds = 300;

  // The publisher chosen for one interest bit and its cost then; the
  // publisher clears the entry when it announces another cost for the bit.
  struct Supplier {
    ps4Publisher *publisher = nullptr;
    int16_t cost = kTarv4CostNone;
  };

  virtual ~ps4Manager_base() = default;

  virtual void NotifySessionState(ps4Session *session) = 0;
  virtual int OnPublisherStateChange(ps4Publisher *publisher) = 0;
  virtual void OnStateChange(ps4ExternalFeed *feed) = 0;
  virtual void SendTopicCost(std::string_view name, uint32_t mask, int16_t cost) = 0;
  // None when the owner gave no record for the name; callers check.
  virtual ps4Topic *GetTopic(std::string_view name) = 0;
  virtual ps4Topic *FindTopic(std::string_view name) const = 0;
  virtual int GetTopicCount() const = 0;
  virtual std::string GetProcessTag() const = 0;
  virtual ps4Publisher *CreatePublisher(ps4ExternalFeed *feed) = 0;
  virtual void RemovePublisher(ps4ExternalFeed *feed) = 0;
  virtual ps4Subscriber *CreateSubscriber() = 0;
  virtual ps4Publisher *CreatePublisher() = 0;
  virtual ps4Publisher *SelectPublisher(ps4Topic *topic, uint32_t bits) = 0;
  virtual void OnTopicData(ps4Topic *topic) = 0;
  // Reserved; answers 0.
  virtual int Reserved15() = 0;
  virtual void CountTopicUpdate(ps4Topic *topic, size_t bytes) = 0;
  virtual void CountReceived(ps4Session *session, size_t bytes) = 0;
  virtual void CountTopicSent(ps4Topic *topic, size_t bytes) = 0;
  virtual void CountSent(ps4Session *session, size_t bytes) = 0;
  virtual int16_t GetBestCost(uint32_t bits, const std::string *name) = 0;
  virtual void BroadcastCost(uint32_t bits) = 0;
  virtual void AssureDataSupply() = 0;
  virtual int ReapSessions() = 0;
  virtual ps4Session *FindSession(std::string_view name) const = 0;
  virtual ps4Session *GetSession(int index) const = 0;
  virtual int CloseSession(std::string_view name) = 0;
  virtual int Listen(uint16_t port) = 0;
  virtual int OpenPublisher(const std::string &host, uint16_t port, const std::string &user,
                            const std::string &password, const std::string &text_a, const std::string &text_b,
                            uint16_t option) = 0;
  virtual int Shutdown() = 0;
  virtual int Subscribe(std::string_view name, uint32_t bits) = 0;
  virtual int Unsubscribe(std::string_view name) = 0;
  virtual int GetListenPort() const = 0;
  virtual bool ValidateLogon(const std::string &user, const std::string &secret, bool &peer, int version,
                             ps4Subscriber *subscriber) = 0;
  virtual void ForwardToSubscriber(ps4Subscriber *subscriber, std::string_view bytes, uint32_t version,
                                   uint8_t type) = 0;
  virtual void ForwardToPublishers(std::string_view bytes, uint32_t version, uint8_t type) = 0;
  virtual void RecordLogonStats(std::string_view bytes, int kind) = 0;
  virtual bool IsFeedRoutingMode() const = 0;
  virtual void SetFeedRoutingMode(bool on) = 0;
  virtual void OnAccessData(std::string_view bytes, int version, ps4Publisher *publisher) = 0;
  virtual std::string GetAccessDataMessage(int version) const = 0;
  virtual bool ScrambleLogonBlock(std::string_view plain, size_t out_length, std::string &out) = 0;
  virtual bool UnscrambleLogonBlock(std::string_view scrambled, size_t out_length, std::string &out) const = 0;
  virtual bool SplitLogonBlock(std::string_view block, std::string &user, std::string &password) const = 0;
  virtual void SetUserPassword(std::string_view user, std::string_view password) = 0;
  virtual void CheckFeeds() = 0;
  virtual bool PublishAccessList() = 0;
  virtual void ForwardTextToMaster(const void *a, const void *b, const void *c) = 0;
  virtual void MeasureLatency() = 0;
  virtual double GetRelayDelay() const = 0;
  virtual double GetProbeAge() const = 0;
  virtual double GetFeedDelay() const = 0;
  virtual void ResetCycleCount() = 0;
  virtual void CountCycle() = 0;
  virtual bool IsReportCycle() = 0;
  virtual bool AllFeedsDown() = 0;
  virtual int DisconnectClientsIfAllFeedsAreDown() = 0;
  virtual void ResetLatencyProbe() = 0;
  virtual ps4Publisher *OverridePublisher(std::string_view symbol, int bit, bool &claimed, int16_t &cost) = 0;
  virtual void ForwardEventToMaster(const void *a, const void *b, const void *c) = 0;
  virtual int GetClientSubscriptionLimit(std::string_view user) const = 0;
  virtual void LoadClientSubscriptionLimits() {}
  virtual void ProcessDeferredUpdates() {}
  virtual void SendSymbolRanges(ps4Subscriber *session) = 0;
  virtual void BroadcastSymbolRanges(ps4Publisher *publisher) = 0;
  virtual void BroadcastOverrideSymbols(ps4Publisher *publisher) = 0;
  virtual void BroadcastSymbolRangeUpdate(int number) = 0;
  virtual void SendOverrideSymbols(ps4Subscriber *session) = 0;
  virtual bool IsOptionSymbolMappingActive() const = 0;

  // ---- what the sessions and topics need besides ----------------------------
  virtual Supplier &DefaultSupplier(int bit) = 0;
  // A publisher going away is forgotten as a supplier; with no publisher the
  // bits' entries go whoever holds them.
  virtual void ForgetSupplier(ps4Publisher *publisher, uint32_t bits) = 0;
  // Sends what waited for the first publisher's logon.
  virtual void FlushPendingUpstream(ps4Publisher *publisher) = 0;
  virtual std::string GetApplicationName() const = 0;
  virtual void UndeferUpdate(ps4Topic *topic) = 0;
  // The trader quote entitlements the upstream fills and the downstream reads.
  virtual TraderQuoteEntitlmentMgrBase &QuoteEntitlements() = 0;
  virtual bool IsOtherIndexSymbol(const std::string &symbol) const = 0;
  virtual bool IsNasdaqIndexSymbol(const std::string &symbol) const = 0;
  virtual int GetEntitlementCheckMode() const = 0;
};

} // namespace dov
