#pragma once
// A local order router for tests and for trying the station by hand: it
// plays the router's side of the FlipFlop session on 127.0.0.1, built from
// the station's own session code. It takes SIGNON and VERSION (plain up to
// version 6, enciphered from version 7), numbers its messages 1, 2, 3 ... per
// New York day, honours OK, SYNC, PING and CLOSE, delivers each day's
// messages (loaded from a day file or published by a test) and records every
// router message the station sends.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libdov/session/FlipFlopPeerSide.h"
#include "libdov/session/SessionRegistry.h"
#include "platform/loop/MessageLoop.h"
#include "platform/net/Sockets.h"
#include "tools/peers/router/RouterDayBook.h"

namespace qel::tools {

struct TestRouterOptions {
  std::string name = "QELRTR"; // the router's SIGNON id
  int version = 7;             // highest version it speaks
  long window = 5;             // data messages in flight per station
  std::string user;            // when set, SIGNON must carry it ...
  std::string password;        // ... and this password
  std::string record_file;     // when set, station messages are appended here
  int32_t drop = 0;            // when set, message number drop is skipped once (draws a SYNC)
  // The SIGNON user and password come enciphered (cipher id 1 under the
  // logon key words, as the station's document sends them): they are
  // deciphered before they are checked or recorded.
  bool enciphered_logon = false;
  // Day files are moved to today: see RewriteAsToday.
  bool as_today = false;
  // When set, the router books the orders the station sends under this
  // branch: a new order gets the next order number and its copy and
  // acknowledgement are published; a cancel or replace request of a booked
  // order is done at once for what is left of it.
  std::string answer_branch;
  int32_t first_order = 1; // the first order number it gives
  // With answer_branch: the copy of a booked order goes out under the queue
  // of its destination ("MASTER", "INET" ...), as a router that files each
  // order with its destination does; its acknowledgement and the rest still
  // go under the sending station's queue. Off: the copy goes there too.
  bool copy_under_destination = false;
  // When set (with answer_branch), the order the station's message number N
  // carries (counting the messages it sent this router) is filled whole at
  // its limit price.
  int32_t fill_message = 0;
  // When set (with answer_branch), every new order with a limit price is
  // filled whole at its limit right after its acknowledgement; an order
  // without a price (at the market) stays open.
  bool fill_all = false;
  // When set, after the router's message number N of the day went out on a
  // connection, the next frame is cut in the middle and the connection
  // dropped, as a router host that dies mid-write leaves it.
  int32_t kill_after = 0;
  // When set, the router sends each open session a PING this often, as a
  // live router does, so that a quiet day does not look like a dead link.
  int ping_seconds = 0;
  // When set, today's book (every message in number order) and the booked
  // orders are kept in this file, rewritten at each message, so that a
  // restarted router goes on with the same numbers, as a real router does
  // (LoadBooksFile reads it back).
  std::string books_file;
  // Destinations whose messages the router hands back to every connected
  // station (the sender too), as a desk book router does with the desk's
  // "<BookUpdate>": the station's message goes out under a header line of
  // the destination as queue and the sending station's queue (the router's
  // name when it gave none) as sender.
  std::vector<std::string> echo = {};
};

// One order the router booked for answer_branch. Order numbers start again
// with each New York day.
struct BookedOrder {
  int32_t number = 0;
  std::string id;     // ClOrdID: "<date letters>-<branch>-<number>"
  std::string fields; // the order as booked, a dialect message
  int32_t quantity = 0;
  int32_t filled = 0;
  double value = 0;  // filled quantity times price
  double price = 0;  // the limit
  bool done = false; // cancelled, replaced or filled whole
  int32_t fills = 0; // for execution ids
  std::string queue; // the station queue its messages go to
};

// What a restarted router keeps: its day books and its orders.
struct RouterBooks {
  std::map<std::string, RouterDayBook> days;
  // The days of the queues served on their own (a desk book's queue), by
  // queue and then day: a session signed on under such a queue gets these
  // messages, numbered from 1 of their own, and none of `days`.
  std::map<std::string, std::map<std::string, RouterDayBook>> queueDays;
  std::map<int32_t, BookedOrder> orders;
  int32_t nextOrder = 0; // 0: first_order
  std::string orderDay;  // the New York day the order numbers belong to
};

// One router message the station sent: "<destination> <type>\n<body>".
struct StationMessage {
  std::string destination;
  char type = 0;
  std::string body;
  std::string user;   // the station's SIGNON user
  int32_t number = 0; // the station's number of the message (0 when none)
  std::string queue;  // the station's SIGNON queue
};

class TestRouter;

// The router's side of one station connection: a FlipFlop session (the
// router's end, dov::FlipFlopPeerSide) over this connection's socket, and
// the router's numbering and book on top of it.
class RouterSideSession final : private dov::FrameTransport, private dov::PeerSideOwner {
public:
  RouterSideSession(TestRouter &router, plat::Socket socket);
  ~RouterSideSession() override;
  RouterSideSession(const RouterSideSession &) = delete;
  RouterSideSession &operator=(const RouterSideSession &) = delete;

  plat::Socket GetSocket() const { return m_socket; }
  const std::string &GetStationUser() const { return m_stationUser; }
  // The SIGNON password as checked (deciphered with enciphered_logon).
  const std::string &GetStationPassword() const { return m_stationPassword; }
  const std::string &GetQueueName() const { return m_queue; }
  int32_t GetNextToSend() const { return m_next; }
  int32_t GetAcknowledged() const { return m_acked; }
  bool IsSynced() const { return m_synced; }
  // SYNCs the station sent on this connection.
  size_t GetSyncCount() const { return m_syncs; }
  // The session as the station sees it.
  bool IsLinkEncrypted() const { return m_session.IsLinkEncrypted(); }
  int GetSessionState() const { return m_session.GetSessionState(); }
  long GetWindowSize() const { return m_session.GetWindowSize(); }

  void OnReadable();
  void OnWritable();
  // Ends the session as the router does: CLOSE with this text, then the
  // connection goes.
  void CloseWith(const std::string &text);
  // Sends what the window and the day's book allow.
  void Pump();
  // Writes one plain frame whatever the link, as someone on the path could.
  void InjectInTheClear(const std::string &payload);
  // The next frame to the station is cut in the middle and the connection
  // dropped.
  void CutNextFrame();
  // Bytes to the station as they stand, outside any frame: what a hostile
  // or broken router writes (the rest of a message too long for its frame).
  void SendUnframed(const std::string &bytes) { SendRaw(bytes); }
  // A liveness probe to the station (ping_seconds).
  void Ping();
  void Shut();

private:
  // The session's transport: this connection's socket.
  int SendFrame(const char *frame, int length) override;
  void CloseTransport() override { Shut(); }
  // What the station sends.
  std::string OnPeerSignon(const char *msg) override;
  void OnPeerOk(const char *msg) override;
  void OnPeerSync(const char *msg) override;
  void OnPeerData(const char *msg, int size) override;

  void SendRaw(const std::string &bytes);
  // Sends what the socket takes of the outbox; false when the connection
  // failed.
  bool SendOutbox();
  void CheckDay();

  // While one lives, frames gather in the outbox; the last one to end sends
  // them in one go (a window of messages, the answers to one read).
  class Gathering {
  public:
    explicit Gathering(RouterSideSession &session) : m_session(session) { ++m_session.m_gathering; }
    ~Gathering();
    Gathering(const Gathering &) = delete;
    Gathering &operator=(const Gathering &) = delete;

  private:
    RouterSideSession &m_session;
  };

  TestRouter &m_router;
  plat::Socket m_socket;
  dov::FlipFlopPeerSide m_session;
  std::string m_outbox;
  int m_gathering = 0;
  std::string m_stationUser;
  std::string m_stationPassword;
  std::string m_queue;
  bool m_cutNextFrame = false;
  int32_t m_next = 1;  // number of the next message to send
  int32_t m_acked = 0; // highest number the station acknowledged
  bool m_synced = false;
  size_t m_syncs = 0;
  std::string m_day;
};

class TestRouter {
public:
  explicit TestRouter(TestRouterOptions options = {});
  ~TestRouter();
  TestRouter(const TestRouter &) = delete;
  TestRouter &operator=(const TestRouter &) = delete;

  // Listens on 127.0.0.1 (port 0: an ephemeral one) through the installed
  // loop. 0 or the socket error.
  int Start(uint16_t port = 0, uint32_t address = plat::kInaddrLoopback);
  void Stop();
  uint16_t GetPort() const { return m_port; }
  // "Order router port" setting for a station: the port minus 2090.
  int GetPortOffset() const { return static_cast<int>(m_port) - 2090; }

  // Today's (New York) message text with the router's header line:
  // "<queue> <sender> <number> <type> MMDDYY HHMMSS\n<body>".
  std::string MakeMessage(const std::string &queue, const std::string &sender, char type,
                          const std::string &body) const;
  // Adds a message to today's book and offers it to the connected stations.
  int32_t Publish(const std::string &message);
  // While one lives, what is published goes into the book at once and is
  // offered to the stations when it ends, a window of it in one send, as a
  // router hands on a burst.
  class Burst {
  public:
    explicit Burst(TestRouter &router) : m_router(router) { ++m_router.m_burstDepth; }
    ~Burst();
    Burst(const Burst &) = delete;
    Burst &operator=(const Burst &) = delete;

  private:
    TestRouter &m_router;
  };
  // Loads a day file into the book of the given New York day ("YYYYMMDD";
  // empty: today). One message per line; "\n" and "\\" stand for a line
  // feed and a backslash; empty lines and lines starting "#" are skipped.
  // Returns the number of messages read, -1 when the file cannot be read.
  int LoadDayFile(const std::string &path, const std::string &day = {});
  // Loads a day file, as LoadDayFile does, into the day of a queue served on
  // its own (see RouterBooks::queueDays): the stations signed on under queue
  // get these messages and not the router's day. An empty queue is refused
  // (-1), as is a file that cannot be read.
  int LoadQueueDayFile(const std::string &queue, const std::string &path, const std::string &day = {});
  // Adds a message to today's book of a queue served on its own and offers
  // it to the stations signed on under that queue.
  int32_t PublishToQueue(const std::string &queue, const std::string &message);
  const RouterDayBook &Book(const std::string &day) const;
  // The book a station signed on under queue is served on day: the queue's
  // own when it has one, the router's day otherwise.
  const RouterDayBook &BookOf(const std::string &queue, const std::string &day) const;
  const RouterDayBook &TodaysBook() const;
  static std::string NewYorkDay();

  // Test controls: a silent router reads and answers nothing; dropping closes
  // every station connection at once.
  void SetSilent(bool silent) { m_silent = silent; }
  bool IsSilent() const { return m_silent; }
  void DropConnections();
  // Test control: a plain frame to every station, enciphered link or not.
  void InjectInTheClear(const std::string &payload);
  // Ends every station session with a CLOSE carrying this text
  // ("USRIDNTFD", "INCORPSWD", "ClDiscnSessReq MinVer=9", ...).
  void CloseSessions(const std::string &text);

  // The orders booked for answer_branch (see TestRouterOptions), and what
  // the router does to them when a test or its operator asks. Each publishes
  // one message; false when there is no such open order or the quantity is
  // not one it can take.
  const std::map<int32_t, BookedOrder> &Orders() const { return m_book->orders; }
  // Books an order as if a station of queue had sent it (a dialect message
  // without ClOrdID): its copy and acknowledgement go out. The order
  // number; 0 when the message cannot be read.
  int32_t BookOrder(const std::string &queue, const std::string &order);
  bool Fill(int32_t order, int32_t quantity, double price);
  // The router's own cancel of what the order has left (an "UR OUT" no
  // station asked for).
  bool CancelOpen(int32_t order);
  bool Bust(int32_t order, int32_t quantity, double price);
  bool Correct(int32_t order, int32_t quantity, double price, double corrected);
  // The order number of the booked order with this ClOrdID; 0 when none.
  int32_t FindOrder(const std::string &id) const;
  // Reads back the books a router with the same books_file kept today:
  // today's book and orders replace what this router holds (a day file loaded
  // before is part of them). 1 when read, 0 when there is no file or it is
  // of another day, -1 when it cannot be read (logged; nothing changes).
  int LoadBooksFile();
  // The day books and orders, to hand to a restarted router.
  const RouterBooks &Books() const { return *m_book; }
  void SetBooks(RouterBooks books);
  // Cuts the next frame to every connected station in the middle and drops
  // the connection.
  void CutNextFrame();
  // Makes this router the backup of primary: both serve one day (its books
  // and orders), and what either publishes goes to the stations of both.
  void MirrorOf(TestRouter &primary);

  const std::vector<StationMessage> &Received() const { return m_received; }
  // Hands over what the stations sent since the last call and forgets it,
  // so that a caller who reads each message once keeps a long day out of
  // the router's memory; Received() then holds only what came after.
  std::vector<StationMessage> TakeReceived();
  size_t SessionCount() const { return m_sessions.size(); }
  RouterSideSession *Session(size_t i) { return i < m_sessions.size() ? m_sessions[i].get() : nullptr; }
  size_t SignonCount() const { return m_signons; }
  const TestRouterOptions &Options() const { return m_options; }
  // SYNCs received over every connection so far.
  size_t SyncCount() const { return m_syncs; }
  // What the router's own sessions share.
  dov::SessionRegistry &Registry() { return m_registry; }

private:
  friend class RouterSideSession;
  plat::LResult OnWindowMessage(uint32_t message, plat::WParam wparam, plat::LParam lparam);
  void OnAccept();
  void PumpAll(const char *what);
  // Reads a day file's messages onto the end of book; -1 when unreadable.
  int ReadDayFile(const std::string &path, const std::string &day, RouterDayBook &book) const;
  void Remove(plat::Socket socket);
  void Record(const StationMessage &message);
  // The router's answer to a station's order message (answer_branch).
  int32_t Answer(const StationMessage &message);
  void AnswerWaiting();
  // Publishes the booked order's message with these fields set over it,
  // under the order's station queue or, when given, under queue.
  void PublishOrder(const BookedOrder &order, const std::vector<std::pair<int32_t, std::string>> &fields,
                    const std::string &queue = {});
  BookedOrder *FindOpen(int32_t order);
  // Today's book and orders into books_file, when set.
  void SaveBooksFile() const;
  // Whether message n is the one to skip, once.
  bool TakeDrop(int32_t n);
  // Whether message n is the one whose frame is cut (kill_after), once.
  bool TakeKill(int32_t n);
  // Runs one connection's work; whatever goes wrong ends that connection only.
  template <typename Work> void Guarded(RouterSideSession &session, const char *what, Work &&work);
  RouterSideSession *Find(plat::Socket socket);

  TestRouterOptions m_options;
  int m_burstDepth = 0;
  bool m_pumpDue = false;
  dov::SessionRegistry m_registry;
  plat::WindowId m_window = 0;
  plat::Socket m_listener = plat::kInvalidSocket;
  uint16_t m_port = 0;
  std::vector<std::unique_ptr<RouterSideSession>> m_sessions;
  std::shared_ptr<RouterBooks> m_book = std::make_shared<RouterBooks>();
  std::vector<TestRouter *> m_mirrors;
  std::vector<StationMessage> m_received;
  size_t m_receivedCount = 0; // taken or not
  std::vector<StationMessage> m_toAnswer;
  std::vector<StationMessage> m_toEcho;
  size_t m_signons = 0;
  size_t m_syncs = 0;
  bool m_dropped = false;
  bool m_killed = false;
  bool m_silent = false;
};

// A message of another day as today's ("YYYYMMDD"): the date of the
// router's header line, of a text message's own header line (its first body
// line, "DEST WORD NUMBER KIND MMDDYY TIME"), and the date prefix of the
// order dialect's tags 52 and 60 (element or tag=value form). Nothing else
// changes.
std::string RewriteAsToday(const std::string &message, const std::string &day);

// Reads one day-file line back into a message ("\n" and "\\" escapes).
std::string UnescapeDayLine(const std::string &line);
std::string EscapeDayLine(const std::string &message);

} // namespace qel::tools
