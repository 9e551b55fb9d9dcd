#include "libdov/pubsub/ps3/Ps3Publisher.h"

#include <algorithm>
#include <cstdlib>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/pubsub/ps3/Ps3Access.h"
#include "libdov/pubsub/ps3/Ps3Manager.h"
#include "libdov/pubsub/ps3/Ps3Topic.h"
#include "libdov/pubsub/ps3/Ps3Wire.h"
#include "libdov/session/QelIdUserInfo.h"
#include "libdov/settings/SessionKeys.h"
#include "libdov/text/XmlElement.h"
#include "platform/core/Clock.h"

namespace dov {

namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub3";
constexpr int kHeartbeatSeconds = 30;
constexpr int kCountCacheSeconds = 16;
constexpr int kMaxTopicNameOnUpdate = 127;
constexpr uint32_t kPleaseSend = 1;

int64_t NowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

int16_t Saturate(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

} // namespace

ps3Publisher::ps3Publisher(ps3Manager *manager) : manager_(manager) {
  SetBufferFactor(100);
  SetWriteRetryTicks(3);
  SetReadPollTicks(3);
  SetRawDataTrace(false);
  BugOutLog(2, kSource, __LINE__, "Sockit2me_Base::SetSendWouldBlockRetrySecs[%s] %lu", Name(), 3ul);
  BugOutLog(2, kSource, __LINE__, "Sockit2me_Base::SetNo_FD_READ_RetrySecs[%s] %lu", Name(), 3ul);
  cipher_initialised_ = cipher_.Init(false);
  send_clock_ = count_clock_ = NowSeconds();
}

ps3Publisher::~ps3Publisher() {
  index_.clear();
  std::vector<TopicPublication *> records = publications_;
  for (TopicPublication *p : records)
    if (p->topic)
      p->topic->RemovePublication(this);
  for (auto &s : password_)
    ps3access::Wipe(s);
}

const char *ps3Publisher::Name() const {
  const std::string &n = GetSessionName();
  return n.empty() ? "?" : n.c_str();
}

std::string ps3Publisher::GetName() const { return Name(); }

std::string ps3Publisher::GetRemoteHostName() const {
  const std::string &r = GetResolvedRemoteHost();
  return r.empty() ? "?" : r;
}

void ps3Publisher::SetCredentials(const std::string &user, const std::string &password) {
  user_[0] = user_[1] = user;
  password_[0] = password_[1] = password;
}

void ps3Publisher::SetIdentity(const std::string &branch, const std::string &trader) {
  branch_ = branch;
  trader_ = trader;
}

void ps3Publisher::MarkClosedByManager() {
  closed_by_manager_ = true;
  reopen_pending_ = false;
}

int ps3Publisher::Send(std::string_view bytes) {
  const int rc = SendData(bytes.data(), bytes.size());
  if (rc == 0) {
    ++messages_sent_;
    bytes_sent_ += static_cast<int64_t>(bytes.size());
  }
  return rc;
}

// ---- publications ----------------------------------------------------------------

void ps3Publisher::RegisterPublication(TopicPublication *publication) {
  publications_.push_back(publication);
  index_[publication->topic] = publication;
}

void ps3Publisher::UnregisterPublication(TopicPublication *publication) {
  publications_.erase(std::remove(publications_.begin(), publications_.end(), publication), publications_.end());
  const auto it = index_.find(publication->topic);
  if (it != index_.end() && it->second == publication)
    index_.erase(it);
  std::replace(ring_.begin(), ring_.end(), publication, static_cast<TopicPublication *>(nullptr));
}

int ps3Publisher::Subscribe(TopicPublication *publication) {
  if (IsConnected()) {
    if (publication->flags & kRemovePending)
      SendQueuedRequests();
    publication->flags |= kQueryPending | kSubscribePending;
    ring_.push_back(publication);
    NotifyPleaseSend();
  }
  publication->published = true;
  return 0;
}

void ps3Publisher::ClearAndPublish(TopicPublication *publication, uint32_t released) {
  ps3TopicImpl *topic = publication->topic;
  const uint32_t cycle = manager_->NextCycle();
  topic->GetData()->ClearUnsuppliedFields(topic->GetRequestedMask() & ~released, cycle);
  topic->PublishUpdate();
}

int ps3Publisher::Unsubscribe(TopicPublication *publication) { return UnsubscribeMask(publication, publication->mask); }

int ps3Publisher::UnsubscribeMask(TopicPublication *publication, uint32_t mask) {
  if (IsConnected() && (publication->flags & kSubscribePending))
    SendQueuedRequests();
  const uint32_t releasing = (mask & publication->mask) | publication->releasing;
  if (releasing == 0)
    return -1;
  publication->releasing = releasing;
  publication->flags |= kRemovePending;
  if (publication->published)
    ClearAndPublish(publication, releasing);
  for (int k = 0; k < 32; ++k)
    if (releasing & (1u << k))
      publication->cost[static_cast<size_t>(k)] = 0;
  ring_.push_back(publication);
  if (IsConnected())
    NotifyPleaseSend();
  if ((publication->mask & ~releasing) == 0)
    publication->published = false;
  return 0;
}

void ps3Publisher::NotifyPleaseSend() {
  uint32_t expected = 0;
  if (!posted_.compare_exchange_strong(expected, 1))
    return;
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop || !GetWindow() || !loop->PostMessage(GetWindow(), kUserMessage, kPleaseSend, 0)) {
    BugOutLog(2, kSource, __LINE__, "%s", "ps3Publisher::NotifyPleaseSend: NotifyApp returned FALSE!");
    posted_.store(0);
  }
}

void ps3Publisher::OnUserMessage(plat::WParam wparam, plat::LParam) {
  if (wparam != kPleaseSend)
    return;
  uint32_t expected = 1;
  posted_.compare_exchange_strong(expected, 0);
  // A fault while sending must not end the program; the session goes on.
  try {
    SendQueuedRequests();
  } catch (...) {
    BugOutLog(1, kSource, __LINE__, "ps3Publisher[%s]::OnNotify() !!!Catch In OnNotify()!!!", Name());
  }
}

void ps3Publisher::SendQueuedRequests() {
  while (!ring_.empty()) {
    TopicPublication *p = ring_.front();
    ring_.pop_front();
    if (!p || !p->topic)
      continue;
    const std::string &name = p->topic->GetName();
    size_t last = 0;
    if (p->flags & kQueryPending) {
      p->flags &= static_cast<uint8_t>(~kQueryPending);
      if (p->requested) {
        p->state = kRequestQuerySent;
        p->request_time = plat::GetSystemTimeAsFileTime();
        const std::string line = ps3wire::FormatQuery(name, p->requested);
        Send(line);
        last = line.size();
        send_clock_ = NowSeconds();
      }
    }
    if (p->flags & kSubscribePending) {
      p->flags &= static_cast<uint8_t>(~kSubscribePending);
      if (p->requested) {
        p->state = kRequestSubscribeSent;
        p->request_time = plat::GetSystemTimeAsFileTime();
        const std::string line = ps3wire::FormatSubscription(name, p->requested, false);
        Send(line);
        last = line.size();
        send_clock_ = NowSeconds();
        p->mask |= p->requested;
        p->requested = 0;
      }
    }
    if (p->flags & kRemovePending) {
      p->flags &= static_cast<uint8_t>(~kRemovePending);
      if (p->releasing) {
        p->state = kRequestRemoveSent;
        p->request_time = plat::GetSystemTimeAsFileTime();
        const std::string line = ps3wire::FormatSubscription(name, p->releasing, true);
        Send(line);
        last = line.size();
        p->mask &= ~p->releasing;
        send_clock_ = NowSeconds();
        p->releasing = 0;
      }
    }
    if (last)
      manager_->CountSent(this, last);
  }
}

// ---- costs -----------------------------------------------------------------------------

bool ps3Publisher::IsProvidedBySelf(std::string_view symbol, uint32_t mask) const {
  if (symbol.empty())
    return false;
  const auto it = providers_.find(symbol);
  return it != providers_.end() && (it->second & mask);
}

int16_t ps3Publisher::GetCost(const std::string *topic_name, uint32_t mask) {
  if (manager_->IsRoot() && topic_name && manager_->IsSymbolMaskProvided(*topic_name, mask) &&
      !IsProvidedBySelf(*topic_name, mask))
    return kCostNone;
  if (topic_name) {
    if (ps3TopicImpl *topic = manager_->FindTopic(*topic_name)) {
      const auto it = index_.find(topic);
      if (it != index_.end() && it->second->published) {
        const TopicPublication *p = it->second;
        const uint32_t bits = mask ? mask : p->mask;
        int highest = 0;
        for (int k = 0; k < 32; ++k) {
          const int c = p->cost[static_cast<size_t>(k)];
          if ((bits & (1u << k)) && c > 0 && c < 32000 && c > highest)
            highest = c;
        }
        if (highest != 0)
          return static_cast<int16_t>(highest);
      }
    }
  }
  // Unknown costs (0) do not count: a publisher with none is never chosen.
  int highest = 0;
  for (int k = 0; k < 32; ++k) {
    const int c = costs_[static_cast<size_t>(k)];
    if ((mask & (1u << k)) && c > 0 && c < kCostNone && c > highest)
      highest = c;
  }
  return static_cast<int16_t>(highest ? highest : kCostNone);
}

int ps3Publisher::GetSubscribedTopicCount() {
  const int64_t now = NowSeconds();
  if (std::llabs(now - count_clock_) < kCountCacheSeconds)
    return cached_count_;
  count_clock_ = now;
  cached_count_ = static_cast<int>(std::count_if(publications_.begin(), publications_.end(),
                                                 [](const TopicPublication *p) { return p->published; }));
  return cached_count_;
}

// ---- state and timer ----------------------------------------------------------------------

void ps3Publisher::ClearLostPublications() {
  std::vector<TopicPublication *> records = publications_;
  for (TopicPublication *p : records) {
    ps3TopicImpl *topic = p->topic;
    const uint32_t former = p->mask;
    if (p->published) {
      ClearAndPublish(p, former);
      if (topic->IsProbe())
        manager_->ResetProbeSubscription();
    }
    for (int k = 0; k < 32; ++k)
      if (former & (1u << k))
        p->cost[static_cast<size_t>(k)] = 0;
    const bool was_published = p->published;
    p->mask = p->requested = p->releasing = 0;
    p->flags = 0;
    p->published = false;
    if (was_published && former)
      topic->AssureDataSupply(former);
  }
}

void ps3Publisher::OnStateChange(int new_state) {
  const std::string state_name = GetStateName(new_state);
  BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::OnStateChange(%s) Begin", Name(), state_name.c_str());
  const uint64_t started = plat::GetTickCount64();
  if (new_state == Connected) {
    closed_by_manager_ = false;
    left_connected_ = false;
    send_clock_ = NowSeconds();
    auth_version_ = 0;
    logon_sent_ = false;
    key_ready_ = false;
    sent_version1_ = false;
    // A fresh session key for every connection.
    cipher_initialised_ = cipher_.Init(false);
    cipher_.SetInstanceName(Name());
    Logon(true);
  } else {
    ring_.clear();
    if (previous_state_ == Connected) {
      for (auto &c : costs_)
        if (c < kCostUnusable)
          c = kCostUnusable;
      ClearLostPublications();
    }
    key_ready_ = false;
    logon_sent_ = false;
  }
  manager_->OnPublisherStateChange(this);
  if (new_state == Connected)
    SendQueuedRequests();
  previous_state_ = new_state;
  if (new_state != Connected)
    left_connected_ = true;
  const double elapsed = static_cast<double>(plat::GetTickCount64() - started) / 1000.0;
  BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::OnStateChange(%s) Elapse time %lf seconds End", Name(),
            state_name.c_str(), elapsed);
}

void ps3Publisher::OnSessionTimer(int) {
  const int64_t now = NowSeconds();
  if (GetState() != Connected) {
    send_clock_ = now;
    if (reopen_pending_ && !closed_by_manager_ && GetState() != ConnectRetryWait && now >= reopen_at_) {
      reopen_pending_ = false;
      SetRetryDelay(kReconnectSeconds);
      SetGracefulClose(true);
      OpenSession(nullptr, 0);
    }
    return;
  }
  if (std::llabs(now - send_clock_) > kHeartbeatSeconds) {
    Send(ps3wire::kHeartbeat);
    ++heartbeats_sent_;
    send_clock_ = now;
  }
}

// ---- logon ---------------------------------------------------------------------------------

void ps3Publisher::LogonFailed(const char *why) {
  BugOutLog(1, kSource, __LINE__, "ps3Publisher[%s]::Logon() QSSP version 2 failed: %s", Name(), why);
  if (AllowQsspVersion1Logon()) {
    Logon(false);
    return;
  }
  // No unencrypted logon: close and try again after the reconnect wait.
  reopen_pending_ = true;
  reopen_at_ = NowSeconds() + kReconnectSeconds;
  SetGracefulClose(false);
  DoClose();
}

bool ps3Publisher::Logon(bool version2) {
  BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::Logon(bQSSP_Version2=%s)", Name(), version2 ? "true" : "false");
  auth_version_ = 0;
  const bool use_v2 = version2 && cipher_initialised_ && !key_wrap_failed_;
  if (!use_v2 && !AllowQsspVersion1Logon()) {
    BugOutLog(1, kSource, __LINE__, "ps3Publisher[%s]::Logon() unencrypted logon not allowed, closing", Name());
    reopen_pending_ = true;
    reopen_at_ = NowSeconds() + kReconnectSeconds;
    SetGracefulClose(false);
    DoClose();
    return false;
  }
  const std::string &user = use_second_user_id_ ? user_[1] : user_[0];
  // The encrypted logon proves the password by the challenge; the block
  // then carries no password at all.
  std::string block = MakeLogonBlock(user, use_v2 ? std::string_view() : std::string_view(password_[0]));
  std::string letters;
  const bool encoded = manager_->EncodeAccessData(block, ps3wire::kLogonLettersSize, letters);
  ps3access::Wipe(block);
  if (!encoded)
    return false;
  if (identity_.empty()) {
    const std::string &app = manager_->GetApplicationName();
    QelID::MakeLogonIdText(app.empty() ? "Tarv3Client" : app.c_str(), trader_.c_str(), identity_,
                           ps3wire::kMaxIdentityText + 1, nullptr, branch_.empty() ? nullptr : branch_.c_str());
  }
  std::string message = ps3wire::BuildLogonMessage(letters, identity_, use_v2);
  ps3access::Wipe(letters);
  if (message.empty()) {
    BugOutLog(1, kSource, __LINE__, "ps3Publisher[%s]::Logon() logon message too long, not sent", Name());
    return false;
  }
  Send(message);
  ps3access::Wipe(message);
  if (use_v2) {
    BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::Logon(bQSSP_Version2=%s) Sent Logon via QSSP Version 2", Name(),
              version2 ? "true" : "false");
  } else {
    sent_version1_ = true;
    logon_sent_ = true;
    BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::Logon(bQSSP_Version2=%s) Sent Logon via QSSP Version 1", Name(),
              version2 ? "true" : "false");
    SendCostQueries();
    manager_->FlushPendingUpstream(this);
  }
  send_clock_ = NowSeconds();
  return true;
}

void ps3Publisher::SendCostQueries() {
  for (int k = 0; k < 32; ++k)
    Send(ps3wire::FormatQuery(kAllTopicsName, 1u << k));
}

void ps3Publisher::OnPublicKey(std::string_view payload) {
  BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::OnReceive() msg type 3 RSA Public Key for QSSP", Name());
  if (auth_version_ == 0)
    auth_version_ = 2;
  std::string out;
  const char *why = "";
  bool wrap_failed = false;
  if (!v2logon::WrapSessionKey(cipher_, payload, out, why, wrap_failed)) {
    if (wrap_failed) {
      BugOutLog(1, kSource, __LINE__, "%s", "ps3Publisher::OnReceive() Import_RSA_Key error");
      key_wrap_failed_ = true;
    }
    LogonFailed(why);
    return;
  }
  BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::OnReceive() imported RSA key", Name());
  const std::string message = ps3wire::MakeClientBinary(ps3wire::kTypeSessionKey, out);
  Send(message);
  key_ready_ = true;
  BugOutLog(3, kSource, __LINE__, "ps3Publisher::OnReceive() Sent msg type 6 size %lu",
            static_cast<unsigned long>(message.size()));
}

bool ps3Publisher::Encipher(std::string_view plain, std::string &out) {
  const uint32_t id = cipher_.GetAlgorithm();
  return key_ready_ && id >= 1 && id <= 5 && cipher_.Encrypt(plain, out);
}

bool ps3Publisher::Decipher(std::string_view cipher, std::string &out) {
  const uint32_t id = cipher_.GetAlgorithm();
  return key_ready_ && id >= 1 && id <= 5 && cipher_.Decrypt(cipher, out);
}

bool ps3Publisher::LogonChallenge(std::string_view challenge) {
  BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::LogonChallenge()", Name());
  const std::string &user = use_second_user_id_ ? user_[1] : user_[0];
  std::string payload;
  if (!key_ready_ || !v2logon::AnswerChallenge(cipher_, challenge, user, password_[1], identity_, payload))
    return false;
  const std::string message = ps3wire::MakeClientBinary(ps3wire::kTypeChallenge, payload);
  if (Send(message) != 0)
    return false;
  BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::LogonChallenge() Sent logon challenge response msg size %lu",
            Name(), static_cast<unsigned long>(message.size()));
  SendCostQueries();
  BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::LogonChallenge() requested costs from upstream supplier", Name());
  send_clock_ = NowSeconds();
  return true;
}

// ---- receiving -----------------------------------------------------------------------------

void ps3Publisher::OnReceive(const char *bytes, size_t length) {
  ++messages_received_;
  bytes_received_ += static_cast<int64_t>(length);
  manager_->CountReceived(this, length);
  const std::string_view message(bytes, length);
  if (message.compare(0, ps3wire::kQueryPrefix.size(), ps3wire::kQueryPrefix) == 0) {
    OnQueryResponse(message);
    return;
  }
  if (message.size() >= 2 && message[0] == '~' && message[1] == '~') {
    if (message.size() > ps3wire::kAccessDataPrefix.size() &&
        message.compare(0, ps3wire::kAccessDataPrefix.size(), ps3wire::kAccessDataPrefix) == 0) {
      // Only an answer to our own unencrypted logon; its content cannot be read.
      if (sent_version1_) {
        BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::OnReceive() received ~~CONNECTION_ACCESS_DATA size %lu",
                  Name(), static_cast<unsigned long>(length));
        if (auth_version_ == 0)
          auth_version_ = 1;
        manager_->OnAccessData(message, 1, this);
        logon_sent_ = true;
      }
      return;
    }
    if (message.size() > ps3wire::kLimitPrefix.size() &&
        message.compare(0, ps3wire::kLimitPrefix.size(), ps3wire::kLimitPrefix) == 0) {
      BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s] ::OnReceive() %.*s", Name(),
                static_cast<int>(std::min<size_t>(message.size(), 400)), message.data());
      manager_->OnSubscriptionLimitExceeded(std::string(message.substr(0, 400)));
      return;
    }
    uint8_t type = 0;
    std::string_view payload;
    if (ps3wire::SplitServerBinary(message, type, payload))
      OnBinary(type, payload);
    return;
  }
  OnQuoteUpdate(message);
}

void ps3Publisher::OnQuoteUpdate(std::string_view message) {
  const size_t eq = message.find('=');
  if (eq == std::string_view::npos || eq == 0 || eq > static_cast<size_t>(kMaxTopicNameOnUpdate)) {
    BugOutLog(1, kSource, __LINE__, "ps3Publisher[%s]::OnReceive(..) Error, can't find topic name in '%.*s'", Name(),
              static_cast<int>(std::min<size_t>(message.size(), 200)), message.data());
    return;
  }
  last_update_time_ = plat::GetSystemTimeAsFileTime();
  ps3TopicImpl *topic = manager_->GetTopic(message.substr(0, eq));
  if (!topic)
    return;
  topic->ApplyUpdate(message);
}

void ps3Publisher::OnQueryResponse(std::string_view line) {
  ps3wire::QueryLine q;
  if (line.size() > 128 || !ps3wire::ParseQuery(line, true, q))
    return;
  const int16_t cost = Saturate(cost_bias_ + q.cost);
  if (q.topic == kAllTopicsName) {
    uint32_t changed = 0;
    for (int k = 0; k < 32; ++k) {
      const uint32_t bit = 1u << k;
      if ((q.mask & bit) && costs_[static_cast<size_t>(k)] != cost) {
        costs_[static_cast<size_t>(k)] = cost;
        changed |= bit;
      }
    }
    if (changed)
      manager_->OnCostsChanged(changed);
    if (q.mask & 0x80000000u) {
      manager_->ReassureAllTopics();
      manager_->OnCostsChanged(0x80000000u);
      manager_->DisconnectClientsIfAllFeedsAreDown();
    }
    return;
  }
  ps3TopicImpl *topic = manager_->GetTopic(q.topic);
  if (!topic)
    return;
  const auto it = index_.find(topic);
  if (it != index_.end() && it->second->published && (it->second->mask & q.mask)) {
    for (int k = 0; k < 32; ++k)
      if (q.mask & (1u << k))
        it->second->cost[static_cast<size_t>(k)] = cost;
  }
  topic->ReassureMask(q.mask);
  manager_->OnTopicCostChanged(q.topic, q.mask, manager_->GetCost(q.mask, &topic->GetName()));
}

void ps3Publisher::OnTopicList(uint8_t type, std::string_view payload) {
  BinaryMessageReader reader(payload);
  uint32_t mask = 0;
  if (!reader.ReadInt32(mask) || mask == 0)
    return;
  std::string symbol;
  unsigned long count = 0;
  while (reader.ReadString(symbol)) {
    if (!ps3wire::IsValidTopicName(symbol))
      break;
    ++count;
    if (type == ps3wire::kTypeProvides) {
      providers_[symbol] = mask;
      manager_->AddSymbolMaskProvider(symbol, mask);
      if (manager_->IsSymbolMaskNotFound(symbol, mask)) {
        if (ps3TopicImpl *topic = manager_->GetTopic(symbol)) {
          const uint32_t wanted = topic->GetSubscribedMask(mask);
          if (wanted)
            topic->AssureDataSupply(wanted);
        }
      }
    } else {
      manager_->ClearSymbolMaskProviders(symbol, mask);
      const auto it = providers_.find(symbol);
      if (it != providers_.end()) {
        if (it->second == mask)
          providers_.erase(it);
        else
          it->second &= ~mask;
      }
    }
  }
  BugOutLog(3, kSource, __LINE__, "ps3Publisher::OnReceive(%s) msg type %u - symbol count %lu End", Name(),
            static_cast<unsigned>(type), count);
}

void ps3Publisher::OnBinary(uint8_t type, std::string_view payload) {
  BinaryMessageReader reader(payload);
  std::string value;
  switch (type) {
  case ps3wire::kTypePublicKey:
    OnPublicKey(payload);
    return;
  case ps3wire::kTypeChallenge:
    BugOutLog(3, kSource, __LINE__,
              "ps3Publisher[%s]::OnReceive() msg type 5 Challenge for Challenge/Response Authentication", Name());
    if (!logon_sent_ && reader.ReadString(value) && LogonChallenge(value)) {
      logon_sent_ = true;
      manager_->FlushPendingUpstream(this);
    } else if (!logon_sent_) {
      LogonFailed("challenge");
    }
    return;
  case ps3wire::kTypeSessionKey:
    BugOutLog(1, kSource, __LINE__,
              "ps3Publisher[%s]::OnReceive() Subscriber reported QSSP Version 2 problem, logon with QSSP version 1",
              Name());
    LogonFailed("server reported a problem");
    return;
  case ps3wire::kTypeAccessData:
    BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::OnReceive() Connection Access Data Update version 2", Name());
    if (reader.ReadString(value))
      manager_->OnAccessData(value, 2, this);
    ps3access::Wipe(value);
    return;
  case ps3wire::kTypeAssureSupply:
  case ps3wire::kTypeProvides:
  case ps3wire::kTypeNoLongerProvides:
  case ps3wire::kTypeProvidesNothing:
    if (!manager_->IsRoot())
      return;
    if (type == ps3wire::kTypeAssureSupply) {
      uint32_t mask = 0;
      if (reader.ReadString(value) && ps3wire::IsValidTopicName(value) && reader.ReadInt32(mask)) {
        if (ps3TopicImpl *topic = manager_->GetTopic(value)) {
          const uint32_t wanted = topic->GetSubscribedMask(mask);
          if (wanted)
            topic->AssureDataSupply(wanted);
        }
      }
    } else if (type == ps3wire::kTypeProvidesNothing) {
      const size_t cleared = manager_->ClearSymbolMaskProviders();
      BugOutLog(3, kSource, __LINE__,
                "ps3Publisher::OnReceive(%s) msg type 10 - Clear All PubManager SymbolMaskProviders() count of symbols "
                "cleared %lu",
                Name(), static_cast<unsigned long>(cleared));
      providers_.clear();
    } else {
      OnTopicList(type, payload);
    }
    return;
  case ps3wire::kTypeEntitlements:
    BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::OnReceive() Trader Quote Entitlements version 2", Name());
    if (reader.ReadString(value)) {
      std::string plain;
      if (Decipher(value, plain)) {
        ParseKeyValueList(plain, manager_->TraderQuoteEntitlements());
        manager_->BroadcastTraderQuoteEntitlements();
      }
      ps3access::Wipe(plain);
    }
    return;
  case ps3wire::kTypeSessionInfo:
    if (reader.ReadString(value) && value.size() <= ps3wire::kMaxSessionInfo) {
      session_info_ = value;
      if (auto element = XmlElement::Parse(value))
        if (const std::string *name = element->GetAttribute("Name"))
          server_info_name_ = *name;
    }
    return;
  case ps3wire::kTypeTickTables:
    BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::OnReceive() Quote Tick Size Tables version 2", Name());
    if (reader.ReadString(value)) {
      std::string plain;
      if (Decipher(value, plain))
        manager_->OnTickSizeTables(plain);
    }
    return;
  case ps3wire::kTypeRemoteDisconnect:
    if (reader.ReadString(value)) {
      BugOutLog(2, kSource, __LINE__, "ps3Publisher[%s]::OnReceive() Received remote disconnect: %.*s", Name(),
                static_cast<int>(std::min<size_t>(value.size(), 200)), value.data());
    } else {
      BugOutLog(2, kSource, __LINE__, "ps3Publisher[%s]::OnReceive() Received remote disconnect", Name());
    }
    reopen_pending_ = false;
    DoClose();
    return;
  default:
    BugOutLog(3, kSource, __LINE__, "ps3Publisher[%s]::OnReceive() Unknown msg type %u", Name(),
              static_cast<unsigned>(type));
    return;
  }
}

} // namespace dov
