#include "app/orders/OrderHost.h"

#include "app/foundation/DocAccess.h"
#include "app/foundation/FoundationHost.h"

namespace qel {

// The document accessor is the one link to the document; the document is
// both hosts, so the order host is the same object seen from this area.
OrderHost *GetOrderHost() { return dynamic_cast<OrderHost *>(GetDocHost()); }

OrderHost *GetActiveOrderHost() { return dynamic_cast<OrderHost *>(GetActiveDocHost()); }

} // namespace qel
