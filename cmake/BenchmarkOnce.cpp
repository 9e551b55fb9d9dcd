// Preloaded into each benchmark program by scripts/bench-smoke.sh, which
// runs every case for one iteration only to show that it still works and
// still reaches its end state. A case registered with a fixed iteration
// count, a minimum time or repetitions of its own (a few whole days, a
// hundred orders filed one by one, three seconds of a day's messages) keeps
// them over the command line's minimum time; here those settings are
// ignored, so each case runs once as well and its own checks after the loop
// still run. scripts/bench.sh, which measures, never loads it.
#include <benchmark/benchmark.h>

namespace benchmark::internal {

Benchmark *Benchmark::Iterations(IterationCount) { return this; }

Benchmark *Benchmark::MinTime(double) { return this; }

Benchmark *Benchmark::MinWarmUpTime(double) { return this; }

Benchmark *Benchmark::Repetitions(int) { return this; }

} // namespace benchmark::internal
