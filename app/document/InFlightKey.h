#pragma once
// The key of the router message being applied, kept in a small file mapped
// into memory from just before the message is applied until just after. The
// system keeps the mapped bytes when the process dies, so a message that
// takes the program down leaves its key behind and the next start skips it
// instead of dying on it again. Setting and clearing the key are memory
// writes, not calls to the system, so the record costs next to nothing per
// message; nothing is synced to disk (a power cut is not the fault this
// guards against).
#include <string>

#include "platform/core/MappedFile.h"

namespace qel {

class InFlightKey {
public:
  static constexpr size_t kRecordSize = 64;

  // path empty: nothing is kept (tests and tools that do not need it).
  explicit InFlightKey(std::string path);
  ~InFlightKey();
  InFlightKey(const InFlightKey &) = delete;
  InFlightKey &operator=(const InFlightKey &) = delete;

  // What an earlier run left: router letter ('O' order router, 'B' book
  // router) and the key; false when it ended cleanly. Read once, before the
  // first Begin.
  bool TakeLeftover(char &router, std::string &key);
  void Begin(char router, const std::string &key);
  void Clear();

  static std::string DefaultPath();
  const std::string &GetPath() const { return m_path; }

private:
  bool Ready();

  std::string m_path;
  plat::MappedFile m_file;
  bool m_opened = false;
  bool m_set = false;
};

} // namespace qel
