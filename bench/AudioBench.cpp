// The music's cost per game frame: the battle theme streamed on the
// output-less device, decoding and mixing what one 1/60 s frame plays.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioStreamSource.h"
#include "engine/core/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/shell/AssetTypes.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MusicStreamFrame(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::World::Reset();
  siege::RegisterAssetTypes();
  engine::AudioDevice::Open(engine::AudioDevice::Request::NullOutput);
  auto bundle = engine::AssetBundle::Load(SIEGELINE_SOURCE_DATA_DIR, "music");
  auto* deck = engine::World::Create("BGM")->AddComponent<engine::AudioStreamSource>();
  deck->stream = std::dynamic_pointer_cast<engine::AudioStream>(bundle->Find("battle_theme"));
  deck->Play();
  for (auto _ : state) engine::World::Current().Frame(1.0f / 60.0f, false);
  state.counters["played_s"] =
      static_cast<double>(deck->PlayedFrames()) / static_cast<double>(deck->stream->Frequency());
  state.counters["underruns"] = deck->Underruns();
  engine::World::Reset();
  engine::AudioDevice::Close();
}
// A minute of music: the decoding comes in bursts, one buffer every few frames.
BENCHMARK(BM_MusicStreamFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
