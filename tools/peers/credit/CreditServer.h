#pragma once
// A local credit-limit server for tests and for running the station by hand:
// the serving side of the credit link written from what the station's
// client sends and expects. It listens on 127.0.0.1, reads its users from an
// owner-only file, sends each connection a challenge (type 3), and checks
// the logon (type 2) with the station's own logon cipher and digest: the
// right user and password get the acceptance (type 2), anything else is
// closed without one. After the logon it turns on the link cipher when asked
// (type 9), answers cost queries (type 3), sends the values, batches and list
// changes of a download code (type 8) and serves account topics (type 0):
// the account's image, then its timed changes. Its data comes from a data
// file (DataFileForm). Frames are a 4-byte little-endian length and that
// many bytes, at most 16 MiB.
//
// The server runs a select loop on a thread of its own; the other members
// may be called from any thread. Passwords, challenges, digests, logon
// blocks and session keys are never logged or recorded.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "libdov/pubsub/ps6/Ps6LogonCipher.h"
#include "platform/net/Sockets.h"

namespace dov {
class CQelEncryptionAlgorithms;
}

namespace qel::tools {

struct CreditServerOptions {
  // The cipher's constants and second key word; by default the station's
  // settings and today's New York date.
  dov::CreditLogonConstants constants = dov::GetCreditLogonConstants();
  uint32_t key_word_b = dov::MakeDateKeyWordNow();
};

// What the server serves, read from its data file.
struct CreditServerData {
  // The cost announced for each interest bit (100 unless the file says).
  std::array<int16_t, 32> costs{};
  // The messages of each download code, in file order.
  std::map<uint32_t, std::vector<std::string>> downloads;
  struct Change {
    double seconds = 0; // after the subscription
    std::string payload;
  };
  struct Account {
    std::string payload; // the image sent at subscription
    // The image's items in the data file's form after "account NAME"; a
    // published change joins them, so a later subscriber gets the account
    // as it stands.
    std::vector<std::string> items;
    std::vector<Change> changes;
  };
  std::map<std::string, Account> accounts;
  // Seconds between updates of the clock topic "NYCTIME" to a connection
  // that subscribed it; 0: the clock stays still.
  double clock_seconds = 0;

  CreditServerData() { costs.fill(100); }
};

// The data file's form, as --help shows it.
const char *CreditServerDataFileForm();
// Reads a data file; false with "line N: reason" in error.
bool ReadCreditServerData(std::string_view text, CreditServerData &out, std::string &error);

class CreditServer {
public:
  static constexpr uint32_t kMaxFrame = 16 * 1024 * 1024;

  explicit CreditServer(CreditServerOptions options = {});
  ~CreditServer();
  CreditServer(const CreditServer &) = delete;
  CreditServer &operator=(const CreditServer &) = delete;

  // "user password" per line; empty lines and '#' lines are skipped. The
  // file must be readable by its owner only. The number of users, or -1
  // with the reason in error.
  int LoadUsersFile(const std::string &path, std::string &error);
  // The station sends its user id in upper case; so are the ids here.
  void AddUser(const std::string &user, const std::string &password);
  // Before Start. False with the reason when the file does not read.
  bool LoadDataFile(const std::string &path, std::string &error);
  void SetData(CreditServerData data);

  // Listens on 127.0.0.1 (port 0 picks one) and starts the loop; 0 or the
  // socket error.
  int Start(uint16_t port);
  uint16_t GetPort() const { return m_port; }
  void Stop();

  // A new challenge to every connection (each may log on again).
  void NewChallenge() { m_newChallenge.store(true); }
  // Closes every connection.
  void DropAll() { m_drop.store(true); }
  // Sends a message (type byte first) to every logged-on connection.
  void SendToAll(std::string message);
  // A silent server keeps its connections but sends nothing (no clock, no
  // account changes, no messages) until it speaks again.
  void SetSilent(bool silent) { m_silent.store(silent); }
  // The clock topic's period in seconds (0 stops it), from now on.
  void SetClockSeconds(double seconds) { m_clockSeconds.store(seconds); }
  // Sends an account change to every connection that subscribed the
  // account: items in the data file's form after "account NAME", such as
  // "word 119 2048" or "position IBM integer 2 100". The change also joins
  // the account's image (an item of the same value code replaces the
  // older one), so a session that subscribes later starts from it. False
  // with the reason when an item does not read.
  bool PublishAccount(const std::string &name, const std::vector<std::string> &items, std::string &error);
  // Stops the account (bit 0x800 of its attributes, value 119) or lifts the
  // stop, keeping the other bits, and publishes the change as above.
  void StopAccount(const std::string &name, bool stopped);
  // One clock update now to every connection that subscribed the clock,
  // whatever its period (unless silent).
  void TickClock() { m_clockTicks.fetch_add(1); }
  // How many clock updates went out, and the clock's last value.
  size_t ClockUpdates() const { return m_clockUpdates.load(); }
  uint32_t ClockValue() const { return m_clockValue.load(); }
  // Account messages (images and changes; not the clock) sent to logged-on
  // connections.
  size_t AccountMessages() const { return m_accountMessages.load(); }
  // Loop passes so far: two more passes after a call mean the loop has
  // acted on it.
  uint64_t LoopPasses() const { return m_passes.load(); }

  // What happened, in order: "session <n>: connected", "... logon <USER>
  // accepted", "... logon refused", "... closed", "... encryption on",
  // "... cost query <bits>", "... download <code>", "... subscribe <name>
  // <mask>", "... unsubscribe <name> <mask>", "... type <t>", "... publish
  // <name>".
  std::vector<std::string> Events() const;
  size_t LoggedOnCount() const { return m_loggedOn.load(); }

private:
  struct Timed {
    double due = 0; // seconds on the steady clock
    std::string topic;
    std::string payload;
  };
  struct Connection {
    Connection();
    ~Connection();
    Connection(Connection &&) noexcept;
    Connection &operator=(Connection &&) noexcept;
    plat::Socket socket = plat::kInvalidSocket;
    int id = 0;
    std::string in;
    std::string challenge;
    std::string user;
    std::string password; // for the link's session key; wiped at close
    bool logged_on = false;
    std::unique_ptr<dov::CQelEncryptionAlgorithms> cipher;
    std::vector<Timed> timed;
    std::set<std::string> subscribed;
    double next_clock = 0;
  };

  void Run();
  void Accept();
  bool Receive(Connection &c);
  bool OnMessage(Connection &c, std::string_view payload);
  bool CheckLogon(Connection &c, std::string_view payload);
  bool TurnOnCipher(Connection &c);
  bool OnSubscribe(Connection &c, std::string_view body, bool subscribe);
  bool SendFrame(Connection &c, std::string_view payload);
  bool SendChallenge(Connection &c);
  bool SendDue(Connection &c, double now);
  bool SendClock(Connection &c, double now, bool tick);
  // The loop's thread: a queued publication joins its account's image.
  struct Publication;
  bool TakePublication(Publication &p);
  void Close(Connection &c);
  void Record(const Connection &c, const std::string &what);

  const dov::ps6LogonCipher m_cipher;
  plat::Socket m_listener = plat::kInvalidSocket;
  uint16_t m_port = 0;
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_newChallenge{false};
  std::atomic<bool> m_drop{false};
  std::atomic<size_t> m_loggedOn{0};
  std::atomic<bool> m_silent{false};
  std::atomic<double> m_clockSeconds{0};
  std::atomic<size_t> m_clockUpdates{0};
  std::atomic<uint32_t> m_clockValue{0}; // written by the loop's thread
  std::atomic<uint32_t> m_clockTicks{0};
  std::atomic<size_t> m_accountMessages{0};
  std::atomic<uint64_t> m_passes{0};
  std::vector<Connection> m_connections; // the loop's thread only
  int m_nextId = 1;
  CreditServerData m_data; // set before Start, then read by the loop only
  mutable std::mutex m_mutex;
  std::map<std::string, std::string> m_users;
  std::vector<std::string> m_events;
  std::vector<std::string> m_outgoing;
  struct Publication {
    std::string topic;
    std::vector<std::string> items;
    int stop = 0; // 1 stop, -1 lift the stop, 0 the items as given
    std::string payload;
  };
  std::vector<Publication> m_publications;
};

} // namespace qel::tools
