#pragma once
// One symbol of a generation-3 manager: the record the owner supplies, the
// subscriptions of downstream sessions and the publications on upstream
// publishers. AssureDataSupply makes every wanted bit come from the cheapest
// usable publisher, moving a bit only when its cost is unusable, or above 198
// and more than 30 worse than the best offer, or when a designated provider
// exists at the root, so that supply stays put between nearly equal servers.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libdov/pubsub/ps3/Ps3Types.h"

namespace dov {

class ps3TopicImpl {
public:
  ps3TopicImpl(ps3Manager *manager, ps3TopicData *data);
  ~ps3TopicImpl();
  ps3TopicImpl(const ps3TopicImpl &) = delete;
  ps3TopicImpl &operator=(const ps3TopicImpl &) = delete;

  const std::string &GetName() const { return m_name; }
  ps3TopicData *GetData() const { return m_data; }
  // The record's text of the mask's fields changed since cycle; advances cycle.
  std::string GetUpdateText(uint32_t &cycle, uint32_t mask);
  // The same text appended to out; false when there was none.
  bool AppendUpdateText(uint32_t &cycle, uint32_t mask, std::string &out);
  // A quote update line, "name=record", from an upstream session.
  void ApplyUpdate(std::string_view keyed_text);
  uint32_t GetUpdateCount() const { return m_updateCount; }
  uint32_t GetSentCount() const { return m_sentCount; }
  void CountBytesSent(size_t bytes);
  void AssureDataSupply(uint32_t mask);
  int CountSuppliers(uint32_t mask) const;
  void PublishUpdate();
  void PublishUpdateNow();
  void SendText(uint32_t mask, const std::string &text);
  void QueueCostAnswers(bool flag);
  int GetSubscriptionCount() const { return static_cast<int>(m_subscriptions.size()); }
  int GetPublicationCount() const { return static_cast<int>(m_publications.size()); }
  int GetAverageCost(uint32_t mask);
  void SetRequestedMask(uint32_t mask) { m_requestedMask = mask; }
  uint32_t GetRequestedMask() const { return m_requestedMask; }
  TopicSubscription *AddSubscription(ps3Subscriber *session, uint32_t mask);
  void RemoveSubscription(ps3Subscriber *session);
  TopicPublication *AddPublication(ps3Publisher *publisher, uint32_t bits);
  void RemovePublication(ps3Publisher *publisher);
  TopicPublication *FindPublication(const ps3Publisher *publisher) const;
  void ResendPublication(ps3Publisher *publisher);
  uint32_t RecomputeRequestedMask();
  bool ReassureMask(uint32_t mask);
  void ReleaseUnneededBits(ps3Subscriber *session);
  bool MaySelectPublisher(const ps3Publisher *publisher, int bit_index) const;
  uint32_t GetSubscribedMask(uint32_t mask) const;
  void DumpTopicInfo() const;

  void ClearChoiceMemory();
  bool IsProbe() const { return m_isProbe; }
  const std::vector<std::unique_ptr<TopicSubscription>> &Subscriptions() const { return m_subscriptions; }
  const std::vector<std::unique_ptr<TopicPublication>> &Publications() const { return m_publications; }
  // A session or publisher going away takes its records with it.
  void ForgetSubscription(TopicSubscription *record);

private:
  TopicSubscription *FindSubscription(const ps3Subscriber *session) const;
  // After every change of the list of subscriptions.
  void NoteFirstSubscription() {
    m_firstSubscription = m_subscriptions.empty() ? nullptr : m_subscriptions.front().get();
  }
  void QueueAll(bool now);

  // What every update reads and counts comes first, from the start of a
  // line: a topic is usually cold when its update arrives, and this way it
  // is two lines.
  alignas(64) ps3Manager *m_manager;
  ps3TopicData *m_data;
  // The first of the subscriptions (null for none), kept beside the topic's
  // first fields: an update asks for it before the merge, as the records
  // and their list lie elsewhere.
  TopicSubscription *m_firstSubscription = nullptr;
  std::string m_name;
  std::vector<std::unique_ptr<TopicSubscription>> m_subscriptions;
  uint64_t m_appliedBytes = 0;
  uint64_t m_sentBytes = 0;
  uint64_t m_lastPublicationTick = 0;
  uint32_t m_appliedCount = 0;
  uint32_t m_sentCount = 0;
  uint32_t m_updateCount = 0;
  uint32_t m_publicationCount = 0;
  bool m_isProbe = false;
  std::vector<std::unique_ptr<TopicPublication>> m_publications;
  uint32_t m_requestedMask = 0;
  // Per bit: when each publisher was last chosen for it (whole seconds).
  std::array<std::map<const ps3Publisher *, int64_t>, 32> m_chosen;
};

} // namespace dov
