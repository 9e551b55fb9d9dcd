/*
 * Turns router messages into notices held in arrival order, each also reachable by queue name and
 * sequence. FindOrAddNotice first looks for the message's key and only then hands over to
 * AddNotice, which either folds a repeated text into the last notice or builds a new one. The
 * facts come from the order record, else the admin record, else the notice element, and the header
 * fills in a date or time still zero. The vector owns the notices while the map holds plain
 * pointers to them, so both must change together.
 */
#include "app/orders/DotNoticeCollection.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "app/foundation/OptionUtil.h"
#include "app/orders/OrderHost.h"
#include "libdov/dialect/DialectCodes.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/QelAssert.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

// Queue "RTR1" with sequence 42 gives "RTR1-42"; adding and finding must both build the key here.
std::string NoticeKey(const std::string &queue, long sequence) {
  char text[64];
  std::snprintf(text, sizeof text, "-%ld", sequence);
  return queue + text;
}

// Replaces one character by one blank, so "\r\n" leaves two blanks and the length stays the same.
std::string WithoutLineEnds(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Takes at most 15 characters of the queue name and pads a one-digit hour with a blank, not a
// zero.
std::string HeaderText(const dov::RouterMessageHeader &h) {
  char text[128];
  std::snprintf(text, sizeof text, "RTR HDR:  %.15s-%ld, %2d:%02d:%02d.%03d", h.queue_name.c_str(),
                static_cast<long>(h.number), h.hour, h.minute, h.second, h.millisecond);
  return text;
}

std::string OptionSymbol(const std::string &symbol, char kind, int month, double strike, int year, int day) {
  return symbol + " " + FormatOptionDescription(kind, month, strike, year, day);
}

// A missing attribute and an empty one look alike in the result; a caller that must tell them
// apart has to ask the element itself.
std::string AttributeOr(const dov::XmlElement &element, const char *name) {
  const std::string *value = element.GetAttribute(name);
  return value ? *value : std::string();
}

// Fills what a "<QelNotice" element says of the order and the sender.
void ReadNoticeElement(const std::string &message, DotNotice &notice, OrderHost &host) {
  // A message that does not parse, or whose name differs even in case, leaves the notice as it
  // was; AddNotice then supplies branch, date and time.
  std::unique_ptr<dov::XmlElement> element = dov::XmlElement::Parse(message);
  if (!element || element->GetName() != "QelNotice")
    return;
  notice.branch = AttributeOr(*element, "Br");
  notice.symbol = AttributeOr(*element, "Sym");
  // "Cust" wins whenever it is present, even when empty; "Acct" counts only without it.
  const std::string *customer = element->GetAttribute("Cust");
  notice.account = customer ? *customer : AttributeOr(*element, "Acct");
  notice.station = AttributeOr(*element, "StaID");
  notice.trader = AttributeOr(*element, "Tr");
  notice.time = static_cast<int32_t>(dov::dialect::LeadingLong(AttributeOr(*element, "Tm").c_str()));
  // Another trader's group: only the head of the text is theirs to show.
  const std::string group = AttributeOr(*element, "CustGrp");
  // Works on the text already stored, so AddNotice must set noticeText before calling. "Filled -
  // at 25.50" has the separator at 6 and becomes "Filled"; a text without " - " stays whole.
  if (!group.empty() && !host.IsKnownAccount(group)) {
    size_t cut = notice.noticeText.find(" - ");
    if (cut != std::string::npos)
      notice.noticeText.resize(cut);
  }
}

// The keywords are case-sensitive and tried in order, so a text with both "Busted" and "Corrected
// Price" is a bust. Only type 'A' looks at the text or the admin record.
int32_t KindOf(char type, const std::string &text, bool admin_record) {
  switch (type) {
  case 'J':
    return kNoticeStation;
  case 'L':
    return kNoticeTypeL;
  case 'A':
    if (text.find("Busted") != std::string::npos)
      return kNoticeBust;
    if (text.find("Too Late") != std::string::npos)
      return kNoticeTooLate;
    if (text.find("Corrected Price") != std::string::npos)
      return kNoticeCorrectedPrice;
    if (text.find("Poss Dupe") != std::string::npos)
      return kNoticePossDupe;
    return admin_record ? kNoticeAdminUnknown : kNoticeAdminText;
  default:
    return kNoticeOther;
  }
}

} // namespace

// The owner is the thread that runs this constructor, whichever thread makes the first call later.
DotNoticeCollectionImpl::DotNoticeCollectionImpl(OrderHost &host) : m_host(host), m_owner(std::this_thread::get_id()) {}
DotNoticeCollectionImpl::~DotNoticeCollectionImpl() = default;

void DotNoticeCollectionImpl::CheckThread() const {
  // Reported through the trace; the call goes on as it always has.
  QEL_ASSERT(std::this_thread::get_id() == m_owner && "the notice collection belongs to the user-interface thread", {});
}

DotNotice *DotNoticeCollectionImpl::GetNoticeAt(int32_t index) {
  CheckThread();
  if (index < 0 || static_cast<size_t>(index) >= m_notices.size())
    return nullptr;
  // The pointer holds as long as the collection: growth of the vector moves the owning pointers,
  // not the notices.
  return m_notices[static_cast<size_t>(index)].get();
}

DotNotice *DotNoticeCollectionImpl::GetNotice(int32_t index) { return GetNoticeAt(index); }
int32_t DotNoticeCollectionImpl::GetNoticeCount() { return static_cast<int32_t>(m_notices.size()); }

DotNotice *DotNoticeCollectionImpl::FindNotice(const char *queue, int32_t routerSequence) {
  CheckThread();
  if (!queue)
    return nullptr;
  auto it = m_byKey.find(NoticeKey(queue, routerSequence));
  return it == m_byKey.end() ? nullptr : it->second;
}

DotNotice *DotNoticeCollectionImpl::FindOrAddNotice(const dov::RouterMessageHeader &header, const std::string &message,
                                                    const char *noticeText, const dov::ZovevOrder *order,
                                                    const dov::ZovevAdmin *admin) {
  // The key is tried before the text, so a message received again returns its notice without
  // raising repeatCount.
  if (DotNotice *known = FindNotice(header.queue_name.c_str(), header.number))
    return known;
  return AddNotice(header, message, noticeText, order, admin);
}

DotNotice *DotNoticeCollectionImpl::AddNotice(const dov::RouterMessageHeader &header, const std::string &message,
                                              const char *noticeText, const dov::ZovevOrder *order,
                                              const dov::ZovevAdmin *admin) {
  CheckThread();
  // Only the last notice is compared, so the same text after a different one makes a new notice. A
  // folded message leaves nothing but the count: its header and body are dropped and its key is
  // not stored.
  if (!m_notices.empty() && noticeText) {
    DotNotice &last = *m_notices.back();
    if (!last.noticeText.empty() && last.noticeText == noticeText) {
      ++last.repeatCount;
      return nullptr;
    }
  }
  auto notice = std::make_unique<DotNotice>();
  DotNotice &n = *notice;
  n.queue = header.queue_name;
  n.routerSequence = header.number;
  n.message = message;
  n.headerText = HeaderText(header);
  if (noticeText)
    n.noticeText = WithoutLineEnds(noticeText);

  // A text order and an admin record name their order alike.
  auto readRecord = [&n](const auto &r, uint32_t put, uint32_t call) {
    // The flag masks are passed in because the two record types have their own put and call bits.
    n.branch = r.branch;
    n.orderSequence = r.sequence;
    n.time = r.time;
    n.date = r.date;
    n.symbol = r.symbol;
    // Without either bit the plain symbol stays; with both, put wins.
    if (r.flags & (put | call))
      n.symbol =
          OptionSymbol(r.symbol, (r.flags & put) ? 'P' : 'C', r.maturityMonth, r.strike, r.maturityYear, r.maturityDay);
  };
  if (order) {
    readRecord(*order, dov::kOrdPut, dov::kOrdCall);
    n.replacedBranch = order->replacedBranch;
    n.replacedSequence = order->replacedSequence;
    n.account = order->onBehalfOfCompId;
    n.cancel = (order->flags & dov::kOrdCxl) ? 1 : 0;
  } else if (admin) {
    readRecord(*admin, dov::kAdmPut, dov::kAdmCall);
  } else if (message.size() >= 10 && strncasecmp(message.c_str(), "<QelNotice", 10) == 0) {
    // The prefix test ignores case, but ReadNoticeElement compares the name exactly, so
    // "<qelnotice" gets this far and fills nothing.
    ReadNoticeElement(message, n, m_host);
  }

  // Year 24, month 1, day 15 gives 240115.
  if (n.date == 0)
    n.date = header.year * 10000 + header.month * 100 + header.day;
  // Zero stands for "not given", so a source time of midnight also takes the header's time.
  // 9:30:05 gives 93005.
  if (n.time == 0)
    n.time = header.hour * 10000 + header.minute * 100 + header.second;

  // Must follow the filling above, as it searches the stored text, after line ends became blanks
  // and any cut was made.
  n.kind = KindOf(header.type, n.noticeText, admin != nullptr);
  // Runs after the kind is known: only kNoticeOther turns into kNoticeSystem, while station and
  // admin kinds stay.
  if (n.branch.empty()) {
    n.branch = "SYSTEM";
    if (n.kind == kNoticeOther)
      n.kind = kNoticeSystem;
    size_t first = message.find(' ');
    size_t second = first == std::string::npos ? first : message.find(' ', first + 1);
    // The branch is the second word and needs a blank on both sides. "ALERT BR01 PLEASE CALL" has
    // blanks at 5 and 10, giving the 4 characters from 6; "ALERT BR01" stays "SYSTEM". Longer
    // words are cut to 31.
    if (n.kind == kNoticeStation && second != std::string::npos)
      n.branch = message.substr(first + 1, std::min<size_t>(second - first - 1, 31));
  }

  m_notices.push_back(std::move(notice));
  // The map borrows the notice, whose address did not change when its owner moved into the vector.
  m_byKey.emplace(NoticeKey(n.queue, n.routerSequence), &n);
  return &n;
}

} // namespace qel
