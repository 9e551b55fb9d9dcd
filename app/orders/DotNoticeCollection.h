#pragma once
// The day's notices: router messages that the trader reads rather than
// orders to apply (busts, late reports, corrected prices, possible
// duplicates, station messages and "<QelNotice" elements), each with the
// order facts it concerns. The blotter adds one for each such message and
// reads them back by index. Notices are only ever added.
//
// No lock: the collection belongs to the user-interface thread (the thread
// that first used it), which debug builds check.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace dov {
struct RouterMessageHeader;
struct ZovevAdmin;
struct ZovevOrder;
} // namespace dov

namespace qel {

class OrderHost;

// DotNotice::kind
enum NoticeKind : int32_t {
  kNoticeAdminUnknown = 0, // an admin record whose text names no known event
  kNoticeStation = 1,      // type 'J'
  kNoticeOther = 2,
  kNoticeBust = 3,
  kNoticeCorrectedPrice = 4,
  kNoticeTooLate = 5,
  kNoticePossDupe = 6,
  kNoticeTypeL = 7,
  kNoticeAdminText = 8, // an admin message without a known keyword or record
  kNoticeSystem = 9,    // another message without a branch
};

class DotNotice {
public:
  virtual ~DotNotice() = default;

  std::string trader;     // "Tr"
  std::string station;    // "StaID"
  std::string message;    // as received
  std::string noticeText; // line ends turned into blanks
  std::string branch;
  std::string replacedBranch;
  std::string symbol; // options: with their description
  std::string account;
  std::string queue;
  std::string headerText; // "RTR HDR:  queue-number, hh:mm:ss.mmm"
  int32_t orderSequence = 0;
  int32_t replacedSequence = 0;
  int32_t time = 0; // HHMMSS
  int32_t date = 0; // as the source gives it
  int32_t routerSequence = 0;
  int32_t repeatCount = 1;
  uint8_t cancel = 0; // the order text's CXL flag
  int32_t kind = kNoticeAdminUnknown;
};

class DotNoticeCollection {
public:
  virtual ~DotNoticeCollection() = default;
  // Null outside 0 to count - 1.
  virtual DotNotice *GetNoticeAt(int32_t index) = 0;
  virtual DotNotice *GetNotice(int32_t index) = 0;
  virtual int32_t GetNoticeCount() = 0;
  // The notice of the header's message key, else a new one; null when the
  // text repeats the last notice's, which then counts one more repeat.
  virtual DotNotice *FindOrAddNotice(const dov::RouterMessageHeader &header, const std::string &message,
                                     const char *noticeText, const dov::ZovevOrder *order,
                                     const dov::ZovevAdmin *admin) = 0;
  // Null for a null queue name.
  virtual DotNotice *FindNotice(const char *queue, int32_t routerSequence) = 0;
};

class DotNoticeCollectionImpl final : public DotNoticeCollection {
public:
  // The host tells which accounts are the trader's (notices of other groups
  // show only their head).
  explicit DotNoticeCollectionImpl(OrderHost &host);
  ~DotNoticeCollectionImpl() override;
  DotNoticeCollectionImpl(const DotNoticeCollectionImpl &) = delete;
  DotNoticeCollectionImpl &operator=(const DotNoticeCollectionImpl &) = delete;

  DotNotice *GetNoticeAt(int32_t index) override;
  DotNotice *GetNotice(int32_t index) override;
  int32_t GetNoticeCount() override;
  DotNotice *FindOrAddNotice(const dov::RouterMessageHeader &header, const std::string &message, const char *noticeText,
                             const dov::ZovevOrder *order, const dov::ZovevAdmin *admin) override;
  DotNotice *FindNotice(const char *queue, int32_t routerSequence) override;

private:
  DotNotice *AddNotice(const dov::RouterMessageHeader &header, const std::string &message, const char *noticeText,
                       const dov::ZovevOrder *order, const dov::ZovevAdmin *admin);
  void CheckThread() const;

  OrderHost &m_host;
  std::vector<std::unique_ptr<DotNotice>> m_notices;
  std::map<std::string, DotNotice *> m_byKey;
  std::thread::id m_owner;
};

} // namespace qel
