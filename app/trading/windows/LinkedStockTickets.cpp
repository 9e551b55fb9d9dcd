/*
 * Keeps a map from window id to open linked ticket, together with the parent order that ticket
 * reads. CreateTicket adds an entry and installs a destroyed callback, Prefill finds the entry and
 * replaces its parent, and the callback runs Forget, which drops the entry and tells the
 * document's link map. The linked id ties the sides together: it finds the owning stock window and
 * names the ticket on release.
 */
#include "app/trading/windows/LinkedStockTickets.h"

#include "app/trading/windows/StockOrderBar.h"
#include "app/trading/windows/StockOrderExtended.h"
#include "app/trading/windows/StockPointNClick.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {
constexpr const char *kLinkedStockTicketsSource = "LinkedStockTickets";
} // namespace

LinkedStockTickets::LinkedStockTickets(plat::WindowServices &services, StockOrderExtendedRoles roles,
                                       StockOrderBarView &parents, Links links)
    : m_services(services), m_roles(roles), m_parents(parents), m_links(std::move(links)) {}

LinkedStockTickets::~LinkedStockTickets() {
  // Each ticket forgets itself as it goes; the document is not told (it
  // goes before the window areas' views).
  m_links.companions = nullptr;
  while (!m_tickets.empty()) {
    CStockOrderExtended *window = m_tickets.begin()->second.window;
    m_tickets.erase(m_tickets.begin());
    // With the callback cleared, destroying the window does not lead back into Forget while this
    // object is going.
    window->SetOnDestroyed(nullptr);
    window->DestroyWindow();
  }
}

CStockOrderExtended *LinkedStockTickets::Find(CompanionWindowId ticket) const {
  // 0 is what CreateTicket returns on failure, so it stands for no ticket and is not looked up.
  const auto found = ticket == 0 ? m_tickets.end() : m_tickets.find(ticket);
  return found == m_tickets.end() ? nullptr : found->second.window;
}

CompanionWindowId LinkedStockTickets::CreateTicket(const std::string &linkedId) {
  // Both the function and its result may be null. It is asked at each use, so no pointer to the
  // stock windows is kept here.
  CStockPointNClickVector *stockWindows = m_links.stockWindows ? m_links.stockWindows() : nullptr;
  CStockPointNClick *owner = stockWindows ? stockWindows->FindByKey(linkedId) : nullptr;
  // Owned by its window once made; deleted here when the window cannot be.
  auto *window = new CStockOrderExtended(m_services, m_roles);
  window->SetAutoDelete(true);
  if (!window->Create(owner ? owner->GetSafeHwnd() : 0)) {
    BugOutLog(1, kLinkedStockTicketsSource, __LINE__, "linked ticket %s: window creation failed", linkedId.c_str());
    return 0;
  }
  const CompanionWindowId id = window->GetSafeHwnd();
  m_tickets[id].window = window;
  // The callback captures this object, so it must not outlive it; the destructor clears it on
  // windows still open.
  window->SetOnDestroyed([this](CStockOrderExtended &gone) { Forget(gone); });
  window->ShowWindow(plat::kSwShowNormal);
  window->SetLinkedID(linkedId);
  return id;
}

bool LinkedStockTickets::Prefill(CompanionWindowId ticket, const ExtendedTicketFill &fill) {
  const auto found = ticket == 0 ? m_tickets.end() : m_tickets.find(ticket);
  if (found == m_tickets.end())
    return false;
  std::string symbol = fill.symbol;
  std::string account = fill.account;
  std::unique_ptr<StockOrderBarParent> parent;
  StockOrderBarParentFacts facts;
  if (!fill.parentKey.empty()) {
    parent = m_parents.LinkParent(fill.parentKey, facts);
    // Returns before the window or its entry is touched, so the ticket keeps its earlier fill and
    // parent.
    if (!parent) {
      BugOutLog(2, kLinkedStockTicketsSource, __LINE__, "linked ticket: no stock parent order %s; not prefilled",
                fill.parentKey.c_str());
      return false;
    }
    // The fill's own values win; the parent order supplies only what was left blank.
    if (symbol.empty())
      symbol = facts.symbol;
    if (account.empty())
      account = facts.account;
  }
  // The ticket reads its parent until the next fill or its end.
  Ticket &kept = found->second;
  // The window gets the new parent before the move below frees the old one, so it does not go on
  // reading a freed order. Without a parent key it gets null and the old parent is dropped.
  kept.window->Prefill(symbol, account, fill.thirdText, parent.get(), facts);
  kept.parent = std::move(parent);
  return true;
}

void LinkedStockTickets::DestroyTicket(CompanionWindowId ticket) {
  // The entry is not erased here; that is left to the destroyed callback.
  if (CStockOrderExtended *window = Find(ticket))
    window->DestroyWindow();
}

void LinkedStockTickets::TicketReleased(const std::string &linkedId) {
  CStockPointNClickVector *stockWindows = m_links.stockWindows ? m_links.stockWindows() : nullptr;
  if (CStockPointNClick *window = stockWindows ? stockWindows->FindByKey(linkedId) : nullptr)
    window->OnTicketReleased();
}

void LinkedStockTickets::Forget(CStockOrderExtended &window) {
  const std::string linkedId = window.LinkedID();
  // The entry goes before the link map is told, so a Find made during the release no longer sees
  // this ticket.
  std::erase_if(m_tickets, [&window](const auto &entry) { return entry.second.window == &window; });
  LinkedTicketRelease *companions = m_links.companions ? m_links.companions() : nullptr;
  if (companions && !linkedId.empty())
    companions->ReleaseLinkedTicket(linkedId, false);
}

} // namespace qel
