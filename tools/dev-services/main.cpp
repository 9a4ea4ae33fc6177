// dev-services: the maker's time source, the public time source and the
// analytics collector on one loopback port, for local play and for tests.
#include "src/settings/AnalyticsSettings.h"
#include "tools/dev-services/DevServices.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

// Links the signal handler to the polling loop in main; the handler does nothing but this store,
// since little else is allowed inside one.
std::atomic<bool> quit{false};

void OnQuit(int) { quit = true; }

// A copy of the build settings whose hosts are this server.
bool WriteSettings(const std::string& source, const std::string& target, const std::string& baseUrl) {
  std::ifstream in(source);
  // With exceptions off, a missing or malformed source gives a discarded value instead of a throw.
  // The next line then starts from an empty object, so the copy holds just the three host keys.
  nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
  if (!settings.is_object()) settings = nlohmann::json::object();
  settings["AnalyticsBaseUrl"] = baseUrl + "/RK_Operate_Data/";
  settings["WebTimeSite"] = baseUrl + devservices::DevServices::PublicTimePath;
  settings["WebTimeSiteBackup"] = baseUrl + devservices::DevServices::TimePath;
  std::string temporary = target + ".tmp";
  {
    // The inner block closes the stream, and so writes out its buffer, before the rename.
    std::ofstream out(temporary, std::ios::trunc);
    out << settings.dump(2) << "\n";
    if (!out) return false;
  }
  // Writing under another name first means that a program waiting for the target does not find it
  // while it is still being filled.
  return std::rename(temporary.c_str(), target.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"dev-services: local time sources and analytics collector"};
  devservices::DevServicesOptions options;
  std::string settingsPath = std::string(SIEGELINE_SOURCE_DATA_DIR) + "/settings/build.json";
  std::string writeSettings;
  std::string portFile;
  // A reference into the options, so the fault flags bound below reach the server along with
  // everything else.
  devservices::Faults& faults = options.InitialFaults;

  app.add_option("--host", options.Host, "Address to listen on")->capture_default_str();
  app.add_option("--port", options.Port, "Port; 0 picks a free one")->capture_default_str();
  app.add_option("--database", options.Database, "SQLite file for the collector")->capture_default_str();
  app.add_option("--settings", settingsPath, "Build settings with the signature offsets")->capture_default_str();
  app.add_option("--write-settings", writeSettings, "Write a copy of the settings pointing at this server");
  app.add_option("--port-file", portFile, "Write the port to this file once listening");
  app.add_option("--time-offset", options.TimeOffsetSeconds, "Seconds added to the time sources' answer");
  app.add_option("--delay-ms", faults.DelayMs, "Delay every reply by this many milliseconds");
  app.add_option("--fail-status", faults.Status, "Answer with this HTTP status");
  app.add_flag("--garbage", faults.Garbage, "Answer with a body no client can parse");
  app.add_flag("--drop", faults.Drop, "Close connections without a complete reply");
  app.add_option("--fault-count", faults.Count, "Only the first N matching requests get the faults");
  app.add_option("--fault-path", faults.PathPrefix, "Only requests under this path get the faults");
  app.add_option("--cors-origin", options.CorsOrigin, "Let pages of this origin (the browser build) read replies");
  // The macro returns from main itself on a parse error or a help request, so no server is started
  // in those cases.
  CLI11_PARSE(app, argc, argv);

  try {
    // Loaded after parsing because --settings may have changed the path, and before the
    // constructor because it takes the options by value.
    options.SignOffsets = siege::AnalyticsSettings::Load(settingsPath).AnalyticsSignOffsets;
    devservices::DevServices services(options);
    services.Start();
    std::cout << "dev-services listening on " << services.BaseUrl() << " (database " << options.Database << ")"
              << std::endl;
    // With port 0 the real port is known only after Start, so anything that contains the address
    // has to be written from here on.
    if (!writeSettings.empty() && !WriteSettings(settingsPath, writeSettings, services.BaseUrl())) {
      std::cerr << "dev-services: cannot write " << writeSettings << "\n";
      return 1;
    }
    // Comes after the settings copy, so a script that waits for the port file can already read
    // those settings. The temporary stream is closed at the end of this statement.
    if (!portFile.empty()) std::ofstream(portFile, std::ios::trunc) << services.Port() << "\n";
    std::signal(SIGINT, OnQuit);
    std::signal(SIGTERM, OnQuit);
    while (!quit) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Runs on the main thread once the loop has seen the flag, at most about 100 ms after the
    // signal, rather than inside the handler.
    services.Stop();
  } catch (const std::exception& error) {
    std::cerr << "dev-services: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
