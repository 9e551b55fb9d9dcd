#pragma once
// The spread ticket's export to the saved quote watches, answered by the
// station: the spread becomes a multileg of the securities collection, saved
// beside the trader's other multilegs, and a saved watch opens through its
// window kind.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/trading/windows/SpreadQuoteWatchExport.h"

namespace qel {

class IntegratedQuoteWatchRows;
class MultilegBook;
class Securities;
class TypedWindowOpening;

class SpreadQuoteWatchStation final : public SpreadQuoteWatchView {
public:
  // securities: the station's collection, null while there is none; folder:
  // where the multileg definitions are kept (the working folder when empty).
  SpreadQuoteWatchStation(std::function<Securities *()> securities, TypedWindowOpening &windows,
                          std::string folder = {});
  ~SpreadQuoteWatchStation() override;

  // Empty when a leg has no security or no ratio above 0.
  std::string MakeMultilegSymbol(const std::vector<QuoteWatchExportLeg> &legs) override;
  // The open integrated watches (not owned; null: none is open to take a
  // row, so the symbol goes to the watch's saved symbols).
  void SetOpenWatches(IntegratedQuoteWatchRows *open) { m_openWatches = open; }
  // The open watch of that title appends the symbol as a row.
  bool AddToOpenQuoteWatch(const std::string &title, const std::string &symbol) override;
  void OpenSavedQuoteWatch(int watch) override;

private:
  std::function<Securities *()> m_securities;
  TypedWindowOpening &m_windows;
  std::string m_folder;
  std::unique_ptr<MultilegBook> m_book;
  Securities *m_bookOf = nullptr;
  IntegratedQuoteWatchRows *m_openWatches = nullptr;
};

} // namespace qel
