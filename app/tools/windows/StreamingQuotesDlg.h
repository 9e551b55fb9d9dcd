#pragma once
// "Streaming Quotes": the trader's desk for one basket template whose
// underlying the trader quotes - the basket's fair value beside the
// underlying's quote, the positions, the basket's lines with their
// deviations, the two-sided floating quote with its levels, and the basket
// order box. The desk (StreamingQuotesDesk) and the order box
// (StreamingBasketOrder) decide; this window mirrors their controls, hands
// them the user's input, asks their boxes and runs their 250 ms refresh.
// Modeless, any number open, each listed with the document's open desks.
// User-interface thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/tools/baskets/StreamingBasketOrder.h"
#include "app/tools/baskets/StreamingQuotesDesk.h"
#include "app/tools/windows/StreamingQuoteSpins.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/SendOrderButton.h"
#include "app/ui/controls/SourceColumnLayout.h"
#include "platform/ui/controls/ListSource.h"

namespace qel {

// What the window reads of the station.
class StreamingQuotesWindowView {
public:
  virtual ~StreamingQuotesWindowView() = default;
  // The desk of the template opened on the window and listed with the open
  // desks; null while the document has no streaming quotes.
  virtual std::unique_ptr<StreamingQuotesDesk> OpenDesk(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                        StreamingQuotesDeskPrompts &prompts, plat::WindowId window) = 0;
  // The basket order box of the template; null without the day's baskets.
  virtual std::unique_ptr<StreamingBasketOrder> MakeBasketOrder(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                                StreamingBasketOrderPrompts &prompts) = 0;
  // The open desks; null while there are none to keep.
  virtual StreamingQuotesDeskList *Desks() = 0;
  // The order box's dialogs.
  virtual MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &title,
                                                    const std::string &choice1, const std::string &choice2,
                                                    const std::string &choice3) = 0;
  virtual LimitEntryResult RunLimitEntry(const std::string &prompt) = 0;
  virtual bool ConfirmTransmit(const NewOrderRequest &request) = 0;
};

// The kind's request: the template (std::shared_ptr<const BasketTemplate>)
// as the input, the route text as the argument.
class CStreamingQuotesDlg : public CSizingDialog,
                            private StreamingQuotesDeskPrompts,
                            private StreamingBasketOrderPrompts {
public:
  enum : int {
    kIdd = 315,
    kPriceSpinFirst = 2960, // the eight level amounts' spins
    kSizeSpinFirst = 2970,  // the eight level sizes' spins
  };
  static constexpr const char *kTitle = "Streaming Quotes";
  static constexpr const char *kKind = kStreamingQuotesKind.text;
  static constexpr const char *kCloseQuestion = "Close window & stop Streaming Quotes?";

  CStreamingQuotesDlg(plat::WindowServices &services, StreamingQuotesWindowView &view,
                      std::shared_ptr<const BasketTemplate> basketTemplate);
  ~CStreamingQuotesDlg() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  // The open window of the underlying and route raised, else a new one over
  // the desktop; false when none could be made.
  static bool Open(const WindowContext &context, std::shared_ptr<const BasketTemplate> basketTemplate,
                   const std::string &route);

  // Null before the window opened and when the station had none for it.
  StreamingQuotesDesk *Desk() const { return m_desk.get(); }
  StreamingBasketOrder *Order() const { return m_order.get(); }
  plat::ListSource &BasketList() { return m_basketRows; }
  plat::ListSource &QuoteBook() { return m_bookRows; }
  const CSendOrderButton &SendButton() const { return m_sendButton; }
  // The desk's controls onto the window.
  void Mirror();
  // The basket list's context menu picked "Send Order to Neutralize...".
  void OnSendOrderToNeutralize(int row);

protected:
  bool OnInitDialog() override;
  // The close box: asks first.
  void OnCancel() override;
  void OnTimer(uintptr_t timerId) override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  // The combos with an edit tell their typed text as CBN_EDITCHANGE.
  int TextChangeCode(int id) const override;
  void OnDestroy() override;

private:
  class BasketRows final : public plat::ListSource {
  public:
    explicit BasketRows(CStreamingQuotesDlg &owner);
    int RowCount() const override;
    const std::vector<plat::ListColumn> &Columns() const override { return m_columns; }
    std::string CellText(int row, int column) const override;
    plat::ColorRef BackColor() const override { return 0xE1FFFF; }
    // Columns are dragged to other places; the layout "StreamingQuotes"
    // keeps places and widths.
    plat::ListHeaderLook HeaderLook() const override;
    void OnListEvent(const plat::ListEvent &event) override;
    void OnRowPress(int row, bool left, unsigned keys) override;
    void Changed() { NotifyReset(); }
    void EnableColumnLayout();

  private:
    CStreamingQuotesDlg &m_owner;
    std::vector<plat::ListColumn> m_columns;
    std::unique_ptr<SourceColumnLayout> m_layout;
    int m_sortColumn = -1;
    bool m_ascending = true;
  };
  class BookRows final : public plat::ListSource {
  public:
    explicit BookRows(CStreamingQuotesDlg &owner) : m_owner(owner) {}
    int RowCount() const override;
    const std::vector<plat::ListColumn> &Columns() const override;
    std::string CellText(int row, int column) const override;
    plat::ColorRef BackColor() const override;
    plat::ListHeaderLook HeaderLook() const override { return {.hide_grid = !gridLines}; }
    void Changed() { NotifyReset(); }
    bool gridLines = true;

  private:
    CStreamingQuotesDlg &m_owner;
  };

  // StreamingQuotesDeskPrompts and the order box's boxes.
  void ShowMessage(const std::string &text) override;
  void ShowErrorBox(const std::string &text) override;
  void ErrBox(const std::string &text, const std::string &title) override;
  bool AskYesNo(const std::string &text, const std::string &title) override;
  void ShowSystemError(const std::string &text) override;
  bool AskYesNo(const std::string &text, const std::string &title, bool noByDefault) override;
  bool AskOkCancelError(const std::string &text, const std::string &title) override;
  MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &title,
                                            const std::string &choice1, const std::string &choice2,
                                            const std::string &choice3) override;
  LimitEntryResult RunLimitEntry(const std::string &prompt) override;
  bool ConfirmTransmit(const NewOrderRequest &request) override;

  // Runs a desk handler and shows what it changed, with the focus it asked
  // for.
  template <class Step> void RunDesk(Step step);
  void BindDeskInput();
  void BindOrderBox();
  void OnEditChanged(int id);
  void ShowOrderBox();
  void ReadOrderBox();
  void ShowOrderResult(const StreamingBasketOrderResult &result);
  void OnBasketSend();
  void OnExportToNeutralize();
  void CloseAndStop();

  StreamingQuotesWindowView &m_view;
  std::shared_ptr<const BasketTemplate> m_basketTemplate;
  std::unique_ptr<StreamingQuotesDesk> m_desk;
  std::unique_ptr<StreamingBasketOrder> m_order;
  // The order box's Send: its picture shows the instruction's side.
  CSendOrderButton m_sendButton;
  // The level amounts' and sizes' spins and the basket quantity's.
  std::vector<std::unique_ptr<plat::CControlModel>> m_spins;
  BasketRows m_basketRows{*this};
  BookRows m_bookRows{*this};
  // The window writes the desk's controls: no change handler runs then.
  bool m_mirroring = false;
};

void RegisterStreamingQuotesWindow(WindowKinds &kinds);

} // namespace qel
