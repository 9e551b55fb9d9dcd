/*
 * Serves a length-framed binary protocol on loopback from one thread, answering logons,
 * subscriptions, cost queries and downloads out of a data file. Text items become AccountParts,
 * which write the coded payloads; an account keeps its items too, so that a later publication can
 * rebuild its image. Other threads leave their work in queues under m_mutex or in atomic flags,
 * and Run picks it up once a pass. A connection goes from challenge to logon and, when it asks, to
 * its own cipher; a failed step closes it.
 */
#include "tools/peers/credit/CreditServer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps6/Ps6Publisher.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "platform/crypto/Crypt.h"
#include "tools/peers/common/UsersFile.h"

namespace qel::tools {

namespace {

// The longest wait for a socket in one pass, and so roughly how late a stop, a queued message or a
// due change may be noticed on an idle server.
constexpr int kSelectMs = 50;

std::string Upper(std::string text) {
  for (char &ch : text)
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// Equal digests without an early exit.
bool SameDigest(uint64_t a, uint64_t b) {
  // Each shift folds the upper half onto the lower, so a difference anywhere ends up in the low
  // byte: bit 40 reaches bit 8 in the first step and bit 0 in the last.
  uint64_t diff = a ^ b;
  diff |= diff >> 32;
  diff |= diff >> 16;
  diff |= diff >> 8;
  return (diff & 0xFF) == 0;
}

// The steady clock, so that setting the system's time does not move the due times of changes and
// clock updates.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Overwritten before clear(), which by itself only resets the length and leaves the characters in
// the buffer.
void Wipe(std::string &text) {
  if (!text.empty())
    plat::CryptWipe(text.data(), text.size());
  text.clear();
}

// Blank-separated words; a word that begins with a double quote runs to the
// next one and may hold blanks (the quotes are not part of it), as the
// server's option symbols do ("IBM CALL JAN26 150"). False for a quote left
// open.
bool SplitWords(const std::string &line, std::vector<std::string> &words) {
  words.clear();
  size_t at = 0;
  while ((at = line.find_first_not_of(" \t\r", at)) != std::string::npos) {
    if (line[at] == '"') {
      const size_t end = line.find('"', at + 1);
      if (end == std::string::npos)
        return false;
      words.push_back(line.substr(at + 1, end - at - 1));
      at = end + 1;
    } else {
      const size_t end = line.find_first_of(" \t\r", at);
      words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
      // May be npos at the end of the line; the next find_first_not_of from there gives npos again
      // and ends the loop.
      at = end;
    }
  }
  return true;
}

// The words of an item; none for a quote left open, which no item reads.
std::vector<std::string> Words(const std::string &line) {
  std::vector<std::string> words;
  return SplitWords(line, words) ? words : std::vector<std::string>();
}

// The words from index on, joined by single blanks; a word with a blank in
// it is quoted again, so that the text splits into the same words.
std::string Rest(const std::vector<std::string> &words, size_t from) {
  std::string out;
  for (size_t i = from; i < words.size(); ++i) {
    const bool quote = words[i].find_first_of(" \t") != std::string::npos;
    out += (i > from ? " " : "") + (quote ? "\"" + words[i] + "\"" : words[i]);
  }
  return out;
}

// The data file's numbers, through the range-checked readers: a value that
// is no number, or past its type, refuses its line.
bool ToNumber(const std::string &text, double &out) {
  const dov::NumberOr<double> read = dov::ReadPrice(text, "number");
  if (read)
    out = *read;
  return read.ok();
}

bool ToInteger(const std::string &text, long long &out) {
  const dov::NumberOr<int64_t> read = dov::ReadInt64(text, "integer");
  if (read)
    out = *read;
  return read.ok();
}

// The code byte, then the content with its length in front. Payload uses it for an account's three
// sections, SendClock for the values section alone.
std::string Section(uint8_t code, const std::string &content) {
  std::string out(1, static_cast<char>(code));
  return dov::AppendLengthPrefixed(out, content);
}

// One coded value: "number|integer|word|text CODE VALUE..." from words[at],
// or a scenario entry: "scenario CODE STEP NUMBER" (an account's value at a
// step) or "scenario CODE STEP PRICE NUMBER INTEGER" (a position's record of
// a step: theoretical price, theoretical P/L, quantity with open orders).
// `identity` is how many leading bytes name the value: the code, and for a
// scenario entry its step as well.
bool CodedValue(const std::vector<std::string> &w, size_t at, std::string &out, size_t &identity) {
  // Set before the checks; only a scenario entry raises it at the end. Three words are the least
  // that can do: the kind, the code and one value.
  identity = 1;
  if (w.size() < at + 3)
    return false;
  long long code = 0;
  if (!ToInteger(w[at + 1], code) || code < 0 || code > 255)
    return false;
  out.assign(1, static_cast<char>(code));
  const std::string &kind = w[at];
  double number = 0;
  long long integer = 0;
  // A value that does not read fails its branch's condition and falls through to the last else, so
  // "number 15 abc" is refused there.
  if (kind == "number" && w.size() == at + 3 && ToNumber(w[at + 2], number)) {
    dov::AppendNumberValue(out, number);
  } else if (kind == "integer" && w.size() == at + 3 && ToInteger(w[at + 2], integer)) {
    dov::AppendInt64Value(out, integer);
  } else if (kind == "word" && w.size() == at + 3 && ToInteger(w[at + 2], integer) && integer >= 0 &&
             integer <= 0xFFFFFFFFll) {
    dov::AppendUnsignedValue(out, static_cast<uint32_t>(integer));
  } else if (kind == "text") {
    // A text takes all the words left, joined by single blanks, so runs of blanks outside quotes
    // shrink to one.
    dov::AppendLengthPrefixed(out, Rest(w, at + 2));
  } else if (kind == "scenario" && (w.size() == at + 4 || w.size() == at + 6)) {
    long long step = 0;
    if (!ToInteger(w[at + 2], step) || step < INT32_MIN || step > INT32_MAX || !ToNumber(w[at + 3], number))
      return false;
    // The step's four bytes follow the code directly, because identity counts leading bytes: one
    // for the code and four for the step make the 5 below.
    dov::AppendInt32(out, static_cast<uint32_t>(static_cast<int32_t>(step)));
    dov::AppendNumberValue(out, number);
    if (w.size() == at + 6) {
      if (!ToNumber(w[at + 4], number) || !ToInteger(w[at + 5], integer))
        return false;
      dov::AppendNumberValue(out, number);
      dov::AppendInt64Value(out, integer);
    }
    identity = 5;
  } else {
    return false;
  }
  return true;
}

// An account's parts in the order the record writes them back. A value
// given again (the same code, of the account or of one position) replaces
// the older one where it stood.
struct AccountParts {
  // The value's identity (its code, with a scenario entry's step), coded
  // value.
  using Coded = std::vector<std::pair<std::string, std::string>>;
  // A list rather than a map, so that positions go out in the order their symbols first appeared,
  // not sorted by name.
  std::vector<std::pair<std::string, Coded>> positions; // symbol, values
  Coded values;
  std::vector<std::string> strings;

  // The kind is not part of the identity: "word 15 1" after "number 15 100" replaces it, as both
  // begin with byte 15. Scenario entries of one code at steps 1 and 2 stay apart, since their
  // first five bytes differ.
  static void Put(Coded &list, std::string coded, size_t identity) {
    std::string code = coded.substr(0, identity);
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto &v) { return v.first == code; });
    if (it == list.end())
      list.emplace_back(code, std::move(coded));
    else
      it->second = std::move(coded);
  }

  // "number|integer|word|text ..." / "position SYMBOL ..." / "string TEXT".
  bool Add(const std::vector<std::string> &w, size_t at) {
    if (w.size() <= at)
      return false;
    std::string coded;
    size_t identity = 1;
    if (w[at] == "position") {
      // The value is read before the position is looked up, so a bad value leaves no empty
      // position behind. With fewer words than a kind, a code and a value after the symbol,
      // CodedValue refuses.
      if (w.size() < at + 2 || !CodedValue(w, at + 2, coded, identity))
        return false;
      auto it = std::find_if(positions.begin(), positions.end(), [&](const auto &p) { return p.first == w[at + 1]; });
      if (it == positions.end())
        it = positions.insert(positions.end(), {w[at + 1], Coded()});
      Put(it->second, std::move(coded), identity);
      return true;
    }
    if (w[at] == "string") {
      if (w.size() < at + 2)
        return false;
      // Entries are only appended, with no identity to replace by, so the same text given twice is
      // listed twice.
      strings.push_back(Rest(w, at + 1));
      return true;
    }
    if (!CodedValue(w, at, coded, identity))
      return false;
    Put(values, std::move(coded), identity);
    return true;
  }

  // Sections go out as 0 for positions, 101 for values and 200 for the list, and an empty one is
  // left out, so an account with nothing in it gives an empty payload. OnSubscribe relies on that
  // to tell that there is no image to send.
  std::string Payload() const {
    std::string out;
    if (!positions.empty()) {
      std::string content;
      for (const auto &[symbol, coded] : positions) {
        // Opens each position, since the values after the symbol are written without a count.
        content += '\x01';
        dov::AppendLengthPrefixed(content, symbol);
        for (const auto &value : coded)
          content += value.second;
      }
      out += Section(0, content);
    }
    if (!values.empty()) {
      std::string content;
      for (const auto &value : values)
        content += value.second;
      out += Section(101, content);
    }
    if (!strings.empty()) {
      std::string content;
      // Unlike the other two sections, the list carries its number of entries in front.
      dov::AppendUnsignedValue(content, static_cast<uint32_t>(strings.size()));
      for (const std::string &t : strings)
        dov::AppendLengthPrefixed(content, t);
      out += Section(200, content);
    }
    return out;
  }
};

// Items in the data file's form after "account NAME"; false when one does
// not read.
bool PartsOf(const std::vector<std::string> &items, AccountParts &parts) {
  for (const std::string &item : items)
    if (!parts.Add(Words(item), 0))
      return false;
  return true;
}

// The bit of an account's word 119 that StopAccount sets and clears.
constexpr uint32_t kStoppedBit = 0x800;

int LetterIndex(const std::string &letter, const char *letters) {
  if (letter.size() != 1)
    return -1;
  const char *at = std::strchr(letters, letter[0]);
  // strchr also finds the terminating null, so a letter that is itself a null character must be
  // ruled out by *at.
  return at && *at ? static_cast<int>(at - letters) : -1;
}

// "download CODE ..." after the code: the message, or empty when malformed.
std::string DownloadMessage(const std::vector<std::string> &w) {
  // Indexed by the letter, A to F; both tables must keep the same order, so that C, for instance,
  // is type 6 as a single value and 14 in a batch. The types are not consecutive, hence tables and
  // not a sum.
  static const uint8_t kValueTypes[] = {4, 5, 6, 7, 8, 11};
  static const uint8_t kBatchTypes[] = {12, 13, 14, 15, 16, 19};
  // The whole line's words come in, so w[2] is the form and w[3] the letter or the action. A good
  // message has at least its type byte, which leaves the empty string free to mean malformed.
  if (w.size() < 4)
    return {};
  const std::string &form = w[2];
  std::string out;
  double number = 0;
  if (form == "value" || form == "batch") {
    const int i = LetterIndex(w[3], "ABCDEF");
    if (i < 0)
      return {};
    if (form == "value") {
      if (w.size() != 6 || !ToNumber(w[5], number))
        return {};
      out.assign(1, static_cast<char>(kValueTypes[i]));
      dov::AppendLengthPrefixed(out, w[4]);
      return dov::AppendNumberValue(out, number);
    }
    out.assign(1, static_cast<char>(kBatchTypes[i]));
    for (size_t k = 4; k < w.size(); ++k) {
      const size_t eq = w[k].find('=');
      // Split at the first '='. A name must stand before it, and ToNumber refuses an empty value
      // after it.
      if (eq == std::string::npos || eq == 0 || !ToNumber(w[k].substr(eq + 1), number))
        return {};
      dov::AppendLengthPrefixed(out, w[k].substr(0, eq));
      dov::AppendNumberValue(out, number);
    }
    // A batch without pairs would be a bare type byte; it counts as malformed.
    return w.size() > 4 ? out : std::string();
  }
  if (form == "text" || form == "textbatch") {
    const int i = LetterIndex(w[3], "AB");
    // A text needs six words, up to its name and first word of text; a textbatch needs five, up to
    // its first pair.
    if (i < 0 || w.size() < 6 - (form == "textbatch" ? 1 : 0))
      return {};
    if (form == "text") {
      // The letters run against the type numbers here: A is 10 and B is 9, and in the batch form A
      // is 18 and B is 17.
      out.assign(1, static_cast<char>(i == 0 ? 10 : 9));
      dov::AppendLengthPrefixed(out, w[4]);
      return dov::AppendLengthPrefixed(out, Rest(w, 5));
    }
    out.assign(1, static_cast<char>(i == 0 ? 18 : 17));
    for (size_t k = 4; k < w.size(); ++k) {
      const size_t eq = w[k].find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == w[k].size())
        return {};
      dov::AppendLengthPrefixed(out, w[k].substr(0, eq));
      dov::AppendLengthPrefixed(out, w[k].substr(eq + 1));
    }
    return out;
  }
  if (form == "set" || form == "map") {
    if ((w[3] != "add" && w[3] != "remove") || w.size() < 5)
      return {};
    const bool map = form == "map";
    out.assign(1, '\x14');
    // Bit 0 says remove and bit 1 says map: "set add" is 0, "set remove" 1, "map add" 2 and "map
    // remove" 3.
    out += static_cast<char>((map ? 2 : 0) + (w[3] == "remove" ? 1 : 0));
    for (size_t k = 4; k < w.size(); ++k) {
      if (!map) {
        dov::AppendLengthPrefixed(out, w[k]);
        continue;
      }
      const size_t eq = w[k].find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == w[k].size())
        return {};
      dov::AppendLengthPrefixed(out, w[k].substr(0, eq));
      dov::AppendLengthPrefixed(out, w[k].substr(eq + 1));
    }
    return out;
  }
  return {};
}

} // namespace

// Describes what ReadCreditServerData, DownloadMessage and CodedValue accept; a change to an
// item's form or range there has to be made in this text too.
const char *CreditServerDataFileForm() {
  return "The data file: one item per line; blank lines and '#' lines are skipped.\n"
         "  cost BIT COST                      cost of interest bit 0-31 (default 100)\n"
         "  download CODE value L NAME NUMBER  code 9-16; L: A-F (types 4-8, 11)\n"
         "  download CODE text L NAME TEXT     L: A (type 10) or B (type 9)\n"
         "  download CODE batch L N=V N=V ...  numbers in one message (types 12-16, 19)\n"
         "  download CODE textbatch L N=T ...  texts in one message (types 18, 17)\n"
         "  download CODE set add|remove SYMBOL ...       symbol list (type 20)\n"
         "  download CODE map add|remove KEY=VALUE ...    symbol map (type 20)\n"
         "  account NAME KIND CODE VALUE       an account value: KIND number,\n"
         "                                     integer, word or text\n"
         "  account NAME position SYMBOL KIND CODE VALUE  a position value\n"
         "  account NAME string TEXT           an entry of the account's list\n"
         "  A position's symbol in double quotes may hold blanks:\n"
         "    account ACC1 position \"IBM CALL JAN26 150\" number 15 100\n"
         "  account NAME scenario CODE STEP VALUE         the account's value at a\n"
         "                                     stress step (code 124)\n"
         "  account NAME position SYMBOL scenario CODE STEP PRICE PL QUANTITY\n"
         "                                     a position's record of a stress step\n"
         "                                     (code 24): price, P/L, quantity\n"
         "  change SECONDS NAME ...            the same after NAME, sent SECONDS\n"
         "                                     after the account is subscribed\n"
         "  clock SECONDS                      update the clock topic NYCTIME every\n"
         "                                     SECONDS to a connection that subscribed it\n"
         "A download code's messages go out in file order; an account's image is\n"
         "its positions, then its values, then its list.\n";
}

// Works on local data and moves it to out at the end, so a bad line leaves the caller's data
// alone. The first bad line stops the reading; blank and '#' lines count towards its number, which
// therefore matches an editor's.
bool ReadCreditServerData(std::string_view text, CreditServerData &out, std::string &error) {
  CreditServerData data;
  std::map<std::string, AccountParts> parts;
  std::istringstream in{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::vector<std::string> w;
    const bool split = SplitWords(line, w);
    // A line that starts with an empty pair of quotes has an empty first word; its [0] is the
    // terminating null, so the line is not skipped but refused below as an unknown item.
    if (split && (w.empty() || w[0][0] == '#'))
      continue;
    bool ok = false;
    long long value = 0;
    double seconds = 0;
    if (!split) {
      ok = false; // a quote left open
    } else if (w[0] == "cost" && w.size() == 3) {
      long long cost = 0;
      ok = ToInteger(w[1], value) && value >= 0 && value < 32 && ToInteger(w[2], cost) && cost >= -32768 &&
           cost <= 32767;
      // Bits not named in the file keep the cost that CreditServerData starts with.
      if (ok)
        data.costs[static_cast<size_t>(value)] = static_cast<int16_t>(cost);
    } else if (w[0] == "download" && w.size() >= 2 && ToInteger(w[1], value) && value >= 9 && value <= 16) {
      std::string message = DownloadMessage(w);
      ok = !message.empty();
      if (ok)
        data.downloads[static_cast<uint32_t>(value)].push_back(std::move(message));
    } else if (w[0] == "account" && w.size() >= 3 && w[1].size() <= 255) {
      // The lines of one account may be spread over the file: they gather in one AccountParts, and
      // the payload is written only after the last line.
      ok = parts[w[1]].Add(w, 2);
      // The item is kept as text as well, because TakePublication rebuilds the image from the
      // items when something is published later.
      if (ok)
        data.accounts[w[1]].items.push_back(Rest(w, 2));
    } else if (w[0] == "clock" && w.size() == 2) {
      ok = ToNumber(w[1], seconds) && seconds > 0 && seconds <= 3600;
      if (ok)
        data.clock_seconds = seconds;
    } else if (w[0] == "change" && w.size() >= 4 && ToNumber(w[1], seconds) && seconds >= 0 && w[2].size() <= 255) {
      // Each change has parts of its own and so carries just its one value. It does not join the
      // image: a connection that subscribes later gets the file's image again, and then the
      // changes counted from its own subscription.
      AccountParts one;
      ok = one.Add(w, 3);
      if (ok)
        data.accounts[w[2]].changes.push_back({seconds, one.Payload()});
    }
    if (!ok) {
      error = "line " + std::to_string(number) + ": not an item of the data file";
      return false;
    }
  }
  // An account that appears only in change lines has no parts here and keeps an empty payload.
  for (auto &[name, account] : parts)
    data.accounts[name].payload = account.Payload();
  // Stable, so that changes with the same seconds go out in file order.
  for (auto &[name, account] : data.accounts)
    std::stable_sort(account.changes.begin(), account.changes.end(),
                     [](const auto &a, const auto &b) { return a.seconds < b.seconds; });
  out = std::move(data);
  return true;
}

CreditServer::Connection::Connection() = default;
// The moves are declared beside the destructor because declaring one suppresses the implicit ones,
// and m_connections must move its entries when it grows or drops closed ones.
CreditServer::Connection::~Connection() { Wipe(password); }
CreditServer::Connection::Connection(Connection &&) noexcept = default;
CreditServer::Connection &CreditServer::Connection::operator=(Connection &&) noexcept = default;

// This cipher is shared by all connections and serves the logon alone, for its block and its
// digest. What follows a logon uses the connection's own cipher, made in TurnOnCipher.
CreditServer::CreditServer(CreditServerOptions options) : m_cipher(options.constants, options.key_word_b) {}

CreditServer::~CreditServer() { Stop(); }

// Gives the number of lines taken, or -1 with no user added. A name that stands twice counts
// twice, and its later password holds.
int CreditServer::LoadUsersFile(const std::string &path, std::string &error) {
  std::vector<UserEntry> users;
  if (!ReadUsersFile(path, users, error))
    return -1;
  for (const auto &[user, password] : users)
    AddUser(user, password);
  return static_cast<int>(users.size());
}

void CreditServer::AddUser(const std::string &user, const std::string &password) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Upper case makes "Ann" and "ANN" one user; CheckLogon looks a name up just as the logon block
  // gives it.
  m_users[Upper(user)] = password;
}

bool CreditServer::LoadDataFile(const std::string &path, std::string &error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  CreditServerData data;
  if (!ReadCreditServerData(text.str(), data, error)) {
    error = path + " " + error;
    return false;
  }
  SetData(std::move(data));
  return true;
}

// To be called before Start: the serving thread reads and changes m_data without a lock.
void CreditServer::SetData(CreditServerData data) {
  m_clockSeconds.store(data.clock_seconds);
  m_data = std::move(data);
}

// Checks the items in the caller's thread, each on throwaway parts, so that one bad item refuses
// the whole publication before anything is queued. True means queued, not sent: Run takes it up in
// a later pass.
bool CreditServer::PublishAccount(const std::string &name, const std::vector<std::string> &items, std::string &error) {
  for (const std::string &item : items) {
    AccountParts parts;
    if (!parts.Add(Words(item), 0)) {
      error = "not an account item: " + item;
      return false;
    }
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  m_publications.push_back({name, items, 0, {}});
  return true;
}

// Queues only the direction, 1 to stop and -1 to resume. The new word depends on the account's
// current one, which belongs to the serving thread, so TakePublication works it out.
void CreditServer::StopAccount(const std::string &name, bool stopped) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_publications.push_back({name, {}, stopped ? 1 : -1, {}});
}

// Turns a queued publication into the payload to send and merges it into the account's image, so
// that later subscribers get it too. Runs on the serving thread, and makes the account when the
// name is new.
bool CreditServer::TakePublication(Publication &p) {
  CreditServerData::Account &account = m_data.accounts[p.topic];
  if (p.stop != 0) {
    // The attributes as the image holds them, the stop bit changed.
    uint32_t word = 0;
    for (const std::string &item : account.items) {
      const std::vector<std::string> w = Words(item);
      long long value = 0;
      // The loop goes on after a match, since items are appended in time order and the last word
      // 119 is the one in force. Without one the word starts at 0.
      if (w.size() == 3 && w[0] == "word" && w[1] == "119" && ToInteger(w[2], value) && value >= 0 &&
          value <= 0xFFFFFFFFll)
        word = static_cast<uint32_t>(value);
    }
    // With 5 in the image, a stop publishes 0x805, written as "word 119 2053", and a resume brings
    // back 5; the other bits stay as they were.
    word = p.stop > 0 ? (word | kStoppedBit) : (word & ~kStoppedBit);
    p.items = {"word 119 " + std::to_string(word)};
  }
  AccountParts change;
  if (!PartsOf(p.items, change))
    return false;
  p.payload = change.Payload();
  account.items.insert(account.items.end(), p.items.begin(), p.items.end());
  // Rebuilt from all the items instead of patched, so that Put's replacing applies: an older value
  // keeps its place and takes the new content.
  AccountParts image;
  PartsOf(account.items, image);
  account.payload = image.Payload();
  return true;
}

// The message goes out as it is given, so it must begin with its type byte. Connections not logged
// on in the pass that takes it do not get it later.
void CreditServer::SendToAll(std::string message) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_outgoing.push_back(std::move(message));
}

// Gives 0 or the socket error. The socket is listening before the thread starts, so a client may
// connect as soon as Start returns.
int CreditServer::Start(uint16_t port) {
  m_listener = plat::CreateTcpSocket();
  if (m_listener == plat::kInvalidSocket)
    return plat::WsaGetLastError();
  plat::SetSocketOption(m_listener, plat::SocketOption::kReuseAddr, 1);
  if (plat::Bind(m_listener, plat::SockAddrIn{plat::kInaddrLoopback, port}) != 0 || plat::Listen(m_listener, 16) != 0) {
    const int error = plat::WsaGetLastError();
    plat::CloseSocket(m_listener);
    m_listener = plat::kInvalidSocket;
    return error;
  }
  // Read back because port 0 lets the system choose one; m_port then holds the real number.
  plat::SockAddrIn local;
  plat::GetSockName(m_listener, local);
  m_port = local.port;
  // Cleared so that the server can be started again after a Stop.
  m_stop.store(false);
  m_thread = std::thread([this] { Run(); });
  return 0;
}

// The thread is joined before the connections are touched, since they have no lock of their own. A
// second call finds nothing left to do, which matters as the destructor calls it as well.
void CreditServer::Stop() {
  m_stop.store(true);
  if (m_thread.joinable())
    m_thread.join();
  for (Connection &c : m_connections)
    Close(c);
  m_connections.clear();
  if (m_listener != plat::kInvalidSocket) {
    plat::CloseSocket(m_listener);
    m_listener = plat::kInvalidSocket;
  }
}

std::vector<std::string> CreditServer::Events() const {
  // Hands out a copy, because the serving thread goes on adding events.
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_events;
}

// Takes m_mutex, which is not recursive, so a caller must not hold it; CheckLogon ends its locked
// blocks before it records.
void CreditServer::Record(const Connection &c, const std::string &what) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_events.push_back("session " + std::to_string(c.id) + ": " + what);
}

void CreditServer::Run() {
  while (!m_stop.load()) {
    m_passes.fetch_add(1);
    // exchange takes a request and clears it in one step, so one set during the pass is kept for
    // the next.
    if (m_drop.exchange(false)) {
      for (Connection &c : m_connections)
        Close(c);
    }
    if (m_newChallenge.exchange(false)) {
      for (Connection &c : m_connections) {
        // The entry stays in the list when closed; the loops below skip it by its invalid socket
        // until it is erased.
        if (c.socket != plat::kInvalidSocket && !SendChallenge(c))
          Close(c);
      }
    }
    std::vector<std::string> outgoing;
    std::vector<Publication> publications;
    // Read once for the whole pass: were it to change between emptying the queues and sending, the
    // messages taken out would be lost. While silent the queues stay as they are, and requests are
    // still answered.
    const bool silent = m_silent.load();
    bool tick = false;
    if (!silent) {
      std::lock_guard<std::mutex> lock(m_mutex);
      outgoing.swap(m_outgoing);
      publications.swap(m_publications);
      // Several ticks asked for since the last pass make a single update.
      tick = m_clockTicks.exchange(0) > 0;
    }
    // Each change joins its account's image first.
    publications.erase(std::remove_if(publications.begin(), publications.end(),
                                      [this](Publication &p) { return !TakePublication(p); }),
                       publications.end());
    const double now = SteadySeconds();
    for (Connection &c : m_connections) {
      if (c.socket == plat::kInvalidSocket || !c.logged_on || silent)
        continue;
      // Due changes go before the clock, and both before the queued messages. After the first
      // failed send, ok keeps the rest from being tried and the connection is closed.
      bool ok = SendDue(c, now) && SendClock(c, now, tick);
      for (const std::string &m : outgoing)
        ok = ok && SendFrame(c, m);
      for (const Publication &p : publications) {
        // A publication reaches only the connections subscribed to its topic; the others lose
        // nothing, as it is already in the image.
        if (!ok || !c.subscribed.count(p.topic))
          continue;
        std::string message(1, '\0');
        dov::AppendLengthPrefixed(message, p.topic);
        Record(c, "publish " + p.topic);
        ok = SendFrame(c, message + p.payload);
        if (ok)
          m_accountMessages.fetch_add(1);
      }
      if (!ok)
        Close(c);
    }
    // Closed entries must be gone before the select list is built, for below items[i] stands for
    // m_connections[i - 1], with the listener at 0.
    m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                       [](const Connection &c) { return c.socket == plat::kInvalidSocket; }),
                        m_connections.end());

    std::vector<plat::SelectItem> items;
    items.push_back({m_listener, true});
    for (const Connection &c : m_connections)
      items.push_back({c.socket, true});
    if (plat::Select(items, kSelectMs) <= 0)
      continue;
    for (size_t i = 1; i < items.size(); ++i) {
      if (items[i].readable && !Receive(m_connections[i - 1]))
        Close(m_connections[i - 1]);
    }
    // Last, because Accept adds to m_connections, which the loop above reads by index.
    if (items[0].readable)
      Accept();
  }
}

void CreditServer::Accept() {
  plat::SockAddrIn peer;
  const plat::Socket s = plat::Accept(m_listener, &peer);
  if (s == plat::kInvalidSocket)
    return;
  Connection c;
  c.socket = s;
  c.id = m_nextId++;
  Record(c, "connected");
  // A connection joins the list only once its challenge is out, as no logon can succeed without
  // one.
  if (SendChallenge(c))
    m_connections.push_back(std::move(c));
  else
    Close(c);
}

// Reads once, for Select has reported the socket readable and a second read might block. One read
// may bring several frames or part of one, so the bytes gather in c.in. False makes the caller
// close the connection.
bool CreditServer::Receive(Connection &c) {
  char buffer[65536];
  const int n = plat::Recv(c.socket, buffer, sizeof buffer);
  if (n <= 0)
    return false;
  c.in.append(buffer, static_cast<size_t>(n));
  while (c.in.size() >= 4) {
    const uint32_t length = static_cast<uint8_t>(c.in[0]) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(c.in[1])) << 8) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(c.in[2])) << 16) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(c.in[3])) << 24);
    // Checked before waiting for the rest, so that a huge length cannot make the buffer grow
    // without end.
    if (length > kMaxFrame) {
      Record(c, "frame too long");
      return false;
    }
    // A frame of length 5 needs 9 bytes; with 7 in the buffer it waits for the next read.
    if (c.in.size() < 4 + static_cast<size_t>(length))
      break;
    std::string payload = c.in.substr(4, length);
    c.in.erase(0, 4 + static_cast<size_t>(length));
    // Tested for each frame, because the request that turns encryption on may be followed in the
    // same read by a frame already enciphered.
    if (c.cipher) {
      std::string plain;
      if (!c.cipher->Decrypt(payload, plain)) {
        Record(c, "frame does not decipher");
        return false;
      }
      payload.swap(plain);
    }
    if (!OnMessage(c, payload))
      return false;
  }
  return true;
}

// False closes the connection. Empty messages, heartbeats and the logon itself pass before the
// logged_on check; everything else needs a logon first, and after it an unknown type is merely
// recorded.
bool CreditServer::OnMessage(Connection &c, std::string_view payload) {
  if (payload.empty())
    return true;
  const auto type = static_cast<uint8_t>(payload[0]);
  if (type == 255) // heartbeat
    return true;
  if (type == 2)
    return CheckLogon(c, payload.substr(1));
  if (!c.logged_on) {
    Record(c, "type " + std::to_string(type) + " before logon");
    return false;
  }
  const std::string_view body = payload.substr(1);
  dov::BinaryMessageReader reader(body);
  switch (type) {
  case dov::ps6wire::kEncryptionOn:
    return TurnOnCipher(c);
  case dov::ps6wire::kSubscribe:
  case dov::ps6wire::kUnsubscribe:
    return OnSubscribe(c, body, type == dov::ps6wire::kSubscribe);
  case dov::ps6wire::kCostQuery: {
    std::string name;
    uint32_t bits = 0;
    if (!reader.ReadString(name) || !reader.ReadInt32(bits)) {
      Record(c, "bad cost query");
      return false;
    }
    char text[32];
    std::snprintf(text, sizeof text, "cost query 0x%X", bits);
    Record(c, text);
    // One answer per bit asked, in the order of the bits.
    for (int b = 0; b < 32; ++b) {
      // Bits 0x5 get two answers, one with bit value 1 and cost 0 of the table, one with bit value
      // 4 and cost 2.
      if (!(bits & (1u << b)))
        continue;
      std::string answer(1, '\x01');
      dov::AppendLengthPrefixed(answer, name);
      dov::AppendInt32(answer, 1u << b);
      const auto cost = static_cast<uint16_t>(m_data.costs[static_cast<size_t>(b)]);
      // Low byte first; the cast to unsigned keeps the two's complement, so -2 goes out as FE FF.
      answer += static_cast<char>(cost & 0xFF);
      answer += static_cast<char>(cost >> 8);
      if (!SendFrame(c, answer))
        return false;
    }
    return true;
  }
  case dov::ps6wire::kDownload: {
    uint32_t code = 0;
    if (!reader.ReadInt32(code)) {
      Record(c, "bad download request");
      return false;
    }
    Record(c, "download " + std::to_string(code));
    const auto it = m_data.downloads.find(code);
    // A code with no messages in the data file gets no answer, and the connection stays open.
    if (it != m_data.downloads.end())
      for (const std::string &m : it->second)
        if (!SendFrame(c, m))
          return false;
    return true;
  }
  default:
    Record(c, "type " + std::to_string(type));
    return true;
  }
}

// The session key comes from the user, the password and the New York time, so the client must
// start from the same three. The request itself arrived in the clear; from the next frame on both
// directions use the cipher.
bool CreditServer::TurnOnCipher(Connection &c) {
  plat::SystemTime ny{};
  dov::GetNewYorkSystemTime(ny);
  uint64_t key = dov::MakeTarv6SessionKey(c.user, c.password, ny);
  // The password was kept since the logon just for this key.
  Wipe(c.password);
  if (key == 0)
    return false;
  auto cipher = std::make_unique<dov::CQelEncryptionAlgorithms>();
  // The upper 32 bits of the key go first, then the lower 32.
  const bool ok = cipher->SetAlgorithm(3, static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key));
  key = 0;
  if (!ok) {
    Record(c, "encryption failed");
    return false;
  }
  c.cipher = std::move(cipher);
  Record(c, "encryption on");
  return true;
}

bool CreditServer::OnSubscribe(Connection &c, std::string_view body, bool subscribe) {
  dov::BinaryMessageReader reader(body);
  std::string name;
  uint32_t mask = 0;
  if (!reader.ReadString(name) || !reader.ReadInt32(mask)) {
    Record(c, "bad subscription");
    return false;
  }
  Record(c, std::string(subscribe ? "subscribe " : "unsubscribe ") + name + " " + std::to_string(mask));
  if (subscribe)
    c.subscribed.insert(name);
  else
    c.subscribed.erase(name);
  // Drops the topic's waiting changes on both requests, so that subscribing again restarts them
  // instead of sending them twice.
  c.timed.erase(std::remove_if(c.timed.begin(), c.timed.end(), [&](const Timed &t) { return t.topic == name; }),
                c.timed.end());
  if (!subscribe)
    return true;
  const auto it = m_data.accounts.find(name);
  // The name stays subscribed though there is no such account: a later publication may create it,
  // and NYCTIME needs no account at all.
  if (it == m_data.accounts.end())
    return true;
  const double now = SteadySeconds();
  // Queued before the image is sent, yet even a change at 0 seconds follows it, as SendDue runs in
  // a later pass of Run.
  for (const CreditServerData::Change &change : it->second.changes)
    c.timed.push_back({now + change.seconds, name, change.payload});
  if (it->second.payload.empty())
    return true;
  std::string message(1, '\0');
  dov::AppendLengthPrefixed(message, name);
  message += it->second.payload;
  if (!SendFrame(c, message))
    return false;
  m_accountMessages.fetch_add(1);
  return true;
}

// The clock topic carries the server's running count as its one value; any
// update moves the record's stamp, which is what the station watches.
bool CreditServer::SendClock(Connection &c, double now, bool tick) {
  if (!c.subscribed.count("NYCTIME"))
    return true;
  const double period = m_clockSeconds.load();
  // A tick sends at once whatever the period; with a period of 0, ticks are the only updates.
  if (!tick && (period <= 0 || now < c.next_clock))
    return true;
  if (period > 0)
    c.next_clock = now + period;
  std::string values(1, static_cast<char>(106));
  // The count is shared by the connections and moves with each message: two subscribers in one
  // pass get consecutive numbers.
  dov::AppendInt64Value(values, m_clockValue.fetch_add(1) + 1);
  std::string message(1, '\0');
  dov::AppendLengthPrefixed(message, "NYCTIME");
  m_clockUpdates.fetch_add(1);
  return SendFrame(c, message + Section(101, values));
}

// Sends what is due, then removes it in one go from the front of the list.
bool CreditServer::SendDue(Connection &c, double now) {
  // Changes of accounts subscribed at different times fall in by due time.
  std::stable_sort(c.timed.begin(), c.timed.end(), [](const Timed &x, const Timed &y) { return x.due < y.due; });
  size_t sent = 0;
  bool ok = true;
  for (; sent < c.timed.size() && c.timed[sent].due <= now && ok; ++sent) {
    std::string message(1, '\0');
    dov::AppendLengthPrefixed(message, c.timed[sent].topic);
    message += c.timed[sent].payload;
    ok = SendFrame(c, message);
    if (ok)
      m_accountMessages.fetch_add(1);
  }
  c.timed.erase(c.timed.begin(), c.timed.begin() + static_cast<std::ptrdiff_t>(sent));
  return ok;
}

bool CreditServer::CheckLogon(Connection &c, std::string_view payload) {
  dov::BinaryMessageReader reader(payload);
  std::string enciphered, block, user, id_text;
  uint64_t digest = 0;
  // The message must be one enciphered block and nothing after it.
  if (!reader.ReadString(enciphered) || reader.Remaining() != 0 || !m_cipher.Decrypt(enciphered, block) ||
      !dov::ParseLogonBlock(block, user, digest, id_text)) {
    plat::CryptWipe(block.data(), block.size());
    Record(c, "logon refused");
    return false;
  }
  plat::CryptWipe(block.data(), block.size());
  std::string password;
  bool known = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_users.find(user);
    if (it != m_users.end()) {
      known = true;
      password = it->second;
    }
  }
  // The challenge is part of the digest, so an answer to an earlier challenge does not match. An
  // unknown user goes through the same steps with an empty password, and known refuses it
  // afterwards.
  std::string text = password + c.challenge;
  const uint64_t expected = dov::MakeLogonDigest(m_cipher, text);
  plat::CryptWipe(text.data(), text.size());
  plat::CryptWipe(password.data(), password.size());
  if (!known || !SameDigest(expected, digest)) {
    Record(c, "logon refused");
    return false;
  }
  // A repeated logon on one connection is not counted again, since Close subtracts it only once.
  if (!c.logged_on) {
    c.logged_on = true;
    m_loggedOn.fetch_add(1);
  }
  c.user = user;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    Wipe(c.password);
    // Kept for TurnOnCipher, which needs it for the session key.
    c.password = m_users[user];
  }
  Record(c, "logon " + user + " accepted");
  // The explicit length makes the answer exactly one byte, type 2.
  return SendFrame(c, std::string_view("\x02", 1));
}

// Sixteen random bytes become 32 hex digits, 0xA7 giving "a7". The new text replaces the old one,
// so a logon has to answer the latest challenge. Without random bytes it fails rather than send a
// guessable one.
bool CreditServer::SendChallenge(Connection &c) {
  uint8_t random[16];
  if (plat::CryptRandomBytes(random, sizeof random) != 0)
    return false;
  static const char kHex[] = "0123456789abcdef";
  c.challenge.clear();
  for (uint8_t b : random) {
    c.challenge.push_back(kHex[b >> 4]);
    c.challenge.push_back(kHex[b & 15]);
  }
  std::string message(1, '\x03');
  dov::AppendLengthPrefixed(message, c.challenge);
  return SendFrame(c, message);
}

bool CreditServer::SendFrame(Connection &c, std::string_view payload) {
  std::string enciphered;
  if (c.cipher) {
    if (!c.cipher->Encrypt(payload, enciphered))
      return false;
    // The view now points into enciphered, which is declared outside the block so that it lives
    // until the frame is built. The length below therefore counts the enciphered bytes, as Receive
    // expects.
    payload = enciphered;
  }
  std::string frame;
  dov::AppendInt32(frame, static_cast<uint32_t>(payload.size()));
  frame.append(payload);
  size_t sent = 0;
  while (sent < frame.size()) {
    // A send may take only part of the frame, so the loop goes on from where it stopped.
    const int n = plat::Send(c.socket, frame.data() + sent, frame.size() - sent);
    if (n <= 0)
      return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Only marks the entry by its invalid socket and leaves it in the list, so that loops over
// m_connections can call it; Run erases it later. A second call returns at once, which keeps the
// logged-on count right.
void CreditServer::Close(Connection &c) {
  if (c.socket == plat::kInvalidSocket)
    return;
  plat::CloseSocket(c.socket);
  c.socket = plat::kInvalidSocket;
  Wipe(c.password);
  c.cipher.reset();
  c.timed.clear();
  if (c.logged_on) {
    c.logged_on = false;
    m_loggedOn.fetch_sub(1);
  }
  Record(c, "closed");
}

} // namespace qel::tools
