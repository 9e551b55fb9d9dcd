#pragma once
// One symbol, or one historical query, of a generation-5 manager: the
// owner's record of the symbol's time and sales, the links of the downstream
// sessions that want some of its interest bits and of the upstream sessions
// that supply them, and the request ids of the symbol's open queries. Each
// interest bit comes from one publisher per feed group; a publisher keeps a
// bit unless it became unusable (cost 800 or more), the option override
// points elsewhere, or the chosen one is cheaper by more than 30 while the
// current cost is above 198.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps5/Ps5Types.h"

namespace dov {

// The interest bits a data type and a market center letter fall under.
uint32_t Tarv5DataTypeInterestMask(uint8_t data_type);
uint32_t Tarv5MarketCenterInterestMask(char market_center);

class ps5TopicImpl {
public:
  ps5TopicImpl(ps5Manager *manager, CTarv5Data *data);
  ~ps5TopicImpl();
  ps5TopicImpl(const ps5TopicImpl &) = delete;
  ps5TopicImpl &operator=(const ps5TopicImpl &) = delete;

  const std::string &GetName() const { return m_name; }
  CTarv5Data *GetData() const { return m_data; }
  bool Decode(uint8_t data_type, uint8_t market_center, const BinaryMessageReader &reader);
  uint32_t GetUpdateCount() const { return m_updateCount; }
  void CountSent(size_t bytes);
  void Resupply();
  // group -1: derived from the name and the manager's routing mode.
  void AssureDataSupply(uint32_t bits, int group = -1);
  int CountSupplyingPublishers(uint32_t bits) const;
  // One data item of an upstream session (message is the whole frame; the
  // reader is at the item's first field).
  void OnData(uint8_t data_type, uint8_t market_center, std::string_view message, BinaryMessageReader &reader,
              const std::string &extra);
  // Sends a data frame to the downstream sessions whose interest it meets
  // (every session of a query topic for reply items).
  void RelayToSubscribers(uint8_t data_type, uint8_t market_center, std::string_view message);
  void Replay();
  void SendToSubscribers(uint32_t bits, std::string_view message);
  void SendCostsToSubscribers(const void *marker);
  int GetSubscriberCount() const { return static_cast<int>(m_subscribers.size()); }
  int GetPublisherLinkCount() const { return static_cast<int>(m_links.size()); }
  int16_t GetAverageCost(uint32_t bits);
  void SetInterestMask(uint32_t mask) { m_interest = mask; }
  uint32_t GetInterestMask() const { return m_interest; }
  ps5SubscriberLink *AddSubscriber(ps5Subscriber *session, uint32_t bits);
  bool RemoveSubscriber(ps5Subscriber *session);
  ps5SubscriberLink *FindSubscriberLink(const ps5Subscriber *session) const;
  ps5PublisherLink *AddPublisherLink(ps5Publisher *publisher, uint32_t bits, int group);
  void RemovePublisherLink(ps5Publisher *publisher);
  ps5PublisherLink *FindPublisherLink(const ps5Publisher *publisher) const;
  void RequestPublisherBits(ps5Publisher *publisher, uint32_t bits);
  uint32_t RecomputeInterest();
  bool ResupplyBits(uint32_t bits);
  void OnSubscriberChange(ps5Subscriber *session);
  // The name of the first supplying publisher whose link holds all the bits.
  bool GetSupplierName(uint32_t bits, std::string &out) const;
  bool HasQuery(const std::string &id) const;
  bool AddQuery(std::string &id);
  void RemoveQuery(std::string &id);
  size_t GetQueryCount() const { return m_queries.size(); }
  bool HasSuffix() const { return m_suffix; }
  bool HasTVSuffix() const { return m_tvSuffix; }
  bool HasMSuffix() const { return m_mSuffix; }
  const std::vector<std::unique_ptr<ps5SubscriberLink>> &SubscriberLinks() const { return m_subscribers; }
  const std::vector<std::unique_ptr<ps5PublisherLink>> &Links() const { return m_links; }
  uint32_t GetSentCount() const { return m_sentCount; }

private:
  void ReleaseDropped(uint32_t dropped);
  void AssureGroup(uint32_t bits, int group);

  ps5Manager *m_manager;
  CTarv5Data *m_data;
  std::string m_name;
  uint32_t m_interest = 0;
  std::vector<std::unique_ptr<ps5SubscriberLink>> m_subscribers;
  std::vector<std::unique_ptr<ps5PublisherLink>> m_links;
  uint32_t m_sentCount = 0;
  uint64_t m_sentBytes = 0;
  uint32_t m_updateCount = 0;
  bool m_suffix = false;
  bool m_tvSuffix = false;
  bool m_mSuffix = false;
  bool m_isProbe = false;
  std::set<std::string> m_queries;
};

} // namespace dov
