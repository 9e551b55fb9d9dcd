/*
 * Ties the pairs engine to the station's orders and start-up and teardown steps. An order update
 * is turned into a view of that order, made on first use and kept in a map, and passed to the
 * collection, while the view's getters read the live order on each call. Templates and collection
 * are built once and released in a fixed order, because the pairs refer to their templates. Once
 * any part has closed, neither is built again. Calls that need the collection do nothing, or
 * answer zero or false, while there is none.
 */
#include "app/tools/pairs/DocumentPairs.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>

#include "app/orders/DotOrder.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "libdov/log/BugOut.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

namespace {

constexpr const char *kDocumentPairsSource = "DocumentPairs.cpp";

// The cast to unsigned char matters where char is signed: byte 0xE9 would read as -23, fall below
// the space and be taken for a control character.
bool PairAccountHasControl(const std::string &text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < ' ' || u == 0x7f;
  });
}

} // namespace

// ---- the order as its pair reads it

std::string DotOrderPairView::GetSecurityKey() const { return m_order.GetQuoteSymbol(); }
std::string DotOrderPairView::GetSideText() const { return m_order.GetSide(); }
int32_t DotOrderPairView::GetQuantity() const { return m_order.GetQuantity(); }
int32_t DotOrderPairView::GetFilledQuantity() const { return m_order.GetExecutedQuantity(); }
int32_t DotOrderPairView::GetCancelledQuantity() const { return m_order.GetCancelledQuantity(); }

int32_t DotOrderPairView::GetLeavesQuantity() const {
  // Held as long so that the range check comes before the narrowing. Where long is 64-bit,
  // 3000000000 would otherwise wrap to a negative count; here it is logged and read as 0.
  const long leaves = m_order.GetLeavesQuantity();
  // The order's own figures are 32-bit; a difference past them is a record
  // gone wrong, and a pair must not hedge from it.
  if (leaves < std::numeric_limits<int32_t>::min() || leaves > std::numeric_limits<int32_t>::max()) {
    BugOutLog(1, kDocumentPairsSource, __LINE__, "DotOrderPairView::GetLeavesQuantity() %s: %ld is past the range; 0",
              m_order.GetOrderKey().c_str(), leaves);
    return 0;
  }
  return static_cast<int32_t>(leaves);
}

int32_t DotOrderPairView::GetPendingQuantity() const { return m_order.GetPendingCancelQuantity(); }
double DotOrderPairView::GetAveragePrice() const { return m_order.GetAveragePrice(); }
double DotOrderPairView::GetValueMultiplier() const { return m_order.GetPriceMultiplier(); }
std::string DotOrderPairView::GetPriceText() const { return m_order.GetPriceText(); }
bool DotOrderPairView::IsPairFxHedge() const { return m_order.HasZFlagY(); }
bool DotOrderPairView::IsRealignment() const { return m_order.HasZFlagN(); }
bool DotOrderPairView::IsCurrency() const { return m_order.IsCurrency(); }
bool DotOrderPairView::IsAcknowledged() const { return m_order.IsFromReport(); }
bool DotOrderPairView::IsRejected() const { return m_order.GetFlagC(); }
bool DotOrderPairView::IsCancelRequested() const { return m_order.GetFlagF(); }
bool DotOrderPairView::IsPriceChangeStarted() const { return m_order.GetFlagG(); }

// A replacing order counts only while it still has quantity open; one that is fully done, or none
// at all, gives false.
bool DotOrderPairView::HasWorkingLinkedOrder() const {
  DotOrder *replacing = m_order.GetReplacingOrder();
  return replacing && replacing->GetLeavesQuantity() > 0;
}

plat::FileTime DotOrderPairView::GetTimeStamp() const { return m_order.GetEntryFileTime(); }
std::string DotOrderPairView::GetBranch() const { return m_order.GetBranch(); }
std::string DotOrderPairView::GetStationID() const { return m_order.GetEffectiveItemS(); }
std::string DotOrderPairView::GetGroupID() const { return m_order.GetExtraItemG(); }
std::string DotOrderPairView::GetRoute() const { return m_order.GetRoute(); }
std::string DotOrderPairView::GetAccount() const { return m_order.GetAccount(); }
// Two-digit year: 2031 gives 31.
int32_t DotOrderPairView::GetYear() const { return m_order.GetFullYear() % 100; }
int32_t DotOrderPairView::GetMonth() const { return m_order.GetMonth(); }
int32_t DotOrderPairView::GetDay() const { return m_order.GetDay(); }
int32_t DotOrderPairView::GetOrderTime() const { return m_order.GetTimeNumber(); }

// ---- the engine

DocumentPairs::DocumentPairs(const PairRoles &host, plat::MessageLoop *loop) : m_host(host), m_loop(loop) {}

// Closing here releases the collection while the views its pairs point to still exist.
DocumentPairs::~DocumentPairs() { CloseAll(); }

void DocumentPairs::LoadTemplates() {
  // A second call keeps the loaded templates, and a call after teardown began builds nothing.
  if (m_templates || m_closing)
    return;
  m_templates = std::make_unique<ArbTemplateCollection>(m_host);
  const int read = ArbTemplate::LoadAll(*m_templates);
  BugOutLog(2, kDocumentPairsSource, __LINE__, "CBarDoc::Init() %d pair templates read", read);
}

void DocumentPairs::MakeCollection() {
  if (m_collection || m_closing)
    return;
  // The process's loop is looked up now, not in the constructor, so it need not exist when the
  // engine is made.
  m_collection = std::make_unique<ArbCollection>(m_host, m_loop ? m_loop : plat::GetLoop());
}

void DocumentPairs::OnStartupEnded() {
  if (!m_collection)
    return;
  try {
    m_collection->RefreshTotals();
  } catch (const std::exception &e) {
    BugOutLog(1, kDocumentPairsSource, __LINE__, "ArbCollection::RefreshTotals() !!!Catch!!! %s", e.what());
  } catch (...) {
    BugOutLog(1, kDocumentPairsSource, __LINE__, "ArbCollection::RefreshTotals() !!!Catch!!!");
  }
}

void DocumentPairs::Close(ClosingPart part) {
  // Set for whatever part is named, including one that neither branch below handles.
  m_closing = true;
  if (part == ClosingPart::kArbTemplates) {
    // With a collection still alive the templates are only marked, and DropCollection frees them
    // later. Closed the other way round, the collection goes first and the templates wait for
    // their own step.
    m_templatesClosed = true;
    if (!m_collection)
      m_templates.reset();
  } else if (part == ClosingPart::kArbs) {
    DropCollection();
  }
}

void DocumentPairs::CloseAll() {
  for (ClosingPart part : {ClosingPart::kArbs, ClosingPart::kArbTemplates})
    Close(part);
}

void DocumentPairs::DropCollection() {
  // The pairs must be gone before the templates they remember, so these two resets cannot be
  // swapped.
  m_collection.reset();
  if (m_templatesClosed)
    m_templates.reset();
}

void DocumentPairs::StopAll() {
  if (m_collection)
    m_collection->StopAll();
}

void DocumentPairs::PauseAll() {
  if (m_collection)
    m_collection->PauseAll();
}

void DocumentPairs::UnpauseAll() {
  if (m_collection)
    m_collection->UnpauseAll();
}

bool DocumentPairs::HasPairs() const { return m_collection && m_collection->CountAll() > 0; }

DotOrderPairView &DocumentPairs::ViewOf(DotOrder &order) {
  // The lookup inserts an empty slot for a new order, filled through the reference. The view sits
  // behind a pointer, so its address stays valid for the pairs as the map grows.
  std::unique_ptr<DotOrderPairView> &view = m_views[&order];
  if (!view)
    view = std::make_unique<DotOrderPairView>(order);
  return *view;
}

DotOrder *DocumentPairs::OrderOf(const PairOrderView *view) const {
  // Compares addresses only and never reads through the given view, so a foreign one simply finds
  // no match. The cost grows with the number of orders seen.
  for (const auto &[order, made] : m_views)
    if (made.get() == view)
      return order;
  return nullptr;
}

std::string DocumentPairs::ArbKeyOf(DotOrder &order) const {
  // Uses find, not the index operator, so that asking for a key does not create an entry.
  const auto found = m_views.find(&order);
  return found == m_views.end() ? std::string() : found->second->GetArbKey();
}

void DocumentPairs::OnOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) {
  if (!m_collection)
    return;
  // A handler of a router message never takes the station down.
  try {
    // The collection takes the report before the admin message, the reverse of this method's own
    // parameters.
    m_collection->OnOrderUpdate(&ViewOf(order), report, admin);
  } catch (const std::exception &e) {
    BugOutLog(1, kDocumentPairsSource, __LINE__, "ArbCollection::OnOrderUpdate(%s) !!!Catch!!! %s",
              order.GetOrderKey().c_str(), e.what());
  } catch (...) {
    BugOutLog(1, kDocumentPairsSource, __LINE__, "ArbCollection::OnOrderUpdate(%s) !!!Catch!!!",
              order.GetOrderKey().c_str());
  }
}

bool DocumentPairs::SetPairAccount(const std::string &groupId, const std::string &secondId,
                                   const std::string &account) {
  if (!m_collection)
    return false;
  // Checked before the search, so a refused account leaves every pair untouched.
  if (account.empty() || PairAccountHasControl(account)) {
    BugOutLog(1, kDocumentPairsSource, __LINE__,
              "SetPairAccount() pair '%s' of station '%s': the account is empty or holds a control character",
              groupId.c_str(), secondId.c_str());
    return false;
  }
  // A station gives each of its pairs its own id for the day, whatever the
  // branch: the id and the station name one pair.
  for (Arb *pair : m_collection->GetAllPairs()) {
    if (pair->m_arbID != groupId || pair->m_stationID != secondId)
      continue;
    pair->m_customer1 = account;
    pair->m_customer2 = account;
    // The agent code and firm go with the account: taken from its record, or
    // cleared so that the next activation asks for them again.
    const std::optional<PairCustomer> record = m_host.customers.FindKtwCustomer(account);
    // Without a customer record the code becomes 0 and the firm empty, so the old account's values
    // never stay beside the new account.
    const uint8_t code = record ? static_cast<uint8_t>(record->accountIdCode) : 0;
    const std::string firm = record ? record->firm : std::string();
    pair->m_accountIdCode1 = pair->m_accountIdCode2 = code;
    pair->m_firm1 = pair->m_firm2 = firm;
    // Called after all six fields are set, so the pair does not see a new account with the old
    // code or firm.
    pair->OnChange();
    return true;
  }
  return false;
}

int DocumentPairs::CountActivePairs() const { return m_collection ? m_collection->CountActive() : 0; }

void DocumentPairs::PauseAllPairs() { PauseAll(); }

// Passed on to the other client of the feed; the pairs themselves do nothing here.
void DocumentPairs::ResubscribePointAndClickWindows() {
  if (m_nextFeedClients)
    m_nextFeedClients->ResubscribePointAndClickWindows();
}

// Looks at templates, not pairs: it can be true with no pair in the collection, and is false
// before loading and after release.
bool DocumentPairs::AnyDefined() const { return m_templates && !m_templates->Templates().empty(); }

} // namespace qel
