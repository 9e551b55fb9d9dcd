#pragma once
// The time-in-force combo: the words of one kind of window, in a fixed
// order, with "GTC" last when the station offers it ("EnableGTC" of section
// "Rir" above 0). The owner reads and sets the selection itself.
#include <string>
#include <vector>

#include "platform/ui/kernel/ControlModel.h"

namespace qel {

class TifChoices {
public:
  // Reads "EnableGTC".
  TifChoices();
  explicit TifChoices(bool gtc) : m_gtc(gtc) {}
  // The kind's words (0 to 7), "GTC" appended when offered; empty for a
  // kind the table does not have.
  std::vector<std::string> GetTifList(int kind) const;

private:
  bool m_gtc = false;
};

class CTIFComboBox : public plat::CControlModel {
public:
  explicit CTIFComboBox(int kind) : m_kind(kind) {}
  void PreSubclassWindow() override { FillTifList(m_kind); }
  void FillTifList(int kind);
  int Kind() const { return m_kind; }

private:
  int m_kind;
  TifChoices m_choices;
};

} // namespace qel
