/*
 * Turns a JSON object of service settings into an SDKConfigData. Parse starts from a default
 * record and hands its fields to a small reader, which overwrites a field when its key is present,
 * so an absent key keeps the default. A value of the wrong kind throws a DataError that carries
 * the key's dotted path, and a nested object gets a reader of its own that extends that path.
 * Because failures throw, the caller receives either a complete record or none.
 */
#include "src/settings/SDKConfigData.h"

#include "engine/core/DataError.h"
#include "engine/platform/OpenUrl.h"

#include <optional>

namespace siege {
namespace {

using nlohmann::json;

// Reads the keys of one JSON object, naming the dotted key in every error.
class Reader {
public:
  // Keeps a reference to the node but copies the two strings, so the parsed JSON must outlive the
  // reader and the ones Object makes from it.
  Reader(const json& node, std::string fileName, std::string keyPrefix)
      : value(node), file(std::move(fileName)), prefix(std::move(keyPrefix)) {}

  // On a JSON value that is not an object, find returns end, so its keys all read as absent. An
  // explicit null under a key is found, and then fails the caller's type test.
  const json* Find(const char* key) const {
    auto it = value.find(key);
    return it == value.end() ? nullptr : &*it;
  }
  [[noreturn]] void Fail(const char* key, const std::string& expected) const {
    throw engine::DataError(file, 0, prefix + key, expected);
  }
  void Text(const char* key, std::string& out) const {
    if (const json* item = Find(key)) {
      if (!item->is_string()) Fail(key, "a text");
      out = item->get<std::string>();
    }
  }
  // An empty address passes, meaning none is set. The text is stored before the check, which does
  // no harm as Fail throws and the half-filled record is dropped.
  void Url(const char* key, std::string& out) const {
    Text(key, out);
    if (!out.empty() && !engine::OpenUrl::IsAllowed(out)) Fail(key, "an http or https address");
  }
  void Flag(const char* key, bool& out) const {
    if (const json* item = Find(key)) {
      if (!item->is_boolean()) Fail(key, "true or false");
      out = item->get<bool>();
    }
  }
  // Without a max the range is open upwards. A JSON integer is accepted too, so a rate may be
  // written as 1 or 1.0; both bounds are allowed values.
  void Number(const char* key, double& out, double min, std::optional<double> max) const {
    if (const json* item = Find(key)) {
      std::string expected =
          max ? "a number from " + Format(min) + " to " + Format(*max) : "a number of at least " + Format(min);
      if (!item->is_number()) Fail(key, expected);
      double number = item->get<double>();
      if (number < min || (max && number > *max)) Fail(key, expected);
      out = number;
    }
  }
  void Integer(const char* key, int& out, int min, int max) const {
    if (const json* item = Find(key)) {
      std::string expected = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
      // A number written with a fraction part is refused even when whole: 1 passes, 1.0 does not.
      if (!item->is_number_integer()) Fail(key, expected);
      int number = item->get<int>();
      if (number < min || number > max) Fail(key, expected);
      out = number;
    }
  }
  std::optional<Reader> Object(const char* key) const {
    const json* item = Find(key);
    if (!item) return std::nullopt;
    if (!item->is_object()) Fail(key, "an object");
    // The longer prefix is what gives errors their full path: fillRate inside adSimulation is
    // reported as "adSimulation.fillRate".
    return Reader(*item, file, prefix + key + ".");
  }

private:
  static std::string Format(double number) {
    std::string text = std::to_string(number);
    // to_string writes six decimals, so the zeros and then a bare dot are cut: 0.5 goes from
    // "0.500000" to "0.5", and 10 from "10.000000" over "10." to "10". The dot keeps the zeros of
    // the whole part from being cut.
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }

  const json& value;
  std::string file;
  std::string prefix;
};

// Names match exactly, case included. A value that is not a string and a name not in the list end
// in the same error.
template <typename Enum>
void ReadEnum(const Reader& reader, const char* key, Enum& out,
              std::initializer_list<std::pair<const char*, Enum>> names, const char* expected) {
  const json* item = reader.Find(key);
  if (!item) return;
  if (item->is_string()) {
    for (const auto& [name, value] : names) {
      if (item->get<std::string>() == name) {
        out = value;
        return;
      }
    }
  }
  reader.Fail(key, expected);
}

// A service left out keeps its default switch, and so does one that gives just a key: adNetwork
// stays enabled unless the file says false.
void ReadService(const Reader& services, const char* key, SDKServiceSettings& out) {
  if (std::optional<Reader> service = services.Object(key)) {
    service->Flag("enabled", out.Enabled);
    service->Text("key", out.Key);
  }
}

void ReadAdSimulation(const Reader& reader, engine::AdNetworkSettings& out) {
  constexpr double MaxRate = 1.0;
  reader.Number("initDelaySeconds", out.InitDelaySeconds, 0.0, std::nullopt);
  reader.Number("fillRate", out.FillRate, 0.0, MaxRate);
  reader.Number("loadDelaySeconds", out.LoadDelaySeconds, 0.0, std::nullopt);
  reader.Number("lengthSeconds", out.LengthSeconds, 0.0, std::nullopt);
  reader.Flag("instant", out.Instant);
  reader.Flag("autoClose", out.AutoClose);
  std::string mode;
  reader.Text("failureMode", mode);
  // Absent and empty both keep the default mode, so ParseFailureMode sees only text the file
  // really gave.
  if (!mode.empty()) {
    std::optional<engine::AdNetworkFailureMode> parsed = engine::AdNetworkSettings::ParseFailureMode(mode);
    if (!parsed) reader.Fail("failureMode", "one of none, load_error, no_fill, show_error");
    out.FailureMode = *parsed;
  }
}

void ReadSignInSimulation(const Reader& reader, engine::SocialSignInSettings& out) {
  reader.Number("delaySeconds", out.DelaySeconds, 0.0, std::nullopt);
  reader.Text("email", out.Email);
  std::string mode;
  reader.Text("failureMode", mode);
  if (!mode.empty()) {
    std::optional<engine::SocialSignInFailureMode> parsed = engine::SocialSignInSettings::ParseFailureMode(mode);
    if (!parsed) reader.Fail("failureMode", "one of none, fail, cancel");
    out.FailureMode = *parsed;
  }
}

}  // namespace

SDKConfigData SDKConfigData::Parse(const json& value, const std::string& file) {
  SDKConfigData data;
  Reader reader(value, file, "");
  // The siege:: prefix is needed because the class has a field named AreaInfo that hides the enum
  // here. The allowed range is 0 to 1.
  reader.Integer("areaInfo", data.AreaInfo, static_cast<int>(siege::AreaInfo::Mainland),
                 static_cast<int>(siege::AreaInfo::Overseas));
  reader.Text("ProductName", data.ProductName);
  reader.Text("packageName", data.PackageName);
  reader.Text("iOSAppId", data.iOSAppId);
  ReadEnum(
      reader, "Channel", data.Channel,
      {{"AppStore", SDKChannel::AppStore}, {"GooglePlay", SDKChannel::GooglePlay}, {"Mainland", SDKChannel::Mainland}},
      "one of AppStore, GooglePlay, Mainland");
  ReadEnum(reader, "sdkPlatform", data.Platform,
           {{"iOS", SDKPlatform::iOS}, {"Android", SDKPlatform::Android}, {"PC", SDKPlatform::PC}},
           "one of iOS, Android, PC");
  reader.Url("storeUrl", data.StoreUrl);
  reader.Url("privacyPolicyUrl", data.PrivacyPolicyUrl);
  reader.Url("userAgreementUrl", data.UserAgreementUrl);
  if (std::optional<Reader> services = reader.Object("services")) {
    ReadService(*services, "adNetwork", data.AdNetwork);
    ReadService(*services, "social", data.Social);
    ReadService(*services, "cloudSave", data.CloudSave);
    ReadService(*services, "networkTime", data.NetworkTime);
  }
  if (std::optional<Reader> ads = reader.Object("adSimulation")) ReadAdSimulation(*ads, data.AdSimulation);
  if (std::optional<Reader> signIn = reader.Object("signInSimulation")) {
    ReadSignInSimulation(*signIn, data.SignInSimulation);
  }
  return data;
}

}  // namespace siege
