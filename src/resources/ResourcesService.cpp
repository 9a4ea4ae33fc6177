/*
 * Loads bundles and serves assets, prefab copies and pooled objects from them. LoadBundleCore is
 * the single loading path: it caches the main asset under the lower-cased bundle name and records
 * the bundle in abInfos. Named assets are then found through the references of that main asset.
 * Asynchronous requests wait in a queue that Update works off, running the same load on a later
 * frame. Apart from GetObjFromBundlePool, which loads on demand, the getters need the bundle to be
 * loaded first.
 */
#include "src/resources/ResourcesService.h"

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/base/Define.h"
#include "src/resources/ObjectPoolHelper.h"

#include <stdexcept>

namespace siege {
namespace {

// "uieffect.unity3d" gives "uieffect"; a name without a dot is returned whole, since find then
// yields npos.
std::string MainAssetName(const std::string& lowerBundle) { return lowerBundle.substr(0, lowerBundle.find('.')); }

// The name is taken by value because the coroutine outlives the call that starts it. The map is
// passed by pointer and must still exist when the wait ends.
engine::Routine ReleaseAfter(std::string lowerName, std::map<std::string, ABInfo>* infos) {
  co_await engine::Seconds(ResourcesService::BundleReleaseDelay);
  auto it = infos->find(lowerName);
  // Just the file handle goes. The abInfos entry stays, so IsABLoaded remains true and the bundle
  // is not loaded again.
  if (it != infos->end()) it->second.assetBundle.reset();
}

}  // namespace

void ResourcesService::Awake() {
  engine::BindService(this);
  asyncLoadCompleted = asyncLoadAsset.empty();
}

void ResourcesService::OnDestroy() {
  engine::UnbindService(this);
  // The flag is static and outlives the component, so it is reset here; otherwise code waiting on
  // it would wait for a queue nobody works off.
  asyncLoadCompleted = true;
}

void ResourcesService::LoadBundle(const std::string& assetBundleName) {
  LoadBundleCore(engine::ToLower(assetBundleName), false);
}

void ResourcesService::LoadDependenciesBundle(const std::string& assetBundleName) {
  LoadBundleCore(engine::ToLower(assetBundleName), true);
}

void ResourcesService::LoadBundleCore(const std::string& lowerName, bool keepFile) {
  // The first load decides whether the handle is kept; a later call with another keepFile changes
  // nothing. lowerName must already be lower case, as the maps compare names exactly.
  if (abInfos.count(lowerName)) return;
  auto main = engine::AssetBundle::Load(engine::AppPaths::AssetsDir(), lowerName);
  resourceCache[lowerName][MainAssetName(lowerName)] = main;
  ABInfo info;
  info.assetBundle = std::make_shared<AssetBundleHandle>(
      AssetBundleHandle{lowerName, engine::AssetBundle::BundleDirectory(engine::AppPaths::AssetsDir(), lowerName)});
  abInfos[lowerName] = info;
  if (!keepFile) ReleaseLater(lowerName);
}

void ResourcesService::ReleaseLater(const std::string& lowerName) {
  engine::Object& host = GetObject();
  // On an inactive host no routine is started, and the handle is dropped without the delay.
  if (!host.ActiveInHierarchy()) {
    abInfos[lowerName].assetBundle.reset();
    return;
  }
  engine::World::Current().StartRoutine(host, ReleaseAfter(lowerName, &abInfos));
}

bool ResourcesService::IsABLoaded(const std::string& assetBundleName) const {
  return abInfos.count(engine::ToLower(assetBundleName)) > 0;
}

// Names are compared in lower case. The cache holds one main asset per bundle, so other assets are
// reached through FindReference. Mind the argument order: bundle first here, asset first in the
// GetAsset template.
std::shared_ptr<engine::Asset> ResourcesService::GetAsset(const std::string& bundleName,
                                                          const std::string& assetName) const {
  std::string lowerBundle = engine::ToLower(bundleName);
  std::string lowerAsset = engine::ToLower(assetName.empty() ? MainAssetName(lowerBundle) : assetName);
  auto bundle = resourceCache.find(lowerBundle);
  if (bundle != resourceCache.end()) {
    auto asset = bundle->second.find(lowerAsset);
    if (asset != bundle->second.end()) return asset->second;
  }
  throw std::runtime_error("not found asset: " + lowerBundle + " " + lowerAsset);
}

std::shared_ptr<engine::Asset> ResourcesService::FindReference(const std::string& assetName,
                                                               const std::string& bundleName) const {
  std::shared_ptr<engine::Asset> main = GetAsset(bundleName);
  auto collector = std::dynamic_pointer_cast<engine::BundleMainAsset>(main);
  if (!collector) {
    throw std::runtime_error("获取" + main->name + "的ReferenceCollector key失败, key: " + assetName);
  }
  // The key is passed on as written, not lower-cased. An unknown key is logged and gives null,
  // while a main asset without references throws above.
  std::shared_ptr<engine::Asset> found = collector->Find(assetName);
  if (!found) engine::Log::Error("{0} not in {1}", assetName, bundleName);
  return found;
}

std::vector<std::shared_ptr<engine::Asset>> ResourcesService::GetAllAsset(const std::string& assetBundleName) const {
  std::shared_ptr<engine::Asset> main;
  try {
    main = GetAsset(assetBundleName);
  } catch (const std::runtime_error&) {
    // Replaces the lookup's own message, so callers see the same error for an unloaded bundle and
    // for a main asset without references.
    throw std::runtime_error("获取GetAll失败");
  }
  auto collector = std::dynamic_pointer_cast<engine::BundleMainAsset>(main);
  if (!collector) throw std::runtime_error("获取GetAll失败");
  std::vector<std::shared_ptr<engine::Asset>> all;
  all.reserve(collector->References.size());
  for (const auto& [key, asset] : collector->References) all.push_back(asset);
  return all;
}

// Null when the key is unknown or the asset is not a prefab; an unloaded bundle throws instead.
engine::Object* ResourcesService::PrefabTemplate(const std::string& assetName, const std::string& bundleName) {
  auto prefab = GetAsset<engine::PrefabAsset>(assetName, bundleName);
  return prefab ? prefab->Template() : nullptr;
}

engine::Object* ResourcesService::GetGameObject(const std::string& assetBundleName, const std::string& assetName) {
  engine::Object* original = PrefabTemplate(assetName, assetBundleName);
  if (!original) throw std::runtime_error("cannot copy missing asset " + assetName + " of " + assetBundleName);
  engine::Object* copy = engine::World::Instantiate(*original);
  copy->SetActive(true);
  return copy;
}

// The first request loads the bundle if needed, registers the pool and instantiates the object
// directly; later ones pop from the pool. The pool name keeps the caller's spelling, so two
// spellings of one bundle share the loaded bundle but get separate pools.
engine::Object* ResourcesService::GetObjFromBundlePool(const std::string& assetName,
                                                       const std::string& assetsBundleName) {
  std::string poolName = assetName + "@" + assetsBundleName;
  ObjectPoolHelper& pools = engine::Service<ObjectPoolHelper>();
  engine::Object* object = nullptr;
  if (pools.HasPool(poolName)) {
    object = pools.Pop(poolName);
  } else {
    if (!IsABLoaded(assetsBundleName)) LoadBundle(assetsBundleName);
    engine::Object* original = PrefabTemplate(assetName, assetsBundleName);
    // Thrown before AddPool, so a failed request leaves no pool behind and the next one tries
    // again.
    if (!original) throw std::runtime_error("cannot copy missing asset " + assetName + " of " + assetsBundleName);
    pools.AddPool(original, poolName);
    object = engine::World::Instantiate(*original);
    object->SetActive(true);
  }
  if (!object) return nullptr;
  // The first copy was made outside the pool and needs the pool's name for Push to accept it
  // later.
  object->name = poolName;
  object->GetTransform().SetParent(&Define::Root()->GetTransform(), true);
  return object;
}

// On both paths the object ends up under Define::Root, so a caller that wants it elsewhere
// reparents it afterwards, as ParticleService does.
engine::Object* ResourcesService::GetObjFromBundlePool(const std::string& assetName,
                                                       const std::string& assetsBundleName, const glm::vec3& position,
                                                       const glm::vec3& eulerAngles, engine::Transform* parent) {
  std::string poolName = assetName + "@" + assetsBundleName;
  if (engine::Service<ObjectPoolHelper>().HasPool(poolName)) {
    engine::Object* object = nullptr;
    engine::Service<ObjectPoolHelper>().TryPop(poolName, object, position, eulerAngles, parent);
    if (!object) return nullptr;
    object->name = poolName;
    object->GetTransform().SetParent(&Define::Root()->GetTransform(), true);
    return object;
  }
  engine::Object* object = GetObjFromBundlePool(assetName, assetsBundleName);
  if (object) {
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalEulerAngles(eulerAngles);
  }
  return object;
}

std::shared_ptr<AssetBundleAsyncLoad> ResourcesService::LoadBundleAsync(const std::string& assetBundleName) {
  std::string lowerName = engine::ToLower(assetBundleName);
  for (const auto& entry : asyncLoadAsset) {
    // A request still in the queue is shared: the same bundle asked for twice gives one entry and
    // one load.
    if (entry->assetBundleName == lowerName) return entry;
  }
  auto entry = std::make_shared<AssetBundleAsyncLoad>();
  entry->assetBundleName = lowerName;
  entry->isCached = resourceCache.count(lowerName) > 0;
  entry->requestFrame = engine::Time::frameCount;
  asyncLoadAsset.push_back(entry);
  // A cached bundle needs no load, so it leaves the flag alone although its entry still waits for
  // Update.
  if (!entry->isCached) asyncLoadCompleted = false;
  return entry;
}

void ResourcesService::Update(float /*dt*/) {
  // At most one entry a frame, the first that is ready.
  for (auto it = asyncLoadAsset.begin(); it != asyncLoadAsset.end(); ++it) {
    std::shared_ptr<AssetBundleAsyncLoad> entry = *it;
    // A request made in frame 10 is passed over in frame 10 (10 >= 10) and loaded from frame 11
    // on. Cached entries need not wait.
    if (!entry->isCached && entry->requestFrame >= engine::Time::frameCount) continue;
    // The local shared_ptr keeps the entry alive past the erase. Erasing before the callback also
    // lets onComplete request the same bundle afresh.
    asyncLoadAsset.erase(it);
    if (!entry->isCached) LoadBundleCore(entry->assetBundleName, false);
    // Set before the callback, so that onComplete already sees the flag for the queue as it now
    // stands.
    if (asyncLoadAsset.empty()) asyncLoadCompleted = true;
    if (entry->onComplete) entry->onComplete();
    // Also needed because erase, and any request made in the callback, invalidates the iterator.
    break;
  }
}

}  // namespace siege
