// PathHelper: where the shipped bundles live. FileHelper: the folder check the
// save store and the offline analytics store use before writing.
#pragma once

#include <string>

namespace siege {

class PathHelper {
public:
  // The bundle folder: <assets>/bundles.
  static std::string StreamingAssetsPath();
};

class FileHelper {
public:
  // Creates the folder when missing and isCreat is set; otherwise a missing
  // folder is an error ("没有此路径:" + path).
  static void CheckPath(const std::string& path, bool isCreat);
};

}  // namespace siege
