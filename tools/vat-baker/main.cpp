// vat-baker: bakes the soldier rig's clips of every arms set into the
// RoleGPUAnima bundle: the two position textures and the GPUAnimaConfig
// record (with its manifest entry) the soldier parts play from.
#include "engine/platform/PngWriter.h"
#include "engine/render/VatBaker.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  // The default path is joined from adjacent string literals at compile time, so the macro has to
  // expand to a quoted string.
  const std::filesystem::path out = argc > 1 ? argv[1] : SIEGELINE_SOURCE_DATA_DIR "/bundles/rolegpuanima";
  std::filesystem::create_directories(out);
  const auto baked = engine::VatBaker::Bake(engine::VatBaker::Layout());
  // If the first write fails the second is not tried, and neither JSON file is written.
  if (!engine::PngWriter::Write((out / "SoldierPosTex0.png").string(), baked.width, baked.height, baked.high) ||
      !engine::PngWriter::Write((out / "SoldierPosTex1.png").string(), baked.width, baked.height, baked.low)) {
    std::cerr << "cannot write the position textures into " << out << "\n";
    return 1;
  }
  nlohmann::ordered_json config;
  // The range and frame count come from the same bake as the pixels, so the config and both
  // textures must be replaced together. The two texture names have to match the files written
  // above.
  config["GlobalParam"] = {{"PositionMax", baked.positionMax},
                           {"PositionMin", baked.positionMin},
                           {"NumOfFrame", baked.height},
                           {"Speed", engine::VatBaker::FrameRate},
                           {"PosTex0", "SoldierPosTex0.png"},
                           {"PosTex1", "SoldierPosTex1.png"},
                           {"NormalTex", ""}};
  // Starting from an empty array makes a bake without sets write [] instead of leaving the key
  // out.
  config["ArmsClipInfos"] = nlohmann::ordered_json::array();
  for (const auto& set : baked.sets) {
    nlohmann::ordered_json clips = nlohmann::ordered_json::array();
    for (const auto& clip : set.clips) {
      // A braced pair that starts with a number stays a two-element array, while the pairs that
      // start with a string become object members.
      clips.push_back({{"Name", clip.name}, {"isLoop", clip.loop}, {"FrameRange", {clip.first, clip.last}}});
    }
    config["ArmsClipInfos"].push_back({{"ArmsType", set.arms}, {"ClipInfos", clips}});
  }
  std::ofstream(out / "SoldierGPUAnimaConfig.json") << config.dump(2) << "\n";
  nlohmann::ordered_json manifest;
  // The outer braces make this an array holding one entry; its file name must match the config
  // written above.
  manifest["assets"] = {
      {{"key", "SoldierGPUAnimaConfig"}, {"type", "gpuanima"}, {"file", "SoldierGPUAnimaConfig.json"}}};
  std::ofstream(out / "rolegpuanima.json") << manifest.dump(2) << "\n";
  std::cout << "baked " << baked.height << " frames of " << baked.width / 2 << " bones into " << out << "\n";
  return 0;
}
