// SendDataSaveTool: the offline queue of analytics records. Records go one a
// line into numbered files of at most 50 lines under <data-dir>/TarvoloAnalysisSave/;
// TarvoloAnalysis takes the oldest file as a batch (kept in the "temp" file) and
// confirms it once the server accepted it, so an unconfirmed batch is sent again.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace siege {

class SendDataSaveTool {
public:
  // Queues one record (JSON text without line breaks). It reaches the disk through the
  // writing loop, one record a second, or at once when the application pauses or quits.
  static void AddSendData(const std::string& data);
  // The next batch: the unconfirmed one when there is one, else the oldest file's records.
  // None when nothing is queued on disk or the files cannot be read.
  static std::optional<std::vector<std::string>> GetSendData();
  // The last batch was delivered: the temporary file is emptied.
  static void SendDataSuccess();

  // Writes every record still in memory now (application pause and quit).
  static void Flush();
  // Records waiting in memory.
  static size_t PendingCount();
  // The record file numbers, oldest first.
  static std::vector<int> FileIds();
  // <data-dir>/TarvoloAnalysisSave/
  static std::string FolderPath();

  static constexpr int maxLine = 50;
  static constexpr int MaxTempLines = 61;
  // Record file numbers the list may name (nine digits at most).
  static constexpr int MaxFileId = 999999999;
  static constexpr float WriteIntervalSeconds = 1.0f;
  static constexpr const char* FolderName = "TarvoloAnalysisSave";
  static constexpr const char* ConfigFileName = "TarvoloAnalysisSaveConfig.txt";
  static constexpr const char* TempId = "temp";
  // "TarvoloAnalysisSaveFile{0}.txt"
  static std::string RecordFileName(const std::string& id);
};

}  // namespace siege
