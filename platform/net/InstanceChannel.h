#pragma once
// One running copy of the program per user, and the small messages other
// programs of that user post to it. The running copy listens on a local
// socket only its user can reach; a record is three little-endian 32-bit
// numbers: message, wParam, lParam. Accepted: 0x81F5 to 0x81FA (the lParam
// of 0x81F6 is a signed number) and the restore request (0x0112, 0xF120, 0).
// A copy-data record (0x004A, its data kind, the byte count) is followed by
// that many bytes of text, at most 512; it is taken only while the owner's
// gate is open. Anything else, or a peer of another user, closes that
// connection.
// Accepted records reach the handler on the platform loop's thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace plat {

struct InstanceRecord {
  uint32_t message;
  uint32_t wparam;
  uint32_t lparam;
  // A copy-data record's text, up to its first zero byte.
  std::string data = {};
  bool operator==(const InstanceRecord &) const = default;
};

constexpr uint32_t kInstanceSysCommand = 0x0112;
constexpr uint32_t kInstanceRestore = 0xF120;
constexpr uint32_t kInstanceFirstMessage = 0x81F5;
constexpr uint32_t kInstanceLastMessage = 0x81FA;
constexpr size_t kInstanceRecordSize = 12;
constexpr uint32_t kInstanceCopyData = 0x004A;
constexpr uint32_t kInstanceNewsDataKind = 2;
constexpr uint32_t kInstanceMaxCopyData = 512;

// A copy-data record of the news kind with its text (the byte count is the
// text's length).
InstanceRecord MakeCopyDataRecord(uint32_t kind, const std::string &text);

// Whether a record is one the running copy takes.
bool IsAcceptedInstanceRecord(const InstanceRecord &record);
void EncodeInstanceRecord(const InstanceRecord &record, unsigned char out[kInstanceRecordSize]);
InstanceRecord DecodeInstanceRecord(const unsigned char in[kInstanceRecordSize]);

class InstanceChannel {
public:
  using Handler = std::function<void(const InstanceRecord &)>;
  // level 1 errors ... 3 refused peers and records; the text never holds
  // more than the record's numbers.
  using Logger = std::function<void(int level, const std::string &text)>;

  InstanceChannel() = default;
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel &) = delete;
  InstanceChannel &operator=(const InstanceChannel &) = delete;

  // Listens on the socket "ZRVBAR32" (in $XDG_RUNTIME_DIR, else a per-user 0700 temp folder). False when another live
  // copy answers. Also false when the socket cannot be made (LastError() then says why; it stays empty when another
  // copy answered). A socket file that nobody answers is replaced. Needs the platform loop.
  bool Listen(const std::string &name, Handler onAccepted);
  // Connects to a live copy and sends the restore request; false when none answers.
  static bool ActivatePreviousInstance(const std::string &name);
  static bool Send(const std::string &name, const InstanceRecord &);
  // Several records over one connection, so that they arrive in order.
  static bool Send(const std::string &name, const std::vector<InstanceRecord> &records);
  // Stops listening, drops the connections and removes the socket file.
  void Close();

  void SetLogger(Logger logger) { m_logger = std::move(logger); }
  // Copy-data records of the news kind are taken only while this answers
  // true (none: never).
  void SetCopyDataGate(std::function<bool()> open) { m_copyDataGate = std::move(open); }
  const std::string &LastError() const { return m_error; }
  bool IsListening() const { return m_listener >= 0; }
  // Where the socket of that name lives ("" when no safe folder exists).
  static std::string SocketPath(const std::string &name);

private:
  void OnAccept();
  void OnReadable(int fd);
  void Drop(int fd);
  void Log(int level, const std::string &text) const;

  Handler m_handler;
  Logger m_logger;
  std::function<bool()> m_copyDataGate;
  std::string m_path;
  std::string m_error;
  int m_listener = -1;
  uint64_t m_inode = 0;                     // of the socket file we made
  std::map<int, std::string> m_connections; // fd -> bytes not yet a whole record
};

} // namespace plat
