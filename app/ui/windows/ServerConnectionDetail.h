#pragma once
// The server connection detail: one row per server link of the station with
// the server it uses and whether it is up, refreshed every second; the
// Server column offers the link's other machines and, once the user
// confirms, makes the link switch.
#include <string>
#include <vector>

#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// A router session as the window sees it.
struct RouterLinkState {
  bool exists = false;
  std::string current_host;
  std::string queue;
  bool logged_elsewhere = false;
  bool min_version = false;
  bool auth_failed = false; // unknown user or wrong password
  bool has_socket = false;
  bool open = false;    // has a socket and is connected and signed on
  bool aborted = false; // a close of its transport carried error 10053
};

// The document's links, processors and display flags.
class ServerLinks {
public:
  virtual ~ServerLinks() = default;
  virtual bool InStartupMode() const = 0;
  // The first order-router message of the run has arrived.
  virtual bool FirstMessageArrived() const = 0;
  virtual RouterLinkState OrderRouter() const = 0;
  virtual RouterLinkState BookRouter() const = 0;
  // Primary, backup and second backup.
  virtual std::vector<std::string> RouterHosts() const = 0;
  virtual std::vector<std::string> QuoteMachines() const = 0;
  virtual std::vector<std::string> CreditLimitMachines() const = 0;
  virtual std::vector<std::string> GatewayMachines() const = 0;
  // Rotates a router session to its next server.
  virtual void ChangeServers(bool book) = 0;

  virtual bool AnyStockFeedShown() const = 0;
  virtual bool HasEnabledStockFeed() const = 0;
  virtual bool HasEnabledOptionFxIndexFeed() const = 0;
  // One of ShowOptionQuotes, ShowFXQuotes, ShowSpxIndexQuotes or
  // ShowNasdaqIndexQuotes is on.
  virtual bool AnyOptionFxIndexShown() const = 0;

  virtual std::string StockQuoteMachine() const = 0;
  virtual bool StockQuoteConnected() const = 0;
  virtual void SwitchQuoteMachine(const std::string &machine) = 0;
  virtual bool HasActivGateway() const = 0;
  virtual std::string ActivServer() const = 0;
  virtual bool IsActivConnected() const = 0;
  virtual int ActivStatus() const = 0;
  virtual void SwitchActivServer(const std::string &machine) = 0;

  virtual bool HasOptionProcessor() const = 0;
  virtual std::string OptionQuoteMachine() const = 0;
  virtual bool OptionConnected() const = 0;
  virtual void ReconnectOption() = 0;

  virtual bool HasTimeAndSales() const = 0;
  virtual std::string TimeAndSalesMachine() const = 0;
  virtual bool TimeAndSalesConnected() const = 0;
  // Closes the sessions, marks the processor for a new connection and
  // connects it again.
  virtual void RestartTimeAndSales() = 0;

  virtual bool HasCreditLimitProcessor() const = 0;
  virtual bool HasCreditSession() const = 0;
  // The session's server name; the processor's copy of the primary machine
  // before there is a session.
  virtual std::string CreditServerName() const = 0;
  virtual bool CreditConnected() const = 0;

  virtual void UpdateStatusPanes() = 0;
};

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

  CServerConnectionDetail(plat::WindowServices &services, ServerLinks &links);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "ServerConnectionDetail"; }

  const std::vector<Row> &rows() const { return rows_; }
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
  int RowCount() const override { return static_cast<int>(rows_.size()); }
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

  ServerLinks &links_;
  std::vector<Row> rows_;
  int selected_ = -1;
  std::string edited_server_;
};

// The document's "Server Connection &Detail..." command: brings the open
// window forward, or opens a new one.
void OpenServerConnectionDetail(plat::WindowServices &services, ServerLinks &links);

} // namespace qel
