// The browser's music decoder (stb_vorbis), checked on the desktop against
// libsndfile on the same files: the game's two themes and a small tone, read
// in the pieces a stream reads, seeking, and refusing what is not Vorbis.
#include "engine/audio/AudioStream.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/core/DataError.h"
#include "support/GameTest.h"

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace siege::test {
namespace {

// A stream's buffer: what AudioStreamSource asks the decoder for at a time.
constexpr int64_t Piece = 4096;

// Reads from the decoder's current position and leaves it at the end, so a caller that wants the
// whole file again must seek to 0 first.
std::vector<int16_t> ReadAll(engine::AudioDecoder& decoder) {
  std::vector<int16_t> samples;
  std::vector<int16_t> buffer(static_cast<size_t>(Piece * decoder.Channels()));
  while (true) {
    const int64_t got = decoder.Read(buffer.data(), Piece);
    if (got <= 0) break;
    // Read counts frames while the buffer holds interleaved samples, hence the factor. Just the
    // part that was filled is copied, because the last piece is usually short.
    samples.insert(samples.end(), buffer.begin(), buffer.begin() + got * decoder.Channels());
  }
  return samples;
}

// The largest difference between two decodings, sample by sample.
int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t count) {
  int worst = 0;
  for (size_t i = 0; i < count && i < a.size() && i < b.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

// Returns an empty path when libsndfile cannot open an OGG Vorbis file for writing, which lets the
// test stop with a clear message.
std::string WriteVorbisTone(const std::string& path, int channels, int rate, float seconds) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return {};
  const auto frames = static_cast<size_t>(seconds * static_cast<float>(rate));
  std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < samples.size(); ++i) {
    // Dividing the sample index by the channel count gives the frame, so all channels of a frame
    // carry the same value.
    const double t = static_cast<double>(i / static_cast<size_t>(channels)) / rate;
    samples[i] = static_cast<int16_t>(9000.0 * std::sin(6.283185307 * 330.0 * t));
  }
  sf_writef_short(file, samples.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
  return path;
}

class VorbisDecoderTest : public GameTest {};

TEST_F(VorbisDecoderTest, DecodesTheGamesThemesAndATonePieceByPieceLikeTheDesktopDecoder) {
  std::vector<std::string> files;
  for (const char* theme : {"menu_theme.ogg", "battle_theme.ogg"}) {
    files.push_back((std::filesystem::path(engine::AudioStream::GeneratedBundleDirectory("music")) / theme).string());
  }
  // At 22050 Hz, 1.5 seconds is 33075 frames: eight full pieces of 4096 and a last one of 307, so
  // the tone also covers a short final read.
  const std::string tone = WriteVorbisTone(dataDir + "/tone.ogg", 1, 22050, 1.5f);
  ASSERT_FALSE(tone.empty()) << "libsndfile cannot write OGG Vorbis here";
  files.push_back(tone);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(std::filesystem::exists(file)) << "the build renders the music";
    ASSERT_TRUE(engine::VorbisDecoder::IsOgg(file));
    auto vorbis = engine::VorbisDecoder::OpenFile(file);
    // The reference decoder opens the same file separately, so the two keep their own read
    // positions.
    auto desktop = engine::AudioDecoder::Open(file);
    EXPECT_EQ(vorbis->Channels(), desktop->Channels());
    EXPECT_EQ(vorbis->Frequency(), desktop->Frequency());
    EXPECT_EQ(vorbis->Frames(), desktop->Frames());

    // Both decoders are now at their end, which the single-frame read further down relies on.
    const std::vector<int16_t> streamed = ReadAll(*vorbis);
    const std::vector<int16_t> reference = ReadAll(*desktop);
    // Every frame the header promises comes out, and then nothing more.
    EXPECT_EQ(static_cast<int64_t>(streamed.size()), vorbis->Frames() * vorbis->Channels());
    EXPECT_EQ(streamed.size(), reference.size());
    // The two decoders round the same floating-point signal to 16 bits.
    EXPECT_LE(MaxDifference(streamed, reference, reference.size()), 2);
    // Two silent decodings would agree perfectly, so the comparison above needs this check that
    // there is a signal at all.
    int loudest = 0;
    for (int16_t sample : streamed) loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    EXPECT_GT(loudest, 1000) << "decoded silence";
    // One frame needs one sample per channel, so this has room for up to four channels.
    int16_t extra[4];
    EXPECT_EQ(vorbis->Read(extra, 1), 0);

    // A loop starts over from the top, and a seek lands on the frame asked for.
    const int64_t middle = vorbis->Frames() / 2 + 17;
    // For the tone this is 33075 / 2 + 17 = 16554, which is no multiple of 4096, so the seek has
    // to land inside a piece and not on its edge.
    ASSERT_TRUE(vorbis->Seek(middle));
    std::vector<int16_t> after(static_cast<size_t>(Piece * vorbis->Channels()));
    ASSERT_EQ(vorbis->Read(after.data(), Piece), Piece);
    // Frame positions become sample offsets through the channel count. The slice covers the same
    // frames that were just read after the seek.
    const std::vector<int16_t> expected(reference.begin() + middle * vorbis->Channels(),
                                        reference.begin() + (middle + Piece) * vorbis->Channels());
    EXPECT_LE(MaxDifference(after, expected, expected.size()), 2);
    // Going back to the start after reading must give the full length again, as a looping theme
    // needs.
    ASSERT_TRUE(vorbis->Seek(0));
    EXPECT_EQ(ReadAll(*vorbis).size(), streamed.size());
    // The position just behind the last frame is a valid target from which nothing can be read.
    // One frame further, or a negative position, is refused.
    EXPECT_TRUE(vorbis->Seek(vorbis->Frames()));
    EXPECT_EQ(vorbis->Read(extra, 1), 0);
    EXPECT_FALSE(vorbis->Seek(vorbis->Frames() + 1));
    EXPECT_FALSE(vorbis->Seek(-1));
  }
}

TEST_F(VorbisDecoderTest, RefusesWhatIsNotAReadableVorbisStreamNamingTheFile) {
  const std::string wav = dataDir + "/tone.wav";
  {
    // The inner block closes the stream, so the bytes are on disk before the decoder opens the
    // file.
    std::ofstream out(wav, std::ios::binary);
    out << "RIFF\x24\0\0\0WAVEfmt ";
  }
  const std::string broken = dataDir + "/broken.ogg";
  // The file has the Ogg signature but no valid page behind it, so IsOgg accepts it and the
  // refusal must come from OpenFile. The temporary stream closes at the end of the statement.
  std::ofstream(broken, std::ios::binary) << "OggS" << std::string(200, '\x11');
  const std::string missing = dataDir + "/missing.ogg";
  EXPECT_FALSE(engine::VorbisDecoder::IsOgg(wav));
  // A missing file gives a plain false here, while OpenFile reports it with an exception.
  EXPECT_FALSE(engine::VorbisDecoder::IsOgg(missing));
  EXPECT_TRUE(engine::VorbisDecoder::IsOgg(broken));
  for (const std::string& file : {broken, missing, wav}) {
    try {
      engine::VorbisDecoder::OpenFile(file);
      // This records a failure without leaving the test, so the remaining files are still tried.
      ADD_FAILURE() << "opened " << file;
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.File(), file);
      // All three causes share one kind of message, which must say what format was expected.
      EXPECT_NE(error.Problem().find("OGG Vorbis"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace siege::test
