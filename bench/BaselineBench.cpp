// Baselines measured in the same run as every figure: a fixed arithmetic loop
// (compute speed) and a dependent walk over 64 MiB (memory latency), so a
// figure can be read in units of them when the machine is busy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int ArithmeticSteps = 1 << 20;
constexpr size_t WalkBytes = size_t(64) << 20;
constexpr size_t LineBytes = 64;

void BM_BaselineArithmetic(benchmark::State& state) {
  for (auto _ : state) {
    uint32_t x = 2463534242u;
    float sum = 0.0f;
    for (int i = 0; i < ArithmeticSteps; ++i) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      sum += static_cast<float>(x & 0xFFFFu) * 1.0e-4f;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * ArithmeticSteps,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BaselineArithmetic)->Unit(benchmark::kMillisecond);

// One cache line per step in a random cycle, so no prefetcher can guess the next one.
void BM_BaselineMemoryWalk(benchmark::State& state) {
  const size_t lines = WalkBytes / LineBytes;
  const size_t stride = LineBytes / sizeof(size_t);
  std::vector<size_t> order(lines);
  std::iota(order.begin(), order.end(), size_t(0));
  std::shuffle(order.begin(), order.end(), std::mt19937_64(42));
  std::vector<size_t> next(lines * stride, 0);
  for (size_t i = 0; i < lines; ++i) next[order[i] * stride] = order[(i + 1) % lines] * stride;
  constexpr size_t StepsPerIteration = 1 << 20;
  size_t at = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < StepsPerIteration; ++i) at = next[at];
    benchmark::DoNotOptimize(at);
  }
  state.counters["ns_per_line"] = benchmark::Counter(static_cast<double>(state.iterations()) * StepsPerIteration,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BaselineMemoryWalk)->Unit(benchmark::kMillisecond);

}  // namespace
