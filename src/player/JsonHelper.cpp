/*
 * Parses save text and turns both syntax errors and non-object JSON into a logged false.
 */
#include "src/player/JsonHelper.h"

#include "engine/core/Log.h"

namespace siege {

bool JsonHelper::TryParse(const std::string& jsonStr, SaveJson& jsonObject) {
  try {
    SaveJson parsed = ParseSaveJson(jsonStr);
    // Valid JSON such as [1] parses but still ends in the second catch, leaving the result null.
    if (!parsed.is_object()) throw std::invalid_argument("the JSON text is not an object");
    jsonObject = std::move(parsed);
    return true;
  } catch (const SaveJson::parse_error& error) {
    engine::Log::Error("{0}", error.what());
  } catch (const std::invalid_argument& error) {
    engine::Log::Error("{0}", error.what());
  }
  jsonObject = nullptr;
  return false;
}

}  // namespace siege
