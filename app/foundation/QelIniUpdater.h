#pragma once
// Settings changes that the order router pushes to one trader's station in a
// router message beginning "<QelIni". The updater checks that the update is
// addressed to this station's branch and trader, and keeps its sections and
// items, grouped by section, for as long as the document lives. Nothing here
// writes the settings file: a pushed value only ever becomes a kept item.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace qel {

class LogonIdentity;

class QelIniItem {
public:
  QelIniItem(std::string name, std::string value, int position, bool today_only);
  virtual ~QelIniItem() = default;

  std::string m_name;  // at most 31 characters
  std::string m_value; // at most 31 characters
  int m_position = -1; // -1 when not given
  bool m_todayOnly = false;
};

class QelIniSection {
public:
  explicit QelIniSection(std::string name);
  virtual ~QelIniSection() = default;

  // Adds the item of an "<iniItem" line. 0, or -1 when the line is not an
  // item or lacks a name or a value.
  int Load(const std::string &line);

  const std::string &GetName() const { return m_name; }
  const std::map<std::string, std::unique_ptr<QelIniItem>> &GetItems() const { return m_items; }
  const QelIniItem *FindItem(const std::string &name) const;

private:
  std::string m_name; // at most 31 characters
  std::map<std::string, std::unique_ptr<QelIniItem>> m_items;
};

class QelIniUpdater {
public:
  // The document gives the station's branch and the logged-on trader name; it
  // owns the updater and outlives it.
  explicit QelIniUpdater(const LogonIdentity *doc);
  virtual ~QelIniUpdater() = default;
  QelIniUpdater(const QelIniUpdater &) = delete;
  QelIniUpdater &operator=(const QelIniUpdater &) = delete;

  // 0 when the update was read (also when reading stopped early), -1 when it
  // was rejected: malformed first line, or addressed to another branch or
  // trader.
  int ParseUpdate(const std::string &message);

  const std::map<std::string, std::unique_ptr<QelIniSection>> &GetSections() const { return m_sections; }
  const QelIniSection *FindSection(const std::string &name) const;

private:
  bool IsAddressedHere(const std::string &first_line) const;

  const LogonIdentity *m_pDoc;
  std::map<std::string, std::unique_ptr<QelIniSection>> m_sections;
};

// Whether a router message is a settings update: its first seven characters
// are "<QelIni" in any letter case.
bool IsQelIniMessage(std::string_view message);

// TrimText, then every leading and trailing character that is not a letter
// (digits too) goes.
std::string QelIniLetterTrim(std::string text);
// TrimText, then every leading and trailing character that is neither a
// letter nor a digit goes.
std::string QelIniLetterDigitTrim(std::string text);
// TrimText, then every leading and trailing character that is not a digit goes.
std::string QelIniDigitTrim(std::string text);

} // namespace qel
