#pragma once
// One imported row as the order that leaves: the request filled from the
// row, the dialog's time in force and branch for rows without their own,
// the Located and Driver choices, and the import's marker.
#include <string>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/trading/fx/OrderImportRows.h"

namespace qel {

struct ImportSendChoices {
  std::string tif{};    // the dialog's time in force (an order word)
  std::string branch{}; // the dialog's branch
  bool located = false;
  bool driver = false;
};

struct ImportSendIdentity {
  std::string trader{};
  std::string firm{}; // the deliver-to code of customers without one
};

// The customer's record as the request reads it.
struct ImportSendCustomer {
  char typeLetter = 'A';
  std::string deliverTo{};
  bool selfLocate = false;
};

// The request of one row; `destination` is the row's resolved route, which
// decides the Driver letter.
void FillImportOrderRequest(const ImportOrderRow &row, const ImportSendChoices &choices,
                            const ImportSendIdentity &identity, const ImportSendCustomer &customer,
                            const std::string &destination, NewOrderRequest &request);
// The send path's arguments of an imported order: the route as read, no
// rate-window count, both checks, the information source and time.
NewOrderArgs ImportOrderArgs(const ImportOrderRow &row);

} // namespace qel
