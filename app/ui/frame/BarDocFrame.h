#pragma once
// The document as the main frame sees it, over the real CBarDoc, and the
// ports the frame gives the document: the main-frame sink (posts and notice
// lines) and the window port the document opens, finds and closes windows
// through, whose WindowContext carries the views the document's modules
// offer.
#include <functional>
#include <map>
#include <string>

#include "app/blotter/windows/OrderDetailsDlg.h"
#include "app/document/DocumentPorts.h"
#include "app/document/HandedPorts.h"
#include "app/document/commands/CancelGroupCommands.h"
#include "app/document/commands/ImportSpreadsCommand.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/commands/PairCommands.h"
#include "app/document/commands/RejectPopups.h"
#include "app/document/commands/StreetFills.h"
#include "app/document/commands/SupportCommands.h"
#include "app/marketdata/QuoteLinksView.h"
#include "app/positions/CreditLinkView.h"
#include "app/trading/windows/WorkbookRangePrompt.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ControlKitView.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/FrameServices.h"
#include "app/ui/windows/Diagnostics.h"
#include "app/ui/windows/QELLogon.h"
#include "libdov/session/RouterLinkView.h"
#include "platform/ui/kernel/WindowServices.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CBarDoc;
class CMainFrame;
class DocumentModules;
class SpreadImportStation;

// The document as the kit's controls read it (quote panels, symbol and
// customer combos).
class DocControlKitView : public ControlKitView {
public:
  DocControlKitView(CBarDoc &doc, const FrameDocumentRoles &roles)
      : m_doc(doc), m_quotes(roles.quotes), m_appliers(roles.appliers), m_settings(roles.settings),
        m_tables(roles.tables) {}
  Securities *GetSecurities() override;
  std::vector<std::string> SymbolHistory() const override;
  std::vector<std::string> CustomerChoices() const override;
  std::string GetDocSharedText() const override;
  bool QuantityCalc() const override;
  int StockListMax() const override;
  std::string EasyToBorrowText(const std::string &symbol) const override;

private:
  CBarDoc &m_doc;
  QuoteSources &m_quotes;
  OrderAppliers &m_appliers;
  const DocumentSettings &m_settings;
  const StartupTables &m_tables;
};

class BarDocFrame : public FrameDocument {
public:
  // doc: its operations (timers, the hot-key send, the settings upload);
  // roles: what the frame reads.
  BarDocFrame(CBarDoc &doc, const FrameDocumentRoles &roles)
      : m_doc(doc), m_quotes(roles.quotes), m_router(roles.router), m_outbox(roles.outbox), m_mode(roles.mode),
        m_currentSecurity(roles.currentSecurity), m_appliers(roles.appliers), m_session(roles.session),
        m_settings(roles.settings), m_quoteDisplay(roles.quoteDisplay), m_pingRoutes(roles.pingRoutes),
        m_pendingCrosses(roles.pendingCrosses), m_blotterLogic(roles.blotterLogic), m_kit(doc, roles) {}

  // FrameStationFacts
  bool IsStartupMode() const override;
  bool IsOptionsOnly() const override;
  std::string Trader() const override;
  std::string StationId() const override;
  std::string Branch() const override;
  std::string QueToView() const override;
  bool UseBookQueue() const override;
  StatusFacts GetStatusFacts() const override;
  std::optional<BlotterTotals> CurrentShareTotals() override;
  bool IsMyCustomer(const std::string &account) const override;
  bool IsMyAllocationAccount(const std::string &account) const override;
  // FrameRouterLink
  bool HasRouterClient() const override;
  bool SendNotice(dov::NoticeMessage &notice) override;
  void SetServersChanged() override;
  void AckRouterMessage() override;
  // FrameDocumentLife
  void OnTimer(uintptr_t id) override;
  void SetTimeChanged() override { m_timeChanged = true; }
  bool TimeChanged() const { return m_timeChanged; }
  void RestoreWindows() override;
  // The document's closing flag follows: the settings upload that comes
  // next runs unattended.
  void SetClosing() override;
  bool IsClosing() const { return m_closing; }
  void UploadIniOnClose() override;
  // FrameExitWork
  // The station keeps no custom time-in-force list: no order waits on the
  // station to cancel it.
  bool AnyOpenCustomTif() const override { return false; }
  // A parked custom change whose order still has shares open.
  bool AnyOpenCustomChange() const override;
  bool AnyPingRouteOrders() const override;
  bool AnyCrosses() const override;
  // FrameQuoteLine
  void SendHotKeyOrder(const std::string &key, const std::string &symbol) override;
  std::optional<QuoteLineFacts> CurrentSecurity() const override;
  // The entry at the index of the securities' main list names the quote
  // line's security.
  bool IsCurrentSecurityIndex(int index) const override;
  ControlKitView *ControlKit() override { return &m_kit; }
  // The quote line's symbol until the securities keep a current one.
  void SetCurrentSymbol(const std::string &symbol) { m_currentSymbol = symbol; }
  // The reopening step of a layout restore, until the document has one.
  void SetRestoreWindowsHook(std::function<void()> hook) { m_restoreHook = std::move(hook); }

private:
  CBarDoc &m_doc;
  QuoteSources &m_quotes;
  RouterLinks &m_router;
  RouterOutbox &m_outbox;
  StationMode &m_mode;
  CurrentSecurityChoice &m_currentSecurity;
  OrderAppliers &m_appliers;
  const UserSession &m_session;
  const DocumentSettings &m_settings;
  const QuoteDisplaySettings &m_quoteDisplay;
  PingRouteBook &m_pingRoutes;
  const PendingCrossBook &m_pendingCrosses;
  BlotterLogicSource *m_blotterLogic;
  DocControlKitView m_kit;
  bool m_timeChanged = false;
  bool m_closing = false;
  std::string m_currentSymbol;
  std::function<void()> m_restoreHook;
};

// The ports the program hands the document once the frame exists.
// It opens the windows the document asks for by kind through the window
// kinds each window area registers, each with the frame's WindowContext
// (the views offered to it), and is the main window those windows see.
// The support commands find their desktop (shell, clipboard, the display
// settings a restore re-applies) on this port.
class FramePorts : public MainFrameSink,
                   public DocumentWindows,
                   public MainWindowView,
                   public SupportDesktop,
                   public ChangeLiztWindow,
                   public ImportOptionSpreadsWindow,
                   public SettingsSheetRunner {
public:
  FramePorts(plat::WindowServices &services, CMainFrame &frame);
  // The ports set below, each with whether it is filled.
  HandedPorts Handed() const;
  // A view the windows get (not owned; null takes it back); until offered,
  // a window that needs it does not open.
  template <class View> void Offer(std::type_identity_t<View> *view) { m_views.Offer<View>(view); }
  // The window areas' lifecycle offers their views by type and registers
  // their kinds here.
  void OfferType(std::type_index view, void *pointer) { m_views.OfferType(view, pointer); }
  WindowKinds &AreaKinds() { return m_kinds; }
  // The views the document's modules offer the windows (the router, quote
  // and credit links, the day's stored router messages, the hot-key
  // window's table...), found by type among the document's roles
  // (FindWindowAreaRoles) behind the frame's own as a window asks; an empty
  // set lets go of them.
  void FindViewsIn(ViewSet roles);
  WindowContext Context();
  const WindowKinds &Kinds() const { return m_kinds; }
  // The workbook imports' range question over the main window.
  WorkbookRangePrompt &RangePrompt() { return m_rangePrompt; }
  // The order details window of an order, or its open one brought forward.
  void ShowOrderDetails(COrderDetails *order);

  bool PostToFrame(uint32_t message, plat::WParam wparam, plat::LParam lparam) override;
  void AddNotice(const std::string &text) override;
  void FileNotice(const RouterNotice &notice) override;
  void RefileNotices() override;
  plat::WindowId FrameWindow() const override;
  // The order view fills the main window: the main window's rectangle.
  std::optional<plat::Rect> FirstViewRect() const override;
  // The document's initialisation steps the frame has: its theme and the
  // order bar's boxes. The tip, the shared bitmap, the colour schemes, the
  // menus and the strategy and route lists wait for their windows.
  void LoadTheme() override;
  void SetOrderBarSymbol(const std::string &symbol) override;
  void UpdateShortSaleCheck() override;
  void FillStrategyList() override;
  void AddRoute(const std::string &route) override;
  void SetDefaultAccount(const std::string &account) override;
  // The main order bar's Account box.
  void ShowAccountControl(bool show) override;
  // The main window's wait cursor, until the loop next runs.
  void BeginWaitCursor() override;
  // The host paints the shared pictures itself in the system's colours:
  // there is no bitmap to load.
  void LoadSmallBitmap() override {}
  // "QEL upgrade required" over the main window, modal.
  void ShowUpgradeRequired(const std::string &minimumVersion) override;
  // Through the main order bar's kind: the bar loads the order.
  bool LoadOrderBar(DotOrder *order, const std::string &routeKey) override;
  // The tip of the day when the user keeps it at start-up.
  void ShowStartupTip() override;
  // The P/L menu's recent list is filled by the document's opener
  // (CustomerPLOpening); without it the menu keeps its own items only.
  void FillPLMenu() override;
  // The saved integrated quote watches' menu and the point-and-click colour
  // tables are the document's (IntegratedQuoteWatchMenuFill,
  // PointNClickColorSchemes); without them these steps do nothing. The
  // open option chains load the colour tables again after them.
  void FillIntegratedQuoteWatchMenu() override;
  void LoadColorSchemes() override;
  // The quote line of the main window shows an entitled current security.
  void SetCurrentSecurity(const std::string &symbol, bool showQuote) override;
  // The open ladders' and stock point-and-click windows' rows of hot-key
  // buttons (a saved hot key, the hot-key buttons page); while their areas
  // offer no windows nothing loads.
  void ReloadHotKeyButtons() override;

  bool FindByTitle(const std::string &title) const override;
  bool IsTitleVisible(const std::string &title) const override;
  bool DestroyByTitle(const std::string &title) override;
  // Through the registered kinds, with the offered views.
  using DocumentWindows::Open;
  void OpenCall(const WindowCall &call) override;
  bool HasKind(const std::string &kind) const override;
  void NotifyKind(const std::string &kind, WindowNote note) override;
  void NotifyAll(WindowNote note, const std::string &argument) override;
  bool IsSymbolShownByKind(const std::string &kind, const std::string &symbol) const override;
  int CloseByKind(const std::string &kind) override;
  // A resizable window keeps its place in the section.
  bool SavePlacement(const std::string &title, const std::string &section) override;
  // A kind whose windows the teardown closes through their own list (the
  // option analytics windows keep their layout lines), not by a close each;
  // null takes it back.
  void SetKindCloser(const std::string &kind, std::function<int()> closer);
  // The hot-key window is raised by its keeper (the stock tickets' area
  // offers it as HotKeyOrderWindows).
  bool BringToTopByTitle(const std::string &title) override;
  bool BringToTopById(uint64_t window) override;
  // The window sweep over the registry's visible windows (never the main
  // window), the clipboard and the desktop's editor and browser.
  int SweepWindows(WindowSweepMode mode) override;
  bool SetClipboardText(const std::string &text) override;
  int OpenFileInEditor(const std::string &path) override;
  int OpenWebPage(const std::string &address) override;
  // The offered views; the messages pane and the report window's list (for
  // the copy, sort, filter and print commands) among them, the list only
  // while the report window is there.
  void *FindView(std::type_index view) override;
  // MainWindowView
  void UpdateStatusPanes() override;
  // SupportDesktop
  int OpenLink(const std::string &link) override;
  bool PutClipboardText(const std::string &text) override;
  void ApplyDisplaySettings(bool alwaysOnTop, bool showGridlines) override;
  // ChangeLiztWindow (command 20061): the list price change by kind, on the
  // whole of a list; offered while the kind can open.
  WindowShown RunChangeLizt() override;
  // ImportOptionSpreadsWindow: the import window, modal over the main
  // window, over the import's station the spreads' area offers (until then
  // the window is not offered and its command is greyed).
  void RunImportOptionSpreads() override;
  // SettingsSheetRunner (the logon's "Launch Program Options"): the
  // settings sheet with the pages asked for, modal over the parent.
  int RunSettingsSheet(const std::string &title, const std::vector<std::string> &pages, plat::WindowId parent) override;

private:
  ViewSet m_views;
  WindowKinds m_kinds;
  std::map<std::string, std::function<int()>> m_kindClosers;
  OrderDetailsWindows m_orderDetailsWindows;
  plat::WindowServices &m_services;
  CMainFrame &m_frame;
  // The workbook imports' range question, over the main window.
  WorkbookRangePrompt m_rangePrompt;
};

} // namespace qel
