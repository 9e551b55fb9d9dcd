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

  const std::string &GetName() const { return name_; }
  ps3TopicData *GetData() const { return data_; }
  // The record's text of the mask's fields changed since cycle; advances cycle.
  std::string GetUpdateText(uint32_t &cycle, uint32_t mask);
  // A quote update line, "name=record", from an upstream session.
  void ApplyUpdate(std::string_view keyed_text);
  uint32_t GetUpdateCount() const { return update_count_; }
  uint32_t GetSentCount() const { return sent_count_; }
  void CountBytesSent(size_t bytes);
  void AssureDataSupply(uint32_t mask);
  int CountSuppliers(uint32_t mask) const;
  void PublishUpdate();
  void PublishUpdateNow();
  void SendText(uint32_t mask, const std::string &text);
  void QueueCostAnswers(bool flag);
  int GetSubscriptionCount() const { return static_cast<int>(subscriptions_.size()); }
  int GetPublicationCount() const { return static_cast<int>(publications_.size()); }
  int GetAverageCost(uint32_t mask);
  void SetRequestedMask(uint32_t mask) { requested_mask_ = mask; }
  uint32_t GetRequestedMask() const { return requested_mask_; }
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
  bool IsProbe() const { return is_probe_; }
  const std::vector<std::unique_ptr<TopicSubscription>> &Subscriptions() const { return subscriptions_; }
  const std::vector<std::unique_ptr<TopicPublication>> &Publications() const { return publications_; }
  // A session or publisher going away takes its records with it.
  void ForgetSubscription(TopicSubscription *record);

private:
  TopicSubscription *FindSubscription(const ps3Subscriber *session) const;
  void QueueAll(bool now);

  ps3Manager *manager_;
  std::string name_;
  ps3TopicData *data_;
  bool is_probe_ = false;
  std::vector<std::unique_ptr<TopicSubscription>> subscriptions_;
  std::vector<std::unique_ptr<TopicPublication>> publications_;
  uint32_t requested_mask_ = 0;
  uint32_t applied_count_ = 0;
  uint64_t applied_bytes_ = 0;
  uint32_t sent_count_ = 0;
  uint64_t sent_bytes_ = 0;
  uint32_t update_count_ = 0;
  uint32_t publication_count_ = 0;
  uint64_t last_publication_tick_ = 0;
  // Per bit: when each publisher was last chosen for it (whole seconds).
  std::array<std::map<const ps3Publisher *, int64_t>, 32> chosen_;
};

} // namespace dov
