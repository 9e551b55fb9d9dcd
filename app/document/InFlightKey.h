#pragma once
// The key of the router message being applied, kept in a small file mapped
// into memory from just before the message is applied until just after. The
// system keeps the mapped bytes when the process dies, so a message that
// takes the program down leaves its key behind and the next start skips it
// instead of dying on it again. Setting and clearing the key are memory
// writes, not calls to the system, so the record costs next to nothing per
// message; nothing is synced to disk (a power cut is not the fault this
// guards against).
#include <cstdint>
#include <string>
#include <string_view>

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
  // The key as a whole text; a key longer than the record holds is cut.
  void Begin(char router, std::string_view key);
  // The key of a router message, "queue-number", written straight into the
  // record as Begin(router, queue + "-" + number) would write it, without
  // making the text.
  void Begin(char router, std::string_view queue, int32_t number);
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
