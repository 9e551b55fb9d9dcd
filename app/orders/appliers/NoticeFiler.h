#pragma once
// Where the router's notices are filed for the trader: the main frame keeps
// the day's notice collection and its messages pane, and decides which
// notices the trader sees (the trader's customer and allocation accounts, one
// notice per message key). The appliers and the document hand each notice
// with what it concerns; the frame fills this role at start-up.
#include <string>

namespace dov {
struct RouterMessageHeader;
struct ZovevAdmin;
struct ZovevOrder;
} // namespace dov

namespace qel {

// One notice: the message it comes from and the order facts it concerns.
// The pointers are borrowed for the call only.
struct RouterNotice {
  const dov::RouterMessageHeader *header = nullptr;
  std::string message = {};    // the router's message as received
  std::string noticeText = {}; // what the pane shows; its kind is read from it
  const dov::ZovevOrder *order = nullptr;
  const dov::ZovevAdmin *admin = nullptr;
  // The account it concerns; empty: the order record's.
  std::string account = {};
};

class NoticeFiler {
public:
  virtual ~NoticeFiler() = default;
  virtual void FileNotice(const RouterNotice &notice) = 0;
};

} // namespace qel
