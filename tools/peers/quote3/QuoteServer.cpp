#include "tools/peers/quote3/QuoteServer.h"

#include <cstdio>
#include <cstdlib>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps3/Ps3Subscriber.h"
#include "libdov/pubsub/ps3/Ps3Topic.h"
#include "libdov/pubsub/ps3/Ps3Wire.h"
#include "libdov/text/NumberReaders.h"
#include "platform/net/Sockets.h"
#include "tools/peers/common/PeerFiles.h"
#include "tools/peers/common/UsersFile.h"

namespace qel::tools {

namespace {

constexpr uintptr_t kReplayTimer = 1;
constexpr uintptr_t kPurgeTimer = 2;

} // namespace

// The server keeps each topic's last keyed text whole and sends it whole:
// it serves what it is given, whatever the record's fields.
class QuoteServer::Record : public dov::ps3TopicData {
public:
  explicit Record(std::string name) : m_name(std::move(name)) {}
  void AddRef() override {}
  void Release() override {}
  std::string GetName() const override { return m_name; }
  std::string GetUpdateText(uint32_t, uint32_t since, uint32_t &newest) override {
    if (m_stamp <= since)
      return {};
    newest = m_stamp;
    return m_text;
  }
  void DecodeText(std::string_view keyed_text, uint32_t update_number) override {
    m_text = keyed_text;
    m_stamp = update_number;
  }
  void ClearUnsuppliedFields(uint32_t, uint32_t) override {}

private:
  std::string m_name;
  std::string m_text;
  uint32_t m_stamp = 0;
};

QuoteServer::QuoteServer(QuoteServerOptions options)
    : m_options(std::move(options)),
      m_replay(m_timers, kReplayTimer, [this](const std::string &line) { Publish(line); }) {
  m_manager.PutApplicationMaster(this);
  m_manager.SetApplicationName("test-quote-server");
  m_manager.SetRoot(true);
  m_manager.SetOwnCost(m_options.cost);
  m_manager.SetSubscriptionLimit(m_options.limit);
  m_manager.SetListenAddress(m_options.address);
}

QuoteServer::~QuoteServer() { Stop(); }

int QuoteServer::LoadUsersFile(const std::string &path, std::string &error) {
  std::vector<UserEntry> users;
  if (!ReadUsersFile(path, users, error, 16))
    return -1;
  for (const auto &[user, password] : users)
    m_manager.SetAccessEntry(user, password);
  m_manager.PublishAccessData();
  return static_cast<int>(users.size());
}

void QuoteServer::AddUser(const std::string &user, const std::string &password) {
  m_manager.SetAccessEntry(user, password);
  m_manager.PublishAccessData();
}

int QuoteServer::LoadUpdatesFile(const std::string &path) {
  std::vector<NumberedLine> lines;
  std::string error;
  if (!ReadFileLines(path, lines, error))
    return -1;
  std::vector<ReplayStep> steps;
  int count = 0;
  for (const auto &[number, line] : lines) {
    if (line.compare(0, 6, "pause ") == 0) {
      // Milliseconds, as a prefix ("pause 10ms" waits 10). A pause that is
      // no number or past 32 bits is skipped and named, never wrapped.
      const dov::NumberOr<uint32_t> ms = dov::ReadUInt32(line.substr(6), "pause", dov::ReadMode::kPrefix);
      if (!ms)
        fprintf(stderr, "test-quote-server: %s line %d: %s\n", path.c_str(), number, ms.error().Describe().c_str());
      else if (*ms > 0)
        AddReplayPause(steps, *ms);
      continue;
    }
    steps.push_back(ReplayStep{line, 0});
    ++count;
  }
  // A server already running plays what is added at once.
  m_replay.Append(steps);
  return count;
}

bool QuoteServer::LoadEntitlementsFile(const std::string &path) {
  std::string text;
  if (!ReadWholeFile(path, text))
    return false;
  dov::ParseKeyValueList(text, m_manager.TraderQuoteEntitlements());
  m_manager.BroadcastTraderQuoteEntitlements();
  return true;
}

bool QuoteServer::LoadTickTablesFile(const std::string &path) {
  std::string text;
  if (!ReadWholeFile(path, text) || text.empty())
    return false;
  m_manager.OnTickSizeTables(text);
  return true;
}

int QuoteServer::Start(uint16_t port) {
  const int rc = m_manager.Listen(port);
  if (rc != 0)
    return rc;
  m_timers.Open("QuoteServer");
  m_timers.SetRepeating(kPurgeTimer, 1000, [this] { m_manager.PurgeSessions(); });
  m_replay.Play();
  return 0;
}

void QuoteServer::Stop() {
  m_timers.Close();
  if (!m_manager.IsShutDown())
    m_manager.Shutdown();
}

bool QuoteServer::Publish(const std::string &line) {
  const size_t eq = line.find('=');
  if (eq == std::string::npos || eq == 0 || eq > 127)
    return false;
  if (m_killed)
    return false;
  if (m_options.kill_after != 0 && m_published >= m_options.kill_after) {
    Kill();
    return false;
  }
  dov::ps3TopicImpl *topic = m_manager.GetTopic(line.substr(0, eq));
  if (!topic)
    return false;
  topic->ApplyUpdate(line);
  ++m_published;
  return true;
}

void QuoteServer::Kill() {
  if (m_killed)
    return;
  m_killed = true;
  if (!m_manager.IsShutDown())
    m_manager.Shutdown();
  if (m_onKilled)
    m_onKilled();
}

std::vector<std::string> QuoteServer::SessionSubscriptions() const {
  std::vector<std::string> out;
  for (const auto &s : m_manager.Subscribers())
    for (const dov::TopicSubscription *r : s->SubscriptionRecords())
      out.push_back("session " + std::to_string(s->GetSessionNumber()) + ": " + r->topic->GetName() + "," +
                    std::to_string(r->mask));
  return out;
}

dov::ps3TopicData *QuoteServer::GetTopicData(const std::string &name) {
  auto &slot = m_records[name];
  if (!slot)
    slot = std::make_unique<Record>(name);
  return slot.get();
}

void QuoteServer::OnSubscriberLogon(dov::ps3Session *session) {
  if (m_options.server_name.empty())
    return;
  for (const auto &s : m_manager.Subscribers()) {
    if (static_cast<dov::ps3Session *>(s.get()) != session)
      continue;
    std::string payload;
    dov::AppendLengthPrefixed(payload, "<Session Name=\"" + m_options.server_name + "\"/>");
    s->Send(dov::ps3wire::MakeServerBinary(dov::ps3wire::kTypeSessionInfo, payload));
  }
}

} // namespace qel::tools
