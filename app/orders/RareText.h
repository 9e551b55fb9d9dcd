#pragma once
// A text field that most records leave empty: one pointer while empty, the
// text on the heap once something is written. It reads as a
// `const std::string &` everywhere a string is read, so code written for a
// plain string member keeps working; an order record holds dozens of such
// fields, and a trading day holds a hundred thousand records.
//
// Once written, the text keeps its storage until the field ends (clearing
// empties it in place), so a reference taken to a written field stays valid
// as a plain member's would.
#include <compare>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace qel {

class RareText {
public:
  RareText() = default;
  RareText(const char *text) { Assign(text ? std::string_view(text) : std::string_view()); }
  RareText(std::string_view text) { Assign(text); }
  RareText(const std::string &text) { Assign(text); }
  RareText(std::string &&text) { Assign(std::move(text)); }
  RareText(const RareText &other) { Assign(other.view()); }
  RareText(RareText &&other) noexcept = default;
  ~RareText() = default;

  RareText &operator=(const RareText &other) {
    if (this != &other)
      Assign(other.view());
    return *this;
  }
  RareText &operator=(RareText &&other) noexcept {
    if (this != &other) {
      if (m_text && other.m_text)
        m_text->swap(*other.m_text);
      else if (other.m_text)
        m_text = std::move(other.m_text);
      else if (m_text)
        m_text->clear();
    }
    return *this;
  }
  RareText &operator=(const char *text) {
    Assign(text ? std::string_view(text) : std::string_view());
    return *this;
  }
  RareText &operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  RareText &operator=(const std::string &text) {
    Assign(text);
    return *this;
  }
  RareText &operator=(std::string &&text) {
    Assign(std::move(text));
    return *this;
  }
  RareText &operator=(char letter) {
    Assign(std::string_view(&letter, 1));
    return *this;
  }

  // The text; an empty field reads as one shared empty string.
  const std::string &str() const { return m_text ? *m_text : Empty(); }
  operator const std::string &() const { return str(); }
  operator std::string_view() const { return str(); }
  std::string_view view() const { return str(); }
  // The text to change in place (storage made if there is none yet).
  std::string &Mutable() {
    if (!m_text)
      m_text = std::make_unique<std::string>();
    return *m_text;
  }

  bool empty() const { return !m_text || m_text->empty(); }
  size_t size() const { return m_text ? m_text->size() : 0; }
  size_t length() const { return size(); }
  const char *c_str() const { return str().c_str(); }
  const char *data() const { return str().data(); }
  char operator[](size_t i) const { return str()[i]; }
  char front() const { return str().front(); }
  char back() const { return str().back(); }
  std::string::const_iterator begin() const { return str().begin(); }
  std::string::const_iterator end() const { return str().end(); }
  void clear() {
    if (m_text)
      m_text->clear();
  }

  size_t find(std::string_view what, size_t from = 0) const { return str().find(what, from); }
  size_t find(char what, size_t from = 0) const { return str().find(what, from); }
  size_t rfind(char what, size_t from = std::string::npos) const { return str().rfind(what, from); }
  size_t find_first_of(std::string_view what, size_t from = 0) const { return str().find_first_of(what, from); }
  size_t find_first_not_of(std::string_view what, size_t from = 0) const { return str().find_first_not_of(what, from); }
  std::string substr(size_t from = 0, size_t count = std::string::npos) const { return str().substr(from, count); }
  int compare(std::string_view other) const { return str().compare(other); }
  int compare(size_t from, size_t count, std::string_view other) const { return str().compare(from, count, other); }
  bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
  bool ends_with(std::string_view suffix) const { return view().ends_with(suffix); }

  RareText &operator+=(std::string_view more) {
    if (!more.empty())
      Mutable() += more;
    return *this;
  }
  RareText &operator+=(char more) {
    Mutable() += more;
    return *this;
  }

  friend bool operator==(const RareText &a, const RareText &b) { return a.view() == b.view(); }
  friend bool operator==(const RareText &a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const RareText &a, const std::string &b) { return a.view() == b; }
  friend bool operator==(const RareText &a, const char *b) { return a.view() == std::string_view(b); }
  friend auto operator<=>(const RareText &a, const RareText &b) { return a.view() <=> b.view(); }
  friend auto operator<=>(const RareText &a, std::string_view b) { return a.view() <=> b; }

  friend std::string operator+(const RareText &a, std::string_view b) { return Join(a.view(), b); }
  friend std::string operator+(std::string_view a, const RareText &b) { return Join(a, b.view()); }
  friend std::string operator+(const RareText &a, const std::string &b) { return Join(a.view(), b); }
  friend std::string operator+(const std::string &a, const RareText &b) { return Join(a, b.view()); }
  friend std::string operator+(const RareText &a, const char *b) { return Join(a.view(), b); }
  friend std::string operator+(const char *a, const RareText &b) { return Join(a, b.view()); }
  friend std::string operator+(const RareText &a, char b) { return Join(a.view(), std::string_view(&b, 1)); }
  friend std::string operator+(char a, const RareText &b) { return Join(std::string_view(&a, 1), b.view()); }
  friend std::string operator+(std::string &&a, const RareText &b) { return std::move(a.append(b.view())); }

  friend std::ostream &operator<<(std::ostream &out, const RareText &text) { return out << text.view(); }

private:
  static const std::string &Empty() {
    static const std::string kEmpty;
    return kEmpty;
  }
  static std::string Join(std::string_view a, std::string_view b) {
    std::string joined;
    joined.reserve(a.size() + b.size());
    joined.append(a);
    joined.append(b);
    return joined;
  }
  // An empty text written to an empty field makes no storage.
  void Assign(std::string_view text) {
    if (m_text)
      m_text->assign(text);
    else if (!text.empty())
      m_text = std::make_unique<std::string>(text);
  }
  void Assign(std::string &&text) {
    if (m_text)
      *m_text = std::move(text);
    else if (!text.empty())
      m_text = std::make_unique<std::string>(std::move(text));
  }

  std::unique_ptr<std::string> m_text;
};

} // namespace qel
