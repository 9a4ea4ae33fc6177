/*
 * Exercises the saved player data, from the typed entries down to the cipher and the files on
 * disk. Values set through DataSaveHelper or a LocalData entry land in one shared JSON object;
 * SaveData encodes that object into the save file, and LoadData or ReWriteAllData brings text back
 * into it. Since the state is shared, LoadData has to run before a save can succeed, and a restart
 * is imitated by FreshContext, Install and LoadData, in that order. Further tests pin down the
 * padding and Base64 rules, the hidden numbers, the encrypted preferences and the parsing of JSON
 * text.
 */
#include "engine/core/ServiceSet.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "src/config/StringHelper.h"
#include "src/player/CipherHelper.h"
#include "src/player/HideLocalData.h"
#include "src/player/JsonHelper.h"
#include "src/player/SaveCipher.h"
#include "src/player/SaveData.h"
#include "src/settings/BuildSettings.h"
#include "support/RunProgram.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/TestContext.h"

#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace siege::test {
namespace {

namespace fs = std::filesystem;

// CipherHelper takes its key as a string, so the raw key bytes are copied with an explicit size; a
// zero byte among them would otherwise end the string early.
std::string KeyText() {
  const auto& key = BuildSettings::Current().SaveFileKey;
  return std::string(reinterpret_cast<const char*>(key.data()), key.size());
}

// Gives bare file names in whatever order the directory yields them, so a caller must put the
// folder in front again to read one.
std::vector<std::string> FilesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

class SaveStoreTest : public PlayerTest {};

TEST_F(SaveStoreTest, CollectionsAndRecordsAreJsonTextInsideStringMembers) {
  DataSaveHelper::LoadData();
  LocalDataList<int> zeros("900", {});
  zeros.SetValue({0, 0, 0});
  LocalDataDic<RoleType, int> perKind("901", {});
  perKind.SetValue({{RoleType::Infantry, 5}, {RoleType::Cavalry, 5}, {RoleType::Pikeman, 5}});
  LocalDataCus<ADTaskSaveData> record("902", ADTaskSaveData());
  // Mutable changes the record in place and nothing reaches the shared object until Save, while
  // SetValue above stores by itself.
  record.Mutable().CurIndex = 2;
  record.Mutable().CurRate = 1;
  record.Save();

  const SaveJson& object = DataSaveHelper::Object();
  ASSERT_TRUE(object.at("900").is_string());
  EXPECT_EQ(object.at("900").get<std::string>(), "[0,0,0]");
  ASSERT_TRUE(object.at("901").is_string());
  // Enum keys are written as names, not numbers: RoleType::Infantry with 5 becomes "Infantry":5.
  // Both sides are parsed so that spacing does not count.
  EXPECT_EQ(SaveJson::parse(object.at("901").get<std::string>()),
            SaveJson::parse(R"({"Infantry":5,"Cavalry":5,"Pikeman":5})"));
  EXPECT_EQ(object.at("902").get<std::string>(), R"({"CurIndex":2,"CurRate":1})");

  // The file written from it decodes to the same members.
  ASSERT_TRUE(DataSaveHelper::SaveData());
  auto text = engine::FileSystem::ReadFile(DataSaveHelper::SaveFilePath());
  ASSERT_TRUE(text);
  EXPECT_EQ(SaveJson::parse(SaveCipher::Decode(*text)), object);
}

TEST_F(SaveStoreTest, ImportRaisesTheGenerationAndEveryEntryReadsAfresh) {
  DataSaveHelper::LoadData();
  // Both entries are made before the import and kept across it, so the reads afterwards show that
  // an entry gives up what it held once the generation moves on.
  LocalDataInt gold("802", 300);
  LocalDataList<int> list("900", {});
  gold.SetValue(111);
  list.Mutable().push_back(7);  // changed in place, never saved
  // The entry shows its own unsaved 7 although the shared object has no member "900" yet; the
  // import has to displace this 7 too.
  EXPECT_EQ(list.Value().size(), 1u);
  EXPECT_FALSE(DataSaveHelper::Object().contains("900"));

  SaveJson imported = {{"802", 4242}, {"900", "[1,2]"}};
  // The result is a counter in spite of the name: a good import raises it by one, and refused text
  // leaves it where it was.
  int generation = DataSaveHelper::IsGetDataValue();
  ASSERT_TRUE(DataSaveHelper::ReWriteAllData(SaveCipher::Encode(imported.dump())));
  EXPECT_EQ(DataSaveHelper::IsGetDataValue(), generation + 1);
  EXPECT_EQ(gold.Value(), 4242);
  EXPECT_EQ(list.Value(), (std::vector<int>{1, 2}));
  // This comparison works only because encoding the same JSON twice gives the same text.
  EXPECT_EQ(DataSaveHelper::GetSaveData(), SaveCipher::Encode(imported.dump()));

  // Text that is not a save changes nothing.
  engine::LogCapture log;
  // The texts fail for different reasons: the first is not Base64, the second decodes to an array
  // instead of an object, and the third decodes to broken JSON.
  for (const std::string& bad :
       std::vector<std::string>{"not base64!", SaveCipher::Encode("[1,2,3]"), SaveCipher::Encode("{broken")}) {
    EXPECT_FALSE(DataSaveHelper::ReWriteAllData(bad)) << bad;
  }
  EXPECT_EQ(gold.Value(), 4242);
  EXPECT_EQ(DataSaveHelper::IsGetDataValue(), generation + 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

// Both padding schemes put the pad length in the last byte and differ in the bytes before it, so
// decryption that goes by the last byte alone accepts either.
TEST_F(SaveStoreTest, Pkcs7OutputPassesTheIso10126RuleAndIsoPaddingDecrypts) {
  std::string key = KeyText();
  // The lengths sit around the block edges: 15 bytes become 16, but 16 bytes gain a whole extra
  // block and become (16 / 16 + 1) * 16 = 32. Even an empty text becomes 16.
  for (size_t length : {0u, 1u, 15u, 16u, 17u, 100u}) {
    std::string plain(length, 'x');
    std::string cipher = CipherHelper::EncryptEcb(key, plain);
    ASSERT_EQ(cipher.size(), (length / 16 + 1) * 16) << length;
    EXPECT_EQ(CipherHelper::DecryptEcb(key, cipher), plain) << length;

    // ISO 10126: random filler, only the last byte tells the length.
    size_t pad = 16 - length % 16;
    std::string padded = plain;
    // The filler stops one short of pad to leave room for the length byte. For length 100, pad is
    // 16 - 4 = 12, so eleven filler bytes and the byte 12 bring the text to 112. For length 15,
    // pad is 1 and there is no filler.
    for (size_t i = 0; i + 1 < pad; ++i) padded.push_back(static_cast<char>(0xA5 ^ i));
    padded.push_back(static_cast<char>(pad));
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       nullptr);
    // The text is already padded by hand to whole blocks, so OpenSSL must add nothing, and
    // EncryptUpdate alone writes all of it without a final call.
    EVP_CIPHER_CTX_set_padding(context, 0);
    std::string raw(padded.size(), '\0');
    int written = 0;
    EVP_EncryptUpdate(context, reinterpret_cast<unsigned char*>(raw.data()), &written,
                      reinterpret_cast<const unsigned char*>(padded.data()), static_cast<int>(padded.size()));
    EVP_CIPHER_CTX_free(context);
    EXPECT_EQ(CipherHelper::DecryptEcb(key, raw), plain) << length;
  }
}

TEST_F(SaveStoreTest, MalformedCipherTextAndBase64Throw) {
  std::string key = KeyText();
  // Encrypting sixteen zero bytes gives a block of the right size whose last byte claims a pad
  // length of 0. Valid lengths run from 1 to 16, so decryption must refuse it.
  std::string zeroPad(16, '\0');
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(context, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr);
  EVP_CIPHER_CTX_set_padding(context, 0);
  std::string raw(16, '\0');
  int written = 0;
  EVP_EncryptUpdate(context, reinterpret_cast<unsigned char*>(raw.data()), &written,
                    reinterpret_cast<const unsigned char*>(zeroPad.data()), 16);
  EVP_CIPHER_CTX_free(context);
  EXPECT_THROW(CipherHelper::DecryptEcb(key, raw), CipherError);                   // pad length 0
  EXPECT_THROW(CipherHelper::DecryptEcb(key, std::string(15, 'a')), CipherError);  // not whole blocks
  // Zero bytes divide evenly into blocks, but no text encrypts to nothing, since padding adds at
  // least one byte.
  EXPECT_THROW(CipherHelper::DecryptEcb(key, std::string()), CipherError);
  // AES-128 needs a key of 16 bytes; these 5 are refused instead of being filled up.
  EXPECT_THROW(CipherHelper::EncryptEcb("short", "x"), CipherError);
  // In order: a length that is not a multiple of four, padding before the end, a character outside
  // the alphabet, padding with no data, and a good group followed by a line break.
  for (const char* text : {"abc", "ab=c", "a*cd", "====", "Zm9v\n"}) {
    EXPECT_THROW(CipherHelper::Base64Decode(text), CipherError) << text;
  }
  EXPECT_EQ(CipherHelper::Base64Decode("Zm9vYg=="), "foob");
  // 100 bytes encode to 136 characters, long enough for a line-wrapping encoder to break them, and
  // the decoder above refuses line breaks.
  EXPECT_EQ(CipherHelper::Base64Encode(std::string(100, 'z')).find('\n'), std::string::npos);
}

TEST_F(SaveStoreTest, FirstRunCreatesAnEmptyFileAndADamagedSaveIsKeptWhileTheBackupLoads) {
  DataSaveHelper::LoadData();
  EXPECT_EQ(DataSaveHelper::LastLoadSource(), DataSaveHelper::LoadSource::NewFile);
  auto empty = engine::FileSystem::ReadFile(DataSaveHelper::SaveFilePath());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  DataSaveHelper::SetInt("802", 1);
  DataSaveHelper::SaveData();
  DataSaveHelper::SetInt("802", 2);
  DataSaveHelper::SaveData();  // the file holds 2, the backup 1
  std::string folder = DataSaveHelper::SavePath();
  std::string file = DataSaveHelper::SaveFilePath();
  { std::ofstream(file, std::ios::trunc) << "garbage that is not a save"; }

  siege::test::FreshContext();
  Install();
  engine::LogCapture log;
  DataSaveHelper::LoadData();
  EXPECT_EQ(DataSaveHelper::LastLoadSource(), DataSaveHelper::LoadSource::Backup);
  // Falling back to the backup costs the player the last save: 2 is gone and 1 returns.
  EXPECT_EQ(DataSaveHelper::GetInt("802", 0), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "damaged"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "restored from its backup"));
  auto kept = FilesStartingWith(folder, "GameDataSave.save.damaged-");
  // An ASSERT, because kept[0] is read next and must exist.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(engine::FileSystem::ReadFile(folder + kept[0]).value_or(""), "garbage that is not a save");

  // Both damaged: nothing is deleted, the game starts fresh and says so.
  { std::ofstream(file, std::ios::trunc) << "still garbage"; }
  { std::ofstream(DataSaveHelper::BackupFilePath(), std::ios::trunc) << "garbage backup"; }
  siege::test::FreshContext();
  Install();
  log.Clear();
  DataSaveHelper::LoadData();
  EXPECT_EQ(DataSaveHelper::LastLoadSource(), DataSaveHelper::LoadSource::FreshAfterDamage);
  EXPECT_FALSE(DataSaveHelper::IsHaveKey("802"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "starts with new player data"));
  // The counts add up over both starts: the first damaged save is still there and the second lies
  // beside it, so the names given to kept files must differ. The backup was damaged only once.
  EXPECT_EQ(FilesStartingWith(folder, "GameDataSave.save.damaged-").size(), 2u);
  EXPECT_EQ(FilesStartingWith(folder, "GameDataSave.save.bak.damaged-").size(), 1u);
}

// Setting a value before LoadData is allowed, but writing is refused. Otherwise an early save
// could replace the player's file with an object holding little more than that one value.
TEST_F(SaveStoreTest, NothingIsWrittenBeforeLoading) {
  DataSaveHelper::SetInt("802", 5);
  EXPECT_FALSE(DataSaveHelper::SaveData());
  EXPECT_FALSE(DataSaveHelper::ReWriteAllData(""));
  EXPECT_FALSE(engine::FileSystem::Exists(DataSaveHelper::SaveFilePath()));
}

TEST_F(SaveStoreTest, AWrittenSaveDecodesWithTheOpensslCommandLine) {
  if (RunProgram({"openssl", "version"}) != 0) GTEST_SKIP() << "openssl is not on PATH";
  DataSaveHelper::LoadData();
  // Characters outside ASCII show that the text passes through JSON, cipher and Base64 with its
  // UTF-8 bytes intact.
  DataSaveHelper::SetString("110", "héllo 世界");
  DataSaveHelper::SetInt("802", 777);
  ASSERT_TRUE(DataSaveHelper::SaveData());
  std::string hex;
  // The -K option wants two hex digits per byte. Without the zero fill, a byte below 16 would give
  // one digit and shift all the digits after it.
  for (uint8_t byte : BuildSettings::Current().SaveFileKey) hex += fmt::format("{:02x}", byte);
  std::string out = dataDir + "/decoded.json";
  // -A makes openssl read the Base64 as a single line, which matches an encoder that puts in no
  // line breaks.
  ASSERT_EQ(RunProgram({"openssl", "enc", "-d", "-aes-128-ecb", "-K", hex, "-base64", "-A", "-in",
                        DataSaveHelper::SaveFilePath(), "-out", out}),
            0);
  SaveJson decoded = SaveJson::parse(engine::FileSystem::ReadFile(out).value_or(""));
  EXPECT_EQ(decoded.at("802"), 777);
  EXPECT_EQ(decoded.at("110"), "héllo 世界");
}

TEST_F(SaveStoreTest, HiddenIntsAreScrambledPerInstallationWhileTheFileHoldsThePlainValue) {
  std::vector<int> scrambled;
  for (int install = 0; install < 2; ++install) {
    // A second installation: a fresh game in its own folder, drawing its own key.
    siege::test::FreshContext();
    // The folder has to change before LoadData, or the second round would find the save and the
    // key of the first.
    engine::AppPaths::SetPersistentDataDir(dataDir + "/install" + std::to_string(install));
    Install();
    DataSaveHelper::LoadData();
    HideLocalDataInt frame("111", 60);
    frame.SetValue(45);
    EXPECT_EQ(frame.Value(), 45);
    EXPECT_EQ(static_cast<int>(frame), 45);
    EXPECT_EQ(DataSaveHelper::Object().at("111"), 45);
    // ScrambledValue shows the hidden form, while Value, the int conversion and the saved member
    // above all give the plain 45.
    EXPECT_NE(frame.ScrambledValue(), 45);
    EXPECT_EQ(DataSaveHelper::Object().at("102"), HideInt::IntHideKey());
    scrambled.push_back(frame.ScrambledValue());
  }
  EXPECT_NE(scrambled[0], scrambled[1]);

  HideDouble time(12.5);
  EXPECT_DOUBLE_EQ(time.Value(), 12.5);
  // SaveValue gives the hidden form of the number here, not the 12.5 that went in.
  EXPECT_NE(time.SaveValue(), 12.5);
}

TEST_F(SaveStoreTest, SecretStringsEncryptKeyAndValueInThePreferences) {
  EXPECT_EQ(SaveData::GetSecretString("VideoTimes", "0"), "0");
  SaveData::SetSecretString("VideoTimes", "17");
  EXPECT_EQ(SaveData::GetSecretString("VideoTimes", "0"), "17");
  // The name is encrypted as well, and a value can be found again only because the same name gives
  // the same text each time.
  EXPECT_EQ(SaveData::ConductEncryption("VideoTimes"), SaveData::ConductEncryption("VideoTimes"));
  // The check below reads the file itself, so the preferences have to be written out first.
  engine::Service<engine::PreferenceStore>().Save();
  std::string prefs = engine::FileSystem::ReadFile(engine::Service<engine::PreferenceStore>().FilePath()).value_or("");
  EXPECT_EQ(prefs.find("VideoTimes"), std::string::npos);
  EXPECT_NE(prefs.find(SaveData::ConductEncryption("VideoTimes")), std::string::npos);
  // The default is for a missing key only: a stored value that is not cipher text throws.
  engine::Service<engine::PreferenceStore>().SetString(SaveData::ConductEncryption("VideoClickTimes"), "bogus");
  EXPECT_THROW(SaveData::GetSecretString("VideoClickTimes", "0"), CipherError);
}

TEST_F(SaveStoreTest, TryParseAcceptsObjectsOnly) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (const Case& c :
       {Case{R"({"a":1})", true}, Case{"{}", true}, Case{"[1]", false}, Case{"{oops", false}, Case{"", false}}) {
    engine::LogCapture log;
    // Starts as an object so that null after a failed parse shows TryParse set it, not that it was
    // left alone.
    SaveJson value = SaveJson::object();
    EXPECT_EQ(JsonHelper::TryParse(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value.is_null(), !c.ok) << c.text;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.ok ? 0u : 1u) << c.text;
  }
}

TEST_F(SaveStoreTest, AMemberOfTheWrongShapeGivesTheDefaultInsteadOfStopping) {
  DataSaveHelper::LoadData();
  // "Shield" should hold a list of skins but holds a number, and "802" below holds a word where an
  // int belongs. Each entry gives its whole default and logs one error.
  DataSaveHelper::SetString("404", "{\"Shield\":5}");
  DataSaveHelper::SetString("802", "lots");
  engine::LogCapture log;
  LocalDataDic<SkinType, std::vector<LocalSkin>> skins("404", {});
  LocalDataInt gold("802", 300);
  EXPECT_TRUE(skins.Value().empty());
  EXPECT_EQ(gold.Value(), 300);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

}  // namespace
}  // namespace siege::test
