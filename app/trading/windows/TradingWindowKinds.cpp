/*
 * Fills the registry of window kinds with order entry's rows: each holds the function that opens
 * its window and, where that function works over a view, the view it needs. An open function takes
 * the context (services, owner, views) and the caller's record, and answers whether a window
 * opened, with a code or a choice where there is one. Modal dialogs live on the stack and are read
 * after DoModal; the tip and the reject pop-up are made on the heap and set to delete themselves.
 * The reject pop-up is also remembered between openings, in a slot its row's function holds.
 */
#include "app/trading/windows/TradingWindowKinds.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "app/foundation/SettingsTable.h"
#include "app/trading/windows/AboutBox.h"
#include "app/trading/windows/CancelDialogs.h"
#include "app/trading/windows/RejectPriceDialogs.h"
#include "app/trading/windows/TipOfTheDay.h"
#include "app/trading/windows/TransmitOrder.h"
#include "app/trading/windows/WindowManager.h"
#include "app/ui/context/OrderDialogRequests.h"
#include "libdov/log/BugOut.h"

namespace qel {
namespace {

// The one reject pop-up the station keeps: a newer reject replaces it, and
// it goes with the registry that opened it.
class RejectPopupSlot {
public:
  RejectPopupSlot() = default;
  // Not copyable, since two slots holding the same pointer would both destroy the pop-up.
  RejectPopupSlot(const RejectPopupSlot &) = delete;
  RejectPopupSlot &operator=(const RejectPopupSlot &) = delete;
  ~RejectPopupSlot() { Destroy(); }
  void Destroy() {
    // The pointer is cleared before the window is destroyed. The destroy callback then finds the
    // slot already empty, and nothing reaches the dying pop-up through it.
    if (CRejectWithLocate *popup = std::exchange(m_popup, nullptr))
      popup->DestroyWindow();
  }
  // Closes the previous pop-up first, even when the new one then cannot be made. The view is used
  // without a null test, so the context must offer a RejectLocateView; the row registered below
  // names it as a need.
  WindowAnswer<> Show(WindowContext &context, const RejectWithLocateArgs &args) {
    Destroy();
    auto *popup =
        new CRejectWithLocate(context.services, *context.Find<RejectLocateView>(), args.text, args.title, args.button);
    popup->SetAutoDelete(true);
    // The user may close the pop-up at any time, and it deletes itself, so the slot has to forget
    // it or a later Destroy would use a dead pointer. The comparison keeps a pop-up that is no
    // longer the remembered one from clearing its successor.
    popup->SetOnDestroyed([this, popup] {
      if (m_popup == popup)
        m_popup = nullptr;
    });
    // On the desktop: the pop-up outlives no window of the station's.
    if (!popup->Create(0))
      return {};
    // Remembered only once the window exists; a failed Create leaves the slot empty.
    m_popup = popup;
    popup->m_strSymbol = args.symbol;
    popup->m_strAccount = args.account;
    popup->m_nQuantity = args.quantity;
    popup->ShowWindow(plat::kSwShowNormal);
    return {.opened = true};
  }

private:
  CRejectWithLocate *m_popup = nullptr;
};

// The cancel windows' check box starts as the basket sends' own
// confirmation setting.
constexpr NumberSettingRow kCancelConfirmEachRow = NumberRow(
    "Basket", "ConfirmOrderTransmit", "0", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());

// Opened is true even when nothing was chosen, and the code alone does not tell: OK with no basket
// picked gives kIdOk with a default choice. Callers should go by the output. Any nonzero setting
// starts the check box ticked, and the box's final state comes back as askFirst.
WindowAnswer<CancelBasketChoice> RunCancelBasket(WindowContext &context) {
  CCancelBasket dialog(context.services, *context.Find<BasketChooserView>(), ReadSetting(kCancelConfirmEachRow) != 0);
  const int code = dialog.DoModal(context.owner);
  if (code != plat::kIdOk || !dialog.m_pBasket)
    return {.opened = true, .code = code, .output = CancelBasketChoice{}};
  return {.opened = true,
          .code = code,
          .output = CancelBasketChoice{.ok = true,
                                       .branch = dialog.m_pBasket->branch,
                                       .station = dialog.m_pBasket->station,
                                       .basketId = dialog.m_pBasket->basketId,
                                       .askFirst = dialog.m_bConfirmEach != 0}};
}

WindowAnswer<CancelListChoice> RunCancelLizt(WindowContext &context, const CancelLiztRequest &open) {
  // The caller's current list, if there is one, is passed to the dialog as its starting choice;
  // without one the dialog gets nullopt.
  std::optional<LiztListing> chosen;
  if (open.current)
    chosen = LiztListing{.branch = open.current->branch,
                         .station = open.current->station,
                         .listId = open.current->listId,
                         .listDate = 0};
  CCancelLizt dialog(context.services, *context.Find<LiztChooserView>(), ReadSetting(kCancelConfirmEachRow) != 0,
                     chosen);
  const int code = dialog.DoModal(context.owner);
  // As with baskets, OK without a picked list returns a default choice beside the dialog's code.
  if (code != plat::kIdOk || !dialog.m_pLizt)
    return {.opened = true, .code = code, .output = CancelListChoice{}};
  return {.opened = true,
          .code = code,
          .output = CancelListChoice{.ok = true,
                                     .branch = dialog.m_pLizt->branch,
                                     .station = dialog.m_pLizt->station,
                                     .listId = dialog.m_pLizt->listId,
                                     .askFirst = dialog.m_bConfirmEach != 0}};
}

} // namespace

void RegisterTradingWindows(WindowKinds &kinds) {
  kinds.Add(kHotKeyOrderKind, {.open =
                                   [](WindowContext &context, const NoWindowRecord &) {
                                     return WindowAnswer<>{.opened = context.Find<HotKeyOrderWindows>()->Open()};
                                   },
                               .needs = NeedsViews<HotKeyOrderWindows>(),
                               .notify =
                                   [](WindowContext &context, WindowNote note, const std::string &) {
                                     // Other notes are ignored. The view is used unchecked here as
                                     // well as in the open function, so it must be present for
                                     // both.
                                     if (note == WindowNote::kStrategyListChanged)
                                       context.Find<HotKeyOrderWindows>()->FillStrategyList();
                                   }});
  kinds.Add(kPrimaryExchangeKind, {.open = [](WindowContext &context, const std::string &symbol) {
              CPrimaryExchangeDlg dialog(context.services);
              dialog.m_symbol = symbol;
              // The answer travels in the code: 0 when the question was not confirmed, otherwise
              // the exchange letter's character value, so 'N' comes back as 78. The cast through
              // unsigned char keeps that value from being negative.
              if (dialog.DoModal(context.owner) != plat::kIdOk)
                return WindowAnswer<>{.opened = true, .code = 0};
              return WindowAnswer<>{.opened = true, .code = static_cast<unsigned char>(dialog.m_letter)};
            }});
  kinds.Add(kTipOfTheDayKind, {.open = [](WindowContext &context, const NoWindowRecord &) {
              BugOutLog(2, "QEL", __LINE__, "CBarDoc::OnHelpTipOfTheDay");
              // Owned by its window once made; the runner deletes it when it
              // cannot be.
              auto *tip = new CQelTipOfTheDay(context.services, "QEL Tip of the Day");
              tip->SetAutoDelete(true);
              if (!tip->Create(context.owner))
                return WindowAnswer<>{};
              tip->ShowWindow(plat::kSwShowNormal);
              return WindowAnswer<>{.opened = true};
            }});
  kinds.Add(kAboutBoxKind, {.open = [](WindowContext &context, const NoWindowRecord &) {
              CAboutDlg about(context.services);
              return WindowAnswer<>{.opened = true, .code = about.DoModal(context.owner)};
            }});
  // The slot cannot be copied, so the function holds it through a shared pointer. Copies of the
  // function then share one slot, and with it the single pop-up.
  kinds.Add(kRejectWithLocateKind, {.open = [slot = std::make_shared<RejectPopupSlot>()](
                                                WindowContext &context,
                                                const RejectWithLocateArgs &args) { return slot->Show(context, args); },
                                    .needs = NeedsViews<RejectLocateView>()});
  kinds.Add(kCancelBasketKind,
            {.open = [](WindowContext &context, const NoWindowRecord &) { return RunCancelBasket(context); },
             .needs = NeedsViews<BasketChooserView>()});
  // RunCancelLizt already has the shape of an open function and is registered directly;
  // RunCancelBasket takes no record, so its row wraps it.
  kinds.Add(kCancelLiztKind, {.open = RunCancelLizt, .needs = NeedsViews<LiztChooserView>()});
  kinds.Add(kWindowManagerKind, {.open = [](WindowContext &context, const NoWindowRecord &) {
              CWindowManagerDialog manager(context.services, context.owner);
              return WindowAnswer<>{.opened = true, .code = manager.DoModal(context.owner)};
            }});
}

} // namespace qel
