#pragma once
// The streaming desk's neutralize export as the document keeps it: the list
// is made among the day's order lists (its id from the list series, its file
// in the list folder), then joins them as the current list, and the List
// Analysis window sends its orders. User-interface thread only.
#include <functional>
#include <memory>

#include "app/document/commands/ListCommands.h"
#include "app/tools/baskets/StreamingBasketOrder.h"

namespace qel {

class DocumentWindows;
class Lizt;
class LiztCollection;
class ListBooks;
class ListCommands;
class ListCommandsModule;
class ListsModule;

class DocumentNeutralizeLists final : public NeutralizeListSink {
public:
  struct Roles {
    // The day's lists; null before they are made and after they close.
    std::function<LiztCollection *()> lizts;
    // The list the cancel-list window and the list windows preselect.
    std::function<void(const ListKey &list)> makeCurrent;
    // The List Analysis window shows the list and, with sendAll, sends all
    // its orders; true when it did. None while that window is not in the
    // build.
    std::function<bool(const ListKey &list, bool sendAll)> show;
  };

  explicit DocumentNeutralizeLists(Roles roles);
  ~DocumentNeutralizeLists() override;
  DocumentNeutralizeLists(const DocumentNeutralizeLists &) = delete;
  DocumentNeutralizeLists &operator=(const DocumentNeutralizeLists &) = delete;

  bool SaveList(const NeutralizeList &list) override;
  void AddAndShow(const NeutralizeList &list) override;

private:
  Roles m_roles;
  // Saved and not yet filed: the list AddAndShow files when it is given
  // the same list.
  std::unique_ptr<Lizt> m_saved;
  NeutralizeList m_savedFrom;
};

// The document's: over its lists, its list commands (the current list) and
// its window port (the List Analysis window; null: none yet).
std::unique_ptr<NeutralizeListSink> MakeNeutralizeLists(ListsModule &lists, ListCommandsModule &listCommands,
                                                        std::function<DocumentWindows *()> windows);
// The same over the lists' and the list commands' roles. With
// autoSendChildOrders the window also sends the parents' child orders on
// its next tick (the customer P/L close-out).
std::unique_ptr<NeutralizeListSink> MakeNeutralizeLists(ListBooks &lists, std::function<ListCommands *()> listCommands,
                                                        std::function<DocumentWindows *()> windows,
                                                        bool autoSendChildOrders);

} // namespace qel
