// A fuzz target's entry points. Every target is compiled into the one fuzz
// program, several sources to a unit, so each source keeps its helpers and
// its libFuzzer entry points in a namespace named after the target
// (TestOneInput, and Initialize when it needs one), and this names the
// entry points the program hands over to: <target>_one and <target>_init.
#pragma once

#include <cstddef>
#include <cstdint>

#define QEL_FUZZ_ENTRY(name)                                                                                           \
  extern "C" int name##_one(const uint8_t *data, size_t size) { return name::TestOneInput(data, size); }

#define QEL_FUZZ_ENTRY_WITH_INIT(name)                                                                                 \
  QEL_FUZZ_ENTRY(name)                                                                                                 \
  extern "C" int name##_init(int *argc, char ***argv) { return name::Initialize(argc, argv); }
