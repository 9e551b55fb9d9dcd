// The started program's windows that the document asks its window port for
// by type: each one the document's commands open runs its dialog over the
// main window and answers as the user who closes it. The table check over
// every port is ProgramWiringOnPeers_test.cpp's.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/CancelGroupCommands.h"
#include "app/document/commands/ImportSpreadsCommand.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/commands/OptionExercise.h"
#include "app/document/commands/PairCommands.h"
#include "app/document/commands/StreetFills.h"
#include "app/orders/transmission/HotKeyOrderChoices.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/baskets/StreamingQuoteManager.h"
#include "app/tools/strategy/StrategiesModule.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/windows/StatusPanes.h"
#include "tests/ProgramOnPeers.h"

namespace testkit {
namespace {

using namespace qel;
using T = ProgramWiringOnPeers;

// The window of the port's type, run once: it ran the dialog of the title.
template <class Window> PortProbe RunsDialog(const std::string &title, std::function<void(Window &)> run) {
  return [title, run](T &t) {
    auto *window = t.PortView<Window>();
    if (!window)
      return Answer(false, "no window");
    return Ran(DialogsOf(t, [&] { run(*window); }), title);
  };
}

PortProbes DialogWindowProbes() {
  return {
      {"DocumentWindows as CancelSpreadWindow",
       RunsDialog<CancelSpreadWindow>("Cancel A Spread", [](CancelSpreadWindow &w) { w.RunCancelSpreadOrder(); })},
      {"DocumentWindows as ImportOptionSpreadsWindow",
       RunsDialog<ImportOptionSpreadsWindow>("Import Option Spreads from Excel",
                                             [](ImportOptionSpreadsWindow &w) { w.RunImportOptionSpreads(); })},
      {"DocumentWindows as LiztChangeCustWindow",
       RunsDialog<LiztChangeCustWindow>("Change Customer for List",
                                        [](LiztChangeCustWindow &w) { w.RunLiztChangeCust(std::nullopt); })},
      {"DocumentWindows as LiztManagerWindow",
       RunsDialog<LiztManagerWindow>("List Manager", [](LiztManagerWindow &w) { w.RunLiztManager(); })},
      {"DocumentWindows as BasketManagerWindow",
       RunsDialog<BasketManagerWindow>("Basket Manager", [](BasketManagerWindow &w) { w.RunBasketManager(); })},
      {"DocumentWindows as ArbChangeCustWindow",
       RunsDialog<ArbChangeCustWindow>("Change Customer for Pair",
                                       [](ArbChangeCustWindow &w) { w.RunArbChangeCust(); })},
      {"DocumentWindows as OptionExerciseWindow",
       RunsDialog<OptionExerciseWindow>("Option Exercise",
                                        [](OptionExerciseWindow &w) { w.RunOptionExercise("ACC1", "IBM", 5); })},
      // The fill ticket of an order of the day, as the street-fill command
      // fills it.
      {"DocumentWindows as StreetFillWindow",
       [](T &t) {
         auto *window = t.PortView<StreetFillWindow>();
         DotOrder *order = window ? Book(t, {.symbol = "WSTF", .extra = ""}) : nullptr;
         if (!order)
           return Answer(false, "no window or no order");
         StreetFillTicket ticket = StreetFills::Prefill(*order);
         ticket.orders = {order};
         return Ran(DialogsOf(t, [&] { window->RunFillOrderOnTheStreet(ticket); }), "Fill Order on the Street");
       }},
      // The status bar shows the logon branch and queue and the blotter's
      // count.
      {"DocumentWindows as MainWindowView",
       [](T &t) {
         auto *window = t.PortView<MainWindowView>();
         if (!window)
           return Answer(false, "no window");
         window->UpdateStatusPanes();
         CStatusPanes &panes = t.m_app->Frame()->Panes();
         const std::string branch = panes.Shown(kPaneBranch).text;
         const std::string shown = panes.Shown(kPaneShown).text;
         return Answer(branch == "BQZ (ORDERS)" && shown.starts_with("Orders Shown: "), branch + "; " + shown);
       }},
      // A basket template the trader keeps opens its streaming quotes
      // window.
      {"DocumentWindows kind StreamingQuote",
       [](T &t) {
         std::ofstream(t.m_env.File("WIRE.BSK"), std::ios::binary)
             << "Description=Wire\r\nCUSTOMER=ACC1\r\nUNDERLYING=NDX\r\nBASKETTYPE=CapWeighted\r\n100 IBM\r\n";
         auto *source = t.m_doc->Modules().Find<BasketEngineSource>();
         DocumentBaskets *engine = source ? source->Engine() : nullptr;
         BasketTemplateStore *templates = engine ? engine->Templates() : nullptr;
         std::shared_ptr<BasketTemplate> wire;
         if (templates && templates->LoadAll(t.m_env.path() + "/") > 0)
           wire = templates->Find("WIRE.BSK");
         DocumentWindows *windows = t.m_doc->Ports().windows;
         if (!wire || !windows)
           return Answer(false, "no template or no window port");
         const bool opened = windows->Open(kStreamingQuotesKind, StreamingQuotesRequest{wire, "INET"}).opened;
         windows->CloseByKind(kStreamingQuotesKind.text);
         return Answer(opened, "not opened");
       }},
  };
}

// The frame's own windows over the program's services.
PortProbes FrameProbes() {
  return {
      // The trading dialogs' area offers its dialogs and the windows the
      // document's commands run over them through the window port, and one
      // runs.
      {"FramePorts view OrderEntryDialogs",
       [](T &t) {
         auto *cancel = t.PortView<CancelSpreadWindow>();
         if (!t.PortView<OrderEntryDialogs>() || !cancel || !t.PortView<StreetFillWindow>())
           return Answer(false, "the window port offers no trading dialogs");
         return Ran(DialogsOf(t, [&] { cancel->RunCancelSpreadOrder(); }), "Cancel A Spread");
       }},
      // A fill the router reports reaches the execution reports window.
      {"FramePorts view ExecutionReportsPort",
       [](T &t) {
         if (!Book(t, {.symbol = "WREP", .extra = ""}))
           return Answer(false, "the order never came");
         const int32_t number = t.m_peers.Router().Orders().rbegin()->first;
         if (!t.m_peers.Router().Fill(number, 200, 10.25))
           return Answer(false, "the router did not fill it");
         ReporterListPort *reports = nullptr;
         const bool shown = t.RunUntil([&] {
           reports = t.PortView<ReporterListPort>();
           return reports && reports->GetRowCount() > 0;
         });
         return Answer(shown, "no report shown");
       }},
      // The hot keys' strategy choices list a template the trader made.
      {"FramePorts view StrategyTemplateChoices",
       [](T &t) {
         auto *choices = t.PortView<StrategyTemplateChoices>();
         auto *strategies = t.m_doc->Modules().Find<StrategiesModule>();
         StrategyTemplateManager *templates = strategies ? strategies->Templates() : nullptr;
         if (!choices || !templates)
           return Answer(false, "no choices or no templates");
         auto made = std::make_unique<StrategyTemplate>(templates);
         if (!made->SetName("WIRE"))
           return Answer(false, "the name was refused");
         made->SetClassName("MaxShow");
         made->SetAuthoredBy("TR1");
         templates->AddTemplate(std::move(made));
         for (const StrategyTemplateChoices::StrategyTemplateInfo &info : choices->StrategyTemplates())
           if (info.name == "WIRE")
             return Answer(info.className == "MaxShow" && info.authoredBy == "TR1",
                           info.className + " by " + info.authoredBy);
         return Answer(false, "WIRE not offered");
       }},
  };
}

} // namespace

const PortProbes &WindowPortProbes() {
  static const PortProbes probes = [] {
    PortProbes all = DialogWindowProbes();
    PortProbes more = FrameProbes();
    all.merge(more);
    return all;
  }();
  return probes;
}

} // namespace testkit
