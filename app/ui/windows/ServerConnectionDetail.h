#pragma once
// The server connection detail: one row per server link of the station with
// the server it uses and whether it is up, refreshed every second; the
// Server column offers the link's other machines and, once the user
// confirms, makes the link switch.
//
// It is the window a new one copies: it lives in its area's windows folder,
// reads what it shows through the views the owners of the links give
// (routers: libdov/session, quotes: app/marketdata, credit: app/positions),
// all taken from its WindowContext; its layout table is its Template(); its
// test drives it on the fake surface; the gallery lists and renders it.
#include <string>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/WndModel.h"

namespace dov {
class RouterLinksView;
} // namespace dov

namespace qel {

class CreditLinkView;
class QuoteGatewayLink;
class QuoteLinkMachines;
class QuoteLinkStates;
class QuoteLinkSwitches;

// The private messages of the list's drop-down editor.
enum : uint32_t {
  kMsgFillDropDown = 0x83FC, // wparam the column, lparam the std::vector<std::string> to fill
  kMsgDropDownEnd = 0x83FD,  // lparam a DropDownEnd
};
struct DropDownEnd {
  int row = 0;
  int column = 0;
  bool cancelled = false;
  std::string text;
};

class CServerConnectionDetail : public plat::CDialogModel, private plat::ListSource {
public:
  enum : int { kIdd = 200, kList = 1987, kRefreshTimer = 170, kImageStrip = 20012 };
  struct Row {
    std::string type;
    std::string server;
    std::string connection;
    int state = -1;
  };

  // The context must hold the router, quote and credit views; the main
  // window is optional.
  explicit CServerConnectionDetail(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "ServerConnectionDetail"; }

  const std::vector<Row> &rows() const { return m_rows; }
  plat::ListSource &list() { return *this; }
  // The image of a state: -1 and others 0, DOWN 2, UP 1, errors 3, refusals 4.
  static int StateImage(int state);

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t timer_id) override;
  void OnCancel() override { DestroyWindow(); }
  void OnOK() override { DestroyWindow(); }
  void OnDestroy() override { KillTimer(kRefreshTimer); }

private:
  // plat::ListSource
  int RowCount() const override { return static_cast<int>(m_rows.size()); }
  const std::vector<plat::ListColumn> &Columns() const override;
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;
  std::vector<std::string> DropDownItems(int row, int column) override;
  void OnDropDownEnd(int row, int column, const std::string &text) override;
  int ImageStrip() const override { return kImageStrip; }

  void Refresh();
  std::string CurrentServer(const std::string &type) const;
  std::pair<int, std::string> StateOf(const std::string &type) const;
  void FillDropDown(int column, std::vector<std::string> &items);
  void Switch(const DropDownEnd &end);
  int FindRow(const std::string &type) const;

  dov::RouterLinksView &m_routers;
  // The quote links' roles, each from the station's one view.
  QuoteLinkMachines &m_quoteMachines;
  QuoteLinkStates &m_quoteStates;
  QuoteLinkSwitches &m_quoteSwitches;
  QuoteGatewayLink &m_quoteGateway;
  CreditLinkView &m_credit;
  MainWindowView *m_mainWindow;
  std::vector<Row> m_rows;
  int m_selected = -1;
  std::string m_editedServer;
};

// The "Server Connection &Detail..." command: brings the open window
// forward, or opens a new one. False when the context lacks a view the
// window needs, or the window could not be made.
bool OpenServerConnectionDetail(const WindowContext &context);

} // namespace qel
