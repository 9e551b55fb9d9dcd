#pragma once
// The list manager over the document: its lists, the strategy templates an
// import may name, the file and range questions, and the list editor and
// List Analysis window it hands a saved list to.
#include <optional>
#include <string>
#include <vector>

#include "app/document/commands/ListCommands.h"
#include "app/tools/windows/LiztManager.h"

namespace qel {

class CBarDoc;
class DocumentWindows;
class ListBooks;
class LiztAnalysisSlot;
class LiztCreateView;

// What the list manager hands its lists to; each null while the frame has
// none.
struct LiztManagerLinks {
  // The list editor's view, for Create New and imports.
  LiztCreateView *editor = nullptr;
  // The window port List Analysis opens through, and its open window.
  DocumentWindows *windows = nullptr;
  LiztAnalysisSlot *analysis = nullptr;
};

class FrameLiztManager final : public LiztManagerStation, public LiztManagerEditor, public LiztManagerAnalysis {
public:
  // books: the document's list books (null: no lists yet).
  FrameLiztManager(plat::WindowServices &services, CBarDoc &doc, ListBooks *books, const LiztManagerLinks &links)
      : m_services(services), m_doc(doc), m_books(books), m_links(links) {}

  // Runs the manager modally over the owner; the list chosen or saved there
  // comes back as the current one.
  ListManagerChoice Run(plat::WindowId owner);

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
  CBarDoc &m_doc;
  ListBooks *m_books;
  LiztManagerLinks m_links;
};

} // namespace qel
