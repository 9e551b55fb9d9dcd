#include "app/trading/windows/MarketMakerFilters.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace qel {

namespace {

std::string MarketMakerFiltersTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool MarketMakerFiltersSameText(const std::string &a, const std::string &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool MarketMakerFiltersBefore(const std::string &a, const std::string &b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

} // namespace

CHideMMID::CHideMMID(plat::WindowServices &services, std::set<std::string> &list)
    : CHideMMID(services, Template(), list) {}

CHideMMID::CHideMMID(plat::WindowServices &services, const plat::DialogTemplate &tmpl, std::set<std::string> &list)
    : plat::CDialogModel(services, tmpl), m_list(list) {
  OnCommand(kAdd, [this] { OnAdd(); });
  OnCommand(kDelete, [this] { OnDelete(); });
  OnCommand(kDeleteAll, [this] { OnDeleteAll(); });
}

CShowMMID::CShowMMID(plat::WindowServices &services, std::set<std::string> &list)
    : CHideMMID(services, Template(), list) {}

bool CHideMMID::OnInitDialog() {
  plat::CDialogModel::OnInitDialog();
  m_entries.assign(m_list.begin(), m_list.end());
  std::stable_sort(m_entries.begin(), m_entries.end(), &MarketMakerFiltersBefore);
  Refill();
  return true;
}

void CHideMMID::Refill() {
  plat::ControlSurface &s = Surface();
  s.ResetContent(kList);
  for (const std::string &entry : m_entries)
    s.AddString(kList, entry);
}

void CHideMMID::OnAdd() {
  plat::ControlSurface &s = Surface();
  const std::string text = MarketMakerFiltersTrim(s.GetText(kEdit));
  if (text.empty())
    return;
  const bool held = std::any_of(m_entries.begin(), m_entries.end(),
                                [&](const std::string &entry) { return MarketMakerFiltersSameText(entry, text); });
  if (held) {
    char message[160];
    std::snprintf(message, sizeof message, kDuplicate, text.substr(0, 100).c_str());
    MessageBox(message, plat::CDialogModel::Template().caption, plat::kMbOk);
  } else {
    m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), text, &MarketMakerFiltersBefore), text);
    Refill();
    s.SetText(kEdit, "");
  }
  s.SetFocus(kEdit);
}

void CHideMMID::OnDelete() {
  const int selected = Surface().GetCurSel(kList);
  if (selected < 0 || selected >= static_cast<int>(m_entries.size()))
    return;
  m_entries.erase(m_entries.begin() + selected);
  Refill();
}

void CHideMMID::OnDeleteAll() {
  m_entries.clear();
  Refill();
}

void CHideMMID::OnOK() {
  // Text still in the edit is added first; the dialog stays open.
  if (!Surface().GetText(kEdit).empty()) {
    OnAdd();
    return;
  }
  m_list.clear();
  m_list.insert(m_entries.begin(), m_entries.end());
  plat::CDialogModel::OnOK();
}

} // namespace qel
