#include "libdov/pubsub/ps5/Ps5Publisher.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/PublisherCosts.h"
#include "libdov/pubsub/common/ServingSessionImpl.h"
#include "libdov/pubsub/common/ServingSupport.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/pubsub/ps5/Ps5Manager.h"
#include "libdov/pubsub/ps5/Ps5Topic.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "libdov/session/QelIdUserInfo.h"
#include "platform/core/Clock.h"

namespace dov {

template class ServingPublisherSession<ps5PublisherTraits>;

namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub5";
constexpr int kCountCacheSeconds = 16;
constexpr uint32_t kPleaseSend = 1;
constexpr uint32_t kBit31 = 0x80000000u;

int64_t NowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

bool IsQueryName(const std::string &name) { return name.find('|') != std::string::npos; }

} // namespace

ps5Publisher::ps5Publisher(ps5Manager *manager, ps5ExternalFeed *feed)
    : ServingPublisherSession(feed), manager_(manager) {
  count_time_ = last_send_;
}

ps5Publisher::~ps5Publisher() {
  queue_.clear();
  removal_.clear();
  const std::vector<ps5PublisherLink *> links(links_.begin(), links_.end());
  for (ps5PublisherLink *link : links)
    if (link->topic)
      link->topic->RemovePublisherLink(this);
  links_.clear();
}

int ps5Publisher::GetActiveSubscriptionCount() {
  const int64_t now = NowSeconds();
  if (!count_valid_ || std::llabs(now - count_time_) >= kCountCacheSeconds) {
    cached_count_ = static_cast<int>(std::count_if(links_.begin(), links_.end(), [](auto *l) { return l->active; }));
    count_time_ = now;
    count_valid_ = true;
  }
  return cached_count_;
}

int ps5Publisher::OnAcceptRequest(plat::Socket s) {
  BugOutLog(1, kSource, __LINE__, "OnAcceptRequest(%d) OnNewSession() returned NULL", static_cast<int>(s));
  return -1;
}

int ps5Publisher::OnAcceptRequestWithNewSocket(plat::Socket s, const plat::SockAddrIn &) {
  BugOutLog(1, kSource, __LINE__, "OnAcceptRequestWithNewSocket(%d) OnNewSession() returned NULL", static_cast<int>(s));
  return -1;
}

// ---- requests ----------------------------------------------------------------------------

void ps5Publisher::ForgetLink(ps5PublisherLink *link) {
  links_.erase(link);
  std::erase(queue_, link);
  std::erase(removal_, link);
}

void ps5Publisher::QueueLink(ps5PublisherLink *link) {
  if (std::find(queue_.begin(), queue_.end(), link) == queue_.end())
    queue_.push_back(link);
}

void ps5Publisher::ResetTopicData(ps5PublisherLink *link) {
  if (link->topic && link->topic->GetData())
    link->topic->GetData()->Reset();
}

void ps5Publisher::ZeroCosts(ps5PublisherLink *link, uint32_t bits) { pubcost::SetCosts(link->costs, bits, 0); }

int ps5Publisher::Subscribe(ps5PublisherLink *link) {
  if (feed_) {
    if (feed_->GetState() == kTarv5Connected && link->topic && link->pending_subscribe &&
        feed_->Subscribe(link->topic->GetName(), link->pending_subscribe))
      link->pending_subscribe = 0;
  } else if (IsConnected()) {
    link->flags |= kTarv5LinkQueued | kTarv5LinkSubscribePending;
    QueueLink(link);
    SendPendingRequests();
  }
  link->active = true;
  return 0;
}

int ps5Publisher::UnsubscribeAll(ps5PublisherLink *link) {
  link->pending_unsubscribe = link->subscribed;
  if (link->pending_unsubscribe == 0)
    return -1;
  const std::string name = link->topic ? link->topic->GetName() : std::string();
  if (feed_) {
    feed_->Unsubscribe(name, link->pending_unsubscribe);
    if (IsQueryName(name)) {
      removal_.push_back(link);
    } else {
      ZeroCosts(link, link->subscribed);
      link->subscribed = 0;
      link->pending_unsubscribe = 0;
      link->active = false;
    }
    return 0;
  }
  link->flags |= kTarv5LinkUnsubscribePending;
  if (link->active)
    ResetTopicData(link);
  ZeroCosts(link, link->subscribed);
  QueueLink(link);
  if (IsConnected())
    SendPendingRequests();
  link->active = false;
  return 0;
}

int ps5Publisher::Unsubscribe(ps5PublisherLink *link, uint32_t bits) {
  link->pending_unsubscribe |= bits & link->subscribed;
  if (link->pending_unsubscribe == 0)
    return -1;
  const std::string name = link->topic ? link->topic->GetName() : std::string();
  if (feed_) {
    const uint32_t pending = link->pending_unsubscribe;
    ZeroCosts(link, pending);
    link->subscribed &= ~pending;
    link->pending_unsubscribe = 0;
    if (!IsQueryName(name) || link->subscribed != 0) {
      if (feed_->Unsubscribe(name, pending) && link->subscribed == 0)
        link->active = false;
    } else {
      feed_->Unsubscribe(name, pending);
      removal_.push_back(link);
    }
    return 0;
  }
  link->flags |= kTarv5LinkUnsubscribePending;
  if (link->active)
    ResetTopicData(link);
  ZeroCosts(link, link->pending_unsubscribe ? link->pending_unsubscribe : link->subscribed);
  const bool none_left = (link->subscribed & ~link->pending_unsubscribe) == 0;
  QueueLink(link);
  if (IsConnected())
    SendPendingRequests();
  if (none_left)
    link->active = false;
  return 0;
}

void ps5Publisher::DropTopic(ps5PublisherLink *link) {
  if (!feed_) {
    UnsubscribeAll(link);
    link->subscribed = 0;
    return;
  }
  const std::string name = link->topic ? link->topic->GetName() : std::string();
  if (feed_->Drop(name)) {
    link->subscribed = 0;
    link->active = false;
    if (IsQueryName(name))
      removal_.push_back(link);
  }
}

void ps5Publisher::SendPendingRequests() {
  while (!queue_.empty()) {
    ps5PublisherLink *link = queue_.front();
    queue_.pop_front();
    if (!link || !link->topic)
      continue;
    const std::string &name = link->topic->GetName();
    link->flags &= static_cast<uint16_t>(~kTarv5LinkQueued);
    if (link->flags & kTarv5LinkSubscribePending) {
      link->flags &= static_cast<uint16_t>(~kTarv5LinkSubscribePending);
      if (link->pending_subscribe) {
        link->last_request = kTarv5SubscribeSent;
        link->request_time = plat::GetSystemTimeAsFileTime();
        const std::string message = ps5wire::MakeTopicRequest(ps5wire::kSubscribe, name, link->pending_subscribe);
        Send(message);
        manager_->CountSent(this, message.size());
        link->pending_subscribe = 0;
      }
    }
    if (link->flags & kTarv5LinkUnsubscribePending) {
      link->flags &= static_cast<uint16_t>(~kTarv5LinkUnsubscribePending);
      if (link->pending_unsubscribe) {
        link->last_request = kTarv5UnsubscribeSent;
        link->request_time = plat::GetSystemTimeAsFileTime();
        link->subscribed &= ~link->pending_unsubscribe;
        const std::string message = ps5wire::MakeTopicRequest(ps5wire::kUnsubscribe, name, link->pending_unsubscribe);
        Send(message);
        manager_->CountSent(this, message.size());
        link->pending_unsubscribe = 0;
        if (IsQueryName(name) && std::find(removal_.begin(), removal_.end(), link) == removal_.end())
          removal_.push_back(link);
      }
    }
  }
}

void ps5Publisher::OnUserMessage(plat::WParam wparam, plat::LParam) {
  if (wparam != kPleaseSend)
    return;
  try {
    SendPendingRequests();
  } catch (...) {
    BugOutLog(1, kSource, __LINE__, "ps5Publisher[%s]::OnPostedNotification() failed; the session goes on", NameText());
  }
}

// ---- costs ------------------------------------------------------------------------------

int16_t ps5Publisher::GetCost(const std::string *name, uint32_t mask) {
  return pubcost::LinkCost(*manager_, this, feed_, costs_, name, mask, kTarv5CostNone);
}

void ps5Publisher::OnCostMessage(const std::string &name, uint32_t bits, int16_t cost) {
  if (bits == 0 || name.empty())
    return;
  if (name == kTarv5AllTopics) {
    pubcost::ApplyAllTopicsCost(*manager_, this, costs_, bits, cost);
    return;
  }
  ps5TopicImpl *topic = manager_->FindTopic(name);
  if (!topic)
    return;
  ps5PublisherLink *link = topic->FindPublisherLink(this);
  if (!link)
    return;
  link->subscribed |= bits;
  pubcost::SetCosts(link->costs, bits, cost);
  topic->ResupplyBits(bits);
  manager_->SendTopicCost(name, bits, manager_->GetBestCost(bits, &name));
}

// ---- state --------------------------------------------------------------------------------

void ps5Publisher::OnLost() {
  uint32_t collected = kBit31;
  for (int b = 0; b < 32; ++b)
    if (costs_[static_cast<size_t>(b)] < kTarv5CostUnusable) {
      costs_[static_cast<size_t>(b)] = kTarv5CostUnusable;
      collected |= 1u << b;
    }
  manager_->ForgetSupplier(this, 0xFFFFFFFFu);
  manager_->BroadcastCost(collected);
  const std::vector<ps5PublisherLink *> links(links_.begin(), links_.end());
  for (ps5PublisherLink *link : links) {
    if (links_.count(link) == 0)
      continue;
    if (link->active) {
      const uint32_t former = link->subscribed;
      ResetTopicData(link);
      UnsubscribeAll(link);
      ZeroCosts(link, former);
      link->flags = 0;
      link->subscribed = link->pending_subscribe = link->pending_unsubscribe = 0;
      if (link->topic)
        link->topic->ResupplyBits(former);
    } else {
      ZeroCosts(link, link->subscribed);
      link->flags = 0;
    }
  }
  queue_.clear();
  letter_mask_ = 0;
}

void ps5Publisher::OnStateChange(int new_state) {
  if (new_state == Connected) {
    closed_by_manager_ = false;
    went_down_ = false;
    reopen_pending_ = false;
    last_send_ = NowSeconds();
    ziru_version_ = 0;
    logged_on_ = false;
    key_ready_ = false;
    sent_version1_ = false;
    // A fresh session key for every connection.
    cipher_ready_ = cipher_.Init(false);
    cipher_.SetInstanceName(NameText());
    Logon(true);
  } else {
    queue_.clear();
    if (previous_state_ == Connected)
      OnLost();
    logged_on_ = false;
    key_ready_ = false;
  }
  manager_->OnPublisherStateChange(this);
  if (new_state == Connected)
    SendPendingRequests();
  previous_state_ = new_state;
  if (new_state != Connected)
    went_down_ = true;
}

void ps5Publisher::OnSessionTimer(int) {
  const int64_t now = NowSeconds();
  if (!IsConnectedForSupply()) {
    last_send_ = now;
    if (reopen_pending_ && !closed_by_manager_ && GetState() != ConnectRetryWait && now >= reopen_at_) {
      reopen_pending_ = false;
      SetRetryDelay(kReconnectSeconds);
      OpenSession(nullptr, 0);
    }
  } else if (!feed_ && std::llabs(now - last_send_) >= kHeartbeatSeconds) {
    Send(std::string(1, static_cast<char>(ps5wire::kHeartbeat)));
  }
  RemoveQueryTopics();
}

void ps5Publisher::RemoveQueryTopics() {
  if (removing_)
    return;
  removing_ = true;
  while (!removal_.empty()) {
    ps5PublisherLink *link = removal_.front();
    removal_.pop_front();
    if (links_.count(link) == 0 || !link->topic)
      continue;
    const std::string name = link->topic->GetName();
    links_.erase(link);
    // The manager deletes the topic (and with it its links) and tells the
    // owner the record may go.
    manager_->RemoveTopic(name);
  }
  removing_ = false;
}

// ---- logon ------------------------------------------------------------------------------

std::string ps5Publisher::IdentityText() const {
  std::string identity;
  QelID::MakeLogonIdText(ps5wire::kApplicationName, user_.c_str(), identity, ps5wire::kMaxIdentityText + 1, nullptr,
                         nullptr);
  return identity;
}

bool ps5Publisher::Logon(bool version2) {
  BugOutLog(3, kSource, __LINE__, "ps5Publisher[%s]::Logon(bZIRU_Version2=%s)", NameText(),
            version2 ? "true" : "false");
  ziru_version_ = 0;
  cipher_.SetInstanceName(NameText());
  const bool use_v2 = version2 && cipher_ready_ && !cipher_.HasFailed() && !key_wrap_failed_;
  if (!use_v2 && !AllowQsspVersion1Logon()) {
    BugOutLog(1, kSource, __LINE__, "ps5Publisher[%s]::Logon() unencrypted logon not allowed, closing", NameText());
    CloseAndRetry();
    return false;
  }
  // The encrypted logon proves the password by the challenge: its block
  // carries none.
  std::string block = logonwire::MakeCredentialBlock(user_, use_v2 ? std::string_view() : std::string_view(password_));
  std::string scrambled;
  const bool ok = manager_->ScrambleLogonBlock(block, logonwire::kScrambledBlockSize, scrambled);
  v2logon::Wipe(block);
  std::string message;
  if (ok)
    message = logonwire::BuildLogonMessage(scrambled, IdentityText(), use_v2, ps5wire::kMaxIdentityText);
  v2logon::Wipe(scrambled);
  if (message.empty()) {
    BugOutLog(1, kSource, __LINE__, "ps5Publisher[%s]::Logon() logon message not built, not sent", NameText());
  } else {
    Send(message);
    v2logon::Wipe(message);
    if (use_v2) {
      BugOutLog(3, kSource, __LINE__, "ps5Publisher[%s]::Logon(bZIRU_Version2=%s) Sent Logon via ZIRU Version 2",
                NameText(), version2 ? "true" : "false");
    } else {
      sent_version1_ = true;
      logged_on_ = true;
      BugOutLog(3, kSource, __LINE__, "ps5Publisher[%s]::Logon(bZIRU_Version2=%s) Sent Logon via ZIRU Version 1",
                NameText(), version2 ? "true" : "false");
    }
  }
  // An encrypted logon asks for costs once it has completed: a server acts
  // on nothing that comes before.
  if (!use_v2) {
    SendCostQueries(ps5wire::kCostQueryV1);
    manager_->FlushPendingUpstream(this);
  }
  last_send_ = NowSeconds();
  return !message.empty();
}

void ps5Publisher::OnPublicKey(std::string_view payload) {
  BugOutLog(3, kSource, __LINE__, "ps5Publisher::OnReceive(%s) msg type 3 RSA Public Key for ZIRU", NameText());
  if (ziru_version_ == 0)
    ziru_version_ = 2;
  if (logged_on_ || key_ready_)
    return;
  std::string out;
  const char *why = "";
  bool wrap_failed = false;
  if (!cipher_ready_ || !v2logon::WrapSessionKey(cipher_, payload, out, why, wrap_failed)) {
    key_wrap_failed_ = wrap_failed;
    LogonFailed(cipher_ready_ ? why : "no cipher");
    return;
  }
  std::string message;
  AppendByte(message, ps5wire::kSessionKey);
  message += out;
  Send(message);
  key_ready_ = true;
}

bool ps5Publisher::OnChallenge(std::string_view enciphered) {
  std::string out;
  if (!key_ready_ || !v2logon::AnswerChallenge(cipher_, enciphered, user_, secret_, IdentityText(), out))
    return false;
  std::string message;
  AppendByte(message, ps5wire::kResponse);
  message += out;
  if (Send(message) != 0)
    return false;
  ziru_version_ = 2;
  logged_on_ = true;
  SendCostQueries(ps5wire::kCostQuery);
  if (manager_->IsFeedRoutingMode()) {
    const ListedSymbolSets &sets = manager_->ListedSymbols();
    if (!sets.Short().empty() && !sets.ShortMessage().empty())
      Send(sets.ShortMessage());
    if (!sets.Long().empty() && !sets.LongMessage().empty())
      Send(sets.LongMessage());
  }
  manager_->FlushPendingUpstream(this);
  last_send_ = NowSeconds();
  return true;
}

// ---- receiving --------------------------------------------------------------------------------

void ps5Publisher::OnReceive(const char *bytes, size_t length) {
  ++messages_received_;
  bytes_received_ += static_cast<int64_t>(length);
  // A fault in a message's handling must not end the program.
  try {
    Dispatch(std::string_view(bytes, length));
  } catch (...) {
    BugOutLog(1, kSource, __LINE__, "ps5Publisher[%s]::OnReceive() failed; message dropped", NameText());
  }
}

void ps5Publisher::OnTopicData(std::string_view message) {
  size_t bad = 0;
  const auto result = manager_->ApplyTopicData(message, bad, NameText());
  if (result == ps5Manager::kDataMalformed)
    return Malformed(ps5wire::kTopicData, bad);
  if (result == ps5Manager::kDataApplied)
    last_data_time_ = plat::GetSystemTimeAsFileTime();
}

void ps5Publisher::Dispatch(std::string_view message) {
  if (message.empty())
    return;
  const uint8_t type = static_cast<uint8_t>(message[0]);
  ps5wire::Reader reader(message, 1);
  std::string text;
  switch (type) {
  case ps5wire::kTopicData:
    return OnTopicData(message);
  case ps5wire::kCost: {
    uint32_t bits = 0;
    uint16_t cost = 0;
    const auto r = reader.ReadCounted(text);
    if (r == ps5wire::Reader::kMalformed ||
        (r == ps5wire::Reader::kOk && (!reader.ReadU32(bits) || !reader.ReadU16(cost))))
      return Malformed(type, reader.Position());
    if (r == ps5wire::Reader::kOk && text.size() <= kTarv5MaxTopicName)
      OnCostMessage(text, bits, static_cast<int16_t>(cost));
    return;
  }
  case ps5wire::kAccessDataV1:
    // Only an answer to our own unencrypted logon, which a setting must allow.
    if (!sent_version1_ || !AllowQsspVersion1Logon()) {
      BugOutLog(3, kSource, __LINE__, "ps5Publisher[%s]::OnReceive() version 1 access data ignored", NameText());
      return;
    }
    if (ziru_version_ == 0)
      ziru_version_ = 1;
    manager_->OnAccessData(message, 1, this);
    logged_on_ = true;
    return;
  case ps5wire::kPublicKey:
    return OnPublicKey(message.substr(1));
  case ps5wire::kAccessData: {
    const auto r = reader.ReadCounted(text);
    if (r == ps5wire::Reader::kMalformed)
      return Malformed(type, reader.Position());
    if (r == ps5wire::Reader::kOk && logged_on_)
      manager_->OnAccessData(text, 2, this);
    v2logon::Wipe(text);
    return;
  }
  case ps5wire::kChallenge: {
    BugOutLog(3, kSource, __LINE__,
              "ps5Publisher::OnReceive(%s) msg type 5 Challenge for Challenge/Response Authentication", NameText());
    const auto r = reader.ReadCounted(text);
    if (r == ps5wire::Reader::kMalformed)
      return Malformed(type, reader.Position());
    if (logged_on_)
      return;
    if (r != ps5wire::Reader::kOk || !OnChallenge(text))
      LogonFailed("challenge");
    return;
  }
  case ps5wire::kVersion2Problem:
    BugOutLog(3, kSource, __LINE__,
              "ps5Publisher[%s]::OnReceive() Subscriber reported ZIRU Version 2 problem, logon with ZIRU version 1",
              NameText());
    if (!logged_on_)
      LogonFailed("server reported a problem");
    return;
  case ps5wire::kShortRoots:
  case ps5wire::kLongRoots: {
    if (manager_->IsFeedRoutingMode())
      return;
    size_t bad = 0;
    if (!manager_->ListedSymbols().Replace(message, bad))
      return Malformed(type, bad);
    manager_->ForwardToAllSubscribers(message);
    return;
  }
  case ps5wire::kServerText: {
    const auto r = reader.ReadCounted(text);
    if (r == ps5wire::Reader::kMalformed)
      return Malformed(type, reader.Position());
    if (r != ps5wire::Reader::kOk)
      return;
    BugOutLog(3, kSource, __LINE__, "ps5Publisher[%s] ::OnReceive() %s", NameText(), text.c_str());
    manager_->ForwardTextToMaster(text, this);
    return;
  }
  case ps5wire::kLetterMask:
  case ps5wire::kStockRange:
  case ps5wire::kDefaultFeedGroup:
  case ps5wire::kFeedGroup:
  case ps5wire::kOptionRange:
    return OnRouting(type, message);
  default:
    return;
  }
}

void ps5Publisher::OnRouting(uint8_t type, std::string_view message) {
  if (!manager_->IsFeedRoutingMode())
    return;
  ps5wire::Reader reader(message, 1);
  switch (type) {
  case ps5wire::kLetterMask: {
    uint32_t mask = 0;
    if (!reader.ReadU32(mask))
      return;
    letter_mask_ = mask;
    BugOutLog(3, kSource, __LINE__, "ps5Publisher[%s]::OnReceive() Symbol mask set to 0x%X", NameText(), mask);
    return;
  }
  case ps5wire::kStockRange:
  case ps5wire::kOptionRange: {
    uint32_t index = 0, begin = 0, end = 0;
    uint16_t b16 = 0, e16 = 0;
    const bool stock = type == ps5wire::kStockRange;
    if (!reader.ReadU32(index))
      return;
    if (stock ? !(reader.ReadU16(b16) && reader.ReadU16(e16)) : !(reader.ReadU32(begin) && reader.ReadU32(end)))
      return;
    std::string first, last;
    if (reader.ReadCounted(first) == ps5wire::Reader::kMalformed ||
        reader.ReadCounted(last) == ps5wire::Reader::kMalformed)
      return Malformed(type, reader.Position());
    if (first.size() > kTarv5MaxSymbol || last.size() > kTarv5MaxSymbol)
      first.clear(), last.clear();
    bool changed = false;
    if (stock) {
      auto it = stock_ranges_.find(index);
      if (it == stock_ranges_.end()) {
        if (stock_ranges_.size() >= kMaxRanges)
          return;
        it = stock_ranges_.emplace(index, std::make_pair(uint16_t{0xFFFF}, uint16_t{0})).first;
      }
      changed = it->second.first != b16 || it->second.second != e16;
      it->second = {b16, e16};
      begin = b16;
      end = e16;
    } else {
      auto it = option_ranges_.find(index);
      if (it == option_ranges_.end()) {
        if (option_ranges_.size() >= kMaxRanges)
          return;
        it = option_ranges_.emplace(index, std::make_pair(0xFFFFFFFFu, 0u)).first;
      }
      const auto old = it->second;
      it->second = {std::min(old.first, begin), std::max(old.second, end)};
      changed = it->second != old;
      begin = it->second.first;
      end = it->second.second;
    }
    if (changed) {
      manager_->AssureDataSupply();
      BugOutLog(3, kSource, __LINE__,
                "ps5Publisher[%s]::OnReceive() Index %d Symbol begin code range set to 0x%lX end code range set to "
                "0x%lX begin symbol '%s' end symbol '%s' symbol range update AssureDataSupply",
                NameText(), static_cast<int>(index), static_cast<unsigned long>(begin), static_cast<unsigned long>(end),
                first.c_str(), last.c_str());
    }
    return;
  }
  case ps5wire::kDefaultFeedGroup:
  case ps5wire::kFeedGroup: {
    if (type == ps5wire::kDefaultFeedGroup)
      feed_group_ = 3;
    uint8_t group = 0;
    if (reader.ReadU8(group))
      feed_group_ = group < kTarv5FeedGroups ? group : feed_group_;
    return;
  }
  default:
    return;
  }
}

} // namespace dov
