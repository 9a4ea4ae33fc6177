// DataSaveHelper: the one save object of all persistent player state, held in
// memory and mirrored to <data-dir>/TarvoloDataSave/GameDataSave.save as Base64
// of AES-128-ECB of its JSON text. Start-up loads it once; the typed entries
// read and write it; the shell writes it on pause, quit and return to the menu.
#pragma once

#include "engine/core/Log.h"
#include "src/player/SaveCodec.h"

#include <map>
#include <string>
#include <vector>

namespace siege {

class DataSaveHelper {
public:
  static constexpr const char* FolderName = "TarvoloDataSave";
  static constexpr const char* FileName = "GameDataSave.save";
  static constexpr const char* BackupSuffix = ".bak";
  static constexpr const char* DamagedTag = "damaged";

  // Where the data of the last LoadData came from.
  enum class LoadSource { NotLoaded, NewFile, SaveFile, Backup, FreshAfterDamage };

  // The save folder with a trailing "/", fixed at first use; the folder is created then.
  static const std::string& SavePath();
  static std::string SaveFilePath();
  static std::string BackupFilePath();

  // Reads the save file into the save object. A file that cannot be read or decoded is
  // kept aside as "GameDataSave.save.damaged-<time>" and the backup is tried; only when
  // both fail does the store start empty. The log says which happened.
  static void LoadData();
  // Writes the save object (nothing before LoadData): the old file becomes the backup,
  // the new one replaces it atomically. False when the write failed (logged).
  static bool SaveData();
  // Deletes the file and empties the save object; the generation stays.
  static void ClearData();
  // Replaces the whole save object with the one encoded in `data` (the file's format;
  // empty text gives an empty object), writes it and raises the generation. Text that
  // does not decode to a JSON object changes nothing, is logged and gives false.
  static bool ReWriteAllData(const std::string& data);
  // The file's text format of the current save object.
  static std::string GetSaveData();

  // True when `isGetData` is lower than the store generation.
  static bool CheckGetData(int isGetData);
  static int IsGetDataValue();
  static bool IsLoaded();
  static LoadSource LastLoadSource();

  static bool IsHaveKey(const std::string& key);
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue);
  static void SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key, bool defaultValue);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static void SetDouble(const std::string& key, double value);
  static double GetDouble(const std::string& key, double defaultValue);

  template <typename T>
  static void SetList(const std::string& key, const std::vector<T>& list) {
    SetText(key, ToSaveText(list));
  }
  template <typename T>
  static std::vector<T> GetList(const std::string& key, const std::vector<T>& defaultValue) {
    return GetGroup(key, defaultValue);
  }
  template <typename T>
  static std::vector<T> GetList(const std::string& key) {
    return GetGroup(key, std::vector<T>());
  }
  template <typename K, typename V>
  static void SetDic(const std::string& key, const std::map<K, V>& dictionary) {
    SetText(key, ToSaveText(dictionary));
  }
  template <typename K, typename V>
  static std::map<K, V> GetDic(const std::string& key, const std::map<K, V>& defaultValue) {
    return GetGroup(key, defaultValue);
  }
  template <typename K, typename V>
  static std::map<K, V> GetDic(const std::string& key) {
    return GetGroup(key, std::map<K, V>());
  }
  // A record stored as JSON text; an absent key or empty text gives the default.
  template <typename T>
  static void SetRecord(const std::string& key, const T& record) {
    SetText(key, ToSaveText(record));
  }
  template <typename T>
  static T GetRecord(const std::string& key, const T& defaultValue) {
    return GetGroup(key, defaultValue);
  }

  // The save object itself (read-only), for exports and tests.
  static const SaveJson& Object();

private:
  static SaveJson& MutableObject();
  static void SetText(const std::string& key, std::string text);
  // The member's text, or nothing when absent, empty or not a string.
  static const std::string* FindText(const std::string& key);
  static void LogBadMember(const std::string& key, const std::string& problem);

  template <typename T>
  static T GetGroup(const std::string& key, const T& defaultValue) {
    const std::string* text = FindText(key);
    if (text == nullptr) return defaultValue;
    try {
      return FromSaveText<T>(*text);
    } catch (const std::exception& error) {
      // A member that does not fit its entry must not stop the game; the entry starts over.
      LogBadMember(key, error.what());
      return defaultValue;
    }
  }
};

}  // namespace siege
