#pragma once
// Tests: the trader as the blotter's actions ask it: every question and
// message recorded, the answers and the shift key from fields.
#include <string>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/testing/FakeBlotterRecord.h"

namespace qel {

class FakeBlotterTraderAnswers : public virtual BlotterFakeRecord, public virtual BlotterTraderAnswers {
public:
  bool AskYesNo(const std::string &text, const std::string &) override {
    questions.push_back(text);
    return answerYes;
  }
  void ShowMessage(const std::string &text) override { messages.push_back(text); }
  bool IsShiftDown() override { return shiftDown; }
  bool IsTarv6Available() override { return tarv6Up; }
  void ReportTarv6Down(const std::string &text) override { calls.push_back("down " + text); }
  bool AskSystemYesNo(const std::string &text) override {
    questions.push_back(text);
    return answerYes;
  }
  void ShowError(const std::string &text) override { messages.push_back(text); }

  bool shiftDown = false;
  bool tarv6Up = true;
};

} // namespace qel
