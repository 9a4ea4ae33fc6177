/*
 * Builds the path of the bundle folder and makes sure that a folder exists, creating it on request
 * or throwing.
 */
#include "src/resources/PathHelper.h"

#include "engine/core/AppPaths.h"

#include <filesystem>
#include <stdexcept>

namespace siege {

std::string PathHelper::StreamingAssetsPath() {
  return (std::filesystem::path(engine::AppPaths::AssetsDir()) / "bundles").string();
}

void FileHelper::CheckPath(const std::string& path, bool isCreat) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return;
  if (!isCreat) throw std::runtime_error("没有此路径:" + path);
  std::filesystem::create_directories(path, ec);
  // An error from create_directories counts only if the folder is still absent, for example when
  // something else created it in the meantime.
  if (ec && !std::filesystem::is_directory(path)) {
    throw std::runtime_error("没有此路径:" + path + " (" + ec.message() + ")");
  }
}

}  // namespace siege
