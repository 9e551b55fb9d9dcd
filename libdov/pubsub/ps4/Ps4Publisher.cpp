#include "libdov/pubsub/ps4/Ps4Publisher.h"

#include <algorithm>
#include <cstdlib>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/PublisherCosts.h"
#include "libdov/pubsub/common/ServingSessionImpl.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/pubsub/ps4/Ps4Manager.h"
#include "libdov/pubsub/ps4/Ps4Topic.h"
#include "libdov/pubsub/ps4/Ps4Wire.h"
#include "libdov/session/QelIdUserInfo.h"
#include "platform/core/Clock.h"

namespace dov {

template class ServingPublisherSession<ps4PublisherTraits>;

namespace {

constexpr const char *kPs4PublisherSource = "Shared\\DovCPlusPlus\\PubSub4";
constexpr int kCountCacheSeconds = 16;
constexpr uint32_t kPleaseSend = 1;
constexpr uint32_t kBit31 = 0x80000000u;

int64_t NowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

} // namespace

ps4Publisher::ps4Publisher(ps4Manager_base *manager, ps4ExternalFeed *feed)
    : ServingPublisherSession(feed), m_manager(manager) {
  m_countTime = m_lastSend;
}

ps4Publisher::~ps4Publisher() {
  m_queue.clear();
  const std::vector<ps4PublisherLink *> links(m_links.begin(), m_links.end());
  for (ps4PublisherLink *link : links)
    if (link->topic)
      link->topic->RemovePublisherLink(this);
  m_links.clear();
}

void ps4Publisher::SetLogonTexts(const std::string &branch, const std::string &user_text) {
  m_branch = branch;
  m_userText = user_text;
}

// ---- requests ----------------------------------------------------------------------

void ps4Publisher::ForgetLink(ps4PublisherLink *link) {
  m_links.erase(link);
  std::replace(m_queue.begin(), m_queue.end(), link, static_cast<ps4PublisherLink *>(nullptr));
}

void ps4Publisher::Post() {
  uint32_t expected = 0;
  if (!m_posted.compare_exchange_strong(expected, 1))
    return;
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop || !GetWindow() || !loop->PostMessage(GetWindow(), kUserMessage, kPleaseSend, 0)) {
    BugOutLog(2, kPs4PublisherSource, __LINE__, "%s", "ps4Publisher::Post: NotifyApp returned FALSE!");
    m_posted.store(0);
  }
}

void ps4Publisher::QueueLink(ps4PublisherLink *link) {
  m_queue.push_back(link);
  Post();
  if (m_queue.size() > kDrainAbove)
    SendPendingRequests(false);
}

int ps4Publisher::Subscribe(ps4PublisherLink *link) {
  if (m_feed) {
    if (m_feed->GetState() == kTarv4Connected && link->topic && link->pending_subscribe &&
        m_feed->Subscribe(link->topic->GetName(), link->pending_subscribe)) {
      link->subscribed |= link->pending_subscribe;
      link->pending_subscribe = 0;
    }
  } else if (IsConnected()) {
    if (link->flags & kLinkUnsubscribePending)
      SendPendingRequests(true);
    link->flags |= kLinkQueued | kLinkSubscribePending;
    QueueLink(link);
  }
  link->active = true;
  return 0;
}

int ps4Publisher::Unsubscribe(ps4PublisherLink *link, uint32_t bits) {
  if (!m_feed && IsConnected() && (link->flags & kLinkSubscribePending))
    SendPendingRequests(true);
  link->pending_unsubscribe |= bits & link->subscribed;
  if (link->pending_unsubscribe == 0)
    return -1;
  if (m_feed) {
    const uint32_t gone = link->pending_unsubscribe;
    pubcost::SetCosts(link->costs, gone, 0);
    link->subscribed &= ~gone;
    link->pending_unsubscribe = 0;
    if (link->topic && m_feed->Unsubscribe(link->topic->GetName(), gone))
      link->active = false;
    return 0;
  }
  link->flags |= kLinkUnsubscribePending;
  ps4Topic *topic = link->topic;
  if (link->active && topic) {
    topic->GetData()->ClearUnsupplied(topic->GetInterestMask() & ~link->pending_unsubscribe);
    topic->OnUpdate();
  }
  const uint32_t zeroed = link->pending_unsubscribe ? link->pending_unsubscribe : link->subscribed;
  pubcost::SetCosts(link->costs, zeroed, 0);
  if (IsConnected()) {
    link->flags |= kLinkQueued;
    QueueLink(link);
  }
  if ((link->subscribed & ~link->pending_unsubscribe) == 0)
    link->active = false;
  return 0;
}

int ps4Publisher::UnsubscribeAll(ps4PublisherLink *link) {
  if (m_feed) {
    const uint32_t gone = link->subscribed;
    if (link->topic && gone)
      m_feed->Unsubscribe(link->topic->GetName(), gone);
    link->subscribed = 0;
    link->active = false;
    return 0;
  }
  return Unsubscribe(link, link->subscribed);
}

void ps4Publisher::SendPendingRequests(bool all) {
  size_t done = 0;
  while (!m_queue.empty()) {
    if (!all && done >= kBatch) {
      Post();
      return;
    }
    ps4PublisherLink *link = m_queue.front();
    m_queue.pop_front();
    ++done;
    if (!link || !link->topic)
      continue;
    link->flags &= static_cast<uint16_t>(~kLinkQueued);
    const std::string &name = link->topic->GetName();
    if (link->flags & kLinkSubscribePending) {
      link->flags &= static_cast<uint16_t>(~kLinkSubscribePending);
      if (link->pending_subscribe) {
        link->last_request = kLinkSubscribeSent;
        link->request_time = plat::GetSystemTimeAsFileTime();
        const std::string message = ps4wire::MakeTopicRequest(ps4wire::kSubscribe, name, link->pending_subscribe);
        Send(message);
        m_manager->CountSent(this, message.size());
        link->subscribed |= link->pending_subscribe;
        link->pending_subscribe = 0;
      }
    }
    if (link->flags & kLinkUnsubscribePending) {
      link->flags &= static_cast<uint16_t>(~kLinkUnsubscribePending);
      if (link->pending_unsubscribe) {
        link->last_request = kLinkUnsubscribeSent;
        link->request_time = plat::GetSystemTimeAsFileTime();
        link->subscribed &= ~link->pending_unsubscribe;
        const std::string message = ps4wire::MakeTopicRequest(ps4wire::kUnsubscribe, name, link->pending_unsubscribe);
        Send(message);
        m_manager->CountSent(this, message.size());
        link->pending_unsubscribe = 0;
      }
    }
  }
}

void ps4Publisher::OnUserMessage(plat::WParam wparam, plat::LParam) {
  if (wparam != kPleaseSend)
    return;
  uint32_t expected = 1;
  m_posted.compare_exchange_strong(expected, 0);
  try {
    SendPendingRequests(false);
  } catch (...) {
    BugOutLog(1, kPs4PublisherSource, __LINE__, "ps4Publisher[%s]::OnPostedNotification() failed; the session goes on",
              NameText());
  }
}

// ---- costs ------------------------------------------------------------------------------

int16_t ps4Publisher::GetCost(const std::string *name, uint32_t mask) {
  return pubcost::LinkCost(*m_manager, this, m_feed, m_costs, name, mask, kTarv4CostNone);
}

void ps4Publisher::OnCostMessage(const std::string &name, uint32_t bits, int16_t cost) {
  if (bits == 0 || name.empty())
    return;
  if (name == kTarv4AllTopics) {
    pubcost::ApplyAllTopicsCost(*m_manager, static_cast<ps4Publisher *>(nullptr), m_costs, bits, cost);
    return;
  }
  ps4Topic *topic = m_manager->GetTopic(name);
  if (!topic)
    return;
  ps4PublisherLink *link = topic->FindPublisherLink(this);
  if (!link)
    link = topic->AddPublisherLink(this, bits);
  link->subscribed |= bits;
  pubcost::SetCosts(link->costs, bits, cost);
  topic->AssureDataSupplyFor(bits);
  m_manager->SendTopicCost(name, bits, m_manager->GetBestCost(bits, &topic->GetName()));
}

int ps4Publisher::GetActiveSubscriptionCount() {
  if (m_feed)
    return m_feed->GetActiveSubscriptionCount();
  const int64_t now = NowSeconds();
  if (std::llabs(now - m_countTime) < kCountCacheSeconds)
    return m_cachedCount;
  m_countTime = now;
  m_cachedCount = static_cast<int>(std::count_if(m_links.begin(), m_links.end(), [](auto *l) { return l->active; }));
  return m_cachedCount;
}

// ---- state and timer --------------------------------------------------------------------------

void ps4Publisher::OnLost() {
  uint32_t collected = 0;
  for (int b = 0; b < 32; ++b) {
    int16_t &c = m_costs[static_cast<size_t>(b)];
    if (c < kTarv4CostUnusable) {
      c = kTarv4CostUnusable;
      collected |= 1u << b;
    }
  }
  if (collected)
    collected |= kBit31;
  m_manager->ForgetSupplier(this, 0xFFFFFFFFu);
  m_manager->BroadcastCost(collected);
  const std::vector<ps4PublisherLink *> links(m_links.begin(), m_links.end());
  for (ps4PublisherLink *link : links) {
    ps4Topic *topic = link->topic;
    if (!topic)
      continue;
    if (link->active) {
      const uint32_t held = link->subscribed;
      topic->GetData()->ClearUnsupplied(topic->GetInterestMask() & ~held);
      topic->OnUpdate();
      UnsubscribeAll(link);
      if (topic->IsProbe())
        m_manager->ResetLatencyProbe();
      link->costs.fill(0);
      link->flags = 0;
      link->subscribed = link->pending_subscribe = link->pending_unsubscribe = 0;
      link->active = false;
      if (held)
        topic->AssureDataSupply(held);
    } else {
      pubcost::SetCosts(link->costs, link->subscribed, 0);
      link->flags = 0;
    }
  }
  m_letterMask = 0;
  m_overrides.clear();
}

void ps4Publisher::OnStateChange(int new_state) {
  BugOutLog(3, kPs4PublisherSource, __LINE__, "ps4Publisher[%s]::OnStateChange(%s)", NameText(),
            GetStateName(new_state).c_str());
  if (new_state == Connected) {
    m_wentDown = false;
    m_hasClosed = false;
    StartLogon();
  } else {
    m_queue.clear();
    if (m_previousState == Connected)
      OnLost();
    EndLogon();
    if (new_state == Closed || new_state == Failed)
      m_hasClosed = true;
  }
  m_manager->OnPublisherStateChange(this);
  if (new_state == Connected)
    SendPendingRequests(false);
  m_previousState = new_state;
  if (new_state != Connected)
    m_wentDown = true;
}

void ps4Publisher::OnSessionTimer(int) {
  const int64_t now = NowSeconds();
  if (TickWhileDown(now))
    return;
  if (!m_feed && std::llabs(now - m_lastSend) > kHeartbeatSeconds) {
    Send(std::string(1, static_cast<char>(ps4wire::kHeartbeat)));
    ++m_heartbeatsSent;
  }
}

// ---- logon ------------------------------------------------------------------------------

bool ps4Publisher::ScrambleLogonBlock(std::string_view block, std::string &scrambled) {
  return m_manager->ScrambleLogonBlock(block, ps4wire::kScrambledBlockSize, scrambled);
}

std::string ps4Publisher::LogonIdentity(bool response) const {
  const std::string &app = m_manager->GetApplicationName();
  std::string identity;
  QelID::MakeLogonIdText(app.empty() ? "Tarv4Client" : app.c_str(), m_userText.c_str(), identity,
                         (response ? ps4wire::kMaxResponseIdentity : ps4wire::kMaxIdentityText) + 1, nullptr,
                         m_branch.empty() ? nullptr : m_branch.c_str());
  return identity;
}

void ps4Publisher::AfterLogon(bool) { SendClientVersion(); }

void ps4Publisher::FlushPendingUpstream() { m_manager->FlushPendingUpstream(this); }

void ps4Publisher::OnAccessData(std::string_view data, int version) { m_manager->OnAccessData(data, version, this); }

void ps4Publisher::SendClientVersion() {
  std::string message;
  AppendByte(message, ps4wire::kClientVersion);
  AppendInt32(message, 2);
  Send(message);
  BugOutLog(2, kPs4PublisherSource, __LINE__, "ps4Publisher[%s]::SendClientVersion() Client Version 2", NameText());
}

// ---- receiving --------------------------------------------------------------------------------

void ps4Publisher::OnReceive(const char *bytes, size_t length) {
  m_manager->CountReceived(this, length);
  ReceiveMessage(std::string_view(bytes, length));
}

void ps4Publisher::OnTopicData(std::string_view message) {
  ps4wire::Reader reader(message, 1);
  std::string_view name;
  const auto r = reader.ReadCountedView(name);
  if (r == ps4wire::Reader::kMalformed)
    return Malformed(ps4wire::kTopicData, reader.Position());
  if (r != ps4wire::Reader::kOk || reader.Remaining() == 0)
    return;
  if (name.size() > ps4wire::kMaxTopicName) {
    BugOutLog(1, kPs4PublisherSource, __LINE__, "ps4Publisher[%s]::OnReceive() topic name of %lu bytes dropped",
              NameText(), static_cast<unsigned long>(name.size()));
    return;
  }
  m_lastDataTime = plat::GetSystemTimeAsFileTime();
  ps4Topic *topic = m_manager->GetTopic(name);
  if (!topic)
    return;
  size_t bad = 0;
  const size_t start = reader.Position();
  if (!topic->Update(reader.Rest(), bad))
    Malformed(ps4wire::kTopicData, start + bad);
}

void ps4Publisher::OnGenerationMessage(uint8_t type, std::string_view message) {
  ps4wire::Reader reader(message, 1);
  std::string text;
  switch (type) {
  case ps4wire::kLetterMask:
  case ps4wire::kStockRange:
  case ps4wire::kOptionRange:
  case ps4wire::kOverrideSymbols:
    return OnRouting(type, message);
  case ps4wire::kEntitlements: {
    BugOutLog(3, kPs4PublisherSource, __LINE__, "ps4Publisher[%s]::OnReceive() Trader Quote Entitlements version 2",
              NameText());
    const auto r = reader.ReadCounted(text);
    if (r == ps4wire::Reader::kMalformed)
      return Malformed(type, reader.Position());
    std::string plain;
    if (r == ps4wire::Reader::kOk && m_loggedOn && Decipher(text, plain)) {
      m_manager->QuoteEntitlements().SetTraderQuoteEntitlements(plain);
      m_manager->QuoteEntitlements().PublishTraderQuoteEntitlements();
    }
    v2logon::Wipe(plain);
    return;
  }
  default:
    return;
  }
}

void ps4Publisher::OnRouting(uint8_t type, std::string_view message) {
  ps4wire::Reader reader(message, 1);
  if (type == ps4wire::kLetterMask) {
    if (!m_manager->IsFeedRoutingMode())
      return;
    uint32_t mask = 0;
    reader.ReadU32(mask);
    const bool changed = mask != m_letterMask;
    m_letterMask = mask;
    if (changed) {
      m_manager->AssureDataSupply();
      BugOutLog(3, kPs4PublisherSource, __LINE__,
                "ps4Publisher[%s]::OnReceive() Symbol mask set to 0x%X mask update AssureDataSupply", NameText(), mask);
    } else {
      BugOutLog(3, kPs4PublisherSource, __LINE__, "ps4Publisher[%s]::OnReceive() Symbol mask set to 0x%X", NameText(),
                mask);
    }
    return;
  }
  if (type == ps4wire::kStockRange || type == ps4wire::kOptionRange) {
    if (type == ps4wire::kStockRange && !m_manager->IsFeedRoutingMode())
      return;
    uint32_t index = 0, begin = 0, end = 0;
    uint16_t begin16 = 0, end16 = 0;
    const bool fixed = type == ps4wire::kStockRange
                           ? reader.ReadU32(index) && reader.ReadU16(begin16) && reader.ReadU16(end16)
                           : reader.ReadU32(index) && reader.ReadU32(begin) && reader.ReadU32(end);
    if (!fixed)
      return Malformed(type, reader.Position());
    std::string first, last;
    const auto r1 = reader.ReadCounted(first);
    const auto r2 = r1 == ps4wire::Reader::kMalformed ? r1 : reader.ReadCounted(last);
    if (r1 == ps4wire::Reader::kMalformed || r2 == ps4wire::Reader::kMalformed)
      return Malformed(type, reader.Position());
    if (first.size() > ps4wire::kMaxSymbol || last.size() > ps4wire::kMaxSymbol) {
      BugOutLog(1, kPs4PublisherSource, __LINE__, "ps4Publisher[%s]::OnReceive() msg type %u symbol too long, dropped",
                NameText(), static_cast<unsigned>(type));
      return;
    }
    const size_t held = type == ps4wire::kStockRange ? m_stockRanges.size() : m_optionRanges.size();
    const bool known =
        type == ps4wire::kStockRange ? m_stockRanges.count(index) != 0 : m_optionRanges.count(index) != 0;
    if (!known && held >= kMaxRanges) {
      BugOutLog(1, kPs4PublisherSource, __LINE__,
                "ps4Publisher[%s]::OnReceive() msg type %u index %lu beyond %lu ranges, dropped", NameText(),
                static_cast<unsigned>(type), static_cast<unsigned long>(index), static_cast<unsigned long>(kMaxRanges));
      return;
    }
    bool changed = false;
    if (type == ps4wire::kStockRange) {
      auto [it, added] = m_stockRanges.try_emplace(index, uint16_t{0xFFFF}, uint16_t{0});
      const auto before = it->second;
      it->second.first = std::min(it->second.first, begin16);
      it->second.second = std::max(it->second.second, end16);
      changed = added || before != it->second;
      if (changed) {
        m_manager->AssureDataSupply();
        BugOutLog(3, kPs4PublisherSource, __LINE__,
                  "ps4Publisher[%s]::OnReceive() Index %d Symbol begin code range set to 0x%X end code range set to "
                  "0x%X begin symbol '%s' end symbol '%s' symbol range update AssureDataSupply",
                  NameText(), static_cast<int>(index), it->second.first, it->second.second, first.c_str(),
                  last.c_str());
      }
      return;
    }
    auto [it, added] = m_optionRanges.try_emplace(index, 0xFFFFFFFFu, 0u);
    const auto before = it->second;
    it->second.first = std::min(it->second.first, begin);
    it->second.second = std::max(it->second.second, end);
    changed = added || before != it->second;
    if (changed) {
      m_manager->AssureDataSupply();
      if (!first.empty() && !last.empty())
        BugOutLog(3, kPs4PublisherSource, __LINE__,
                  "ps4Publisher[%s]::OnReceive() Index %d Symbol begin code range set to 0x%lX end code range set to "
                  "0x%lX begin symbol '%s' end symbol '%s' symbol range update AssureDataSupply",
                  NameText(), static_cast<int>(index), static_cast<unsigned long>(it->second.first),
                  static_cast<unsigned long>(it->second.second), first.c_str(), last.c_str());
      else
        BugOutLog(3, kPs4PublisherSource, __LINE__,
                  "ps4Publisher[%s]::OnReceive() Index %d Symbol begin code range set to 0x%lX end code range set to "
                  "0x%lX symbol range update AssureDataSupply",
                  NameText(), static_cast<int>(index), static_cast<unsigned long>(it->second.first),
                  static_cast<unsigned long>(it->second.second));
    }
    if (m_manager->IsFeedRoutingMode())
      m_manager->BroadcastSymbolRanges(this);
    return;
  }
  // Override symbols.
  uint8_t kind = 0;
  if (!reader.ReadU8(kind))
    return Malformed(type, reader.Position());
  if (kind == 1) {
    std::vector<std::string> symbols;
    std::string symbol;
    for (;;) {
      const auto r = reader.ReadCounted(symbol);
      if (r == ps4wire::Reader::kMalformed)
        return Malformed(type, reader.Position());
      if (r == ps4wire::Reader::kEnd)
        break;
      if (symbol.size() > ps4wire::kMaxSymbol) {
        BugOutLog(1, kPs4PublisherSource, __LINE__, "ps4Publisher[%s]::OnReceive() override symbol too long, dropped",
                  NameText());
        return;
      }
      symbols.push_back(symbol);
      if (reader.Remaining() == 0)
        break;
    }
    size_t added = 0;
    for (const std::string &s : symbols)
      if (m_overrides.insert(s).second) {
        ++added;
        BugOutLog(3, kPs4PublisherSource, __LINE__, "ps4Publisher[%s]::OnReceive() Symbol Override '%s'", NameText(),
                  s.c_str());
      }
    if (added) {
      m_manager->AssureDataSupply();
      BugOutLog(3, kPs4PublisherSource, __LINE__,
                "ps4Publisher[%s]::OnReceive() Override symbols AssureDataSupply - symbol count %lu", NameText(),
                static_cast<unsigned long>(m_overrides.size()));
    }
    if (m_manager->IsFeedRoutingMode())
      m_manager->BroadcastOverrideSymbols(this);
  } else if (kind == 2) {
    m_overrides.clear();
    m_manager->AssureDataSupply();
    BugOutLog(3, kPs4PublisherSource, __LINE__,
              "ps4Publisher[%s]::OnReceive() Clear all override symbols - AssureDataSupply", NameText());
    if (m_manager->IsFeedRoutingMode()) {
      m_manager->BroadcastSymbolRangeUpdate(255);
      m_manager->BroadcastOverrideSymbols(this);
    }
  }
}

} // namespace dov
