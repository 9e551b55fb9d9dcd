/*
 * Turns text lines into binary topic updates and option routing messages, and hands them to a
 * generation-4 manager that serves them to its sessions. Replayed lines and live lines both go
 * through Publish, which parses the line, applies a record to its topic or sends a routing message
 * to the logged-on sessions, and counts the records that were applied. That count drives the kill
 * point. What sessions subscribed is copied into m_seen before sessions are reaped or shut down,
 * so that it can still be reported afterwards. Users and updates are loaded first, then Start
 * listens and begins the replay.
 */
#include "tools/peers/quote4/QuoteServer4.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/marketdata/securities/Tarv4DealerQuote.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps4/Ps4Subscriber.h"
#include "libdov/pubsub/ps4/Ps4Topic.h"
#include "libdov/pubsub/ps4/Ps4Wire.h"
#include "libdov/text/NumberReaders.h"
#include "platform/net/Sockets.h"
#include "tools/peers/common/PeerFiles.h"
#include "tools/peers/common/UsersFile.h"

namespace qel::tools {

namespace {

constexpr uintptr_t kReplayTimer = 1;
constexpr uintptr_t kReapTimer = 2;
constexpr size_t kMaxTopic = 255;

// Empty pieces are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty piece.
// The result therefore has at least one element, and callers read element 0 without a check.
std::vector<std::string> Split(const std::string &text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      return out;
    start = end + 1;
  }
}

// The number must use up the entire text, so "1.5x" is refused, and so are infinity and NaN, which
// strtod itself accepts. out may be overwritten even when the result is false.
bool ReadWhole(const std::string &text, double &out) {
  if (text.empty())
    return false;
  char *end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so a value left by an
  // earlier call would refuse a good number.
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// Digits alone are taken, because strtoull would accept a sign and wrap "-1" to a huge value. Ten
// digits cannot overflow 64 bits, so the comparison below is enough: 4294967295 passes and
// 4294967296 is refused. out keeps its old value on failure.
bool ReadWhole(const std::string &text, uint32_t &out) {
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
  if (v > 0xFFFFFFFFull)
    return false;
  out = static_cast<uint32_t>(v);
  return true;
}

// One "TAG=VALUE" of the record (tags 102-199) or of a series (2-16),
// appended as the tag byte and its coded value.
bool AppendField(std::string &out, const std::string &item, bool series, std::string &error) {
  // The first '=' ends the tag, so a text value may itself contain '='.
  const size_t eq = item.find('=');
  uint32_t tag = 0;
  if (eq == std::string::npos || !ReadWhole(item.substr(0, eq), tag)) {
    error = "not TAG=VALUE: " + item;
    return false;
  }
  // The same number can mean different fields in a record and in a series, so the flag picks the
  // table. The kind found there decides how the value is read and coded.
  const qel::Tarv4Tag known =
      series ? qel::OptionDataTag(static_cast<int>(tag)) : qel::OptionTag(static_cast<int>(tag));
  if (known.kind == qel::Tarv4Kind::None) {
    error = "unknown tag " + std::to_string(tag);
    return false;
  }
  const std::string value = item.substr(eq + 1);
  std::string coded;
  switch (known.kind) {
  case qel::Tarv4Kind::Text:
    dov::AppendLengthPrefixed(coded, value);
    break;
  case qel::Tarv4Kind::Number: {
    double number = 0;
    // The station takes a number field as a quote price, so the server
    // serves none it must refuse.
    if (!ReadWhole(value, number) || !dov::CheckQuotePrice(number, "tag").ok()) {
      error = "tag " + std::to_string(tag) + " takes a price from 0 to a billion";
      return false;
    }
    qel::AppendNumberValue(coded, number);
    break;
  }
  case qel::Tarv4Kind::Unsigned:
  case qel::Tarv4Kind::Raw32: {
    uint32_t whole = 0;
    if (!ReadWhole(value, whole)) {
      error = "tag " + std::to_string(tag) + " takes a whole number";
      return false;
    }
    if (known.kind == qel::Tarv4Kind::Raw32)
      dov::AppendInt32(coded, whole);
    else
      qel::AppendUnsignedValue(coded, whole);
    break;
  }
  case qel::Tarv4Kind::Byte: {
    // The quote form gives the character's code and the plain form the number itself: '1 is stored
    // as 49, while 1 is stored as 1.
    uint32_t byte = 0;
    if (value.size() == 2 && value[0] == '\'')
      byte = static_cast<unsigned char>(value[1]);
    else if (!ReadWhole(value, byte) || byte > 255) {
      error = "tag " + std::to_string(tag) + " takes 0-255 or a quote and one character";
      return false;
    }
    coded.push_back(3);
    coded.push_back(static_cast<char>(byte));
    break;
  }
  case qel::Tarv4Kind::None:
    break;
  }
  // The tag and value are added only after the value was read and coded, so a refused item leaves
  // nothing half-written in out.
  out.push_back(static_cast<char>(tag));
  out += coded;
  return true;
}

// A dealer's quote of a currency pair, "dealer=NAME;bid=...;offer=...;
// date=YYYYMMDD;bidtime=...;offertime=...;id=...", as the series of the
// dealer's name with the fields the currency windows read; false for an
// unknown word or a bad value.
bool DealerAsSeries(const std::string &item, std::string &out, std::string &error) {
  static const std::pair<const char *, int> kWords[] = {
      {"bid", tarv4dealer::kBid},         {"offer", tarv4dealer::kOffer},         {"date", tarv4dealer::kValueDate},
      {"bidtime", tarv4dealer::kBidTime}, {"offertime", tarv4dealer::kOfferTime}, {"id", tarv4dealer::kQuoteId}};
  // The caller passes one string as both item and out, so item must be split into copies before
  // out is assigned below, and must not be read after that. The 7 skips "dealer=", which the
  // caller has already matched.
  const std::vector<std::string> parts = Split(item.substr(7), ';');
  // An empty dealer name is not refused here; the series branch of the line parser does that when
  // it checks the name's length.
  out = "series=" + parts[0];
  for (size_t p = 1; p < parts.size(); ++p) {
    if (parts[p].empty())
      continue;
    const size_t eq = parts[p].find('=');
    const std::string word = parts[p].substr(0, eq);
    // 0 stands for a word that is not in the table.
    int tag = 0;
    for (const auto &[name, number] : kWords)
      if (word == name)
        tag = number;
    if (eq == std::string::npos || tag == 0) {
      error = "not a dealer's WORD=VALUE: " + parts[p];
      return false;
    }
    // The '=' stays with the value, so "bid=1.3" becomes ";", the tag number of bid and "=1.3".
    // The value is not looked at here; AppendField checks it when the series is coded.
    out += ";" + std::to_string(tag) + parts[p].substr(eq);
  }
  return true;
}

// Writes a block as its tag, a marker byte, a 32-bit content length and the content. Empty content
// writes nothing at all, and the line parser relies on that to notice an update without any
// fields.
void AppendBlock(std::string &out, uint8_t tag, const std::string &content) {
  if (content.empty())
    return;
  dov::AppendByte(out, tag);
  dov::AppendByte(out, 2);
  dov::AppendInt32(out, static_cast<uint32_t>(content.size()));
  out += content;
}

bool ValidSymbol(const std::string &s) { return !s.empty() && s.size() <= dov::ps4wire::kMaxSymbol; }

} // namespace

// The keyword forms are tried before the record form, so a line starting with "pause ", "range "
// or "override " cannot name a topic. The trailing space matters: "pause" alone is read as a topic
// and then refused for having no items. out is reset first but may be partly filled when the
// result is false, so use it only after true.
bool ParseQuoteServer4Line(const std::string &line, QuoteServer4Line &out, std::string &error) {
  out = QuoteServer4Line{};
  if (line.compare(0, 6, "pause ") == 0) {
    out.kind = QuoteServer4Line::kPause;
    if (!ReadWhole(line.substr(6), out.pause_ms)) {
      error = "pause takes milliseconds";
      return false;
    }
    return true;
  }
  if (line == "range-update") {
    out.kind = QuoteServer4Line::kRangeUpdate;
    return true;
  }
  if (line.compare(0, 6, "range ") == 0) {
    out.kind = QuoteServer4Line::kRange;
    // Empty pieces count here, so two spaces between words make four pieces and the line is
    // refused. The override form below skips them instead.
    const std::vector<std::string> words = Split(line.substr(6), ' ');
    if (words.size() != 3 || !ReadWhole(words[0], out.index) || !ValidSymbol(words[1]) || !ValidSymbol(words[2])) {
      error = "range takes INDEX FIRST LAST";
      return false;
    }
    out.symbols = {words[1], words[2]};
    return true;
  }
  if (line.compare(0, 9, "override ") == 0) {
    out.kind = QuoteServer4Line::kOverride;
    for (const std::string &w : Split(line.substr(9), ' ')) {
      if (w.empty())
        continue;
      if (!ValidSymbol(w)) {
        error = "override symbols are 1-63 characters";
        return false;
      }
      out.symbols.push_back(w);
    }
    if (out.symbols.empty()) {
      error = "override takes symbols";
      return false;
    }
    return true;
  }

  // What is left is a record line: the topic name comes first, and each later piece is one item.
  const std::vector<std::string> items = Split(line, '|');
  out.topic = items[0];
  if (out.topic.empty() || out.topic.size() > kMaxTopic) {
    error = "a topic name is 1-255 characters";
    return false;
  }
  // Each kind of item collects in its own buffer, so fields, series and lists may be mixed in any
  // order on the line and still end up in one block each.
  std::string fields, series, lists[5];
  for (size_t i = 1; i < items.size(); ++i) {
    std::string item = items[i];
    if (item.empty())
      continue;
    // A dealer item is rewritten in place as a series item and then falls into the series branch
    // below, so both forms share the same checks and coding.
    if (item.compare(0, 7, "dealer=") == 0 && !DealerAsSeries(item, item, error))
      return false;
    if (item.compare(0, 7, "series=") == 0) {
      const std::vector<std::string> parts = Split(item.substr(7), ';');
      if (parts[0].empty() || parts[0].size() > kMaxTopic) {
        error = "a series name is 1-255 characters";
        return false;
      }
      // Several series on one line follow each other in the same buffer, each opened by this byte
      // and its name before its fields.
      dov::AppendByte(series, 1);
      dov::AppendLengthPrefixed(series, parts[0]);
      for (size_t p = 1; p < parts.size(); ++p)
        if (!parts[p].empty() && !AppendField(series, parts[p], true, error))
          return false;
      continue;
    }
    // "201=IBM1,IBMX" goes to lists[1]. At least one character must follow the '=', so "201="
    // falls through to the plain field branch, while "201=," reaches this one and writes a count
    // of 0.
    if (item.size() > 4 && item[0] == '2' && item[1] == '0' && item[2] >= '0' && item[2] <= '4' && item[3] == '=') {
      std::vector<std::string> names;
      for (const std::string &n : Split(item.substr(4), ','))
        if (!n.empty())
          names.push_back(n);
      std::string &list = lists[item[2] - '0'];
      // A list given twice on a line keeps the last one. Repeated plain fields, by contrast, are
      // all appended.
      list.clear();
      qel::AppendUnsignedValue(list, static_cast<uint32_t>(names.size()));
      for (const std::string &n : names) {
        if (n.size() > kMaxTopic) {
          error = "a listed name is at most 255 characters";
          return false;
        }
        dov::AppendLengthPrefixed(list, n);
      }
      continue;
    }
    if (!AppendField(fields, item, false, error))
      return false;
  }
  // The blocks go out in ascending tag order, whatever the order of the items on the line;
  // lists[1] becomes block 201.
  AppendBlock(out.payload, 0, series);
  AppendBlock(out.payload, 101, fields);
  for (int i = 0; i < 5; ++i)
    AppendBlock(out.payload, static_cast<uint8_t>(200 + i), lists[i]);
  // Reached by a topic alone, such as "IBM", or one followed by empty items, such as "IBM||".
  if (out.payload.empty()) {
    error = "nothing to publish: TOPIC|TAG=VALUE|...";
    return false;
  }
  return true;
}

// The program's update counter, the one the library's topics advance.
class QuoteServer4::Counter : public qel::Tarv4UpdateCounter {
public:
  uint32_t Next() override { return dov::NextTarv4UpdateNumber(); }
  uint32_t Current() const override { return dov::CurrentTarv4UpdateNumber(); }
};

// The server's own source: always up, the set cost for every bit; what it
// is asked for is whatever the replay and the live lines give.
class QuoteServer4::OwnFeed : public dov::ps4ExternalFeed {
public:
  // The cost is narrowed to 16 bits, so it must not exceed 32767.
  explicit OwnFeed(int cost) : m_cost(static_cast<int16_t>(cost)) {}
  int GetState() const override { return dov::kTarv4Connected; }
  bool Subscribe(const std::string &, uint32_t) override { return true; }
  bool Unsubscribe(const std::string &, uint32_t) override { return true; }
  int16_t GetCost(const std::string *, uint32_t) override { return m_cost; }
  std::string GetName() const override { return "test-quote-server"; }
  std::string GetStateText() const override { return "Connected"; }

private:
  int16_t m_cost;
};

// The members are built from m_options because options has been moved from by then. This works
// because m_options is declared before them. The replay callback holds this, so the replay must
// not run on after the server is gone.
QuoteServer4::QuoteServer4(QuoteServer4Options options)
    : m_options(std::move(options)), m_counter(std::make_unique<Counter>()),
      m_feed(std::make_unique<OwnFeed>(m_options.cost)),
      m_replay(m_timers, kReplayTimer, [this](const std::string &line) {
        std::string error;
        if (!Publish(line, error))
          BugOutLog(1, "QuoteServer4", __LINE__, "replay line refused: %s", error.c_str());
      }) {
  m_manager.PutApplicationMaster(this);
  m_manager.SetApplicationName("test-quote-server");
  m_manager.SetListenAddress(m_options.address);
  // The root of the tree: it keeps the logons and reports of the stations
  // below instead of passing them further up.
  m_manager.SetFeedRoutingMode(m_options.record_logons);
  if (!m_options.peer_user.empty())
    m_manager.SetDistributionUserId(m_options.peer_user);
  m_manager.SetEntitlementCheckMode(m_options.entitlement_check);
  // The manager gets a plain pointer. m_feed is declared before m_manager and so is destroyed
  // after it; keep that order.
  m_manager.CreatePublisher(m_feed.get());
}

// m_seen and m_logons are declared after m_manager and are destroyed before it. The manager is
// therefore shut down and detached here, while its callbacks can still reach them.
QuoteServer4::~QuoteServer4() {
  Stop();
  m_manager.PutApplicationMaster(nullptr);
}

// A file that cannot be read changes no passwords. The access list is published once, after the
// last user is set, rather than once per user.
int QuoteServer4::LoadUsersFile(const std::string &path, std::string &error) {
  std::vector<UserEntry> users;
  if (!ReadUsersFile(path, users, error, dov::ps4Manager::kMaxCredential))
    return -1;
  for (const auto &[user, password] : users)
    m_manager.SetUserPassword(user, password);
  m_manager.PublishAccessList();
  return static_cast<int>(users.size());
}

void QuoteServer4::AddUser(const std::string &user, const std::string &password) {
  m_manager.SetUserPassword(user, password);
  m_manager.PublishAccessList();
}

// Each line is parsed here just to check it; the replay keeps the text, and Publish parses it
// again when its turn comes. Steps reach the replay after the last line has passed, so an error
// leaves the replay as it was.
int QuoteServer4::LoadUpdatesFile(const std::string &path, std::string &error) {
  std::vector<NumberedLine> lines;
  if (!ReadFileLines(path, lines, error))
    return -1;
  std::vector<ReplayStep> steps;
  int count = 0;
  for (const auto &[number, line] : lines) {
    QuoteServer4Line parsed;
    std::string why;
    if (!ParseQuoteServer4Line(line, parsed, why)) {
      // The whole file or nothing: a replay with holes tests the wrong thing.
      error = path + ":" + std::to_string(number) + ": " + why;
      return -1;
    }
    if (parsed.kind == QuoteServer4Line::kPause) {
      AddReplayPause(steps, parsed.pause_ms);
      continue;
    }
    // The returned count covers range, override and range-update lines as well as records, so it
    // can be higher than what Published reaches.
    steps.push_back(ReplayStep{line, 0});
    ++count;
  }
  m_replay.Append(steps);
  return count;
}

bool QuoteServer4::LoadEntitlementsFile(const std::string &path) {
  std::string body;
  if (!ReadWholeFile(path, body))
    return false;
  m_manager.SetTraderQuoteEntitlements(body);
  m_manager.PublishTraderQuoteEntitlements();
  return true;
}

// Listening comes first, so a failed start returns the error with no timer opened and no replay
// begun.
int QuoteServer4::Start(uint16_t port) {
  const int rc = m_manager.Listen(port);
  if (rc != 0)
    return rc;
  m_timers.Open("QuoteServer4");
  m_timers.SetRepeating(kReapTimer, 1000, [this] {
    // Subscriptions are noted before the reaping, since a reaped session can no longer be found
    // through its topics.
    NoteSubscriptions();
    m_manager.ReapSessions();
  });
  m_replay.Play();
  return 0;
}

// The timers close first so that neither the replay nor the reaping runs into the shutdown.
// Subscriptions must be noted before Shutdown takes the sessions away. The destructor calls this
// again, and the check skips the second shutdown.
void QuoteServer4::Stop() {
  m_timers.Close();
  if (!m_manager.IsShutDown()) {
    NoteSubscriptions();
    m_manager.Shutdown();
  }
}

// Sessions still logging on are passed over, and the message is not kept here for them, so a
// station that logs on later does not get it from this call.
void QuoteServer4::SendToLoggedOn(const std::string &message) {
  for (const auto &s : m_manager.Subscribers())
    if (s->IsConnected() && !s->IsLogonPending() && !s->IsClosed())
      s->Send(message);
}

// Routing messages return from the switch, so the kill point and the count concern record lines
// alone. Refused updates are not counted either.
bool QuoteServer4::Publish(const std::string &line, std::string &error) {
  QuoteServer4Line parsed;
  if (!ParseQuoteServer4Line(line, parsed, error))
    return false;
  switch (parsed.kind) {
  case QuoteServer4Line::kPause:
    return true;
  case QuoteServer4Line::kRange: {
    dov::OptionRootCode &codes = m_manager.OptionCodes();
    // The two symbols travel twice: as the codes the manager's table gives them, and then as text.
    std::string message =
        dov::ps4wire::MakeSymbolRange(parsed.index, codes.GetCode(parsed.symbols[0]), codes.GetCode(parsed.symbols[1]));
    dov::AppendLengthPrefixed(message, parsed.symbols[0]);
    dov::AppendLengthPrefixed(message, parsed.symbols[1]);
    SendToLoggedOn(message);
    return true;
  }
  case QuoteServer4Line::kOverride:
    SendToLoggedOn(dov::ps4wire::MakeOverrideSymbols(parsed.symbols));
    return true;
  case QuoteServer4Line::kRangeUpdate:
    SendToLoggedOn(dov::ps4wire::MakeRangeUpdate());
    return true;
  case QuoteServer4Line::kRecord:
    break;
  }
  // With kill_after 2, two records are published and the third one kills the server without being
  // applied. Later record lines come here too and get the same error, because Kill does nothing
  // the second time.
  if (m_killed || (m_options.kill_after != 0 && m_published >= m_options.kill_after)) {
    Kill();
    error = "the server was killed after " + std::to_string(m_published) + " updates";
    return false;
  }
  dov::ps4TopicImpl *topic = m_manager.GetTopic(parsed.topic);
  if (!topic) {
    error = "no topic " + parsed.topic;
    return false;
  }
  // Receives the position at which the record stopped reading the payload, for the error text.
  size_t bad = 0;
  if (!topic->Update(parsed.payload, bad)) {
    error = "the record refused the update at byte " + std::to_string(bad);
    return false;
  }
  ++m_published;
  return true;
}

void QuoteServer4::Kill() {
  if (m_killed)
    return;
  // Set before the shutdown and the callback, so a nested call returns at once and the callback
  // runs a single time.
  m_killed = true;
  if (!m_manager.IsShutDown()) {
    NoteSubscriptions();
    m_manager.Shutdown();
  }
  if (m_onKilled)
    m_onKilled();
}

// Adds what is subscribed now to m_seen, which is never cleared. Masks are merged, so a session
// that held mask 1 and later 4 is reported with 5, and bits it gave up stay in.
void QuoteServer4::NoteSubscriptions() {
  for (const auto &[name, record] : m_records) {
    dov::ps4TopicImpl *topic = m_manager.FindTopic(name);
    if (!topic)
      continue;
    for (const auto &s : topic->Subscriptions()) {
      if (!s->subscriber || s->mask == 0)
        continue;
      // A new entry starts with no name and mask 0. The name is filled in once it is known, and a
      // session without a user id keeps the name noted earlier.
      auto &entry = m_seen[{s->subscriber->GetSessionIndex(), name}];
      if (s->subscriber->IsDistributionPeer())
        entry.first = "(distribution)";
      else if (!s->subscriber->GetUserId().empty())
        entry.first = s->subscriber->GetUserId();
      entry.second |= s->mask;
    }
  }
}

// Notes the live sessions once more and then reports all that was gathered, so it also works after
// Stop or Kill. The order is by session number, then topic. A session whose user was never known
// shows "-".
std::vector<std::string> QuoteServer4::SessionSubscriptions() {
  NoteSubscriptions();
  std::vector<std::string> out;
  for (const auto &[key, value] : m_seen)
    out.push_back("session " + std::to_string(key.first) + " " + (value.first.empty() ? "-" : value.first) + ": " +
                  key.second + "," + std::to_string(value.second));
  return out;
}

// Unlike SessionSubscriptions, this looks at the present state alone. One live subscription is
// enough to list a topic, and the break keeps its name from appearing twice.
std::vector<std::string> QuoteServer4::HeldTopics() {
  std::vector<std::string> out;
  for (const auto &[name, record] : m_records) {
    dov::ps4TopicImpl *topic = m_manager.FindTopic(name);
    if (!topic)
      continue;
    for (const auto &s : topic->Subscriptions())
      if (s->subscriber && s->mask != 0) {
        out.push_back(name);
        break;
      }
  }
  return out; // the records' map keeps the names sorted
}

// A pure lookup: an unknown name gives null and creates no record, unlike GetTopicData. The map
// keeps ownership.
qel::CTarv4Option *QuoteServer4::Record(const std::string &name) const {
  auto it = m_records.find(name);
  return it == m_records.end() ? nullptr : it->second.get();
}

// Creates the record on first request and returns the same one afterwards. The manager's topics
// point at it, so entries must stay in the map as long as the manager lives.
dov::CTarv4Data *QuoteServer4::GetTopicData(const std::string &name) {
  if (name.empty())
    return nullptr;
  auto &slot = m_records[name];
  if (!slot)
    slot = std::make_unique<qel::CTarv4Option>(name, *m_counter);
  return slot.get();
}

} // namespace qel::tools
