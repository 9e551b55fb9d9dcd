#pragma once
// The execution sounds: the buy and sell sounds the report window plays (and
// their foreign variants), and the master-sound filters that play a chosen
// sound for executions of chosen branches and accounts.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/kernel/WindowServices.h"

namespace qel {

// Message-beep types.
enum : int {
  kBeepDefault = 0,
  kBeepHand = 0x10,
  kBeepQuestion = 0x20,
  kBeepExclamation = 0x30,
  kBeepAsterisk = 0x40,
  kBeepWaveFile = -1, // the sound is a wave file
};

// "SystemAsterisk", "SystemExclamation", "SystemHand", "SystemQuestion"
// (exact, case included); any other name is the default sound.
int SoundNameToBeepType(const std::string &name);

struct ExecutionSound {
  std::string wave; // empty when a beep type is used
  int beep = kBeepDefault;
  bool operator==(const ExecutionSound &) const = default;
};

struct MasterSoundInfo {
  std::string branch;  // "(All)" matches every branch
  std::string account; // "(All)" matches every account
  int beep = kBeepWaveFile;
  std::string wave;
  bool operator==(const MasterSoundInfo &) const = default;
};
void PrintTo(const MasterSoundInfo &info, std::ostream *os);

// The facts of an executed order a filter looks at.
struct ExecutedOrder {
  std::string branch;
  std::string account;
  std::string name; // for the log
};

class ExecutionSounds {
public:
  explicit ExecutionSounds(plat::SoundService &sound) : m_sound(sound) {}

  // Reads the four sounds (section "Input") and the filters (section
  // "MasterSounds"), writing each sound back as read.
  void Load();
  // Plays the first matching filter's sound; false when there are no filters.
  bool PlayMasterSound(const ExecutedOrder &order);
  // Plays a wave file without waiting. A name with a backslash is a sound
  // name that stays silent when nothing answers to it; any other name is a
  // file, and the default sound plays when it cannot be played.
  void PlayWave(const std::string &name);
  void Play(const ExecutionSound &sound);

  const ExecutionSound &Buy() const { return m_buy; }
  const ExecutionSound &Sell() const { return m_sell; }
  const ExecutionSound &BuyForeign() const { return m_buyForeign; }
  const ExecutionSound &SellForeign() const { return m_sellForeign; }
  const std::vector<MasterSoundInfo> &Filters() const { return m_filters; }

private:
  plat::SoundService &m_sound;
  ExecutionSound m_buy, m_sell, m_buyForeign, m_sellForeign;
  std::vector<MasterSoundInfo> m_filters;
};

} // namespace qel
