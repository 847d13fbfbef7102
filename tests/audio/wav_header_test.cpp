// The sound header check: the table of lying and honest WAV headers, and the files the mixer never sees.
#include "platform/sound/wav_header.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/audio.h"
#include "game/game_files.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/odd_sounds.h"
#include "tests/support/row_name.h"

namespace {

WavVerdict Check(const std::string& bytes) {
  return WavHeaderCheck(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), bytes.size());
}

TEST(WavHeader, RefusesWhatTheMixerCannotTakeSafely) {
  for (const OddSound& row : OddSounds) {
    const WavVerdict verdict = Check(WavBytes(row.fields));
    EXPECT_EQ(verdict.fits, row.fits) << row.name << ": " << (verdict.reason != nullptr ? verdict.reason : "");
    EXPECT_EQ(verdict.reason == nullptr, row.fits == 1) << row.name;
    EXPECT_EQ(verdict.soundless, row.fields.claimedData < row.fields.channels * row.fields.bits / 8u ? 1 : 0)
        << row.name;
  }
}

TEST(WavHeader, ChunkLayoutsAndOtherFormats) {
  const std::string click = WavBytes({1, 1, 44100, 16, 100, 100});
  std::string listFirst = click;  // a LIST chunk of odd size (padded) before the format
  listFirst.insert(12, std::string("LIST\x03\0\0\0abc\0", 12));
  std::string dataFirst = click.substr(0, 12) + click.substr(36) + click.substr(12, 24);
  std::string cutFormat = click.substr(0, 30);
  std::string hugeChunk = click;  // a chunk claiming 4 GB before the format: no wrap past the end
  hugeChunk.insert(12, std::string("junk\xff\xff\xff\xff", 8));
  const struct {
    const char* name;
    std::string bytes;
    std::int32_t fits;
  } rows[] = {
      {"ListChunkFirst", listFirst, 1},
      {"DataBeforeFormat", dataFirst, 0},
      {"FormatCutShort", cutFormat, 0},
      {"HugeChunkFirst", hugeChunk, 0},
      {"Ogg", std::string("OggS\0\x02", 6), 1},
      {"Text", "not a sound at all\n", 0},
      {"Empty", "", 0},
      {"RiffButNotWave", "RIFF\x04\0\0\0AVI ", 0},
  };
  for (const auto& row : rows) EXPECT_EQ(Check(row.bytes).fits, row.fits) << row.name;
}

class RefusedSample : public ::testing::TestWithParam<OddSound> {
 protected:
  void SetUp() override { UseHeadlessAudio(); }
  void TearDown() override { Audio::Free(); }
  PlayFolder folder;
};

// The game's way in: a refused beep is named and left out, the other sample plays on.
TEST_P(RefusedSample, IsNamedAndLeftOutAndPlayGoesOn) {
  WriteFile(GameFilePath(GameFile::Beep), WavBytes(GetParam().fields));
  WriteLevelWav(GameFilePath(GameFile::Zip), 4410, 1000);
  ::testing::internal::CaptureStderr();
  Audio::Start("");
  const std::string said = ::testing::internal::GetCapturedStderr();
  Audio::Play(GameFile::Beep);
  EXPECT_EQ(Audio::SamplesSounding(), 0);
  EXPECT_NE(said.find(std::string("the sound ") + GameFilePath(GameFile::Beep) + " is left out"), std::string::npos)
      << said;
  Audio::Play(GameFile::Zip);
  EXPECT_EQ(Audio::SamplesSounding(), 1);
}

std::vector<OddSound> Refused() {
  std::vector<OddSound> rows;
  for (const OddSound& row : OddSounds) {
    if (row.fits == 0) rows.push_back(row);
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedSample, ::testing::ValuesIn(Refused()), RowName<OddSound>);

}  // namespace
