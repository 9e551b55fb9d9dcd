/*
 * Warns about clearing fees on foreign ordinary symbols and lets the trader stop the order. The
 * question depends on a setting that the trader's own answer can switch off for later orders.
 */
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/SendPathSettings.h"
#include "app/orders/transmission/steps/SendSteps.h"

namespace qel {

SendVerdict ForeignOrdinaryStep::Run(SendContext &context) {
  const std::string &symbol = context.request.symbol;
  // The size test guards the two index reads. ABCDF is asked about; ABC-F is not, since its F is a
  // suffix.
  if (symbol.size() != 5 || symbol[4] != 'F' || symbol[3] == '-' || !m_settings.foreignStockInUsdQuery)
    return SendVerdict::kGo;
  OrderEntryDialogs *dialogs = m_links.GetOrderEntryDialogs();
  UserInputResult answer;
  if (dialogs)
    answer = dialogs->RunUserInput(
        "Foreign Stock", "Foreign stock quoted by a USA market maker in USD.  We may need to clear in the local "
                         "market, and these clearing fees can be costly.  Feel free to contact us to verify if this "
                         "may be the case.  Do you wish to continue?");
  // Stored before the answer is examined, so the choice is kept even when this order is declined.
  m_settings.foreignStockInUsdQuery = !answer.dontAskAgain;
  SaveForeignStockInUsdQuery(!answer.dontAskAgain);
  if (!answer.Ok())
    return SendVerdict::kStop;
  context.RefreshAfterBox();
  return SendVerdict::kGo;
}

} // namespace qel
