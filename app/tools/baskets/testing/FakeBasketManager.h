/*
 * Stands in for the three interfaces through which the basket manager reaches its document, its
 * message boxes and its other windows. A test sets the public fields, runs the manager, then reads
 * back the counters and lists. Answers stay the same until the test changes the field, and most
 * requests are recorded even when the answer is a refusal or a cancel.
 */
#pragma once
// Tests: the document, the boxes and the windows as the basket manager sees
// them, answering from public fields and recording what they were asked.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/tools/baskets/BasketManager.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"

namespace qel {

class FakeBasketManagerHost : public BasketManagerHost {
public:
  // The manager gets a reference to the fake's own securities, so quotes a test changes later are
  // seen at once.
  Securities &GetSecurities() override { return securities; }
  void SetCurrentBasketTemplate(std::shared_ptr<BasketTemplate> basketTemplate) override {
    // The fake shares ownership of the template, which therefore stays alive for the test to
    // inspect.
    currentTemplate = std::move(basketTemplate);
  }
  void ClearCurrentBasket() override { ++currentBasketClears; }
  std::string GetTemplateToModify() const override { return templateToModify; }
  // Clearing empties the same field that GetTemplateToModify reads, so a name is handed out until
  // the manager clears it.
  void ClearTemplateToModify() override { templateToModify.clear(); }
  std::string GetBasketFilesFolder() const override { return filesFolder; }
  std::vector<std::string> GetCustomerChoices() const override { return customerChoices; }
  bool IsMyCustomer(const std::string &account) const override {
    // The account must match an entry exactly. This list is separate from customerChoices, so a
    // test can offer an account that is not the user's own.
    return std::find(myCustomers.begin(), myCustomers.end(), account) != myCustomers.end();
  }
  bool IsStartupMode() const override { return startupMode; }
  bool IsRouterConnected() const override { return routerConnected; }
  bool IsHouseDeskBranch() const override { return houseDesk; }
  bool IsCreditServerConnected() const override { return creditConnected; }
  void DoBasketOrder() override { ++basketOrders; }
  void ReportTarv6Down(const std::string &text) override { tarv6Reports.push_back(text); }

  QuotedSecurities securities;
  std::shared_ptr<BasketTemplate> currentTemplate;
  int currentBasketClears = 0;
  std::string templateToModify;
  std::string filesFolder;
  std::vector<std::string> customerChoices{"ACC1"};
  std::vector<std::string> myCustomers{"ACC1"};
  bool startupMode = false;
  bool routerConnected = true;
  bool houseDesk = false;
  bool creditConnected = true;
  int basketOrders = 0;
  std::vector<std::string> tarv6Reports;
};

// Every box in one list, in the order shown, each with its kind in front
// ("error box: ", "error: ", "message: ", "question: ").
class ScriptedBasketManagerPrompts : public BasketManagerPrompts {
public:
  void ShowErrorBox(const std::string &text) override { boxes.push_back("error box: " + text); }
  void ShowError(const std::string &text) override { boxes.push_back("error: " + text); }
  void ShowMessage(const std::string &text) override { boxes.push_back("message: " + text); }
  bool AskYesNo(const std::string &text) override {
    boxes.push_back("question: " + text);
    // One answer serves all questions, so a test with several questions must change it in between
    // to answer them differently.
    return yes;
  }
  std::optional<std::string> AskOpenFile(const std::string &filter) override {
    filters.push_back(filter);
    return openFile;
  }
  bool AskExcelRange(std::string &startCell, std::string &endCell) override {
    // Both cells are filled in even when the range is cancelled, so the manager has to go by the
    // returned value and not by the texts.
    startCell = rangeStart;
    endCell = rangeEnd;
    return !cancelRange;
  }
  std::optional<std::string> GetClipboardText() override { return clipboard; }
  bool PutClipboardText(const std::string &text) override {
    // A refused write leaves the earlier clipboard text in place and is not recorded.
    if (clipboardRefuses)
      return false;
    clipboard = text;
    return true;
  }

  bool yes = true;
  std::optional<std::string> openFile;
  std::string rangeStart = "A1";
  std::string rangeEnd = "C10";
  bool cancelRange = false;
  // The clipboard starts with empty text, which differs from nullopt, the answer for no text at
  // all.
  std::optional<std::string> clipboard = std::string();
  bool clipboardRefuses = false;
  std::vector<std::string> boxes;
  std::vector<std::string> filters;
};

// The editor saves a new template under saveAs (cancelled when empty) and a
// changed one with its description replaced; the other windows answer from
// their switches.
class ScriptedBasketManagerWindows : public BasketManagerWindows {
public:
  std::shared_ptr<BasketTemplate> EditNewTemplate(const BasketImportArray &lines) override {
    // The lines are recorded before the cancel test, so a test can see what was offered even when
    // nothing was saved.
    newEdits.push_back(lines);
    if (saveAs.empty())
      return nullptr;
    auto made = std::make_shared<BasketTemplate>();
    made->m_name = saveAs;
    // Row 0 is skipped as a heading. In the other rows, column 1 must hold the quantity as a
    // double and column 2 the symbol as a string, or std::get throws. An array that is empty or
    // has only the heading gives a template without items.
    for (size_t i = 1; i < lines.size(); ++i)
      made->AddItem(std::get<std::string>(lines[i][2]), std::get<double>(lines[i][1]));
    return made;
  }
  std::shared_ptr<BasketTemplate> EditTemplate(const BasketTemplate &basketTemplate) override {
    edits.push_back(basketTemplate.m_name);
    if (!saveEdits)
      return nullptr;
    // The change is made on a copy, so the template passed in keeps its description and the
    // manager has to take over the returned one.
    auto copy = std::make_shared<BasketTemplate>(basketTemplate);
    copy->m_description = editedDescription;
    return copy;
  }
  bool RaiseWindow(const std::string &title) override {
    // The title is recorded whether or not the window counts as visible.
    raised.push_back(title);
    return windowVisible;
  }
  bool OpenBasketAnalysis(const std::string &templateName) override {
    analyses.push_back(templateName);
    return analysisCreated;
  }
  bool RaiseStreamingQuotes(const std::string &underlying, const std::string &route) override {
    // Underlying and route are joined with "|" so that a test can compare one string per call.
    quoteRaises.push_back(underlying + "|" + route);
    return quotesOpen;
  }
  void OpenStreamingQuotes(std::shared_ptr<const BasketTemplate> basketTemplate, const std::string &route) override {
    // The template is dereferenced here without a test, so it must not be null. Its name is
    // recorded, not its underlying as in RaiseStreamingQuotes.
    quoteOpens.push_back(basketTemplate->m_name + "|" + route);
  }

  std::string saveAs;
  bool saveEdits = true;
  std::string editedDescription = "Edited";
  bool windowVisible = false;
  bool analysisCreated = true;
  bool quotesOpen = false;
  std::vector<BasketImportArray> newEdits;
  std::vector<std::string> edits;
  std::vector<std::string> raised;
  std::vector<std::string> analyses;
  std::vector<std::string> quoteRaises;
  std::vector<std::string> quoteOpens;
};

} // namespace qel
