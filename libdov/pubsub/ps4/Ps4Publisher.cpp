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

constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub4";
constexpr int kCountCacheSeconds = 16;
constexpr uint32_t kPleaseSend = 1;
constexpr uint32_t kBit31 = 0x80000000u;

int64_t NowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

} // namespace

ps4Publisher::ps4Publisher(ps4Manager_base *manager, ps4ExternalFeed *feed)
    : ServingPublisherSession(feed), manager_(manager) {
  count_time_ = last_send_;
}

ps4Publisher::~ps4Publisher() {
  queue_.clear();
  const std::vector<ps4PublisherLink *> links(links_.begin(), links_.end());
  for (ps4PublisherLink *link : links)
    if (link->topic)
      link->topic->RemovePublisherLink(this);
  links_.clear();
}

void ps4Publisher::SetLogonTexts(const std::string &branch, const std::string &user_text) {
  branch_ = branch;
  user_text_ = user_text;
}

// ---- requests ----------------------------------------------------------------------

void ps4Publisher::ForgetLink(ps4PublisherLink *link) {
  links_.erase(link);
  std::replace(queue_.begin(), queue_.end(), link, static_cast<ps4PublisherLink *>(nullptr));
}

void ps4Publisher::Post() {
  uint32_t expected = 0;
  if (!posted_.compare_exchange_strong(expected, 1))
    return;
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop || !GetWindow() || !loop->PostMessage(GetWindow(), kUserMessage, kPleaseSend, 0)) {
    BugOutLog(2, kSource, __LINE__, "%s", "ps4Publisher::Post: NotifyApp returned FALSE!");
    posted_.store(0);
  }
}

void ps4Publisher::QueueLink(ps4PublisherLink *link) {
  queue_.push_back(link);
  Post();
  if (queue_.size() > kDrainAbove)
    SendPendingRequests(false);
}

int ps4Publisher::Subscribe(ps4PublisherLink *link) {
  if (feed_) {
    if (feed_->GetState() == kTarv4Connected && link->topic && link->pending_subscribe &&
        feed_->Subscribe(link->topic->GetName(), link->pending_subscribe)) {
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
  if (!feed_ && IsConnected() && (link->flags & kLinkSubscribePending))
    SendPendingRequests(true);
  link->pending_unsubscribe |= bits & link->subscribed;
  if (link->pending_unsubscribe == 0)
    return -1;
  if (feed_) {
    const uint32_t gone = link->pending_unsubscribe;
    pubcost::SetCosts(link->costs, gone, 0);
    link->subscribed &= ~gone;
    link->pending_unsubscribe = 0;
    if (link->topic && feed_->Unsubscribe(link->topic->GetName(), gone))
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
  if (feed_) {
    const uint32_t gone = link->subscribed;
    if (link->topic && gone)
      feed_->Unsubscribe(link->topic->GetName(), gone);
    link->subscribed = 0;
    link->active = false;
    return 0;
  }
  return Unsubscribe(link, link->subscribed);
}

void ps4Publisher::SendPendingRequests(bool all) {
  size_t done = 0;
  while (!queue_.empty()) {
    if (!all && done >= kBatch) {
      Post();
      return;
    }
    ps4PublisherLink *link = queue_.front();
    queue_.pop_front();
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
        manager_->CountSent(this, message.size());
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
        manager_->CountSent(this, message.size());
        link->pending_unsubscribe = 0;
      }
    }
  }
}

void ps4Publisher::OnUserMessage(plat::WParam wparam, plat::LParam) {
  if (wparam != kPleaseSend)
    return;
  uint32_t expected = 1;
  posted_.compare_exchange_strong(expected, 0);
  try {
    SendPendingRequests(false);
  } catch (...) {
    BugOutLog(1, kSource, __LINE__, "ps4Publisher[%s]::OnPostedNotification() failed; the session goes on", NameText());
  }
}

// ---- costs ------------------------------------------------------------------------------

int16_t ps4Publisher::GetCost(const std::string *name, uint32_t mask) {
  return pubcost::LinkCost(*manager_, this, feed_, costs_, name, mask, kTarv4CostNone);
}

void ps4Publisher::OnCostMessage(const std::string &name, uint32_t bits, int16_t cost) {
  if (bits == 0 || name.empty())
    return;
  if (name == kTarv4AllTopics) {
    pubcost::ApplyAllTopicsCost(*manager_, static_cast<ps4Publisher *>(nullptr), costs_, bits, cost);
    return;
  }
  ps4Topic *topic = manager_->GetTopic(name);
  if (!topic)
    return;
  ps4PublisherLink *link = topic->FindPublisherLink(this);
  if (!link)
    link = topic->AddPublisherLink(this, bits);
  link->subscribed |= bits;
  pubcost::SetCosts(link->costs, bits, cost);
  topic->AssureDataSupplyFor(bits);
  manager_->SendTopicCost(name, bits, manager_->GetBestCost(bits, &topic->GetName()));
}

int ps4Publisher::GetActiveSubscriptionCount() {
  if (feed_)
    return feed_->GetActiveSubscriptionCount();
  const int64_t now = NowSeconds();
  if (std::llabs(now - count_time_) < kCountCacheSeconds)
    return cached_count_;
  count_time_ = now;
  cached_count_ = static_cast<int>(std::count_if(links_.begin(), links_.end(), [](auto *l) { return l->active; }));
  return cached_count_;
}

// ---- state and timer --------------------------------------------------------------------------

void ps4Publisher::OnLost() {
  uint32_t collected = 0;
  for (int b = 0; b < 32; ++b) {
    int16_t &c = costs_[static_cast<size_t>(b)];
    if (c < kTarv4CostUnusable) {
      c = kTarv4CostUnusable;
      collected |= 1u << b;
    }
  }
  if (collected)
    collected |= kBit31;
  manager_->ForgetSupplier(this, 0xFFFFFFFFu);
  manager_->BroadcastCost(collected);
  const std::vector<ps4PublisherLink *> links(links_.begin(), links_.end());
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
        manager_->ResetLatencyProbe();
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
  letter_mask_ = 0;
  overrides_.clear();
}

void ps4Publisher::OnStateChange(int new_state) {
  BugOutLog(3, kSource, __LINE__, "ps4Publisher[%s]::OnStateChange(%s)", NameText(), GetStateName(new_state).c_str());
  if (new_state == Connected) {
    closed_by_manager_ = false;
    went_down_ = false;
    has_closed_ = false;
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
    if (new_state == Closed || new_state == Failed)
      has_closed_ = true;
  }
  manager_->OnPublisherStateChange(this);
  if (new_state == Connected)
    SendPendingRequests(false);
  previous_state_ = new_state;
  if (new_state != Connected)
    went_down_ = true;
}

void ps4Publisher::OnSessionTimer(int) {
  const int64_t now = NowSeconds();
  if (!IsConnectedForSupply()) {
    last_send_ = now;
    if (reopen_pending_ && !closed_by_manager_ && GetState() != ConnectRetryWait && now >= reopen_at_) {
      reopen_pending_ = false;
      SetRetryDelay(kReconnectSeconds);
      OpenSession(nullptr, 0);
    }
    return;
  }
  if (!feed_ && std::llabs(now - last_send_) > kHeartbeatSeconds) {
    Send(std::string(1, static_cast<char>(ps4wire::kHeartbeat)));
    ++heartbeats_sent_;
  }
}

// ---- logon ------------------------------------------------------------------------------

bool ps4Publisher::Logon(bool version2) {
  BugOutLog(3, kSource, __LINE__, "ps4Publisher[%s]::Logon(bZIRU_Version2=%s)", NameText(),
            version2 ? "true" : "false");
  ziru_version_ = 0;
  cipher_.SetInstanceName(NameText());
  const bool use_v2 = version2 && cipher_ready_ && !cipher_.HasFailed() && !key_wrap_failed_;
  if (!use_v2 && !AllowQsspVersion1Logon()) {
    BugOutLog(1, kSource, __LINE__, "ps4Publisher[%s]::Logon() unencrypted logon not allowed, closing", NameText());
    CloseAndRetry();
    return false;
  }
  // The encrypted logon proves the password by the challenge: its block
  // carries none.
  std::string block = ps4wire::MakeCredentialBlock(user_, use_v2 ? std::string_view() : std::string_view(password_));
  std::string scrambled;
  const bool ok = manager_->ScrambleLogonBlock(block, ps4wire::kScrambledBlockSize, scrambled);
  v2logon::Wipe(block);
  if (!ok)
    return false;
  const std::string &app = manager_->GetApplicationName();
  std::string identity;
  QelID::MakeLogonIdText(app.empty() ? "Tarv4Client" : app.c_str(), user_text_.c_str(), identity,
                         ps4wire::kMaxIdentityText + 1, nullptr, branch_.empty() ? nullptr : branch_.c_str());
  std::string message = ps4wire::BuildLogonMessage(scrambled, identity, use_v2);
  v2logon::Wipe(scrambled);
  if (message.empty()) {
    BugOutLog(1, kSource, __LINE__, "ps4Publisher[%s]::Logon() logon message too long, not sent", NameText());
  } else {
    Send(message);
    v2logon::Wipe(message);
    if (use_v2) {
      BugOutLog(3, kSource, __LINE__, "ps4Publisher[%s]::Logon(bZIRU_Version2=%s) Sent Logon via ZIRU Version 2",
                NameText(), version2 ? "true" : "false");
    } else {
      sent_version1_ = true;
      logged_on_ = true;
      BugOutLog(3, kSource, __LINE__, "ps4Publisher[%s]::Logon(bZIRU_Version2=%s) Sent Logon via ZIRU Version 1",
                NameText(), version2 ? "true" : "false");
      SendClientVersion();
    }
  }
  // An encrypted logon asks for costs once it has completed: a server drops
  // requests that come before.
  if (!use_v2) {
    SendCostQueries(ps4wire::kCostQueryV1);
    manager_->FlushPendingUpstream(this);
  }
  last_send_ = NowSeconds();
  return !message.empty();
}

void ps4Publisher::SendClientVersion() {
  std::string message;
  AppendByte(message, ps4wire::kClientVersion);
  AppendInt32(message, 2);
  Send(message);
  BugOutLog(2, kSource, __LINE__, "ps4Publisher[%s]::SendClientVersion() Client Version 2", NameText());
}

void ps4Publisher::OnPublicKey(std::string_view payload) {
  BugOutLog(3, kSource, __LINE__, "ps4Publisher::OnReceive(%s) received msg type 3 RSA Public Key for ZIRU",
            NameText());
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
  AppendByte(message, ps4wire::kSessionKey);
  message += out;
  Send(message);
  key_ready_ = true;
}

bool ps4Publisher::LogonChallenge(std::string_view enciphered) {
  BugOutLog(3, kSource, __LINE__,
            "ps4Publisher::OnReceive(%s) received msg type 5 Challenge for Challenge/Response Authentication",
            NameText());
  const std::string &app = manager_->GetApplicationName();
  std::string identity;
  QelID::MakeLogonIdText(app.empty() ? "Tarv4Client" : app.c_str(), user_text_.c_str(), identity,
                         ps4wire::kMaxResponseIdentity + 1, nullptr, branch_.empty() ? nullptr : branch_.c_str());
  std::string out;
  if (!key_ready_ || !v2logon::AnswerChallenge(cipher_, enciphered, user_, secret_, identity, out))
    return false;
  std::string message;
  AppendByte(message, ps4wire::kResponse);
  message += out;
  if (Send(message) != 0)
    return false;
  ziru_version_ = 2;
  logged_on_ = true;
  SendCostQueries(ps4wire::kCostQuery);
  SendClientVersion();
  manager_->FlushPendingUpstream(this);
  return true;
}

// ---- receiving --------------------------------------------------------------------------------

void ps4Publisher::OnReceive(const char *bytes, size_t length) {
  ++messages_received_;
  bytes_received_ += static_cast<int64_t>(length);
  manager_->CountReceived(this, length);
  // A fault in a message's handling must not end the program.
  try {
    Dispatch(std::string_view(bytes, length));
  } catch (...) {
    BugOutLog(1, kSource, __LINE__, "ps4Publisher[%s]::OnReceive() failed; message dropped", NameText());
  }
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
    BugOutLog(1, kSource, __LINE__, "ps4Publisher[%s]::OnReceive() topic name of %lu bytes dropped", NameText(),
              static_cast<unsigned long>(name.size()));
    return;
  }
  last_data_time_ = plat::GetSystemTimeAsFileTime();
  ps4Topic *topic = manager_->GetTopic(name);
  if (!topic)
    return;
  size_t bad = 0;
  const size_t start = reader.Position();
  if (!topic->Update(reader.Rest(), bad))
    Malformed(ps4wire::kTopicData, start + bad);
}

void ps4Publisher::Dispatch(std::string_view message) {
  if (message.empty())
    return;
  const uint8_t type = static_cast<uint8_t>(message[0]);
  ps4wire::Reader reader(message, 1);
  std::string text;
  switch (type) {
  case ps4wire::kTopicData:
    return OnTopicData(message);
  case ps4wire::kCost: {
    uint32_t bits = 0;
    uint16_t cost = 0;
    const auto r = reader.ReadCounted(text);
    if (r == ps4wire::Reader::kMalformed ||
        (r == ps4wire::Reader::kOk && (!reader.ReadU32(bits) || !reader.ReadU16(cost))))
      return Malformed(type, reader.Position());
    if (r == ps4wire::Reader::kOk && text.size() <= ps4wire::kMaxTopicName)
      OnCostMessage(text, bits, static_cast<int16_t>(cost));
    return;
  }
  case ps4wire::kAccessDataV1:
    // Only an answer to our own unencrypted logon, which a setting must allow.
    if (!sent_version1_ || !AllowQsspVersion1Logon()) {
      BugOutLog(3, kSource, __LINE__, "ps4Publisher[%s]::OnReceive() version 1 access data ignored", NameText());
      return;
    }
    if (ziru_version_ == 0)
      ziru_version_ = 1;
    manager_->OnAccessData(message, 1, this);
    if (!logged_on_) {
      logged_on_ = true;
      SendClientVersion();
    }
    return;
  case ps4wire::kPublicKey:
    return OnPublicKey(message.substr(1));
  case ps4wire::kAccessData: {
    const auto r = reader.ReadCounted(text);
    if (r == ps4wire::Reader::kMalformed)
      return Malformed(type, reader.Position());
    if (r == ps4wire::Reader::kOk && logged_on_)
      manager_->OnAccessData(text, 2, this);
    v2logon::Wipe(text);
    return;
  }
  case ps4wire::kChallenge: {
    const auto r = reader.ReadCounted(text);
    if (r == ps4wire::Reader::kMalformed)
      return Malformed(type, reader.Position());
    if (logged_on_)
      return;
    if (r != ps4wire::Reader::kOk || !LogonChallenge(text))
      LogonFailed("challenge");
    return;
  }
  case ps4wire::kVersion2Problem:
    BugOutLog(3, kSource, __LINE__,
              "ps4Publisher[%s]::OnReceive() Subscriber reported ZIRU Version 2 problem, logon with ZIRU version 1",
              NameText());
    if (!logged_on_)
      LogonFailed("server reported a problem");
    return;
  case ps4wire::kLetterMask:
  case ps4wire::kStockRange:
  case ps4wire::kOptionRange:
  case ps4wire::kOverrideSymbols:
    return OnRouting(type, message);
  case ps4wire::kEntitlements: {
    BugOutLog(3, kSource, __LINE__, "ps4Publisher[%s]::OnReceive() Trader Quote Entitlements version 2", NameText());
    const auto r = reader.ReadCounted(text);
    if (r == ps4wire::Reader::kMalformed)
      return Malformed(type, reader.Position());
    std::string plain;
    if (r == ps4wire::Reader::kOk && logged_on_ && Decipher(text, plain)) {
      manager_->QuoteEntitlements().SetTraderQuoteEntitlements(plain);
      manager_->QuoteEntitlements().PublishTraderQuoteEntitlements();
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
    if (!manager_->IsFeedRoutingMode())
      return;
    uint32_t mask = 0;
    reader.ReadU32(mask);
    const bool changed = mask != letter_mask_;
    letter_mask_ = mask;
    if (changed) {
      manager_->AssureDataSupply();
      BugOutLog(3, kSource, __LINE__,
                "ps4Publisher[%s]::OnReceive() Symbol mask set to 0x%X mask update AssureDataSupply", NameText(), mask);
    } else {
      BugOutLog(3, kSource, __LINE__, "ps4Publisher[%s]::OnReceive() Symbol mask set to 0x%X", NameText(), mask);
    }
    return;
  }
  if (type == ps4wire::kStockRange || type == ps4wire::kOptionRange) {
    if (type == ps4wire::kStockRange && !manager_->IsFeedRoutingMode())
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
      BugOutLog(1, kSource, __LINE__, "ps4Publisher[%s]::OnReceive() msg type %u symbol too long, dropped", NameText(),
                static_cast<unsigned>(type));
      return;
    }
    const size_t held = type == ps4wire::kStockRange ? stock_ranges_.size() : option_ranges_.size();
    const bool known =
        type == ps4wire::kStockRange ? stock_ranges_.count(index) != 0 : option_ranges_.count(index) != 0;
    if (!known && held >= kMaxRanges) {
      BugOutLog(1, kSource, __LINE__, "ps4Publisher[%s]::OnReceive() msg type %u index %lu beyond %lu ranges, dropped",
                NameText(), static_cast<unsigned>(type), static_cast<unsigned long>(index),
                static_cast<unsigned long>(kMaxRanges));
      return;
    }
    bool changed = false;
    if (type == ps4wire::kStockRange) {
      auto [it, added] = stock_ranges_.try_emplace(index, uint16_t{0xFFFF}, uint16_t{0});
      const auto before = it->second;
      it->second.first = std::min(it->second.first, begin16);
      it->second.second = std::max(it->second.second, end16);
      changed = added || before != it->second;
      if (changed) {
        manager_->AssureDataSupply();
        BugOutLog(3, kSource, __LINE__,
                  "ps4Publisher[%s]::OnReceive() Index %d Symbol begin code range set to 0x%X end code range set to "
                  "0x%X begin symbol '%s' end symbol '%s' symbol range update AssureDataSupply",
                  NameText(), static_cast<int>(index), it->second.first, it->second.second, first.c_str(),
                  last.c_str());
      }
      return;
    }
    auto [it, added] = option_ranges_.try_emplace(index, 0xFFFFFFFFu, 0u);
    const auto before = it->second;
    it->second.first = std::min(it->second.first, begin);
    it->second.second = std::max(it->second.second, end);
    changed = added || before != it->second;
    if (changed) {
      manager_->AssureDataSupply();
      if (!first.empty() && !last.empty())
        BugOutLog(3, kSource, __LINE__,
                  "ps4Publisher[%s]::OnReceive() Index %d Symbol begin code range set to 0x%lX end code range set to "
                  "0x%lX begin symbol '%s' end symbol '%s' symbol range update AssureDataSupply",
                  NameText(), static_cast<int>(index), static_cast<unsigned long>(it->second.first),
                  static_cast<unsigned long>(it->second.second), first.c_str(), last.c_str());
      else
        BugOutLog(3, kSource, __LINE__,
                  "ps4Publisher[%s]::OnReceive() Index %d Symbol begin code range set to 0x%lX end code range set to "
                  "0x%lX symbol range update AssureDataSupply",
                  NameText(), static_cast<int>(index), static_cast<unsigned long>(it->second.first),
                  static_cast<unsigned long>(it->second.second));
    }
    if (manager_->IsFeedRoutingMode())
      manager_->BroadcastSymbolRanges(this);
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
        BugOutLog(1, kSource, __LINE__, "ps4Publisher[%s]::OnReceive() override symbol too long, dropped", NameText());
        return;
      }
      symbols.push_back(symbol);
      if (reader.Remaining() == 0)
        break;
    }
    size_t added = 0;
    for (const std::string &s : symbols)
      if (overrides_.insert(s).second) {
        ++added;
        BugOutLog(3, kSource, __LINE__, "ps4Publisher[%s]::OnReceive() Symbol Override '%s'", NameText(), s.c_str());
      }
    if (added) {
      manager_->AssureDataSupply();
      BugOutLog(3, kSource, __LINE__,
                "ps4Publisher[%s]::OnReceive() Override symbols AssureDataSupply - symbol count %lu", NameText(),
                static_cast<unsigned long>(overrides_.size()));
    }
    if (manager_->IsFeedRoutingMode())
      manager_->BroadcastOverrideSymbols(this);
  } else if (kind == 2) {
    overrides_.clear();
    manager_->AssureDataSupply();
    BugOutLog(3, kSource, __LINE__, "ps4Publisher[%s]::OnReceive() Clear all override symbols - AssureDataSupply",
              NameText());
    if (manager_->IsFeedRoutingMode()) {
      manager_->BroadcastSymbolRangeUpdate(255);
      manager_->BroadcastOverrideSymbols(this);
    }
  }
}

} // namespace dov
