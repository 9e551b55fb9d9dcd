#pragma once
// "Basket Manager": the station's basket templates in a list, with the
// buttons that create, change, delete, copy and import them, open a
// template's analysis or streaming-quotes window, and pick the template the
// document sends. The rules are BasketManagerCore's; this window shows its
// rows and button states, asks its boxes and ends the modal run when the
// core says so. Modal, on the caller's stack. User-interface thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "app/foundation/windows/SizingDialog.h"
#include "app/tools/baskets/BasketManager.h"
#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

// The file the import reads, asked over the station (the platform has no
// file dialog of its own); nullopt when the trader cancels.
class BasketManagerFileQuestion {
public:
  virtual ~BasketManagerFileQuestion() = default;
  virtual std::optional<std::string> AskOpenFile(plat::WindowId owner, const std::string &filter) = 0;
};

class CBasketManager : public CSizingDialog, private BasketManagerPrompts {
public:
  enum : int {
    kIdd = kBasketManagerDialog,
    kGroup = kBasketManagerGroup,
    kList = kBasketManagerList,
    kCountLabel = kBasketManagerCountLabel,
    kCount = kBasketManagerCount,
    kCreateNew = kBasketManagerCreateNew,
    kImport = kBasketManagerImport,
    kPaste = kBasketManagerPaste,
    kPasteFromExcel = kBasketManagerPasteFromExcel,
    kModify = kBasketManagerModify,
    kDelete = kBasketManagerDelete,
    kCopy = kBasketManagerCopy,
    kSend = kBasketManagerSend,
    kAnalyze = kBasketManagerAnalyze,
    kStreamQuotes = kBasketManagerStreamQuotes,
    kRefresh = kBasketManagerRefresh,
    kClose = kBasketManagerClose,
    kImportHint = kBasketManagerImportHint,
  };
  static constexpr const char *kTitle = kBasketManagerTitle;
  static constexpr const char *kSection = kBasketManagerSection;

  // The host, windows, store and question outlive the run.
  CBasketManager(plat::WindowServices &services, BasketManagerHost &host, BasketManagerWindows &windows,
                 BasketTemplateStore &store, BasketManagerFileQuestion &files);
  static const plat::DialogTemplate &Template();

  // The list's click and double click, as the host reports them.
  void SelectRow(int row);
  void OnRowDoubleClick(int row);

  const BasketManagerCore &Core() const { return m_core; }
  CListCtrlEx &List() { return m_list; }
  // How the run ended and whether Send asked the document to send.
  BasketManagerEnd End() const { return m_core.End(); }
  uint32_t SendFlag() const { return m_core.SendFlag(); }

protected:
  bool OnInitDialog() override;
  // Close, Escape and the close box: the placement is kept.
  void OnCancel() override;

private:
  class Rows final : public CListCtrlEx {
  public:
    Rows(plat::WindowServices &services, CBasketManager &owner) : CListCtrlEx(services), m_owner(owner) {}
    plat::CellLook CellLookOf(int row, int column) const override;
    void OnRowPress(int row, bool left, unsigned keys) override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;

  private:
    CBasketManager &m_owner;
  };

  // BasketManagerPrompts
  void ShowErrorBox(const std::string &text) override;
  void ShowError(const std::string &text) override;
  void ShowMessage(const std::string &text) override;
  bool AskYesNo(const std::string &text) override;
  std::optional<std::string> AskOpenFile(const std::string &filter) override;
  bool AskExcelRange(std::string &startCell, std::string &endCell) override;
  std::optional<std::string> GetClipboardText() override;
  bool PutClipboardText(const std::string &text) override;
  void ShowWaitCursor(bool on) override;

  // Runs a button's rule, shows the core's state and ends the run when the
  // rule closed the window.
  template <class Rule> void Run(Rule rule);
  void ShowRows();

  BasketManagerFileQuestion &m_files;
  BasketManagerCore m_core;
  Rows m_list;
};

} // namespace qel
