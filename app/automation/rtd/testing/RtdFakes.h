#pragma once
// Role fakes for the spreadsheet server's tests: a client sink that counts
// its notices, a document with only the parts a test gives it, and a small
// topic kind whose value a test sets.
#include <functional>
#include <ostream>
#include <string>
#include <strings.h>

#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdDocument.h"
#include "app/automation/rtd/RtdServer.h"
#include "app/automation/rtd/RtdTopic.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

// Values in test messages.
inline void PrintTo(const RtdValue &value, std::ostream *out) {
  static const char *const kinds[] = {"empty", "s", "i", "d", "date"};
  *out << "{" << kinds[static_cast<int>(value.kind)] << ": ";
  if (value.kind == RtdValue::Kind::Text)
    *out << '"' << value.text << '"';
  else if (value.kind == RtdValue::Kind::Integer)
    *out << value.integer;
  else if (value.kind != RtdValue::Kind::Empty)
    *out << value.number;
  *out << "}";
}

} // namespace qel

namespace qel::rtd {

// Makes a test's loop the program's for the life of a scope: orders and
// securities post their changes to the program's loop.
class ScopedProgramLoop {
public:
  explicit ScopedProgramLoop(plat::MessageLoop &loop) : m_loop(loop) { plat::SetLoop(&loop); }
  ~ScopedProgramLoop() { plat::ClearLoop(&m_loop); }
  ScopedProgramLoop(const ScopedProgramLoop &) = delete;
  ScopedProgramLoop &operator=(const ScopedProgramLoop &) = delete;

private:
  plat::MessageLoop &m_loop;
};

class FakeRtdSink : public RtdUpdateSink {
public:
  RtdCode UpdateNotify() override {
    ++notifies;
    if (onNotify)
      onNotify();
    return answer;
  }
  void Disconnect() override {
    ++disconnects;
    if (onDisconnect)
      onDisconnect();
  }
  int notifies = 0;
  int disconnects = 0;
  RtdCode answer = RtdCode::Ok;
  std::function<void()> onNotify;
  std::function<void()> onDisconnect;
};

class FakeRtdDocument : public RtdDocument {
public:
  Securities *GetSecurities() override { return securities; }
  DotOrderCollection *GetOrders() override { return orders; }
  CustomerPositionCollection *GetPositions() override { return positions; }
  ArbCollection *GetArbs() override { return arbs; }
  Securities *securities = nullptr;
  DotOrderCollection *orders = nullptr;
  CustomerPositionCollection *positions = nullptr;
  ArbCollection *arbs = nullptr;
};

// A leaf kind with one number, "Value" (-2), and help (-3). Setting the
// number takes a new sequence number, as a real kind does on a change.
class TestValueTopic : public RTD_Topic {
public:
  // Takes a first sequence number, as the real kinds do.
  TestValueTopic(const std::string &name, RTD_Topic *parent, int index) : RTD_Topic(name, parent, index) {
    m_SeqNum = TakeSeqNum(0);
  }
  std::string GetPropName(int index) override {
    switch (index) {
    case -1:
      return GetDisplayName();
    case -2:
      return "Value";
    case -3:
      return "?";
    default:
      return "";
    }
  }
  int GetPropIndex(const std::string &text) override {
    if (strcasecmp(text.c_str(), "Value") == 0)
      return -2;
    if (text == "?")
      return -3;
    return text == m_Name ? -1 : 0;
  }
  void GetPropData(int index, RtdValue &value) override {
    if (index == -2)
      value = RtdValue::Double(m_value);
    else if (index == -3)
      value = RtdValue::Text("Value");
    else
      value = RtdValue::Text(GetDisplayName());
  }
  int GetPropSeqNum(int index) override { return index == -2 && m_valueSeq > m_SeqNum ? m_valueSeq : m_SeqNum; }
  std::string GetTypeName() const override { return "TestValueTopic"; }
  RTD_Topic *FindOrAddLeafTopic(const std::vector<std::string> &, int) override { return this; }
  void Clear() override {
    ++clears;
    RTD_Topic::Clear();
  }
  void OnOrderChange() override { ++orderChanges; }
  void OnPriceChange() override {
    ++priceChanges;
    m_valueSeq = TakeSeqNum(m_valueSeq);
  }
  Security *GetSec() override { return m_security; }
  void PutSecurity(Security *security) override { m_security = security; }

  void SetValue(double value) {
    m_value = value;
    m_valueSeq = TakeSeqNum(m_valueSeq);
  }
  int clears = 0;
  int orderChanges = 0;
  int priceChanges = 0;

private:
  double m_value = 0;
  int m_valueSeq = 0;
  Security *m_security = nullptr;
};

} // namespace qel::rtd
