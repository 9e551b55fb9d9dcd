#include "tools/peers/quote5/QuoteServer5.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps5/Ps5Query.h"
#include "libdov/pubsub/ps5/Ps5Subscriber.h"
#include "libdov/pubsub/ps5/Ps5Topic.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "libdov/text/NumberReaders.h"
#include "tools/peers/common/PeerFiles.h"
#include "tools/peers/common/UsersFile.h"

namespace qel::tools {

namespace {

constexpr const char *kSource = "QuoteServer5";
constexpr uintptr_t kReplayTimer = 1;
constexpr uintptr_t kReapTimer = 2;
constexpr uintptr_t kAnswerTimer = 3;
constexpr size_t kMaxCredential = 16;
constexpr size_t kMaxText = 255;

std::vector<std::string> Words(const std::string &text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string w;
  while (in >> w)
    out.push_back(w);
  return out;
}

// Plain decimals, whatever the locale.
bool ReadNumber(const std::string &text, double &out) {
  const char *end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && p == end && std::isfinite(out);
}

// A record's price: a number the station's reader takes as a quote price, so
// the server never serves a record the station must refuse.
bool ReadPrice(const std::string &text, double &out) {
  double value = 0;
  if (!ReadNumber(text, value) || !dov::CheckQuotePrice(value, "price").ok())
    return false;
  out = value;
  return true;
}

template <typename T> bool ReadWhole(const std::string &text, T &out) {
  const char *end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && p == end;
}

bool ValidSymbol(const std::string &s) { return !s.empty() && s.size() <= dov::kTarv5MaxSymbol; }

struct Kind {
  const char *name;
  uint8_t type;
};
constexpr Kind kKinds[] = {
    {"trade", dov::kTarv5Trade},      {"quote", dov::kTarv5Quote},      {"tsummary", dov::kTarv5TradeSummary},
    {"bestA", dov::kTarv5BestQuoteA}, {"bestB", dov::kTarv5BestQuoteB}, {"best", dov::kTarv5BestQuoteBoth},
    {"summary", dov::kTarv5Summary},  {"cancel", dov::kTarv5Cancel},    {"correction", dov::kTarv5Correction}};

// One KEY=VALUE of a record line into the record.
bool SetField(dov::CTarv5Data &r, const std::string &key, const std::string &value, std::string &error) {
  const auto character = [&](char &to) {
    if (value.size() != 1)
      return false;
    to = value[0];
    return true;
  };
  const auto text = [&](std::string &to) {
    if (value.size() > dov::kTarv5MaxSymbol)
      return false;
    to = value;
    return true;
  };
  const bool quote = r.LastType == dov::kTarv5Quote;
  const bool best = r.LastType >= dov::kTarv5BestQuoteA && r.LastType <= dov::kTarv5BestQuoteBoth;
  dov::CTarv5BestQuoteData &sideA = r.LastType == dov::kTarv5BestQuoteB ? r.BestQuoteB : r.BestQuoteA;
  bool ok = false;
  if (key == "center") {
    char c = 0;
    ok = character(c) && c != 0;
    if (ok) {
      r.MarketCenter = c;
      r.LastQuoteKey = static_cast<uint8_t>(c);
      sideA.MarketCenter = c;
      r.BestQuoteB.MarketCenter = c;
    }
  } else if (key == "price") {
    ok = ReadPrice(value, best ? sideA.Price : r.Price);
  } else if (key == "volume") {
    ok = ReadWhole(value, r.Volume);
  } else if (key == "size") {
    ok = ReadWhole(value, sideA.Size);
  } else if (key == "time") {
    ok = ReadWhole(value, r.Time);
    sideA.Time = r.BestQuoteB.Time = r.Time;
    if (quote)
      r.Quotes[0].Time = r.Time;
  } else if (key == "cond") {
    ok = character(quote ? r.Quotes[0].Condition : best ? sideA.Condition : r.SaleCondition);
  } else if (key == "flags") {
    ok = ReadWhole(value, r.TradeFlags);
  } else if (key == "indicator") {
    ok = ReadWhole(value, r.TradeIndicator);
  } else if (key == "code") {
    ok = ReadWhole(value, r.ExtraCode);
  } else if (key == "text") {
    ok = text(r.ExtraText);
  } else if (key.size() == 2 && key[0] == 's' && key[1] >= '1' && key[1] <= '4') {
    double *prices[] = {&r.SummaryPrice1, &r.SummaryPrice2, &r.SummaryPrice3, &r.SummaryPrice4};
    ok = ReadPrice(value, *prices[key[1] - '1']);
  } else if (key == "last") {
    ok = ReadPrice(value, r.LastPrice);
  } else if (key == "total") {
    ok = ReadWhole(value, r.TotalVolume);
  } else if (key == "oprice") {
    ok = ReadPrice(value, r.OrigPrice);
  } else if (key == "ovolume") {
    ok = ReadWhole(value, r.OrigVolume);
  } else if (key == "otime") {
    ok = ReadWhole(value, r.OrigTime);
  } else if (key == "ocenter") {
    ok = character(r.OrigMarketCenter);
  } else if (key == "ocond") {
    ok = character(r.OrigSaleCondition);
  } else if (key == "ocode") {
    ok = ReadWhole(value, r.OrigExtraCode);
  } else if (key == "otext") {
    ok = text(r.OrigExtraText);
  } else if (quote && (key == "price1" || key == "price2")) {
    dov::CTarv5QuoteData &q = r.Quotes[0];
    ok = ReadPrice(value, key == "price1" ? q.Price1 : q.Price2);
  } else if (quote && (key == "size1" || key == "size2")) {
    dov::CTarv5QuoteData &q = r.Quotes[0];
    ok = ReadWhole(value, key == "size1" ? q.Size1 : q.Size2);
  } else if (r.LastType == dov::kTarv5BestQuoteBoth && key == "price2") {
    ok = ReadPrice(value, r.BestQuoteB.Price);
  } else if (r.LastType == dov::kTarv5BestQuoteBoth && key == "size2") {
    ok = ReadWhole(value, r.BestQuoteB.Size);
  } else {
    error = "unknown field " + key;
    return false;
  }
  if (!ok)
    error = "bad value for " + key + ": " + value;
  return ok;
}

bool ParseRecord(uint8_t type, const std::vector<std::string> &words, dov::CTarv5Data &r, std::string &error) {
  if (words.size() < 2 || !ValidSymbol(words[1])) {
    error = "a record line is KIND SYMBOL KEY=VALUE...";
    return false;
  }
  r = dov::CTarv5Data(words[1]);
  r.LastType = type;
  for (size_t i = 2; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    if (eq == std::string::npos || eq == 0) {
      error = "not KEY=VALUE: " + words[i];
      return false;
    }
    if (!SetField(r, words[i].substr(0, eq), words[i].substr(eq + 1), error))
      return false;
  }
  if (type == dov::kTarv5Quote) {
    // The quote's sides were gathered under key 0 until its centre was known.
    if (r.LastQuoteKey == 0) {
      error = "a quote needs center=C";
      return false;
    }
    dov::CTarv5QuoteData q = r.Quotes[0];
    r.Quotes.clear();
    q.MarketCenter = static_cast<char>(r.LastQuoteKey);
    r.Quotes[r.LastQuoteKey] = q;
  }
  return true;
}

bool ParseInterval(const std::vector<std::string> &words, QuoteServer5Line &out, std::string &error) {
  if (words.size() < 2 || !ValidSymbol(words[1])) {
    error = "interval SYMBOL key=K p1= p2= p3= p4= c1= c2= [extra=]";
    return false;
  }
  out.symbol = words[1];
  dov::CTarv5IntervalData &v = out.interval;
  for (size_t i = 2; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    const std::string key = eq == std::string::npos ? words[i] : words[i].substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : words[i].substr(eq + 1);
    bool ok = false;
    if (key == "key")
      ok = ReadWhole(value, v.Key);
    else if (key == "p1")
      ok = ReadNumber(value, v.IntervalPrice1);
    else if (key == "p2")
      ok = ReadNumber(value, v.IntervalPrice2);
    else if (key == "p3")
      ok = ReadNumber(value, v.IntervalPrice3);
    else if (key == "p4")
      ok = ReadNumber(value, v.IntervalPrice4);
    else if (key == "c1")
      ok = ReadWhole(value, v.IntervalCount1);
    else if (key == "c2")
      ok = ReadWhole(value, v.IntervalCount2);
    else if (key == "extra")
      ok = ReadNumber(value, v.IntervalExtra);
    if (!ok) {
      error = "bad interval field: " + words[i];
      return false;
    }
  }
  return true;
}

} // namespace

bool ParseQuoteServer5Line(const std::string &line, QuoteServer5Line &out, std::string &error) {
  out = QuoteServer5Line();
  const std::vector<std::string> words = Words(line);
  if (words.empty()) {
    error = "an empty line";
    return false;
  }
  const std::string &kind = words[0];
  if (kind == "pause") {
    out.kind = QuoteServer5Line::kPause;
    if (words.size() != 2 || !ReadWhole(words[1], out.number)) {
      error = "pause takes milliseconds";
      return false;
    }
    return true;
  }
  if (kind == "text") {
    out.kind = QuoteServer5Line::kText;
    const size_t at = line.find_first_not_of(" \t", line.find("text") + 4);
    out.text = at == std::string::npos ? std::string() : line.substr(at);
    if (out.text.empty() || out.text.size() > kMaxText) {
      error = "text takes a message of 1-255 characters";
      return false;
    }
    return true;
  }
  if (kind == "short" || kind == "long") {
    out.kind = QuoteServer5Line::kListed;
    out.listed = kind == "short" ? dov::ps5wire::kShortRoots : dov::ps5wire::kLongRoots;
    for (size_t i = 1; i < words.size(); ++i) {
      if (!ValidSymbol(words[i])) {
        error = "listed symbols are 1-63 characters";
        return false;
      }
      out.symbols.push_back(words[i]);
    }
    return true;
  }
  if (kind == "number") {
    out.kind = QuoteServer5Line::kNumber;
    if (words.size() != 3 || !ValidSymbol(words[1]) || !ReadWhole(words[2], out.number) || out.number == 0) {
      error = "number takes SYMBOL N (N above 0)";
      return false;
    }
    out.symbol = words[1];
    return true;
  }
  if (kind == "start" || kind == "incomplete") {
    out.kind = kind == "start" ? QuoteServer5Line::kStart : QuoteServer5Line::kIncomplete;
    const size_t want = kind == "start" ? 3 : 2;
    if (words.size() != want || !ValidSymbol(words[1]) || (want == 3 && !ReadWhole(words[2], out.number))) {
      error = kind == "start" ? "start takes SYMBOL TOTAL" : "incomplete takes SYMBOL";
      return false;
    }
    out.symbol = words[1];
    return true;
  }
  if (kind == "interval") {
    out.kind = QuoteServer5Line::kInterval;
    return ParseInterval(words, out, error);
  }
  for (const Kind &k : kKinds) {
    if (kind != k.name)
      continue;
    out.kind = QuoteServer5Line::kRecord;
    if (!ParseRecord(k.type, words, out.record, error))
      return false;
    out.symbol = out.record.Symbol;
    return true;
  }
  error = "unknown line kind " + kind;
  return false;
}

bool EncodeHistoryRecord(const dov::CTarv5Data &record, std::string &out) {
  std::string name;
  dov::AppendLengthPrefixed(name, record.Symbol);
  std::string whole;
  if (!record.Encode(whole) || whole.size() <= name.size())
    return false;
  out = whole.substr(name.size());
  return true;
}

// The server's own source: always up, the set cost for every bit; what it
// is asked for is whatever the replay and the live lines give, and queries
// are answered from the history.
class QuoteServer5::OwnFeed : public dov::ps5ExternalFeed {
public:
  OwnFeed(QuoteServer5 &server, int cost) : m_server(server), m_cost(static_cast<int16_t>(cost)) {}
  int GetState() const override { return dov::kTarv5Connected; }
  bool Subscribe(const std::string &name, uint32_t bits) override {
    if (name.find('|') != std::string::npos)
      m_server.QueueQuery(name, bits);
    return true;
  }
  bool Unsubscribe(const std::string &, uint32_t) override { return true; }
  bool Drop(const std::string &) override { return true; }
  int16_t GetCost(const std::string *, uint32_t) override { return m_cost; }
  std::string GetName() const override { return "test-quote-server"; }

private:
  QuoteServer5 &m_server;
  int16_t m_cost;
};

QuoteServer5::QuoteServer5(QuoteServer5Options options)
    : m_options(std::move(options)), m_feed(std::make_unique<OwnFeed>(*this, m_options.cost)),
      m_replay(m_timers, kReplayTimer, [this](const std::string &line) {
        std::string error;
        if (!Publish(line, error))
          BugOutLog(1, kSource, __LINE__, "replay line refused: %s", error.c_str());
      }) {
  m_manager.PutApplicationMaster(this);
  m_manager.SetListenAddress(m_options.address);
  if (!m_options.peer_user.empty())
    m_manager.SetDistributionUserId(m_options.peer_user);
  m_manager.SetSubscriptionLimit(m_options.limit);
  m_manager.CreatePublisher(m_feed.get());
  m_manager.OnStateChange(m_feed.get());
}

QuoteServer5::~QuoteServer5() {
  Stop();
  m_manager.PutApplicationMaster(nullptr);
}

int QuoteServer5::LoadUsersFile(const std::string &path, std::string &error) {
  std::vector<UserEntry> users;
  if (!ReadUsersFile(path, users, error, kMaxCredential))
    return -1;
  for (const auto &[user, password] : users)
    m_manager.SetUserPassword(user, password);
  m_manager.PublishAccessList();
  return static_cast<int>(users.size());
}

void QuoteServer5::AddUser(const std::string &user, const std::string &password) {
  m_manager.SetUserPassword(user, password);
  m_manager.PublishAccessList();
}

namespace {

// The lines of a file with their numbers, blank and '#' lines skipped.
bool ReadLines(const std::string &path, std::vector<NumberedLine> &lines, std::string &error) {
  if (!ReadFileLines(path, lines, error))
    return false;
  std::erase_if(lines,
                [](const NumberedLine &line) { return line.second.find_first_not_of(" \t") == std::string::npos; });
  return true;
}

} // namespace

int QuoteServer5::LoadUpdatesFile(const std::string &path, std::string &error) {
  std::vector<NumberedLine> lines;
  if (!ReadLines(path, lines, error))
    return -1;
  std::vector<ReplayStep> steps;
  int count = 0;
  for (const auto &[number, line] : lines) {
    QuoteServer5Line parsed;
    std::string why;
    // The whole file or nothing: a replay with holes tests the wrong thing.
    if (!ParseQuoteServer5Line(line, parsed, why)) {
      error = path + ":" + std::to_string(number) + ": " + why;
      return -1;
    }
    if (parsed.kind == QuoteServer5Line::kInterval || parsed.kind == QuoteServer5Line::kStart ||
        parsed.kind == QuoteServer5Line::kIncomplete || parsed.kind == QuoteServer5Line::kNumber) {
      error = path + ":" + std::to_string(number) + ": a history line in an updates file";
      return -1;
    }
    if (parsed.kind == QuoteServer5Line::kPause) {
      AddReplayPause(steps, parsed.number);
      continue;
    }
    steps.push_back(ReplayStep{line, 0});
    ++count;
  }
  m_replay.Append(steps);
  return count;
}

int QuoteServer5::LoadHistoryFile(const std::string &path, std::string &error) {
  std::vector<NumberedLine> lines;
  if (!ReadLines(path, lines, error))
    return -1;
  std::map<std::string, History> history;
  int count = 0;
  for (const auto &[number, line] : lines) {
    QuoteServer5Line parsed;
    std::string why;
    if (!ParseQuoteServer5Line(line, parsed, why)) {
      error = path + ":" + std::to_string(number) + ": " + why;
      return -1;
    }
    History &h = history[parsed.symbol];
    switch (parsed.kind) {
    case QuoteServer5Line::kRecord: {
      std::string bytes;
      if (!EncodeHistoryRecord(parsed.record, bytes)) {
        error = path + ":" + std::to_string(number) + ": the record cannot be encoded";
        return -1;
      }
      h.records.push_back(parsed.record);
      break;
    }
    case QuoteServer5Line::kInterval:
      h.intervals.emplace_back(h.number, parsed.interval);
      break;
    case QuoteServer5Line::kStart:
      h.start_total = parsed.number;
      break;
    case QuoteServer5Line::kIncomplete:
      h.incomplete = true;
      break;
    case QuoteServer5Line::kNumber:
      h.number = parsed.number;
      break;
    default:
      error = path + ":" + std::to_string(number) + ": not a history line";
      return -1;
    }
    ++count;
  }
  for (auto &[symbol, h] : history)
    m_history[symbol] = std::move(h);
  return count;
}

int QuoteServer5::LoadListedFile(uint8_t type, const std::string &path, std::string &error) {
  std::vector<NumberedLine> lines;
  if (!ReadLines(path, lines, error))
    return -1;
  std::string message(1, static_cast<char>(type));
  int count = 0;
  for (const auto &[number, line] : lines)
    for (const std::string &symbol : Words(line)) {
      if (!ValidSymbol(symbol)) {
        error = path + ":" + std::to_string(number) + ": listed symbols are 1-63 characters";
        return -1;
      }
      dov::AppendLengthPrefixed(message, symbol);
      ++count;
    }
  size_t bad = 0;
  if (!m_manager.ListedSymbols().Replace(message, bad)) {
    error = path + ": the set cannot be read back";
    return -1;
  }
  return count;
}

bool QuoteServer5::LoadServerTextFile(const std::string &path, std::string &error) {
  std::string body;
  if (!ReadWholeFile(path, body)) {
    error = "cannot read " + path;
    return false;
  }
  if (body.size() > 4096) {
    error = path + ": a server text is at most 4096 bytes";
    return false;
  }
  m_serverText = body;
  return true;
}

int QuoteServer5::Start(uint16_t port) {
  const int rc = m_manager.Listen(port);
  if (rc != 0)
    return rc;
  m_timers.Open("QuoteServer5");
  m_timers.SetRepeating(kReapTimer, 250, [this] {
    NoteSubscriptions();
    GreetSessions();
    m_manager.ReapSessions();
  });
  m_replay.Play();
  return 0;
}

void QuoteServer5::Stop() {
  m_timers.Close();
  if (!m_manager.IsShutDown()) {
    NoteSubscriptions();
    m_manager.Shutdown();
  }
}

void QuoteServer5::SendToLoggedOn(const std::string &message) {
  for (const auto &s : m_manager.Subscribers())
    if (s->IsReadyForData() && !s->IsClosed())
      s->Send(message);
}

// The server text goes to each session once, after its logon.
void QuoteServer5::GreetSessions() {
  std::set<const void *> present;
  for (const auto &s : m_manager.Subscribers()) {
    present.insert(s.get());
    if (m_serverText.empty() || !s->IsReadyForData() || s->IsClosed() || m_greeted.count(s.get()))
      continue;
    m_greeted.insert(s.get());
    s->Send(dov::ps5wire::MakeServerText(m_serverText));
  }
  for (auto it = m_greeted.begin(); it != m_greeted.end();)
    it = present.count(*it) ? std::next(it) : m_greeted.erase(it);
}

void QuoteServer5::Apply(const std::string &frame) {
  size_t bad = 0;
  if (m_manager.ApplyTopicData(frame, bad) == dov::ps5Manager::kDataMalformed)
    BugOutLog(1, kSource, __LINE__, "own frame refused at byte %lu", static_cast<unsigned long>(bad));
}

bool QuoteServer5::Publish(const std::string &line, std::string &error) {
  QuoteServer5Line parsed;
  if (!ParseQuoteServer5Line(line, parsed, error))
    return false;
  switch (parsed.kind) {
  case QuoteServer5Line::kPause:
    return true;
  case QuoteServer5Line::kText:
    SendToLoggedOn(dov::ps5wire::MakeServerText(parsed.text));
    return true;
  case QuoteServer5Line::kListed: {
    std::string message(1, static_cast<char>(parsed.listed));
    for (const std::string &s : parsed.symbols)
      dov::AppendLengthPrefixed(message, s);
    size_t bad = 0;
    m_manager.ListedSymbols().Replace(message, bad);
    SendToLoggedOn(message);
    return true;
  }
  case QuoteServer5Line::kRecord:
    break;
  default:
    error = "a history line is not published";
    return false;
  }
  if (m_killed || (m_options.kill_after != 0 && m_published >= m_options.kill_after)) {
    Kill();
    error = "the server was killed after " + std::to_string(m_published) + " updates";
    return false;
  }
  std::string frame(1, static_cast<char>(dov::ps5wire::kTopicData));
  if (!parsed.record.Encode(frame)) {
    error = "the record cannot be encoded";
    return false;
  }
  // Only a topic some session holds is published; nobody else would see it.
  if (m_manager.FindTopic(parsed.symbol))
    Apply(frame);
  ++m_published;
  return true;
}

void QuoteServer5::Kill() {
  if (m_killed)
    return;
  m_killed = true;
  if (!m_manager.IsShutDown()) {
    NoteSubscriptions();
    m_manager.Shutdown();
  }
  if (m_onKilled)
    m_onKilled();
}

void QuoteServer5::QueueQuery(const std::string &name, uint32_t bits) {
  m_queries.emplace_back(name, bits);
  m_timers.SetOnce(kAnswerTimer, 1, [this] { AnswerQueries(); });
}

void QuoteServer5::AnswerQueries() {
  // The session's link is in place by now; note it before the reply ends
  // the query topic.
  NoteSubscriptions();
  std::vector<std::pair<std::string, uint32_t>> queries;
  queries.swap(m_queries);
  for (const auto &[name, bits] : queries)
    Answer(name, bits);
}

void QuoteServer5::Answer(const std::string &name, uint32_t bits) {
  dov::QueryTopicName q;
  if (!dov::ParseQueryTopicName(q, name)) {
    BugOutLog(1, kSource, __LINE__, "query topic '%s' not understood", name.c_str());
    return;
  }
  if (!m_manager.FindTopic(name))
    return;
  // What kind of answer: by the option's count field, else by the shape of
  // the query and its bits.
  uint8_t reply = dov::kTarv5HistoricalTrades;
  if (q.option) {
    reply = (q.count & 0x400)   ? dov::kTarv5Intervals2
            : (q.count & 0x200) ? dov::kTarv5Intervals1
            : (q.count & 0x100) ? dov::kTarv5HistoricalQuotes
                                : dov::kTarv5HistoricalTrades;
  } else if (q.begin.find(':') != std::string::npos) {
    reply = (bits & 0x280) ? dov::kTarv5HistoricalQuotes : dov::kTarv5HistoricalTrades;
  } else if (!q.end.empty()) {
    reply = dov::kTarv5HistoricalQuotes;
  } else {
    reply = (bits & 0x30000000) ? dov::kTarv5Intervals2 : dov::kTarv5Intervals1;
  }
  // "LR<n>_" ids ask for at most n results.
  size_t limit = SIZE_MAX;
  if (q.request_id.rfind("LR", 0) == 0) {
    const size_t bar = q.request_id.find('_');
    unsigned long n = 0;
    if (bar != std::string::npos && ReadWhole(q.request_id.substr(2, bar - 2), n) && n > 0)
      limit = n;
  }
  static const History kNone;
  const auto it = m_history.find(q.symbol);
  const History &h = it == m_history.end() ? kNone : it->second;

  std::string frame = dov::ps5wire::MakeDataHeader(name, reply, 0, q.request_id);
  ++m_requestNumber;
  dov::AppendInt32(frame, h.number != 0 ? h.number : m_requestNumber);
  size_t sent = 0;
  if (reply == dov::kTarv5Intervals1 || reply == dov::kTarv5Intervals2) {
    for (const auto &[day, v] : h.intervals) {
      if (sent++ == limit)
        break;
      v.Encode(frame);
    }
  } else {
    if (reply == dov::kTarv5HistoricalTrades)
      dov::AppendInt32(frame, h.start_total);
    for (const dov::CTarv5Data &r : h.records) {
      const bool quoteKind = r.LastType == dov::kTarv5Quote ||
                             (r.LastType >= dov::kTarv5BestQuoteA && r.LastType <= dov::kTarv5BestQuoteBoth);
      if (quoteKind != (reply == dov::kTarv5HistoricalQuotes))
        continue;
      if (sent == limit)
        break;
      std::string bytes;
      if (!EncodeHistoryRecord(r, bytes))
        continue;
      dov::AppendLengthPrefixed(frame, bytes);
      ++sent;
    }
  }
  Apply(frame);
  // A query by count asks for days of bars of a length.
  uint32_t days = 0, minutes = 0;
  if (!q.option && ReadWhole(q.begin, days) && ReadWhole(q.end, minutes))
    AnswerBars(name, q.request_id, h, days, minutes, limit);
  // The completion ends the query topic at this end too.
  Apply(dov::ps5wire::MakeDataHeader(name, h.incomplete ? dov::kTarv5RequestComplete2 : dov::kTarv5RequestComplete, 0,
                                     q.request_id));
  ++m_answered;
}

void QuoteServer5::AnswerBars(const std::string &name, const std::string &requestId, const History &h, uint32_t days,
                              uint32_t minutes, size_t limit) {
  // The bars by day, each starting at its minute rounded down to the length:
  // the first open, the last close, the highest high, the lowest low, the
  // counts and traded values added.
  std::map<uint32_t, std::map<uint16_t, dov::CTarv5IntervalData>> byDay;
  for (const auto &[filed, v] : h.intervals) {
    const uint32_t day = filed != 0 ? filed : h.number;
    const auto start = static_cast<uint16_t>(minutes > 1 ? v.Key - v.Key % minutes : v.Key);
    auto [it, added] = byDay[day].try_emplace(start, v);
    dov::CTarv5IntervalData &bar = it->second;
    bar.Key = start;
    if (added)
      continue;
    bar.IntervalPrice2 = v.Close();
    bar.IntervalPrice3 = std::max(bar.High(), v.High());
    if (v.Low() > 0 && (bar.Low() <= 0 || v.Low() < bar.Low()))
      bar.IntervalPrice4 = v.Low();
    bar.IntervalCount1 += v.Volume();
    bar.IntervalCount2 += v.IntervalCount2;
    bar.IntervalExtra += v.TradedValue();
  }
  while (byDay.size() > days)
    byDay.erase(byDay.begin());
  size_t sent = 0;
  for (const auto &[day, bars] : byDay) {
    std::string frame = dov::ps5wire::MakeDataHeader(name, dov::kTarv5Intervals1, 0, requestId);
    ++m_requestNumber;
    dov::AppendInt32(frame, day != 0 ? day : m_requestNumber);
    for (const auto &[start, bar] : bars) {
      if (sent++ == limit)
        break;
      bar.Encode(frame);
    }
    Apply(frame);
  }
}

void QuoteServer5::NoteSubscriptions() {
  for (const auto &[name, record] : m_records) {
    dov::ps5TopicImpl *topic = m_manager.FindTopic(name);
    if (!topic)
      continue;
    const bool query = name.find('|') != std::string::npos;
    for (const auto &link : topic->SubscriberLinks()) {
      if (!link->session || link->mask == 0)
        continue;
      auto &entry = m_seen[{link->session->GetName(), name}];
      if (link->session->IsDistributionPeer())
        entry.first = "(distribution)";
      else if (!link->session->GetUserId().empty())
        entry.first = link->session->GetUserId();
      entry.second = query ? 0 : entry.second | link->mask;
    }
  }
}

std::vector<std::string> QuoteServer5::SessionSubscriptions() {
  NoteSubscriptions();
  std::vector<std::string> out;
  for (const auto &[key, value] : m_seen) {
    const std::string head = "session " + key.first + " " + (value.first.empty() ? "-" : value.first) + ": ";
    if (key.second.find('|') != std::string::npos)
      out.push_back(head + "query " + key.second);
    else
      out.push_back(head + key.second + "," + std::to_string(value.second));
  }
  return out;
}

dov::CTarv5Data *QuoteServer5::GetTopicData(const std::string &name) {
  if (name.empty())
    return nullptr;
  auto &slot = m_records[name];
  if (!slot)
    slot = std::make_unique<dov::CTarv5Data>(name);
  return slot.get();
}

void QuoteServer5::ReleaseTopicData(const std::string &name) { m_records.erase(name); }

} // namespace qel::tools
