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
  attributes_[name] = value;
}

void NoticeMessage::SetErrLvl(int level) { attributes_["ErrLvl"] = std::to_string(level); }

void NoticeMessage::SetQty(int quantity) { attributes_["Qty"] = std::to_string(quantity); }

const char *NoticeMessage::GetStaID() const {
  auto found = attributes_.find("StaID");
  return found == attributes_.end() ? nullptr : found->second.c_str();
}

const std::string &NoticeMessage::Format() {
  auto station = attributes_.find("StaID");
  if (station == attributes_.end() || station->second.empty())
    attributes_["StaID"] = GetServerStationId();
  text_ = "<QelNotice";
  const std::string *notice_text = nullptr;
  for (const auto &[name, value] : attributes_) {
    if (text_.size() > kAttributeLimit)
      break;
    if (name == "NoticeText") {
      notice_text = &value;
      continue;
    }
    AppendAttribute(text_, name, value);
  }
  if (notice_text) {
    AppendAttribute(text_, "Notice", notice_text->substr(0, kNoticeTextLimit));
    if (text_.size() > kElementLimit) {
      text_.resize(kElementLimit);
      text_ += '"';
    }
  }
  text_ += " /> x";
  return text_;
}

} // namespace dov
