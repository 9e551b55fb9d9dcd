// The one program of every fuzz target. Each target's source defines
// libFuzzer's entry points under names of its own (the build renames them
// after the target), and this file's entry points hand over to the target the
// program was started as: the name it was run under (the build makes
// build/<preset>/fuzz/<name> a link to this program), or QEL_FUZZ_TARGET when
// set.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// A target's initialisation is optional: its name stays unresolved (null)
// when the target defines none.
#define QEL_FUZZ_TARGET(name)                                                                                          \
  extern "C" int name##_one(const uint8_t *data, size_t size);                                                         \
  extern "C" __attribute__((weak)) int name##_init(int *argc, char ***argv);
#include "FuzzTargets.inc"
#undef QEL_FUZZ_TARGET

namespace {

struct FuzzTarget {
  const char *name;
  int (*one)(const uint8_t *, size_t);
  int (*init)(int *, char ***);
};

constexpr FuzzTarget kTargets[] = {
#define QEL_FUZZ_TARGET(name) {#name, name##_one, name##_init},
#include "FuzzTargets.inc"
#undef QEL_FUZZ_TARGET
};

const FuzzTarget *chosen = nullptr;

const FuzzTarget *FindTarget(const std::string &name) {
  for (const FuzzTarget &target : kTargets)
    if (name == target.name)
      return &target;
  return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  std::string name;
  if (const char *forced = std::getenv("QEL_FUZZ_TARGET"); forced && *forced)
    name = forced;
  else if (argc && *argc > 0 && argv && *argv && (*argv)[0]) {
    const char *path = (*argv)[0];
    const char *slash = std::strrchr(path, '/');
    name = slash ? slash + 1 : path;
  }
  chosen = FindTarget(name);
  if (!chosen) {
    std::fprintf(stderr, "qel_fuzzers: no fuzz target \"%s\"; run it as one of:\n", name.c_str());
    for (const FuzzTarget &target : kTargets)
      std::fprintf(stderr, "  %s\n", target.name);
    std::fprintf(stderr, "(a link of that name to this program, or QEL_FUZZ_TARGET=<name>)\n");
    std::exit(2);
  }
  return chosen->init ? chosen->init(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) { return chosen->one(data, size); }
