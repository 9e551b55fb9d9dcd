/*
 * Presents an order record to its basket, passes the baskets' requests on to optional station
 * callbacks, and builds and takes down the basket engine. Each step that makes a part does nothing
 * once that part exists or teardown has begun, and the streaming quotes need the collection and
 * the securities first. Orders come in through FindOrLoadForOrder, which gives the collection a
 * key and a cached view, and through OnOrderUpdate for the quotes. Basket definitions leave
 * through SendBasketTypeXMessage, called directly or by way of the book. The book's reference to
 * the current basket has to go before the collection does, and the teardown order rests on that.
 */
#include "app/tools/baskets/DocumentBaskets.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderUpdateFanOut.h"
#include "app/orders/transmission/BasketIds.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "libdov/dialect/DialectCodes.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kDocumentBasketsSource = "DocumentBaskets.cpp";
// Thirteen first letters, A to M, each with 26 second letters: 338 ids.
constexpr int32_t kBasketIdPlaces = 13 * 26;

// The customer of a basket order: its account before any basket suffix.
std::string CustomerOf(const std::string &account) { return account.substr(0, account.find('.')); }

// The cast matters where char is signed: a byte such as 0xC3 would compare as negative, fall below
// the space and be taken for a control character. As unsigned it is 195 and passes. An empty text
// has no control character, so the caller tests for emptiness itself.
bool BasketAccountHasControl(const std::string &text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < ' ' || u == 0x7f;
  });
}

} // namespace

// ---- the order as its basket reads it

std::string DotOrderBasketView::GetSideText() const { return m_order.GetSide(); }
std::string DotOrderBasketView::GetSymbol() const { return m_order.GetSymbol(); }
int32_t DotOrderBasketView::GetQuantity() const { return m_order.GetQuantity(); }
int32_t DotOrderBasketView::GetTotalQuantity() const { return m_order.GetWorkingTotalQuantity(); }
int32_t DotOrderBasketView::GetExecutedTotal() const { return m_order.GetWorkingExecutedQuantity(); }
int32_t DotOrderBasketView::GetCancelledQuantity() const { return m_order.GetWorkingCancelledQuantity(); }
int32_t DotOrderBasketView::GetOpenQuantity() const { return m_order.GetWorkingOpenQuantity(); }
// The order's own leaves, worked out in 32 bits by the order.
int32_t DotOrderBasketView::GetRemainingQuantity() const { return static_cast<int32_t>(m_order.GetLeavesQuantity()); }
double DotOrderBasketView::GetAveragePrice() const { return m_order.GetWorkingAveragePrice(); }

// A child is known by its "Y-" item before its parent record is bound.
bool DotOrderBasketView::IsChildOrder() const { return m_order.GetSlaveOrder() != nullptr || IsSlaveOrder(m_order); }

// The figures are copied at the time of the call. An order that IsChildOrder already reports as a
// child can still answer none here, as long as no parent record is bound.
std::optional<BasketParentFigures> DotOrderBasketView::GetMasterOrder() const {
  MasterOrder *parent = m_order.GetMasterOrder();
  if (!parent)
    return std::nullopt;
  return BasketParentFigures{.executed = parent->GetExecutedQuantity(),
                             .openIntraday = parent->GetOpenQuantityIntraday(),
                             .cancelled = parent->GetCancelledQuantity(),
                             .available = parent->GetAvailableQuantity()};
}

// The test is on the value found, so a lookup that yields an empty value counts as no "R" at all.
bool DotOrderBasketView::HasCustomerExtraR() const {
  return !dov::dialect::FindTokenValue("R", m_order.GetCustomerExtra().c_str()).empty();
}

// Only the first three characters count here: "ABCD" reads as "ABC", and shorter ids stay whole.
// BasketOrderPartsOf passes the same id uncut.
std::string DotOrderBasketView::GetBasketID() const { return BasketOrListIdOf(m_order).substr(0, 3); }
// Looks at no quantity, so this is not the counterpart of GetOpenQuantity.
bool DotOrderBasketView::IsOpen() const { return m_order.IsFromReport(); }
// The trade date with a two-digit year read as the order model reads it.
int32_t DotOrderBasketView::GetYear() const { return m_order.GetDateYyyymmdd() / 10000; }
int32_t DotOrderBasketView::GetMonth() const { return m_order.GetMonth(); }
int32_t DotOrderBasketView::GetDay() const { return m_order.GetDay(); }
int32_t DotOrderBasketView::GetOrderTime() const { return m_order.GetTimeNumber(); }

// The account is cut at its first dot: "C12.AB" gives "C12", and an account without a dot is kept
// whole.
BasketOrderParts BasketOrderPartsOf(DotOrder &order) {
  return BasketOrderParts{.branch = order.GetBranch(),
                          .date = order.GetDateYyyymmdd(),
                          .station = order.GetEffectiveItemS(),
                          .basketId = BasketOrListIdOf(order),
                          .account = CustomerOf(order.GetAccount()),
                          .underlying = order.GetExtraItemU()};
}

// Counts in base 26 from a zero-based number. Place 54 gives n = 53, so 53 / 26 = 2 is 'C' and 53
// % 26 = 1 is 'B': "CB". The range check keeps the first letter from running past 'M'.
std::string BasketIdAtPlace(int32_t place) {
  if (place < 1 || place > kBasketIdPlaces)
    return {};
  const int32_t n = place - 1;
  return {static_cast<char>('A' + n / 26), static_cast<char>('A' + n % 26)};
}

// ---- the station's services

double DocumentBasketServices::GetCurrencyConversionRate(const std::string &from, const std::string &to) {
  // A missing callback gives the same 0 as an unknown rate, so a caller has to test for it before
  // dividing.
  return m_station.currencyRate ? m_station.currencyRate(from, to) : 0;
}

bool DocumentBasketServices::PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam,
                                         plat::LParam lparam) {
  plat::MessageLoop *loop = plat::GetLoop();
  // False covers both a missing loop and a message the loop did not take.
  return loop && loop->PostMessage(window, message, wparam, lparam);
}

std::string DocumentBasketServices::GetDocSharedText() {
  return m_station.sharedText ? m_station.sharedText() : std::string();
}

void DocumentBasketServices::ShowFileError(const std::string &text) {
  plat::ShowMessageBox(0, text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

bool DocumentStreamingQuoteHost::IsMyBranch(const std::string &branch) const {
  return m_station.isMyBranch && m_station.isMyBranch(branch);
}

bool DocumentStreamingQuoteHost::IsMyCustomer(const std::string &account) const {
  return m_station.isMyCustomer && m_station.isMyCustomer(account);
}

std::vector<DotOrder *> DocumentStreamingQuoteHost::GetPositionOrders(const std::string &account,
                                                                      const std::string &symbol) {
  return m_station.positionOrders ? m_station.positionOrders(account, symbol) : std::vector<DotOrder *>{};
}

// An empty text gives the default silently, while a text that does not read as a number gives it
// with a log line. The result may be dereferenced only after the check has passed.
int32_t DocumentStreamingQuoteHost::GetIniInt(const std::string &section, const std::string &key,
                                              int32_t defaultValue) {
  const std::string text = m_settings.GetIniString(section, key, "");
  if (text.empty())
    return defaultValue;
  const dov::NumberOr<int32_t> read = dov::ReadInt32(text, key);
  if (!read) {
    BugOutLog(1, kDocumentBasketsSource, __LINE__, "GetIniInt(%s, %s) %s: the default %ld stands", section.c_str(),
              key.c_str(), read.error().Describe().c_str(), static_cast<long>(defaultValue));
    return defaultValue;
  }
  return *read;
}

// A failed write is only logged; the caller is not told.
void DocumentStreamingQuoteHost::WriteIniInt(const std::string &section, const std::string &key, int32_t value) {
  if (!m_settings.WriteIniString(section, key, std::to_string(value)))
    BugOutLog(1, kDocumentBasketsSource, __LINE__, "WriteIniInt(%s, %s) could not write %ld", section.c_str(),
              key.c_str(), static_cast<long>(value));
}

// ---- the senders' current basket and template

DocumentBasketBook::~DocumentBasketBook() { SetCurrentBasket(nullptr); }

void DocumentBasketBook::ClearCurrent() {
  SetCurrentBasket(nullptr);
  m_template.reset();
}

// A missing store or an unknown name leaves the template picked before in place. The store is
// asked for on each call because it may be made after the book and let go before it.
bool DocumentBasketBook::SelectTemplate(const std::string &name) {
  const BasketTemplateStore *store = m_templates ? m_templates() : nullptr;
  std::shared_ptr<BasketTemplate> found = store ? store->Find(name) : nullptr;
  if (!found)
    return false;
  m_template = std::move(found);
  return true;
}

void DocumentBasketBook::SendBasketTypeXMessage(BasketSendView &view) {
  auto *basket = dynamic_cast<Basket *>(&view);
  if (!basket) {
    BugOutLog(1, kDocumentBasketsSource, __LINE__,
              "CBarDoc::SendBasketTypeXMessage() '%s' is no basket of the collection: nothing sent",
              view.GetName().c_str());
    return;
  }
  // In the engine this callback is DocumentBaskets::SendBasketTypeXMessage.
  if (m_announce)
    m_announce(basket);
}

// Setting the same basket again takes no second reference. Otherwise the new reference is taken
// first, and m_basket already holds the new value when the old basket is released, so whatever
// Release sets off does not find the outgoing basket still current.
void DocumentBasketBook::SetCurrentBasket(Basket *basket) {
  if (basket == m_basket)
    return;
  if (basket)
    basket->AddRef();
  Basket *previous = std::exchange(m_basket, basket);
  // The last reference hands the basket back to its collection.
  if (previous)
    previous->Release();
}

// ---- the engine

DocumentBaskets::DocumentBaskets(BasketStation station, BasketSettingsPort &basketSettings,
                                 StreamingQuoteTemplateSettings &quoteSettings)
    : m_station(std::move(station)), m_basketSettings(basketSettings), m_quoteSettings(quoteSettings),
      m_services(m_station), m_book([this] { return static_cast<const BasketTemplateStore *>(m_templates.get()); },
                                    [this](Basket *basket) { SendBasketTypeXMessage(basket); }) {}

// Members are destroyed in reverse order of declaration, which would let the collection go before
// m_book. Closing here releases the current basket while its collection still exists.
DocumentBaskets::~DocumentBaskets() { CloseAll(); }

void DocumentBaskets::LoadTemplates(const std::string &folder) {
  if (m_templates || m_closing)
    return;
  m_templates = std::make_unique<BasketTemplateStore>(m_services);
  const int read = m_templates->LoadAll(folder);
  BugOutLog(2, kDocumentBasketsSource, __LINE__, "CBarDoc::Init() %d basket templates read from '%s'", read,
            folder.c_str());
}

// The position filter needs both callbacks; with either one missing, none is set. The filter
// captures the engine, which owns the collection.
void DocumentBaskets::MakeCollection(const std::string &folder) {
  if (m_collection || m_closing)
    return;
  m_collection = std::make_unique<BasketCollection>(m_services, m_basketSettings);
  m_collection->SetSecurities(m_station.securities ? m_station.securities() : nullptr);
  // Only the trader's branches and accounts make up the net basket exposure.
  if (m_station.isMyBranch && m_station.isKnownAccount)
    m_collection->SetPositionFilter([this](const std::string &branch, const std::string &account) {
      return m_station.isMyBranch(branch) && m_station.isKnownAccount(account);
    });
  // Kept for LoadBenchFiles, which is given only the number of days.
  m_folder = folder;
}

void DocumentBaskets::LoadBenchFiles(std::string_view days) {
  if (!m_collection || m_benchFilesLoaded)
    return;
  const dov::NumberOr<int32_t> read = dov::ReadInt32(days, "NumberOfPreviousDaysToShow");
  // This return comes before m_benchFilesLoaded is set, so a later call with a readable number can
  // still load the files.
  if (!read) {
    BugOutLog(1, kDocumentBasketsSource, __LINE__, "CBarDoc::Init() %s: no bench file read",
              read.error().Describe().c_str());
    return;
  }
  LoadBenchFiles(static_cast<int>(*read));
}

void DocumentBaskets::LoadBenchFiles(int days) {
  if (!m_collection || m_benchFilesLoaded)
    return;
  // Set before the load, so a load that throws or finds nothing is not tried again.
  m_benchFilesLoaded = true;
  const int loaded = m_collection->LoadTodaysBenchFiles(m_folder, m_templates.get(), days);
  BugOutLog(2, kDocumentBasketsSource, __LINE__, "CBarDoc::Init() %d baskets read from their bench files", loaded);
}

void DocumentBaskets::LoadQuoteTemplates() {
  if (m_quoteTemplates || m_closing)
    return;
  m_quoteTemplates = std::make_unique<StreamingQuoteTemplateCollection>(m_quoteSettings);
  const int read = m_quoteTemplates->LoadAll();
  BugOutLog(2, kDocumentBasketsSource, __LINE__, "CBarDoc::Init() %d streaming quote templates read", read);
}

void DocumentBaskets::MakeStreamingQuotes() {
  if (m_quotes || m_closing)
    return;
  Securities *securities = m_station.securities ? m_station.securities() : nullptr;
  if (!m_collection || !securities) {
    BugOutLog(1, kDocumentBasketsSource, __LINE__,
              "CBarDoc::Init() no basket collection or securities: no streaming quotes");
    return;
  }
  // The host keeps references to the securities and the collection, and the register is built on
  // the host. That fixes the order here and its reverse in Close.
  m_quoteHost = std::make_unique<DocumentStreamingQuoteHost>(m_station, m_quoteSettings, *securities, *m_collection);
  m_quotes = std::make_unique<StreamingQuoteCollection>(*m_quoteHost, plat::GetLoop());
}

// The parts may close in either order. If the baskets close while quotes exist, the collection
// stays and goes on serving echo messages and the timer until the quotes close. If the quotes
// close first, the baskets' step drops it at once.
void DocumentBaskets::Close(ClosingPart part) {
  m_closing = true;
  if (part == ClosingPart::kBasketTemplates) {
    // The baskets keep the templates they were made from.
    m_templates.reset();
  } else if (part == ClosingPart::kBaskets) {
    m_book.SetCurrentBasket(nullptr);
    // A streaming quote's basket is made by the collection and answers to
    // it, and the quote asks the collection for index positions: the
    // collection goes with the last quote.
    m_collectionClosed = true;
    if (!m_quotes)
      DropCollection();
  } else if (part == ClosingPart::kStreamingQuoteTemplates) {
    m_quoteTemplates.reset();
  } else if (part == ClosingPart::kStreamingQuotes) {
    // The register goes before the host it was built on, and the host before the collection it
    // refers to.
    m_quotes.reset();
    m_quoteHost.reset();
    if (m_collectionClosed)
      DropCollection();
  }
}

// Parts already closed may be closed again, since resetting an empty pointer does nothing.
void DocumentBaskets::CloseAll() {
  for (ClosingPart part : {ClosingPart::kStreamingQuotes, ClosingPart::kStreamingQuoteTemplates, ClosingPart::kBaskets,
                           ClosingPart::kBasketTemplates})
    Close(part);
  // Close leaves the current template alone, so it is dropped here.
  m_book.ClearCurrent();
}

void DocumentBaskets::DropCollection() {
  // Repeated here because a basket may have been made current after a postponed close.
  m_book.SetCurrentBasket(nullptr);
  m_collection.reset();
}

bool DocumentBaskets::OnBasketEchoMessage(std::string_view text, const std::string &source) {
  if (!m_collection)
    return false;
  // A handler of a router message never takes the station down.
  try {
    m_collection->OnBasketEchoMessage(text, source);
  } catch (const std::exception &e) {
    BugOutLog(1, kDocumentBasketsSource, __LINE__, "OnBasketEchoMessage() !!!Catch!!! %s", e.what());
  } catch (...) {
    BugOutLog(1, kDocumentBasketsSource, __LINE__, "OnBasketEchoMessage() !!!Catch!!!");
  }
  // True means that a collection was there to take the message, even if handling it threw.
  return true;
}

void DocumentBaskets::OnTimer() {
  if (m_collection)
    m_collection->OnTimer();
}

void DocumentBaskets::SendBasketTypeXMessage(Basket *basket) {
  if (!basket)
    return;
  // A basket that yields no echo ends here without a log line.
  const std::optional<RouterBasketEcho> echo = BasketEchoOf(basket);
  if (!echo || !m_station.sendEcho)
    return;
  // A refused definition is logged by the door.
  const int sent = m_station.sendEcho(*echo);
  // Zero and positive answers are logged here, at different levels; a negative one adds no line.
  if (sent == 0)
    BugOutLog(4, kDocumentBasketsSource, __LINE__,
              "CBarDoc::SendBasketTypeXMessage() Send type X message for basket %s", basket->GetName().c_str());
  else if (sent > 0)
    BugOutLog(2, kDocumentBasketsSource, __LINE__,
              "CBarDoc::SendBasketTypeXMessage() type X message for basket %s not sent (%d)", basket->GetName().c_str(),
              sent);
}

bool DocumentBaskets::AnyBasket() const { return m_collection && m_collection->Count() > 0; }

// The index operator leaves a null entry for a new order, which is filled once. Entries are not
// erased, and each view sits in its own allocation, so the reference stays valid as the map grows.
// The view reads through to the order, so it does not go stale.
const BasketOrderView &DocumentBaskets::ViewOf(DotOrder &order) {
  std::unique_ptr<DotOrderBasketView> &view = m_views[&order];
  if (!view)
    view = std::make_unique<DotOrderBasketView>(order);
  return *view;
}

bool DocumentBaskets::HasBasketID(const std::string &branch, const std::string &station,
                                  const std::string &basketId) const {
  return m_collection && m_collection->ExistsByParts(branch, station, basketId);
}

void DocumentBaskets::FindOrLoadForOrder(DotOrder &order) {
  if (!m_collection)
    return;
  // The parts are a snapshot of the order, while the view follows it. The templates may be null.
  m_collection->FindOrLoadForOrder(BasketOrderPartsOf(order), ViewOf(order), m_templates.get());
}

// Turns the place into an id and leaves the rest to SetBasketAccountById: place 28 becomes "BB",
// while 0 and 339 are refused before any search.
bool DocumentBaskets::SetBasketAccount(const std::string &branch, int32_t tradeDate, int32_t place,
                                       const std::string &secondId, const std::string &account) {
  const std::string id = BasketIdAtPlace(place);
  if (id.empty()) {
    BugOutLog(1, kDocumentBasketsSource, __LINE__,
              "SetBasketAccount() basket %ld of branch '%s' refused: no basket id of the day", static_cast<long>(place),
              branch.c_str());
    return false;
  }
  return SetBasketAccountById(branch, tradeDate, id, secondId, account);
}

bool DocumentBaskets::SetBasketAccountById(const std::string &branch, int32_t tradeDate, const std::string &id,
                                           const std::string &secondId, const std::string &account) {
  if (id.empty() || account.empty() || BasketAccountHasControl(account)) {
    BugOutLog(1, kDocumentBasketsSource, __LINE__,
              "SetBasketAccount() basket '%s' of branch '%s' refused: no basket id, or no account", id.c_str(),
              branch.c_str());
    return false;
  }
  // FindByParts takes the station before the id, the reverse of this method's parameters. Both are
  // strings, so the compiler would not notice a swap.
  Basket *basket = m_collection ? m_collection->FindByParts(branch, tradeDate, secondId, id) : nullptr;
  if (!basket)
    return false;
  // The account is set before the save so that the bench file gets the new one. OnChange comes
  // last, and also runs for a basket without a file.
  basket->SetCustomer(account);
  // A basket with a bench file keeps its account across a restart.
  if (basket->GetSaveTime() != 0)
    basket->SaveBenchFile();
  basket->OnChange();
  return true;
}

// Updates that come before the register is made or after it is closed are dropped.
void DocumentBaskets::OnOrderUpdate(DotOrder &order) {
  if (m_quotes)
    m_quotes->OnOrderUpdate(order);
}

} // namespace qel
