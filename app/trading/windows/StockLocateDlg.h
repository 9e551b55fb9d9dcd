#pragma once
// "Request Stock Locate": the trader asks the stock-loan desk to find
// shares of a symbol for a customer, follows the requests of the day as the
// desk answers them, and accepts a reserved quantity at the desk's price.
// One window at most; it shows the station's locate book and tells the
// book it is gone when it closes.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/foundation/WindowKind.h"
#include "app/foundation/windows/SizingDialog.h"
#include "app/trading/StockLocateMgr.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"

namespace qel {

// What the locate window reads of the station and how it sends.
class StockLocateView {
public:
  virtual ~StockLocateView() = default;
  // The station's locate book; null when the document keeps none.
  virtual StockLocateMgr *Locates() = 0;
  // The document has an order router client to send through.
  virtual bool HasRouterClient() = 0;
  // The trader's current branch and id, and the station's id.
  virtual std::string GetBranch() = 0;
  virtual std::string TraderId() = 0;
  virtual std::string StationId() = 0;
  // With an empty account: the trader may trade every account.
  virtual bool CanTradeAccount(const std::string &account) = 0;
  virtual std::vector<std::string> Customers() = 0;
  virtual std::string DefaultCustomer() = 0;
  // Through the router's outbox: its answer (RouterOutbox::kSent, its
  // refusal of a value that would break the element, or the session's).
  virtual int SendLocate(const RouterLocate &locate) = 0;
  virtual plat::SystemTime NewYorkNow() = 0;
};

class CStockLocateDlg : public CSizingDialog, public StockLocateRows {
public:
  enum : int {
    kIdd = 429,
    kQuantity = 1000,
    kSymbol = 1001,
    kPrice = 1003,
    kAcceptQuantity = 1002,
    kBranch = 1133,
    kQuantitySpin = 1818,
    kAcceptQuantitySpin = 1819,
    kResponseId = 2748,
    kRequest = 3945,
    kList = 3946,
    kAccept = 3947,
    kReservedQuantity = 3949,
    kCustomer = 3950,
    kRequestId = 3951,
    kSelectedSymbol = 3959,
    kTimer = 1,
    kTimerMs = 10000,
  };
  static constexpr const char *kKind = kStockLocateKind.text;
  static constexpr const char *kTitle = "Request Stock Locate";
  static constexpr const char *kNoSymbolText = "Symbol cannot be empty.";
  static constexpr const char *kNotAllowedText = "You are not allowed to request locates for this branch!";
  static constexpr const char *kTooMuchText = "Quantity to accept cannot exceed reserved quantity!";
  static constexpr const char *kNoIdText = "No locate request id is left today.  Request NOT SENT.";
  static constexpr const char *kBadQuantityText = "Invalid quantity.  Request NOT SENT.";
  static constexpr const char *kNotSentText = "The locate request could not be sent.";

  CStockLocateDlg(plat::WindowServices &services, StockLocateView &view);
  ~CStockLocateDlg() override;
  static const plat::DialogTemplate &Template();
  // Found and closed by kind (the frame closes it before its view goes).
  std::string Kind() const override { return kKind; }

  // The openers' fill: symbol and customer when given (a customer missing
  // from the list is added), the quantity when above 0.
  void Prefill(const StockLocateArgs &args);
  void OnRequestLocate();
  void OnAcceptPrice();
  // A click on a row of the list.
  void OnSelectRow(int row);
  // The day's next request id; empty when none is left.
  std::string GenerateOrderID();
  // Every 10 s: the book's waiting requests expire.
  void OnTimer(uintptr_t timer) override;

  // StockLocateRows
  void ShowRequest(const std::string &clOrdId, const StockLocateRequest &request) override;

  // Told once the window is gone (the opener's slot lets go of it).
  void SetOnDestroyed(std::function<void()> done) { m_onDestroyed = std::move(done); }
  CListCtrlEx &List() { return m_list; }
  const std::string &CurrentRequestId() const { return m_currentRequestId; }
  const std::string &SelectedRequestId() const { return m_selectedClOrdId; }

protected:
  bool OnInitDialog() override;
  void OnDestroy() override;
  void OnOK() override { DestroyWindow(); }
  void OnCancel() override { DestroyWindow(); }

private:
  class RequestsList final : public CListCtrlEx {
  public:
    RequestsList(plat::WindowServices &services, CStockLocateDlg &owner) : CListCtrlEx(services), m_owner(owner) {}
    void OnLButtonDown(int item, int column, bool shift, bool ctrl) override {
      CListCtrlEx::OnLButtonDown(item, column, shift, ctrl);
      m_owner.OnSelectRow(item);
    }

  private:
    CStockLocateDlg &m_owner;
  };

  // The typed branch, trimmed and checked (steps shared by request and
  // acceptance); false when refused (the user told).
  bool ReadBranch(std::string &branch);
  int Box(const std::string &text, uint32_t kind);
  std::string TraderText();
  void Send(RouterLocate &fields);

  StockLocateView &m_view;
  RequestsList m_list;
  CQuantityEdit m_quantity;
  CQuantitySpin m_quantitySpin;
  CQuantityEdit m_acceptQuantity;
  CQuantitySpin m_acceptQuantitySpin;
  std::set<std::string> m_usedIds;
  std::string m_currentRequestId;
  std::string m_selectedClOrdId;
  int m_selectedRow = -1;
  std::function<void()> m_onDestroyed;
};

// The "StockLocate" kind: one window, made on the first open and brought to
// the top on the next; the request is StockLocateArgs or a symbol alone.
void RegisterStockLocateWindow(WindowKinds &kinds);

} // namespace qel
