#pragma once
// The basket manager: the list of the station's basket templates and what
// its buttons do - create, change, delete, copy and import templates, open
// the analysis and streaming-quotes windows of a template, and pick the
// template that the document then sends as a basket. The document's basket
// manager command runs it modally and, when it ends asking to send, sends
// the current template (FinishBasketManager).
//
// BasketManagerCore holds what the window shows (the rows, the count, the
// states of Modify and Stream Quotes) and takes its clicks; the document's
// state comes through BasketManagerHost, the boxes, dialogs and clipboard
// through BasketManagerPrompts, and the windows it opens through
// BasketManagerWindows. User-interface thread only; a box, a dialog or the
// template editor may run the loop, so no handler keeps a row across one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/baskets/BasketImport.h"

namespace qel {

class BasketTemplate;
class BasketTemplateStore;
class Securities;

inline constexpr int32_t kBasketManagerDialog = 129;
inline constexpr const char *kBasketManagerTitle = "Basket Manager";
// The settings section of the window's placement.
inline constexpr const char *kBasketManagerSection = "BasketManager";

// The window's controls.
inline constexpr int32_t kBasketManagerGroup = 1665;
inline constexpr int32_t kBasketManagerList = 1363;
inline constexpr int32_t kBasketManagerCountLabel = 1662;
inline constexpr int32_t kBasketManagerCount = 1661;
inline constexpr int32_t kBasketManagerCreateNew = 1702;
inline constexpr int32_t kBasketManagerImport = 1675;
inline constexpr int32_t kBasketManagerPaste = 1715;
inline constexpr int32_t kBasketManagerPasteFromExcel = 2109;
inline constexpr int32_t kBasketManagerModify = 1365;
inline constexpr int32_t kBasketManagerDelete = 1320;
inline constexpr int32_t kBasketManagerCopy = 1713;
inline constexpr int32_t kBasketManagerSend = 1259;
inline constexpr int32_t kBasketManagerAnalyze = 1376;
inline constexpr int32_t kBasketManagerStreamQuotes = 2873; // disabled until a selection allows it
inline constexpr int32_t kBasketManagerRefresh = 1391;
inline constexpr int32_t kBasketManagerClose = 2;
inline constexpr int32_t kBasketManagerImportHint = 2614;

struct BasketManagerControlText {
  int32_t id = 0;
  const char *text = "";
};
inline constexpr BasketManagerControlText kBasketManagerControlTexts[] = {
    {kBasketManagerGroup, " Existing Baskets "},
    {kBasketManagerCountLabel, "Number of Baskets : "},
    {kBasketManagerCreateNew, "Create &New"},
    {kBasketManagerImport, "&Import"},
    {kBasketManagerPaste, "&Paste"},
    {kBasketManagerPasteFromExcel, "Paste from E&xcel"},
    {kBasketManagerModify, "&Modify"},
    {kBasketManagerDelete, "&Delete"},
    {kBasketManagerCopy, "C&opy"},
    {kBasketManagerSend, "&Send"},
    {kBasketManagerAnalyze, "Analy&ze"},
    {kBasketManagerStreamQuotes, "Stream Quotes"},
    {kBasketManagerRefresh, "&Refresh"},
    {kBasketManagerClose, "&Close"},
    {kBasketManagerImportHint, kBasketImportHint},
};
// The list's columns, texts compared without case.
inline constexpr const char *kBasketManagerNameColumn = "Name";
inline constexpr int32_t kBasketManagerNameWidth = 140;
inline constexpr const char *kBasketManagerDescriptionColumn = "Description";
inline constexpr int32_t kBasketManagerDescriptionWidth = 180;

inline constexpr const char *kBasketManagerImportFilter =
    "Excel Files (*.xls*)|*.xls*|Tab delimited Files (*.txt)|*.txt|Comma delimited (*.csv)|*.csv|All Files (*.*)|*.*||";
inline constexpr const char *kBasketAnalysisTitle = "Basket Analysis : ";
inline constexpr const char *kBasketAnalysisFailed = "Could not create analysis for the selected basket file";
inline constexpr const char *kBasketStreamingInStartup =
    "Currently in startup mode.  Streaming quotes may be initiated after startup is complete.";
inline constexpr const char *kBasketStreamingNoRouter =
    "Currently not connected to the RTR.  Streaming quotes may be initiated after connection is complete.";
inline constexpr const char *kBasketNotSent = "Tarv6 connection is down.  Basket NOT SENT.";

// "Please select a Basket from the left before selecting '<action>'".
std::string BasketManagerSelectFirst(const std::string &action);

// The document as the basket manager and its command read and change it.
class BasketManagerHost {
public:
  virtual ~BasketManagerHost() = default;
  virtual Securities &GetSecurities() = 0;
  // The template the document sends next; the selection and Send set it.
  virtual void SetCurrentBasketTemplate(std::shared_ptr<BasketTemplate> basketTemplate) = 0;
  // Forgets the document's current basket.
  virtual void ClearCurrentBasket() = 0;
  // The name of the template the analysis window's "Modify Basket" marked
  // for the next list refresh; empty when none.
  virtual std::string GetTemplateToModify() const = 0;
  virtual void ClearTemplateToModify() = 0;
  // The basket files folder as set ("FilesDirectory" of "Basket").
  virtual std::string GetBasketFilesFolder() const = 0;
  // The accounts offered in the customer boxes.
  virtual std::vector<std::string> GetCustomerChoices() const = 0;
  virtual bool IsMyCustomer(const std::string &account) const = 0;
  virtual bool IsStartupMode() const = 0;
  // The order router client has its socket and is logged on.
  virtual bool IsRouterConnected() const = 0;
  // What the command's end needs.
  virtual bool IsHouseDeskBranch() const = 0;
  virtual bool IsCreditServerConnected() const = 0;
  // Sends the current basket template.
  virtual void DoBasketOrder() = 0;
  // A popup, a trace line and a notice.
  virtual void ReportTarv6Down(const std::string &text) = 0;
};

// The manager window's boxes, dialogs and the clipboard.
class BasketManagerPrompts {
public:
  virtual ~BasketManagerPrompts() = default;
  virtual void ShowErrorBox(const std::string &text) = 0; // system-modal, error icon
  virtual void ShowError(const std::string &text) = 0;    // error icon
  virtual void ShowMessage(const std::string &text) = 0;  // a plain box
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string &text) = 0;
  // The open-file dialog (the file must exist); nullopt when cancelled.
  virtual std::optional<std::string> AskOpenFile(const std::string &filter) = 0;
  // The range dialog: the start and end cell texts; false when cancelled.
  virtual bool AskExcelRange(std::string &startCell, std::string &endCell) = 0;
  // The clipboard's plain text, "" when it holds none; nullopt when it held
  // text that could not be copied out.
  virtual std::optional<std::string> GetClipboardText() = 0;
  virtual bool PutClipboardText(const std::string &text) = 0;
  // The wait cursor on or off, while a template is looked for.
  virtual void ShowWaitCursor(bool /*on*/) {}
};

// The windows the manager opens.
class BasketManagerWindows {
public:
  virtual ~BasketManagerWindows() = default;
  // The template editor for a new template with an empty name, starting
  // with the lines (none for Create New); the template the trader named and
  // saved, or null when cancelled.
  virtual std::shared_ptr<BasketTemplate> EditNewTemplate(const BasketImportArray &lines) = 0;
  // The editor on a stored template; it works on a copy. The saved
  // template, or null when cancelled.
  virtual std::shared_ptr<BasketTemplate> EditTemplate(const BasketTemplate &basketTemplate) = 0;
  // A visible top-level window of exactly this title is shown, updated and
  // brought to the top: true. None, or a hidden one: false.
  virtual bool RaiseWindow(const std::string &title) = 0;
  // A new analysis window of the template, modeless; false when it could
  // not be created.
  virtual bool OpenBasketAnalysis(const std::string &templateName) = 0;
  // The open streaming-quotes window of the underlying and route is shown
  // and brought to the top: true.
  virtual bool RaiseStreamingQuotes(const std::string &underlying, const std::string &route) = 0;
  // A new streaming-quotes window of the template, created and shown.
  virtual void OpenStreamingQuotes(std::shared_ptr<const BasketTemplate> basketTemplate, const std::string &route) = 0;
};

struct BasketManagerRow {
  std::string name; // as the store files it: the file name in capitals
  std::string description;
  std::shared_ptr<BasketTemplate> basketTemplate;
};

// How a run of the manager ended: still open, OK (Send, or a new analysis
// window), or Cancel (Close).
enum class BasketManagerEnd { kOpen, kOk, kCancel };

class BasketManagerCore {
public:
  BasketManagerCore(BasketManagerHost &host, BasketManagerPrompts &prompts, BasketManagerWindows &windows,
                    BasketTemplateStore &store);
  BasketManagerCore(const BasketManagerCore &) = delete;
  BasketManagerCore &operator=(const BasketManagerCore &) = delete;

  // Opening: new and changed template files read, the list filled.
  void OnInitDialog();
  // The rows in the store's name order; the template marked for change is
  // selected and opened in the editor once.
  void RefreshList();

  void OnCreateNew();
  void OnModify();
  void OnImport();
  void OnPaste();
  void OnPasteFromExcel();
  void OnDelete();
  void OnSend();
  void OnAnalyze();
  void OnCopy();
  void OnRefresh();
  void OnStreamQuotes();
  // The list's selection changed to the row (none: nullopt).
  void SelectRow(std::optional<size_t> row);
  // Close, Escape or the close box.
  void OnCancel();

  const std::vector<BasketManagerRow> &Rows() const { return m_rows; }
  std::optional<size_t> Selection() const { return m_selection; }
  // The count static: the number of rows.
  std::string CountText() const;
  bool IsModifyEnabled() const { return m_modifyEnabled; }
  bool IsStreamQuotesEnabled() const { return m_streamQuotesEnabled; }
  BasketManagerEnd End() const { return m_end; }
  // 1 only after Send.
  uint32_t SendFlag() const { return m_sendFlag; }

private:
  // The import's window side: the boxes and editor are the manager's.
  class ImportPrompts final : public BasketImportPrompts {
  public:
    explicit ImportPrompts(BasketManagerCore &core) : m_core(core) {}
    bool AskExcelRange(std::string &startCell, std::string &endCell) override;
    void ShowMessage(const std::string &text) override;
    void ShowErrorBox(const std::string &text) override;
    std::shared_ptr<BasketTemplate> EditNewTemplate(const BasketImportArray &lines) override;
    void RefreshList() override;

  private:
    BasketManagerCore &m_core;
  };

  void OnSelectBasket();
  // The name of the selected row; nullopt, after the refusal box naming
  // the action, when there is none.
  std::optional<std::string> SelectedName(const char *action);
  // The stored template of that name, looked for under the wait cursor.
  std::shared_ptr<BasketTemplate> FindUnderWaitCursor(const std::string &name);
  // The editor's saved template filed in the store, then the list again.
  void StoreEdited(std::shared_ptr<BasketTemplate> saved);
  bool CanStreamQuotes(const BasketTemplate &basketTemplate) const;

  BasketManagerHost &m_host;
  BasketManagerPrompts &m_prompts;
  BasketManagerWindows &m_windows;
  BasketTemplateStore &m_store;
  ImportPrompts m_importPrompts{*this};
  BasketImport m_import;
  std::vector<BasketManagerRow> m_rows;
  std::optional<size_t> m_selection;
  bool m_modifyEnabled = true;
  bool m_streamQuotesEnabled = false;
  BasketManagerEnd m_end = BasketManagerEnd::kOpen;
  uint32_t m_sendFlag = 0;
};

// The basket manager command's end: after OK with the send flag 1 the
// current template is sent when the station is a house desk or the credit
// server is connected; otherwise the refusal is reported and nothing goes.
void FinishBasketManager(BasketManagerEnd end, uint32_t sendFlag, BasketManagerHost &host);

} // namespace qel
