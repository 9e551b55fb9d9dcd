/*
 * Turns a set of named attributes into one element of text. The setters fill a map, and Format
 * walks it in key order into the text buffer, which the next Format call overwrites. Format also
 * stores the station id it fills in, so GetStaID finds one afterwards.
 */
#include "libdov/dialect/Notice.h"

#include <cstdio>

#include "libdov/session/StationId.h"

namespace dov {
namespace {

constexpr size_t kAttributeLimit = 300;
constexpr size_t kNoticeTextLimit = 639;
constexpr size_t kElementLimit = 512;

std::string Unquoted(std::string text) {
  for (char &c : text)
    if (c == '"')
      c = '\'';
  return text;
}

void AppendAttribute(std::string &text, const std::string &name, const std::string &value) {
  text += ' ';
  text += name;
  text += "=\"";
  text += Unquoted(value);
  text += '"';
}

} // namespace

void NoticeMessage::SetAttribute(const std::string &name, const char *value) {
  if (!value)
    return;
  m_attributes[name] = value;
}

void NoticeMessage::SetErrLvl(int level) { m_attributes["ErrLvl"] = std::to_string(level); }

void NoticeMessage::SetQty(int quantity) { m_attributes["Qty"] = std::to_string(quantity); }

const char *NoticeMessage::GetStaID() const {
  auto found = m_attributes.find("StaID");
  return found == m_attributes.end() ? nullptr : found->second.c_str();
}

const std::string &NoticeMessage::Format() {
  auto station = m_attributes.find("StaID");
  if (station == m_attributes.end() || station->second.empty())
    m_attributes["StaID"] = GetServerStationId();
  m_text = "<QelNotice";
  const std::string *notice_text = nullptr;
  for (const auto &[name, value] : m_attributes) {
    // Tested before each append, so the value that passes 300 still goes in and later names are
    // dropped, NoticeText too if it sorts after.
    if (m_text.size() > kAttributeLimit)
      break;
    if (name == "NoticeText") {
      notice_text = &value;
      continue;
    }
    AppendAttribute(m_text, name, value);
  }
  if (notice_text) {
    AppendAttribute(m_text, "Notice", notice_text->substr(0, kNoticeTextLimit));
    // A 513-character element loses just its closing quote here and gets it back; a longer one
    // loses text too.
    if (m_text.size() > kElementLimit) {
      m_text.resize(kElementLimit);
      m_text += '"';
    }
  }
  m_text += " /> x";
  return m_text;
}

} // namespace dov
