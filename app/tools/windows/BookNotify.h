#pragma once
// "Book Notifier" (431): the small always-on-top list that pops up with
// every customer request reaching the desk book. The trader accepts, rejects
// or answers "you are out" from its context menu or by a double click; the
// request list (BookNotifyList) decides and sends, this window shows the
// rows, keeps the selection and asks the trader.
//
// Closing only hides the window: its rows and the names it listed stay.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/tools/deskbook/BookNotifyList.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class BookOrder;

// What the window needs of the station besides the request list, answered
// by the frame.
class BookNotifyWindowHost {
public:
  virtual ~BookNotifyWindowHost() = default;
  // The controller's view of a book order.
  virtual BookOrderView &ViewOf(BookOrder &order) = 0;
  // The station's one-value input box: the text after OK, none after
  // Escape. decimals > 0: a number with that many decimals, at most
  // maxValue.
  virtual std::optional<std::string> AskText(const std::string &title, const std::string &prompt,
                                             const std::string &initial, int decimals, double maxValue) = 0;
  // The street side of an accepted request.
  virtual void OpenCrossOrder(BookOrderView &first, BookOrderView *second) = 0;
  // The order bar with the "BOOKSTOCK" route.
  virtual void LoadOrderIntoOrderBar(BookOrderView &order) = 0;
  // The option point-and-click window with the "BOOKOPTION" route.
  virtual void OpenOptionPointNClick(BookOrderView &order) = 0;
  // The main window's order bar takes the focus (command 20316), or is
  // reset (0x81F4 with 1).
  virtual void FocusOrderBar() = 0;
  virtual void ResetOrderBar() = 0;
};

// The rows with their selection (by row id, so a sort keeps it) and colours.
class BookNotifyRows : public CListCtrlEx {
public:
  explicit BookNotifyRows(plat::WindowServices &services) : CListCtrlEx(services) {}

  // The selected rows' ids, top to bottom.
  std::vector<uint32_t> SelectedIds() const;
  uint32_t IdAt(int row) const { return GetItemData(row); }
  int RowOf(uint32_t id) const;
  void Select(uint32_t id, bool add);
  void ClearSelection() { m_selected.clear(); }
  bool IsSelected(int row) const { return m_selected.count(IdAt(row)) != 0; }

  std::function<void(int row)> onRightClick;
  std::function<void(int row)> onDoubleClick;

  void OnRowPress(int row, bool left, unsigned keys) override;
  void OnRowDoubleClick(int row, int column, bool onExpander) override;
  plat::CellLook CellLookOf(int row, int column) const override;
  plat::ColorRef BackColor() const override;
  plat::ListHeaderLook HeaderLook() const override;

  bool gridlines = true;

private:
  std::set<uint32_t> m_selected;
  int m_anchor = -1;
};

class CBookNotify : public CSizingDialog {
public:
  enum : int { kIdd = 431, kList = 3695, kIcon = 4 };
  // The window's settings section, and the key of its placement and layout.
  static constexpr const char *kName = "BookNotifier";
  static constexpr plat::ColorRef kBackColor = 0x90EE90; // light green
  static constexpr plat::ColorRef kAlertText = 0x0000FF; // red

  CBookNotify(plat::WindowServices &services, BookNotifyList &list, BookNotifyWindowHost &host);
  static const plat::DialogTemplate &Template();
  // The commands of the rows' context menu, trimmed for the row.
  std::vector<plat::PopupMenuItem> MenuFor(int row);

  // A request reached the book: a row, and the window shows (raised).
  void AddItem(BookOrderView *order, const BookRequest *request, BookOrderView *replaced,
               const std::string &replacedText, const std::string &timeText);
  // The book model's form of the same.
  void AddRequestItem(BookOrder &order, const BookRequest &request, BookOrder *originalOfChange,
                      const BookRequest *originalRequest, const std::string &timeText);
  // The row goes; the window hides when none is left.
  void RemoveItem(const std::string &requestName);
  void RemoveRequestItem(const std::string &requestName) { RemoveItem(requestName); }
  int GetItemCount() const { return m_rows.GetItemCount(); }
  bool HasRequests() const { return GetItemCount() > 0; }
  BookNotifyRows &Rows() { return m_rows; }

  // A command of the context menu on the selected rows.
  void OnMenuCommand(int id);
  void OnDblClkList(int row);
  // Settings as the window reads them now.
  static BookNotifySettings ReadSettings();

  bool PreTranslateMessage(const plat::KeyMessage &message) override;

protected:
  bool OnInitDialog() override;
  void OnCancel() override;

private:
  void OnRClickList(int row);
  void AcceptSelected(int32_t capacity, bool realtime, double markup);
  // The mark-up the trader enters; -2 for Escape or a refused text.
  double PromptMarkup();
  void OnReject();
  void OnYouAreOut();
  void HideWhenEmpty();
  void AppendRow(const BookNotifyRow &row);

  BookNotifyList &m_list;
  BookNotifyWindowHost &m_host;
  BookNotifyRows m_rows;
};

} // namespace qel
