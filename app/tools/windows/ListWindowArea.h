#pragma once
// The lists' window area: the list editor's and the list price change's
// station, the List Analysis window's station (the document's List
// Analysis slot and the base currency's) and the list manager's views (the
// document's list manager slot), over the day's lists, the
// quotes, the orders and the send path, with the order bar's strategy
// links and transmit confirmation, the trading dialogs, the customer
// positions' credit check and the main blotter's verbs and filters that the
// frame offers. All are built from the document's roles at connect.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class ListEditorStation;
class LiztAnalysisStation;
class LiztManagerViews;

class ListWindowArea final : public WindowArea {
public:
  ListWindowArea();
  ~ListWindowArea() override;

  const char *Name() const override { return "Lists"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The List Analysis window closes, its list saved, while the lists are
  // there; the station leaves the base currency's slot as it goes.
  void Close() override;

private:
  // Freed in reverse: the analysis runs the price change over the editor's
  // view.
  std::unique_ptr<ListEditorStation> m_editor;
  std::unique_ptr<LiztAnalysisStation> m_analysis;
  // The manager hands its lists to both.
  std::unique_ptr<LiztManagerViews> m_manager;
};

// The lists' kinds: the create, the change and the analysis windows.
void RegisterListWindows(WindowKinds &kinds);

} // namespace qel
