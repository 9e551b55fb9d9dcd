/*
 * Takes a neutralize list through two steps. SaveList builds it, writes its file and holds it;
 * AddAndShow then hands it to the day's collection, makes it current and asks the window to show
 * or send it. The held list and a copy of the values it was made from link the steps, so
 * AddAndShow must be given the same values. The factories at the end bind these steps to the
 * document's lists, list commands and windows.
 */
#include "app/document/NeutralizeLists.h"

#include <utility>

#include "app/document/DocumentWindows.h"
#include "app/tools/lists/ListsModule.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kNeutralizeListsSource = "NeutralizeLists.cpp";

} // namespace

DocumentNeutralizeLists::DocumentNeutralizeLists(Roles roles) : m_roles(std::move(roles)) {}

DocumentNeutralizeLists::~DocumentNeutralizeLists() = default;

bool DocumentNeutralizeLists::SaveList(const NeutralizeList &list) {
  // Dropped first, so that after a failed save nothing older is left for AddAndShow to file.
  m_saved.reset();
  LiztCollection *lizts = m_roles.lizts ? m_roles.lizts() : nullptr;
  if (!lizts) {
    BugOutLog(1, kNeutralizeListsSource, __LINE__,
              "CStreamingQuotesDlg::OnExportToListToNeutralize() no order lists: '%s' not saved",
              list.description.c_str());
    return false;
  }
  auto made = std::make_unique<Lizt>(lizts, &lizts->Station());
  made->m_Branch = list.branch;
  made->m_StationID = list.stationId;
  made->m_IOriginatedThisList = list.originatedHere;
  made->m_Description = list.description;
  made->m_Customer = list.customer;
  for (const NeutralizeListItem &item : list.items) {
    LiztItem *added = made->AddItem(item.symbol, item.quantity);
    if (!added) {
      BugOutLog(1, kNeutralizeListsSource, __LINE__,
                "CStreamingQuotesDlg::OnExportToListToNeutralize() '%s' is no list item: '%s' not saved",
                item.symbol.c_str(), list.description.c_str());
      // Returning here discards the half-built list before Save is reached, so a list is written
      // with all its items or not at all.
      return false;
    }
    // Any side other than exactly "S" is taken as a buy.
    added->m_side = item.side == "S" ? 'S' : 'B';
  }
  if (made->Save(lizts->Folder()) != 0)
    return false;
  m_saved = std::move(made);
  m_savedFrom = list;
  return true;
}

void DocumentNeutralizeLists::AddAndShow(const NeutralizeList &list) {
  // Moved out before the checks, so even a refused call uses up the saved list and the caller must
  // save again.
  std::unique_ptr<Lizt> saved = std::move(m_saved);
  LiztCollection *lizts = m_roles.lizts ? m_roles.lizts() : nullptr;
  // The list filed is the one saved for these values, in the collection it
  // was made for.
  if (!saved || !(m_savedFrom == list) || saved->Owner() != lizts) {
    BugOutLog(1, kNeutralizeListsSource, __LINE__,
              "CStreamingQuotesDlg::OnExportToListToNeutralize() '%s' was not saved here: not filed",
              list.description.c_str());
    return;
  }
  Lizt *filed = lizts->Add(saved);
  // Add takes the pointer by reference and empties it when it takes the list over; a pointer still
  // set means the list was not taken.
  if (!filed || saved) {
    BugOutLog(1, kNeutralizeListsSource, __LINE__,
              "CStreamingQuotesDlg::OnExportToListToNeutralize() '%s' could not join the order lists",
              list.description.c_str());
    return;
  }
  const ListKey key{.branch = filed->m_Branch, .station = filed->m_StationID, .listId = filed->m_ListID};
  // Done before the window is asked, so the list is filed and current even if nothing shows it.
  if (m_roles.makeCurrent)
    m_roles.makeCurrent(key);
  if (!m_roles.show || !m_roles.show(key, list.sendAll))
    BugOutLog(1, kNeutralizeListsSource, __LINE__,
              "CStreamingQuotesDlg::OnExportToListToNeutralize() list %s is the current list; no List Analysis "
              "window %s",
              filed->GetListID().c_str(), list.sendAll ? "sent its orders" : "shows it");
}

std::unique_ptr<NeutralizeListSink> MakeNeutralizeLists(ListsModule &lists, ListCommandsModule &listCommands,
                                                        std::function<DocumentWindows *()> windows) {
  return MakeNeutralizeLists(
      lists, [&listCommands] { return listCommands.Lists(); }, std::move(windows), false);
}

std::unique_ptr<NeutralizeListSink> MakeNeutralizeLists(ListBooks &lists, std::function<ListCommands *()> listCommands,
                                                        std::function<DocumentWindows *()> windows,
                                                        bool autoSendChildOrders) {
  // The roles look up the lists, commands and windows on each call, so they notice when one
  // appears or closes. The list books are captured by reference and must outlive the sink.
  return std::make_unique<DocumentNeutralizeLists>(DocumentNeutralizeLists::Roles{
      .lizts = [&lists] { return lists.Lizts(); },
      .makeCurrent =
          [listCommands = std::move(listCommands)](const ListKey &list) {
            if (ListCommands *commands = listCommands ? listCommands() : nullptr)
              commands->SetCurrentList(list);
          },
      .show =
          [windows = std::move(windows), autoSendChildOrders](const ListKey &list, bool sendAll) {
            DocumentWindows *port = windows ? windows() : nullptr;
            if (!port)
              return false;
            // Branch NY, station STA1 and list NA give the key NY_STA1_NA.
            const LiztAnalysisRequest request{.listKey = list.branch + "_" + list.station + "_" + list.listId,
                                              .sendAll = sendAll,
                                              .autoSendChildOrders = autoSendChildOrders};
            const auto shown = port->Open(kLiztAnalysisKind, request);
            // When orders are to be sent, an opened window is not enough: the result code must be
            // 1.
            return sendAll ? shown.code == 1 : shown.opened;
          },
  });
}

} // namespace qel
