#pragma once
// One symbol of a generation-4 manager: the record the owner supplies, the
// subscriptions of downstream sessions and one link per upstream session that
// supplies some of its interest bits. AssureDataSupply keeps each bit with its
// current publisher unless that one became unusable (cost 800 or more),
// routing points elsewhere, or another is cheaper by more than 30 while the
// current cost is above 198; bits without a supplier go to the cheapest.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/pubsub/ps4/Ps4Types.h"

namespace dov {

class ps4TopicImpl {
public:
  ps4TopicImpl(ps4Manager *manager, CTarv4Data *data);
  ~ps4TopicImpl();
  ps4TopicImpl(const ps4TopicImpl &) = delete;
  ps4TopicImpl &operator=(const ps4TopicImpl &) = delete;

  const std::string &GetName() const { return name_; }
  CTarv4Data *GetData() const { return data_; }
  bool IsProbe() const { return is_probe_; }
  // The message of the fields of the mask changed after since; since is
  // raised to the newest update number written.
  uint32_t GetChanges(std::string &out, uint32_t &since, uint32_t mask);
  // Applies one upstream payload (what follows the topic name). False when
  // the record found it malformed (bad_offset within the payload).
  bool Update(std::string_view payload, size_t &bad_offset);
  uint32_t GetUpdateCount() const { return notification_count_; }
  uint32_t GetSentCount() const { return sent_count_; }
  void CountSent(size_t bytes);
  void ReassureSupply();
  void AssureDataSupply(uint32_t mask);
  int CountSuppliers(uint32_t mask) const;
  void OnUpdate();
  void SendToSubscribers(uint32_t mask, std::string_view message);
  void ResendAll(bool flag);
  int GetSubscriptionCount() const { return static_cast<int>(subscriptions_.size()); }
  int GetPublisherLinkCount() const { return static_cast<int>(links_.size()); }
  int16_t AverageCost(uint32_t mask);
  void SetInterestMask(uint32_t mask) { interest_ = mask; }
  uint32_t GetInterestMask() const { return interest_; }
  ps4Subscription *AddSubscription(ps4Subscriber *subscriber, uint32_t mask);
  bool RemoveSubscription(ps4Subscriber *subscriber);
  ps4Subscription *FindSubscription(const ps4Subscriber *subscriber) const;
  ps4PublisherLink *AddPublisherLink(ps4Publisher *publisher, uint32_t mask);
  bool RemovePublisherLink(ps4Publisher *publisher);
  ps4PublisherLink *FindPublisherLink(const ps4Publisher *publisher) const;
  void ResubscribeLink(ps4Publisher *publisher);
  uint32_t RecomputeInterest();
  bool AssureDataSupplyFor(uint32_t mask);
  void ReleaseUnneeded(ps4Subscriber *subscriber);
  // Withdraws every link: the last subscription went, or the manager was
  // asked to unsubscribe the topic.
  void WithdrawAllLinks();

  bool IsDeferred() const { return deferred_; }
  void SetDeferred(bool on) { deferred_ = on; }
  uint64_t GetLastUpdateTime() const { return last_update_time_; }
  const std::vector<std::unique_ptr<ps4Subscription>> &Subscriptions() const { return subscriptions_; }
  const std::vector<std::unique_ptr<ps4PublisherLink>> &Links() const { return links_; }

private:
  void ReleaseFromLinks(uint32_t released);

  ps4Manager *manager_;
  CTarv4Data *data_;
  std::string name_;
  bool is_probe_ = false;
  uint32_t interest_ = 0;
  std::vector<std::unique_ptr<ps4Subscription>> subscriptions_;
  std::vector<std::unique_ptr<ps4PublisherLink>> links_;
  uint32_t update_count_ = 0;
  uint64_t updated_bytes_ = 0;
  uint32_t sent_count_ = 0;
  uint64_t sent_bytes_ = 0;
  uint32_t notification_count_ = 0;
  uint32_t notification_count2_ = 0;
  uint64_t last_update_time_ = 0;
  bool deferred_ = false;
};

} // namespace dov
