/*
 * Gathers the registration of the tool windows in one call, so that whoever builds the table of
 * window kinds need not know the single windows. Each window's own source supplies its registering
 * function, and the table is handed through them one after the other.
 */
#include "app/tools/windows/ToolWindowKinds.h"

#include "app/tools/windows/AllocationImportDialog.h"
#include "app/tools/windows/AllocationManager.h"
#include "app/tools/windows/ArbitrageDetail.h"
#include "app/tools/windows/ArbitrageManager.h"
#include "app/tools/windows/ArbitrageTemplate.h"
#include "app/tools/windows/BasketAnalysis.h"
#include "app/tools/windows/BasketCreateModify.h"
#include "app/tools/windows/BasketNetDeltas.h"
#include "app/tools/windows/BasketOrderBar.h"
#include "app/tools/windows/BasketPL.h"
#include "app/tools/windows/Basket_PL_Select.h"
#include "app/tools/windows/BookOrders.h"
#include "app/tools/windows/ChangeLizt.h"
#include "app/tools/windows/CrossTickets.h"
#include "app/tools/windows/ImportCrossDlg.h"
#include "app/tools/windows/LiztAnalysis.h"
#include "app/tools/windows/LiztCreate.h"
#include "app/tools/windows/QuickBasketOrder.h"
#include "app/tools/windows/StreamingQuoteManager.h"
#include "app/tools/windows/StreamingQuotesDlg.h"

namespace qel {

// A new tool window needs its header above and its call here; without the call this function adds
// no row for it. The VWAP adjust window has a registering function of its own that is not called
// here, since the strategy windows are registered apart.
void RegisterToolWindows(WindowKinds &kinds) {
  RegisterCrossTicketWindows(kinds);
  RegisterImportCrossWindow(kinds);
  RegisterBasketTemplateEditor(kinds);
  RegisterSentBasketsWindow(kinds);
  RegisterBasketAnalysisWindow(kinds);
  RegisterBookOrdersWindow(kinds);
  RegisterQuickBasketOrderWindow(kinds);
  RegisterBasketPLWindow(kinds);
  RegisterBasketOrderBarWindow(kinds);
  RegisterBasketNetDeltasWindow(kinds);
  RegisterArbitrageTemplateWindow(kinds);
  RegisterArbitrageDetailWindow(kinds);
  RegisterAllocationImportWindow(kinds);
  RegisterAllocationManagerWindow(kinds);
  RegisterLiztCreateWindow(kinds);
  RegisterChangeLiztWindow(kinds);
  RegisterLiztAnalysisWindow(kinds);
  RegisterArbitrageManagerWindow(kinds);
  RegisterStreamingQuoteManagerWindow(kinds);
  RegisterStreamingQuotesWindow(kinds);
}

} // namespace qel
