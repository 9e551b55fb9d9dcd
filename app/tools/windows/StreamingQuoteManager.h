#pragma once
// "Streaming Quote Template Manager": the streaming quote templates in key
// order, and the buttons that create, change, copy, paste and delete them.
// The rules are StreamingQuoteManagerCore's; this window shows its rows and
// runs the template editor. Modeless, one at a time: the kind raises the
// visible one. User-interface thread only.
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/windows/SizingDialog.h"
#include "app/tools/baskets/StreamingQuoteManager.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

// What the manager reads of the station.
class StreamingQuoteManagerView {
public:
  virtual ~StreamingQuoteManagerView() = default;
  // Null before the document loaded them and after they went.
  virtual StreamingQuoteTemplateCollection *QuoteTemplates() = 0;
  // The open streaming quotes windows.
  virtual StreamingQuoteWindowList &QuoteWindows() = 0;
};

class CStreamingQuoteManager : public CSizingDialog,
                               private StreamingQuoteManagerPrompts,
                               private StreamingQuoteTemplateEditorRunner {
public:
  enum : int {
    kIdd = 319,
    kGroup = 1665,
    kList = 1363,
    kCountLabel = 1662,
    kCount = 1661,
    kCreateNew = 1702,
    kPaste = 1715,
    kModify = 1365,
    kDelete = 1320,
    kCopy = 1713,
    kClose = plat::kIdCancel,
    kIcon = 4,
  };
  static constexpr const char *kTitle = "Streaming Quote Template Manager";
  static constexpr const char *kSection = "StreamingQuoteManager";
  static constexpr const char *kKind = kStreamingQuoteManagerKind.text;

  // The templates and windows outlive the window.
  CStreamingQuoteManager(plat::WindowServices &services, StreamingQuoteTemplateCollection &templates,
                         StreamingQuoteWindowList &windows);
  static const plat::DialogTemplate &Template();
  // The visible manager raised, else a new one over the desktop; false when
  // the station has no templates.
  static bool Open(const WindowContext &context);

  void SelectRow(int row);
  void OnModify();
  CListCtrlEx &List() { return m_list; }
  const StreamingQuoteManagerCore &Core() const { return m_core; }

protected:
  bool OnInitDialog() override;
  void OnCancel() override;

private:
  class Rows final : public CListCtrlEx {
  public:
    Rows(plat::WindowServices &services, CStreamingQuoteManager &owner) : CListCtrlEx(services), m_owner(owner) {}
    plat::CellLook CellLookOf(int row, int column) const override;
    void OnRowPress(int row, bool left, unsigned keys) override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;

  private:
    CStreamingQuoteManager &m_owner;
  };

  // StreamingQuoteManagerPrompts
  void ShowMessage(const std::string &text) override;
  // StreamingQuoteTemplateEditorRunner
  bool RunTemplateEditor(StreamingQuoteTemplate *quoteTemplate) override;

  // The core's rows on the list; the selection is kept by key.
  void ShowRows();
  std::optional<size_t> Selected() const;

  StreamingQuoteTemplateCollection &m_templates;
  StreamingQuoteManagerCore m_core;
  Rows m_list;
  std::string m_selectedKey;
};

void RegisterStreamingQuoteManagerWindow(WindowKinds &kinds);

} // namespace qel
