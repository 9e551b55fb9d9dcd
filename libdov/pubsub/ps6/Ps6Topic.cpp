#include "libdov/pubsub/ps6/Ps6Topic.h"

#include <map>
#include <strings.h>

#include "libdov/pubsub/ps6/Ps6Manager.h"
#include "libdov/pubsub/ps6/Ps6Publisher.h"
#include "platform/core/Clock.h"

namespace dov {

namespace {
constexpr int16_t kKeepCeiling = 198;
constexpr int16_t kMoveMargin = 30;
} // namespace

ps6TopicImpl::ps6TopicImpl(ps6Manager *manager, CTarv6Data *data)
    : m_manager(manager), m_data(data), m_name(data->GetName()) {
  m_isProbe = strcasecmp(m_name.c_str(), kTarv6ProbeTopic) == 0;
  m_lastUpdateTime = plat::GetTickCount64();
}

ps6TopicImpl::~ps6TopicImpl() {
  for (auto &link : m_links)
    if (link->publisher)
      link->publisher->ForgetLink(link.get());
  m_links.clear();
}

Tarv6ApplyResult ps6TopicImpl::Update(std::string_view payload) {
  const uint32_t number = m_data->Counter().Next();
  const Tarv6ApplyResult result = m_data->Apply(payload, number);
  ++m_updateCount;
  m_updatedBytes += payload.size();
  m_manager->CountTopicUpdate(this, payload.size());
  if (result.ok)
    OnUpdate();
  return result;
}

void ps6TopicImpl::OnUpdate() {
  m_lastUpdateTime = plat::GetTickCount64();
  // The probe counts one cycle per subscription; nothing subscribes
  // downstream, so the count starts over at every update.
  if (m_isProbe)
    m_manager->ResetCycleCount();
  m_manager->OnTopicData(this);
}

uint32_t ps6TopicImpl::GetChanges(std::string &out, uint32_t since, uint32_t selection, std::string *list_image) {
  return m_data->GetChanges(out, since, selection, list_image);
}

void ps6TopicImpl::ReassureSupply() {
  if (m_interest != 0)
    AssureDataSupply(m_interest);
}

bool ps6TopicImpl::ReassureMask(uint32_t mask) {
  mask &= m_interest;
  if (mask == 0)
    return false;
  AssureDataSupply(mask);
  return true;
}

void ps6TopicImpl::WithdrawAllLinks() {
  std::vector<ps6PublisherLink *> links;
  for (auto &link : m_links)
    links.push_back(link.get());
  for (ps6PublisherLink *link : links) {
    if (!link->publisher)
      continue;
    link->publisher->UnsubscribeAll(link);
    link->subscribed = 0;
  }
  m_interest = 0;
}

int16_t ps6TopicImpl::AverageCost(uint32_t mask) {
  int sum = 0;
  int n = 0;
  for (auto &link : m_links) {
    if (!(link->subscribed & mask) || !link->publisher)
      continue;
    sum += link->publisher->GetCost(&m_name, mask);
    ++n;
  }
  return static_cast<int16_t>(n ? sum / n : 0);
}

ps6PublisherLink *ps6TopicImpl::AddPublisherLink(ps6Publisher *publisher, uint32_t mask) {
  if (ps6PublisherLink *link = FindPublisherLink(publisher)) {
    link->pending_subscribe |= mask;
    if (link->subscribed & ~mask)
      link->flags |= kTarv6LinkQueued;
    return link;
  }
  auto owned = std::make_unique<ps6PublisherLink>();
  owned->publisher = publisher;
  owned->topic = this;
  owned->pending_subscribe = mask;
  owned->request_time = plat::GetSystemTimeAsFileTime();
  ps6PublisherLink *link = owned.get();
  m_links.push_back(std::move(owned));
  publisher->AddLink(link);
  return link;
}

void ps6TopicImpl::RemovePublisherLink(ps6Publisher *publisher) {
  for (auto it = m_links.begin(); it != m_links.end();) {
    if ((*it)->publisher != publisher) {
      ++it;
      continue;
    }
    if (publisher)
      publisher->ForgetLink(it->get());
    it = m_links.erase(it);
  }
}

ps6PublisherLink *ps6TopicImpl::FindPublisherLink(const ps6Publisher *publisher) const {
  for (const auto &link : m_links)
    if (link->publisher == publisher)
      return link.get();
  return nullptr;
}

void ps6TopicImpl::AssureDataSupply(uint32_t mask) {
  m_interest |= mask;
  struct Candidate {
    ps6Publisher *publisher = nullptr;
    int16_t cost = 0;
  };
  std::array<Candidate, 32> candidates{};
  for (int b = 0; b < 32; ++b) {
    const uint32_t bit = 1u << b;
    if (!(mask & bit))
      continue;
    ps6Manager::Supplier &entry = m_manager->DefaultSupplier(b);
    if (entry.publisher) {
      candidates[static_cast<size_t>(b)] = {entry.publisher, entry.cost};
      continue;
    }
    if (ps6Publisher *p = m_manager->SelectPublisher(nullptr, bit)) {
      const int16_t cost = p->GetCost(nullptr, bit);
      if (cost < kTarv6CostUnusable) {
        entry = {p, cost};
        candidates[static_cast<size_t>(b)] = {p, cost};
      }
    }
  }
  uint32_t supplied = 0;
  std::map<ps6Publisher *, std::pair<uint32_t, ps6PublisherLink *>> release;
  for (auto &link : m_links) {
    if (!link->active || !(link->subscribed & mask))
      continue;
    for (int b = 0; b < 32; ++b) {
      const uint32_t bit = 1u << b;
      if (!(link->subscribed & mask & bit))
        continue;
      const Candidate &c = candidates[static_cast<size_t>(b)];
      const int16_t own = link->costs[static_cast<size_t>(b)];
      const bool other = c.publisher && c.publisher != link->publisher;
      const bool keep =
          c.publisher && own < kTarv6CostUnusable && !(other && own > kKeepCeiling && own - c.cost > kMoveMargin);
      if (keep) {
        supplied |= bit;
      } else {
        auto &r = release[link->publisher];
        r.first |= bit;
        r.second = link.get();
      }
    }
  }
  for (auto &[publisher, what] : release)
    if (publisher)
      publisher->Unsubscribe(what.second, what.first);
  if ((mask & ~supplied) == 0)
    return;
  std::map<ps6Publisher *, uint32_t> supply;
  std::vector<ps6Publisher *> order;
  for (int b = 0; b < 32; ++b) {
    const uint32_t bit = 1u << b;
    if (!(mask & bit) || (supplied & bit))
      continue;
    const Candidate &c = candidates[static_cast<size_t>(b)];
    if (!c.publisher)
      continue;
    if (!supply.count(c.publisher))
      order.push_back(c.publisher);
    supply[c.publisher] |= bit;
  }
  for (ps6Publisher *p : order) {
    const uint32_t bits = supply[p];
    const int16_t cost = p->GetCost(nullptr, bits);
    if (cost >= kTarv6CostUnusable)
      continue;
    ps6PublisherLink *link = AddPublisherLink(p, bits);
    link->subscribed |= bits;
    for (int b = 0; b < 32; ++b)
      if (bits & (1u << b))
        link->costs[static_cast<size_t>(b)] = cost;
    p->Subscribe(link);
  }
}

} // namespace dov
