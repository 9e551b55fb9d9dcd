#include "app/trading/windows/TradingWindowKinds.h"

#include "app/trading/windows/AboutBox.h"
#include "app/trading/windows/TipOfTheDay.h"
#include "app/trading/windows/TransmitOrder.h"
#include "app/trading/windows/WindowManager.h"
#include "libdov/log/BugOut.h"

namespace qel {

void RegisterTradingWindows(WindowKinds &kinds) {
  kinds.Add(
      {.kind = "HotKeyOrder",
       .open = [](WindowContext &context,
                  const WindowRequest &) { return WindowResult{.opened = context.Find<HotKeyOrderWindows>()->Open()}; },
       .needs = NeedsViews<HotKeyOrderWindows>(),
       .notify =
           [](WindowContext &context, WindowNote note, const std::string &) {
             if (note == WindowNote::kStrategyListChanged)
               context.Find<HotKeyOrderWindows>()->FillStrategyList();
           }});
  kinds.Add({.kind = "PrimaryExchange", .open = [](WindowContext &context, const WindowRequest &request) {
               CPrimaryExchangeDlg dialog(context.services);
               dialog.m_symbol = request.argument;
               if (dialog.DoModal(context.owner) != plat::kIdOk)
                 return WindowResult{.opened = true, .code = 0};
               return WindowResult{.opened = true, .code = static_cast<unsigned char>(dialog.m_letter)};
             }});
  kinds.Add({.kind = "TipOfTheDay", .open = [](WindowContext &context, const WindowRequest &) {
               BugOutLog(2, "QEL", __LINE__, "CBarDoc::OnHelpTipOfTheDay");
               // Owned by its window once made; the runner deletes it when it
               // cannot be.
               auto *tip = new CQelTipOfTheDay(context.services, "QEL Tip of the Day");
               tip->SetAutoDelete(true);
               if (!tip->Create(context.owner))
                 return WindowResult{};
               tip->ShowWindow(plat::kSwShowNormal);
               return WindowResult{.opened = true};
             }});
  kinds.Add({.kind = "AboutBox", .open = [](WindowContext &context, const WindowRequest &) {
               CAboutDlg about(context.services);
               return WindowResult{.opened = true, .code = about.DoModal(context.owner)};
             }});
  kinds.Add({.kind = "WindowManager", .open = [](WindowContext &context, const WindowRequest &) {
               CWindowManagerDialog manager(context.services, context.owner);
               return WindowResult{.opened = true, .code = manager.DoModal(context.owner)};
             }});
}

} // namespace qel
