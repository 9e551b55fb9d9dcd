/*
 * Runs the trading window that shows one stock's bids, asks, ladder and trades around an order
 * ticket, and looks after the set of such windows. A symbol from the box goes through DoSubscribe,
 * which drops the old subscription, clears the panes and subscribes again. Quote changes then
 * arrive as a window message, and UpdateQuoteDisplay rebuilds m_sides and m_ladder before it tells
 * the list sources to repaint. Windows in one set share a refresh throttle and a fault log time,
 * and they count each other to learn who is last on a symbol. A timer does the work the throttle
 * held back. The closing functions open windows by kind, restore them from saved layout entries
 * and pass on settings changes.
 */
#include "app/trading/windows/StockPointNClick.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <utility>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/trading/windows/MarketMakerFilters.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kStockPointNClickSource = "app\\trading\\windows\\StockPointNClick";
// The status bar and a list's scroll bar (pixels).
constexpr int kStockPointNClickStatusHeight = 18;
// Handed to the column width helpers along with the list width, so that the columns can leave room
// for the scroll bar.
constexpr int kStockPointNClickScrollBar = 16;
// An exception in the book build is logged at most once a minute.
constexpr uint64_t kStockPointNClickFaultLogMs = 60000;

std::string StockPointNClickTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Empty or all-blank text has no first character to keep. Leaving here also means the search
  // from the end below must find one.
  if (first == std::string::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

plat::ColorRef StockPointNClickBookText(StockPncColour back, const StockPncBookColours &colours) {
  const StockPncColour text = StockPncRowTextColour(back, 0x000000, colours);
  return static_cast<plat::ColorRef>(text);
}

// True when a width changed.
bool StockPointNClickSetWidths(std::vector<plat::ListColumn> &columns, const std::vector<int> &widths) {
  bool changed = false;
  // The shorter list ends the loop: surplus widths are ignored, and columns without a new width
  // keep the one they have.
  for (size_t n = 0; n < columns.size() && n < widths.size(); ++n)
    if (columns[n].width != widths[n]) {
      columns[n].width = widths[n];
      changed = true;
    }
  // Both SetWidths methods notify the header on true alone. LayoutPanes sets the widths at every
  // pass, so a pass that changes none of them causes no header notification.
  return changed;
}

} // namespace

// ---- The lists.

StockPncBookSource::StockPncBookSource(Kind kind, const StockPncSides &sides, const std::vector<LadderRow> &ladder,
                                       const StockPncBookColours &colours)
    : m_kind(kind), m_sides(sides), m_ladder(ladder), m_colours(colours) {
  // The order of the columns is the contract with the cell functions, which receive a bare column
  // index. The bid and ask lists differ in the title of the middle column alone.
  if (kind == Kind::kLadder)
    m_columns = {{.title = "Bid Size", .width = 100, .align = plat::ColumnAlign::kCenter},
                 {.title = "Price", .width = 90, .align = plat::ColumnAlign::kCenter},
                 {.title = "Ask Size", .width = 100, .align = plat::ColumnAlign::kCenter}};
  else
    m_columns = {{.title = "MMID", .width = 55, .align = plat::ColumnAlign::kCenter},
                 {.title = kind == Kind::kBid ? "Bid" : "Ask", .width = 50, .align = plat::ColumnAlign::kCenter},
                 {.title = "Size", .width = 40, .align = plat::ColumnAlign::kCenter}};
}

void StockPncBookSource::SetWidths(const std::vector<int> &widths) {
  if (StockPointNClickSetWidths(m_columns, widths))
    NotifyHeaderChanged();
}

// The count is taken from the rows as they stand now, so whoever changes the sides or the ladder
// has to call Changed() afterwards for the list to follow.
int StockPncBookSource::RowCount() const {
  switch (m_kind) {
  case Kind::kBid:
    return static_cast<int>(m_sides.bids.size());
  case Kind::kAsk:
    return static_cast<int>(m_sides.asks.size());
  case Kind::kLadder:
    break;
  }
  return static_cast<int>(m_ladder.size());
}

std::string StockPncBookSource::CellText(int row, int column) const {
  // A list may still ask for a row that the last rebuild removed. It gets an empty text instead of
  // an access past the end of the vector.
  if (row < 0 || row >= RowCount())
    return {};
  // A ladder cell needs both sides as well as its own row, while a bid or ask cell is made from
  // its row alone.
  if (m_kind == Kind::kLadder)
    return StockPncLadderCell(m_ladder[static_cast<size_t>(row)], m_sides.bids, m_sides.asks, column);
  const std::vector<BookRow> &rows = m_kind == Kind::kBid ? m_sides.bids : m_sides.asks;
  return StockPncBookCell(rows[static_cast<size_t>(row)], column);
}

// The column is ignored: a book row has one background across its whole width, and the text colour
// is chosen to go with that background.
plat::CellLook StockPncBookSource::CellLookOf(int row, int) const {
  if (row < 0 || row >= RowCount())
    return {};
  StockPncColour back = 0;
  if (m_kind == Kind::kLadder)
    back = m_ladder[static_cast<size_t>(row)].colour;
  else
    back = (m_kind == Kind::kBid ? m_sides.bids : m_sides.asks)[static_cast<size_t>(row)].colour;
  plat::CellLook look;
  look.back = static_cast<plat::ColorRef>(back);
  look.text = StockPointNClickBookText(back, m_colours);
  return look;
}

StockPncTnsSource::StockPncTnsSource(const StockPncTimeAndSales &pane) : m_pane(pane) {
  m_columns = {{.title = "Last", .width = 50},
               {.title = "Mkt Cntr", .width = 50},
               {.title = "Size", .width = 50},
               {.title = "Time", .width = 50}};
}

void StockPncTnsSource::SetWidths(const std::vector<int> &widths) {
  if (StockPointNClickSetWidths(m_columns, widths))
    NotifyHeaderChanged();
}

std::string StockPncTnsSource::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  const StockPncTnsRow &r = m_pane.Rows()[static_cast<size_t>(row)];
  switch (column) {
  case 0:
    return r.price;
  case 1:
    return r.marketCentre;
  case 2:
    return r.size;
  case 3:
    return r.time;
  default:
    return {};
  }
}

plat::CellLook StockPncTnsSource::CellLookOf(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  const StockPncTnsRow &r = m_pane.Rows()[static_cast<size_t>(row)];
  plat::CellLook look;
  look.text = static_cast<plat::ColorRef>(r.colour);
  // The image belongs to the price column; -1 stands for no image in the other three.
  look.image = column == 0 ? r.image : -1;
  return look;
}

// ---- Set-up from a line.

StockPointNClickSetup StockPointNClickSetupFromEntry(const std::string &key, const StockPointNClickEntry &e) {
  // Flags count as on for any value but zero. The reuse flag in field 31 is read apart and must be
  // exactly 1, so a 2 there leaves reuse off.
  const auto on = [&e](int n) { return e.field[static_cast<size_t>(n)] != 0; };
  StockPointNClickSetup s;
  s.key = key;
  s.symbol = e.symbol;
  s.placement = {e.pos.left, e.pos.top, e.pos.right, e.pos.bottom};
  s.mask = e.format;
  s.timeAndSales = on(7);
  // Either field switches the book on. LayoutEntry writes the choice back to field 8 and clears
  // field 12, so a line that had just field 12 set comes back with field 8 set instead.
  s.books.regional = on(8) || on(12);
  s.books.nyse = on(9);
  // The book has two fields here, and one of them is enough. LayoutEntry writes the same value to
  // both, so they agree after the first save.
  s.books.arca = on(10) || on(13);
  s.books.nasdaq = on(15) || on(16);
  s.showOrders = on(24);
  s.books.toronto = on(26);
  // The reader already took field 33 for 27 for a foreign symbol.
  s.books.bats = on(27) || on(28);
  s.mbp = on(29);
  s.reuse = e.field[31] == 1;
  s.books.mexico = on(32);
  s.positionPanel = on(34);
  s.links.chart = on(20);
  s.links.timeAndSales = on(21);
  s.links.option = on(25);
  s.books.pink = on(35);
  s.books.iex = on(36);
  s.dock = ReadStockPncDockState(e.field[37]);
  // Tells OnInitDialog to keep the book choices read here rather than take all the available
  // books.
  s.restored = true;
  // The whole entry is kept because LayoutEntry starts from it. Fields that this code does not
  // interpret, such as 22 and 30, are thereby written back unchanged.
  s.line = e;
  return s;
}

// ---- The window.

CStockPointNClick::CStockPointNClick(plat::WindowServices &services, StockPointNClickView &view,
                                     CStockPointNClickVector &set, StockPointNClickSetup setup)
    : CMagDialog(services, Template()), HotKeyMixin(true), m_view(view), m_set(&set), m_setup(std::move(setup)) {
  // The mask is adjusted for a window linked to a master order before anything reads it; the quick
  // panels, the layout and the saved line all use this adjusted value.
  m_setup.mask = StockPncPanelMask(m_setup.mask, m_setup.linkedToMaster);
  m_quoteLine = ReadStockPncQuoteLineChoice();
  m_tns = std::make_unique<StockPncTimeAndSales>(
      [this] {
        // Bid and ask are passed on just while the book has rows. With both sides empty the
        // default quote goes back, so figures left in m_input from an earlier symbol are not used.
        StockPncTimeAndSales::Quote q;
        if (!m_sides.bids.empty() || !m_sides.asks.empty()) {
          q.bid = m_input.bid;
          q.ask = m_input.ask;
        }
        return q;
      },
      ReadStockPncDepthOfMarket());
  m_tnsSource = std::make_unique<StockPncTnsSource>(*m_tns);
  // The ticket reaches its window through these callbacks alone. They capture this, so the ticket
  // must not outlive the window that owns it. The symbol callback answers with an empty string
  // once the trader has typed over the subscribed symbol, which keeps the ticket from working with
  // a symbol no longer in the box.
  m_ticket = std::make_unique<StockPncTicketPane>(
      *this, m_view.TicketView(),
      StockPncTicketPane::Host{
          .symbolControl = kSymbol,
          .controls = &Template(),
          .symbol = [this] { return m_symbolTextEmptied ? std::string() : m_subscribed; },
          .accountChanged =
              [this] {
                // The chosen flag travels with the account: while it is false, DoSubscribe
                // replaces the account with the default one for the symbol. The refresh follows
                // because ReadBook takes the account too.
                m_account = m_ticket->Account();
                m_accountChosen = m_ticket->AccountChosen();
                UpdateQuoteDisplay();
              },
          .crossBookShown = [this](const std::string &symbol) { return CrossBookShown(symbol); },
          .book = &m_sides,
          .routeForMarketCenter = [this](const std::string &centre) { return RouteForMarketCenter(centre); },
          .symbolInBox = [this] { return TrimmedCopy(Surface().GetText(kSymbol)) == m_subscribed; },
          .linkChanged = [this] { RefillLinkedTicket(); },
          .customerTyped = [this] { RefillLinkedTicket(); },
          .popUpLocate =
              [this] {
                if (m_popUp)
                  m_popUp->UpdateLocateControls();
              },
          .resetHitBidTakeOffer = [this] { ResetHitBidTakeOffer(); },
          .rspQuotesChanged = [this] { OnRspChanged(); },
          // RSP mode keeps the ticket in the window whatever "EmbedNewOrder"
          // says.
          .embedded = [this] { return RspMode() || !UsesPopUpTicket(); },
          .resetForNewSymbol = [this] { ResetForNewSymbol(); },
          .close = [this] { PostMessage(plat::kWmClose); }});
  // The ticket's controls are children of this window, so their commands arrive here. Bind lets
  // the ticket register its handlers in the window's own command table.
  m_ticket->Bind([this](int id, std::function<void()> handler, int code) { OnCommand(id, std::move(handler), code); });
  OnCommand(kSymbolEnter, [this] { OnSymbolEnter(); });
  OnCommand(
      kSymbol, [this] { OnSymbolEditChange(); }, plat::kCbnEditChange);
  OnMessage(kMsgSecurityChangedPnc, [this](plat::WParam, plat::LParam) {
    OnSecurityChangePNC();
    return plat::LResult{0};
  });
  OnCommand(kMbp, [this] { SetMbp(Surface().GetCheck(kMbp) == 1); });
  OnCommand(kReuse, [this] { SetReuseWindow(Surface().GetCheck(kReuse) == 1); });
  OnCommand(kCancelOrders, [this] { OnCancelOrders(); });
  OnCommand(kCancelAll, [this] { OnCancelAll(); });
  // The id is captured by value, so one handler serves four buttons and still knows which was
  // pressed.
  for (int id : {kJoinBid, kPennyBid, kJoinOffer, kPennyOffer})
    OnCommand(id, [this, id] { OnButtonJoinPennyBidOffer(id); });
  for (int id : {kHitBid, kTakeOffer})
    OnCommand(id, [this, id] { OnButtonHitbidTakeOffer(id); });
  BindQuickButtons();
  BindHotKeys();
  RegisterViewCommands();
}

CStockPointNClick::~CStockPointNClick() {
  // The pop-up ticket lives exactly as long as its window.
  if (m_popUp && m_popUp->HasSurface())
    m_popUp->DestroyWindow();
  // The pop-up's callbacks point into this window and its ticket, so it is released before the
  // members they use.
  m_popUp.reset();
  if (m_dock) {
    // The dock must stop being a follower before it is destroyed, or the window would keep a
    // pointer to it.
    RemoveFollower(m_dock.get());
    if (m_dock->HasSurface())
      m_dock->DestroyWindow();
  }
  m_dock.reset();
  // The registrations go first: no callback reaches a half-gone window.
  if (m_tns)
    m_tns->SetClosing();
  // After CloseNow the symbol is already empty and this step is skipped, so the view is told once.
  // The window still counts itself here because it leaves the set further down, hence the
  // comparison with 1 and not 0.
  if (!m_subscribed.empty())
    m_view.Unsubscribe(m_subscribed, m_setup.key, GetSafeHwnd(), !m_set || m_set->CountSubscribed(m_subscribed) <= 1);
  m_tns.reset();
  if (m_set)
    m_set->Remove(this);
}

bool CStockPointNClick::OnInitDialog() {
  CMagDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.AttachList(kBidList, &m_bidSource);
  s.AttachList(kAskList, &m_askSource);
  s.AttachList(kLadderList, &m_ladderSource);
  // Makes one click handler per list, so that OnBookClick learns which list was clicked along with
  // the row and column.
  const auto clicks = [this](StockPncClickList list) {
    return [this, list](StockPncClickKind kind, int row, int column) { OnBookClick(list, kind, row, column); };
  };
  m_bidSource.SetClickHandler(clicks(StockPncClickList::kBid));
  m_askSource.SetClickHandler(clicks(StockPncClickList::kAsk));
  m_ladderSource.SetClickHandler(clicks(StockPncClickList::kLadder));
  // The bid and ask lists alone can start a drag; the ladder gets a click handler and nothing
  // else.
  m_bidSource.SetDragHandler([this](int row) { OnBeginDragBook(StockPncClickList::kBid, row); });
  m_askSource.SetDragHandler([this](int row) { OnBeginDragBook(StockPncClickList::kAsk, row); });
  // A drop outside the list it began in does nothing more.
  for (auto [source, list] :
       {std::pair{&m_bidSource, StockPncClickList::kBid}, std::pair{&m_askSource, StockPncClickList::kAsk}})
    source->SetDropHandler([this, list = list](int row, bool inside) {
      if (inside)
        DropOrderOnLevel(list, row);
      else
        m_drag = {};
    });
  s.AttachList(kTnsList, m_tnsSource.get());
  m_colours = m_view.BookColours();
  // A new window takes the available books; a restored one keeps its line's
  // choices where the book is still available.
  ApplyAvailableBooks(m_setup.restored);
  ApplyViewSettings();
  s.SetCheck(kMbp, m_setup.mbp ? 1 : 0);
  if (!m_savedLine.Restore(s, m_setup.placement)) {
    // A window without a placement takes the size of the last one laid
    // out, where it stands.
    plat::WindowPlacement placement;
    // Without a known size, or when the placement cannot be read, the window keeps the size it was
    // created with. With a latest size of 600 by 400 and a left edge at 100, the right edge
    // becomes 700, and the top left corner does not move.
    if (const StockPncLatestSize latest = ReadStockPncLatestSize(); latest.Known() && s.GetPlacement(placement)) {
      placement.normal.right = placement.normal.left + latest.width;
      placement.normal.bottom = placement.normal.top + latest.height;
      s.SetPlacement(placement);
    }
  }
  // Measured after the placement was restored or resized, since LayoutPanes further down has to
  // work with the final size.
  const plat::Size client = s.GetClientSize();
  m_ticket->OnInitDialog();
  m_ticket->ApplyControlColours();
  m_ticket->ApplyPlacement();
  // The pop-up holds no account, branch or default side of its own. It asks the window and the
  // embedded ticket each time, so the two tickets cannot disagree. Keys typed in the pop-up are
  // sent to this window's PreTranslateMessage, which makes the hot keys work there too.
  m_popUp = std::make_unique<CPopUpOrder>(
      Services(), m_view.TicketView(),
      CPopUpOrder::Owner{.symbol = [this] { return m_symbolTextEmptied ? std::string() : m_subscribed; },
                         .account = [this] { return m_ticket->Form().account; },
                         .branch = [this] { return m_ticket->Form().branch; },
                         .master = [this] { return PopUpMaster(); },
                         .defaultShort = [this] { return Surface().GetCheck(StockPncTicketPane::kDefaultShort) == 1; },
                         .defaultCover = [this] { return Surface().GetCheck(StockPncTicketPane::kDefaultCover) == 1; },
                         .clickQuantity = [this](int32_t quantity) { m_ticket->SetClickQuantity(quantity); },
                         .quantityTyped =
                             [this](const std::string &text) {
                               // Placing the ticket moves the focus; that is no typing.
                               if (!m_placingPopUp)
                                 m_ticket->NoteQuantityTyped(text);
                             },
                         .keys = [this](const plat::KeyMessage &message) { return PreTranslateMessage(message); }},
      m_set ? m_set->PopUpPlace() : m_ownPopUpPlace);
  // A pop-up that could not be created is dropped, and the window goes on without it. Later code
  // therefore tests m_popUp, and PrefillTicket falls back to the embedded ticket.
  if (!m_popUp->Create(GetSafeHwnd()))
    m_popUp.reset();
  m_ticket->FillLinkCombo();
  if (m_popUp)
    m_popUp->Ticket().FillLinkCombo();
  m_quick.OnInitDialog();
  m_quick.LoadOneClick();
  m_quick.ResetHitBidTakeOffer(m_setup.mask, {});
  if (StockPncHitTakeView *panels = m_view.HitTake())
    s.SetText(kMaxQty, std::to_string(panels->HitTakeSettings().maxQuantity));
  // The panels must be shown or hidden before LayoutPanes runs, because the layout asks them how
  // high they are.
  m_quick.ApplyAll(QuickChoice());
  CreateHotKeyDock();
  LayoutPanes(client.cx, client.cy);
  SetTimer(kTimer, kTimerPeriodMs);
  SetReuseWindow(m_setup.reuse);
  // The stored ladder choice carries no window key, so it applies to each new window.
  // SetLadderView writes it again, which means a window opened with ladderView set also turns the
  // ladder on for windows opened later.
  if (m_setup.ladderView || ReadStockPncLadderView())
    SetLadderView(true);
  ShowPosition(m_setup.positionPanel);
  SetShowOrders(m_setup.showOrders);
  // The symbol comes after the lists, tickets, panels and timer, because DoSubscribe resets and
  // fills all of these.
  if (!m_setup.symbol.empty()) {
    s.SetText(kSymbol, m_setup.symbol);
    DoSubscribe();
  }
  // After the symbol, which starts the ticket over.
  if (m_setup.ticketSide != 0)
    m_ticket->SetSide(m_setup.ticketSide, false);
  return true;
}

// Enters a symbol as if the trader had typed it and tells whether it was taken. DoSubscribe leaves
// m_subscribed alone when it refuses a symbol, so comparing the two afterwards gives the answer.
bool CStockPointNClick::EnterSymbol(const std::string &symbol) {
  Surface().SetText(kSymbol, symbol);
  const std::string before = m_subscribed;
  DoSubscribe();
  return m_subscribed == StockPointNClickTrim(symbol) || (StockPointNClickTrim(symbol).empty() && !before.empty());
}

// Clears the ticket and the display at the first edit that departs from the subscribed symbol.
// With ABC subscribed, typing ABCD resets once; the flag then makes further keystrokes return at
// the top until DoSubscribe clears it. The subscription itself stays until the symbol is entered.
void CStockPointNClick::OnSymbolEditChange() {
  if (m_symbolTextEmptied || m_subscribed.empty())
    return;
  // Blanks around the same symbol are no change and must not wipe what the trader has typed into
  // the ticket.
  if (StockPointNClickTrim(Surface().GetText(kSymbol)) == m_subscribed)
    return;
  m_symbolTextEmptied = true;
  ResetForNewSymbol();
}

// Brings the window in line with the symbol box. Until m_subscribed is assigned near the end it
// still names the old symbol, and the unsubscribing and the new-or-same tests depend on that. With
// resubscribe set, the full round runs for an unchanged symbol as well.
void CStockPointNClick::DoSubscribe(bool resubscribe) {
  plat::ControlSurface &s = Surface();
  // The box is read again: the tickets see the window's symbol once more.
  m_symbolTextEmptied = false;
  // The cut to 16 characters comes before the trim, so leading blanks use up part of the 16. Two
  // blanks and a 15-character symbol leave its first 14.
  std::string symbol = StockPointNClickTrim(s.GetText(kSymbol).substr(0, 16));
  s.SetText(kSymbol, symbol);
  // A refused symbol changes nothing but the box, which gets the old symbol back; the old
  // subscription keeps running. An empty symbol passes this test because it means unsubscribing.
  if (!symbol.empty() && !IsValidPointNClickSymbol(symbol)) {
    char text[128];
    std::snprintf(text, sizeof text, kBadSymbol, symbol.c_str());
    MessageBox(text, "Stock PNC", plat::kMbOk);
    s.SetText(kSymbol, m_subscribed);
    return;
  }
  // The account follows the symbol's default until the trader picks one. This stands before the
  // same-symbol test, so entering the symbol again also refreshes the default.
  if (!m_accountChosen)
    m_account = m_view.DefaultAccount(symbol);
  if (symbol == m_subscribed && !resubscribe)
    return;
  BugOutLog(4, kStockPointNClickSource, __LINE__, "CStockPointNClick::DoSubscribe('%s')", symbol.c_str());
  // A new symbol ends the link to a master order.
  if (symbol != m_subscribed && m_ticket->IsLinked())
    m_ticket->ClearLinkToMasterOrder();
  // Has to run while m_subscribed still holds the old symbol, since that is the name it
  // unsubscribes and counts.
  UnsubscribeUnadvise();
  // A reconnect subscribes the same symbol again: the panes start over, the
  // ticket keeps what the trader has typed.
  if (symbol != m_subscribed)
    ResetForNewSymbol();
  else
    ForgetDisplay();
  // An empty box leaves the window open without a subscription. UpdateQuoteDisplay then sees the
  // empty symbol and blanks the quote line and the lists.
  if (symbol.empty()) {
    m_subscribed.clear();
    UpdateQuoteDisplay();
    return;
  }
  m_view.Subscribe(symbol, m_setup.key, GetSafeHwnd());
  const bool nasdaq = m_view.IsNasdaqSymbol(symbol);
  // The pane must know its symbol before history is requested for it below.
  m_tns->SetSymbol(symbol, nasdaq);
  // The flag is set just when a service was there to ask. If TimeAndSales() gives null it stays
  // false, and the next subscription tries again.
  if (m_setup.timeAndSales && !m_tnsSubscribed) {
    if (StockPncTnsService *service = m_view.TimeAndSales()) {
      m_tns->RequestHistory(*service, m_view.NewYorkTimeOfDay());
      m_tnsSubscribed = true;
    }
  }
  // From here on the window counts as subscribed: UpdateQuoteDisplay, LayoutEntry and the set's
  // CountSubscribed all go by this value.
  m_subscribed = symbol;
  m_ticket->SetDefaultAccount(m_account);
  m_ticket->OnRouteChanged();
  FollowLinks();
  // The news client follows the symbol; it may not be running.
  SendSymbolToNewsWindow();
  UpdateQuoteDisplay();
  // Rows already waiting are shown at once instead of at the next timer tick.
  if (m_tns->FlushNeeded()) {
    m_tns->Flush();
    m_tnsSource->Changed();
  }
  // Saved last, so that the written line carries the new symbol.
  SaveWindowSettings();
}

// Empties what the window shows about the symbol but leaves the subscription and the ticket alone.
// DoSubscribe uses it directly for a reconnect; ResetForNewSymbol adds the clearing of the ticket.
void CStockPointNClick::ForgetDisplay() {
  m_quoteKnown = false;
  m_sides.bids.clear();
  m_sides.asks.clear();
  m_ladder.clear();
  m_nasdaqNames.clear();
  m_caption.clear();
  m_positionLine.clear();
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  s.SetTitle("");
  s.SetText(kStatusBar, "");
  m_bidSource.Changed();
  m_askSource.Changed();
  m_ladderSource.Changed();
}

void CStockPointNClick::ResetForNewSymbol() {
  ForgetDisplay();
  // The book entry chosen last belongs to the old symbol.
  m_oneClick.bidPrice = 0.0;
  m_oneClick.askPrice = 0.0;
  m_oneClick.bidOrder.clear();
  m_oneClick.askOrder.clear();
  // The state above is cleared even for a window without a surface; what follows touches controls
  // and needs one.
  if (!HasSurface())
    return;
  Surface().Show(kPicture, false);
  m_quick.LoadOneClick();
  m_ticket->ResetForNewSymbol();
  ResetHitBidTakeOffer();
  // The pop-up is hidden, not destroyed, so ShowPopUpTicket can fill the same one for the next
  // order.
  if (m_popUp && m_popUp->HasSurface())
    m_popUp->ShowWindow(plat::kSwHide);
}

// Gives up the current subscription and empties the lists. It does not clear m_subscribed:
// DoSubscribe still compares against it afterwards, and CloseNow clears it itself.
void CStockPointNClick::UnsubscribeUnadvise() {
  if (m_subscribed.empty())
    return;
  // The count includes this window. With two windows on a symbol the first to leave sees 2 and is
  // not last; the second sees 1 and is. A window outside a set is taken as last.
  const bool last = !m_set || m_set->CountSubscribed(m_subscribed) <= 1;
  if (last)
    BugOutLog(4, kStockPointNClickSource, __LINE__, "CStockPointNClick::UnsubscribeUnadvise('%s') Send Unsubscribe",
              m_subscribed.c_str());
  // The view is told even when others still use the symbol, because this window's own key and
  // handle have to be dropped as well.
  m_view.Unsubscribe(m_subscribed, m_setup.key, GetSafeHwnd(), last);
  m_sides.bids.clear();
  m_sides.asks.clear();
  m_ladder.clear();
  m_tns->Stop();
  // Lets the next DoSubscribe request the history again.
  m_tnsSubscribed = false;
  if (HasSurface()) {
    m_bidSource.Changed();
    m_askSource.Changed();
    m_ladderSource.Changed();
    m_tnsSource->Changed();
  }
}

// Rebuilds the book from the view's data and repaints everything that depends on it. The order
// matters: read, build the rows, apply the side settings, then make the ladder from the finished
// sides. The painting below the try block runs even after an exception.
void CStockPointNClick::UpdateQuoteDisplay() {
  // Cleared first, because this refresh also settles a change the throttle had put off.
  m_refreshPending = false;
  if (!m_subscribed.empty()) {
    ApplyNyseHours();
    m_ticket->FollowSymbolForRsp(m_subscribed);
  }
  try {
    // With no symbol the view is not asked at all, and the branch below empties the lists.
    const bool known = !m_subscribed.empty() && m_view.ReadBook(m_subscribed, m_account, m_input);
    m_quoteKnown = known;
    if (!known) {
      m_sides.bids.clear();
      m_sides.asks.clear();
      m_ladder.clear();
    } else {
      // m_input is kept between calls, so the window's own choices are set on it afresh after each
      // read; a changed setting takes effect at the next refresh.
      m_input.symbol = {.symbol = m_subscribed, .nasdaq = m_view.IsNasdaqSymbol(m_subscribed)};
      m_input.books = m_setup.books;
      m_input.mbp = m_setup.mbp;
      m_input.ladder = m_ladderView;
      m_input.showOrders = m_setup.showOrders;
      // In RSP mode the book shows the provider's quotes.
      m_input.rspMode = m_ticket->RspMode();
      // Without this the provider's quotes would pile up in the kept input, one more copy per
      // refresh.
      m_input.rspQuotes.clear();
      for (const auto &[name, quote] : m_ticket->RspQuotes())
        m_input.rspQuotes.push_back(quote);
      BuildBookRows(m_input, m_sides, &m_nasdaqNames);
      StockPncSideView side;
      side.depth = ReadStockPncDepthOfMarket();
      side.hide.assign(m_hide.begin(), m_hide.end());
      side.show.assign(m_show.begin(), m_show.end());
      // Each side passes through the depth, hide and show settings before the ladder is built, so
      // the ladder reflects these choices too.
      ApplyBookSide(m_sides.bids, StockPncSide::kBid, side, m_colours);
      ApplyBookSide(m_sides.asks, StockPncSide::kAsk, side, m_colours);
      m_ladder.clear();
      // The number of ladder rows comes from the height of the list control, so the ladder is
      // built just when it is switched on and the control exists.
      if (m_ladderView && HasSurface()) {
        const plat::Rect r = Surface().GetControlRect(kLadderList);
        m_ladder = BuildLadder(m_sides.bids, m_sides.asks, StockPncLadderRowsPerSide(r.Height(), 20, 36), m_colours);
      }
    }
  } catch (const std::exception &fault) {
    // One time for all windows: at most a line a minute.
    uint64_t &lastLogged = m_set ? m_set->FaultLogTime() : m_faultLogged;
    const uint64_t now = plat::GetClock().TickMs();
    // Zero means nothing has been logged yet, so the first fault is written at once. After one at
    // 100000 ms, a fault at 159999 is dropped and one at 160000 is logged.
    if (lastLogged == 0 || now - lastLogged >= kStockPointNClickFaultLogMs) {
      lastLogged = now;
      BugOutLog(1, kStockPointNClickSource, __LINE__, "CStockPointNClick::UpdateQuoteDisplay('%s') %s",
                m_subscribed.c_str(), fault.what());
    }
  }
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  // Acts on the change and not on the state. m_statusForMaster remembers the link seen last, so
  // the panels are reset and laid out once per change rather than at every quote.
  if (const bool linked = m_ticket->IsLinked(); linked != m_statusForMaster) {
    // A master linked or let go: the status bar carries the link while the
    // working orders are not shown, and the quick panels keep the master's
    // side only.
    m_statusForMaster = linked;
    s.Show(kStatusBar, m_setup.showOrders || m_setup.linkedToMaster || linked);
    const StockPncQuickPanels::Choice choice = QuickChoice();
    m_quick.ResetHitBidTakeOffer(
        m_setup.mask, {.side = choice.masterSide, .free = linked ? m_ticket->LinkedMasterFacts().Unworked() : 0});
    m_quick.ApplyAll(choice);
    RelayoutNow();
  }
  s.SetText(kQuotePanel, QuotePanelText());
  if (m_set && m_set->DisplayView())
    UpdateCaptionAndPosition();
  else
    s.SetTitle(m_subscribed.empty() ? std::string() : m_subscribed + " - " + m_account);
  // The sources are told last, when sides and ladder both hold their final rows.
  m_bidSource.Changed();
  m_askSource.Changed();
  m_ladderSource.Changed();
}

std::string CStockPointNClick::QuotePanelText() {
  if (m_subscribed.empty())
    return {};
  // The figures are preferred because they can be formatted by this window's own choice; the
  // view's ready-made line is used when it has none.
  if (const std::optional<StockPncQuoteFigures> figures = m_view.QuoteFigures(m_subscribed))
    return FormatStockPncQuoteLine(*figures, m_quoteLine);
  return m_view.QuoteLine(m_subscribed);
}

// Reads the settings again and applies them to the open window. Colours, books and the ticket's
// place come before the relayout, and the relayout before the refresh, because each step uses the
// results of the one before it.
void CStockPointNClick::LoadSettings() {
  m_colours = m_view.BookColours();
  m_quoteLine.abbreviated = ReadStockPncAbbrevQuoteLine();
  ApplyAvailableBooks(true);
  ApplyViewSettings();
  // "EmbedNewOrder" may have changed: the ticket's controls and labels
  // follow it, and an embedded ticket hides the pop-up.
  m_ticket->ApplyControlColours();
  m_ticket->TakeCurrentBranch();
  m_ticket->ApplyPlacement();
  // Tests the same condition as the ticket's embedded callback, so the pop-up and the embedded
  // ticket are not both left in use.
  if (m_popUp && m_popUp->HasSurface() && (RspMode() || !UsesPopUpTicket()))
    m_popUp->ShowWindow(plat::kSwHide);
  if (HasSurface()) {
    const StockPncQuickPanels::Choice choice = QuickChoice();
    const StockPncMasterFacts *master = m_ticket->IsLinked() ? &m_ticket->LinkedMasterFacts() : nullptr;
    m_quick.ResetHitBidTakeOffer(m_setup.mask, {.side = choice.masterSide, .free = master ? master->Unworked() : 0});
    m_quick.LoadOneClick();
    m_quick.ApplyAll(choice);
    RelayoutNow();
  }
  UpdateQuoteDisplay();
}

// Fits the window's books to those available. Without keepChoices the available set replaces the
// choices. With it books are switched off but not on, so one that disappears for a while stays off
// after it returns.
void CStockPointNClick::ApplyAvailableBooks(bool keepChoices) {
  // OnInitDialog calls this before the first subscription, when the symbol is known from the setup
  // alone. The facts serve just for the foreign test here.
  const StockPncSymbolFacts facts{.symbol = m_subscribed.empty() ? m_setup.symbol : m_subscribed, .nasdaq = false};
  const StockPncAvailableBooks available = ReadStockPncAvailableBooks(facts.Foreign());
  StockPncBooks &b = m_setup.books;
  if (!keepChoices) {
    b = {.regional = available.regional,
         .nyse = available.nyse,
         .arca = available.arca,
         .bats = available.bats,
         .nasdaq = available.nasdaq,
         .pink = available.pink,
         .toronto = available.toronto,
         .mexico = available.mexico,
         .iex = available.iex};
    return;
  }
  // A book no longer available is switched off; Regional Quotes keeps its
  // flag.
  b.nyse = b.nyse && available.nyse;
  b.arca = b.arca && available.arca;
  b.bats = b.bats && available.bats;
  b.nasdaq = b.nasdaq && available.nasdaq;
  b.pink = b.pink && available.pink;
  b.toronto = b.toronto && available.toronto;
  b.mexico = b.mexico && available.mexico;
  b.iex = b.iex && available.iex;
}

// Answers a quote change, at most one immediate refresh per throttle period across all windows of
// the set. If another window refreshed a moment ago, this one just marks itself pending and
// OnTimer catches up. Times are in units of 100 ns, and a gap equal to the limit is still held
// back.
void CStockPointNClick::OnSecurityChangePNC() {
  const int64_t now = static_cast<int64_t>(plat::GetSystemTimeAsFileTime());
  int64_t &last = m_set ? m_set->LastChangeRefresh() : m_lastChangeRefresh;
  if (last != 0 && now - last <= kRefreshThrottle100ns) {
    m_refreshPending = true;
    return;
  }
  last = now;
  UpdateQuoteDisplay();
}

void CStockPointNClick::OnHide() {
  CHideMMID dialog(Services(), m_hide);
  // The book is rebuilt after OK alone; UpdateQuoteDisplay reads m_hide and m_show anew each time.
  if (dialog.DoModal(GetSafeHwnd()) == plat::kIdOk)
    UpdateQuoteDisplay();
}

void CStockPointNClick::OnShow() {
  CShowMMID dialog(Services(), m_show);
  if (dialog.DoModal(GetSafeHwnd()) == plat::kIdOk)
    UpdateQuoteDisplay();
}

void CStockPointNClick::SetMbp(bool on) {
  m_setup.mbp = on;
  // The box is set here as well because the mode can also be changed from code, not just by a
  // click on it.
  if (HasSurface())
    Surface().SetCheck(kMbp, on ? 1 : 0);
  UpdateQuoteDisplay();
  SaveWindowSettings();
}

void CStockPointNClick::SetLadderView(bool on) {
  // Must be set before the refresh at the end, which builds ladder rows just when this is on.
  m_ladderView = on;
  WriteStockPncLadderView(on);
  if (HasSurface()) {
    plat::ControlSurface &s = Surface();
    // The ladder covers the same area as the two lists together, so one view is shown and the
    // other hidden.
    s.Show(kLadderList, on);
    s.Show(kBidList, !on);
    s.Show(kAskList, !on);
  }
  UpdateQuoteDisplay();
}

void CStockPointNClick::SetReuseWindow(bool on) {
  m_setup.reuse = on;
  if (HasSurface())
    Surface().SetCheck(kReuse, on ? 1 : 0);
  if (m_set)
    m_set->SetReuseWindow(this, on);
  SaveWindowSettings();
}

void CStockPointNClick::SelectAccount(const std::string &account) {
  if (account.empty())
    return;
  m_account = account;
  // Keeps the next symbol from bringing back its default account in DoSubscribe.
  m_accountChosen = true;
  UpdateQuoteDisplay();
}

// The counterpart of StockPointNClickSetupFromEntry: it turns the window's present state back into
// a layout line. A field added to one of them needs its partner in the other, or the choice is
// lost when the window is reopened.
StockPointNClickEntry CStockPointNClick::LayoutEntry() const {
  StockPointNClickEntry e = m_setup.line;
  const auto set = [&e](int n, bool on) { e.field[static_cast<size_t>(n)] = on ? 1 : 0; };
  // The position comes from the saved line's record, which OnTimer brings up to date through
  // TakeMove, and not from the window at this moment.
  const plat::Rect &place = m_savedLine.Placement();
  e.pos = {place.left, place.top, place.right, place.bottom};
  e.format = m_setup.mask;
  e.symbol = m_subscribed;
  const StockPncBooks &b = m_setup.books;
  set(7, m_setup.timeAndSales);
  set(8, b.regional);
  set(9, b.nyse);
  set(10, b.arca);
  set(11, false);
  set(12, false);
  set(13, b.arca);
  set(14, false);
  set(15, b.nasdaq);
  set(16, b.nasdaq);
  set(17, false);
  set(18, false);
  set(19, false);
  set(23, false);
  set(20, m_setup.links.chart);
  set(21, m_setup.links.timeAndSales);
  set(24, m_setup.showOrders);
  set(25, m_setup.links.option);
  set(26, b.toronto);
  set(27, b.bats);
  set(28, b.bats);
  set(29, m_setup.mbp);
  set(31, m_setup.reuse);
  set(32, b.mexico);
  set(33, b.bats);
  set(34, m_setup.positionPanel);
  set(35, b.pink);
  set(36, b.iex);
  // Without a dock the window keeps what it was opened with.
  e.field[37] = StockPncDockStateField(m_dock ? StockPncDockState{.shown = m_dockWanted, .right = m_dockSide == kRight}
                                              : m_setup.dock);
  // An entry counts as valid just with a complete position and an acceptable symbol; the layout
  // refuses to reopen an invalid one.
  e.valid = e.pos.Complete() && IsValidPointNClickSymbol(e.symbol);
  return e;
}

// A window without a key has no line of its own to write, so nothing is saved.
void CStockPointNClick::SaveWindowSettings() {
  if (!m_setup.key.empty())
    m_savedLine.Write(m_setup.key, FormatStockPointNClickEntry(LayoutEntry()));
}

// Does the work that should not happen at each event: remembering the pop-up's place, showing
// queued trades, watching the server, running a held-back refresh and saving a move.
void CStockPointNClick::OnTimer(uintptr_t) {
  if (m_popUp && m_popUp->HasSurface())
    m_popUp->RememberPlace();
  if (m_tns->FlushNeeded()) {
    m_tns->Flush();
    m_tnsSource->Changed();
  }
  if (m_setup.timeAndSales && m_tnsSubscribed && m_set && m_view.HasFirstRouterMessage())
    if (StockPncTnsService *service = m_view.TimeAndSales()) {
      const uint32_t t = m_view.NewYorkTimeOfDay();
      // The time comes as one number in the form HHMMSS. For 93015 this gives 9 * 3600 + 30 * 60 +
      // 15 = 34215 seconds after midnight.
      const uint32_t seconds = t / 10000 * 3600 + t / 100 % 100 * 60 + t % 100;
      StockPncWatchServer(m_set->ServerWatch(), m_serverCheck, seconds, service->IsConnected(), m_subscribed);
    }
  // A change held back by the shared throttle.
  if (m_refreshPending)
    UpdateQuoteDisplay();
  if (m_savedLine.TakeMove(*this))
    SaveWindowSettings();
}

void CStockPointNClick::OnSize(int type, int cx, int cy) {
  CMagDialog::OnSize(type, cx, cy);
  LayoutPanes(cx, cy);
}

// Places every pane for a client area of cx by cy. It moves controls relative to where they stand
// now, so running it again at the same size changes nothing. Anything that alters panel heights or
// ticket visibility has to be followed by a layout.
void CStockPointNClick::LayoutPanes(int cx, int cy) {
  // A minimised window reports a size of zero. Laying out for that would squeeze the controls
  // together and store a useless size for the next window.
  if (!HasSurface() || cx <= 0 || cy <= 0)
    return;
  plat::ControlSurface &s = Surface();
  // The time-and-sales columns are read (and their keys written) at every
  // layout.
  m_tnsColumns = ReadStockPncTnsColumns();
  // The working orders' buttons keep to the right edge; the quote line
  // takes the width left of them.
  const int shift = cx - 4 - s.GetControlRect(kCancelAll).right;
  for (int id : {kOptionWindow, kCancelOrders, kCancelAll}) {
    const plat::Rect r = s.GetControlRect(id);
    s.MoveControl(id, {r.left + shift, r.top, r.right + shift, r.bottom});
  }
  // The quote line keeps its place and takes the window's width less eight
  // buttons, the picture and the symbol box; the picture, keeping its
  // width, follows it, never past those buttons.
  const plat::Rect panel = s.GetControlRect(kQuotePanel);
  const plat::Rect picture = s.GetControlRect(kPicture);
  const int quoteWidth =
      cx - 8 * s.GetControlRect(kChart).Width() - picture.Width() - s.GetControlRect(kSymbol).Width();
  // Read after the buttons have moved, so it is their new left edge.
  const int buttonsLeft = s.GetControlRect(kOptionWindow).left - 4;
  // Say panel.left is 100, quoteWidth 660, buttonsLeft 750 and the picture 20 wide: the wish is
  // 760 and the limit 730, so the line ends at 730 and the picture fills 730 to 750. The outer max
  // keeps the width from going negative in a narrow window.
  const int panelRight = std::max(panel.left, std::min(panel.left + quoteWidth, buttonsLeft - picture.Width()));
  s.MoveControl(kQuotePanel, {panel.left, panel.top, panelRight, panel.bottom});
  s.MoveControl(kPicture, {panelRight, picture.top, panelRight + picture.Width(), picture.bottom});
  const StockPncPaneWidths widths = StockPncWidths(cx, m_setup.timeAndSales, m_tnsColumns);
  const int g = widths.list;
  const int f = widths.tns;
  // Taken once, from the dialog's original layout. PlacePositionPanel stretches the frame later,
  // so reading the width at each pass would feed the result back into itself.
  if (m_positionWidth == 0)
    m_positionWidth = s.GetControlRect(kPositionFrame).Width();
  // The lists stand under the top row, the row of the default sides and
  // the account under them, then the quick panels (the position panel
  // beside them when they leave it room, else under them, two panels high),
  // then the embedded ticket across the window above the status bar.
  const int top = panel.bottom + 2;
  const int t = panel.Height();
  // Visibility decides whether the ticket gets any height, so ApplyPlacement has to run before a
  // layout.
  const bool ticket = s.HasControl(StockPncTicketPane::kTicketFrame) && s.IsVisible(StockPncTicketPane::kTicketFrame);
  const int k = ticket ? TicketHeight() : 0;
  const int status = s.IsVisible(kStatusBar) ? kStockPointNClickStatusHeight : 0;
  const bool beside = m_setup.positionPanel && CanPlacePositionBeside();
  const int z = m_quick.PanelHeight();
  const int below = m_setup.positionPanel && !beside ? 2 * z : 0;
  // The lists get what the panes beneath leave over. With cy 600, a row of 22, panels of 100, a
  // ticket of 120 and a status bar of 18, they end at 340. They keep at least 20 pixels, and in a
  // very low window the lower panes then run past the bottom edge.
  const int listBottom = std::max(top + 20, cy - t - m_quick.StackHeight() - below - k - status);
  s.MoveControl(kBidList, {0, top, g, listBottom});
  s.MoveControl(kAskList, {g, top, 2 * g, listBottom});
  s.MoveControl(kLadderList, {0, top, 2 * g, listBottom});
  // The time and sales reaches down to the ticket.
  s.MoveControl(kTnsList, {2 * g, top, cx, std::max(top + 20, cy - k - status)});
  s.Show(kTnsList, m_setup.timeAndSales);
  PlaceRowUnderLists(listBottom, g);
  const int p = beside ? m_positionWidth : 0;
  const int quickTop = listBottom + t;
  // The panels report where they ended, and the position panel and the ticket are placed from
  // that. Their width leaves out the time and sales and, when it stands beside them, the position
  // panel.
  const int quickBottom = m_quick.Layout(quickTop, cx - p - f - 3);
  int ticketTop = quickBottom;
  if (m_setup.positionPanel) {
    if (beside) {
      PlacePositionPanel({cx - p - f - 3, quickTop, cx - f - 3, quickBottom});
    } else {
      PlacePositionPanel({0, quickBottom, cx - f, quickBottom + below});
      ticketTop = quickBottom + below;
    }
  }
  if (ticket)
    PlaceTicket(ticketTop, cx);
  // Moved even while hidden, so it is already in place when a master link or the working orders
  // make it visible.
  s.MoveControl(kStatusBar, {0, cy - kStockPointNClickStatusHeight, cx, cy});
  const std::array<int, 3> book = StockPncBookColumnWidths(g, kStockPointNClickScrollBar);
  m_bidSource.SetWidths({book.begin(), book.end()});
  m_askSource.SetWidths({book.begin(), book.end()});
  const std::array<int, 3> ladder = StockPncLadderColumnWidths(g, kStockPointNClickScrollBar);
  m_ladderSource.SetWidths({ladder.begin(), ladder.end()});
  const std::array<int, 4> tns = StockPncTnsColumnWidths(f, m_tnsColumns);
  m_tnsSource->SetWidths({tns.begin(), tns.end()});
  // The next new window takes this size.
  plat::WindowPlacement placement;
  if (s.GetPlacement(placement))
    WriteStockPncLatestSize(placement.normal.Width(), placement.normal.Height());
  PlaceHotKeyDock();
}

void CStockPointNClick::PlacePositionPanel(const plat::Rect &area) {
  plat::ControlSurface &s = Surface();
  s.MoveControl(kPositionFrame, area);
  // The row labels and the three boxes side by side, 10 pixels under the
  // frame's top, each as wide as the labels.
  const int v = s.GetControlRect(kPositionLabels).Width();
  const int boxTop = area.top + 10;
  const int boxBottom = std::max(boxTop, area.bottom - 2);
  int n = 0;
  for (int id : {int(kPositionLabels), int(kPositionStart), int(kPositionIntraday), int(kPositionNet)}) {
    // Leaves 2 pixels before each box. With a width of 60 and the area starting at 0, the boxes
    // begin at 2, 64, 126 and 188.
    const int x = area.left + n * v + 2 * (n + 1);
    s.MoveControl(id, {x, boxTop, x + v, boxBottom});
    ++n;
  }
}

bool CStockPointNClick::CanPlacePositionBeside() const {
  return HasSurface() && StockPncCanPlacePositionBeside(m_setup.mask, m_quick.CustomQuantitiesShown(),
                                                        m_quick.QuickDestinationsShown());
}

StockPncQuickPanels::Choice CStockPointNClick::QuickChoice() const {
  StockPncQuickPanels::Choice choice{.mask = m_setup.mask, .rspMode = RspMode(), .masterSide = 0};
  if (m_ticket && m_ticket->IsLinked()) {
    const std::string &side = m_ticket->LinkedMasterFacts().side;
    // The first letter decides: a side starting with B or S limits the panels to that side. An
    // empty or other text leaves 0, which stands for no master side.
    if (!side.empty() && (side[0] == 'B' || side[0] == 'S'))
      choice.masterSide = side[0];
  }
  return choice;
}

void CStockPointNClick::ApplyPanel(size_t panel) {
  m_quick.ApplyPanel(panel, QuickChoice());
  // Showing or hiding a panel changes the height of the stack, so the lists above it have to be
  // fitted again.
  RelayoutNow();
  UpdateQuoteDisplay();
}

// Takes a progress report for this window's sweep. Reports are passed over while the sweep is
// still being sent, and the buttons come back just when the panels answer true.
void CStockPointNClick::UpdateSweepProgress(const StockPncSweepOrder &order) {
  if (!HasSurface() || m_quick.Sweep().Sending() || !m_quick.UpdateSweepProgress(order))
    return;
  // The round stays: the next press goes on under its id and target.
  plat::ControlSurface &s = Surface();
  s.Enable(kMaxQty, true);
  for (int id : {kHitBid, kTakeOffer})
    s.Show(id, s.IsVisible(kSweepFrame));
}

void CStockPointNClick::RepaintTimeAndSales() {
  if (!HasSurface())
    return;
  Surface().SetControlBackColor(kTnsList, m_tnsSource->BackColor());
  m_tnsSource->Changed();
}

void CStockPointNClick::RelayoutNow() {
  if (!HasSurface())
    return;
  const plat::Size client = Surface().GetClientSize();
  LayoutPanes(client.cx, client.cy);
}

// Just hands the mode to the ticket, which keeps it. The window follows through OnRspChanged,
// wired to the ticket as rspQuotesChanged.
void CStockPointNClick::SetRspMode(bool on) {
  if (m_ticket)
    m_ticket->SetRspMode(on);
}

bool CStockPointNClick::RspMode() const { return m_ticket && m_ticket->RspMode(); }

void CStockPointNClick::OnRspChanged() {
  // The ticket holds the mode; the window hides or shows its quick panels
  // and shows the provider's quotes in the book. RSP mode keeps the ticket
  // in the window whatever "EmbedNewOrder" says.
  if (HasSurface()) {
    // Settles whether the ticket is in the window; the layout two steps on reserves space for it
    // by its visibility.
    m_ticket->ApplyPlacement();
    m_quick.ApplyAll(QuickChoice());
    RelayoutNow();
  }
  UpdateQuoteDisplay();
}

// The ticket gets the key first, then the hot keys, then the dialog's own handling. A key used by
// one of them goes no further.
bool CStockPointNClick::PreTranslateMessage(const plat::KeyMessage &message) {
  if (m_ticket->PreTranslateMessage(message))
    return true;
  // The window may be gone once the keystroke ran: nothing of it after.
  if (TakeHotKeystroke(message, *this, [this](const std::string &name) { return m_view.HotKeyKind(name); }))
    return true;
  return CMagDialog::PreTranslateMessage(message);
}

void CStockPointNClick::CloseByUser() {
  // Closed by the user: the layout does not reopen it.
  m_savedLine.Clear(m_setup.key);
  CloseNow();
}

void CStockPointNClick::OnCancel() { CloseByUser(); }

void CStockPointNClick::Close() { CloseByUser(); }

// Closes the window together with its document. Unlike CloseByUser it keeps the saved line of a
// window that has a symbol, so the layout can open it again.
void CStockPointNClick::CloseForDocument() {
  // A window without a symbol is not reopened by the layout.
  if (m_subscribed.empty())
    m_savedLine.Clear(m_setup.key);
  CloseNow();
}

// The common end of the closing paths. The pane is told first, and the subscription is given up
// while the window still counts in the set. Clearing the symbol then keeps the destructor from
// unsubscribing a second time. DestroyWindow comes last because it leads to PostNcDestroy.
void CStockPointNClick::CloseNow() {
  m_tns->SetClosing();
  UnsubscribeUnadvise();
  m_subscribed.clear();
  KillTimer(kTimer);
  DestroyWindow();
}

void CStockPointNClick::PostNcDestroy() {
  if (m_set) {
    m_set->Remove(this);
    // Cleared so that the destructor does not remove the window from the set again.
    m_set = nullptr;
  }
  CMagDialog::PostNcDestroy();
}

// ---- The window set.

CStockPointNClickVector::CStockPointNClickVector()
    : PointNClickWindowSet({.source = "app\\trading\\windows\\StockPointNClick",
                            .log = "CStockPointNClickVector::OpenWindow() Cannot open Stock PNC window.",
                            .message = "Cannot open Stock PNC window.  Out of memory.",
                            .title = "Stock PNC"}) {}

// Closes the windows while this object is still whole: on their way out they call CountSubscribed
// and Remove on it.
CStockPointNClickVector::~CStockPointNClickVector() { CloseAll(); }

std::string CStockPointNClickVector::GetFreeWindowKey() const { return FreeWindowKey(GetMaxStockPointNClickWindows()); }

void CStockPointNClickVector::AddRoute(const std::string &route) {
  for (CStockPointNClick *w : Windows())
    if (w->HasSurface())
      w->Ticket().AddRoute(route);
}

void CStockPointNClickVector::ResubscribeAll() {
  // Works on a copy, so the loop holds even if the list of windows changes while one of them
  // subscribes.
  const std::vector<CStockPointNClick *> windows = Windows();
  // True forces the full round although the symbols are unchanged; without it DoSubscribe would
  // return early.
  for (CStockPointNClick *w : windows)
    w->DoSubscribe(true);
}

// Refreshes the windows showing one of two accounts. Windows without an account are ruled out
// first, so an empty second account matches none of them.
void CStockPointNClickVector::RefreshWindowsForAccount(const std::string &account, const std::string &second) {
  for (CStockPointNClick *w : Windows())
    if (!w->Account().empty() && (w->Account() == account || w->Account() == second))
      w->UpdateQuoteDisplay();
}

// Hands a sweep report to the window that started the sweep, found by symbol and sweep id
// together. Ids not starting with D are turned away at once. True means a window was found, even
// if it passed the report over.
bool CStockPointNClickVector::NotifyOrderUpdate(const StockPncSweepReport &report) {
  if (report.sweepId.empty() || report.sweepId[0] != 'D')
    return false;
  for (CStockPointNClick *w : Windows())
    if (w->SubscribedSymbol() == report.symbol && w->QuickPanels().SweepId() == report.sweepId) {
      w->UpdateSweepProgress(report.order);
      return true;
    }
  return false;
}

void CStockPointNClickVector::SetTimeAndSalesBackground() {
  for (CStockPointNClick *w : Windows())
    w->RepaintTimeAndSales();
}

// Includes the window that asks, if it is in the set, which is why callers compare the result with
// 1 to learn whether they are the last.
int CStockPointNClickVector::CountSubscribed(const std::string &symbol) const {
  return static_cast<int>(std::count_if(Windows().begin(), Windows().end(),
                                        [&](const auto *w) { return w->SubscribedSymbol() == symbol; }));
}

// ---- Opening by kind.

namespace {

// The layout's operations: the slots it reads, the open windows, their
// save, and a window reopened from its entry under its key.
WindowAnswer<std::vector<StockPointNClickEntry>>
StockPointNClickLayout(WindowContext &context, const LayoutRequest<StockPointNClickEntry> &request) {
  StockPointNClickView *view = context.Find<StockPointNClickView>();
  CStockPointNClickVector *set = context.Find<CStockPointNClickVector>();
  // An empty answer has opened false, which is how each refusal in this function is reported.
  if (!view || !set)
    return {};
  if (std::holds_alternative<LayoutSlotCount>(request))
    return {.opened = true, .code = GetMaxStockPointNClickWindows()};
  if (std::holds_alternative<LayoutOpenWindows>(request))
    return {.opened = true, .code = static_cast<int>(set->size())};
  if (std::holds_alternative<LayoutSave>(request)) {
    for (CStockPointNClick *w : set->Windows())
      w->SaveWindowSettings();
    return {.opened = true, .code = static_cast<int>(set->size())};
  }
  const auto *saved = std::get_if<LayoutOpenEntry<StockPointNClickEntry>>(&request);
  // Refuses an entry that is invalid, has no key, or whose key is already open. Two windows under
  // one key would overwrite each other's saved line.
  if (!saved || !saved->entry.valid || saved->key.empty() || set->FindByKey(saved->key))
    return {};
  auto window = std::make_unique<CStockPointNClick>(context.services, *view, *set,
                                                    StockPointNClickSetupFromEntry(saved->key, saved->entry));
  // The set takes over the window, and a null result means it could not be opened.
  return {.opened = set->OpenWindow(std::move(window)) != nullptr};
}

WindowAnswer<> OpenStockPointNClickKind(WindowContext &context, const std::string &symbol) {
  StockPointNClickView *view = context.Find<StockPointNClickView>();
  CStockPointNClickVector *set = context.Find<CStockPointNClickVector>();
  if (!view || !set)
    return {};
  // Checked before any window is touched, so a bad symbol neither opens an empty window nor raises
  // the message box in DoSubscribe.
  if (!symbol.empty() && !IsValidPointNClickSymbol(symbol))
    return {};
  // The window marked for reuse takes the symbol.
  if (CStockPointNClick *reuse = set->GetActiveStockPointNClick(); reuse && !symbol.empty()) {
    reuse->EnterSymbol(symbol);
    reuse->ShowWindow(plat::kSwShowNormal);
    return {.opened = true};
  }
  // The limit applies to new windows alone; taking the reused window above is possible even when
  // the set is full.
  if (!StockPncMayOpenAnother(set->size(), GetMaxStockPointNClickWindows())) {
    context.services.prompt().MessageBox(context.owner, kStockPncTooManyWindows, "Stock PNC", plat::kMbOk);
    return {};
  }
  const std::string key = set->GetFreeWindowKey();
  if (key.empty())
    return {};
  StockPointNClickSetup setup;
  setup.key = key;
  auto window = std::make_unique<CStockPointNClick>(context.services, *view, *set, std::move(setup));
  CStockPointNClick *open = set->OpenWindow(std::move(window));
  if (!open)
    return {};
  // Entered after the opening because EnterSymbol writes to the symbol box, which needs the
  // window's surface.
  if (!symbol.empty())
    open->EnterSymbol(symbol);
  return {.opened = true};
}

} // namespace

void RegisterStockPointNClickWindow(WindowKinds &kinds) {
  kinds.Add(kStockPointNClickKind, {.open = &OpenStockPointNClickKind,
                                    .needs = NeedsViews<StockPointNClickView, CStockPointNClickVector>(),
                                    .notify =
                                        [](WindowContext &context, WindowNote note, const std::string &argument) {
                                          // The trader's rights or the settings pages changed: the
                                          // windows read their settings again. Routes and accounts
                                          // reach the order ticket, which comes later.
                                          CStockPointNClickVector *set = context.Find<CStockPointNClickVector>();
                                          if (!set)
                                            return;
                                          // For this note "1" puts the windows on top, other text
                                          // takes them off, and an empty argument leaves them as
                                          // they are.
                                          if (note == WindowNote::kPointNClickSettingsChanged && !argument.empty())
                                            for (CStockPointNClick *w : set->Windows())
                                              if (w->HasSurface())
                                                w->Surface().SetTopMost(argument == "1");
                                          if (note != WindowNote::kTradingSettingsChanged &&
                                              note != WindowNote::kPointNClickSettingsChanged &&
                                              note != WindowNote::kQuoteServersChanged)
                                            return;
                                          // Settings are reloaded before the resubscription below,
                                          // so the new round starts from the current choices.
                                          for (CStockPointNClick *w : set->Windows())
                                            w->LoadSettings();
                                          // New quote servers: every window subscribes again over them.
                                          if (note == WindowNote::kQuoteServersChanged)
                                            set->ResubscribeAll();
                                        },
                                    .layout = LayoutRow(kStockPointNClickLayout, &StockPointNClickLayout)});
}

// ---- The pop-up ticket.

namespace {
// The default 1 keeps the ticket in the window; a stored 0 sends orders to the pop-up.
constexpr NumberSettingRow kStockPointNClickEmbedRow =
    NumberRow("PointNClick", "EmbedNewOrder", "1", INT32_MIN, INT32_MAX);
constexpr NumberSettingRow kStockPointNClickLastPlaceRow =
    FlagRow("PointNClick", "AlwaysPutNewOrderDialogInLastPosition", "0");
} // namespace

// Reads the setting at each call, so a change counts from the next order on without reopening the
// window.
bool CStockPointNClick::UsesPopUpTicket() { return ReadSetting(kStockPointNClickEmbedRow) == 0; }

// Moves the pop-up into place and then fills it with the order. It goes to its remembered place if
// the setting asks for that and a place is known, else directly under the window, aligned with its
// left edge.
void CStockPointNClick::ShowPopUpTicket(const StockTicketPrefill &order) {
  if (!m_popUp || !m_popUp->HasSurface() || !HasSurface())
    return;
  plat::ControlSurface &popUp = m_popUp->Surface();
  const plat::Rect own = popUp.GetWindowRect();
  const PopUpOrderPlace &last = m_popUp->LastPlace();
  plat::Rect place = own;
  if (ReadSetting(kStockPointNClickLastPlaceRow) != 0 && last.Known()) {
    place.left = last.left;
    place.top = last.top;
  } else {
    const plat::Rect window = Surface().GetWindowRect();
    place.left = window.left;
    place.top = window.bottom;
  }
  // The corner moves and the size stays. A pop-up of 300 by 200 under a window with left 100 and
  // bottom 600 covers 100 to 400 across and 600 to 800 down.
  place.right = place.left + (own.right - own.left);
  place.bottom = place.top + (own.bottom - own.top);
  popUp.MoveWindow(place);
  // While this is set the quantityTyped callback ignores changes, so the quantity filled in here
  // is not taken for one the trader typed.
  m_placingPopUp = true;
  m_popUp->FillTicket(order);
  m_placingPopUp = false;
}

// Chooses the ticket for a prepared order. The pop-up is used just when the setting asks for it,
// RSP mode is off and the pop-up was created; otherwise the embedded ticket takes the order.
void CStockPointNClick::PrefillTicket(const StockTicketPrefill &order) {
  // RSP mode keeps the orders in the embedded ticket.
  if (!RspMode() && UsesPopUpTicket() && m_popUp)
    ShowPopUpTicket(order);
  else
    m_ticket->PrefillFromOrder(order);
}

} // namespace qel
