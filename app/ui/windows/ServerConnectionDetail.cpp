/*
 * Builds the dialog's rows once when it opens, then keeps them current from a timer. The type text
 * of a row, such as "Orders", is its key: the lookups of server, state, drop-down items and
 * switching all compare it, so a changed spelling must change in all of them. A drop-down runs
 * through two private messages that the window dispatches to itself, one to fill the items and one
 * to act on the pick. Switching asks the user first and then works through the views; the next
 * refresh shows which server the link really uses.
 */
#include "app/ui/windows/ServerConnectionDetail.h"

#include <algorithm>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/windows/DialogPosition.h"
#include "app/marketdata/QuoteLinksView.h"
#include "app/positions/CreditLinkView.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterLinkView.h"

namespace qel {

using dov::RouterLinkState;
using plat::ControlKind;
using plat::Ctl;

namespace {

// This form is used both for the cell and for the current host in the drop-down, so the two texts
// can be compared as equal.
std::string HostAndQueue(const RouterLinkState &link) { return link.current_host + " - " + link.queue; }

// Keeps the first of each item and the original order: A, B, A gives A, B.
std::vector<std::string> Distinct(const std::vector<std::string> &items) {
  std::vector<std::string> out;
  for (const std::string &item : items)
    if (std::find(out.begin(), out.end(), item) == out.end())
      out.push_back(item);
  return out;
}

// The state and text of a router row.
std::pair<int, std::string> RouterState(const RouterLinkState &link, bool first_message, bool orders) {
  // The first test that matches decides the text, so the order of the checks is the order of
  // importance.
  if (!link.exists)
    return {-1, "N/A"};
  // Refusals are told apart for the order router only, and they win even over a link that reports
  // itself open.
  if (orders) {
    if (link.logged_elsewhere)
      return {4, "DUPE LOGON"};
    if (link.min_version)
      return {4, "MIN VER"};
    if (link.auth_failed)
      return {2, "AUTH ERR"};
  }
  // A closed, aborted link reads as a failed logon only until the first message has arrived; after
  // that it falls through to "DOWN".
  if (!link.open && link.aborted && !first_message)
    return {2, "AUTH ERR"};
  // For the book an open link is enough; the socket and the first message are not looked at.
  if (!orders)
    return link.open ? std::pair<int, std::string>{1, "UP"} : std::pair<int, std::string>{0, "DOWN"};
  if (!link.has_socket)
    return {0, "DOWN"};
  // "UP" and "No Data" share state 1 and so the same image; only the text tells them apart.
  if (link.open)
    return first_message ? std::pair<int, std::string>{1, "UP"} : std::pair<int, std::string>{1, "No Data"};
  return {0, "DOWN"};
}

} // namespace

const plat::DialogTemplate &CServerConnectionDetail::Template() {
  // Filled once, on the first call, and shared by later calls.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Server Connection Detail";
    t.cx = 330;
    t.cy = 140;
    t.controls = {
        Ctl(kList, ControlKind::kListView, "", 7, 7, 316, 106),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 140, 119, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

// The router, quote and credit views are dereferenced here without a test, so the caller must have
// checked that they exist. The main window stays a pointer because it may be null.
CServerConnectionDetail::CServerConnectionDetail(const WindowContext &context)
    : CDialogModel(context.services, Template()), m_routers(*context.Find<dov::RouterLinksView>()),
      m_quoteMachines(*context.Find<QuoteLinksView>()), m_quoteStates(*context.Find<QuoteLinksView>()),
      m_quoteSwitches(*context.Find<QuoteLinksView>()), m_quoteGateway(*context.Find<QuoteLinksView>()),
      m_credit(*context.Find<CreditLinkView>()), m_mainWindow(context.Find<MainWindowView>()) {
  // The lparam is the address of the caller's own vector, which the handler fills in place. It is
  // valid only while the dispatch runs and must not be kept.
  OnMessage(kMsgFillDropDown, [this](plat::WParam w, plat::LParam l) {
    FillDropDown(static_cast<int>(w), *reinterpret_cast<std::vector<std::string> *>(l));
    return plat::LResult{0};
  });
  OnMessage(kMsgDropDownEnd, [this](plat::WParam, plat::LParam l) {
    Switch(*reinterpret_cast<const DropDownEnd *>(l));
    return plat::LResult{0};
  });
}

int CServerConnectionDetail::StateImage(int state) {
  switch (state) {
  case 0:
    return 2;
  case 1:
    return 1;
  case 2:
    return 3;
  case 4:
    return 4;
  default:
    return 0;
  }
}

const std::vector<plat::ListColumn> &CServerConnectionDetail::Columns() const {
  static const std::vector<plat::ListColumn> columns = {
      {"Type", 200, plat::ColumnAlign::kCenter, false},
      {"Server", 200, plat::ColumnAlign::kCenter, true},
      {"Connection", 75, plat::ColumnAlign::kCenter, false},
  };
  return columns;
}

std::string CServerConnectionDetail::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  const Row &r = m_rows[row];
  return column == 0 ? r.type : column == 1 ? r.server : column == 2 ? r.connection : std::string();
}

// Only the Connection column gets an image; other cells keep the default look.
plat::CellLook CServerConnectionDetail::CellLookOf(int row, int column) const {
  plat::CellLook look;
  if (column == 2 && row >= 0 && row < RowCount())
    look.image = StateImage(m_rows[row].state);
  return look;
}

bool CServerConnectionDetail::OnInitDialog() {
  CDialogModel::OnInitDialog();
  Surface().SetTitle(LoadResourceString(kIdsServerConnectionDetail));
  const RouterLinkState orders = m_routers.OrderRouter();
  const RouterLinkState book = m_routers.BookRouter();
  const bool option_flags = m_quoteStates.AnyOptionFxIndexShown();
  // Rows start with an empty connection and state -1. An "N/A" link also has state -1, but its
  // text differs from the empty one, so the first refresh still fills it in.
  const auto add = [this](const char *type, const std::string &server) { m_rows.push_back({type, server, "", -1}); };
  // The set of rows is decided here and does not change while the window is open; a link that
  // appears later gets no row.
  if (orders.exists)
    add("Orders", HostAndQueue(orders));
  if (m_quoteStates.AnyStockFeedShown())
    add("Stock Quotes", m_quoteMachines.StockQuoteMachine());
  if (m_quoteMachines.HasOptionProcessor() && option_flags)
    add("Option / FX Quotes", m_quoteMachines.OptionQuoteMachine());
  // Either kind of feed brings this row in, even without a time and sales link; its server is then
  // blank.
  if (m_quoteStates.AnyStockFeedShown() || option_flags)
    add("Time And Sales", m_quoteMachines.HasTimeAndSales() ? m_quoteMachines.TimeAndSalesMachine() : std::string());
  if (m_credit.HasCreditLimitProcessor())
    add("Credit Limit", m_credit.CreditServerName());
  if (book.exists)
    add("Book", HostAndQueue(book));
  if (m_quoteGateway.HasActivGateway())
    add("Activ Financial Quotes", m_quoteGateway.ActivServer());
  // Attached after the rows are in place, so the list finds them all from the start.
  Surface().AttachList(kList, this);
  // The interval is in milliseconds. No state is read before the first tick, so the Connection
  // column is blank for about a second.
  SetTimer(kRefreshTimer, 1000);
  return true;
}

int CServerConnectionDetail::FindRow(const std::string &type) const {
  for (size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].type == type)
      return static_cast<int>(i);
  return -1;
}

// Asks the views afresh on each call. An empty result means the link is gone, and Refresh then
// blanks the cell.
std::string CServerConnectionDetail::CurrentServer(const std::string &type) const {
  if (type == "Orders") {
    const RouterLinkState link = m_routers.OrderRouter();
    return link.exists ? HostAndQueue(link) : std::string();
  }
  if (type == "Book") {
    const RouterLinkState link = m_routers.BookRouter();
    return link.exists ? HostAndQueue(link) : std::string();
  }
  if (type == "Stock Quotes")
    return m_quoteMachines.StockQuoteMachine();
  if (type == "Option / FX Quotes")
    return m_quoteMachines.HasOptionProcessor() ? m_quoteMachines.OptionQuoteMachine() : std::string();
  if (type == "Time And Sales")
    return m_quoteMachines.HasTimeAndSales() ? m_quoteMachines.TimeAndSalesMachine() : std::string();
  // A session is required here, whereas the row itself was added on the presence of the processor,
  // so the name can vanish while the row stays.
  if (type == "Credit Limit")
    return m_credit.HasCreditSession() ? m_credit.CreditServerName() : std::string();
  if (type == "Activ Financial Quotes")
    return m_quoteGateway.ActivServer();
  return {};
}

// {state, text}; a state of -2 leaves the row as it stands.
std::pair<int, std::string> CServerConnectionDetail::StateOf(const std::string &type) const {
  const bool first = m_routers.FirstMessageArrived();
  if (type == "Orders")
    return RouterState(m_routers.OrderRouter(), first, true);
  if (type == "Book")
    return RouterState(m_routers.BookRouter(), first, false);
  if (type == "Stock Quotes") {
    // With no feed enabled there is nothing to connect, so the row says "N/A" rather than "DOWN".
    if (!m_quoteStates.HasEnabledStockFeed())
      return {-1, "N/A"};
    return m_quoteStates.StockQuoteConnected() ? std::pair<int, std::string>{1, "UP"}
                                               : std::pair<int, std::string>{0, "DOWN"};
  }
  if (type == "Option / FX Quotes") {
    // The processor can disappear after the row was made; the row then keeps its last state and
    // text.
    if (!m_quoteMachines.HasOptionProcessor())
      return {-2, ""};
    if (!m_quoteStates.HasEnabledOptionFxIndexFeed())
      return {-1, "N/A"};
    return m_quoteStates.OptionConnected() ? std::pair<int, std::string>{1, "UP"}
                                           : std::pair<int, std::string>{0, "DOWN"};
  }
  if (type == "Time And Sales")
    return m_quoteMachines.HasTimeAndSales() && m_quoteStates.TimeAndSalesConnected()
               ? std::pair<int, std::string>{1, "UP"}
               : std::pair<int, std::string>{0, "DOWN"};
  if (type == "Credit Limit") {
    if (!m_credit.HasCreditLimitProcessor())
      return {-2, ""};
    return m_credit.HasCreditSession() && m_credit.CreditConnected() ? std::pair<int, std::string>{1, "UP"}
                                                                     : std::pair<int, std::string>{0, "DOWN"};
  }
  if (type == "Activ Financial Quotes") {
    // The status code counts only while the gateway is connected.
    if (!m_quoteGateway.IsActivConnected())
      return {0, "DOWN"};
    switch (m_quoteGateway.ActivStatus()) {
    case 0:
    case 1:
      return {-1, "INIT"};
    // These codes take state 2, so "CNCT" is drawn with the same image as "AUTH ERR".
    case 7:
    case 8:
    case 11:
      return {2, "CNCT"};
    case 10:
      return {1, "UP"};
    default:
      return {0, "DOWN"};
    }
  }
  return {-2, ""};
}

void CServerConnectionDetail::Refresh() {
  for (size_t i = 0; i < m_rows.size(); ++i) {
    Row &row = m_rows[i];
    bool changed = false;
    // Replaces whatever the cell holds, including a pick the user made that did not take effect.
    const std::string server = CurrentServer(row.type);
    if (server != row.server) {
      row.server = server;
      changed = true;
    }
    const auto [state, text] = StateOf(row.type);
    // The text is compared too: a row that went from "No Data" to "UP"
    // keeps its state but must not keep saying there is no data.
    if (state != -2 && (state != row.state || text != row.connection)) {
      row.connection = text;
      row.state = state;
      changed = true;
    }
    // Only rows that differ are reported, one at a time, so an unchanged list is not told to
    // redraw each second.
    if (changed)
      NotifyRowsChanged(static_cast<int>(i), static_cast<int>(i));
  }
}

void CServerConnectionDetail::OnTimer(uintptr_t timer_id) {
  if (timer_id == kRefreshTimer)
    Refresh();
}

std::vector<std::string> CServerConnectionDetail::DropDownItems(int row, int column) {
  // The message carries the column but not the row, so the row must be stored before the dispatch.
  m_selected = row;
  std::vector<std::string> items;
  Dispatch(kMsgFillDropDown, static_cast<plat::WParam>(column), reinterpret_cast<plat::LParam>(&items));
  return items;
}

void CServerConnectionDetail::OnDropDownEnd(int row, int column, const std::string &text) {
  if (row < 0 || row >= RowCount() || column != 1)
    return;
  // The editor has put the pick into the cell already.
  m_rows[row].server = text;
  // This path reports finished picks only, so cancelled is false. The struct lives on the stack
  // and is read before Dispatch returns.
  DropDownEnd end{row, column, false, text};
  Dispatch(kMsgDropDownEnd, 0, reinterpret_cast<plat::LParam>(&end));
}

void CServerConnectionDetail::FillDropDown(int column, std::vector<std::string> &items) {
  items.clear();
  if (column != 1 || m_selected < 0 || m_selected >= RowCount())
    return;
  const Row &row = m_rows[m_selected];
  // Remembered because OnDropDownEnd overwrites the row's server before Switch runs; without this
  // copy Switch could not tell an unchanged pick from a new one.
  m_editedServer = row.server;
  if (row.type == "Orders" || row.type == "Book") {
    const RouterLinkState link = row.type == "Orders" ? m_routers.OrderRouter() : m_routers.BookRouter();
    // The host in use is listed with its queue, matching the cell, so picking it again changes
    // nothing. The others are bare host names, the form that Switch compares with current_host.
    for (const std::string &host : m_routers.RouterHosts())
      items.push_back(link.exists && host == link.current_host ? HostAndQueue(link) : host);
  } else if (row.type == "Stock Quotes" || row.type == "Option / FX Quotes" || row.type == "Time And Sales") {
    items = Distinct(m_quoteMachines.QuoteMachines());
  } else if (row.type == "Credit Limit") {
    items = Distinct(m_credit.CreditLimitMachines());
  } else if (row.type == "Activ Financial Quotes") {
    items = Distinct(m_quoteGateway.GatewayMachines());
  }
}

void CServerConnectionDetail::Switch(const DropDownEnd &end) {
  // An unchanged pick ends here, before any question is asked.
  if (end.cancelled || end.text.empty() || end.text == m_editedServer || end.row < 0 || end.row >= RowCount())
    return;
  const std::string type = m_rows[end.row].type;
  if (type.empty())
    return;
  // Tested before the question, so the user is not asked to confirm a switch that cannot start
  // yet.
  if (m_routers.InStartupMode()) {
    MessageBox("Please wait for Qel to finish loading before switching servers.", kProgramTitle,
               plat::kMbOk | plat::kMbIconInformation);
    return;
  }
  // The second button, No, is the default, so pressing Enter does not switch.
  if (MessageBox("Switch to Alternate " + type + " Servers?", kProgramTitle,
                 plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbDefButton2) != plat::kIdYes)
    return;
  // Shared by the loops below, which stop after four tries if the chosen server does not come up.
  int attempts = 0;
  const std::string &chosen = end.text;
  // ChangeServers takes no host name, so the link is changed and read again until it reports the
  // chosen one. If each change moves to the next host, going from A to C by way of B takes two
  // calls.
  const auto rotate_router = [&](bool book) {
    for (RouterLinkState link = book ? m_routers.BookRouter() : m_routers.OrderRouter();
         link.exists && link.current_host != chosen && attempts < 4;
         link = book ? m_routers.BookRouter() : m_routers.OrderRouter()) {
      ++attempts;
      m_routers.ChangeServers(book);
    }
  };
  if (type == "Orders") {
    rotate_router(false);
    MessageBox("Please wait. Switching servers.", kProgramTitle,
               plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  } else if (type == "Stock Quotes") {
    // The quote machine is given by name in a single call, so no tries are counted.
    if (m_quoteStates.AnyStockFeedShown())
      m_quoteSwitches.SwitchQuoteMachine(chosen);
  } else if (type == "Option / FX Quotes") {
    if (m_quoteStates.AnyOptionFxIndexShown() && m_quoteMachines.HasOptionProcessor())
      while (m_quoteMachines.OptionQuoteMachine() != chosen && attempts < 4) {
        // ReconnectOption names no machine either, so the same bounded loop is used as for the
        // routers.
        ++attempts;
        m_quoteSwitches.ReconnectOption();
      }
  } else if (type == "Time And Sales") {
    if (m_quoteMachines.HasTimeAndSales())
      while (m_quoteMachines.TimeAndSalesMachine() != chosen && attempts < 4) {
        // Counted even when the restart is skipped. Before the first message has arrived the four
        // rounds therefore pass without a restart, and the loop still ends.
        ++attempts;
        if (m_routers.FirstMessageArrived())
          m_quoteSwitches.RestartTimeAndSales();
      }
  } else if (type == "Credit Limit") {
    // A credit pick gets a message only; no link is changed, and the next refresh puts the real
    // server name back.
    if (m_credit.HasCreditLimitProcessor())
      MessageBox("User directed change of CL servers is not supported.", kProgramTitle,
                 plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  } else if (type == "Book") {
    rotate_router(true);
  } else if (type == "Activ Financial Quotes") {
    m_quoteGateway.SwitchActivServer(chosen);
  }
  // Types that do not loop leave the count at 0 and log nothing here.
  if (attempts >= 4)
    BugOutLog(1, "ServerConnectionDetail", __LINE__, "Error switching server(%i).", end.row);
  // Reached for each confirmed pick, whichever type it was.
  if (m_mainWindow)
    m_mainWindow->UpdateStatusPanes();
}

bool OpenServerConnectionDetail(const WindowContext &context) {
  // These are the views the constructor dereferences, so a missing one must be caught before the
  // dialog is made.
  if (!context.Find<dov::RouterLinksView>() || !context.Find<QuoteLinksView>() || !context.Find<CreditLinkView>()) {
    BugOutLog(1, "ServerConnectionDetail", __LINE__, "OpenServerConnectionDetail() the station's links are not there");
    return false;
  }
  plat::WindowRegistry &windows = context.services.windows();
  // The open window is found by its title, the same resource string that OnInitDialog sets. If the
  // two differed, each command would open another window.
  if (const plat::WindowId open = windows.FindByTitle(LoadResourceString(kIdsServerConnectionDetail), true)) {
    windows.Show(open, plat::kSwShowNormal);
    return true;
  }
  auto *dialog = new CServerConnectionDetail(context);
  // The window deletes itself, so the pointer is not kept after this function.
  dialog->SetAutoDelete(true);
  if (!dialog->Create(0))
    return false;
  dialog->ShowWindow(plat::kSwShowNormal);
  return true;
}

} // namespace qel
