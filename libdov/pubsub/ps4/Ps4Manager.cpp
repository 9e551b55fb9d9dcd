#include "libdov/pubsub/ps4/Ps4Manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <strings.h>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/pubsub/ps3/Ps3Access.h"
#include "libdov/pubsub/ps4/Ps4Publisher.h"
#include "libdov/pubsub/ps4/Ps4Subscriber.h"
#include "libdov/pubsub/ps4/Ps4Topic.h"
#include "libdov/pubsub/ps4/Ps4Wire.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"

namespace dov {

namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub4";
constexpr const char *kLimitsFile = "ClientSubscriptionLimits.txt";
constexpr const char *kMappingFile = "OptionSymbolMappingActive.txt";
constexpr int64_t kFeedCheckUnits = 150000000; // 15 seconds of 100 ns
constexpr size_t kMaxLimitLine = 4094;

std::string SessionKey(const std::string &host, long port) {
  char key[320];
  std::snprintf(key, sizeof key, "%.300s_%ld", host.c_str(), port);
  return key;
}

double NewYorkSecondsOfDay() {
  plat::SystemTime ny{};
  GetNewYorkSystemTime(ny);
  return ny.wHour * 3600.0 + ny.wMinute * 60.0 + ny.wSecond + ny.wMilliseconds / 1000.0;
}

} // namespace

ps4Manager::ps4Manager() {
  relay_disabled_ = IsTarv4RelayDisabled();
  feed_check_ = IsTarv4FeedCheckOn();
  distribution_user_ = GetTarv4DistributionUserId();
  LoadClientSubscriptionLimits();
  if (std::FILE *f = std::fopen(kMappingFile, "r")) {
    std::fclose(f);
    option_symbol_mapping_ = true;
    BugOutLog(2, kSource, __LINE__, "%s", "ps4Manager() OptionSymbolMappingActive");
  }
}

ps4Manager::~ps4Manager() {
  if (!shut_down_)
    Shutdown();
  ClearAccessList();
  v2logon::Wipe(access_v2_);
}

void ps4Manager::PutApplicationMaster(ps4ApplicationMaster *master) {
  master_ = master;
  BugOutLog(4, kSource, __LINE__, "ps4Manager::PutApplicationMaster( 0x%p )", static_cast<void *>(master));
}

bool ps4Manager::IsOtherIndexSymbol(const std::string &symbol) const {
  if (index_test_)
    return index_test_(symbol);
  return symbol == "DOWJONES" || symbol == "DOWDTX";
}

std::string ps4Manager::GetProcessTag() const {
  static const std::string tag = std::to_string(plat::GetCurrentProcessId());
  return tag;
}

// ---- owner -----------------------------------------------------------------------------

int ps4Manager::OpenPublisher(const std::string &host, uint16_t port, const std::string &user,
                              const std::string &password, const std::string &text_a, const std::string &text_b,
                              uint16_t option) {
  const std::string key = SessionKey(host, port);
  if (session_keys_.count(key) || user.empty() || password.empty())
    return kOpenFailed;
  ps4Publisher *p = CreatePublisher();
  if (!p)
    return kOpenFailed;
  session_keys_.insert(key);
  p->SetLogonOption(option);
  p->SetCredentials(user, password);
  p->SetLogonTexts(text_a, text_b);
  return p->OpenSession(host.c_str(), port);
}

int ps4Manager::Listen(uint16_t port) {
  if (!listener_) {
    listener_ = std::make_unique<ps4Subscriber>(this, true);
    if (listen_address_set_)
      listener_->SetListenAddress(listen_address_);
  }
  return listener_->DoListen(port);
}

int ps4Manager::GetListenPort() const { return listener_ ? listener_->GetListenPort() : -1; }

int ps4Manager::Subscribe(std::string_view name, uint32_t bits) {
  if (ps4TopicImpl *topic = GetTopic(name))
    topic->AssureDataSupply(bits);
  return 0;
}

int ps4Manager::Unsubscribe(std::string_view name) {
  if (ps4TopicImpl *topic = GetTopic(name))
    topic->WithdrawAllLinks();
  return 0;
}

void ps4Manager::UnsubscribeMask(std::string_view name, uint32_t bits) {
  ps4TopicImpl *topic = GetTopic(name);
  if (!topic)
    return;
  std::vector<ps4PublisherLink *> links;
  for (auto &link : topic->Links())
    links.push_back(link.get());
  for (ps4PublisherLink *link : links)
    if (link->publisher)
      link->publisher->Unsubscribe(link, bits);
  topic->SetInterestMask(topic->GetInterestMask() & ~bits);
}

int ps4Manager::Shutdown() {
  shut_down_ = true;
  for (auto &s : subscribers_)
    s->ReportSessionInfo();
  if (listener_)
    listener_->DoClose();
  for (auto &p : publishers_)
    p->CloseByManager();
  for (auto &s : subscribers_)
    s->DoClose();
  listener_.reset();
  publishers_.clear();
  removed_.clear();
  subscribers_.clear();
  for (auto &s : default_suppliers_)
    s = Supplier{};
  deferred_.clear();
  topics_.clear();
  session_keys_.clear();
  pending_.Clear();
  return 0;
}

// ---- topics ------------------------------------------------------------------------------

ps4TopicImpl *ps4Manager::GetTopic(std::string_view name) {
  if (const auto it = topics_.find(name); it != topics_.end())
    return it->second.get();
  if (!master_ || name.empty() || name.size() > ps4wire::kMaxTopicName)
    return nullptr;
  const std::string text(name);
  CTarv4Data *data = master_->GetTopicData(text);
  if (!data) {
    BugOutLog(1, kSource, __LINE__,
              "ps4Manager::GetTopic('%s') ApplicationMaster->GetTopicData('%s') returned NULL. This is not allowed!! "
              "The ApplicationMaster must always return a good object to this call!!",
              text.c_str(), text.c_str());
    return nullptr;
  }
  auto topic = std::make_unique<ps4TopicImpl>(this, data);
  ps4TopicImpl *raw = topic.get();
  const std::string key = raw->GetName();
  auto [it, added] = topics_.try_emplace(key, std::move(topic));
  return it->second.get();
}

ps4TopicImpl *ps4Manager::FindTopic(std::string_view name) const {
  const auto it = topics_.find(name);
  return it == topics_.end() ? nullptr : it->second.get();
}

void ps4Manager::OnTopicData(ps4TopicImpl *topic) {
  if (master_ && topic)
    master_->OnTopicUpdate(topic->GetData());
}

void ps4Manager::AssureDataSupply() {
  for (auto &[name, topic] : topics_)
    topic->ReassureSupply();
}

void ps4Manager::DeferUpdate(ps4TopicImpl *topic) {
  if (topic && deferred_.insert(topic).second)
    topic->SetDeferred(true);
}

void ps4Manager::UndeferUpdate(ps4TopicImpl *topic) {
  deferred_.erase(topic);
  topic->SetDeferred(false);
}

void ps4Manager::ProcessDeferredUpdates() {
  const std::vector<ps4TopicImpl *> topics(deferred_.begin(), deferred_.end());
  for (ps4TopicImpl *t : topics)
    t->OnUpdate();
}

// ---- sessions ----------------------------------------------------------------------------------

ps4Publisher *ps4Manager::CreatePublisher() {
  publishers_.push_back(std::make_unique<ps4Publisher>(this));
  return publishers_.back().get();
}

ps4Publisher *ps4Manager::CreatePublisher(ps4ExternalFeed *feed) {
  publishers_.push_back(std::make_unique<ps4Publisher>(this, feed));
  return publishers_.back().get();
}

void ps4Manager::RemovePublisher(ps4ExternalFeed *feed) {
  const auto it =
      std::find_if(publishers_.begin(), publishers_.end(), [&](const auto &p) { return p->GetExternalFeed() == feed; });
  if (it == publishers_.end())
    return;
  // Out of the list, so that nothing is routed to it any more; it is
  // deleted with the manager.
  ForgetDefaultSupplier(it->get(), 0xFFFFFFFFu);
  removed_.push_back(std::move(*it));
  publishers_.erase(it);
}

ps4Subscriber *ps4Manager::CreateSubscriber() {
  if (shut_down_)
    return nullptr;
  subscribers_.push_back(std::make_unique<ps4Subscriber>(this, false));
  return subscribers_.back().get();
}

void ps4Manager::NotifySessionState(ps4Session *session) {
  if (master_)
    master_->OnSessionStateChange(session);
}

int ps4Manager::OnPublisherStateChange(ps4Publisher *publisher) {
  if (master_ && publisher)
    master_->OnSessionStateChange(publisher);
  if (!probe_subscribed_ && publisher && !publisher->GetExternalFeed() && publisher->IsConnected()) {
    probe_subscribed_ = true;
    Subscribe(kTarv4ProbeTopic, kTarv4ProbeMask);
  }
  bool send_costs = publisher == nullptr;
  if (publisher) {
    if (publisher->IsConnectedForSupply()) {
      publisher->SetWasConnected(true);
    } else if (publisher->WasConnected()) {
      publisher->SetWasConnected(false);
      send_costs = true;
    }
  }
  if (send_costs)
    for (auto &s : subscribers_)
      if (s->IsConnected() && !s->IsLogonPending())
        s->SendQuotesCosts();
  return DisconnectClientsIfAllFeedsAreDown();
}

void ps4Manager::OnStateChange(ps4ExternalFeed *feed) {
  for (auto &p : publishers_)
    if (p->GetExternalFeed() == feed) {
      OnPublisherStateChange(p.get());
      return;
    }
  BugOutLog(1, kSource, __LINE__, "ps4Manager::OnStateChange(Publisher_External(%p)) Publisher NOT FOUND !?!?",
            static_cast<void *>(feed));
}

int ps4Manager::ReapSessions() {
  if (listener_ && listener_->IsDead())
    listener_.reset();
  for (auto it = publishers_.begin(); it != publishers_.end();) {
    ps4Publisher *p = it->get();
    if (!p->GetExternalFeed() && !p->IsConnected() && p->ClosedByManager() && p->HasClosed()) {
      ForgetDefaultSupplier(p, 0xFFFFFFFFu);
      it = publishers_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = subscribers_.begin(); it != subscribers_.end();)
    it = (*it)->IsDead() ? subscribers_.erase(it) : it + 1;
  return (listener_ ? 1 : 0) + static_cast<int>(subscribers_.size() + publishers_.size());
}

ps4Session *ps4Manager::FindSession(std::string_view name) const {
  if (listener_ && listener_->GetName() == name)
    return listener_.get();
  for (auto &p : publishers_)
    if (p->GetName() == name)
      return p.get();
  for (auto &s : subscribers_)
    if (s->GetName() == name)
      return s.get();
  return nullptr;
}

ps4Session *ps4Manager::GetSession(int index) const {
  if (index < 0)
    return nullptr;
  size_t i = static_cast<size_t>(index);
  if (listener_) {
    if (i == 0)
      return listener_.get();
    --i;
  }
  if (i < publishers_.size())
    return publishers_[i].get();
  i -= publishers_.size();
  return i < subscribers_.size() ? subscribers_[i].get() : nullptr;
}

void ps4Manager::CloseSubscriber(ps4Subscriber *s) {
  if (s->IsClosed())
    return;
  s->DoClose();
  s->ReleaseAllTopics();
  s->MarkClosed();
}

int ps4Manager::CloseSession(std::string_view name) {
  if (listener_ && listener_->GetName() == name)
    CloseSubscriber(listener_.get());
  for (auto &p : publishers_) {
    if (p->GetName() != name)
      continue;
    p->CloseByManager();
    session_keys_.erase(SessionKey(p->GetHost(), p->GetPort()));
  }
  for (auto &s : subscribers_)
    if (s->GetName() == name)
      CloseSubscriber(s.get());
  LoadClientSubscriptionLimits();
  return 0;
}

// ---- costs and supply ----------------------------------------------------------------------------

void ps4Manager::ForgetDefaultSupplier(ps4Publisher *publisher, uint32_t bits) {
  for (int b = 0; b < 32; ++b)
    if ((bits & (1u << b)) && (!publisher || default_suppliers_[static_cast<size_t>(b)].publisher == publisher))
      default_suppliers_[static_cast<size_t>(b)] = Supplier{};
}

ps4Publisher *ps4Manager::SelectPublisher(ps4TopicImpl *topic, uint32_t bits) {
  ps4Publisher *choice = nullptr;
  int best_cost = 9999;
  uint32_t best_load = 99999;
  for (auto &p : publishers_) {
    if (!p->IsConnectedForSupply())
      continue;
    const int cost = p->GetCost(topic ? &topic->GetName() : nullptr, bits);
    if (cost == best_cost && p->GetLoad() < best_load) {
      choice = p.get();
      best_load = p->GetLoad();
    } else if (cost < best_cost) {
      choice = p.get();
      best_cost = cost;
      best_load = p->GetLoad();
    }
  }
  return choice;
}

int16_t ps4Manager::GetBestCost(uint32_t bits, const std::string *name) {
  if (publishers_.empty())
    return kTarv4CostNone;
  int best = 32000;
  for (auto &p : publishers_) {
    const int cost = p->GetCost(name, bits);
    if (cost != 0 && cost < best)
      best = cost;
  }
  return static_cast<int16_t>(best < 32000 ? best : kTarv4CostNone);
}

void ps4Manager::SendTopicCost(std::string_view name, uint32_t mask, int16_t cost) {
  ps4TopicImpl *topic = GetTopic(name);
  if (!topic)
    return;
  topic->SendToSubscribers(mask, ps4wire::MakeCostMessage(name, mask, cost));
}

void ps4Manager::SendToConnectedSubscribers(std::string_view message) {
  for (auto &s : subscribers_)
    if (s->IsConnected() && !s->IsLogonPending())
      s->Send(message);
}

void ps4Manager::BroadcastCost(uint32_t bits) {
  if (bits == 0)
    return;
  SendToConnectedSubscribers(ps4wire::MakeCostMessage(kTarv4AllTopics, bits, GetBestCost(bits, nullptr)));
}

bool ps4Manager::AllFeedsDown() {
  for (auto &p : publishers_) {
    if (!p->IsConnectedForSupply())
      continue;
    for (int16_t c : p->Costs())
      if (c < kTarv4CostUnusable)
        return false;
  }
  BugOutLog(4, kSource, __LINE__, "%s", "ps4Manager::AllFeedsDown() All feeds are down");
  if (master_)
    master_->OnAllFeedsDown();
  return true;
}

int ps4Manager::DisconnectClientsIfAllFeedsAreDown() {
  if (!AllFeedsDown())
    return 0;
  int count = 0;
  for (auto &s : subscribers_) {
    if (s->IsDistributionPeer() || s->IsLogonPending() || s->IsClosed())
      continue;
    BugOutLog(3, kSource, __LINE__,
              "ps4Manager::DisconnectClientsIfAllFeedsAreDown() All feeds are down. Subscriber session '%s' will be "
              "shutdown",
              s->GetName().c_str());
    CloseSubscriber(s.get());
    ++count;
  }
  return count;
}

void ps4Manager::CheckFeeds() {
  if (!feed_check_)
    return;
  const int64_t now = GetNewYorkTimeAsFileTime();
  if (now - last_feed_check_ > kFeedCheckUnits) {
    last_feed_check_ = now;
    DisconnectClientsIfAllFeedsAreDown();
  }
}

// ---- symbol routing ---------------------------------------------------------------------------------

ps4Publisher *ps4Manager::OverridePublisher(std::string_view symbol, int bit, bool &claimed_out, int16_t &cost) {
  claimed_out = false;
  cost = kTarv4CostUnusable;
  if (symbol.empty())
    return nullptr;
  ps4Publisher *choice = nullptr;
  bool claimed = false;
  const uint32_t bit_mask = bit >= 0 && bit < 32 ? 1u << bit : 0;
  const std::string name(symbol);
  // kind 0: letter step (no log), 1: override symbol, 2: code range.
  const auto consider = [&](ps4Publisher *p, int kind) {
    claimed = true;
    const int16_t c = p->GetCost(nullptr, bit_mask);
    if (c >= cost)
      return;
    cost = c;
    choice = p;
    if (kind == 1)
      BugOutLog(4, kSource, __LINE__, "OverridePublisher(%s,0x%X) -> Symbol Override %s", name.c_str(), bit_mask,
                p->NameText());
    else if (kind == 2)
      BugOutLog(4, kSource, __LINE__, "OverridePublisher(%s,0x%X) -> %s", name.c_str(), bit_mask, p->NameText());
  };
  const unsigned char first = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(symbol[0])));
  if (first >= 'A' && first <= 'Z')
    for (auto &p : publishers_)
      if (p->GetLetterMask() & (1u << (first - 'A')))
        consider(p.get(), 0);
  if (symbol.find('_') == std::string_view::npos && bit != 32)
    for (auto &p : publishers_)
      if (p->OverrideSymbols().count(name))
        consider(p.get(), 1);
  if (!claimed || !choice) {
    const uint32_t code = stock_codes_.GetCode(symbol);
    for (auto &p : publishers_)
      for (const auto &[index, range] : p->StockRanges())
        if (range.first <= code && code <= range.second)
          consider(p.get(), 2);
  }
  if (!claimed || !choice) {
    const uint32_t code = option_codes_.GetClassCode(symbol);
    for (auto &p : publishers_)
      for (const auto &[index, range] : p->OptionRanges())
        if (range.first <= code && code <= range.second)
          consider(p.get(), 2);
  }
  if (!claimed || !choice) {
    const uint32_t code = option_codes_.GetCode(symbol);
    for (auto &p : publishers_)
      for (const auto &[index, range] : p->OptionRanges())
        if (range.first <= code && code <= range.second)
          consider(p.get(), 2);
  }
  if (claimed && !choice)
    claimed_out = true;
  return choice;
}

void ps4Manager::SendSymbolRanges(ps4Subscriber *session) {
  if (!session)
    return;
  for (auto &p : publishers_)
    for (const auto &[index, range] : p->OptionRanges())
      if (range.second != 0 && session->IsConnected())
        session->Send(ps4wire::MakeSymbolRange(index, range.first, range.second));
}

void ps4Manager::BroadcastSymbolRanges(ps4Publisher *publisher) {
  for (const auto &[index, range] : publisher->OptionRanges())
    if (range.second != 0)
      SendToConnectedSubscribers(ps4wire::MakeSymbolRange(index, range.first, range.second));
}

void ps4Manager::BroadcastOverrideSymbols(ps4Publisher *publisher) {
  if (publisher->OverrideSymbols().empty())
    return;
  const std::vector<std::string> symbols(publisher->OverrideSymbols().begin(), publisher->OverrideSymbols().end());
  SendToConnectedSubscribers(ps4wire::MakeOverrideSymbols(symbols));
}

void ps4Manager::BroadcastSymbolRangeUpdate(int number) {
  SendToConnectedSubscribers(ps4wire::MakeRangeUpdate());
  BugOutLog(3, kSource, __LINE__, "ps4Manager::BroadcastSymbolRangeUpdate(%d)", number);
}

void ps4Manager::SendOverrideSymbols(ps4Subscriber *session) {
  std::vector<std::string> symbols;
  for (auto &p : publishers_)
    symbols.insert(symbols.end(), p->OverrideSymbols().begin(), p->OverrideSymbols().end());
  if (!symbols.empty() && session && session->IsConnected())
    session->Send(ps4wire::MakeOverrideSymbols(symbols));
}

// ---- forwarding ---------------------------------------------------------------------------------------

void ps4Manager::ForwardToSubscriber(ps4Subscriber *subscriber, std::string_view bytes, uint32_t version,
                                     uint8_t type) {
  if (!subscriber || bytes.empty())
    return;
  if (version != 2) {
    subscriber->Send(bytes);
    BugOutLog(3, kSource, __LINE__, "%s", "Sent ps4Manager::ForwardToSubscriber() to version 1");
    return;
  }
  std::string cipher;
  if (!subscriber->Encipher(bytes, cipher))
    return;
  std::string message = MakeReservedBuffer(cipher.size() + 8);
  AppendByte(message, type);
  AppendLengthPrefixed(message, cipher);
  subscriber->Send(message);
}

void ps4Manager::ForwardToSubscribers(std::string_view bytes, uint32_t version, uint8_t type) {
  for (auto &s : subscribers_)
    if (s->IsDistributionPeer() && !s->IsLogonPending() && static_cast<uint32_t>(s->GetZiruVersion()) >= version)
      ForwardToSubscriber(s.get(), bytes, version, type);
}

void ps4Manager::SendToPublisher(ps4Publisher *publisher, const Pending &message, bool prefixed) {
  if (message.version == 2) {
    std::string cipher;
    if (!publisher->Encipher(message.bytes, cipher))
      return;
    std::string wire;
    if (prefixed) {
      wire.append(ps4wire::kRelayPrefix);
      AppendByte(wire, 0);
    }
    AppendByte(wire, message.type);
    AppendLengthPrefixed(wire, cipher);
    publisher->Send(wire);
    return;
  }
  if (!message.bytes.empty())
    publisher->Send(message.bytes);
}

void ps4Manager::ForwardToPublishers(std::string_view bytes, uint32_t version, uint8_t type) {
  if (relay_disabled_ || publishers_.empty())
    return;
  ps4Publisher *first = publishers_.front().get();
  if (static_cast<uint32_t>(first->GetZiruVersion()) < version)
    return;
  if (!first->IsLoggedOn()) {
    pending_.Push(bytes, version, type);
    return;
  }
  FlushPendingUpstream(first);
  SendToPublisher(first, Pending{std::string(bytes), version, type}, false);
}

void ps4Manager::FlushPendingUpstream(ps4Publisher *publisher) {
  if (relay_disabled_ || publishers_.empty() || publishers_.front().get() != publisher || !publisher->IsLoggedOn())
    return;
  while (!pending_.Empty()) {
    Pending message = pending_.Pop();
    SendToPublisher(publisher, message, true);
    v2logon::Wipe(message.bytes);
  }
}

void ps4Manager::PublishTraderQuoteEntitlements() {
  const std::string text = FormatTraderQuoteEntitlements();
  if (!text.empty())
    ForwardToSubscribers(text, 2, ps4wire::kEntitlements);
}

void ps4Manager::ForwardTextToMaster(const void *a, const void *b, const void *c) {
  if (master_ && a)
    master_->OnServerText(a, b, c);
}

void ps4Manager::ForwardEventToMaster(const void *a, const void *b, const void *c) {
  if (master_)
    master_->OnMasterEvent(a, b, c);
}

// ---- access list, logons, limits ------------------------------------------------------------------

void ps4Manager::SetDistributionUserId(std::string id) {
  distribution_user_ = id.size() > kMaxCredential ? std::string() : std::move(id);
}

bool ps4Manager::ValidateLogon(const std::string &user, const std::string &secret, bool &peer, int version,
                               ps4Subscriber *subscriber) {
  // Nobody without a name or a secret, nobody the list does not know, and
  // nothing the logon block could not carry.
  if (user.empty() || secret.empty() || user.size() > kMaxCredential)
    return false;
  // The distribution user id is a listed user like any other: only its
  // verified password makes the session a distribution peer.
  const bool distribution = !distribution_user_.empty() && user == distribution_user_;
  std::string stored = GetUserPassword(user);
  if (stored.empty() || stored.size() > kMaxCredential) {
    v2logon::Wipe(stored);
    return false;
  }
  bool ok = false;
  if (version == 2)
    ok = subscriber && subscriber->GetChallenge().size() == 8 &&
         v2logon::DigestMatches(subscriber->GetChallenge(), stored, secret);
  else if (version == 1)
    ok = v2logon::SecretsEqual(stored, secret);
  v2logon::Wipe(stored);
  if (ok && distribution)
    peer = true;
  return ok;
}

void ps4Manager::RecordLogonStats(std::string_view bytes, int kind) {
  logon_stats_.Open(plat::GetModuleFileName());
  // A version-1 logon block cannot be read here (and would hold a
  // password): nothing is told or written for it.
  if (kind != 2)
    return;
  const std::string text(bytes.substr(0, std::min(bytes.find('\0'), bytes.size())));
  if (!text.empty() && master_)
    master_->OnClientLogon(text);
  logon_stats_.WriteIdentity(text);
}

void ps4Manager::OnAccessData(std::string_view bytes, int version, ps4Publisher *publisher) {
  // The version-1 form cannot be unscrambled here and is never kept.
  if (version != 2 || !publisher || bytes.empty() || !publisher->IsKeyReady())
    return;
  std::string plain;
  if (!publisher->Decipher(bytes, plain))
    return;
  access_list_.ReplaceFromBlocks(plain);
  {
    plat::CriticalSectionLock lock(access_lock_);
    v2logon::Wipe(access_v2_);
    access_v2_ = plain;
  }
  ForwardToSubscribers(plain, 2, ps4wire::kAccessData);
  v2logon::Wipe(plain);
}

std::string ps4Manager::GetAccessDataMessage(int version) const {
  if (version != 2)
    return {};
  plat::CriticalSectionLock lock(access_lock_);
  return access_v2_;
}

bool ps4Manager::ScrambleLogonBlock(std::string_view plain, size_t out_length, std::string &out) {
  return logonwire::ScrambleToday(plain, out_length, out);
}

bool ps4Manager::UnscrambleLogonBlock(std::string_view, size_t, std::string &) const { return false; }

bool ps4Manager::SplitLogonBlock(std::string_view block, std::string &user, std::string &password) const {
  return dov::SplitLogonBlock(block, user, password);
}

void ps4Manager::SetUserPassword(std::string_view user, std::string_view password) { access_list_.Set(user, password); }

std::string ps4Manager::GetUserPassword(std::string_view user) const { return access_list_.Get(user); }

void ps4Manager::ClearAccessList() { access_list_.Clear(); }

size_t ps4Manager::GetAccessListCount() const { return access_list_.Count(); }

bool ps4Manager::PublishAccessList() {
  std::string blocks;
  {
    if (!access_list_.FormatBlocks(blocks))
      return false;
    plat::CriticalSectionLock lock(access_lock_);
    v2logon::Wipe(access_v2_);
    access_v2_ = blocks;
  }
  // The version-1 (scrambled) copy is never made: it could be unscrambled by
  // anyone who knows the date and the start word.
  ForwardToSubscribers(blocks, 2, ps4wire::kAccessData);
  v2logon::Wipe(blocks);
  return true;
}

int ps4Manager::GetClientSubscriptionLimit(std::string_view user) const {
  const auto it = limits_.find(user);
  return it == limits_.end() ? 0 : static_cast<int>(it->second);
}

void ps4Manager::LoadClientSubscriptionLimits() {
  limits_.clear();
  std::ifstream in(kLimitsFile, std::ios::binary);
  if (!in)
    return;
  std::string line;
  const auto take = [&](std::string_view piece) {
    std::string user;
    long limit = 0;
    if (!ps4wire::ParseLimitLine(piece, user, limit))
      return;
    limits_[user] = limit;
    BugOutLog(2, kSource, __LINE__, "ps4Manager() ClientSubscriptionCountLimits[%s]=%ld", user.c_str(), limit);
  };
  while (std::getline(in, line)) {
    // A longer line is read in pieces, each piece taken as a line.
    for (size_t at = 0; at < line.size() || at == 0; at += kMaxLimitLine) {
      take(std::string_view(line).substr(at, kMaxLimitLine));
      if (line.size() <= kMaxLimitLine)
        break;
    }
  }
  BugOutLog(2, kSource, __LINE__,
            "ps4Manager::LoadClientSubscriptionLimits() read ClientSubscriptionLimits.txt, loaded %lu subscripion "
            "limits",
            static_cast<unsigned long>(limits_.size()));
}

// ---- probe, cycles -----------------------------------------------------------------------------------

void ps4Manager::MeasureLatency() {
  ps4TopicImpl *topic = GetTopic(kTarv4ProbeTopic);
  if (!topic || !topic->GetData())
    return;
  double t1 = 0, t2 = 0, t3 = 0;
  const bool have = topic->GetData()->GetProbeTimes(t1, t2, t3);
  if (have && probe_calls_ > 0 && t1 > probe_last_[0] && t2 > probe_last_[1] && t3 > probe_last_[2]) {
    probe_last_ = {t1, t2, t3};
    const double d = t3 - t1;
    const double e = t3 - t2;
    if (probe_calls_ == 1) {
      latency_[2] = d;
      latency_[4] = e;
    } else {
      latency_[2] = std::min(latency_[2], d);
      latency_[0] = std::max(0.0, d - latency_[2]);
      latency_[1] = std::max(0.0, NewYorkSecondsOfDay() - t3);
      latency_[4] = std::min(latency_[4], e);
      latency_[3] = std::max(0.0, e - latency_[4]);
    }
  }
  ++probe_calls_;
}

bool ps4Manager::IsReportCycle() {
  const uint32_t before = cycle_calls_++;
  if (before == 0 || cycle_calls_ == cycle_counter_)
    return true;
  return cycle_counter_ >= 3 && cycle_calls_ == (cycle_counter_ + 1) / 2;
}

// ---- statistics -------------------------------------------------------------------------------------------

void ps4Manager::CountTopicUpdate(ps4TopicImpl *, size_t bytes) {
  if (bytes > 0) {
    ++updates_.count;
    updates_.bytes += bytes;
  }
}

void ps4Manager::CountReceived(ps4Session *, size_t bytes) {
  if (bytes > 0) {
    ++received_.count;
    received_.bytes += bytes;
  }
}

void ps4Manager::CountTopicSent(ps4TopicImpl *, size_t bytes) {
  if (bytes > 0) {
    ++topic_sent_.count;
    topic_sent_.bytes += bytes;
  }
}

void ps4Manager::CountSent(ps4Session *, size_t bytes) {
  if (bytes > 0) {
    ++sent_.count;
    sent_.bytes += bytes;
  }
}

} // namespace dov
