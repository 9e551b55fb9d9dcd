// What a stock point-and-click window shows beside its book and how the
// trader chooses it: the caption, the position line and the position panel,
// the "Settings" and "Books" menus and the "N" box.
#include <array>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/trading/pnc/StockPncNews.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/StockPointNClickDisplay.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Turns the trader's choices into state in m_setup and puts the outcome on the window's surface.
// RegisterViewCommands ties buttons to handlers, and a pick from either popup menu runs through
// RunViewCommand, where a book command changes flags through SetBook and ends in one refresh and
// one save. UpdateCaptionAndPosition asks the display view for facts, while the linked windows are
// reached through the links view; both views come from m_set and may be null. OnNyseToggle writes
// book flags from the "N" box and SyncNyseToggle writes the box from the flags, so the two must
// agree on what a tick means.
constexpr NumberSettingRow kStockPointNClickViewsOutsideHoursRow =
    FlagRow("PointNClick", "ShowNYSEBookOutsideHours", "0", WriteBack::kFlag);
// The lists' font: a face of at most 31 characters, its size in tenths of a
// point.
constexpr TextSettingRow kStockPointNClickViewsFaceRow = TextRow("PointNClick", "GridTypeFace", "MS Sans Serif");
// The size is limited to 1 to 720 tenths, that is 0.1 to 72 points; the default of 80 is 8 points
// and becomes a height of 11 in ApplyViewSettings.
constexpr NumberSettingRow kStockPointNClickViewsPointsRow = NumberRow("PointNClick", "GridPointSize", "80", 1, 720);
// The range is the whole of int32_t because the reader tests the value with "> 0": 1 or 700 gives
// bold, 0 or a negative number does not.
constexpr NumberSettingRow kStockPointNClickViewsBoldRow = NumberRow(
    "PointNClick", "GridFontBold", "0", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
constexpr NumberSettingRow kStockPointNClickViewsItalicRow = FlagRow("PointNClick", "GridFontItalic", "0");
// On by default, so Enter in the symbol box overwrites the trader's book choice unless this is set
// to 0.
constexpr NumberSettingRow kStockPointNClickViewsResetBooksRow = FlagRow("PointNClick", "ResetBooks", "1");
constexpr NumberSettingRow kStockPointNClickViewsDefaultMbpRow = FlagRow("PointNClick", "DefaultToMBP", "0");

// Cuts blanks, tabs and line ends from both ends and keeps those inside. "  XYZ " gives first = 2
// and a last kept position of 4, so the length is 4 - 2 + 1 = 3.
std::string StockPointNClickViewsTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Text of nothing but blanks ends here. Past this point a kept character exists, so
  // find_last_not_of cannot return npos and the length below cannot wrap.
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The books in the order "Select All" and "Select None" run them.
constexpr std::array<int, 9> kStockPointNClickViewsBookOrder = {
    CStockPointNClick::kCmdRegional, CStockPointNClick::kCmdNyse,   CStockPointNClick::kCmdArca,
    CStockPointNClick::kCmdNasdaq,   CStockPointNClick::kCmdBats,   CStockPointNClick::kCmdPink,
    CStockPointNClick::kCmdToronto,  CStockPointNClick::kCmdMexico, CStockPointNClick::kCmdIex};

// Ties a menu command to its label and to two pointers to members: one picks the flag in the
// window's own choices, the other the flag in the availability record. One code path can so serve
// nine books.
struct StockPointNClickViewsBook {
  int command;
  const char *label;
  bool StockPncBooks::*flag;
  bool StockPncAvailableBooks::*available;
};
// The rows stand in the order the "Books" menu shows them. A book also needs its command in
// kStockPointNClickViewsBookOrder, or "Select All" and "Select None" pass it by.
constexpr std::array<StockPointNClickViewsBook, 9> kStockPointNClickViewsBooks = {{
    {CStockPointNClick::kCmdRegional, "Regional Quotes", &StockPncBooks::regional, &StockPncAvailableBooks::regional},
    {CStockPointNClick::kCmdNyse, "NYSE", &StockPncBooks::nyse, &StockPncAvailableBooks::nyse},
    {CStockPointNClick::kCmdArca, "Arca", &StockPncBooks::arca, &StockPncAvailableBooks::arca},
    {CStockPointNClick::kCmdNasdaq, "Nasdaq", &StockPncBooks::nasdaq, &StockPncAvailableBooks::nasdaq},
    {CStockPointNClick::kCmdBats, "Bats", &StockPncBooks::bats, &StockPncAvailableBooks::bats},
    {CStockPointNClick::kCmdPink, "Pink Sheet", &StockPncBooks::pink, &StockPncAvailableBooks::pink},
    {CStockPointNClick::kCmdToronto, "Toronto", &StockPncBooks::toronto, &StockPncAvailableBooks::toronto},
    {CStockPointNClick::kCmdMexico, "Mexico", &StockPncBooks::mexico, &StockPncAvailableBooks::mexico},
    {CStockPointNClick::kCmdIex, "IEX", &StockPncBooks::iex, &StockPncAvailableBooks::iex},
}};

// Returns a pointer into the constant table, so it stays valid and nobody frees it. Null means the
// command is not a book, which RunViewCommand uses to tell book commands from the rest.
const StockPointNClickViewsBook *StockPointNClickViewsFindBook(int command) {
  for (const StockPointNClickViewsBook &book : kStockPointNClickViewsBooks)
    if (book.command == command)
      return &book;
  return nullptr;
}

// The controls ShowPosition shows and hides together; a new control of the panel has to be added
// here to follow the menu item.
constexpr std::array<int, 5> kStockPointNClickViewsPositionControls = {
    CStockPointNClick::kPositionFrame, CStockPointNClick::kPositionLabels, CStockPointNClick::kPositionStart,
    CStockPointNClick::kPositionIntraday, CStockPointNClick::kPositionNet};

} // namespace

// The handlers capture this, so they may run only while the window object lives. Each press builds
// its menu afresh, which keeps ticks and greyed items in step with the current state.
void CStockPointNClick::RegisterViewCommands() {
  OnCommand(kSettingsMenu, [this] {
    // A result of 0 means nothing was picked and no command runs. For the same reason the parents
    // of submenus can carry id 0.
    if (const int picked = Services().menus().TrackPopupMenuBelow(
            SettingsMenu(), Surface().GetControlScreenRect(kSettingsMenu), GetSafeHwnd()))
      RunViewCommand(picked);
  });
  OnCommand(kBooksMenu, [this] {
    if (const int picked = Services().menus().TrackPopupMenuBelow(
            BooksMenu(), Surface().GetControlScreenRect(kBooksMenu), GetSafeHwnd()))
      RunViewCommand(picked);
  });
  OnCommand(kNyseToggle, [this] { OnNyseToggle(); });
  OnCommand(kNews, [this] { OnNews(); });
  OnCommand(kChart, [this] { OnChart(); });
  OnCommand(kOptionWindow, [this] { OnOptionWindow(); });
  OnCommand(kTimeAndSalesButton, [this] { OnTimeAndSales(); });
  OnCommand(kExtendedTicket, [this] { OnExtendedTicket(); });
  OnCommand(kAlwaysOnTop, [this] { OnAlwaysOnTop(); });
}

// Works in three stages: no symbol gives an error box, a symbol without alerts gives a notice, and
// otherwise the trader must answer Yes before anything is deleted. Without a links view it ends
// silently after the symbol check.
void CStockPointNClick::OnDeleteAlert() {
  if (m_subscribed.empty()) {
    Services().prompt().MessageBox(0, "No Symbol.", "Delete Alert",
                                   plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  StockPointNClickLinksView *links = m_set ? m_set->LinksView() : nullptr;
  if (!links)
    return;
  // Shared by both messages below; snprintf cuts a text that would not fit at 127 characters and
  // still ends it with a null.
  char text[128];
  if (!links->HasPriceAlert(m_subscribed)) {
    std::snprintf(text, sizeof text, "No alerts exist for %s.", m_subscribed.c_str());
    MessageBox(text, "Alerts", plat::kMbOk | plat::kMbIconInformation);
    return;
  }
  std::snprintf(text, sizeof text, "Are you sure you want to delete all alerts for %s?", m_subscribed.c_str());
  if (MessageBox(text, "Delete Alert", plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes)
    links->DeletePriceAlerts(m_subscribed);
}

void CStockPointNClick::CopyToOrderOnTheStreet() {
  if (m_subscribed.empty()) {
    Services().prompt().MessageBox(0, "Symbol is empty.  Nothing to copy.", "Stock PNC",
                                   plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  if (StockPointNClickLinksView *links = m_set ? m_set->LinksView() : nullptr)
    links->CopyToOrderOnTheStreet(m_subscribed);
}

// The box itself holds the state: the handler reads the check after the click and passes it on,
// and nothing is stored in m_setup.
void CStockPointNClick::OnAlwaysOnTop() {
  if (HasSurface())
    Surface().SetTopMost(Surface().GetCheck(kAlwaysOnTop) == plat::kBstChecked);
}

// ---- Linked windows.

void CStockPointNClick::FollowLinks() {
  // Four things must hold before the linked windows are told: a window set, its links view, a
  // subscribed symbol and at least one link. The ticket's account, branch and master go along in
  // the same call.
  StockPointNClickLinksView *links = m_set ? m_set->LinksView() : nullptr;
  if (links && !m_subscribed.empty() && m_setup.links.Any())
    links->FollowSymbol(m_setup.key, m_setup.links, m_subscribed, m_account, TicketBranch(), m_ticket->LinkedMaster());
}

// Opens the chart first, then records the link and saves it, so the window's stored line brings
// the link back. The refresh comes last because the caption is built from links.Any(), which may
// just have turned true.
void CStockPointNClick::OnChart() {
  StockPointNClickLinksView *links = m_set ? m_set->LinksView() : nullptr;
  if (!links || m_subscribed.empty())
    return;
  links->OpenLinkedChart(m_setup.key, m_subscribed);
  m_setup.links.chart = true;
  SaveWindowSettings();
  UpdateQuoteDisplay();
}

void CStockPointNClick::OnOptionWindow() {
  StockPointNClickLinksView *links = m_set ? m_set->LinksView() : nullptr;
  // The open call stands last in the condition: it runs only with a links view and a symbol, and a
  // false answer leaves the link flag and the saved line as they were.
  if (!links || m_subscribed.empty() || !links->OpenLinkedOptionWindow(m_setup.key, m_subscribed))
    return;
  m_setup.links.option = true;
  SaveWindowSettings();
}

void CStockPointNClick::OnTimeAndSales() {
  StockPointNClickLinksView *links = m_set ? m_set->LinksView() : nullptr;
  if (!links || m_subscribed.empty())
    return;
  links->OpenLinkedTimeAndSales(m_setup.key, m_subscribed);
  m_setup.links.timeAndSales = true;
  SaveWindowSettings();
  UpdateQuoteDisplay();
}

void CStockPointNClick::OnExtendedTicket() {
  StockPointNClickLinksView *links = m_set ? m_set->LinksView() : nullptr;
  if (!links || m_subscribed.empty())
    return;
  links->ShowLinkedTicket(m_setup.key, m_subscribed, m_account, TicketBranch(), m_ticket->LinkedMaster());
  m_setup.links.ticket = true;
  SaveWindowSettings();
  UpdateQuoteDisplay();
}

// Passes the current account, branch and master to a ticket that is already linked. It differs
// from OnExtendedTicket in that it sets no link and saves nothing, so it suits repeated calls
// while the trader types.
void CStockPointNClick::RefillLinkedTicket() {
  StockPointNClickLinksView *links = m_set ? m_set->LinksView() : nullptr;
  if (links && m_setup.links.ticket)
    links->ShowLinkedTicket(m_setup.key, m_subscribed, m_account, TicketBranch(), m_ticket->LinkedMaster());
}

// Read from the control at each call, so the caller gets what is typed now. A window with no
// surface or no branch box gives an empty string, not an error.
std::string CStockPointNClick::TicketBranch() {
  if (!HasSurface() || !Surface().HasControl(StockPncTicketPane::kBranch))
    return {};
  return TrimmedCopy(Surface().GetText(StockPncTicketPane::kBranch));
}

// The reverse of OnExtendedTicket: it drops the link, saves, and refreshes the caption. The early
// return spares a save when no ticket was linked.
void CStockPointNClick::OnTicketReleased() {
  if (!m_setup.links.ticket)
    return;
  m_setup.links.ticket = false;
  SaveWindowSettings();
  UpdateQuoteDisplay();
}

// ---- Settings.

void CStockPointNClick::ApplyViewSettings() {
  // Read and written back as 0 or 1.
  ReadSetting(kStockPointNClickViewsOutsideHoursRow);
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const int tenths = ReadSetting(kStockPointNClickViewsPointsRow);
  // The height is tenths / 10 / 72 * 96, kept in integers, with 360 as half of 720 to round to
  // nearest: 80 gives 8040 / 720 = 11 and 120 gives 11880 / 720 = 16.
  const plat::FontSpec grid{.face = ReadSetting(kStockPointNClickViewsFaceRow).substr(0, 31),
                            // Tenths of a point at 96 dots per inch.
                            .height = (tenths * 96 + 360) / 720,
                            .bold = ReadSetting(kStockPointNClickViewsBoldRow) > 0,
                            .italic = ReadSetting(kStockPointNClickViewsItalicRow) != 0,
                            .underline = false};
  // The casts give the list one element type, int, which SetFont takes as the control's id.
  for (int id : {int(kAskList), int(kBidList), int(kLadderList), int(kTnsList)})
    s.SetFont(id, grid);
  // The "N" box serves a NASDAQ or dashed symbol, and a listed one only
  // with the NYSE book.
  const std::string &symbol = m_subscribed.empty() ? m_setup.symbol : m_subscribed;
  if (!symbol.empty())
    s.Enable(kNyseToggle, m_view.IsNasdaqSymbol(symbol) || symbol.find('-') != std::string::npos ||
                              ReadStockPncAvailableBooks(false).nyse);
}

// ---- The symbol box.

void CStockPointNClick::OnSymbolEnter() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  // The cut to 16 characters comes before the trim, so leading blanks count towards the 16.
  const std::string symbol = StockPointNClickViewsTrim(s.GetText(kSymbol).substr(0, 16));
  // Four conditions guard the reset: a symbol was typed, it has a valid form, ResetBooks is on and
  // the NYSE book is available. If one fails the trader's books stay, but the subscription below
  // is still attempted.
  if (!symbol.empty() && IsValidPointNClickSymbol(symbol) && ReadSetting(kStockPointNClickViewsResetBooksRow) != 0 &&
      ReadStockPncAvailableBooks(false).nyse)
    ResetBooksFor(symbol);
  // Enter puts MBP back to its default, whatever the box showed before; the control is then set to
  // match the flag.
  m_setup.mbp = ReadSetting(kStockPointNClickViewsDefaultMbpRow) > 0;
  s.SetCheck(kMbp, m_setup.mbp ? 1 : 0);
  DoSubscribe();
  SyncNyseToggle();
  UpdateQuoteDisplay();
  SaveWindowSettings();
}

// Runs before the new symbol is subscribed, so it takes the symbol as an argument. BookAvailable
// would not do here, as it looks at m_subscribed, which still holds the old one. IEX is not
// touched and keeps the trader's choice.
void CStockPointNClick::ResetBooksFor(const std::string &symbol) {
  StockPointNClickDisplayView *display = m_set ? m_set->DisplayView() : nullptr;
  StockPncBooks &b = m_setup.books;
  b.regional = true;
  // An AMEX listing has no NYSE book; another symbol has it in the session.
  b.nyse = !(display && display->IsAmexListed(symbol)) && NyseHoursAllow();
  // Only Foreign() is asked of these facts, and it selects which availability record is read for
  // the books below.
  const StockPncSymbolFacts facts{.symbol = symbol, .nasdaq = false};
  const StockPncAvailableBooks available = ReadStockPncAvailableBooks(facts.Foreign());
  b.arca = available.arca;
  b.bats = available.bats;
  b.nasdaq = available.nasdaq;
  b.pink = available.pink;
  b.mexico = available.mexico;
  b.toronto = available.toronto;
}

// ---- News.

void CStockPointNClick::OnNews() {
  if (m_subscribed.empty())
    return;
  if (ReadStockPncNewsProvider() == "NewsEdge") {
    // The error box belongs to the button alone. SendSymbolToNewsWindow reports by its result, so
    // a caller that follows symbols in the background can stay silent.
    if (!SendSymbolToNewsWindow())
      Services().prompt().MessageBox(0, kStockPncNewsClientMissing, "News Error",
                                     plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  const StockPncNewsAction action = ReadStockPncNews(m_subscribed, m_newsAddress);
  switch (action.kind) {
  case StockPncNewsAction::Kind::kNothing:
    return;
  case StockPncNewsAction::Kind::kBadTemplate: {
    char text[160];
    std::snprintf(text, sizeof text, kStockPncNewsBadTemplate, action.provider.c_str());
    MessageBox(text, "Invalid News URL", plat::kMbOk | plat::kMbIconInformation);
    return;
  }
  case StockPncNewsAction::Kind::kOpen:
    Services().shell().Open(action.address, GetSafeHwnd());
    return;
  }
}

// False covers three cases: no links view or symbol, another provider, and a client that did not
// take the text. The provider is tested again here because OnNews is not the sole caller.
bool CStockPointNClick::SendSymbolToNewsWindow() {
  StockPointNClickLinksView *links = m_set ? m_set->LinksView() : nullptr;
  if (!links || m_subscribed.empty() || ReadStockPncNewsProvider() != "NewsEdge")
    return false;
  // The client links its page to the window by the window's number.
  const std::string number = m_setup.key.size() > 6 ? m_setup.key.substr(6) : std::string();
  return links->SendToNewsClient("NewsEdgev8,LinkedID" + number + "," + m_subscribed);
}

void CStockPointNClick::OnStockLocate() {
  if (StockPointNClickLinksView *links = m_set ? m_set->LinksView() : nullptr)
    links->OpenStockLocate(m_subscribed);
}

void CStockPointNClick::OnNasdaqRoutingHelp() {
  StockPointNClickLinksView *links = m_set ? m_set->LinksView() : nullptr;
  // A missing links view and an empty help text take the same way out: no box is shown.
  const std::string text = links ? links->NasdaqRoutingHelp() : std::string();
  if (!text.empty())
    MessageBox(text, "About NASDAQ Routing", plat::kMbOk);
}

// ---- Caption, position line and position panel.

void CStockPointNClick::UpdateCaptionAndPosition() {
  StockPointNClickDisplayView *display = m_set ? m_set->DisplayView() : nullptr;
  if (!display || m_subscribed.empty() || !HasSurface())
    return;
  // The window's own facts are filled in first; ReadCaption then adds what the display view knows
  // about the symbol.
  StockPncCaptionFacts facts;
  facts.symbol = m_subscribed;
  facts.key = m_setup.key;
  facts.linked = m_setup.links.Any();
  // Without a quote record nothing changes.
  if (!display->ReadCaption(m_subscribed, facts))
    return;
  plat::ControlSurface &s = Surface();
  const std::string caption = BuildStockPncCaption(facts);
  if (caption != m_caption) {
    m_caption = caption;
    s.SetTitle(caption);
  }
  StockPncPosition position;
  // The account is tested first, so ReadPosition is not called for a window without one. When held
  // is false the builders get a null pointer and must not see the blank position record.
  const bool held = !m_account.empty() && display->ReadPosition(m_account, m_subscribed, position);
  // A linked master's part of the line.
  const bool linked = m_ticket->IsLinked();
  StockPncMasterLink master;
  if (linked)
    master = {.name = m_ticket->LinkedMasterFacts().name, .number = m_ticket->LinkedMasterFacts().sequence};
  // The flag showOrders goes into the builder, so switching orders off yields a different line and
  // the comparison below clears the status bar by itself.
  const std::string line = BuildStockPncPositionLine(m_setup.showOrders, held ? &position : nullptr, m_subscribed,
                                                     m_account, linked ? &master : nullptr);
  if (line != m_positionLine) {
    m_positionLine = line;
    s.SetText(kStatusBar, line);
  }
  UpdatePositionPanel(held ? &position : nullptr);
}

// A hidden panel is left unwritten, so its boxes can hold old texts; ShowPosition refreshes them
// when it turns the panel on.
void CStockPointNClick::UpdatePositionPanel(const StockPncPosition *position) {
  if (!m_setup.positionPanel || !HasSurface())
    return;
  const StockPncPanelTexts texts = BuildStockPncPositionPanel(position);
  plat::ControlSurface &s = Surface();
  s.SetText(kPositionStart, texts.start);
  s.SetText(kPositionIntraday, texts.intraday);
  s.SetText(kPositionNet, texts.net);
}

void CStockPointNClick::ShowPosition(bool show) {
  const bool changed = show != m_setup.positionPanel;
  // The flag must be set before the refresh below, since UpdatePositionPanel returns at once while
  // it is false and the newly shown boxes would stay as they were.
  m_setup.positionPanel = show;
  if (HasSurface()) {
    for (int id : kStockPointNClickViewsPositionControls)
      Surface().Show(id, show);
    if (show)
      UpdateCaptionAndPosition();
  }
  // Setting the state it already has still re-applies visibility but does not write the settings
  // again.
  if (changed)
    SaveWindowSettings();
}

// The choice is kept twice: ShowPosition saves it in this window's line, and the call after it
// writes the shared setting. The flag is read after the switch, so the new value is written.
void CStockPointNClick::OnShowPosition() {
  ShowPosition(!m_setup.positionPanel);
  WriteStockPncShowPositionPanel(m_setup.positionPanel);
  // The four panels again: the position panel's place follows them.
  for (size_t panel = StockPncQuickPanels::kCustomQuantities; panel <= StockPncQuickPanels::kHitTake; ++panel)
    ApplyPanel(panel);
}

void CStockPointNClick::SetShowOrders(bool on) {
  m_setup.showOrders = on;
  if (HasSurface()) {
    plat::ControlSurface &s = Surface();
    // The status bar holds the position line while orders are shown.
    s.Show(kStatusBar, on || m_setup.linkedToMaster || m_ticket->IsLinked());
    // The panes are laid out after the bar's visibility has changed, so the layout works from the
    // new state.
    const plat::Size client = s.GetClientSize();
    LayoutPanes(client.cx, client.cy);
  }
  UpdateQuoteDisplay();
}

void CStockPointNClick::ShowTimeAndSales(bool on) {
  // Without this return a repeated "on" would request the history a second time.
  if (on == m_setup.timeAndSales)
    return;
  m_setup.timeAndSales = on;
  if (!on) {
    // Turning off ends the stream, clears the subscribed mark and tells the list's source that its
    // content changed.
    m_tns->Stop();
    m_tnsSubscribed = false;
    m_tnsSource->Changed();
  } else if (!m_subscribed.empty()) {
    // The symbol has to be set before the history is requested. If no service exists the pane is
    // still shown, but m_tnsSubscribed is not set.
    if (StockPncTnsService *service = m_view.TimeAndSales()) {
      m_tns->SetSymbol(m_subscribed, m_view.IsNasdaqSymbol(m_subscribed));
      m_tns->RequestHistory(*service, m_view.NewYorkTimeOfDay());
      m_tnsSubscribed = true;
    }
  }
  if (HasSurface()) {
    const plat::Size client = Surface().GetClientSize();
    LayoutPanes(client.cx, client.cy);
  }
}

// ---- Menus.

std::vector<plat::PopupMenuItem> CStockPointNClick::SettingsMenu() const {
  const StockPncQuickPanels::Choice choice = QuickChoice();
  // The panel ticks come from PanelOn and not from the saved mask, so they show what is really on
  // display; TogglePanel relies on the same answer.
  const auto panel = [&choice](size_t n) { return StockPncQuickPanels::PanelOn(choice, n); };
  return {
      {.id = kCmdTrackMM, .label = "Track MM", .checked = m_trackMM},
      {.id = kCmdTimeOfSales, .label = "Time of Sales", .checked = m_setup.timeAndSales},
      {.id = kCmdShowOrders, .label = "Show Orders", .checked = m_setup.showOrders},
      {.id = kCmdShowPosition, .label = "Show Position", .checked = m_setup.positionPanel},
      {},
      {.id = kCmdBidAskView, .label = "Bid/Ask View", .checked = !m_ladderView},
      {.id = kCmdLadderView, .label = "Ladder View", .checked = m_ladderView},
      {},
      {.id = kCmdShowCustomQuantity, .label = "Show Custom Quantity", .checked = panel(0)},
      {.id = kCmdShowQuickDest, .label = "Show Quick Dest", .checked = panel(1)},
      {.id = kCmdShowJoinPenny, .label = "Show Join Bid Penny Offer", .checked = panel(2)},
      {.id = kCmdShowHitTake, .label = "Show Hit Bid Take Offer", .checked = panel(3)},
      {},
      {.id = kCmdHide, .label = "Hide"},
      {.id = kCmdShow, .label = "Show"},
      {},
      {.id = 0,
       .label = "Alerts",
       .popup = {{.id = kCmdPriceAlertsManager, .label = "Price Alerts Manager"},
                 {.id = kCmdCreateModifyAlert, .label = "Create / Modify"},
                 {.id = kCmdDeleteAlert, .label = "Delete"}}},
      {.id = kCmdOrderOnTheStreet, .label = "Copy to Order on the Street"},
      {.id = kCmdWindowStockLocate, .label = "Stock Locate"},
      {},
      {.id = kCmdHotKeyButtons, .label = "Hot Key Buttons", .checked = m_dockShown},
      {.id = kCmdSwitchHotKeyDockSide, .label = "Switch Hot Key Dock Side"},
      {.id = 0,
       .label = "Help",
       .popup = {{.id = kCmdExchangeCodes, .label = "Exchange Codes"},
                 {.id = kCmdNasdaqRoutingHelp, .label = "NASDAQ Routing"},
                 {.id = kCmdTimeAndSalesHelp, .label = "Time and Sales"}}},
  };
}

// Grey and tick are worked out separately, by BookAvailable and BookOn. Both are asked when the
// menu opens, so a changed setting shows without reopening the window.
std::vector<plat::PopupMenuItem> CStockPointNClick::BooksMenu() const {
  std::vector<plat::PopupMenuItem> menu;
  for (const StockPointNClickViewsBook &book : kStockPointNClickViewsBooks)
    menu.push_back({.id = book.command,
                    .label = book.label,
                    .grayed = !BookAvailable(book.command),
                    .checked = BookOn(book.command)});
  menu.push_back({});
  menu.push_back({.id = kCmdSelectAll, .label = "Select All"});
  menu.push_back({.id = kCmdSelectNone, .label = "Select None"});
  return menu;
}

// A command that is not a book counts as off.
bool CStockPointNClick::BookOn(int command) const {
  const StockPointNClickViewsBook *book = StockPointNClickViewsFindBook(command);
  return book && m_setup.books.*(book->flag);
}

// Chooses which book's flag governs the symbol. NASDAQ symbols and those without a dash use the
// regional quotes; a dashed one is tested for Canada, then for the M suffix, and Bats takes the
// rest. "IBM" so follows Regional Quotes and "RY-T" follows Toronto.
bool CStockPointNClick::CrossBookShown(const std::string &symbol) const {
  if (symbol.empty())
    return false;
  if (m_view.IsNasdaqSymbol(symbol) || symbol.find('-') == std::string::npos)
    return BookOn(kCmdRegional);
  if (IsCanadianSymbol(symbol))
    return BookOn(kCmdToronto);
  if (HasMarketSuffixM(symbol))
    return BookOn(kCmdMexico);
  return BookOn(kCmdBats);
}

bool CStockPointNClick::BookAvailable(int command) const {
  // An unknown command gives false through the null test, which also protects the pointer to
  // member further on.
  const StockPointNClickViewsBook *book = StockPointNClickViewsFindBook(command);
  const StockPncSymbolFacts facts{.symbol = m_subscribed.empty() ? m_setup.symbol : m_subscribed, .nasdaq = false};
  // The NYSE item stays enabled (an unavailable NYSE book is simply off).
  return book && (command == kCmdNyse || ReadStockPncAvailableBooks(facts.Foreign()).*(book->available));
}

// The one place where a single menu pick changes a flag, so the availability rule holds even if a
// greyed item's command arrives.
void CStockPointNClick::SetBook(int command, bool on) {
  const StockPointNClickViewsBook *book = StockPointNClickViewsFindBook(command);
  if (!book)
    return;
  // An unavailable book is never turned on.
  m_setup.books.*(book->flag) =
      on && BookAvailable(command) && (command != kCmdNyse || ReadStockPncAvailableBooks(false).nyse);
  if (command == kCmdNyse || command == kCmdArca || command == kCmdNasdaq || command == kCmdBats || command == kCmdPink)
    SyncNyseToggle();
}

// The panel number must be 0 to 3, as it indexes the mask directly. A '1' in the mask means shown:
// with "1100", panel 3 is off, so its character becomes '1' and the mask "1101".
void CStockPointNClick::TogglePanel(size_t panel) {
  // The item's check decides: a panel hidden by RSP mode is turned on.
  const bool on = StockPncQuickPanels::PanelOn(QuickChoice(), panel);
  std::string &mask = m_setup.mask;
  // A mask of another length is replaced before it is indexed, since writing mask[3] into a
  // shorter string would run past its end.
  if (mask.size() != 4)
    mask = "1100";
  mask[panel] = on ? '0' : '1';
  ApplyPanel(panel);
  SaveWindowSettings();
}

// Book commands, and the two "Select" commands that break out of the switch, reach the common
// refresh and save at the end. The other cases return, so each handler is responsible for its own
// refresh and save.
void CStockPointNClick::RunViewCommand(int id) {
  if (StockPointNClickViewsFindBook(id)) {
    SetBook(id, !BookOn(id));
  } else {
    switch (id) {
    case kCmdTrackMM:
      m_trackMM = !m_trackMM;
      UpdateQuoteDisplay();
      return;
    case kCmdTimeOfSales:
      ShowTimeAndSales(!m_setup.timeAndSales);
      // The panels are applied again after the pane has come or gone, as the layout they stand in
      // has changed.
      for (size_t panel = StockPncQuickPanels::kCustomQuantities; panel <= StockPncQuickPanels::kHitTake; ++panel)
        ApplyPanel(panel);
      return;
    case kCmdShowOrders:
      SetShowOrders(!m_setup.showOrders);
      return;
    case kCmdShowPosition:
      OnShowPosition();
      return;
    case kCmdBidAskView:
    case kCmdLadderView:
      SetLadderView(id == kCmdLadderView);
      return;
    case kCmdShowCustomQuantity:
    case kCmdShowQuickDest:
    case kCmdShowJoinPenny:
    case kCmdShowHitTake:
      // The subtraction turns a command into a panel number, so the four commands must be
      // consecutive and in the panels' order, matching panel(0) to panel(3) in SettingsMenu.
      TogglePanel(static_cast<size_t>(id - kCmdShowCustomQuantity));
      return;
    case kCmdHide:
      OnHide();
      return;
    case kCmdShow:
      OnShow();
      return;
    case kCmdPriceAlertsManager:
      if (StockPointNClickLinksView *links = m_set ? m_set->LinksView() : nullptr)
        links->OpenPriceAlertsManager();
      return;
    case kCmdCreateModifyAlert:
      if (StockPointNClickLinksView *links = m_set ? m_set->LinksView() : nullptr)
        links->EditPriceAlert(m_subscribed);
      return;
    case kCmdDeleteAlert:
      OnDeleteAlert();
      return;
    case kCmdOrderOnTheStreet:
      CopyToOrderOnTheStreet();
      return;
    case kCmdHotKeyButtons:
      OnHotKeyButtons();
      return;
    case kCmdSwitchHotKeyDockSide:
      OnSwitchHotKeyDockSide();
      return;
    case kCmdExchangeCodes:
      // The stock list: Canadian for a Canadian symbol, else the U.S. one.
      ShowExchangeCodeHelp(0, IsCanadianSymbol(m_subscribed) ? 1 : 0);
      return;
    case kCmdTimeAndSalesHelp:
      ShowTimeAndSalesColorHelp();
      return;
    case kCmdNasdaqRoutingHelp:
      OnNasdaqRoutingHelp();
      return;
    case kCmdWindowStockLocate:
      OnStockLocate();
      return;
    case kCmdSelectAll:
    case kCmdSelectNone:
      // Every available book on, or every book off.
      for (int book : kStockPointNClickViewsBookOrder)
        if (BookOn(book) != (id == kCmdSelectAll))
          SetBook(book, id == kCmdSelectAll);
      break;
    default:
      return;
    }
  }
  // Every book command ends here.
  UpdateQuoteDisplay();
  SaveWindowSettings();
}

// ---- The "N" box.

bool CStockPointNClick::NyseHoursAllow() const {
  StockPointNClickDisplayView *display = m_set ? m_set->DisplayView() : nullptr;
  // The setting wins over the clock. With the setting off and no display view the answer is false,
  // as the session cannot be confirmed.
  return ReadSetting(kStockPointNClickViewsOutsideHoursRow) != 0 || (display && display->IsDuringMarketHours());
}

void CStockPointNClick::ApplyNyseHours() {
  // Without the station's clock (no display view) the book stays as chosen.
  if (!m_setup.books.nyse || !m_set || !m_set->DisplayView() || NyseHoursAllow())
    return;
  m_setup.books.nyse = false;
  SyncNyseToggle();
}

// What a tick does depends on the symbol: for NASDAQ it switches the Nasdaq book alone, for a
// dashed symbol nothing, and for a listed one it swaps NYSE against the others.
void CStockPointNClick::OnNyseToggle() {
  if (m_subscribed.empty() || !HasSurface())
    return;
  const bool checked = Surface().GetCheck(kNyseToggle) == 1;
  const StockPncSymbolFacts facts{.symbol = m_subscribed, .nasdaq = m_view.IsNasdaqSymbol(m_subscribed)};
  StockPncBooks &b = m_setup.books;
  if (facts.nasdaq) {
    b.nasdaq = checked && BookAvailable(kCmdNasdaq);
    UpdateQuoteDisplay();
    return;
  }
  if (facts.Dashed())
    return;
  // A listed symbol: the NYSE book alone, or every other book.
  b.nyse = checked && ReadStockPncAvailableBooks(false).nyse && NyseHoursAllow();
  // The flags are written directly and not through SetBook, which would run SyncNyseToggle on a
  // half-changed set and could turn the box over midway. IEX is not in the list and keeps its
  // state.
  for (int command : {kCmdRegional, kCmdArca, kCmdBats, kCmdNasdaq, kCmdPink, kCmdMexico, kCmdToronto}) {
    const StockPointNClickViewsBook *book = StockPointNClickViewsFindBook(command);
    b.*(book->flag) = !checked && BookAvailable(command);
  }
  UpdateQuoteDisplay();
  SaveWindowSettings();
}

void CStockPointNClick::SyncNyseToggle() {
  // The flag m_inNyseSync stops a second entry while the box is being set, should setting it lead
  // back here.
  if (m_inNyseSync || !HasSurface() || m_subscribed.empty())
    return;
  m_inNyseSync = true;
  const StockPncSymbolFacts facts{.symbol = m_subscribed, .nasdaq = m_view.IsNasdaqSymbol(m_subscribed)};
  const StockPncBooks &b = m_setup.books;
  if (facts.nasdaq)
    Surface().SetCheck(kNyseToggle, b.regional ? 1 : 0);
  else if (facts.Listed())
    Surface().SetCheck(kNyseToggle, b.nyse && !b.regional && !b.arca && !b.bats && !b.nasdaq ? 1 : 0);
  m_inNyseSync = false;
}

} // namespace qel
