#pragma once
// The program's own small XML element: most server messages other than the
// order dialect are one such element (credit limits, allocations, crosses,
// notices, station identification...). The dialect is deliberately small:
// 7-bit text only, no entity references but "&quot;" in attribute values, no
// comments, no processing instructions; the parser is lenient about closing
// tags because servers have always been sloppy there.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dov {

class XmlParser;

class XmlElement {
public:
  XmlElement() = default;
  explicit XmlElement(std::string_view name) : m_name(name) {}
  XmlElement(const XmlElement &) = delete;
  XmlElement &operator=(const XmlElement &) = delete;
  XmlElement(XmlElement &&) = default;
  XmlElement &operator=(XmlElement &&) = default;
  ~XmlElement() = default;

  // Reads the first element of a message. Null when the message holds a byte
  // outside 1..126 anywhere (the text ends at a NUL byte, as it always did for
  // C-string callers), when no element starts in it, or when its elements nest
  // deeper than kMaxDepth. When end is given it receives the offset just after
  // the element (left alone on failure).
  static std::unique_ptr<XmlElement> Parse(std::string_view text, size_t *end = nullptr);

  // Nesting a message may have: the element itself counts as level 1.
  static constexpr int kMaxDepth = 64;

  const std::string &GetName() const { return m_name; }
  void SetName(std::string_view name) { m_name = name; }
  const std::string &GetText() const { return m_text; }
  void SetText(std::string_view text) { m_text = text; }

  XmlElement *AddChild(std::string_view name);
  XmlElement *FindNthChild(std::string_view name, size_t n);
  const XmlElement *FindNthChild(std::string_view name, size_t n) const;
  // The n-th child of that name; when there is none, one new child of that
  // name is appended (whatever n was) and returned.
  XmlElement *FindOrAddChild(std::string_view name, size_t n = 0);
  bool HasChild(std::string_view name) const;
  size_t CountChildren(std::string_view name) const;
  const std::vector<std::unique_ptr<XmlElement>> &GetChildren() const { return m_children; }

  // Null when absent.
  const std::string *GetAttribute(std::string_view name) const;
  // An empty (or null) value removes the attribute.
  void SetAttribute(std::string_view name, std::string_view value);
  void SetAttribute(std::string_view name, const char *value);
  const std::map<std::string, std::string, std::less<>> &GetAttributes() const { return m_attributes; }

  // Depth 0 for a message; deeper levels start on a line of their own,
  // indented by one tab per level. Attribute values are written as stored,
  // except that a double quote goes out as "&quot;" (Parse reads it back).
  // Parse drops the white space between an element's text and its first
  // child, which is where writing puts its layout.
  std::string ToString(int depth = 0) const;
  // The opening tag without its '>': "<", the name and the attributes.
  std::string OpeningTag() const;

private:
  friend class XmlParser;

  std::string m_name;
  std::string m_text;
  std::map<std::string, std::string, std::less<>> m_attributes;
  std::vector<std::unique_ptr<XmlElement>> m_children;
};

// Every '<' becomes '[' and every '>' becomes ']', so text can never open a tag.
std::string XmlEscapeText(std::string_view text);

// Splits a long element (an allocation with many account children) into
// router messages of at most kXmlChunkLimit characters each, marked
// Append="iOFn" when there is more than one. The messages are appended to
// chunks; returns how many were appended, 0 when the element's fixed parts
// alone do not fit (callers then send nothing). A single child too long for a
// message still goes out alone, over the limit.
constexpr size_t kXmlChunkLimit = 9799;
size_t SplitXmlIntoChunks(const XmlElement &element, std::vector<std::string> &chunks);

// printf into at most 31 characters; used to turn numbers into attribute values.
std::string FormatShort(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace dov
