// The click sounds and the music: PCM 16-bit at 44100 Hz as SDL (the clicks) and libvorbisfile (the music)
// decode them, the right lengths, no clicks, and a music loop whose end flows into its start. Every Sound
// row of the table is checked as a click; what tells one sound from another has a test of its own.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <ostream>
#include <string>

#include "res_files.h"
#include "tools/music_bus.h"

// A row named by its path in what GoogleTest prints of a case (found beside GameFile).
static void PrintTo(GameFile file, std::ostream* out) { *out << GameFilePath(file); }

namespace {

// Every sound of the table is a click: short, for a move.
constexpr double ShortestClickMs = 30, LongestClickMs = 150;

double Milliseconds(const Pcm& pcm) { return 1000.0 * static_cast<double>(pcm.Frames()) / pcm.rate; }

int Peak(const Pcm& pcm) {
  int peak = 0;
  for (const auto s : pcm.data) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// Sign changes a millisecond within the frames [from, to) of channel 0.
double CrossingsPerMs(const Pcm& pcm, std::size_t from, std::size_t to) {
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) crossings += (pcm.Sample(i - 1, 0) < 0) != (pcm.Sample(i, 0) < 0);
  return crossings * 1000.0 / pcm.rate / static_cast<double>(to - from);
}

// Each Sound row of the table is one case, named for its file.
class ClickSounds : public ::testing::TestWithParam<GameFile> {};

std::string SoundName(const ::testing::TestParamInfo<GameFile>& info) {
  std::string name = GameFilePath(info.param);
  name.erase(0, name.find_last_of('/') + 1);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, ClickSounds, ::testing::ValuesIn(GameSounds), SoundName);

TEST_P(ClickSounds, DecodeAsShortPcm) {
  const char* name = GameFilePath(GetParam());
  const Pcm pcm = LoadSound(name);
  ASSERT_TRUE(pcm.loaded) << name << " does not decode";
  EXPECT_TRUE(pcm.sixteenBit) << name;
  EXPECT_EQ(pcm.rate, 44100) << name;
  EXPECT_GE(Milliseconds(pcm), ShortestClickMs) << name;
  EXPECT_LT(Milliseconds(pcm), LongestClickMs) << name;
}

TEST_P(ClickSounds, StartAndEndInSilenceWithoutClipping) {
  const char* name = GameFilePath(GetParam());
  const Pcm pcm = LoadSound(name);
  ASSERT_TRUE(pcm.loaded && pcm.sixteenBit) << name;
  const std::size_t n = pcm.Frames(), ms = 44;
  for (int ch = 0; ch < pcm.channels; ++ch) {
    EXPECT_LE(std::abs(pcm.Sample(0, ch)), 8) << name << ": starts with a jump";
    EXPECT_LE(std::abs(pcm.Sample(n - 1, ch)), 8) << name << ": ends with a jump";
    // Faded: the first and last millisecond stay well below the peak.
    for (std::size_t i = 0; i < ms; ++i) {
      EXPECT_LT(std::abs(pcm.Sample(i, ch)), Peak(pcm) / 2) << name << ": no fade in at frame " << i;
      EXPECT_LT(std::abs(pcm.Sample(n - 1 - i, ch)), Peak(pcm) / 2) << name << ": no fade out";
    }
  }
  EXPECT_GT(Peak(pcm), 32767 * 25 / 100) << name << ": too quiet";
  EXPECT_LT(Peak(pcm), 32767) << name << ": clipped";
}

// A sound copied from another row's maker would tell the player nothing new.
TEST(ClickSoundPitch, NoTwoSoundsAreTheSame) {
  for (std::size_t a = 0; a < GameSounds.size(); ++a) {
    for (std::size_t b = a + 1; b < GameSounds.size(); ++b) {
      const Pcm one = LoadSound(GameSounds[a]), other = LoadSound(GameSounds[b]);
      ASSERT_TRUE(one.loaded && other.loaded);
      EXPECT_NE(one.data, other.data) << GameFilePath(GameSounds[a]) << " and " << GameFilePath(GameSounds[b]);
    }
  }
}

TEST(ClickSoundPitch, ZipSweepsWhileBeepHoldsItsPitch) {
  const Pcm beep = LoadSound(GameFile::Beep), zip = LoadSound(GameFile::Zip);
  ASSERT_TRUE(beep.loaded && zip.loaded);
  const auto ratio = [](const Pcm& pcm) {
    const std::size_t third = pcm.Frames() / 3;
    return CrossingsPerMs(pcm, 0, third) / CrossingsPerMs(pcm, 2 * third, pcm.Frames());
  };
  EXPECT_NEAR(ratio(beep), 1.0, 0.15) << "the beep is one steady tone";
  EXPECT_GT(ratio(zip), 1.8) << "the zip glides down, clearly unlike the beep";
}

// The largest jump a loop may make from its last frame to its first: four times the typical step between
// neighbouring frames, i.e. the seam sounds like any other moment of the music.
struct Seam {
  double jump;     // |first - last|, worst channel
  double typical;  // RMS of the steps between neighbouring frames
};

Seam MeasureSeam(const Pcm& pcm, std::size_t frames) {
  Seam seam = {0, 0};
  for (int ch = 0; ch < pcm.channels; ++ch) {
    double sum = 0;
    for (std::size_t i = 1; i < frames; ++i) {
      const double d = pcm.Sample(i, ch) - pcm.Sample(i - 1, ch);
      sum += d * d;
    }
    seam.typical = std::max(seam.typical, std::sqrt(sum / static_cast<double>(frames - 1)));
    seam.jump = std::max(seam.jump, std::fabs(static_cast<double>(pcm.Sample(0, ch) - pcm.Sample(frames - 1, ch))));
  }
  return seam;
}

class MusicLoop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { music = new Pcm(LoadSound(GameFile::MusicLoop)); }
  static void TearDownTestSuite() {
    delete music;
    music = nullptr;
  }
  static Pcm* music;
};
Pcm* MusicLoop::music = nullptr;

TEST(MusicFile, NamesTheBundledLoopWithoutALineEnd) {
  const std::string text = ReadWholeFile(DataFolder() + "/" + GameFilePath(GameFile::DefaultMusic));
  EXPECT_EQ(text, GameFilePath(GameFile::MusicLoop));
  EXPECT_TRUE(LoadSound(text).loaded) << "the file it names does not decode";
}

TEST_F(MusicLoop, IsStereoPcmOfAtLeastThirtySeconds) {
  ASSERT_TRUE(music->loaded);
  EXPECT_TRUE(music->sixteenBit);
  EXPECT_EQ(music->rate, 44100);
  EXPECT_EQ(music->channels, 2);
  EXPECT_GE(Milliseconds(*music), 30000);
  // Decoded to the very frame the generator made: a frame more or less would be a gap or a cut at each pass.
  EXPECT_EQ(music->Frames(), static_cast<std::size_t>(LoopFrames));
}

TEST_F(MusicLoop, IsAudibleAndNotClipped) {
  ASSERT_TRUE(music->loaded);
  double sum = 0;
  for (const auto s : music->data) sum += static_cast<double>(s) * s;
  const double rms = std::sqrt(sum / static_cast<double>(music->data.size()));
  EXPECT_GT(rms, 32767 * 0.05) << "too quiet";
  EXPECT_LT(Peak(*music), 32767) << "clipped";
  // No silent stretch: every second carries sound.
  for (std::size_t second = 0; second + 1 < music->Frames() / 44100; ++second) {
    double s2 = 0;
    for (std::size_t i = second * 44100; i < (second + 1) * 44100; ++i) s2 += std::pow(music->Sample(i, 0), 2);
    EXPECT_GT(std::sqrt(s2 / 44100), 32767 * 0.01) << "second " << second << " is silent";
  }
}

TEST_F(MusicLoop, LastFrameMeetsTheFirstWithoutAJump) {
  ASSERT_TRUE(music->loaded && music->sixteenBit);
  const Seam seam = MeasureSeam(*music, music->Frames());
  EXPECT_LE(seam.jump, 4 * seam.typical) << "the loop clicks where it starts again";
}

TEST_F(MusicLoop, FirstStartComesOutOfSilenceSoftly) {
  // The player starts from silence: a loud first frame would click once at the very start.
  ASSERT_TRUE(music->loaded && music->sixteenBit);
  for (int ch = 0; ch < music->channels; ++ch) EXPECT_LE(std::abs(music->Sample(0, ch)), 32767 / 100) << "side " << ch;
}

Pcm Sine(double hz, std::size_t frames) {
  Pcm pcm;
  pcm.loaded = 1, pcm.rate = 44100, pcm.channels = 1, pcm.sixteenBit = 1;
  for (std::size_t i = 0; i < frames; ++i)
    pcm.data.push_back(static_cast<std::int16_t>(std::lrint(16000 * std::sin(2 * std::numbers::pi * hz * i / 44100))));
  return pcm;
}

TEST(SeamCheck, TellsAWholeNumberOfCyclesFromACutOne) {
  // 220 Hz: 44100 frames hold 220 whole cycles; 50 frames more end a quarter cycle away from the start.
  const Seam whole = MeasureSeam(Sine(220, 44100), 44100);
  const Seam cut = MeasureSeam(Sine(220, 44150), 44150);
  EXPECT_LE(whole.jump, 4 * whole.typical);
  EXPECT_GT(cut.jump, 4 * cut.typical);
}

}  // namespace
