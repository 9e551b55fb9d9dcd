#pragma once
// The station's client of one order router: a SockFlop session plus the
// router-message layer. It sends router messages ("%s %c\n" destination and
// type letter, then the body) within a send window, queues what cannot go out
// at once, parses the header line of every received message, keeps the day's
// received messages in a journal and replays it when a session opens, so that
// after a restart the owner rebuilds its state from disk and asks the router
// only for what is missing. Messages go to the owner's RouterMessageSink, or
// to OnMessage of an owner that derives from it.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "libdov/session/QueueCache.h"
#include "libdov/session/SockFlop.h"
#include "platform/core/Types.h"

namespace dov {

// The parsed first line of a received router message:
// "<queue> <sender> <number> <type> <MMDDYY> <HHMMSS> [<number> [<text>]]".
struct RouterMessageHeader {
  std::string queue_name;  // at most 15 characters
  std::string sender_name; // at most 15 characters
  int32_t number = 0;
  int32_t year = 0; // two digits, counted from 2000
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t millisecond = 0;
  int32_t trailing_number = 0;
  char type = 0;
  std::string trailing_text; // at most 255 characters
};

// Reads the header line of a router message (only its first 319 characters);
// missing tokens leave their fields 0 or empty.
RouterMessageHeader ParseRouterMessageHeader(const char *text, int length);

// The header's date and time as a file time, without any zone change; 0
// without a header or for a date that does not exist.
plat::FileTime SystemTimeRecordToFileTime(const RouterMessageHeader *header);

// The owner's side of a router client.
class RouterMessageSink {
public:
  virtual ~RouterMessageSink() = default;
  // Every data message, live or replayed: the body after the header line,
  // its length, the parsed header and the session's message number.
  virtual int OnMessage(const char *body, int length, const RouterMessageHeader &header, int32_t number) = 0;
};

class RouterClient : public SockFlop {
public:
  // SendMsg results.
  enum SendResult { kSent = 0, kTooLong = 1, kNotConnected = 2, kMissing = 3, kDestinationTooLong = 4 };
  static constexpr int kPortBase = 2090;
  static constexpr int kMaxBody = 9871;
  static constexpr int kMaxDestination = 272;
  static constexpr int kMaxSendWindow = 230;
  static constexpr uint64_t kMinFreeDiskMb = 100;

  // The sink may be null for an owner that overrides OnMessage; it must
  // outlive the client.
  explicit RouterClient(SessionRegistry &registry, RouterMessageSink *sink = nullptr);
  ~RouterClient() override;

  // Prepares the session and starts the connection. The owner has called
  // Initialize and the backup setters first. False when the connection could
  // not start: a text is missing, or the user id or password is longer than
  // its SIGNON field (kLogonFieldLength); the owner tells the trader.
  static constexpr int kLogonFieldLength = kIdLength;
  bool open(const char *host, int port_offset, const char *queue_name, const char *user, const char *password,
            bool old_protocol);
  using SockFlop::open;

  int SendMsg(const char *destination, char type, const char *body);
  void SetSendMsgWindowSize(long n);

  // Journal housekeeping: keeps today's journals and those of the two most
  // recent earlier days that have journals; deletes older ones (100 days back).
  // The program calls it once at start-up, before its router clients open.
  static void DeleteOldRtrQueueMsgFiles();
  // ".YMD" in the 36-character alphabet for today's New York date (sets the
  // journal date) or for n days back; empty when the date cannot be had.
  std::string MakeQueueDateCode();
  static std::string MakeDayCode(int n);

  const std::string &GetQueueName() const { return m_queueName; }
  const std::string &GetJournalPath() const { return m_journalPath; }
  bool IsJournalEnabled() const { return m_journalEnabled; }
  bool IsJournalLive() const { return m_journalLive; }
  const QueueCache &GetJournal() const { return *m_journal; }
  long GetSendMsgWindowSize() const { return m_sendWindow; }
  long GetUnackedCount() const { return m_unacked; }
  size_t GetPendingCount() const { return m_pending.size(); }

protected:
  // Every data message, live or replayed (see RouterMessageSink); hands it to
  // the sink unless an owner overrides it.
  virtual int OnMessage(const char *body, int length, const RouterMessageHeader &header, int32_t number);

  void OnOk() override;
  void OnSessionOpen(int32_t &last_accepted) override;
  int onData(const char *body, int length, int32_t number) override;
  void OnSendReady() override;
  void OnFrameNotSent(const std::string &plain_frame) override;
  // Writes the journal records the read held back.
  void OnSocketReadHandled() override;
  // Writes the read's records, then hands its messages on in order.
  void OnSocketFramesTaken() override;

  int OnReceiveMsg(const char *text, int length, int32_t number);
  void QueueReStart(const std::string &host, int port_offset, const std::string &queue_name, int32_t &last_accepted);
  void SendPending(bool forced);

private:
  bool WindowOpen() const;
  void DisableJournal();
  // After a failed write the journal is closed and deleted; the session goes
  // on without it.
  void DropJournal();
  // Hands one message (header line and body) to the owner.
  void Deliver(const char *text, int length, const RouterMessageHeader &header, int32_t number);

  // The live messages of the socket read being handled, journaled and not
  // yet handed on: a message reaches the owner only once every record of its
  // read is on file, so a station that dies in a handler finds that message
  // in its journal at the next start.
  struct Taken {
    std::string text;
    RouterMessageHeader header;
    int32_t number = 0;
  };
  std::deque<Taken> m_taken;
  bool m_handingOn = false;

  RouterMessageSink *m_sink;
  std::string m_queueName;
  std::string m_journalPath;
  std::unique_ptr<QueueCache> m_journal;
  bool m_journalEnabled = false;
  bool m_journalLive = false;
  int m_journalYear = -1, m_journalMonth = -1, m_journalDay = -1;
  long m_sendWindow = 1;
  long m_unacked = 0;
  std::deque<std::string> m_pending;
};

} // namespace dov
