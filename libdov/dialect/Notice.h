#pragma once
// A notice: a short message about an order, a customer or the station that
// goes into the day's notice list, sent to the order router as the element
// "<QelNotice ... /> x".
#include <map>
#include <string>

namespace dov {

class NoticeMessage {
public:
  // Does nothing for a null value; replaces the value of a name already set.
  void SetAttribute(const std::string &name, const char *value);
  void SetAttribute(const std::string &name, const std::string &value) { SetAttribute(name, value.c_str()); }
  void SetErrLvl(int level);
  void SetQty(int quantity);
  // Null when absent.
  const char *GetStaID() const;
  const std::map<std::string, std::string> &Attributes() const { return m_attributes; }

  // The element: attributes in name order (byte-wise, capitals first), the
  // "NoticeText" attribute last under the name "Notice", at most 639
  // characters of it and 512 characters of element before " /> x". A
  // missing "StaID" is the server-assigned station id. Double quotes in
  // values become apostrophes so that the element stays whole.
  const std::string &Format();
  const std::string &Text() const { return m_text; }

private:
  std::map<std::string, std::string> m_attributes;
  std::string m_text;
};

} // namespace dov
