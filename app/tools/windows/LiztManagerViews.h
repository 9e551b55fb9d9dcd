#pragma once
// The list manager over the station's roles: the day's lists, the strategy
// templates an import may name, the file and range questions, and the list
// editor and List Analysis window it hands a saved list to. It is the
// document's list manager slot (CLiztManager, modal over the main window).
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/LiztManager.h"
#include "app/ui/context/CommandWindows.h"

namespace qel {

class AreaWindows;
class ListBooks;
class LiztAnalysisSlot;
class LiztCreateView;
class StrategyTemplateSource;

class LiztManagerViews final : public LiztManagerStation,
                               public LiztManagerEditor,
                               public LiztManagerAnalysis,
                               public LiztManagerWindow {
public:
  struct Roles {
    // The day's lists and the strategy templates; null: none yet.
    ListBooks *lists = nullptr;
    StrategyTemplateSource *templates = nullptr;
  };
  // What the manager hands its lists to; each null while the station has
  // none.
  struct Links {
    // The list editor's view, for Create New and imports.
    LiztCreateView *editor = nullptr;
    // The window port List Analysis opens through, and its open window.
    AreaWindows *windows = nullptr;
    LiztAnalysisSlot *analysis = nullptr;
  };
  // owner: the main window the manager is modal over.
  LiztManagerViews(plat::WindowServices &services, Roles roles, Links links, plat::WindowId owner)
      : m_services(services), m_roles(roles), m_links(links), m_owner(owner) {}

  // LiztManagerWindow: the manager modal over the main window; the list
  // chosen or saved there comes back as the current one.
  ListManagerChoice RunLiztManager() override;

  // LiztManagerStation
  LiztCollection *Lizts() override;
  bool IsStrategyTemplate(const std::string &name) override;
  std::optional<std::string> AskOpenFile(const std::string &filter) override;
  bool AskExcelRange(plat::WindowId owner, std::string &firstCell, std::string &lastCell) override;
  // LiztManagerEditor: the list editor over its view, modal over the
  // manager; the list it saved, else null.
  Lizt *RunLiztEditor(plat::WindowId owner, const std::vector<ListImportRow> &rows) override;
  // LiztManagerAnalysis: the List Analysis window, opened on the list to
  // send it; its list chooser refilled when it is open.
  void ShowAnalysisAndSend(Lizt &list) override;
  void RefillAnalysisLists() override;

private:
  plat::WindowServices &m_services;
  Roles m_roles;
  Links m_links;
  plat::WindowId m_owner;
};

} // namespace qel
