#include "libdov/pubsub/ps3/Ps3Subscriber.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/pubsub/ps3/Ps3Access.h"
#include "libdov/pubsub/ps3/Ps3Manager.h"
#include "libdov/pubsub/ps3/Ps3Topic.h"
#include "libdov/pubsub/ps3/Ps3Wire.h"
#include "libdov/settings/SessionKeys.h"
#include "platform/core/Clock.h"

namespace dov {

namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub3";
constexpr int kHeartbeatSeconds = 30;
constexpr uint32_t kPleaseSend = 1;
constexpr uint32_t kBit14 = 16384;
constexpr size_t kMaxSessionDataText = 1024;

int64_t NowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

ps3Subscriber::ps3Subscriber(ps3Manager *manager, bool listener) : manager_(manager), listener_(listener) {
  SetBufferFactor(100);
  SetRetryDelay(0);
  SetGracefulClose(false);
  SetWriteRetryTicks(3);
  SetReadPollTicks(3);
  SetRawDataTrace(false);
  session_number_ = manager_->NextSessionNumber();
  send_clock_ = NowSeconds();
  if (!listener_)
    cipher_initialised_ = cipher_.Init(true) && !cipher_.GetPublicKeyBlob().empty();
}

ps3Subscriber::~ps3Subscriber() {
  ReportSessionInfo();
  std::vector<TopicSubscription *> records = subscriptions_;
  for (TopicSubscription *r : records) {
    if (manager_->IsShutDown())
      r->topic->ForgetSubscription(r);
    else
      r->topic->RemoveSubscription(this);
  }
  subscriptions_.clear();
  ps3access::Wipe(challenge_);
}

const char *ps3Subscriber::Name() const {
  const std::string &n = GetSessionName();
  return n.empty() ? "?" : n.c_str();
}

std::string ps3Subscriber::GetName() const { return Name(); }

std::string ps3Subscriber::GetRemoteHostName() const {
  const std::string &r = GetResolvedRemoteHost();
  if (!r.empty())
    return r;
  const std::string &n = GetRemoteName();
  return n.empty() ? "?" : n;
}

int ps3Subscriber::Send(std::string_view bytes) {
  const int rc = SendData(bytes.data(), bytes.size());
  if (rc == 0) {
    ++messages_sent_;
    bytes_sent_ += static_cast<int64_t>(bytes.size());
  }
  return rc;
}

int ps3Subscriber::SendOwned(std::unique_ptr<char[]> &buffer, size_t size) {
  const int rc = SendData(buffer, size);
  if (rc == 0) {
    ++messages_sent_;
    bytes_sent_ += static_cast<int64_t>(size);
  }
  return rc;
}

bool ps3Subscriber::Encipher(std::string_view plain, std::string &out) {
  const uint32_t id = cipher_.GetAlgorithm();
  return key_ready_ && id >= 1 && id <= 5 && cipher_.Encrypt(plain, out);
}

// ---- accepting ----------------------------------------------------------------------

int ps3Subscriber::OnAcceptRequest(plat::Socket listening) {
  ps3Subscriber *s = manager_->CreateSubscriber();
  if (!s) {
    BugOutLog(1, kSource, __LINE__, "OnAcceptRequest(%d) OnNewSession() returned NULL", static_cast<int>(listening));
    return -1;
  }
  return s->DoAccept(listening);
}

int ps3Subscriber::OnAcceptRequestWithNewSocket(plat::Socket accepted, const plat::SockAddrIn &peer) {
  ps3Subscriber *s = manager_->CreateSubscriber();
  if (!s) {
    BugOutLog(1, kSource, __LINE__, "OnAcceptRequestWithNewSocket(%d) OnNewSession() returned NULL",
              static_cast<int>(accepted));
    return -1;
  }
  return s->DoAcceptWithNewSocket(accepted, peer);
}

// ---- state -------------------------------------------------------------------------------

void ps3Subscriber::OnStateChange(int new_state) {
  BugOutLog(3, kSource, __LINE__, "ps3Subscriber[%s]::OnStateChange(%s)", Name(), GetStateName(new_state).c_str());
  if (new_state == Connected) {
    first_message_ = true;
    killed_ = ended_ = false;
    reap_.Reset();
    send_clock_ = connect_time_ = NowSeconds();
    auth_version_ = 0;
    message_count_ = 0;
    ps3access::Wipe(challenge_);
    cipher_.SetInstanceName(Name());
  } else {
    DropAllSubscriptions();
    if (all_topics_) {
      manager_->UnsubscribeAllTopics(this);
      all_topics_ = false;
    }
    if (new_state == Closed)
      ReportSessionInfo();
  }
  manager_->OnSubscriberStateChange(this);
  if (new_state != Connected)
    ended_ = true;
}

void ps3Subscriber::OnSessionTimer(int) {
  const int64_t now = NowSeconds();
  if (GetState() != Connected) {
    send_clock_ = now;
    return;
  }
  if (first_message_ && !listener_ && std::llabs(now - connect_time_) > kLogonTimeoutSeconds) {
    Refuse("no logon within 60 seconds");
    return;
  }
  if (!first_message_ && std::llabs(now - send_clock_) > kHeartbeatSeconds) {
    Send(ps3wire::kHeartbeat);
    send_clock_ = now;
  }
}

void ps3Subscriber::KillSession() {
  if (killed_)
    return;
  killed_ = true;
  DoClose();
  DropAllSubscriptions();
}

void ps3Subscriber::Refuse(const char *why) {
  BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() %s, Client '%s' session will be disconnected", Name(),
            why, GetRemoteName().c_str());
  KillSession();
}

int ps3Subscriber::DropAllSubscriptions() {
  ring_.clear();
  pending_.clear();
  std::vector<TopicSubscription *> records = subscriptions_;
  for (TopicSubscription *r : records) {
    if (r->topic->GetData()->GetDataKind() & kDataKind800)
      kind800_ = true;
    r->topic->RemoveSubscription(this);
  }
  subscriptions_.clear();
  return static_cast<int>(records.size());
}

void ps3Subscriber::ForgetRecord(TopicSubscription *record) {
  subscriptions_.erase(std::remove(subscriptions_.begin(), subscriptions_.end(), record), subscriptions_.end());
  if (pending_.erase(record))
    std::replace(ring_.begin(), ring_.end(), record, static_cast<TopicSubscription *>(nullptr));
}

bool ps3Subscriber::IsReapable() {
  return reap_.IsDead(IsConnected(), ended_, false, killed_, listener_, NowSeconds(), kReapAfterSeconds);
}

// ---- receiving ------------------------------------------------------------------------------

bool ps3Subscriber::CheckMessageLimit(const char *text) {
  if (!first_message_ || message_count_ <= kLogonMessageLimit)
    return true;
  BugOutLog(1, kSource, __LINE__,
            "ps3Subscriber[%s]::OnReceive() %s, exceeded msg count limit %lu message count %lu Client '%s' session "
            "will be disconnected",
            Name(), text, static_cast<unsigned long>(kLogonMessageLimit), static_cast<unsigned long>(message_count_),
            GetRemoteName().c_str());
  KillSession();
  return false;
}

void ps3Subscriber::OnReceive(const char *bytes, size_t length) {
  if (killed_ || length == 0)
    return;
  ++message_count_;
  ++messages_received_;
  bytes_received_ += static_cast<int64_t>(length);
  manager_->CountReceived(this, length);
  const std::string_view message(bytes, length);
  if (first_message_) {
    if (length > kMaxFrameBeforeLogon) {
      Refuse("message too large before logon");
      return;
    }
    if (!CheckMessageLimit("Logon/Authentication"))
      return;
    if (length >= 16 && StartsWith(message, ps3wire::kSessionDataPrefix)) {
      BugOutLog(3, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive(%lu) Session data", Name(),
                static_cast<unsigned long>(length));
      return;
    }
  }
  if (length >= 24 && StartsWith(message, ps3wire::kVersion2Prefix)) {
    OnVersion2Message(message);
    return;
  }
  if (length >= 29 && StartsWith(message, ps3wire::kLogonPrefix)) {
    OnLogonMessage(message);
    return;
  }
  if (first_message_) {
    // Nothing is served before a completed encrypted logon.
    Refuse("request before logon");
    return;
  }
  if (message[0] != '~')
    OnSubscribeRequest(message);
  else if (length >= 2 && message[1] == '~')
    OnQuery(message);
  else
    OnUnSubscribeRequest(message.substr(1));
}

void ps3Subscriber::OnLogonMessage(std::string_view message) {
  BugOutLog(3, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() ~~CONNECTION_AUTHENTICATION", Name());
  if (!first_message_) {
    BugOutLog(3, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() repeated logon ignored", Name());
    return;
  }
  if (auth_version_ == 0 && ps3wire::IsVersion2Logon(message) && cipher_initialised_) {
    BugOutLog(3, kSource, __LINE__,
              "ps3Subscriber[%s]::OnReceive() Connection Authentication RSA Session Key establishment "
              "Challenge/Response",
              Name());
    auth_version_ = 2;
    const std::string out = ps3wire::MakeServerBinary(ps3wire::kTypePublicKey, v2logon::PublicKeyPayload(cipher_));
    Send(out);
    BugOutLog(3, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Sent RSA public key size %lu, msg type 3", Name(),
              static_cast<unsigned long>(out.size()));
    return;
  }
  // The unencrypted logon cannot be read here: it never logs anyone on.
  if (auth_version_ == 0 || auth_version_ == 2) {
    auth_version_ = 1;
    BugOutLog(3, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Authentication version set to 1", Name());
  }
  BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Version 1 Invalid Logon from Client '%s'", Name(),
            GetRemoteName().c_str());
  KillSession();
}

void ps3Subscriber::Report_QSSP_Version_2_Problem() { Send(ps3wire::MakeServerBinary(ps3wire::kTypeSessionKey, {})); }

void ps3Subscriber::OnVersion2Message(std::string_view message) {
  BugOutLog(3, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() ~~VERSION_2_CONNECTION", Name());
  uint8_t type = 0;
  std::string_view payload;
  if (!ps3wire::SplitClientBinary(message, type, payload)) {
    BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() malformed version 2 message", Name());
  } else if (type == ps3wire::kTypeSessionKey) {
    OnSessionKey(payload);
  } else if (type == ps3wire::kTypeChallenge) {
    if (first_message_)
      OnResponse(payload);
    else
      OnSessionData(payload);
  } else {
    BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Unknown msg type %u", Name(),
              static_cast<unsigned>(type));
  }
  if (!killed_)
    CheckMessageLimit("Version 2 Logon");
}

void ps3Subscriber::OnSessionKey(std::string_view payload) {
  BugOutLog(3, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() msg type 6 Encrypted Session Key", Name());
  // One key per logon, and only after our public key went out.
  if (!first_message_ || auth_version_ != 2 || key_ready_) {
    Report_QSSP_Version_2_Problem();
    return;
  }
  std::string out;
  const char *why = "";
  if (!v2logon::AcceptSessionKey(cipher_, payload, challenge_, out, why)) {
    BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() session key refused: %s", Name(), why);
    Report_QSSP_Version_2_Problem();
    return;
  }
  key_ready_ = true;
  Send(ps3wire::MakeServerBinary(ps3wire::kTypeChallenge, out));
  BugOutLog(3, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() sent encrypted msg type 5", Name());
}

void ps3Subscriber::OnResponse(std::string_view payload) {
  BugOutLog(3, kSource, __LINE__,
            "ps3Subscriber[%s]::OnReceive() msg type 5 Connection Authentication Challenge/Response - Process "
            "Response",
            Name());
  if (!key_ready_ || challenge_.size() != 8) {
    Refuse("response without a challenge");
    return;
  }
  BinaryMessageReader reader(payload);
  std::string cipher, plain;
  if (!reader.ReadString(cipher) || !cipher_.Decrypt(cipher, plain)) {
    Report_QSSP_Version_2_Problem();
    return;
  }
  BugOutLog(3, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Decrypted ciphertext", Name());
  std::string user, digest, identity;
  BinaryMessageReader block(plain);
  if (!block.ReadString(user)) {
    BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Could not extract userid", Name());
    Report_QSSP_Version_2_Problem();
    return;
  }
  if (!block.ReadString(digest)) {
    BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Could not extract passwordhash", Name());
    Report_QSSP_Version_2_Problem();
    return;
  }
  if (!block.ReadString(identity)) {
    BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Could not extract qelid", Name());
    Report_QSSP_Version_2_Problem();
    return;
  }
  ps3access::Wipe(plain);
  const bool within_limits =
      user.size() <= 16 && digest.size() == 16 && identity.size() <= ps3wire::kMaxResponseIdentity;
  const ps3wire::ClientIdentity id = ps3wire::ParseIdentityText(identity);
  if (!within_limits || ps3wire::IsRefusedIdentity(id)) {
    BugOutLog(1, kSource, __LINE__,
              "ps3Subscriber[%s]::OnReceive() Received invalid qelID '%.*s' RemoteHostName '%s' UserId '%.*s'", Name(),
              static_cast<int>(std::min<size_t>(identity.size(), 254)), identity.data(), GetRemoteHostName().c_str(),
              static_cast<int>(std::min<size_t>(user.size(), 16)), user.data());
    BugOutLog(1, kSource, __LINE__,
              "ps3Subscriber[%s]::OnReceive() Version 2 Logon rejected from RemoteHostName '%s' UserId '%.*s'", Name(),
              GetRemoteHostName().c_str(), static_cast<int>(std::min<size_t>(user.size(), 16)), user.data());
    user_ = user.substr(0, 16);
    ps3access::Wipe(digest);
    KillSession();
    return;
  }
  if (id.structured) {
    if (ps3wire::IsQelProgram(id) && !id.Vp.empty() && ps3wire::IsClientVersionAtLeast10_7(id.Vp))
      bit14_rule_ = false;
    if (!id.Au.empty()) {
      branch_ = id.Br.empty() ? "QUOTE3" : id.Br;
      au_ = id.Au;
    }
  }
  bool send_access = false;
  bool exempt = false;
  const bool ok = manager_->AuthenticateUser(user, digest, send_access, exempt, 2, this);
  ps3access::Wipe(digest);
  ps3access::Wipe(challenge_);
  user_ = user;
  if (!ok) {
    BugOutLog(1, kSource, __LINE__,
              "ps3Subscriber[%s]::OnReceive() Version 2 Logon rejected from RemoteHostName '%s' UserId '%s'", Name(),
              GetRemoteHostName().c_str(), user_.c_str());
    KillSession();
    return;
  }
  send_access_data_ = send_access;
  exempt_ = exempt;
  BugOutLog(2, kSource, __LINE__, "RemoteHostName '%s' UserId '%s' authenticated on '%s' via QSSP version 2",
            GetRemoteHostName().c_str(), user_.c_str(), manager_->GetServerName().c_str());
  RelaySessionData(identity, 2, ps3wire::kTypeChallenge);
  first_message_ = false;
  manager_->OnSubscriberLogon(this);
  BugOutLog(3, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() blogonok", Name());
  SendLogonData();
}

void ps3Subscriber::OnSessionData(std::string_view payload) {
  BinaryMessageReader reader(payload);
  std::string cipher, plain;
  if (!reader.ReadString(cipher) || !cipher_.Decrypt(cipher, plain) || plain.size() > kMaxSessionDataText)
    return;
  RelaySessionData(plain, 2, ps3wire::kTypeChallenge);
}

void ps3Subscriber::RelaySessionData(const std::string &text, uint32_t version, uint8_t type) {
  identity_ = ps3wire::AddSessionFields(text, manager_->GetServerName(), session_number_);
  if (manager_->IsRoot())
    manager_->WriteLogonStats(identity_, 2);
  else
    manager_->ForwardToPublishers(identity_, version, type);
}

void ps3Subscriber::SendLogonData() {
  if (send_access_data_ && !manager_->IsRelayBlocked()) {
    std::string access = manager_->GetAccessData(2);
    if (access.empty()) {
      BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnReceive() Missing access list version 2", Name());
    } else {
      manager_->ForwardToSubscribers(this, access, 2, ps3wire::kTypeAccessData);
    }
    ps3access::Wipe(access);
    const std::string entitlements = FormatKeyValueList(manager_->TraderQuoteEntitlements());
    if (!entitlements.empty())
      manager_->ForwardToSubscribers(this, entitlements, 2, ps3wire::kTypeEntitlements);
  }
  const std::string tables = manager_->GetTickSizeTablesText();
  if (!tables.empty())
    manager_->ForwardToSubscribers(this, tables, 2, ps3wire::kTypeTickTables);
}

// ---- requests ------------------------------------------------------------------------------

void ps3Subscriber::OnSubscribeRequest(std::string_view text) {
  const ps3wire::SubscriptionText request = ps3wire::ParseSubscription(text);
  const std::string name(request.topic.substr(0, 300));
  if (request.topic.size() > ps3wire::kMaxTopicName) {
    BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnSubscribeRequest('%.40s...',%ld) Invalid Message", Name(),
              name.c_str(), static_cast<long>(request.mask));
    return;
  }
  if (ps3wire::IsOptionTopicName(request.topic))
    return;
  const int limit = manager_->GetSubscriptionLimit();
  if (!exempt_ && limit != 0 && static_cast<int>(subscriptions_.size()) >= limit) {
    Send("~~Subscription Count Exceeds Limit. Subscribe request for '" + name + "' denied.");
    return;
  }
  if (!request.has_mask || !request.mask_ok || request.mask == 0) {
    BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnSubscribeRequest('%s',%ld) Invalid Message", Name(),
              name.c_str(), static_cast<long>(request.mask));
    return;
  }
  if (strcasecmp(name.c_str(), kAllTopicsName) == 0) {
    manager_->SubscribeAllTopics(this, request.mask);
    all_topics_ = true;
    return;
  }
  ps3TopicImpl *topic = manager_->GetTopic(name);
  if (!topic) {
    BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnSubscribeRequest('%s',%ld) Invalid Message", Name(),
              name.c_str(), static_cast<long>(request.mask));
    return;
  }
  topic->AddSubscription(this, request.mask);
  mask_union_ |= request.mask;
  for (int i = 0; i < manager_->GetAllTopicsSessionCount(); ++i) {
    ps3Subscriber *other = manager_->GetAllTopicsSession(i);
    if (other && other != this)
      topic->AddSubscription(other, request.mask);
  }
}

void ps3Subscriber::OnUnSubscribeRequest(std::string_view text) {
  const ps3wire::SubscriptionText request = ps3wire::ParseSubscription(text);
  const std::string name(request.topic.substr(0, 300));
  if (text.size() >= 256 || (request.has_mask && !request.mask_ok)) {
    BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnUnSubscribeRequest('%.40s',%d) Topic not found", Name(),
              name.c_str(), static_cast<int>(request.mask));
    return;
  }
  if (ps3wire::IsOptionTopicName(request.topic))
    return;
  ps3TopicImpl *topic = manager_->FindTopic(request.topic);
  if (!topic) {
    BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnUnSubscribeRequest('%s',%d) Topic not found", Name(),
              name.c_str(), static_cast<int>(request.mask));
    return;
  }
  if (topic->GetData()->GetDataKind() & kDataKind800)
    kind800_ = true;
  TopicSubscription *record = nullptr;
  for (TopicSubscription *r : subscriptions_)
    if (r->topic == topic)
      record = r;
  if (record) {
    const uint32_t left = record->mask & ~request.mask;
    if (left != 0 && !(bit14_rule_ && left == kBit14)) {
      record->mask = left;
      topic->ReleaseUnneededBits(this);
      return;
    }
  }
  topic->RemoveSubscription(this);
}

void ps3Subscriber::OnQuery(std::string_view text) {
  ps3wire::QueryLine q;
  if (!ps3wire::ParseQuery(text, false, q))
    return;
  AnswerQuery(q.topic, q.mask);
}

void ps3Subscriber::AnswerQuery(const std::string &name, uint32_t mask) {
  if (ps3wire::IsOptionTopicName(name) || mask == 0)
    return;
  const bool all = strcasecmp(name.c_str(), kAllTopicsName) == 0;
  ps3TopicImpl *topic = all ? nullptr : manager_->FindTopic(name);
  std::map<int, uint32_t> by_cost;
  for (int k = 0; k < 32; ++k) {
    const uint32_t bit = 1u << k;
    if (!(mask & bit))
      continue;
    int cost = 0;
    if (topic)
      cost = topic->GetAverageCost(bit);
    if (cost == 0)
      cost = manager_->GetCost(bit, all ? nullptr : &name);
    by_cost[std::min(cost, kCostHighestSent)] |= bit;
  }
  for (const auto &[cost, bits] : by_cost)
    Send(ps3wire::FormatQueryAnswer(name, bits, cost));
  send_clock_ = NowSeconds();
}

// ---- updates --------------------------------------------------------------------------------

void ps3Subscriber::Queue(TopicSubscription *record, bool now) {
  if (!IsConnected())
    return;
  if (record->answer_cost) {
    record->answer_cost = false;
    AnswerQuery(record->topic->GetName(), record->mask);
    return;
  }
  if (!pending_.insert(record).second)
    return;
  ring_.push_back(record);
  if (now)
    SendPendingUpdates();
  else
    NotifyPleaseSend();
}

void ps3Subscriber::OnTopicUpdate(TopicSubscription *record) { Queue(record, false); }

void ps3Subscriber::OnTopicUpdateNow(TopicSubscription *record) { Queue(record, true); }

void ps3Subscriber::SendPendingUpdates() {
  if (SendRingCount() != 0)
    return;
  while (!ring_.empty()) {
    TopicSubscription *record = ring_.front();
    ring_.pop_front();
    if (!record || pending_.erase(record) == 0)
      continue;
    const size_t queued = SendRingCount();
    ps3TopicImpl *topic = record->topic;
    const std::string text = topic->GetUpdateText(record->last_cycle, record->mask);
    if (!text.empty()) {
      const size_t size = text.size();
      auto buffer = std::make_unique<char[]>(size + 1);
      std::memcpy(buffer.get(), text.data(), size + 1);
      topic->CountBytesSent(size);
      SendOwned(buffer, size);
      manager_->CountSent(this, size);
    }
    if (queued != 0 || !IsConnected())
      break;
  }
  last_drain_ = plat::GetSystemTimeAsFileTime();
  send_clock_ = NowSeconds();
}

void ps3Subscriber::NotifyPleaseSend() {
  uint32_t expected = 0;
  if (!posted_.compare_exchange_strong(expected, 1))
    return;
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop || !GetWindow() || !loop->PostMessage(GetWindow(), kUserMessage, kPleaseSend, 0)) {
    BugOutLog(2, kSource, __LINE__, "%s", "ps3Subscriber::NotifyPleaseSend: NotifyApp returned FALSE!");
    posted_.store(0);
  }
}

void ps3Subscriber::OnUserMessage(plat::WParam wparam, plat::LParam) {
  if (wparam != kPleaseSend)
    return;
  uint32_t expected = 1;
  posted_.compare_exchange_strong(expected, 0);
  // A fault while sending must not end the program; the session goes on.
  try {
    SendPendingUpdates();
  } catch (...) {
    BugOutLog(1, kSource, __LINE__, "ps3Subscriber[%s]::OnNotify() !!!Catch In OnNotify()!!!", Name());
  }
}

void ps3Subscriber::OnSendQueueEmpty() {
  if (!ring_.empty())
    NotifyPleaseSend();
}

void ps3Subscriber::SendCostRefresh() {
  for (int k = 0; k < 32 && IsConnected(); ++k) {
    const uint32_t bit = 1u << k;
    Send(ps3wire::FormatQueryAnswer(kAllTopicsName, bit, std::min(manager_->GetCost(bit, nullptr), kCostHighestSent)));
  }
  const std::vector<TopicSubscription *> records = subscriptions_;
  size_t done = 0;
  for (TopicSubscription *r : records) {
    if (!IsConnected())
      return;
    std::map<int, uint32_t> by_cost;
    const std::string &name = r->topic->GetName();
    for (int k = 0; k < 32; ++k)
      if (r->mask & (1u << k))
        by_cost[std::min(manager_->GetCost(1u << k, &name), kCostHighestSent)] |= 1u << k;
    for (const auto &[cost, bits] : by_cost)
      Send(ps3wire::FormatQueryAnswer(name, bits, cost));
    if (++done % 500 == 0)
      manager_->PumpMessages();
  }
  send_clock_ = NowSeconds();
}

// ---- session record -------------------------------------------------------------------------

void ps3Subscriber::ReportSessionInfo() {
  if (record_written_ || listener_)
    return;
  record_written_ = true;
  for (const std::string &id : GetSessionRecordExemptIds())
    if (user_ == id)
      return;
  plat::SystemTime local{};
  const plat::FileTime drain = last_drain_ ? last_drain_ : plat::GetSystemTimeAsFileTime();
  plat::FileTimeToSystemTime(drain + plat::GetClock().LocalOffset(drain), local);
  const std::string record =
      ps3wire::BuildSessionRecord(identity_, mask_union_, kind800_, GetRemoteHostName(), GetState() == Closed,
                                  local.wHour, local.wMinute, local.wSecond);
  if (record.empty())
    return;
  if (manager_->IsRoot())
    manager_->WriteLogonStats(record, 2);
  else
    manager_->ForwardToPublishers(record, 2, ps3wire::kTypeChallenge);
}

} // namespace dov
