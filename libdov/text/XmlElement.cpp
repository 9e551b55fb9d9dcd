#include "libdov/text/XmlElement.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace dov {

namespace {

constexpr size_t kMaxNameLength = 63;
constexpr size_t kMaxTextLength = 255;
// The length of the format " Append=\"%dOF%d\">" itself; the budget has always
// counted the format rather than the formatted marker.
constexpr size_t kAppendMarkerBudget = 17;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsSevenBitText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= 126;
  });
}

// A double quote would end the value early, so it travels as "&quot;" and
// only that: every other '&' stays as written, which keeps the files the
// station has always written byte for byte.
constexpr std::string_view kQuoteEntity = "&quot;";

std::string DecodeQuotes(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size();) {
    if (value.compare(i, kQuoteEntity.size(), kQuoteEntity) == 0) {
      out += '"';
      i += kQuoteEntity.size();
    } else {
      out += value[i++];
    }
  }
  return out;
}

void AppendEncodedQuotes(std::string &out, std::string_view value) {
  for (char c : value) {
    if (c == '"')
      out += kQuoteEntity;
    else
      out += c;
  }
}

// The line break and tabs that writing puts before a child are layout, not
// text: without this every rewrite would add another run of them.
void TrimTrailingSpace(std::string &text) {
  while (!text.empty() && IsSpace(text.back()))
    text.pop_back();
}

std::string Indent(int depth) {
  if (depth <= 0)
    return {};
  return "\n" + std::string(static_cast<size_t>(depth), '\t');
}

} // namespace

// Reads one element at a time over the whole message. The message is checked
// for 7-bit text once, up front: every element starts inside it, so checking
// the rest of the message again for each child could never fail where the
// first check passed.
class XmlParser {
public:
  enum class Result { kElement, kNoElement, kTooDeep };

  explicit XmlParser(std::string_view text) : m_text(text) {}

  Result ParseElement(size_t &pos, int depth, std::unique_ptr<XmlElement> &out) const;

private:
  char At(size_t pos) const { return pos < m_text.size() ? m_text[pos] : '\0'; }
  bool IsClosingTagAt(size_t pos) const { return At(pos) == '<' && At(pos + 1) == '/'; }
  size_t SkipSpace(size_t pos) const;
  size_t ReadName(size_t pos, std::string &name) const;
  size_t ReadValue(size_t pos, std::string &value) const;
  size_t ReadAttributes(size_t pos, XmlElement &element) const;
  Result ReadContent(size_t &pos, int depth, XmlElement &element) const;
  void ReadClosingTag(size_t &pos, const XmlElement &element) const;

  std::string_view m_text;
};

size_t XmlParser::SkipSpace(size_t pos) const {
  while (pos < m_text.size() && IsSpace(m_text[pos]))
    ++pos;
  return pos;
}

// The whole run of name characters is consumed; only its head is kept.
size_t XmlParser::ReadName(size_t pos, std::string &name) const {
  size_t start = pos;
  while (pos < m_text.size() && IsNameChar(m_text[pos]))
    ++pos;
  name.assign(m_text.substr(start, std::min(pos - start, kMaxNameLength)));
  return pos;
}

// A quoted value runs to the first double quote not doubled; a doubled one
// stays in the value as it was written. Any other value runs to white space.
size_t XmlParser::ReadValue(size_t pos, std::string &value) const {
  if (At(pos) != '"') {
    size_t start = pos;
    while (pos < m_text.size() && !IsSpace(m_text[pos]))
      ++pos;
    value = DecodeQuotes(m_text.substr(start, pos - start));
    return pos;
  }
  size_t start = pos + 1;
  size_t scan = start;
  for (;;) {
    size_t quote = m_text.find('"', scan);
    if (quote == std::string_view::npos) {
      value = DecodeQuotes(m_text.substr(start));
      return m_text.size();
    }
    if (At(quote + 1) != '"') {
      value = DecodeQuotes(m_text.substr(start, quote - start));
      return quote + 1;
    }
    scan = quote + 2;
  }
}

size_t XmlParser::ReadAttributes(size_t pos, XmlElement &element) const {
  for (;;) {
    pos = SkipSpace(pos);
    std::string name;
    size_t after = ReadName(pos, name);
    if (name.empty())
      return pos;
    pos = SkipSpace(after);
    if (At(pos) != '=')
      return pos;
    ++pos;
    if (At(pos) == '>')
      return pos;
    pos = SkipSpace(pos);
    std::string value;
    pos = ReadValue(pos, value);
    element.m_attributes[name] = std::move(value);
  }
}

XmlParser::Result XmlParser::ParseElement(size_t &pos, int depth, std::unique_ptr<XmlElement> &out) const {
  size_t open = m_text.find('<', pos);
  if (open == std::string_view::npos || IsClosingTagAt(open))
    return Result::kNoElement;

  std::string name;
  size_t p = ReadName(SkipSpace(open + 1), name);
  if (name.empty())
    return Result::kNoElement;

  auto element = std::make_unique<XmlElement>(name);
  p = SkipSpace(ReadAttributes(p, *element));
  bool empty = At(p) == '/' && At(p + 1) == '>';
  if (!empty && At(p) != '>')
    return Result::kNoElement;
  // The opening tag is sound, so the lenient reading would return this
  // element whatever follows: past the limit the tree is too deep.
  if (depth > XmlElement::kMaxDepth)
    return Result::kTooDeep;

  p += empty ? 2 : 1;
  if (!empty) {
    Result content = ReadContent(p, depth, *element);
    if (content == Result::kTooDeep)
      return content;
  }
  pos = p;
  out = std::move(element);
  return Result::kElement;
}

XmlParser::Result XmlParser::ReadContent(size_t &pos, int depth, XmlElement &element) const {
  pos = SkipSpace(pos);
  if (pos < m_text.size() && At(pos) != '<' && At(pos) != '>') {
    size_t next = m_text.find('<', pos);
    if (next == std::string_view::npos) {
      // Text that nothing follows is not kept: the message was cut short.
      pos = m_text.size();
    } else {
      element.m_text.assign(m_text.substr(pos, std::min(next - pos, kMaxTextLength)));
      pos = next;
    }
  }
  if (!IsClosingTagAt(pos)) {
    for (;;) {
      std::unique_ptr<XmlElement> child;
      size_t after = pos;
      Result result = ParseElement(after, depth + 1, child);
      if (result == Result::kTooDeep)
        return result;
      if (result == Result::kNoElement)
        break;
      element.m_children.push_back(std::move(child));
      pos = after;
    }
    if (!element.m_children.empty())
      TrimTrailingSpace(element.m_text);
  }
  ReadClosingTag(pos, element);
  return Result::kElement;
}

// Only a closing tag of the element's own name is consumed; anything else is
// left for the enclosing elements, and the element stands as read so far.
void XmlParser::ReadClosingTag(size_t &pos, const XmlElement &element) const {
  size_t p = SkipSpace(pos);
  pos = p;
  if (!IsClosingTagAt(p))
    return;
  std::string name;
  p = SkipSpace(ReadName(p + 2, name));
  if (name != element.m_name || At(p) != '>')
    return;
  pos = p + 1;
}

std::unique_ptr<XmlElement> XmlElement::Parse(std::string_view text, size_t *end) {
  text = text.substr(0, text.find('\0'));
  if (!IsSevenBitText(text))
    return nullptr;

  XmlParser parser(text);
  std::unique_ptr<XmlElement> element;
  size_t pos = 0;
  if (parser.ParseElement(pos, 1, element) != XmlParser::Result::kElement)
    return nullptr;
  if (end)
    *end = pos;
  return element;
}

XmlElement *XmlElement::AddChild(std::string_view name) {
  m_children.push_back(std::make_unique<XmlElement>(name));
  return m_children.back().get();
}

const XmlElement *XmlElement::FindNthChild(std::string_view name, size_t n) const {
  for (const auto &child : m_children) {
    if (child->m_name != name)
      continue;
    if (n == 0)
      return child.get();
    --n;
  }
  return nullptr;
}

XmlElement *XmlElement::FindNthChild(std::string_view name, size_t n) {
  return const_cast<XmlElement *>(std::as_const(*this).FindNthChild(name, n));
}

XmlElement *XmlElement::FindOrAddChild(std::string_view name, size_t n) {
  if (XmlElement *child = FindNthChild(name, n))
    return child;
  return AddChild(name);
}

bool XmlElement::HasChild(std::string_view name) const { return FindNthChild(name, 0) != nullptr; }

size_t XmlElement::CountChildren(std::string_view name) const {
  return static_cast<size_t>(
      std::count_if(m_children.begin(), m_children.end(), [&](const auto &child) { return child->m_name == name; }));
}

const std::string *XmlElement::GetAttribute(std::string_view name) const {
  auto it = m_attributes.find(name);
  return it == m_attributes.end() ? nullptr : &it->second;
}

void XmlElement::SetAttribute(std::string_view name, std::string_view value) {
  if (value.empty()) {
    auto it = m_attributes.find(name);
    if (it != m_attributes.end())
      m_attributes.erase(it);
    return;
  }
  auto it = m_attributes.find(name);
  if (it == m_attributes.end()) {
    m_attributes.emplace(std::string(name), std::string(value));
    return;
  }
  it->second.assign(value);
}

void XmlElement::SetAttribute(std::string_view name, const char *value) {
  SetAttribute(name, value ? std::string_view(value) : std::string_view());
}

std::string XmlElement::OpeningTag() const {
  std::string tag = "<" + m_name;
  for (const auto &[name, value] : m_attributes) {
    tag += ' ';
    tag += name;
    tag += "=\"";
    AppendEncodedQuotes(tag, value);
    tag += '"';
  }
  return tag;
}

std::string XmlElement::ToString(int depth) const {
  std::string out = Indent(depth) + OpeningTag();
  if (m_text.empty() && m_children.empty())
    return out + " />";

  out += '>';
  out += XmlEscapeText(m_text);
  for (const auto &child : m_children)
    out += child->ToString(depth + 1);
  if (!m_children.empty())
    out += Indent(depth);
  out += "</" + m_name + ">";
  return out;
}

std::string XmlEscapeText(std::string_view text) {
  std::string out(text);
  for (char &c : out) {
    if (c == '<')
      c = '[';
    else if (c == '>')
      c = ']';
  }
  return out;
}

namespace {

// Gathers the bodies of the parts: runs of children that fit one message
// together with the opening tag, the Append marker and the closing tag.
std::vector<std::string> BuildChunkBodies(const XmlElement &element, size_t fixed_length, size_t budget) {
  std::vector<std::string> bodies;
  std::string body = XmlEscapeText(element.GetText());
  for (const auto &child : element.GetChildren()) {
    std::string text = child->ToString(1);
    if (budget + text.size() <= kXmlChunkLimit) {
      body += text;
      budget += text.size();
      continue;
    }
    // The first body goes out even without a child: it carries the text.
    bodies.push_back(std::move(body));
    budget = fixed_length + text.size();
    body = std::move(text);
  }
  if (!body.empty())
    bodies.push_back(std::move(body));
  return bodies;
}

} // namespace

size_t SplitXmlIntoChunks(const XmlElement &element, std::vector<std::string> &chunks) {
  const std::string opening = element.OpeningTag();
  if (element.GetText().empty() && element.GetChildren().empty()) {
    std::string message = opening + " />";
    if (message.size() >= kXmlChunkLimit)
      return 0;
    chunks.push_back(std::move(message));
    return 1;
  }

  const std::string closing = "</" + element.GetName() + ">";
  size_t budget = opening.size() + kAppendMarkerBudget + XmlEscapeText(element.GetText()).size();
  if (budget > kXmlChunkLimit)
    return 0;
  budget += closing.size();
  if (budget > kXmlChunkLimit)
    return 0;

  const size_t fixed_length = kAppendMarkerBudget + opening.size() + closing.size();
  std::vector<std::string> bodies = BuildChunkBodies(element, fixed_length, budget);
  const size_t count = bodies.size();
  for (size_t i = 0; i < count; ++i) {
    std::string message = opening;
    if (count == 1) {
      message += '>';
    } else {
      char marker[64];
      std::snprintf(marker, sizeof marker, " Append=\"%zuOF%zu\">", i + 1, count);
      message += marker;
    }
    message += bodies[i];
    message += closing;
    chunks.push_back(std::move(message));
  }
  return count;
}

std::string FormatShort(const char *format, ...) {
  char buffer[32];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

} // namespace dov
