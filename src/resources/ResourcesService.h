// ResourcesService: loads bundles by name, keeps their main assets for the
// whole run and hands out named assets, copies of prefabs and pooled objects
// ("asset@bundle"). A scene component on the root object, bound in the game context
// while it lives.
#pragma once

#include "engine/core/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace siege {

// An open bundle file; released 0.1 s after loading unless the bundle is a dependency.
struct AssetBundleHandle {
  std::string Name;
  std::string Directory;
};

struct ABInfo {
  std::shared_ptr<AssetBundleHandle> assetBundle;
  int refCount = 0;
};

struct AssetBundleAsyncLoad {
  std::string assetBundleName;
  bool isCached = false;
  int64_t requestFrame = 0;  // the load is ready on a later frame
  std::function<void()> onComplete;
};

class ResourcesService : public engine::Component {
public:
  // True while no asynchronous load is under way.
  static inline bool asyncLoadCompleted = true;

  // Seconds after which a loaded bundle's file is released.
  static constexpr float BundleReleaseDelay = 0.1f;

  void Awake() override;
  void OnDestroy() override;
  void Update(float dt) override;

  void LoadBundle(const std::string& assetBundleName);
  void LoadDependenciesBundle(const std::string& assetBundleName);
  bool IsABLoaded(const std::string& assetBundleName) const;

  // The bundle's main asset when assetName is empty; throws "not found asset: ...".
  std::shared_ptr<engine::Asset> GetAsset(const std::string& bundleName, const std::string& assetName = "") const;
  template <typename T>
  std::shared_ptr<T> GetAsset(const std::string& assetName, const std::string& assetBundleName) const {
    return std::dynamic_pointer_cast<T>(FindReference(assetName, assetBundleName));
  }
  std::vector<std::shared_ptr<engine::Asset>> GetAllAsset(const std::string& assetBundleName) const;

  // A fresh, unpooled copy of a named prefab.
  engine::Object* GetGameObject(const std::string& assetBundleName, const std::string& assetName);
  engine::Object* GetObjFromBundlePool(const std::string& assetName, const std::string& assetsBundleName);
  engine::Object* GetObjFromBundlePool(const std::string& assetName, const std::string& assetsBundleName,
                                       const glm::vec3& position, const glm::vec3& eulerAngles,
                                       engine::Transform* parent);

  std::shared_ptr<AssetBundleAsyncLoad> LoadBundleAsync(const std::string& assetBundleName);

  const std::map<std::string, ABInfo>& Bundles() const { return abInfos; }

private:
  void LoadBundleCore(const std::string& lowerName, bool keepFile);
  std::shared_ptr<engine::Asset> FindReference(const std::string& assetName, const std::string& bundleName) const;
  void ReleaseLater(const std::string& lowerName);
  engine::Object* PrefabTemplate(const std::string& assetName, const std::string& bundleName);

  std::unordered_map<std::string, std::unordered_map<std::string, std::shared_ptr<engine::Asset>>> resourceCache;
  std::map<std::string, ABInfo> abInfos;
  // Ordered by request so the per-frame handling takes the oldest ready entry.
  std::vector<std::shared_ptr<AssetBundleAsyncLoad>> asyncLoadAsset;
};

}  // namespace siege
