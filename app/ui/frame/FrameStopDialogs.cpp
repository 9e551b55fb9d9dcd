/*
 * Answers the stop dialogs' questions from the document, the order appliers' destinations and the
 * quote sources. Route names are copied out at each request, so a dialog holds its own list and
 * does not see later changes to the tables.
 */
#include "app/ui/frame/FrameStopDialogs.h"

#include "app/document/BarDoc.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

namespace {

// Works for both route tables because it reads only each entry's key; names come out in the
// table's own iteration order, and an empty table gives an empty list.
template <typename Map> std::vector<std::string> StopRouteNamesOf(const Map &routes) {
  std::vector<std::string> names;
  for (const auto &entry : routes)
    names.push_back(entry.first);
  return names;
}

} // namespace

FrameStopDialogView::FrameStopDialogView(CBarDoc &doc, const FrameDocumentRoles &roles)
    : m_doc(doc), m_appliers(roles.appliers), m_quotes(roles.quotes),
      m_kit(std::make_unique<DocControlKitView>(doc, roles)) {}

FrameStopDialogView::~FrameStopDialogView() = default;

std::vector<std::string> FrameStopDialogView::StockRouteNames() {
  return StopRouteNamesOf(m_appliers.Destinations().StockRoutes());
}

std::vector<std::string> FrameStopDialogView::OptionRouteNames() {
  return StopRouteNamesOf(m_appliers.Destinations().OptionRoutes());
}

bool FrameStopDialogView::CanTradeAccount(const std::string &account) { return m_doc.CanTradeAccount(account); }

Security *FrameStopDialogView::FindOrAddSecurity(const std::string &symbol) {
  Securities *securities = m_quotes.GetSecurities();
  // Null here means there is no securities table to look in.
  return securities ? securities->FindOrAdd(symbol, "StopOrderInput", 0, false) : nullptr;
}

} // namespace qel
