#pragma once
// The trading dialogs' window area: the dialogs the document's send path,
// commands and services ask through, the blotter's action dialogs and the
// cancel and change-customer dialogs' views of the station, built from the
// document's roles at connect and handed to the document and the blotter.
// The order entry's area and the tickets ask through the dialogs it offers,
// so it connects before them.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class BlotterLogicSource;
class BlotterWindowSlots;
class TradingDialogs;
class TradingDialogsDocument;

class TradingDialogsWindowArea final : public WindowArea {
public:
  TradingDialogsWindowArea();
  ~TradingDialogsWindowArea() override;

  const char *Name() const override { return "Trading dialogs"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The document and the blotter let go of the dialogs.
  void Close() override;

private:
  std::unique_ptr<TradingDialogs> m_dialogs;
  TradingDialogsDocument *m_document = nullptr;
  BlotterLogicSource *m_blotterLogic = nullptr;
  BlotterWindowSlots *m_blotterSlots = nullptr;
};

} // namespace qel
