// SendDataSaveFiles: the formats of the offline analytics queue's files as
// SendDataSaveTool reads them back: the list of record file numbers and the
// record lines. Kept apart from the queue's writing loop so that the fuzz
// build can instrument the readers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace siege {

class SendDataSaveFiles {
public:
  // The numbers of a {"FileIds":[...]} line, oldest first and each once; nothing when the
  // line is no such list or names a number no record file can have.
  static std::optional<std::vector<int>> ParseFileIds(const std::string& line);
  // The record file numbers found by name in `folder`, oldest first.
  static std::vector<int> ScanRecordFiles(const std::string& folder);
  // The file's non-empty lines (without a trailing "\r"), at most `limit`.
  static std::vector<std::string> ReadLines(const std::string& path, int limit);
  // The lines that are JSON objects; the others (a write cut short) are dropped with a warning.
  static std::vector<std::string> KeepRecords(std::vector<std::string> lines, const std::string& path);
};

}  // namespace siege
