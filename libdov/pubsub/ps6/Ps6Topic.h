#pragma once
// One topic of the credit-limit server link (an account, the clock): the
// record the owner supplies and one link per session that supplies some of
// its interest bits. There are no downstream subscriptions. AssureDataSupply
// keeps each bit with its current session unless that one became unusable
// (cost 800 or more) or another is cheaper by more than 30 while the current
// cost is above 198; bits without a supplier go to the cheapest.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/pubsub/ps6/Ps6Types.h"
#include "libdov/pubsub/ps6/Tarv6Data.h"

namespace dov {

class ps6TopicImpl {
public:
  ps6TopicImpl(ps6Manager *manager, CTarv6Data *data);
  ~ps6TopicImpl();
  ps6TopicImpl(const ps6TopicImpl &) = delete;
  ps6TopicImpl &operator=(const ps6TopicImpl &) = delete;

  const std::string &GetName() const { return m_name; }
  CTarv6Data *GetData() const { return m_data; }
  bool IsProbe() const { return m_isProbe; }

  // Applies one payload (what follows the topic name) under the record
  // family's next update number, then tells the owner. A malformed payload
  // changes nothing and is not announced.
  Tarv6ApplyResult Update(std::string_view payload);
  // Tells the manager (and so the owner) that the record changed.
  void OnUpdate();
  uint32_t GetChanges(std::string &out, uint32_t since, uint32_t selection, std::string *list_image);

  void AssureDataSupply(uint32_t mask);
  void ReassureSupply();
  // Asks again for the bits of mask that the topic wants; false when none.
  bool ReassureMask(uint32_t mask);
  void WithdrawAllLinks();
  // The average cost of the sessions supplying some of the bits; 0 when none.
  int16_t AverageCost(uint32_t mask);

  ps6PublisherLink *AddPublisherLink(ps6Publisher *publisher, uint32_t mask);
  // Removes and deletes every link of the session.
  void RemovePublisherLink(ps6Publisher *publisher);
  ps6PublisherLink *FindPublisherLink(const ps6Publisher *publisher) const;
  int GetPublisherLinkCount() const { return static_cast<int>(m_links.size()); }
  const std::vector<std::unique_ptr<ps6PublisherLink>> &Links() const { return m_links; }

  uint32_t GetInterestMask() const { return m_interest; }
  void SetInterestMask(uint32_t mask) { m_interest = mask; }
  uint32_t GetUpdateCount() const { return m_updateCount; }
  uint64_t GetLastUpdateTime() const { return m_lastUpdateTime; }
  // Every subscriber is sent its whole image again (nothing subscribes
  // downstream here, so only the flag is kept).
  void ResendAll(bool flag) { m_resendAll = flag; }

private:
  ps6Manager *m_manager;
  CTarv6Data *m_data;
  std::string m_name;
  bool m_isProbe = false;
  bool m_resendAll = false;
  uint32_t m_interest = 0;
  std::vector<std::unique_ptr<ps6PublisherLink>> m_links;
  uint32_t m_updateCount = 0;
  uint64_t m_updatedBytes = 0;
  uint64_t m_lastUpdateTime = 0;
};

} // namespace dov
