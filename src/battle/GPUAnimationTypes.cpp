/*
 * Turns baked vertex-animation JSON into a GPUAnimaConfig and installs that as the loader for the
 * "gpuanima" asset type. The loader checks the manifest entry, parses the file it names and hands
 * the result to FromJson, which fills the numbers and clips first and loads the textures last. Bad
 * data comes out as a DataError that names the file concerned.
 */
#include "src/battle/GPUAnimationTypes.h"

#include "engine/core/DataError.h"

#include <filesystem>

namespace siege {
namespace {

// Returns null for an absent, non-string or empty name when the texture is optional, and throws
// when it is required. A name that is given must load either way: an optional texture whose PNG
// cannot be read still throws.
std::shared_ptr<engine::Texture> LoadBaked(const nlohmann::json& json, const char* key, const std::string& directory,
                                           const std::string& where, bool required) {
  if (!json.contains(key) || !json[key].is_string() || json[key].get<std::string>().empty()) {
    if (required) throw engine::DataError(where, 0, key, "a texture file name");
    return nullptr;
  }
  const std::string path = (std::filesystem::path(directory) / json[key].get<std::string>()).string();
  auto texture = engine::Texture::LoadPng(path);
  if (!texture) throw engine::DataError(path, 0, key, "a readable PNG");
  // Baked data is read texel by texel; filtering would blend neighbouring bones.
  texture->nearest = true;
  texture->repeat = false;
  return texture;
}

}  // namespace

std::shared_ptr<GPUAnimaConfig> GPUAnimaConfig::FromJson(const nlohmann::json& json, const std::string& directory,
                                                         const std::string& where) {
  auto config = std::make_shared<GPUAnimaConfig>();
  try {
    const auto& global = json.at("GlobalParam");
    config->GlobalParam.PositionMax = global.at("PositionMax").get<float>();
    config->GlobalParam.PositionMin = global.at("PositionMin").get<float>();
    config->GlobalParam.NumOfFrame = global.at("NumOfFrame").get<int32_t>();
    config->GlobalParam.Speed = global.at("Speed").get<float>();
    for (const auto& arms : json.at("ArmsClipInfos")) {
      GPUAnimaArmsInfoConfig info;
      info.ArmsType = static_cast<GPUAnimaArmsType>(arms.at("ArmsType").get<int32_t>());
      for (const auto& clip : arms.at("ClipInfos")) {
        GPUAnimaClipInfoConfig c;
        c.Name = clip.at("Name").get<std::string>();
        // isLoop may be left out. The other clip fields go through at(), so a missing one throws
        // into the catch below and becomes a DataError.
        c.isLoop = clip.value("isLoop", false);
        c.FrameRange = glm::ivec2(clip.at("FrameRange").at(0).get<int>(), clip.at("FrameRange").at(1).get<int>());
        info.ClipInfos.push_back(std::move(c));
      }
      config->ArmsClipInfos.push_back(std::move(info));
    }
    // An empty directory makes the two position textures optional, so the numbers and clips can be
    // read from JSON that names no textures. NormalTex is optional in both cases.
    config->GlobalParam.PosTex0 = LoadBaked(global, "PosTex0", directory, where, !directory.empty());
    config->GlobalParam.PosTex1 = LoadBaked(global, "PosTex1", directory, where, !directory.empty());
    config->GlobalParam.NormalTex = LoadBaked(global, "NormalTex", directory, where, false);
  } catch (const nlohmann::json::exception& error) {
    throw engine::DataError(where, 0, "", std::string("a GPUAnimaConfig record: ") + error.what());
  }
  return config;
}

void GPUAnimaConfig::RegisterAssetType() {
  engine::AssetLoaders::Register("gpuanima", [](const engine::AssetEntry& entry) -> std::shared_ptr<engine::Asset> {
    if (!entry.Json.contains("file") || !entry.Json["file"].is_string()) {
      throw engine::DataError(entry.ManifestPath, entry.Index, entry.Key, "a gpuanima entry with a \"file\"");
    }
    const std::string file = entry.Json["file"].get<std::string>();
    nlohmann::json json;
    try {
      json = nlohmann::json::parse(entry.ReadFileText(file));
    } catch (const nlohmann::json::parse_error& error) {
      throw engine::DataError(entry.FilePath(file), 0, "", std::string("valid JSON: ") + error.what());
    }
    // Texture names resolve against entry.Directory; the file path passed last is just the label
    // used in errors.
    auto config = FromJson(json, entry.Directory, entry.FilePath(file));
    config->name = entry.Key;
    return config;
  });
}

}  // namespace siege
