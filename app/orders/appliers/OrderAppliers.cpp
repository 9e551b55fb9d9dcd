// What the appliers share: lookups, trace records, recency, notices,
// customers, the time skew and the text dispatch by kind.
#include "app/orders/appliers/OrderAppliers.h"

#include <strings.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cctype>
#include <cstdlib>
#include <exception>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderFills.h"
#include "app/orders/appliers/RouterTraceStore.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Types.h"

namespace qel {
namespace {

// Holds the groundwork the other appliers build on and the path of a router text from its raw form
// to the right applier. ClassifyRouterText reduces a text to one kind letter, and ApplyText parses
// the text by that letter and calls the matching Append method or files a notice. The trace handle
// travels along by reference, and Attach empties it once an order has taken its entry. Recency
// rests on the clock skew, which MeasureTimeSkew sets and IsRecentMessage subtracts before pop-ups
// are allowed. Everything shown or played passes through m_ports, which may be null, so logs and
// the notice count are kept ahead of that test.
const char *const kOrderAppliersSource = "app\\document\\OrderAppliers";
constexpr int64_t kOneMinute = 60 * plat::kFileTimePerSecond;

// Returns a copy of its own, so the result may outlive the text; a width beyond the end takes what
// there is.
std::string Cut(std::string_view text, size_t width) { return std::string(text.substr(0, width)); }

} // namespace

// The orders and the facts are kept by reference and the store by pointer, so all three must
// outlive this object. The store may be null, in which case no traces are made.
OrderAppliers::OrderAppliers(DotOrderCollection &orders, const ApplierHookRoles &hooks, RouterTraceStore *store,
                             const StationFacts &facts, ApplierSettings settings)
    : m_links{.m_orders = orders, .m_facts = facts, .m_hooks = hooks, .m_store = store},
      m_settings(std::move(settings)) {}

bool OrderAppliers::UpdateOutQueues(std::string_view line) {
  // The branch is read again for each line, so the table filters by the one now in force.
  m_tables.m_destinations.SetBranch(m_links.m_facts.Branch());
  OfferedRoutes offered;
  if (!m_tables.m_destinations.UpdateOutQueues(line, &offered))
    return false;
  // One line may open a route for stock and for option orders, so both listeners can be told. A
  // malformed line has returned before either.
  if (!offered.stock.empty() && m_links.m_routeListener)
    m_links.m_routeListener(offered.stock);
  if (!offered.option.empty() && m_links.m_optionRouteListener)
    m_links.m_optionRouteListener(offered.option);
  return true;
}

void OrderAppliers::SetCurrencySets(std::set<std::string> symbols, std::set<std::string> pairs) {
  m_tables.m_currencySymbols = std::move(symbols);
  m_tables.m_currencyPairs = std::move(pairs);
}

char OrderAppliers::InstrumentLetter(bool put, bool call, const std::string &symbol) {
  // Put is asked first and wins if both flags are set; the symbol counts only when neither is.
  if (put)
    return 'P';
  if (call)
    return 'C';
  if (symbol.find(" CURRENCY") != std::string::npos)
    return '$';
  return 'S';
}

bool OrderAppliers::IsCurrencySymbol(const std::string &symbol) const {
  return m_tables.m_currencySymbols.count(symbol) != 0 || m_tables.m_currencyPairs.count(symbol) != 0;
}

// Moves a trace to an order by copying its id, kind and good-till-cancelled flag into an entry.
// The reset then empties the caller's handle, so a second Attach with it does nothing and a
// message hangs on one order at most. With a null order the handle stays as it was, for a later
// try.
void OrderAppliers::Attach(DotOrder *order, TraceHandle &trace) {
  if (!order || !trace)
    return;
  RouterMessageRef ref;
  ref.number = trace->id;
  ref.type = trace->kind;
  ref.gtc = trace->goodTillCancelled ? 1 : 0;
  order->AddAttachedEntry(&ref);
  trace.reset();
}

TraceHandle OrderAppliers::NewTrace(std::string_view text, const dov::RouterMessageHeader &header) {
  // Null without a store, which Attach accepts, so callers need no test of their own.
  return m_links.m_store ? m_links.m_store->TraceRouterMessage(text, 'X', &header) : nullptr;
}

int64_t OrderAppliers::GetCurrentTimeSkew() const {
  // In both the measured and the stored value, -1 means that there is none.
  if (m_clock.m_measuredSkew != -1)
    return m_clock.m_measuredSkew;
  return m_settings.storedTimeSkew == -1 ? 0 : m_settings.storedTimeSkew;
}

// Compares the message's age, corrected by the skew, with a limit in minutes. With the clock one
// minute ahead, a message sent at 10:02 and read at 10:07 by that clock is four minutes old and
// passes a limit of 5; uncorrected it would be five and fail, as the limit itself is excluded.
bool OrderAppliers::IsRecentMessage(const dov::RouterMessageHeader *header, int minutes) const {
  if (!header)
    return false;
  const plat::FileTime sent = dov::SystemTimeRecordToFileTime(header);
  return dov::GetNewYorkTimeAsFileTime() - GetCurrentTimeSkew() - sent < minutes * kOneMinute;
}

void OrderAppliers::AddNotice(const std::string &text) {
  ++m_clock.m_noticeCount;
  if (m_links.m_ports)
    m_links.m_ports->AddNotice(text);
}

void OrderAppliers::PostNotice(const RouterNotice &notice) {
  if (!notice.header || notice.message.empty())
    return;
  // Counted even when no ports are set, but only after the test above, so refused notices leave
  // the count alone.
  ++m_clock.m_noticeCount;
  if (m_links.m_ports)
    m_links.m_ports->PostNotice(notice);
}

void OrderAppliers::Box(const std::string &text, const std::string &title) {
  // Logged ahead of the ports test, so a program without windows still keeps a record of the box.
  BugOutLog(2, kOrderAppliersSource, __LINE__, "CBarDoc ErrBox '%s': %s", title.c_str(), text.c_str());
  if (m_links.m_ports)
    m_links.m_ports->ShowModelessBox(text, title);
}

void OrderAppliers::PlaySound(const std::string &name) {
  if (m_links.m_ports)
    m_links.m_ports->PlaySound(name);
}

// The failure goes to the log and to the notices, so a message that changed no order does not pass
// unseen.
void OrderAppliers::ParseFailed(const char *what, std::string_view text) {
  BugOutLog(1, kOrderAppliersSource, __LINE__, "CBarDoc::ParseDovFix %s parse failed for '%.*s'", what,
            static_cast<int>(text.size()), text.data());
  AddNotice(std::string("Router message not applied (") + what + " does not read): " + std::string(text));
}

CustomerRecord *OrderAppliers::FindKtwCustomer(const std::string &account) {
  if (account.empty())
    return nullptr;
  const auto found = m_tables.m_customerIndex.find(account);
  return found == m_tables.m_customerIndex.end() ? nullptr : found->second;
}

void OrderAppliers::ClearCustomers() {
  // The index goes first because its keys are views of the map's keys and its values point at the
  // map's records. Pointers handed out by the two lookup methods end here as well.
  m_tables.m_customerIndex.clear();
  m_tables.m_customers.clear();
}

// Gives the account's one record, made on first use; null only for an empty account. Map nodes do
// not move, so the pointer stays good while other accounts are added.
CustomerRecord *OrderAppliers::FindOrAddKtwCustomer(const std::string &account) {
  if (account.empty())
    return nullptr;
  auto [it, added] = m_tables.m_customers.try_emplace(account);
  CustomerRecord &record = it->second;
  if (added) {
    record.account = account;
    // The view must be of the map's own key; one of the caller's string would dangle once that
    // string is gone.
    m_tables.m_customerIndex.emplace(std::string_view(it->first), &record);
  }
  // Tested on each call, not just for new records, so a record whose capacity or clearing firm is
  // blank gets the default at its next lookup.
  if (record.capacity == 0)
    record.capacity = 'A';
  if (record.clearingFirm.empty())
    record.clearingFirm = "DOV";
  return &record;
}

// Applies one grant or withdrawal to the trader's account lists. Words 1 to 3 are branch, trader
// and customer; a leading "!" withdraws the account, "$" grants it as an allocation account, and a
// plain name grants it as a customer. Lines for another branch or trader change nothing.
void OrderAppliers::OnTraderCustomerListMessage(std::string_view line) {
  const dov::ZovevWords words(line.substr(0, dov::kZovevLineLimit));
  auto word = [&](size_t i, size_t room) {
    std::string w(words[i].substr(0, room));
    for (char &c : w)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return w;
  };
  if (!words.Has(3)) {
    BugOutLog(1, kOrderAppliersSource, __LINE__, "Corrupted trader/customer message: [%.*s]",
              static_cast<int>(line.size()), line.data());
    return;
  }
  const std::string branch = word(1, 9), trader = word(2, 63), customer = word(3, 63);
  auto same = [](const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) == 0; };
  if (!same(branch, m_links.m_facts.Branch()) || !same(trader, m_links.m_facts.Trader()))
    return;
  CustomerListHooks *lists = m_links.m_customerLists;
  // Runs after the sets are changed, so hooks that read the lists back see the new state. The
  // version moves even when a repeated grant added nothing.
  auto changed = [this, lists] {
    ++m_accounts.m_version;
    if (lists)
      lists->OnCustomerListsChanged();
  };
  if (customer[0] == '!') {
    const std::string account = customer.substr(1);
    // A withdrawal does not say which kind of account it means, so it is taken out of both sets.
    // "ALL" and "ALLALLOC" also have a flag to turn off and are no entries of the choice list.
    m_accounts.m_customerSet.erase(account);
    m_accounts.m_allocationAccounts.erase(account);
    if (account == "ALL")
      m_accounts.m_allCustomers = false;
    else if (account == "ALLALLOC")
      m_accounts.m_allAllocationAccounts = false;
    else if (lists)
      lists->AddCustomerChoice(account, true);
    changed();
    if (lists && !account.empty())
      lists->OnAccountWithdrawn(account);
    return;
  }
  if (customer[0] == '$') {
    const std::string account = customer.substr(1);
    m_accounts.m_allocationAccounts.insert(account);
    changed();
    if (lists) {
      lists->AddCustomerToLists(account, false);
      lists->OnAccountGranted(account);
    }
    return;
  }
  const bool special = customer == "ALL" || customer == "ALLALLOC";
  // False for an account already held: the choice list, the windows and OnAccountGranted are then
  // skipped, while changed and AddCustomerToLists still run.
  const bool granted = m_accounts.m_customerSet.insert(customer).second;
  if (granted) {
    if (customer == "ALL")
      m_accounts.m_allCustomers = true;
    else if (customer == "ALLALLOC")
      m_accounts.m_allAllocationAccounts = true;
    else if (lists) {
      lists->AddCustomerChoice(customer, false);
      lists->AddCustomerToWindows(customer);
    }
  }
  changed();
  if (lists) {
    lists->AddCustomerToLists(customer, false);
    if (granted)
      lists->OnAccountGranted(customer);
  }
  // The first real account becomes the default and later grants leave it alone; "ALL" and
  // "ALLALLOC" name no single account and cannot be it.
  if (m_accounts.m_defaultAccount.empty() && !special) {
    m_accounts.m_defaultAccount = customer;
    if (lists)
      lists->OnDefaultAccount(customer);
  }
}

// Maps four groups of capacity letters to a pair each, one for program trades and one for the
// rest: 'R' becomes 'U' with program set and 'Y' without. No result is itself a letter of the
// groups, so mapping a second time changes nothing.
char OrderAppliers::ProgramTradeRule80A(char capacity, bool program) {
  switch (capacity) {
  case 'A':
  case 'B':
  case 'R':
  case 'Z':
    return program ? 'U' : 'Y';
  case 'E':
  case 'L':
  case 'O':
  case 'P':
    return program ? 'D' : 'C';
  case 'F':
  case 'T':
  case 'W':
  case 'X':
    return program ? 'M' : 'N';
  case 'I':
    return program ? 'J' : 'K';
  default:
    return capacity;
  }
}

void OrderAppliers::ForgetClosedOrder(DotOrder &order) {
  order.PurgeAttachedEntries();
  // The set holds bare pointers, so the order has to leave it before the object may go away.
  m_tables.m_unacknowledged.erase(&order);
}

// Zero parts are left out: 3725 seconds ahead give "Ahead 1 hours, 2 minutes, 5 seconds", and 3600
// give "Ahead 1 hours" once the trailing comma is removed. A skew below one second has no parts
// and gets its own wording, with the direction kept.
std::string OrderAppliers::DescribeTimeSkew(int64_t skew) {
  if (skew == 0)
    return "None";
  std::string text = skew > 0 ? "Ahead" : "Behind";
  const int64_t seconds = std::llabs(skew) / plat::kFileTimePerSecond;
  const long hours = static_cast<long>(seconds / 3600);
  const long minutes = static_cast<long>(seconds / 60 % 60);
  const long secs = static_cast<long>(seconds % 60);
  if (hours != 0)
    text += " " + std::to_string(hours) + " hours,";
  if (minutes != 0)
    text += " " + std::to_string(minutes) + " minutes,";
  if (secs != 0)
    text += " " + std::to_string(secs) + " seconds";
  if (hours == 0 && minutes == 0 && secs == 0)
    text += " Less than 1 Second";
  if (!text.empty() && text.back() == ',')
    text.pop_back();
  return text;
}

// Takes the skew from a message's time once, under conditions that make the difference meaningful:
// start-up is over and the station sent something less than four seconds ago. Without a source for
// that time lastSent is 0, so the gap is far too large and nothing is measured.
void OrderAppliers::MeasureTimeSkew(plat::FileTime messageTime) {
  const plat::FileTime now = dov::GetNewYorkTimeAsFileTime();
  // Noted on every call, whether or not a skew is measured.
  m_clock.m_lastOrderCopyTime = now;
  const plat::FileTime lastSent = m_clock.m_lastSentTime ? m_clock.m_lastSentTime() : 0;
  if (m_links.m_facts.IsStartupMode() || !m_clock.m_skewPending || now - lastSent >= 4 * plat::kFileTimePerSecond)
    return;
  // From here on later messages leave the skew alone. A positive value means the station's clock
  // is ahead of the message's time.
  m_clock.m_skewPending = false;
  m_clock.m_measuredSkew = now - messageTime;
  m_links.m_hooks.outlets.WriteSetting("Rir", "TimeSkew", std::to_string(m_clock.m_measuredSkew));
  BugOutLog(2, kOrderAppliersSource, __LINE__, "CBarDoc::AppendToOrders Setting TimeSkew '%s'",
            DescribeTimeSkew(m_clock.m_measuredSkew).c_str());
}

// --- Router texts by kind

namespace {

// The words a router text's kind is told by, as one pass over the text finds
// them. The pass looks for three letters only, each inside its words: 'K'
// ("ORDER ACK", "ADMIN ACK"), 'S' ("ORDER SENT", "LCL_MSG", seen with what
// stands around it) and, in a status text, 'J' (the rejects' "REJ-",
// "REJ -", "REJECT").
struct RouterTextWords {
  // Set by status scans only, as the others do not stop at 'J'.
  bool rejected = false;
  bool customerChange = false;   // "CC_LCL_MSG"
  bool allocationList = false;   // "LCL_MSG_ALOC_OL"
  bool allocation = false;       // "LCL_MSG_ALOC_CS"
  bool allocationDelete = false; // "LCL_MSG_ALOC_DE"
  bool adminAck = false;
};

// The text from `back` bytes before `at`; empty when the text begins later.
std::string_view RouterTextFrom(std::string_view text, size_t at, size_t back) {
  // Without the test, at - back would wrap below zero and substr would throw.
  return at >= back ? text.substr(at - back) : std::string_view();
}

// Notes the words that hold the letter at `at`; true for an order's
// acknowledgement or copy, which tells the kind at once.
bool NoteRouterTextWord(std::string_view text, size_t at, RouterTextWords &words) {
  switch (text[at]) {
  case 'K': {
    // In "ORDER ACK" and "ADMIN ACK" the 'K' is the ninth letter, so either word would begin 8
    // bytes back. The other cases step back in the same way, by the place of their letter.
    const std::string_view word = RouterTextFrom(text, at, 8);
    if (word.starts_with("ORDER ACK"))
      return true;
    words.adminAck = words.adminAck || word.starts_with("ADMIN ACK");
    return false;
  }
  case 'S': {
    if (RouterTextFrom(text, at, 6).starts_with("ORDER SENT"))
      return true;
    const std::string_view local = RouterTextFrom(text, at, 5);
    if (local.starts_with("LCL_MSG")) {
      // Counted from the same 'S', "CC_LCL_MSG" begins 8 bytes back, three before "LCL_MSG".
      words.customerChange = words.customerChange || RouterTextFrom(text, at, 8).starts_with("CC_");
      const std::string_view after = local.substr(7);
      words.allocationList = words.allocationList || after.starts_with("_ALOC_OL");
      words.allocation = words.allocation || after.starts_with("_ALOC_CS");
      words.allocationDelete = words.allocationDelete || after.starts_with("_ALOC_DE");
    }
    return false;
  }
  case 'J': {
    const std::string_view word = RouterTextFrom(text, at, 2);
    words.rejected =
        words.rejected || word.starts_with("REJ-") || word.starts_with("REJ -") || word.starts_with("REJECT");
    return false;
  }
  default:
    return false;
  }
}

#if defined(__SSE2__)
// The places of the letters looked for among the 16 bytes at `from`, a bit
// each.
template <bool kStatus> unsigned RouterTextLetters(const char *from) {
  // The unaligned load allows any start, but all 16 bytes must lie inside the text. Bit n of the
  // result stands for byte n.
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
  __m128i found = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('K')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('S')));
  if constexpr (kStatus)
    found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('J')));
  return static_cast<unsigned>(_mm_movemask_epi8(found));
}
#endif

// True for an order's acknowledgement or copy; else the other words are noted.
template <bool kStatus> bool FindRouterTextWords(std::string_view text, RouterTextWords &words) {
  const size_t size = text.size();
  size_t at = 0;
#if defined(__SSE2__)
  auto note = [&](size_t from, uint32_t found) {
    // The lowest bit is taken and then cleared, so the letters are visited from left to right
    // until one settles the kind.
    for (; found != 0; found &= found - 1)
      if (NoteRouterTextWord(text, from + static_cast<size_t>(__builtin_ctz(found)), words))
        return true;
    return false;
  };
  for (; at + 32 <= size; at += 32) {
    // The second half's mask moves up 16 bits, so bit 20 stands for the byte at + 20.
    const uint32_t found =
        RouterTextLetters<kStatus>(text.data() + at) | RouterTextLetters<kStatus>(text.data() + at + 16) << 16;
    if (found != 0 && note(at, found))
      return true;
  }
  if (at + 16 <= size) {
    if (note(at, RouterTextLetters<kStatus>(text.data() + at)))
      return true;
    at += 16;
  }
  // The last bytes as the last 16 of the text, less those already seen.
  if (at < size && size >= 16)
    return note(size - 16, RouterTextLetters<kStatus>(text.data() + size - 16) & ~((1u << (16 - (size - at))) - 1));
#endif
  // Takes texts shorter than 16 bytes, or the whole text where SSE2 is not built in; after a full
  // vector pass nothing is left for it.
  for (; at < size; ++at) {
    const char c = text[at];
    if ((c == 'K' || c == 'S' || (kStatus && c == 'J')) && NoteRouterTextWord(text, at, words))
      return true;
  }
  return false;
}

} // namespace

// Prefixes settle the kind before any scan. After that an order's acknowledgement or copy outranks
// the other words wherever it stands, and the tests below fix the rank among those. A status text
// with "REJ-" becomes 'E', but with "ORDER SENT" in it as well it is 'K'. A text without known
// words keeps its type letter.
char OrderAppliers::ClassifyRouterText(std::string_view text, char type) {
  if (text.starts_with("OUTQ_LCL_MSG"))
    return 'u';
  if (text.starts_with("TC_LCL_MSG"))
    return 't';
  if (text.starts_with("PI_LCL_MSG"))
    return 'i';
  RouterTextWords words;
  if (type == 'S' ? FindRouterTextWords<true>(text, words) : FindRouterTextWords<false>(text, words))
    return 'K';
  if (words.customerChange)
    return 'c';
  if (words.allocationList)
    return 'l';
  if (words.allocation)
    return 'a';
  if (words.allocationDelete)
    return 'd';
  if (words.adminAck)
    return 'A';
  return type == 'S' && words.rejected ? 'E' : type;
}

namespace {

// The second word of the text's header line, trimmed (the sender).
std::string HeaderSender(std::string_view text) {
  return Cut(dov::TrimZovevText(dov::ZovevFirstLineWord(text, 1)), 15);
}

} // namespace

// Parses a text by its kind and hands the record to its applier; a parse result of 0 means
// success. Failed admins, acknowledgements, orders and reports are logged and noticed, and their
// trace stays with the caller. Kinds without a case here, such as 'c' or 'u', do nothing.
void OrderAppliers::ApplyText(char kind, const RouterMessage &message, TraceHandle &trace) {
  const std::string_view copy = message.copy;
  const dov::RouterMessageHeader &header = message.header;
  switch (kind) {
  case 'A': {
    dov::ZovevAdmin admin;
    if (dov::ParseZovevAdmin(copy, admin) == 0) {
      admin.targetLocation = HeaderSender(copy);
      AppendAdmin(admin, copy, trace, &header, {});
    } else {
      BugOutLog(1, kOrderAppliersSource, __LINE__, "CBarDoc::OnData() ADMIN parse failure.  Msg '%.*s'",
                static_cast<int>(copy.size()), copy.data());
      AddNotice("ADMIN not applied: " + std::string(copy));
    }
    return;
  }
  case 'E': {
    dov::ZovevOrder record;
    // No failure branch is needed: ParseRejectText files its notice whether or not the quoted
    // order reads.
    if (ParseRejectText(copy, header, record) == 0)
      AppendReject(record, copy, trace, &header, {});
    return;
  }
  case 'J':
    PostNotice({.header = &header, .message = std::string(copy), .noticeText = std::string(copy)});
    return;
  case 'K': {
    dov::ZovevOrder record;
    if (dov::ParseZovevAck(copy, record) == 0) {
      const std::string sender = HeaderSender(copy);
      // These tests govern the sound and the box only; the order is applied below in either case.
      if (sender == "MAN" && m_settings.popUpOrdersAway && IsRecentMessage(&header, 5) &&
          m_links.m_hooks.accounts.IsKnownAccount(record.account)) {
        PlaySound("");
        Box(std::string(copy), "Order on the Street");
      }
      AppendToOrders(record, copy, trace, 'K', &header, {}, nullptr, nullptr);
    } else {
      BugOutLog(1, kOrderAppliersSource, __LINE__, "CBarDoc::OnData() ACK parse failure.  Msg '%.*s'",
                static_cast<int>(copy.size()), copy.data());
      AddNotice("ACK not applied: " + std::string(copy));
    }
    return;
  }
  case 'L': {
    const size_t at = copy.find("REJ-WARNING");
    if (at == std::string_view::npos)
      return;
    // Age holds back the box but not the notice, whose shown text starts at the warning while its
    // message keeps the whole copy.
    if (IsRecentMessage(&header, 5))
      Box(std::string(copy), "Notice!");
    PostNotice({.header = &header, .message = std::string(copy), .noticeText = std::string(copy.substr(at))});
    return;
  }
  case 'O': {
    dov::ZovevOrder record;
    const size_t body = copy.find('\n');
    // The order starts after the header line. The npos test has to come first: npos + 1 is 0, and
    // the header would be parsed as the order.
    if (body != std::string_view::npos && dov::ParseZovevOrder(copy.substr(body + 1), record) == 0) {
      record.targetLocation = header.sender_name == "X25" ? "CMS" : Cut(header.sender_name, 15);
      // Zero counts as not given, and the router's header fills the gap in the record's own form:
      // 7 March 2024 becomes 240307, and 14:05:09 becomes 140509.
      if (record.date == 0)
        record.date = header.year % 100 * 10000 + header.month * 100 + header.day;
      if (record.time == 0)
        record.time = header.hour * 10000 + header.minute * 100 + header.second;
      AppendToOrders(record, copy, trace, 'O', &header, {}, nullptr, nullptr);
    } else {
      BugOutLog(1, kOrderAppliersSource, __LINE__, "CBarDoc::OnData() NEW ORDER parse failure.  Msg '%.*s'",
                static_cast<int>(copy.size()), copy.data());
      AddNotice("ORDER not applied: " + std::string(copy));
    }
    return;
  }
  case 'R': {
    dov::ZovevReport report;
    // The text's own header time, read with the report.
    dov::ZovevHeader text_header;
    if (dov::ParseZovevReport(copy, report, false, text_header) == 0) {
      AppendToReports(text_header.time, report, trace, &header, copy, {});
    } else {
      BugOutLog(1, kOrderAppliersSource, __LINE__, "CBarDoc::OnData() REPORT parse failure.  Msg '%.*s'",
                static_cast<int>(copy.size()), copy.data());
      AddNotice("REPORT not applied: " + std::string(copy));
    }
    return;
  }
  default:
    return;
  }
}

} // namespace qel
