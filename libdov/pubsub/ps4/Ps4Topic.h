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

// A topic as the sessions and the manager's base see it, in the order of its
// operations, then the two a session needs besides.
class ps4Topic {
public:
  virtual ~ps4Topic() = default;

  virtual const std::string &GetName() const = 0;
  virtual CTarv4Data *GetData() const = 0;
  // The message of the fields of the mask changed after since; since is
  // raised to the newest update number written.
  virtual uint32_t GetChanges(std::string &out, uint32_t &since, uint32_t mask) = 0;
  // Applies one upstream payload (what follows the topic name). False when
  // the record found it malformed (bad_offset within the payload).
  virtual bool Update(std::string_view payload, size_t &bad_offset) = 0;
  virtual uint32_t GetUpdateCount() const = 0;
  virtual uint32_t GetSentCount() const = 0;
  virtual void CountSent(size_t bytes) = 0;
  virtual void ReassureSupply() = 0;
  virtual void AssureDataSupply(uint32_t mask) = 0;
  virtual int CountSuppliers(uint32_t mask) const = 0;
  virtual void OnUpdate() = 0;
  virtual void SendToSubscribers(uint32_t mask, std::string_view message) = 0;
  virtual void ResendAll(bool flag) = 0;
  virtual int GetSubscriptionCount() const = 0;
  virtual int GetPublisherLinkCount() const = 0;
  virtual int16_t AverageCost(uint32_t mask) = 0;
  virtual void SetInterestMask(uint32_t mask) = 0;
  virtual uint32_t GetInterestMask() const = 0;
  virtual ps4Subscription *AddSubscription(ps4Subscriber *subscriber, uint32_t mask) = 0;
  virtual bool RemoveSubscription(ps4Subscriber *subscriber) = 0;
  virtual ps4Subscription *FindSubscription(const ps4Subscriber *subscriber) const = 0;
  virtual ps4PublisherLink *AddPublisherLink(ps4Publisher *publisher, uint32_t mask) = 0;
  virtual bool RemovePublisherLink(ps4Publisher *publisher) = 0;
  virtual ps4PublisherLink *FindPublisherLink(const ps4Publisher *publisher) const = 0;
  virtual void ResubscribeLink(ps4Publisher *publisher) = 0;
  virtual uint32_t RecomputeInterest() = 0;
  virtual bool AssureDataSupplyFor(uint32_t mask) = 0;
  virtual void ReleaseUnneeded(ps4Subscriber *subscriber) = 0;

  // The latency probe "XYZ" is never released.
  virtual bool IsProbe() const = 0;
  // Withdraws every link: the last subscription went, or the manager was
  // asked to unsubscribe the topic.
  virtual void WithdrawAllLinks() = 0;
};

class ps4TopicImpl final : public ps4Topic {
public:
  ps4TopicImpl(ps4Manager_base *manager, CTarv4Data *data);
  ~ps4TopicImpl() override;
  ps4TopicImpl(const ps4TopicImpl &) = delete;
  ps4TopicImpl &operator=(const ps4TopicImpl &) = delete;

  const std::string &GetName() const override { return m_name; }
  CTarv4Data *GetData() const override { return m_data; }
  bool IsProbe() const override { return m_isProbe; }
  uint32_t GetChanges(std::string &out, uint32_t &since, uint32_t mask) override;
  bool Update(std::string_view payload, size_t &bad_offset) override;
  uint32_t GetUpdateCount() const override { return m_notificationCount; }
  uint32_t GetSentCount() const override { return m_sentCount; }
  void CountSent(size_t bytes) override;
  void ReassureSupply() override;
  void AssureDataSupply(uint32_t mask) override;
  int CountSuppliers(uint32_t mask) const override;
  void OnUpdate() override;
  void SendToSubscribers(uint32_t mask, std::string_view message) override;
  void ResendAll(bool flag) override;
  int GetSubscriptionCount() const override { return static_cast<int>(m_subscriptions.size()); }
  int GetPublisherLinkCount() const override { return static_cast<int>(m_links.size()); }
  int16_t AverageCost(uint32_t mask) override;
  void SetInterestMask(uint32_t mask) override { m_interest = mask; }
  uint32_t GetInterestMask() const override { return m_interest; }
  ps4Subscription *AddSubscription(ps4Subscriber *subscriber, uint32_t mask) override;
  bool RemoveSubscription(ps4Subscriber *subscriber) override;
  ps4Subscription *FindSubscription(const ps4Subscriber *subscriber) const override;
  ps4PublisherLink *AddPublisherLink(ps4Publisher *publisher, uint32_t mask) override;
  bool RemovePublisherLink(ps4Publisher *publisher) override;
  ps4PublisherLink *FindPublisherLink(const ps4Publisher *publisher) const override;
  void ResubscribeLink(ps4Publisher *publisher) override;
  uint32_t RecomputeInterest() override;
  bool AssureDataSupplyFor(uint32_t mask) override;
  void ReleaseUnneeded(ps4Subscriber *subscriber) override;
  void WithdrawAllLinks() override;

  bool IsDeferred() const { return m_deferred; }
  void SetDeferred(bool on) { m_deferred = on; }
  uint64_t GetLastUpdateTime() const { return m_lastUpdateTime; }
  const std::vector<std::unique_ptr<ps4Subscription>> &Subscriptions() const { return m_subscriptions; }
  const std::vector<std::unique_ptr<ps4PublisherLink>> &Links() const { return m_links; }

private:
  void ReleaseFromLinks(uint32_t released);

  ps4Manager_base *m_manager;
  CTarv4Data *m_data;
  std::string m_name;
  bool m_isProbe = false;
  uint32_t m_interest = 0;
  std::vector<std::unique_ptr<ps4Subscription>> m_subscriptions;
  std::vector<std::unique_ptr<ps4PublisherLink>> m_links;
  uint32_t m_updateCount = 0;
  uint64_t m_updatedBytes = 0;
  uint32_t m_sentCount = 0;
  uint64_t m_sentBytes = 0;
  uint32_t m_notificationCount = 0;
  uint32_t m_notificationCount2 = 0;
  uint64_t m_lastUpdateTime = 0;
  bool m_deferred = false;
};

} // namespace dov
