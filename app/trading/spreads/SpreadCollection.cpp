/*
 * Builds spreads from two sources, the router's spread messages and the leg orders, and keeps them
 * in one map under station and group joined by "_". Either source may come first: both reach the
 * spread through FindOrMake, so the later one adds to what the earlier one left. A message
 * overwrites the terms it carries, while a leg order fills branch and customer only where its side
 * has no branch yet. Insert also notes the group ids of the host's own station, which MakeSpreadID
 * shares, so that an id in use is not given out again.
 */
#include "app/trading/spreads/SpreadCollection.h"

#include <algorithm>

#include "app/foundation/LetterCodes.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/orders/DotOrder.h"
#include "app/trading/spreads/SpreadHost.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

constexpr const char *kSource = "SpreadCollection";
// The largest spread quantity: the station's largest order quantity.
constexpr int32_t kMaxSpreadQuantity = 999999999;

// A text that may come back inside a "<Spread" element (the cancel): no
// quote, angle bracket or ampersand, printable bytes only.
bool FitsElement(const std::string &text) {
  // The character rule is the same as the one Spread::BuildCancelMessage applies, so the two have
  // to change together. An empty text passes.
  return text.size() <= SpreadCollection::kMaxIdText && std::none_of(text.begin(), text.end(), [](char c) {
           const auto byte = static_cast<unsigned char>(c);
           return c == '"' || c == '<' || c == '>' || c == '&' || byte < 1 || byte > 126;
         });
}

bool EqualsIgnoringCase(const std::string &a, const char *b) {
  const std::string_view other(b);
  // The sizes are compared first because std::equal reads as many characters from the second text
  // as the first one has.
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void Refuse(std::string_view text, const std::string &why) {
  // The view need not end in a zero byte, which "%s" relies on, hence the copy; the log line takes
  // at most 200 characters of it.
  BugOutLog(1, kSource, __LINE__, "SpreadCollection::OnSpreadMessage() refused (%s): %.200s", why.c_str(),
            std::string(text).c_str());
}

} // namespace

SpreadCollection::SpreadCollection(SpreadHost &host) : m_host(host) {}

SpreadCollection::~SpreadCollection() = default;

// Returns 0 once the message is applied and -1 when it is not a spread message or is refused. The
// work is in two halves: everything up to the quantity only reads and checks, and everything from
// FindOrMake on changes state.
int SpreadCollection::OnSpreadMessage(std::string_view text, const dov::RouterMessageHeader &header) {
  // Spares other messages the parse and keeps them out of the refusal log.
  if (text.find("Spread") == std::string_view::npos)
    return -1;
  const std::unique_ptr<dov::XmlElement> element = dov::XmlElement::Parse(text);
  if (!element || !EqualsIgnoringCase(element->GetName(), "Spread")) {
    Refuse(text, "not a spread element");
    return -1;
  }
  auto attribute = [&element](const char *name) { return element->GetAttribute(name); };
  const std::string *type = attribute("MTy");
  const std::string *branch = attribute("Brn");
  const std::string *station = attribute("Sta");
  const std::string *group = attribute("Grp");
  // Station and group make up the key, so without them there is no spread to look for.
  if (!type || !branch || !station || !group || type->empty() || branch->empty() || station->empty() ||
      group->empty()) {
    Refuse(text, "MTy, Brn, Sta or Grp missing");
    return -1;
  }
  // Only the first letter is tested here, so longer types such as "XR" pass and are told apart
  // further down.
  if ((*type)[0] != 'N' && (*type)[0] != 'X') {
    Refuse(text, "message type " + *type);
    return -1;
  }
  // Every text is checked before anything changes: a refused message leaves
  // the spread as it was.
  for (const char *name : {"Brn", "Sta", "Grp", "Cus", "XBrn", "XCus", "Prc", "Tif", "XTy", "Aon"}) {
    const std::string *value = attribute(name);
    // An absent attribute is no error: its field keeps the value it has.
    if (value && !FitsElement(*value)) {
      Refuse(text, std::string(name) + " too long or holding a character a spread element cannot carry");
      return -1;
    }
  }
  // Stays unset when Qty is absent or empty, which keeps the spread's quantity, while a Qty of "0"
  // does set it to 0.
  std::optional<int32_t> quantity;
  if (const std::string *qty = attribute("Qty"); qty && !qty->empty()) {
    const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(*qty, "spread quantity", 0, kMaxSpreadQuantity);
    if (!read) {
      Refuse(text, read.error().Describe());
      return -1;
    }
    quantity = *read;
  }

  // Comes after the last check, so a refused message cannot leave an empty new spread in the map.
  Spread &spread = FindOrMake(*station, *group);
  spread.m_branch = *branch;
  spread.m_group = *group;
  spread.m_station = *station;
  // An attribute that is present but empty clears the field; only an absent one leaves it alone.
  auto store = [&attribute](const char *name, std::string &field) {
    if (const std::string *value = attribute(name))
      field = *value;
  };
  store("Cus", spread.m_customer);
  store("XBrn", spread.m_contraBranch);
  store("XCus", spread.m_contraCustomer);
  store("Prc", spread.m_priceText);
  store("Tif", spread.m_timeInForce);
  store("XTy", spread.m_crossType);
  if (quantity)
    spread.m_quantity = *quantity;
  // Any value not starting with 'Y', the empty one included, turns the flag off.
  if (const std::string *aon = attribute("Aon"))
    spread.m_allOrNone = !aon->empty() && (*aon)[0] == 'Y';
  // A header with month 0 carries no date, and the spread keeps the one it has.
  if (header.month != 0) {
    spread.SetDay(header.day);
    spread.SetMonth(header.month);
    spread.SetYear(header.year);
  }
  // A message the host returns no reference for still updates the terms but adds no entry.
  if (const std::optional<RouterMessageRef> stored = m_host.TraceRouterMessage(text, header))
    spread.AddAttachedEntry(&*stored);
  // With the pending quantities cleared, CancelLegs can take these legs up again.
  if (*type == "XR")
    spread.ClearPendingCancels();
  BugOutLog(4, kSource, __LINE__, "SpreadCollection::OnSpreadMessage() %s %s", type->c_str(), spread.GetKey().c_str());
  return 0;
}

Spread &SpreadCollection::FindOrMake(const std::string &station, const std::string &group) {
  const std::string key = MakeSpreadKey(station, group);
  if (Spread *found = FindByKey(key))
    return *found;
  // The key goes in with the new spread, from which Insert can fill in station and group.
  return *Insert(std::make_unique<Spread>(m_host, key));
}

Spread *SpreadCollection::FileLegOrder(DotOrder &order) {
  const std::string &group = order.GetExtraItemG();
  // Orders outside a spread end here without a log line. 'B' is also the letter MakeSpreadID asks
  // for.
  if (group.empty() || group[0] != 'B')
    return nullptr;
  const std::string &station = order.GetStationID();
  // Both texts become part of the key and of the cancel element, so they must pass the same check
  // as those from a message.
  if (station.empty() || !FitsElement(station) || !FitsElement(group)) {
    BugOutLog(1, kSource, __LINE__,
              "SpreadCollection::AddLegOrder() order %s: station '%.80s' or group '%.80s' "
              "cannot name a spread",
              order.GetOrderKey().c_str(), station.c_str(), group.c_str());
    return nullptr;
  }
  Spread &spread = FindOrMake(station, group);

  // Item "SC" tells the leg's side in a cross: "1x" the spread's side, "2x"
  // the contra side, two other characters neither; anything else side 1.
  const std::string side = FindTokenValue("SC", order.GetCustomerExtra().c_str());
  const bool firstSide = side.size() != 2 || side[0] == '1';
  const bool contraSide = side.size() == 2 && side[0] == '2';
  bool taken = false;
  // An empty branch marks a side nobody has filled. Once a message or an earlier leg has set it,
  // later legs leave branch and customer alone.
  if (firstSide && spread.m_branch.empty()) {
    spread.m_branch = order.GetBranch();
    spread.m_customer = order.GetAccount();
    taken = true;
  } else if (contraSide && spread.m_contraBranch.empty()) {
    spread.m_contraBranch = order.GetBranch();
    spread.m_contraCustomer = order.GetAccount();
    taken = true;
  }
  if (taken) {
    // Still empty when the key held more than one "_" and Insert could not split it.
    if (spread.m_group.empty())
      spread.m_group = group;
    if (spread.m_station.empty())
      spread.m_station = station;
    if (spread.m_timeInForce.empty())
      spread.m_timeInForce = order.GetTimeInForce();
    spread.m_allOrNone = order.IsAllOrNone();
  }
  // Set on each call, so the leg filed last decides the route.
  spread.m_route = order.GetRoute();
  // Before AddLeg this can only draw on legs filed earlier; for a spread without any it finds
  // nothing, hence the second try below.
  if (spread.m_underlying.empty())
    spread.UpdateUnderlyingSymbol();
  spread.AddLeg(order);
  // The leg itself may have named the underlying.
  if (spread.m_underlying.empty())
    spread.UpdateUnderlyingSymbol();
  return &spread;
}

Spread *SpreadCollection::Find(const std::string &station, const std::string &group) {
  if (station.empty() || group.empty())
    return nullptr;
  return FindByKey(MakeSpreadKey(station, group));
}

Spread *SpreadCollection::FindByKey(const std::string &key) {
  const auto found = m_spreads.find(key);
  // The map keeps ownership; callers only borrow the pointer.
  return found == m_spreads.end() ? nullptr : found->second.get();
}

Spread *SpreadCollection::Insert(std::unique_ptr<Spread> spread) {
  if (!spread)
    return nullptr;
  // A copy, because the spread is handed over to the map below while the key is still in use.
  const std::string key = spread->GetKey();
  const size_t cut = key.find('_');
  // Splits only a key with exactly one "_": "ABC_B12" gives station "ABC" and group "B12". With a
  // second one the border is unclear, and both fields stay as they are.
  if (cut != std::string::npos && key.find('_', cut + 1) == std::string::npos) {
    if (spread->m_station.empty())
      spread->m_station = key.substr(0, cut);
    if (spread->m_group.empty())
      spread->m_group = key.substr(cut + 1);
  }
  // Has to follow the split above, which may be what supplies the station and group compared here.
  if (!spread->m_station.empty() && spread->m_station == m_host.GetStationId() && !spread->m_group.empty())
    m_ownGroupIds.insert(spread->m_group);
  // If the key is already taken, emplace leaves the filed spread in place and the new one is not
  // added; the pointer returned is then the older spread's.
  const auto [at, added] = m_spreads.emplace(key, std::move(spread));
  return at->second.get();
}

std::string SpreadCollection::MakeSpreadID() {
  // The callback turns down candidates that are already among the station's own group ids.
  std::string id = NextDailyLetterId(
      kSpreadIdSection, 'B', [this](const std::string &candidate) { return IsOwnGroupId(candidate); },
      "SpreadCollection::MakeSpreadID", kFourLetterDailyIds);
  // Noted at once, before any spread exists under the id, so that a second call does not offer it
  // again. An empty id is returned but not noted.
  if (!id.empty())
    m_ownGroupIds.insert(id);
  return id;
}

std::optional<SpreadFacts> SpreadCollection::FindSpread(const std::string &, const std::string &groupStation,
                                                        const std::string &groupId) {
  // The lookup uses group station and group id alone; the first argument plays no part.
  Spread *spread = Find(groupStation, groupId);
  if (!spread)
    return std::nullopt;
  // The symbol may be missing because no leg resolved earlier; it can still be empty after this
  // try.
  if (spread->GetSymbol().empty())
    spread->UpdateUnderlyingSymbol();
  return SpreadFacts{.key = spread->GetKey(),
                     .symbol = spread->GetSymbol(),
                     .destination = spread->GetRoute(),
                     .branch = spread->GetBranch(),
                     .station = spread->Station(),
                     .groupId = spread->Group()};
}

std::string SpreadCollection::BuildCancelMessage(const std::string &key) {
  Spread *spread = FindByKey(key);
  // Empty both for an unknown key and for a spread that cannot build its element, so a caller
  // cannot tell the two apart.
  return spread ? spread->BuildCancelMessage() : std::string();
}

void SpreadCollection::CancelLegs(const std::string &key) {
  // An unknown key does nothing and is not reported.
  if (Spread *spread = FindByKey(key))
    spread->CancelLegs();
}

} // namespace qel
