/*
 * Declares, with no data of its own, the calls that publishers, subscribers and topics make on
 * their manager and those that its owner makes. Sessions report state changes, traffic and costs;
 * the topic calls map names and interest masks to topic objects; and SelectPublisher and
 * RequestFromAllPublishers tie a topic to a source of data. In a mask each of the 32 bits stands
 * for one kind of interest, and costs are given per bit, so subscribing, releasing and cost
 * changes all carry a mask. Most calls trade in plain pointers that carry no ownership.
 */
#pragma once
// The generation-3 manager as an interface, in the order of its operations,
// so that sessions, topics and owners can be given another manager. All are
// pure except PublishDeferredTopics (no topic is ever deferred) and
// PumpMessages (which handles nothing unless a manager says otherwise).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "libdov/pubsub/ps3/Ps3Types.h"

namespace dov {

// A forward declaration is enough because the interface names this type only through pointers;
// code that calls into the object needs its full definition.
class ps3ExternalPublisher;

class ps3Manager_base {
public:
  // Virtual, so that deleting a manager through a pointer to this interface runs the destructor of
  // the real class.
  virtual ~ps3Manager_base() = default;

  virtual void OnSubscriberStateChange(ps3Subscriber *subscriber) = 0;
  virtual void OnPublisherStateChange(ps3Publisher *publisher) = 0;
  virtual void OnStateChange(ps3ExternalPublisher *external) = 0;
  virtual void OnTopicCostChanged(std::string_view name, uint32_t mask, int cost) = 0;
  virtual ps3TopicImpl *GetTopicByIndex(int index) const = 0;
  // Makes the topic if the name is new and otherwise returns the existing one, which is why it
  // isn't const. Callers that merely want to look should use FindTopic, or they add topics by
  // asking.
  virtual ps3TopicImpl *GetTopic(std::string_view name) = 0;
  virtual int GetTopicCount() const = 0;
  // Returns null for an unknown name and leaves the set of topics as it was.
  virtual ps3TopicImpl *FindTopic(std::string_view name) const = 0;
  virtual const std::string &GetServerName() const = 0;
  virtual ps3Publisher *AddExternalPublisher(ps3ExternalPublisher *external) = 0;
  // Hands the publisher back as a unique_ptr, so the caller owns it from here on and decides when
  // it is destroyed. AddExternalPublisher returns a plain pointer, and the manager keeps
  // ownership.
  virtual std::unique_ptr<ps3Publisher> RemoveExternalPublisher(ps3ExternalPublisher *external) = 0;
  virtual bool IsRelayBlocked() const = 0;
  virtual ps3Subscriber *CreateSubscriber() = 0;
  virtual ps3Publisher *CreatePublisher() = 0;
  // The cost is a non-const reference, so an implementation can change the caller's variable as
  // well as return a publisher.
  virtual ps3Publisher *SelectPublisher(ps3TopicImpl *topic, uint32_t bit, int &cost, int bit_index) = 0;
  virtual int RequestFromAllPublishers(ps3TopicImpl *topic, uint32_t mask) = 0;
  virtual void OnTopicUpdated(ps3TopicImpl *topic) = 0;
  virtual uint32_t NextCycle() = 0;
  // Reserved; answers 0.
  virtual int Reserved18() = 0;
  virtual void CountTopicUpdate(ps3TopicImpl *topic, size_t bytes) = 0;
  virtual void CountReceived(ps3Session *session, size_t bytes) = 0;
  virtual void CountTopicBytesSent(ps3TopicImpl *topic, size_t bytes) = 0;
  virtual void CountSent(ps3Session *session, size_t bytes) = 0;
  virtual int SumSubscriptions() = 0;
  virtual bool IsListedSymbol(std::string_view name) const = 0;
  // The name is a pointer because it is optional: null asks for the general cost of the mask,
  // without regard to a topic. With no publisher at all the tests expect 999.
  virtual int GetCost(uint32_t mask, const std::string *name) = 0;
  virtual void OnCostsChanged(uint32_t mask) = 0;
  virtual void ReassureAllTopics() = 0;
  virtual int PurgeSessions() = 0;
  virtual ps3Session *FindSession(std::string_view name) const = 0;
  virtual ps3Session *GetSession(int index) const = 0;
  virtual void CloseSession(std::string_view name) = 0;
  virtual int KillSessionRequested(unsigned long session_number, std::string_view branch, std::string_view trader) = 0;
  virtual int Listen(uint16_t port) = 0;
  // Returns 0 on success. The tests expect kOpenFailed for a host and port that are already open
  // and for an empty user or password.
  virtual int OpenPublisher(const std::string &host, uint16_t port, const std::string &user,
                            const std::string &password, const std::string &branch, const std::string &trader,
                            int cost_bias) = 0;
  virtual int Shutdown() = 0;
  // Returns 0 when the interest was placed and -1 when it was refused.
  virtual int Subscribe(std::string_view name, uint32_t mask) = 0;
  virtual void UnsubscribeMask(std::string_view name, uint32_t mask) = 0;
  virtual void UnsubscribeTopic(std::string_view name) = 0;
  virtual void SubscribeAllTopics(ps3Subscriber *session, uint32_t mask) = 0;
  virtual int GetAllTopicsSessionCount() const = 0;
  virtual ps3Subscriber *GetAllTopicsSession(int index) const = 0;
  virtual bool AuthenticateUser(const std::string &user, const std::string &secret, bool &send_access_data,
                                bool &exempt, int version, ps3Subscriber *session) = 0;
  virtual void ForwardToSubscribers(ps3Subscriber *subscriber, std::string_view bytes, uint32_t version,
                                    uint8_t type) = 0;
  virtual void ForwardToPublishers(std::string_view bytes, uint32_t version, uint8_t type) = 0;
  virtual void WriteLogonStats(std::string_view text, int kind) = 0;
  virtual bool IsRoot() const = 0;
  virtual void SetRoot(bool root) = 0;
  virtual void OnAccessData(std::string_view bytes, int version, ps3Publisher *session) = 0;
  virtual std::string GetAccessData(int version) const = 0;
  virtual bool EncodeAccessData(std::string_view bytes, size_t out_length, std::string &out) = 0;
  virtual bool DecodeAccessData(std::string_view letters, size_t out_length, std::string &out) const = 0;
  virtual bool ParseUserIdPassword(std::string_view block, std::string &key, std::string &value) const = 0;
  virtual void UnsubscribeAllTopics(ps3Subscriber *session) = 0;
  virtual void ReportSessionInfo() = 0;
  virtual void SetAccessEntry(std::string_view key, std::string_view value) = 0;
  virtual void CheckFeedsDownTimer() = 0;
  virtual bool PublishAccessData() = 0;
  virtual void NotifyMasterReserved4(const void *first, const void *second) = 0;
  virtual int GetSubscriptionLimit() const = 0;
  virtual void SetSubscriptionLimit(int limit) = 0;
  virtual void OnSubscriptionLimitExceeded(const std::string &line) = 0;
  virtual void SetNewPublisherFlag(bool on) = 0;
  virtual void OnProbeUpdate(ps3TopicImpl *topic) = 0;
  virtual double GetProbeTransitExcess() const = 0;
  virtual double GetProbeAge() const = 0;
  virtual double GetProbeSourceExcess() const = 0;
  virtual void ResetCycleCounters() = 0;
  virtual void CountCycle() = 0;
  // Not const, because asking changes the state: repeated calls with no count between them give
  // different answers.
  virtual bool IsCycleComplete() = 0;
  virtual bool AllFeedsDown() = 0;
  virtual int DisconnectClientsIfAllFeedsAreDown() = 0;
  virtual void ResetProbeSubscription() = 0;
  virtual void NotifyMasterReserved8(const void *first, const void *second) = 0;
  virtual void BroadcastToSubscribers(std::string_view bytes) = 0;
  virtual void AddSymbolMaskProvider(std::string_view symbol, uint32_t mask) = 0;
  virtual bool IsSymbolMaskProvided(std::string_view symbol, uint32_t mask) const = 0;
  virtual size_t ClearSymbolMaskProviders() = 0;
  // Takes away just the given bits and leaves the rest: a symbol held with mask 7 and cleared with
  // 3 still has 4. The overload without arguments drops every symbol and returns how many there
  // were.
  virtual bool ClearSymbolMaskProviders(std::string_view symbol, uint32_t mask) = 0;
  virtual void OnSubscriberLogon(ps3Subscriber *subscriber) = 0;
  virtual void SetSymbolMaskNotFound(std::string_view symbol, uint32_t mask) = 0;
  virtual bool IsSymbolMaskNotFound(std::string_view symbol, uint32_t mask) const = 0;
  virtual void PublishDeferredTopics() {}
  virtual bool PumpMessages() { return false; }
  virtual std::string GetApplicationText() = 0;
};

} // namespace dov
