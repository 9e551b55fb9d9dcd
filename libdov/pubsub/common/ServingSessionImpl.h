#pragma once
// The bodies of the session skeletons; only a session's own source includes
// this and instantiates its skeleton there.
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/FrameWire.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/ServingSession.h"
#include "libdov/pubsub/common/Version2Logon.h"

namespace dov {

// ---- publisher ----------------------------------------------------------------------------

template <class Traits> ServingPublisherSession<Traits>::ServingPublisherSession(Feed *feed) : feed_(feed) {
  SetBufferFactor(100);
  SetWriteRetryTicks(3);
  SetReadPollTicks(3);
  // Logon messages carry credentials: never trace raw data.
  SetRawDataTrace(false);
  BugOutLog(2, Traits::kSource, __LINE__, "Sockit2me_Base::SetSendWouldBlockRetrySecs[%s] %lu", NameText(), 3ul);
  BugOutLog(2, Traits::kSource, __LINE__, "Sockit2me_Base::SetNo_FD_READ_RetrySecs[%s] %lu", NameText(), 3ul);
  cipher_ready_ = cipher_.Init(false);
  last_send_ = ServingNowSeconds();
}

template <class Traits> ServingPublisherSession<Traits>::~ServingPublisherSession() {
  v2logon::Wipe(password_);
  v2logon::Wipe(secret_);
}

template <class Traits> const char *ServingPublisherSession<Traits>::NameText() const {
  const std::string &n = GetSessionName();
  return n.empty() ? "?" : n.c_str();
}

template <class Traits> std::string ServingPublisherSession<Traits>::GetName() const {
  return feed_ ? feed_->GetName() : std::string(NameText());
}

template <class Traits> std::string ServingPublisherSession<Traits>::GetStateText() const {
  if (feed_) {
    const int state = feed_->GetState();
    if (state != -1)
      return GetStateName(state);
  }
  return GetStateName(GetState());
}

template <class Traits> int64_t ServingPublisherSession<Traits>::GetMessagesSent64() const {
  return feed_ ? feed_->GetMessagesSent() : messages_sent_;
}

template <class Traits> int64_t ServingPublisherSession<Traits>::GetMessagesReceived64() const {
  return feed_ ? feed_->GetMessagesReceived() : messages_received_;
}

template <class Traits> int64_t ServingPublisherSession<Traits>::GetBytesSent64() const {
  return feed_ ? feed_->GetBytesSent() : bytes_sent_;
}

template <class Traits> int64_t ServingPublisherSession<Traits>::GetBytesReceived64() const {
  return feed_ ? feed_->GetBytesReceived() : bytes_received_;
}

template <class Traits> std::string ServingPublisherSession<Traits>::GetRemoteHostName() const {
  const std::string &r = GetResolvedRemoteHost();
  return r.empty() ? "?" : r;
}

template <class Traits> bool ServingPublisherSession<Traits>::IsConnectedForSupply() const {
  return feed_ ? feed_->GetState() == Traits::kConnected : GetState() == Connected;
}

template <class Traits>
void ServingPublisherSession<Traits>::SetCredentials(const std::string &user, const std::string &password) {
  user_ = user;
  password_ = password;
  secret_ = password;
}

template <class Traits> void ServingPublisherSession<Traits>::CloseByManager() {
  closed_by_manager_ = true;
  reopen_pending_ = false;
  SetRetryDelay(0);
  DoClose();
}

template <class Traits> int ServingPublisherSession<Traits>::Send(std::string_view bytes) {
  const int rc = SendData(bytes.data(), bytes.size());
  if (rc == 0) {
    ++messages_sent_;
    bytes_sent_ += static_cast<int64_t>(bytes.size());
  }
  last_send_ = ServingNowSeconds();
  return rc;
}

template <class Traits> void ServingPublisherSession<Traits>::LogonFailed(const char *why) {
  BugOutLog(1, Traits::kSource, __LINE__, "%s[%s]::Logon() ZIRU version 2 failed: %s", Traits::kName, NameText(), why);
  if (AllowQsspVersion1Logon()) {
    Logon(false);
    return;
  }
  // No unencrypted logon unless asked for: close and try again later.
  CloseAndRetry();
}

template <class Traits> void ServingPublisherSession<Traits>::SendCostQueries(uint8_t type) {
  for (int b = 0; b < 32; ++b)
    Send(framewire::MakeTopicRequest(type, Traits::kAllTopics, 1u << b));
  last_send_ = ServingNowSeconds();
}

template <class Traits> void ServingPublisherSession<Traits>::CloseAndRetry() {
  reopen_pending_ = !closed_by_manager_;
  reopen_at_ = ServingNowSeconds() + kReconnectSeconds;
  SetGracefulClose(false);
  DoClose();
}

template <class Traits> bool ServingPublisherSession<Traits>::Encipher(std::string_view plain, std::string &out) {
  return key_ready_ && v2logon::Encipher(cipher_, plain, out);
}

template <class Traits> bool ServingPublisherSession<Traits>::Decipher(std::string_view enciphered, std::string &out) {
  return key_ready_ && v2logon::Decipher(cipher_, enciphered, out);
}

template <class Traits> void ServingPublisherSession<Traits>::Malformed(uint8_t type, size_t offset) {
  BugOutLog(1, Traits::kSource, __LINE__,
            "%s[%s]::OnReceive() malformed msg type %u at offset %lu dropped, session closed", Traits::kName,
            NameText(), static_cast<unsigned>(type), static_cast<unsigned long>(offset));
  CloseAndRetry();
}

// ---- subscriber ---------------------------------------------------------------------------

template <class Derived, class Traits>
ServingSubscriberSession<Derived, Traits>::ServingSubscriberSession(Manager *manager, bool listener)
    : manager_(manager), listener_(listener) {
  SetBufferFactor(100);
  SetRetryDelay(0);
  SetGracefulClose(false);
  SetWriteRetryTicks(3);
  SetReadPollTicks(3);
  SetRawDataTrace(false);
}

template <class Derived, class Traits> std::string ServingSubscriberSession<Derived, Traits>::GetName() const {
  const std::string &n = GetSessionName();
  return n.empty() ? "?" : n;
}

template <class Derived, class Traits>
std::string ServingSubscriberSession<Derived, Traits>::GetRemoteHostName() const {
  const std::string &r = GetResolvedRemoteHost();
  if (!r.empty())
    return r;
  const std::string &n = GetRemoteName();
  return n.empty() ? "?" : n;
}

template <class Derived, class Traits>
bool ServingSubscriberSession<Derived, Traits>::Encipher(std::string_view plain, std::string &out) {
  return key_ready_ && v2logon::Encipher(cipher_, plain, out);
}

template <class Derived, class Traits> void ServingSubscriberSession<Derived, Traits>::CloseOnce() {
  if (closed_)
    return;
  closed_ = true;
  DoClose();
  self().ReleaseAllTopics();
}

template <class Derived, class Traits>
int ServingSubscriberSession<Derived, Traits>::OnAcceptRequest(plat::Socket listening) {
  Derived *s = manager_->CreateSubscriber();
  if (!s) {
    BugOutLog(1, Traits::kSource, __LINE__, "OnAcceptRequest(%d) OnNewSession() returned NULL",
              static_cast<int>(listening));
    return -1;
  }
  return s->DoAccept(listening);
}

template <class Derived, class Traits>
int ServingSubscriberSession<Derived, Traits>::OnAcceptRequestWithNewSocket(plat::Socket accepted,
                                                                            const plat::SockAddrIn &peer) {
  Derived *s = manager_->CreateSubscriber();
  if (!s) {
    BugOutLog(1, Traits::kSource, __LINE__, "OnAcceptRequestWithNewSocket(%d) OnNewSession() returned NULL",
              static_cast<int>(accepted));
    return -1;
  }
  return s->DoAcceptWithNewSocket(accepted, peer);
}

template <class Derived, class Traits>
void ServingSubscriberSession<Derived, Traits>::Malformed(uint8_t type, size_t offset) {
  BugOutLog(1, Traits::kSource, __LINE__,
            "%s[%s]::OnReceive() malformed msg type %u at offset %lu dropped, session will be disconnected",
            Traits::kName, GetName().c_str(), static_cast<unsigned>(type), static_cast<unsigned long>(offset));
  CloseOnce();
}

template <class Derived, class Traits> void ServingSubscriberSession<Derived, Traits>::Report_ZIRU_Version_2_Problem() {
  BugOutLog(1, Traits::kSource, __LINE__, "%s[%s]::Report_ZIRU_Version_2_Problem()", Traits::kName, GetName().c_str());
  self().Send(std::string(1, static_cast<char>(Traits::kVersion2Problem)));
}

} // namespace dov
