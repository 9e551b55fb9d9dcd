/*
 * Turns the text of a day script into timed events and untimed ledger lines. Each line loses its
 * comment and outer blanks, is split into words with quotes resolved, and is then sorted into
 * area, verb, named values and plain words. A "[ledger]" line switches once from events to ledger
 * lines. The first bad line stops the parse with its number in the error.
 */
#include "tests/day/DayScript.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace day {
namespace {

// The digits are tested by hand, so a sign or blank is refused. The value is written even when it
// exceeds the limit; only the result tells whether it may be used.
bool TwoDigits(const std::string &text, size_t at, int limit, int &value) {
  if (at + 2 > text.size() || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9')
    return false;
  value = (text[at] - '0') * 10 + (text[at + 1] - '0');
  return value <= limit;
}

// Where the comment of a line starts ('#' outside quotes); npos for none.
size_t CommentStart(const std::string &line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // An escaped quote must not end the quoted text, the same rule SplitDayWords follows: in
    // "a\"#b" the # stays text.
    if (quoted && line[i] == '\\' && i + 1 < line.size()) {
      ++i;
      continue;
    }
    if (line[i] == '"')
      quoted = !quoted;
    else if (line[i] == '#' && !quoted)
      return i;
  }
  return std::string::npos;
}

std::string Trimmed(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

} // namespace

// Gives milliseconds since midnight, or -1 for anything but a full HH:MM:SS: "09:30:00" gives
// 34200000, "9:30:00" gives -1.
int64_t ReadDayTime(const std::string &text) {
  int hours = 0, minutes = 0, seconds = 0;
  if (text.size() != 8 || text[2] != ':' || text[5] != ':' || !TwoDigits(text, 0, 23, hours) ||
      !TwoDigits(text, 3, 59, minutes) || !TwoDigits(text, 6, 59, seconds))
    return -1;
  return ((hours * 60 + minutes) * 60 + seconds) * int64_t{1000};
}

// Drops the part below a second, so 34200999 gives "09:30:00".
std::string DayTimeText(int64_t ms) {
  const int64_t seconds = ms / 1000;
  char text[16];
  snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600 % 100),
           static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

bool SplitDayWords(const std::string &text, std::vector<std::string> &words, std::vector<bool> &quoted,
                   std::string &error) {
  words.clear();
  quoted.clear();
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
      ++i;
      continue;
    }
    std::string word;
    bool open = false;
    // Only a word that begins with a quote is marked, so name="A B" is one unmarked word, name=A
    // B, and can still become a named value.
    quoted.push_back(text[i] == '"');
    while (i < text.size() && (open || (text[i] != ' ' && text[i] != '\t' && text[i] != '\r'))) {
      const char c = text[i++];
      if (c == '"') {
        open = !open;
      } else if (open && c == '\\' && i < text.size()) {
        word += text[i++];
      } else {
        word += c;
      }
    }
    if (open) {
      error = "a quoted text is not closed";
      return false;
    }
    words.push_back(std::move(word));
  }
  return true;
}

bool ParseDayScript(const std::string &text, DayScript &script, std::string &error) {
  // Cleared first, so after a failure the script holds just the lines read before the bad one.
  script = {};
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool inLedger = false;
  int64_t last = -1;
  auto fail = [&](const std::string &why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    const size_t comment = CommentStart(line);
    const std::string body = Trimmed(comment == std::string::npos ? line : line.substr(0, comment));
    if (body.empty())
      continue;
    if (body == "[ledger]") {
      if (inLedger)
        return fail("a second [ledger]");
      inLedger = true;
      continue;
    }
    std::vector<std::string> words;
    std::vector<bool> quoted;
    std::string why;
    if (!SplitDayWords(body, words, quoted, why))
      return fail(why);
    DayLine out;
    out.lineNumber = number;
    out.text = body;
    size_t at = 0;
    if (!inLedger) {
      out.at = ReadDayTime(words[0]);
      if (out.at < 0)
        return fail("'" + words[0] + "' is no time HH:MM:SS of a day");
      // Equal times pass, so several events can share a second and keep their order in the script.
      if (out.at < last)
        return fail(words[0] + " comes before the event above it");
      last = out.at;
      at = 1;
    }
    // With the time in front an event needs three words, a ledger line two.
    if (words.size() < at + 2)
      return fail(inLedger ? "a ledger line needs an area and what it checks" : "an event needs an area and a verb");
    out.area = words[at];
    out.verb = words[at + 1];
    for (size_t i = at + 2; i < words.size(); ++i) {
      const std::string &word = words[i];
      const size_t equals = word.find('=');
      // A key=value word; a quoted text is text whatever it holds.
      if (!quoted[i] && equals != std::string::npos && equals > 0) {
        const std::string key = word.substr(0, equals);
        if (out.named.count(key))
          return fail("'" + key + "' is given twice");
        out.named[key] = word.substr(equals + 1);
      } else {
        out.words.push_back(word);
      }
    }
    (inLedger ? script.ledger : script.events).push_back(std::move(out));
  }
  return true;
}

bool ReadDayScriptFile(const std::string &path, DayScript &script, std::string &error) {
  // Binary mode may leave a carriage return at each line's end; Trimmed removes it.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseDayScript(text.str(), script, error);
}

} // namespace day
