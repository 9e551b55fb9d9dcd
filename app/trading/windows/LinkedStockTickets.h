#pragma once
// The stock order tickets the stock point-and-click windows open linked
// under their key, as the document's link map reaches them: made here,
// owned by the stock window of the key when one is open, prefilled with
// a parent order read by key, and forgotten by the document when they go.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/trading/windows/StockOrderExtended.h"
#include "app/ui/context/CompanionWindows.h"

namespace plat {
class WindowServices;
}

namespace qel {

class CStockPointNClickVector;
class LinkedTicketRelease;
class StockOrderBarParent;
class StockOrderBarView;

class LinkedStockTickets final : public ExtendedTicketCompanions {
public:
  struct Links {
    // The open stock windows (the tickets' owners); null: none.
    std::function<CStockPointNClickVector *()> stockWindows;
    // The document's link map, told when a ticket goes; null: none.
    std::function<LinkedTicketRelease *()> companions;
  };
  LinkedStockTickets(plat::WindowServices &services, StockOrderExtendedRoles roles, StockOrderBarView &parents,
                     Links links);
  // The linked tickets still open close with the station they read.
  ~LinkedStockTickets() override;
  LinkedStockTickets(const LinkedStockTickets &) = delete;
  LinkedStockTickets &operator=(const LinkedStockTickets &) = delete;

  CompanionWindowId CreateTicket(const std::string &linkedId) override;
  bool Prefill(CompanionWindowId ticket, const ExtendedTicketFill &fill) override;
  void DestroyTicket(CompanionWindowId ticket) override;
  void TicketReleased(const std::string &linkedId) override;

  size_t OpenTickets() const { return m_tickets.size(); }
  // The open linked ticket of the window id; null when it has gone.
  CStockOrderExtended *Find(CompanionWindowId ticket) const;

private:
  struct Ticket {
    CStockOrderExtended *window = nullptr;
    // The parent whose children it sends, read by key; null: none.
    std::unique_ptr<StockOrderBarParent> parent;
  };
  void Forget(CStockOrderExtended &window);

  plat::WindowServices &m_services;
  StockOrderExtendedRoles m_roles;
  StockOrderBarView &m_parents;
  Links m_links;
  std::map<CompanionWindowId, Ticket> m_tickets;
};

} // namespace qel
