/*
 * Turns stored settings text into sounds and plays them through the sound service. Load fills the
 * four sounds and the filter list; in both, a beep value of kBeepWaveFile means the wave name
 * counts, and any other value is a beep type. PlayMasterSound walks the filters in their stored
 * order and lets the first specific match play. It and Play both send wave names through PlayWave,
 * which treats names with a backslash as paths. Until Load has run the filter list is empty and
 * PlayMasterSound returns false.
 */
#include "app/ui/windows/ExecutionSounds.h"
#include "app/ui/windows/StationSettingRows.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "libdov/log/BugOut.h"

namespace qel {
namespace {

const char kAll[] = "(All)";

// Strips spaces and tabs at both ends; text made only of them becomes empty, which Load then reads
// as "(All)" for a branch or account.
std::string TrimBlanks(const std::string &text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

ExecutionSound ReadSound(const char *key, const std::string &fallback) {
  std::string value = ReadSetting(kExecutionSoundRow, key, fallback);
  ExecutionSound sound;
  // Only the upper-case extension marks a wave file; the settings pages
  // always write it so.
  if (value.find(".WAV") != std::string::npos) {
    sound.wave = value;
    sound.beep = kBeepWaveFile;
  } else {
    sound.beep = SoundNameToBeepType(value);
  }
  return sound;
}

// The settings text a sound was read from, for the foreign defaults.
std::string SoundText(const char *key) { return ReadSetting(kExecutionSoundTextRow, key); }

} // namespace

int SoundNameToBeepType(const std::string &name) {
  if (name == "SystemAsterisk")
    return kBeepAsterisk;
  if (name == "SystemExclamation")
    return kBeepExclamation;
  if (name == "SystemHand")
    return kBeepHand;
  if (name == "SystemQuestion")
    return kBeepQuestion;
  return kBeepDefault;
}

void PrintTo(const MasterSoundInfo &info, std::ostream *os) {
  *os << "{" << info.branch << "|" << info.account << "|" << info.beep << "|" << info.wave << "}";
}

// The order matters: reading a sound also writes it back, so by the time the foreign sounds are
// read, SoundText finds the home sound's text, even when that was only the built-in default.
void ExecutionSounds::Load() {
  m_buy = ReadSound("BuySound", "SystemDefault");
  m_sell = ReadSound("SellSound", "SystemAsterisk");
  m_buyForeign = ReadSound("BuyForeignSound", SoundText("BuySound"));
  m_sellForeign = ReadSound("SellForeignSound", SoundText("SellSound"));

  m_filters.clear();
  // Numbering must have no gaps: with Filter1, Filter2 and Filter5 set, the empty Filter3 ends the
  // loop and Filter5 is not read.
  for (int n = 1;; ++n) {
    std::string value = ReadSetting(kMasterSoundFilterRow, "Filter" + std::to_string(n));
    if (value.empty())
      break;
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
      size_t bar = value.find('|', start);
      // The last field has no bar after it, so it runs to the end of the text: "||Beep|SystemHand"
      // gives "", "", "Beep" and "SystemHand".
      fields.push_back(TrimBlanks(value.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
      if (bar == std::string::npos)
        break;
      start = bar + 1;
    }
    // A wrong field count drops this filter alone; the numbering goes on with the next one.
    if (fields.size() != 4)
      continue;
    MasterSoundInfo info;
    info.branch = fields[0].empty() ? kAll : fields[0];
    info.account = fields[1].empty() ? kAll : fields[1];
    // Only the exact word "Beep" selects a beep; any other third field makes the fourth a wave
    // name.
    if (fields[2] == "Beep") {
      info.beep = SoundNameToBeepType(fields[3]);
    } else {
      info.wave = fields[3];
      info.beep = kBeepWaveFile;
    }
    m_filters.push_back(std::move(info));
  }
}

bool ExecutionSounds::PlayMasterSound(const ExecutedOrder &order) {
  if (m_filters.empty())
    return false;
  bool info_beep = false;
  for (const MasterSoundInfo &filter : m_filters) {
    if (filter.branch == kAll && filter.account == kAll) {
      // A catch-all filter never plays its own sound; the house desk hears
      // nothing from it.
      if (order.branch != "BQZ")
        info_beep = true;
      // The walk goes on, because a specific filter further down still takes precedence over the
      // information beep.
      continue;
    }
    bool branch_ok = filter.branch == kAll || filter.branch == order.branch;
    bool account_ok = filter.account == kAll || filter.account == order.account;
    if (!branch_ok || !account_ok)
      continue;
    BugOutLog(3, "QEL", __LINE__, "CMainFrame::PlayMasterSound (Br=%s,Acct=%s) matched '%s'", filter.branch.c_str(),
              filter.account.c_str(), order.name.c_str());
    // The wave marker is -1 and must not reach the cast below, where it would turn into a huge
    // unsigned beep type.
    if (filter.beep != kBeepWaveFile) {
      BugOutLog(3, "QEL", __LINE__, "CMainFrame::PlayMasterSound Beep %i for '%s'", filter.beep, order.name.c_str());
      m_sound.MessageBeep(static_cast<uint32_t>(filter.beep));
    } else {
      BugOutLog(3, "QEL", __LINE__, "CMainFrame::PlayMasterSound Sound '%s' for '%s'", filter.wave.c_str(),
                order.name.c_str());
      PlayWave(filter.wave);
    }
    return true;
  }
  if (info_beep)
    m_sound.MessageBeep(kBeepAsterisk);
  // True here says only that filters exist; it is returned even if none matched and nothing was
  // heard.
  return true;
}

void ExecutionSounds::PlayWave(const std::string &name) {
  if (name.find('\\') != std::string::npos) {
    // A sound name: the settings pages write Windows paths; we look for the
    // file under its Linux spelling and stay silent when it is not there.
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::error_code ec;
    // The error_code form reports a bad path as false instead of throwing.
    if (std::filesystem::is_regular_file(path, ec))
      m_sound.PlayWave(path);
    return;
  }
  if (!m_sound.PlayWave(name))
    m_sound.MessageBeep(kBeepDefault);
}

void ExecutionSounds::Play(const ExecutionSound &sound) {
  if (sound.beep == kBeepWaveFile)
    PlayWave(sound.wave);
  else
    m_sound.MessageBeep(static_cast<uint32_t>(sound.beep));
}

} // namespace qel
