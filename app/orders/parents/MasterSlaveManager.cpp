/*
 * Keeps the parent orders by key and sends, changes and cancels the child orders that work them.
 * The send paths share one sequence: fill a request from an existing order, file a child under the
 * parent so that it has a name, write that name into the items, apply the items, then hand the
 * request to the host. A child whose send fails is taken off its parent again. The map owns the
 * parents; the orders they point to are borrowed, and GetMasterOrder links one to a parent that
 * was created from its name alone.
 */
#include "app/orders/parents/MasterSlaveManager.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/RouteTables.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/PingRoute.h"
#include "app/orders/parents/MasterSlaveHost.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kManagerSource = "MasterSlaveManager";
// 36 characters and the terminator, hence 37.
constexpr char kLocateAlphabet[37] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr size_t kOrderTextWidth = 95;
constexpr size_t kLocateWidth = 15;
constexpr size_t kSideWidth = 23;
constexpr size_t kCrossIdWidth = 7; // the request's G item

// The blank-separated tokens of a customer-extra text, edited by item name
// and joined again for the request to read.
class ItemTokens {
public:
  // Runs of blanks make no empty tokens, and the last token needs no blank after it: "A-1  M-5"
  // gives two tokens.
  explicit ItemTokens(const std::string &text) {
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = std::min(text.find(' ', at), text.size());
      if (end > at)
        m_tokens.push_back(text.substr(at, end - at));
      at = end + 1;
    }
  }
  // Replaces rather than adds, so a name appears once after the call, and the new token goes to
  // the end: "M-100 Y-7" with M set to 200 becomes "Y-7 M-200".
  void Set(const std::string &name, const std::string &value) {
    Erase(name);
    m_tokens.push_back(name + "-" + value);
  }
  // Returns the first match, and an empty text both for a missing item and for one with no value.
  std::string Get(const std::string &name) const {
    const std::string prefix = name + "-";
    for (const std::string &token : m_tokens)
      if (token.starts_with(prefix))
        return token.substr(prefix.size());
    return {};
  }
  void Erase(const std::string &name) {
    // The dash is part of the prefix, so erasing M leaves an MQ item alone.
    const std::string prefix = name + "-";
    std::erase_if(m_tokens, [&](const std::string &token) { return token.starts_with(prefix); });
  }
  std::string Joined() const {
    std::string text;
    for (const std::string &token : m_tokens)
      text += (text.empty() ? "" : " ") + token;
    return text;
  }

private:
  std::vector<std::string> m_tokens;
};

// Reading the items resets every item field, so they go in first and the
// account and station after.
void ApplyItems(NewOrderRequest &request, const ItemTokens &items, const std::string &account,
                const std::string &station) {
  // An empty account or station leaves whatever the parse produced, since the setters below are
  // then skipped.
  request.ParseCustomerExtra(items.Joined());
  if (!account.empty())
    request.SetCustomer(account);
  if (!station.empty())
    request.SetStation(station);
}

// Stops at the width, so a field filled to its last character, with no terminator, is read without
// running past it.
std::string ReadField(const char *field, size_t width) { return std::string(field, strnlen(field, width)); }

} // namespace

// The request as the parent order stands: account, symbol, side, price,
// series and the customer-extra items (these go in last, see ApplyItems).
void FillFromOrder(NewOrderRequest &request, DotOrder &order) {
  // The quantity set here is the order's full one; the callers in this file overwrite it with the
  // quantity they really send.
  request.SetSideText(order.GetSide());
  request.SetSymbol(order.GetSymbol());
  request.SetQuantity(order.GetQuantity());
  const std::string price = order.GetPriceText();
  request.SetPriceText(price.c_str());
  request.SetTimeInForce(order.GetTimeInForce());
  request.SetRoute(order.GetRoute());
  // Put and call are both written from the one letter, so a request never has both set; a letter
  // other than P or C leaves both at 0.
  if (order.IsOption()) {
    request.SetPut(order.GetPutCall() == 'P' ? 1 : 0);
    request.SetCall(order.GetPutCall() == 'C' ? 1 : 0);
    request.SetMaturity(order.GetExpiryDay(), order.GetExpiryMonth(), order.GetExpiryYear());
    request.SetStrike(order.GetStrike());
    request.SetOpenClose(order.GetOpenClose());
  }
}

// Compares the end of the destination, so a name with something in front of the venue matches as
// well: "XBATS" passes through "BATS". The comparison is case-sensitive, and an empty destination
// matches nothing.
bool RouteSupportsMinQuantity(const std::string &destination) {
  static constexpr const char *kMinQuantityVenues[] = {
      "AMEXOHF", "AMEXOPT", "BARCE",    "BATS",    "BATSOP",  "EDGXOP", "BXOPT",   "BYX",     "CBOEOHF",
      "CDEL",    "CITI",    "CITICORE", "CITICX",  "CSCROSS", "CTALGO", "CXAUS",   "DATK",    "DMAUS",
      "DSL",     "EDGA",    "EDGX",     "EXG",     "FVERT",   "IEX",    "IEXMP",   "IEXDP",   "IEXDRKR",
      "IEXDRKS", "INST",    "ISEBIN",   "ISEHF",   "ISP",     "ISEN",   "LAVA",    "LBOOKO",  "MAXMSXP",
      "MIAXHF",  "MURF",    "NITERSP",  "NSDQOPT", "NASOPT",  "OJX",    "PHLXOHF", "PHLXOPT", "SIGOPT",
      "SOES",    "SPDRT",   "TAL",      "VERT",    "VNDM",    "XCCG",   "MLMEX",   "XFID"};
  for (const char *venue : kMinQuantityVenues)
    if (destination.ends_with(venue))
      return true;
  return false;
}

plat::FileTime UtcToNewYorkTime(plat::FileTime utc) {
  // The offset is in hours: -5 takes 02:00 UTC to 21:00 of the day before. It is widened before
  // multiplying because five hours in FILETIME units is 180,000,000,000, far past 32 bits.
  return utc + static_cast<plat::FileTime>(dov::GetNewYorkUtcOffsetAt(utc)) * 3600 * plat::kFileTimePerSecond;
}

MasterSlaveManager::MasterSlaveManager(MasterSlaveHost &host, OrderHost *orders) : m_host(host), m_orders(orders) {}

MasterSlaveManager::~MasterSlaveManager() = default;

// The parents stay in the map; each is told to let go of the orders it points to.
void MasterSlaveManager::ReleaseOrderLinks() {
  for (auto &[key, parent] : m_parents)
    parent->ReleaseOrderLinks();
}

// Takes ownership and returns the parent that is in the map afterwards. When the key is already
// there, try_emplace keeps the old entry, the new object is destroyed on return and the caller
// gets the old one. Callers must therefore go on with the returned pointer, not with one they kept
// from before.
MasterOrder *MasterSlaveManager::AddMasterOrder(std::unique_ptr<MasterOrder> parent) {
  if (!parent)
    return nullptr;
  parent->SetManager(this);
  const std::string key = parent->GetKey();
  auto [at, added] = m_parents.try_emplace(key, std::move(parent));
  return at->second.get();
}

// A parent may have been created earlier from its name alone; the first order that arrives for it
// is linked here. A parent that already has an order keeps it.
MasterOrder *MasterSlaveManager::GetMasterOrder(DotOrder &order) {
  const auto found = m_parents.find(MakeMasterOrderKeyFromOrder(order));
  if (found != m_parents.end()) {
    if (!found->second->GetOrder())
      found->second->SetOrder(&order);
    return found->second.get();
  }
  return AddMasterOrder(std::make_unique<MasterOrder>(order, m_orders));
}

MasterOrder *MasterSlaveManager::FindMasterOrder(const std::string &name, const std::string &symbol,
                                                 const std::string &side) const {
  // A key needs all three parts, so an empty one means not found rather than a lookup under a
  // partial key.
  if (name.empty() || symbol.empty() || side.empty())
    return nullptr;
  const auto found = m_parents.find(MakeMasterOrderKey(name, symbol, side));
  return found == m_parents.end() ? nullptr : found->second.get();
}

MasterOrder *MasterSlaveManager::FindMasterOrderByKey(const std::string &key) const {
  // An empty key is turned into the end iterator, so it takes the same not-found path.
  const auto found = key.empty() ? m_parents.end() : m_parents.find(key);
  return found == m_parents.end() ? nullptr : found->second.get();
}

MasterOrder *MasterSlaveManager::FindOrAddMasterOrder(const std::string &name, const std::string &symbol,
                                                      const std::string &side) {
  // Goes from the cheapest source to the last resort: a parent already in the map, then today's
  // order of that name, then a bare parent with no order. SendNewOrder refuses a bare parent until
  // GetMasterOrder links an order to it.
  if (MasterOrder *parent = FindMasterOrder(name, symbol, side))
    return parent;
  if (DotOrder *order = FindMasterDotOrder(name, symbol, side))
    return GetMasterOrder(*order);
  return AddMasterOrder(std::make_unique<MasterOrder>(name, symbol, side, m_orders));
}

MasterOrder *MasterSlaveManager::GetMasterOfSlave(DotOrder &order) {
  // The parent's name is read from the child's customer extra, while symbol and side come from the
  // child itself, so parent and child must agree on both to be matched.
  const std::optional<std::string> name = GetMasterNameOfSlave(order.GetCustomerExtra());
  if (!name || name->empty())
    return nullptr;
  const std::string symbol = order.GetSymbol();
  const std::string side = order.GetSide();
  if (MasterOrder *parent = FindMasterOrder(*name, symbol, side))
    return parent;
  return FindOrAddMasterOrder(*name, symbol, side);
}

DotOrder *MasterSlaveManager::FindMasterDotOrder(const std::string &name, const std::string &symbol,
                                                 const std::string &side) {
  if (name.size() <= 4)
    return nullptr;
  // Skips the first four characters of the name and splits the rest at its first dash:
  // "xxxxBR1-12" gives branch BR1 and sequence 12. A name without a dash, or with a sequence that
  // is not a number from 1 up, finds nothing.
  const std::string rest = name.substr(4, 32);
  const size_t dash = rest.find('-');
  if (dash == std::string::npos)
    return nullptr;
  const dov::NumberOr<int32_t> sequence =
      dov::ReadInt32InRange(rest.substr(dash + 1), "parent sequence", 1, std::numeric_limits<int32_t>::max());
  if (!sequence)
    return nullptr;
  // The day is taken in New York time, not from the UTC clock, which has already moved to the next
  // day in the New York evening.
  plat::SystemTime today;
  if (!plat::FileTimeToSystemTime(UtcToNewYorkTime(plat::GetSystemTimeAsFileTime()), today))
    return nullptr;
  const int32_t date = today.wYear * 10000 + today.wMonth * 100 + today.wDay - 20000000;
  return m_host.FindOrder(rest.substr(0, dash), *sequence, date, symbol, side);
}

// The floor only rises; a smaller key changes nothing.
void MasterSlaveManager::RaiseStrategyKey(int32_t key) { m_strategyKeyFloor = std::max(m_strategyKeyFloor, key); }

// --- sending

SlaveOrder *MasterSlaveManager::FileChild(MasterOrder &parent, NewOrderRequest & /*request*/, int32_t quantity,
                                          int32_t strategyKey) {
  // Filed before the order goes out, because the request must carry the child's name and the
  // senders read it from the filed child. Whoever calls this must call DropFailedChild if the send
  // then fails.
  SlaveOrder *child = parent.AddSlave(std::make_unique<SlaveOrder>(quantity, &parent, strategyKey));
  child->SetSentQuantity(quantity);
  return child;
}

// Undoes FileChild. The quantity is set to zero before the removal, so the child no longer stands
// for any shares. Null is accepted because SendNewOrder can fail before it has filed a child.
void MasterSlaveManager::DropFailedChild(MasterOrder &parent, SlaveOrder *child) {
  if (!child)
    return;
  child->SetQuantity(0);
  parent.RemoveLastSlave(*child);
}

// Keeps a strategy from sending child after child into the same failure. A parent without a
// strategy is left as it is, with no box. SendNewOrder is the caller; SendSlaveOrder and
// ChangeOrderPrice report failure through their result alone.
void MasterSlaveManager::PauseStrategyAfterFailure(MasterOrder &parent) {
  ParentStrategy *strategy = parent.zget_pStrategy();
  if (!strategy)
    return;
  BugOutLog(
      2, kManagerSource, __LINE__,
      "MasterSlaveManager::SendNewOrder() Strategy for %s has been paused because of Slave_Order creation failure",
      parent.GetName().c_str());
  strategy->ChangeState(ParentStrategy::kPaused);
  m_host.ShowMessage("Strategy STOP", "Strategy for " + parent.GetName() +
                                          " has been paused\r\n because of Slave_Order creation failure");
}

// Builds one child order from the parent's order and the block's parameters. Problems found on the
// way set a failed flag instead of returning, so that they meet at the end, where the child is
// dropped and the strategy paused. The one early return is for a parent with no order, which
// leaves the strategy running.
SlaveOrder *MasterSlaveManager::SendNewOrder(MasterOrder &parent, SlaveOrderParams &params) {
  DotOrder *order = parent.GetOrder();
  if (!order) {
    BugOutLog(1, kManagerSource, __LINE__, "MasterSlaveManager::SendNewOrder: parent %s has no order",
              parent.GetName().c_str());
    return nullptr;
  }
  NewOrderRequest request;
  FillFromOrder(request, *order);
  // The parent's account token and items, until the block's are added.
  request.ParseCustomerExtra(order->GetCustomerExtra());
  ItemTokens items(order->GetCustomerExtra());
  // These two items describe one particular child, its name and its strategy key. They are taken
  // out so that nothing of the parent's is passed on, and set again below for the new child.
  items.Erase("Y");
  items.Erase("SI");
  const std::string account = order->GetAccount();

  // The parent's time in force is not inherited: a child is a DAY order unless the price text or
  // the parameters say otherwise.
  request.SetTimeInForce("DAY");
  request.SetFlag(kReqAtTheOpen, 0);
  // The combined text is split into a market price and the OPG time in force. The caller's
  // parameters are changed by this, so a second call with them sees plain "MKT" and sends a DAY
  // order.
  if (params.priceText && *params.priceText == "MKT OPG") {
    params.priceText = "MKT";
    request.SetTimeInForce("OPG");
  }
  request.SetQuantity(params.quantity);
  if (params.priceText)
    request.SetPriceText(params.priceText->c_str());
  if (params.primaryExchange)
    request.SetPrimaryExchange(*params.primaryExchange);
  if (params.boothId)
    request.SetBoothID(*params.boothId);
  if (params.routingCode)
    request.SetRoutingID(*params.routingCode);
  if (params.boothMessage)
    request.SetBoothMessage(*params.boothMessage);
  if (params.deliverTo)
    request.SetDeliverTo(*params.deliverTo);
  // Comes after the default and the opening case, so an explicit value wins over both.
  if (params.timeInForce)
    request.SetTimeInForce(*params.timeInForce);

  const bool option = request.HasFlag(kReqPut) || request.HasFlag(kReqCall);
  std::string destination = m_host.ResolveDestination(params.route, request.GetSymbol(), option,
                                                      !ReadField(request.Fields().basketId, 4).empty());
  // A route the table does not map is its own destination.
  if (destination.empty())
    destination = params.route;
  request.SetRoute(destination);

  // A maximum show of "0" is passed on only where the destination is ping-capable; other values
  // need just an electronic route. The item is cut to seven characters.
  if (params.maxShow && IsElectronicRoute(destination) && (*params.maxShow != "0" || IsPingCapableRoute(destination)))
    items.Set("M", params.maxShow->substr(0, 7));
  if (params.discretion && !params.discretion->empty())
    items.Set("I", params.discretion->substr(0, 15));
  if (params.peg && !params.peg->empty())
    items.Set("P", params.peg->substr(0, 15));
  // Left out without a message when the destination does not take it, so the child then goes
  // without a minimum.
  if (params.minQuantity && !params.minQuantity->empty() && RouteSupportsMinQuantity(destination))
    items.Set("MQ", params.minQuantity->substr(0, 7));

  // The order text keeps 95 characters: a child whose text would be cut
  // goes nowhere rather than without its item.
  std::string text = request.GetOtherItems();
  if (!params.gText.empty())
    text += " G-" + params.gText;
  if (!params.freeText.empty())
    text += " " + params.freeText;
  if (params.intermarketSweep && IsExchangeRoute(params.route)) {
    while (!text.empty() && text.back() == ' ')
      text.pop_back();
    if (text.starts_with("Z-"))
      text.insert(2, "I");
    else if (const size_t z = text.find(" Z-"); z != std::string::npos)
      text.insert(z + 3, "I");
    else
      text += " Z-I";
  }
  // Measured after the sweep mark is in, since that can add up to four characters: 95 still
  // passes, 96 fails.
  bool failed = text.size() > kOrderTextWidth;
  if (failed)
    BugOutLog(1, kManagerSource, __LINE__, "MasterSlaveManager::SendNewOrder: order text of %s is too long (%zu)",
              parent.GetName().c_str(), text.size());
  // A cross child carries its group id whole, or goes nowhere.
  if (params.crossId.size() > kCrossIdWidth) {
    BugOutLog(1, kManagerSource, __LINE__, "MasterSlaveManager::SendNewOrder: cross id %s of %s is too long",
              params.crossId.c_str(), parent.GetName().c_str());
    failed = true;
  }

  if (params.cross) {
    std::string side = request.GetSideText() + " CROSS";
    request.SetSideText(side.substr(0, kSideWidth));
  }
  // Zero means no strategy key. A key that does not fit costs the item, not the order: the child
  // is still sent and its own record keeps the key.
  if (params.strategyKey != 0) {
    if (const std::optional<std::string> si = WriteStrategyKeyItem(params.strategyKey))
      items.Set("SI", *si);
    else
      BugOutLog(1, kManagerSource, __LINE__,
                "MasterSlaveManager::SendNewOrder: strategy key %d of %s does not fit the SI item: left out",
                params.strategyKey, parent.GetName().c_str());
  }

  // Stays null when a check above has failed, so the clean-up at the end has nothing to remove.
  SlaveOrder *child = nullptr;
  if (!failed) {
    child = FileChild(parent, request, params.quantity, params.strategyKey);
    child->SetRoute(params.route);
    // The name can be read only now that the child exists. One that is too long fails the order
    // instead of being cut, because GetMasterOfSlave finds the parent again through the child's
    // customer extra.
    const std::string name = child->GetName();
    if (name.size() > kChildNameWidth) {
      BugOutLog(1, kManagerSource, __LINE__, "MasterSlaveManager::SendNewOrder: child name %s is too long",
                name.c_str());
      failed = true;
    } else {
      items.Set("Y", name);
    }
  }
  if (!failed) {
    const std::string requestBranch = m_host.GetBranch();
    // The parent's locate belongs to its branch.
    if (!items.Get("A").empty() && parent.GetBranch() != requestBranch)
      items.Set("A",
                dov::MakeTodayOrderKey(kLocateAlphabet, request.GetSymbol(), requestBranch).substr(0, kLocateWidth));
    const bool shortSale = parent.GetSide().find("SSHRT") != std::string::npos;
    // Each step here replaces the A item of the one before, so the order sets the precedence: a
    // locate from the easy-to-borrow list, then SELFLOC, and last the code given in the
    // parameters, which wins for any side.
    if (shortSale) {
      // The child counts together with what was already sent short today: with 1000 on the list
      // and 700 sent, a child of 300 still gets a locate and one of 301 does not. The sum is made
      // in 64 bits so that it cannot overflow. A symbol missing from the list gets none from this
      // step.
      if (const std::optional<int64_t> easy = m_host.GetEasyToBorrowQuantity(parent.GetSymbol());
          easy && int64_t{params.quantity} + m_host.GetShortQuantitySent(parent.GetSymbol()) <= *easy)
        items.Set("A",
                  dov::MakeTodayOrderKey(kLocateAlphabet, parent.GetSymbol(), requestBranch).substr(0, kLocateWidth));
      if (m_host.IsSelfLocateDefault(parent.GetCustomer()))
        items.Set("A", "SELFLOC");
    }
    if (!params.locateCode.empty())
      items.Set("A", params.locateCode.substr(0, kLocateWidth));
    // All changes made to the items reach the request here. It has to come before the setters
    // below, because the parse resets the item fields and could undo what they write.
    ApplyItems(request, items, account, m_host.GetStationId());
    request.SetBranch(m_host.GetBranch());
    request.SetOtherItems(text);
    if (params.allOrNone)
      request.SetFlag(kReqAllOrNone, 1);
    if (params.markA)
      request.SetMarkA(1);
    if (params.notHeld)
      request.SetFlag(kReqNotHeld, 1);
    if (params.markC)
      request.SetMarkC(1);
    if (params.noRouteAway) {
      request.SetNoRouteAway(1);
      if (IsNyseRoute(destination)) {
        request.SetPrimaryExchange("NY");
        request.SetRoutingID("SOC");
      }
    }
    // Runs after the no-route-away block, so with both asked for on a NYSE route the routing id
    // ends as ISO, not SOC.
    if (params.intermarketSweep && IsNyseRoute(params.route)) {
      request.SetPrimaryExchange("NY");
      request.SetRoutingID("ISO");
    } else if (params.intermarketSweep && IsAmexRoute(params.route)) {
      request.SetPrimaryExchange("AM");
      request.SetRoutingID("ISO");
    }
    // Written in both cases, so a 0 clears the flag as well as a 1 setting it.
    request.SetFlag(kReqCashSettlement, params.cashSettlement ? 1 : 0);
    request.SetFlag(kReqNextDaySettlement, params.nextDaySettlement ? 1 : 0);
    request.SetSellerDays(params.sellerDays);
    if (!params.listId.empty())
      request.SetOrderTextField16(params.listId.substr(0, 19));
    if (!params.crossId.empty())
      request.SetPingID(params.crossId);

    // The route's prefix picks the way out: "Ping-" goes to the ping sender with the named ping
    // route, "Spray-" gets a spray id and then uses the plain sender, and anything else goes
    // straight to the plain sender. The request carries at most seven characters of the id, while
    // the ping sender is also given it whole.
    if (params.route.starts_with("Ping-")) {
      const std::string pingId = m_host.GetPingRouteOrderID();
      if (pingId.empty())
        BugOutLog(1, kManagerSource, __LINE__, "MasterSlaveManager::SendNewOrder: Could not get Ping ID");
      request.SetPingID(pingId.substr(0, 7));
      const std::string routeName = request.GetRoute().size() > 5 ? request.GetRoute().substr(5) : std::string();
      const PingRoute *ping = m_host.FindPingRoute(params.route.substr(5));
      if (!ping) {
        BugOutLog(1, kManagerSource, __LINE__, "MasterSlaveManager::SendNewOrder: Could not find ping route %s",
                  routeName.c_str());
        failed = true;
      } else {
        failed = !m_host.NewPingOrder(*ping, request, pingId);
      }
    } else {
      if (params.route.starts_with("Spray-")) {
        const std::string sprayId = m_host.GetSprayRouteOrderID();
        if (sprayId.empty())
          BugOutLog(1, kManagerSource, __LINE__, "MasterSlaveManager::SendNewOrder: Could not get Spray ID");
        request.SetPingID(sprayId.substr(0, 7));
      }
      // The sender is given the route as the block named it; the resolved destination travels
      // inside the request.
      failed = !m_host.SendNewOrder(request, params.route);
    }
  }
  // The shared end of the failures above. The child leaves the parent before the strategy is
  // paused, so whatever reacts to the pause no longer finds it there.
  if (failed) {
    DropFailedChild(parent, child);
    PauseStrategyAfterFailure(parent);
    return nullptr;
  }
  return child;
}

// Sends a further child modelled on an existing one, with the changes laid over it. The existing
// child is neither cancelled nor altered. Empty change fields keep the old order's values.
bool MasterSlaveManager::SendSlaveOrder(SlaveOrder &child, int32_t quantity, const SlaveChangeRequest &change) {
  DotOrder *order = child.GetOrder();
  MasterOrder *parent = child.GetMaster();
  if (!order || !parent || quantity < 1)
    return false;
  // Added in 64 bits and then checked, so a sum past the 32-bit limit is refused instead of
  // wrapping: 300 with -100 added sends 200, and 300 with -300 sends nothing.
  const int64_t total = int64_t{quantity} + change.addedQuantity;
  if (total < 1 || total > std::numeric_limits<int32_t>::max())
    return false;
  NewOrderRequest request;
  FillFromOrder(request, *order);
  // Starts from the items of the child's own order, so those not named in the change carry over;
  // the name is replaced below.
  ItemTokens items(order->GetCustomerExtra());
  request.SetQuantity(static_cast<int32_t>(total));
  if (!change.route.empty())
    request.SetRoute(change.route.substr(0, 11));
  if (!change.peg.empty())
    items.Set("P", change.peg.substr(0, 15));
  if (!change.discretion.empty())
    items.Set("I", change.discretion.substr(0, 15));
  if (!change.maxShow.empty())
    items.Set("M", change.maxShow.substr(0, 7));
  if (!change.timeInForce.empty())
    request.SetTimeInForce(change.timeInForce);
  if (!change.priceText.empty())
    request.SetPriceText(change.priceText.c_str());
  SlaveOrder *next = FileChild(*parent, request, static_cast<int32_t>(total), child.GetStrategyKey());
  next->SetRoute(request.GetRoute());
  const std::string name = next->GetName();
  bool sent = false;
  if (name.size() <= kChildNameWidth) {
    items.Set("Y", name);
    ApplyItems(request, items, order->GetAccount(), m_host.GetStationId());
    request.SetBranch(m_host.GetBranch());
    sent = m_host.SendNewOrder(request, request.GetRoute());
  }
  // The new child is removed and the caller gets false; the strategy is not paused on this path.
  if (!sent)
    DropFailedChild(*parent, next);
  return sent;
}

bool MasterSlaveManager::CancelSlave(SlaveOrder &child) {
  // The leaves are read before the cancel goes out, so the count is what was open at the moment of
  // asking.
  child.AddCancelRequestedQuantity(child.GetLeavesQuantity());
  DotOrder *order = child.GetOrder();
  if (!order)
    return false;
  m_host.CancelOrder(*order);
  // True means the cancel was passed to the host, not that the order is cancelled.
  return true;
}

// Replaces a child's order with a new child for the open quantity at the new price, and returns
// that child, or null when nothing was sent. A price of 0 asks for a market order.
SlaveOrder *MasterSlaveManager::ChangeOrderPrice(SlaveOrder &child, double price) {
  DotOrder *order = child.GetOrder();
  MasterOrder *parent = child.GetMaster();
  if (!order || !parent)
    return nullptr;
  dov::OrderPriceType type;
  const std::string oldText = order->GetPriceText();
  const bool parsed = dov::ParseOrderTypeWords(type, oldText.c_str()) == 0;
  const bool market = parsed && (type.flags & dov::kPriceMkt) != 0;
  // A market order counts as limit 0, the same value that asks for market in the price argument. A
  // text that cannot be parsed also gives 0, but without the market mark, and is refused next.
  const double limit = parsed && !market ? type.limit : 0;
  if (limit == 0 && !market) {
    BugOutLog(1, kManagerSource, __LINE__,
              "MasterSlaveManager::ChangeOrderPrice(%s, %6.2f) but old limit price is zero??", child.GetName().c_str(),
              price);
    return nullptr;
  }
  // Because market is 0 on both sides, this also catches a change from market to market. An order
  // at 10.5 changed to 10.5 ends here too.
  if (price == limit) {
    // The strategy's own box holds it still until the user has read it.
    constexpr const char *kCaption = "Price Change Error";
    constexpr const char *kText = "Price must be different than order price.";
    ParentStrategy *strategy = parent->zget_pStrategy();
    // The host's box is the fallback when there is no strategy or its own box was not shown.
    if (!strategy || !strategy->ShowAlertBox(kCaption, kText))
      m_host.ShowMessage(kCaption, kText);
    BugOutLog(1, kManagerSource, __LINE__,
              "MasterSlaveManager::ChangeOrderPrice(%s, %6.2f) but new price is the same as the old price??",
              child.GetName().c_str(), price);
    return nullptr;
  }
  // Only the open part is replaced: an order of 500 with 200 executed gives a new child of 300. A
  // negative count is raised to 0 and refused with it, so a finished order gets no replacement.
  const long leaves = std::max<long>(order->GetLeavesQuantity(), 0);
  if (leaves < 1 || leaves > std::numeric_limits<int32_t>::max())
    return nullptr;
  NewOrderRequest request;
  FillFromOrder(request, *order);
  ItemTokens items(order->GetCustomerExtra());
  request.SetQuantity(static_cast<int32_t>(leaves));
  const std::string newText = price == 0 ? std::string("MKT") : dov::FormatPriceTrimmed4(price);
  request.SetPriceText(newText.c_str());
  request.SetRoute(order->GetRoute());
  SlaveOrder *next = FileChild(*parent, request, static_cast<int32_t>(leaves), child.GetStrategyKey());
  next->SetRoute(order->GetRoute());
  const std::string name = next->GetName();
  bool sent = false;
  if (name.size() <= kChildNameWidth) {
    items.Set("Y", name);
    ApplyItems(request, items, order->GetAccount(), m_host.GetStationId());
    request.SetBranch(m_host.GetBranch());
    // The replacement names the order it replaces.
    request.SetReplacedOrder(order->GetBranch(), order->GetSequence(), order->GetDateNumber(), market, limit);
    // Both ends of the link are set before the send, so anything that looks at the children while
    // the host is sending already sees which replaces which.
    next->SetReplaces(&child);
    child.SetReplacedBy(next);
    sent = m_host.SendNewOrder(request, request.GetRoute());
  }
  if (!sent) {
    // Both ends are cleared before the new child is dropped; otherwise the old child would keep
    // pointing at a removed one.
    next->SetReplaces(nullptr);
    child.SetReplacedBy(nullptr);
    DropFailedChild(*parent, next);
    return nullptr;
  }
  return next;
}

// --- ParentOrderAccess: the order model reads through the const record.

int32_t MasterSlaveManager::GetExecutedQuantity(const MasterOrder &parent) {
  // The cast takes away const to reach the parent's own getter. The parents this manager creates
  // are not const objects, which is what makes such a call valid in C++; the same holds for the
  // four methods below.
  return const_cast<MasterOrder &>(parent).GetExecutedQuantity();
}
double MasterSlaveManager::GetExecutedValue(const MasterOrder &parent) {
  return const_cast<MasterOrder &>(parent).GetExecutedValue();
}
int32_t MasterSlaveManager::GetCancelledQuantity(const MasterOrder &parent) {
  return const_cast<MasterOrder &>(parent).GetCancelledQuantity();
}
int32_t MasterSlaveManager::GetTotalQuantity(const MasterOrder &parent) {
  return const_cast<MasterOrder &>(parent).GetTotalQuantity();
}
int32_t MasterSlaveManager::GetOpenQuantityIntraday(const MasterOrder &parent) {
  return const_cast<MasterOrder &>(parent).GetOpenQuantityIntraday();
}
OrderData *MasterSlaveManager::GetParentOrderData(const SlaveOrder &child) {
  // Null at any link, a child without a parent or a parent without an order, gives null, so
  // callers must check the result.
  MasterOrder *parent = child.GetMaster();
  DotOrder *order = parent ? parent->GetOrder() : nullptr;
  return order ? order->GetOrderData() : nullptr;
}

} // namespace qel
