#include "app/trading/windows/StockLocateDlg.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kStockLocateDlgSource = "StockLocateDlg.cpp";
constexpr const char *kStockLocateDlgCaption = "QEL";

// The list's columns: the request, the desk's answer, what was asked.
enum : int {
  kStockLocateColRequest = 0,
  kStockLocateColResponse,
  kStockLocateColCustomer,
  kStockLocateColSymbol,
  kStockLocateColQuantity,
  kStockLocateColPrice,
  kStockLocateColTime,
  kStockLocateColStatus,
};

// A typed or shown quantity without its thousands separators, read whole.
std::optional<int32_t> StockLocateDlgQuantity(std::string text, const char *field) {
  std::erase(text, ',');
  const dov::NumberOr<int32_t> read = dov::ReadQuantity32(text, field);
  if (!read) {
    BugOutLog(2, kStockLocateDlgSource, __LINE__, "CStockLocateDlg %s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

} // namespace

CStockLocateDlg::CStockLocateDlg(plat::WindowServices &services, StockLocateView &view)
    : CSizingDialog(services, Template()), m_view(view), m_list(services, *this), m_quantity(services),
      m_quantitySpin(services), m_acceptQuantity(services), m_acceptQuantitySpin(services) {
  m_quantity.Attach(*this, kQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  m_acceptQuantity.Attach(*this, kAcceptQuantity);
  m_acceptQuantitySpin.Attach(*this, kAcceptQuantitySpin);
  OnCommand(kRequest, [this] { OnRequestLocate(); });
  OnCommand(kAccept, [this] { OnAcceptPrice(); });
}

CStockLocateDlg::~CStockLocateDlg() {
  // A window that never got its surface still leaves the book.
  if (StockLocateMgr *locates = m_view.Locates(); locates && locates->GetWindow() == this)
    locates->SetWindow(nullptr);
}

int CStockLocateDlg::Box(const std::string &text, uint32_t kind) {
  return MessageBox(text, kStockLocateDlgCaption, kind);
}

bool CStockLocateDlg::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  SizingHeader().AddControl(kList, 0, 100, 0, 100);
  SizingHeader().AddControl(plat::kIdCancel, 100, 100, 100, 100);
  m_list.SetParent(GetSafeHwnd());
  m_list.EnableFullRowSelect(0);
  const std::pair<const char *, int> columns[] = {
      {"RequestID", 80}, {"ResponseID", 120}, {"Customer", 70},    {"Symbol", 50},
      {"Qty", 50},       {"Price", 50},       {"UpdateTime", 150}, {"Status", 80},
  };
  int column = 0;
  for (const auto &[caption, width] : columns)
    m_list.InsertColumn(column++, caption, plat::kHdfLeft, width);
  s.AttachList(kList, &m_list);

  m_quantity.SetValue(0);
  m_acceptQuantity.SetValue(0);
  for (const std::string &customer : m_view.Customers())
    s.AddString(kCustomer, customer);
  const std::string customer = m_view.DefaultCustomer();
  if (!customer.empty() && s.SelectString(kCustomer, customer) < 0)
    s.SetText(kCustomer, customer);
  s.SetText(kBranch, m_view.GetBranch());
  s.Enable(kBranch, m_view.CanTradeAccount(""));
  s.Enable(kAccept, false);
  SetTimer(kTimer, kTimerMs);
  if (StockLocateMgr *locates = m_view.Locates()) {
    locates->SetWindow(this);
    locates->ExpireRequests(true);
  }
  s.SetFocus(kSymbol);
  return false;
}

void CStockLocateDlg::OnDestroy() {
  KillTimer(kTimer);
  if (StockLocateMgr *locates = m_view.Locates(); locates && locates->GetWindow() == this)
    locates->SetWindow(nullptr);
  if (m_onDestroyed)
    std::exchange(m_onDestroyed, nullptr)();
  CSizingDialog::OnDestroy();
}

void CStockLocateDlg::OnTimer(uintptr_t timer) {
  if (timer != kTimer)
    return;
  if (StockLocateMgr *locates = m_view.Locates())
    locates->ExpireRequests(false);
}

void CStockLocateDlg::Prefill(const StockLocateArgs &args) {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  if (!args.symbol.empty())
    s.SetText(kSymbol, args.symbol);
  if (!args.customer.empty() && s.SelectString(kCustomer, args.customer) < 0) {
    s.SetCurSel(kCustomer, s.AddString(kCustomer, args.customer));
  }
  if (args.quantity > 0)
    m_quantity.SetValue(args.quantity);
}

std::string CStockLocateDlg::GenerateOrderID() { return GenerateStockLocateId(m_usedIds); }

std::string CStockLocateDlg::TraderText() { return m_view.GetBranch() + "." + m_view.TraderId(); }

bool CStockLocateDlg::ReadBranch(std::string &branch) {
  plat::ControlSurface &s = Surface();
  branch = TrimmedCopy(s.GetText(kBranch));
  if (const std::optional<StockLocateBranchFault> fault = CheckStockLocateBranch(branch)) {
    Box(fault->text,
        fault->errorBox ? plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal : plat::kMbOk | plat::kMbIconWarning);
    s.SetFocus(kBranch);
    return false;
  }
  s.SetText(kBranch, branch);
  if (branch != m_view.GetBranch() && !m_view.CanTradeAccount(branch)) {
    Box(kNotAllowedText, plat::kMbOk | plat::kMbIconWarning);
    s.SetFocus(kBranch);
    return false;
  }
  return true;
}

void CStockLocateDlg::Send(RouterLocate &fields) {
  fields.replyTo = TrimmedCopy(Surface().GetText(kBranch));
  fields.stationId = m_view.StationId();
  fields.time = FormatStockLocateTime(m_view.NewYorkNow());
  fields.trader = TraderText();
  const int result = m_view.SendLocate(fields);
  if (result == RouterOutbox::kRefused) {
    Box(kNotSentText, plat::kMbOk | plat::kMbIconError);
    return;
  }
  // The router's answer is not shown: a request it does not echo never
  // enters the book.
  if (result != RouterOutbox::kSent)
    BugOutLog(1, kStockLocateDlgSource, __LINE__, "CStockLocateDlg %s %s not sent", fields.type.c_str(),
              fields.clOrdId.c_str());
}

void CStockLocateDlg::OnRequestLocate() {
  if (!HasSurface() || !m_view.HasRouterClient())
    return;
  plat::ControlSurface &s = Surface();
  const std::string symbol = TrimmedCopy(s.GetText(kSymbol));
  if (symbol.empty()) {
    Box(kNoSymbolText, plat::kMbOk | plat::kMbIconWarning);
    s.SetFocus(kSymbol);
    return;
  }
  if (const std::optional<std::string> refusal = SymbolRefusal(symbol, false)) {
    Box(*refusal, plat::kMbOk | plat::kMbIconWarning);
    s.SetFocus(kSymbol);
    return;
  }
  std::string branch;
  if (!ReadBranch(branch))
    return;
  const std::string customer = TrimmedCopy(s.GetText(kCustomer));
  if (const std::optional<std::string> refusal = CustomerRefusal(customer, false)) {
    Box(*refusal, plat::kMbOk | plat::kMbIconWarning);
    s.SetFocus(kCustomer);
    return;
  }
  const std::optional<int32_t> quantity = StockLocateDlgQuantity(s.GetText(kQuantity), "locate quantity");
  if (!quantity) {
    Box(kBadQuantityText, plat::kMbOk | plat::kMbIconWarning);
    s.SetFocus(kQuantity);
    return;
  }
  const std::string id = GenerateOrderID();
  if (id.empty()) {
    Box(kNoIdText, plat::kMbOk | plat::kMbIconError);
    return;
  }
  m_currentRequestId = m_view.StationId() + id;
  RouterLocate fields{.type = "REQ",
                      .account = customer,
                      .clOrdId = m_currentRequestId,
                      .orderId = {},
                      .price = {},
                      .quantity = std::to_string(*quantity),
                      .replyTo = {},
                      .stationId = {},
                      .symbol = symbol,
                      .time = {},
                      .trader = {}};
  Send(fields);
}

void CStockLocateDlg::OnAcceptPrice() {
  if (!HasSurface() || m_selectedClOrdId.empty() || m_selectedRow < 0 || m_selectedRow >= m_list.GetItemCount() ||
      m_list.GetItemText(m_selectedRow, kStockLocateColRequest) != m_selectedClOrdId)
    return;
  std::string branch;
  if (!ReadBranch(branch))
    return;
  plat::ControlSurface &s = Surface();
  const std::optional<int32_t> accept = StockLocateDlgQuantity(s.GetText(kAcceptQuantity), "accept quantity");
  // The reserved quantity is the desk's text: one that is no quantity
  // accepts nothing.
  const std::optional<int32_t> reserved = StockLocateDlgQuantity(s.GetText(kReservedQuantity), "reserved quantity");
  if (!accept || !reserved) {
    Box(kBadQuantityText, plat::kMbOk | plat::kMbIconWarning);
    s.SetFocus(kAcceptQuantity);
    return;
  }
  if (*accept > *reserved) {
    Box(kTooMuchText, plat::kMbOk | plat::kMbIconWarning);
    return;
  }
  RouterLocate fields{.type = "ACCPT",
                      .account = m_list.GetItemText(m_selectedRow, kStockLocateColCustomer),
                      .clOrdId = m_selectedClOrdId,
                      .orderId = m_list.GetItemText(m_selectedRow, kStockLocateColResponse),
                      .price = m_list.GetItemText(m_selectedRow, kStockLocateColPrice),
                      .quantity = dov::FormatPriceText(*accept),
                      .replyTo = {},
                      .stationId = {},
                      .symbol = m_list.GetItemText(m_selectedRow, kStockLocateColSymbol),
                      .time = {},
                      .trader = {}};
  Send(fields);
}

void CStockLocateDlg::ShowRequest(const std::string &clOrdId, const StockLocateRequest &request) {
  int row = -1;
  for (int i = 0; i < m_list.GetItemCount() && row < 0; ++i)
    if (m_list.GetItemText(i, kStockLocateColRequest) == clOrdId)
      row = i;
  if (row < 0)
    row = m_list.InsertItem(m_list.GetItemCount(), clOrdId);
  const std::pair<int, const char *> cells[] = {
      {kStockLocateColResponse, "LocCode"}, {kStockLocateColCustomer, "Acct"}, {kStockLocateColSymbol, "Sym"},
      {kStockLocateColQuantity, "Qty"},     {kStockLocateColPrice, "Pr"},      {kStockLocateColTime, "Tm"},
  };
  for (const auto &[column, name] : cells)
    if (const std::string *value = request.Find(name))
      m_list.SetItemText(row, column, *value);
  m_list.SetItemText(row, kStockLocateColStatus, StockLocateStatusName(request.status));
  m_list.Invalidate();
  if (clOrdId == m_currentRequestId || clOrdId == m_selectedClOrdId)
    OnSelectRow(row);
}

void CStockLocateDlg::OnSelectRow(int row) {
  if (row < 0 || row >= m_list.GetItemCount() || !HasSurface())
    return;
  m_selectedRow = row;
  m_selectedClOrdId = m_list.GetItemText(row, kStockLocateColRequest);
  StockLocateMgr *locates = m_view.Locates();
  const StockLocateRequest *request = locates ? locates->FindRequest(m_selectedClOrdId) : nullptr;
  if (!request)
    return;
  plat::ControlSurface &s = Surface();
  auto text = [request](const char *name) {
    const std::string *value = request->Find(name);
    return value ? *value : std::string();
  };
  s.SetText(kRequestId, m_selectedClOrdId);
  s.SetText(kResponseId, text("OrderID"));
  s.SetText(kSelectedSymbol, text("Sym"));
  s.SetText(kReservedQuantity, text("Qty"));
  s.SetText(kPrice, text("Pr"));
  const std::optional<int32_t> reserved = StockLocateDlgQuantity(text("Qty"), "reserved quantity");
  m_acceptQuantity.SetValue(reserved ? *reserved : 0);
  s.Enable(kAccept, request->status == kLocateQuantityReserved);
}

namespace {

// The one locate window the station keeps; it goes with the registry.
class StockLocateDlgSlot {
public:
  StockLocateDlgSlot() = default;
  StockLocateDlgSlot(const StockLocateDlgSlot &) = delete;
  StockLocateDlgSlot &operator=(const StockLocateDlgSlot &) = delete;
  ~StockLocateDlgSlot() {
    if (CStockLocateDlg *window = std::exchange(m_window, nullptr))
      window->DestroyWindow();
  }

  WindowAnswer<> Show(WindowContext &context, const StockLocateArgs &args) {
    if (!m_window) {
      auto *window = new CStockLocateDlg(context.services, *context.Find<StockLocateView>());
      window->SetAutoDelete(true);
      window->SetOnDestroyed([this, window] {
        if (m_window == window)
          m_window = nullptr;
      });
      // On the desktop, as a window of its own.
      if (!window->Create(0))
        return {};
      m_window = window;
    }
    m_window->ShowWindow(plat::kSwShowNormal);
    m_window->Surface().BringToTop();
    m_window->Prefill(args);
    return {.opened = true};
  }

private:
  CStockLocateDlg *m_window = nullptr;
};

} // namespace

void RegisterStockLocateWindow(WindowKinds &kinds) {
  kinds.Add(kStockLocateKind,
            {.open =
                 [slot = std::make_shared<StockLocateDlgSlot>()](
                     WindowContext &context, const std::variant<std::string, StockLocateArgs> &request) {
                   StockLocateArgs args;
                   if (const auto *given = std::get_if<StockLocateArgs>(&request))
                     args = *given;
                   else
                     args.symbol = std::get<std::string>(request);
                   return slot->Show(context, args);
                 },
             .needs = NeedsViews<StockLocateView>()});
}

} // namespace qel
