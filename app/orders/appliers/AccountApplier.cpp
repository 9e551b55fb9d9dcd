// Account attributes and easy-to-borrow quantities from the router.
#include <cstdlib>

#include "app/orders/DotOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderHost.h"
#include "app/orders/ParentOrderAccess.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

const char *const kAccountApplierSource = "app\\document\\AccountApplier";

} // namespace

// Adds up quantity less cancelled over the short orders, so executed shares stay in the sum: an
// order for 500 with 200 cancelled adds 300, however many of them were filled. A child whose
// parent is also in the list is left out, so that the same shares do not count twice.
int32_t EasyToBorrowData::QuantitySent() const {
  int32_t sent = 0;
  for (DotOrder *order : orders) {
    if (order->HasSlaveOrder() && order->GetSlaveOrder()) {
      OrderHost *host = order->GetOrderData() ? order->GetOrderData()->host : nullptr;
      ParentOrderAccess *access = host ? host->GetParentOrderAccess() : nullptr;
      // Any missing link on the way to the parent gives null here, and the child is then counted
      // like an ordinary order.
      const OrderData *parent = access ? access->GetParentOrderData(*order->GetSlaveOrder()) : nullptr;
      bool parentListed = false;
      for (DotOrder *other : orders)
        parentListed |= parent && other != order && other->GetOrderData() == parent;
      if (parentListed) {
        BugOutLog(1, kAccountApplierSource, __LINE__,
                  "EasyToBorrowData::QuantitySent: (%s) Found master, not counting slave(%s)", symbol.c_str(),
                  order->GetOrderKey().c_str());
        continue;
      }
    }
    if (order->GetSide().find("SSHRT") != std::string::npos) {
      const int32_t open = order->GetQuantity() - order->GetCancelledQuantity();
      if (open >= 1)
        sent += open;
    } else {
      BugOutLog(1, kAccountApplierSource, __LINE__, "EasyToBorrowData::QuantitySent: (%s) Found non-short order (%s)",
                symbol.c_str(), order->GetOrderKey().c_str());
    }
  }
  return sent;
}

void OrderAppliers::OnLocalCustomersMessage(std::string_view text) {
  const auto element = dov::XmlElement::Parse(text);
  if (!element || element->GetName() != "LCL_Custs")
    return;
  for (const auto &child : element->GetChildren()) {
    const std::string *account = child->GetAttribute("Acct");
    if (!account || account->empty())
      continue;
    if (CustomerRecord *record = FindOrAddKtwCustomer(*account))
      OnAccountAttributesMessage(*record, *child);
    // Stands outside the record check, so a house desk branch lists the account even when no
    // record came back.
    if (m_links.m_customerLists && m_links.m_customerLists->IsHouseDeskBranch())
      m_links.m_customerLists->AddCustomerToLists(*account, true);
  }
}

// The hook for the kind of message goes first, and a negative answer from it ends the work. Legs
// are applied for spreads and crosses alike; only a spread goes on to the cancel-reject notice.
void OrderAppliers::OnSpreadOrCrossMessage(bool spread, std::string_view text, const dov::RouterMessageHeader &header) {
  const auto &own = spread ? m_links.m_groups.spreadMessage : m_links.m_groups.crossMessage;
  if (own && own(text, header) < 0)
    return;
  const auto element = dov::XmlElement::Parse(text);
  if (!element)
    return;
  // One DOVFIX child is enough for all children of Legs to be written back to text and parsed as
  // messages of their own.
  if (const dov::XmlElement *legs = element->FindNthChild("Legs", 0); legs && legs->HasChild("DOVFIX")) {
    for (const auto &leg : legs->GetChildren())
      ParseDovFix(leg->ToString(), header, 0);
    // The view need not end in a NUL, so its length is passed with it.
    BugOutLog(2, kAccountApplierSource, __LINE__, "CBarDoc::OnData2%.*s", static_cast<int>(text.size()), text.data());
  }
  if (!spread)
    return;
  auto attribute = [&](const char *name) {
    const std::string *value = element->GetAttribute(name);
    return value ? *value : std::string();
  };
  const std::string *customer = element->GetAttribute("Cus");
  if (attribute("MTy") != "XR" || !customer)
    return;
  if (m_settings.showRejPopUp && IsRecentMessage(&header, 5) && m_links.m_hooks.accounts.IsKnownAccount(*customer))
    Box(std::string(text), "Error - Cancel Reject!");
  const std::string reason = attribute("Txt");
  // Txt "Late" with Grp "G1" and no Sta gives "SPREAD - Late G1 ", trailing blank included.
  std::string notice = "SPREAD - " + (reason.empty() ? std::string("Cancel Reject") : reason);
  if (const std::string group = attribute("Grp"); !group.empty())
    notice += " " + group + " ";
  if (const std::string state = attribute("Sta"); !state.empty())
    notice += " " + state + " ";
  PostNotice({.header = &header, .message = std::string(text), .noticeText = notice, .account = *customer});
}

// Rewrites the record's attributes from the message alone: a missing attribute puts its field back
// to the fallback instead of keeping the earlier value.
void OrderAppliers::OnAccountAttributesMessage(CustomerRecord &record, const dov::XmlElement &element) {
  // The fallback serves an absent attribute only; one that is present but empty is stored as
  // empty.
  auto text = [&](const char *name, const char *fallback) {
    const std::string *value = element.GetAttribute(name);
    return value ? *value : std::string(fallback);
  };
  // Only a leading capital Y counts: "Yes" is true, "y" and an empty value are false.
  auto flag = [&](const char *name) {
    const std::string value = text(name, "");
    return !value.empty() && value[0] == 'Y';
  };
  // An empty letter attribute counts as absent: a NUL capacity or delivery
  // letter would go out inside the account's order messages.
  auto letter = [&](const char *name, char fallback) {
    const std::string value = text(name, "");
    return value.empty() ? fallback : value[0];
  };
  record.clearingFirm = text("Firm", "DOV");
  record.mmCode = text("MM", "C");
  record.ccCode = text("CC", "A");
  record.capacity = letter("Rule80a", 'A');
  record.reqPos = flag("ReqPos");
  record.inHouse = flag("InH");
  record.riskAnalysis = true;
  record.simBs = flag("SimBS");
  record.selfLocate = flag("SelfLoc");
  record.noShorts = flag("NoShorts");
  record.cashAccount = flag("CashAcct");
  record.options = flag("Options");
  record.delivery = letter("Deliv", 'I');
  record.owner = text("Owner", "");
  record.ib = text("IB", "");
  // Erases as well as inserts, so an account whose code changes leaves the sets it no longer
  // belongs to.
  auto member = [&](std::set<std::string> &set, bool in) {
    if (in)
      set.insert(record.account);
    else
      set.erase(record.account);
  };
  member(m_accounts.m_maAccounts, record.mmCode == "MA");
  // An MA account belongs to both sets; if its code turns to MN, it leaves the MA set and stays in
  // this one.
  member(m_accounts.m_mnAccounts, record.mmCode == "MN" || record.mmCode == "MA");
  member(m_accounts.m_onAccounts, record.mmCode == "ON");
}

void OrderAppliers::OnEasyToBorrowMessage(std::string_view text, const dov::RouterMessageHeader &header) {
  const auto element = dov::XmlElement::Parse(text);
  if (!element || element->GetName() != "EASYTOBORROWCTRL")
    return;
  const std::string *symbol = element->GetAttribute("SYM");
  const std::string *quantity = element->GetAttribute("QTY");
  if (!symbol || !quantity)
    return;
  // Each source's count is a 32-bit quantity; a negative or wider one is
  // refused and the symbol keeps what it had.
  const dov::NumberOr<int32_t> read = dov::ReadQuantity32(*quantity, "EASYTOBORROWCTRL QTY");
  if (!read) {
    BugOutLog(1, kAccountApplierSource, __LINE__, "CBarDoc::OnEasyToBorrowMessage() %s for %s from %s",
              read.error().Describe().c_str(), symbol->c_str(), header.queue_name.c_str());
    return;
  }
  // Reached only once the count has been read, so a refused message creates no entry for a new
  // symbol.
  EasyToBorrowData &data = m_tables.m_easyToBorrow[*symbol];
  data.symbol = *symbol;
  // One count is kept for each queue, and a newer one replaces it: 1000 from A, 500 from B, then
  // 200 from A make a total of 700, not 1700.
  data.quantities[header.queue_name] = *read;
  // The sum of 32-bit sources is kept in 64 bits: it cannot wrap there.
  int64_t total = 0;
  for (const auto &[source, value] : data.quantities)
    total += value;
  data.total = total;
}

} // namespace qel
