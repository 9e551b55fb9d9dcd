#pragma once
// A local stock quote server for tests and for running the station by hand:
// a serving generation-3 manager on loopback (127.0.0.1 unless told) with an access table from an
// owner-only users file, the encrypted logon, a set cost for every data bit,
// an optional subscription limit, updates replayed from a file (with pauses)
// or published one line at a time, entitlements and tick-size tables from
// files, and an optional server name announced after logon.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libdov/pubsub/ps3/Ps3Manager.h"
#include "libdov/pubsub/ps3/Ps3Types.h"
#include "tools/peers/common/PeerReplay.h"
#include "tools/peers/common/TimerWindow.h"

namespace qel::tools {

struct QuoteServerOptions {
  int cost = 50;           // offered for every bit of every topic
  int limit = 0;           // subscriptions per session, 0 for none
  std::string server_name; // announced after logon when not empty
  // Where it listens (host order): 127.0.0.1, or another loopback address
  // for a backup machine on the same port.
  uint32_t address = 0x7F000001;
  // The server dies (Kill) when it is given an update after this many were
  // published, and does not publish that one; 0 never.
  uint32_t kill_after = 0;
};

class QuoteServer : public dov::ps3ApplicationMaster {
public:
  explicit QuoteServer(QuoteServerOptions options);
  ~QuoteServer() override;
  QuoteServer(const QuoteServer &) = delete;
  QuoteServer &operator=(const QuoteServer &) = delete;

  // "user password" per line; empty lines and '#' lines are skipped. The
  // file must be readable by its owner only. The number of users, or -1
  // with the reason in error.
  int LoadUsersFile(const std::string &path, std::string &error);
  void AddUser(const std::string &user, const std::string &password);
  // "name=record" lines and "pause MS" lines; the number of updates or -1.
  int LoadUpdatesFile(const std::string &path);
  // "key|value;" text sent to the sessions that receive access data.
  bool LoadEntitlementsFile(const std::string &path);
  // Tick-size tables text sent to every session after logon.
  bool LoadTickTablesFile(const std::string &path);

  // Listens on the options' address (port 0 picks one) and starts the
  // replay.
  int Start(uint16_t port);
  uint16_t GetPort() const { return m_manager.GetListenPort(); }
  void Stop();

  // Publishes one "name=record" line now; false for a line without a name.
  bool Publish(const std::string &line);
  bool ReplayDone() const { return m_replay.Done(); }
  // Dies now, as a killed process does: every socket closed without
  // goodbye and nothing served any more; then the killed callback runs.
  void Kill();
  bool IsKilled() const { return m_killed; }
  // Updates published so far, and a new kill point (see kill_after).
  uint32_t Published() const { return m_published; }
  void SetKillAfter(uint32_t published) { m_options.kill_after = published; }
  void SetOnKilled(std::function<void()> onKilled) { m_onKilled = std::move(onKilled); }

  // What each session subscribed: "session <n>: <topic>,<mask>".
  std::vector<std::string> SessionSubscriptions() const;
  // Session records and logons of the stations below, in order.
  const std::vector<std::string> &IdentifiedClients() const { return m_identified; }
  dov::ps3Manager &Manager() { return m_manager; }

  // dov::ps3ApplicationMaster
  dov::ps3TopicData *GetTopicData(const std::string &name) override;
  void OnTopicUpdate(dov::ps3TopicData *) override {}
  void OnSessionStateChange(dov::ps3Session *) override {}
  void OnClientIdentified(const std::string &text) override { m_identified.push_back(text); }
  void OnSubscriberLogon(dov::ps3Session *session) override;

private:
  class Record;

  QuoteServerOptions m_options;
  dov::ps3Manager m_manager;
  std::map<std::string, std::unique_ptr<Record>> m_records;
  TimerWindow m_timers;
  PeerReplay m_replay;
  std::vector<std::string> m_identified;
  uint32_t m_published = 0;
  bool m_killed = false;
  std::function<void()> m_onKilled;
};

} // namespace qel::tools
