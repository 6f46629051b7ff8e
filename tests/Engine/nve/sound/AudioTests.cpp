/*
 * Exercises Norv::Audio handles end to end: the fixture writes a settings file and constant-valued
 * WAV files into the executable's data folder, initialises handles on them, then pulls the output
 * mix by hand through Platform::MixBassOutput and reads channel states straight from BASS. Load
 * writes the file before Init so the handle finds it, and keeps every handle in one container that
 * TearDown stops at once. Because the tests pull the mix themselves, each Mix call moves every
 * playing channel on by that many frames, so sample values and play positions can be predicted
 * exactly. The tests cover refused and failed loads, volume and pan, loop stopping, pause and
 * resume, and the per-sample channel limit.
 */
#include "sound/Audio.h"
#include "sound/AudioOut.h"

#include "bass/BassOutput.h"
#include "bass/bass.h"
#include "settings/settings.h"

#include "Support/ExecutableFolder.h"
#include "Support/WavFile.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace
{
	// Frame count treated as one second; half of it, 22050 frames, is the loop pass length used in
	// the stop test.
	constexpr std::size_t ONE_SECOND = 44100;

	// Sounds under the executable's "data/" folder, resolved as the game resolves them.
	class Sound : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			myFolder.WriteSettings(R"({"window_settings": {"title": "T"}})");
			// Settings must be loaded before any handle is initialised; the ASSERT ends the test
			// at once if they fail.
			ASSERT_TRUE(Norv::LoadSettings("Game"));
		}

		void TearDown() override
		{
			// Stop(true) silences each handle immediately, so no channel of one test keeps
			// sounding into the next.
			for (Norv::Audio& someSound : mySounds)
				someSound.Stop(true);
		}

		// A loaded handle of aFrames constant frames (aLeft, aRight).
		Norv::Audio& Load(const char* aName, bool aLoop, std::size_t aFrames = ONE_SECOND, std::int16_t aLeft = 1000, std::int16_t aRight = 1000)
		{
			// The WAV is written before Init because Init loads the file by its name under data/.
			myFolder.Write(std::filesystem::path("data") / aName, NorvTest::MakeConstantWav(aFrames, aLeft, aRight));
			// A deque keeps the returned reference valid when later Loads append more handles,
			// which a vector's reallocation would not.
			Norv::Audio& someSound = mySounds.emplace_back();
			someSound.Init(aName, aLoop);
			return someSound;
		}

		// The mix in 16-bit units.
		static std::vector<float> Mix(std::size_t aFrames)
		{
			// The output is interleaved stereo, two floats per frame; scaling by 32768 turns the
			// float mix back into 16-bit units, so a source sample of 1000 at volume 1 reads as
			// 1000.
			std::vector<float> someOut(aFrames * 2);
			Platform::MixBassOutput(someOut.data(), aFrames);
			for (float& someValue : someOut)
				someValue *= 32768.0f;
			return someOut;
		}

		// BASS_ChannelIsActive reports playing, paused or stopped for the handle's current
		// channel.
		static DWORD StateOf(const Norv::Audio& aSound) { return BASS_ChannelIsActive(aSound.GetChannel()); }

		NorvTest::ExecutableFolder myFolder;
		std::deque<Norv::Audio> mySounds;
	};
}

TEST_F(Sound, SecondLoadOfAFileIsRefusedWithAMessage)
{
	// The name holds a line break so that the error message's escaping can be checked; the first
	// load gets a real id, neither 0 nor NO_SAMPLE.
	Norv::Audio& someFirst = Load("SFX/tw\nice.wav", false);
	EXPECT_NE(someFirst.GetSampleId(), 0u);
	EXPECT_NE(someFirst.GetSampleId(), Norv::AudioOut::NO_SAMPLE);

	testing::internal::CaptureStderr();
	Norv::Audio& someSecond = mySounds.emplace_back();
	someSecond.Init("SFX/tw\nice.wav", true);
	const std::string someMessage = testing::internal::GetCapturedStderr();
	// A refused duplicate gets id 0, which differs from the NO_SAMPLE that a missing or broken
	// file gets.
	EXPECT_EQ(someSecond.GetSampleId(), 0u);
	const std::string someResolved = Norv::Settings::ResolveAssetPath("SFX/tw\nice.wav");
	// A line break in the name is escaped: the message stays one line.
	const std::size_t someBreak = someResolved.find('\n');
	// The break becomes the two characters backslash and n, so a resolved path "a<break>b" is
	// printed as "a\nb".
	EXPECT_EQ(someMessage, "Audio error: \"" + someResolved.substr(0, someBreak) + "\\n" + someResolved.substr(someBreak + 1) + "\" already loaded\n");
	// The sample stays registered under the first handle's id.
	EXPECT_EQ(Norv::AudioOut::GetInstance().FindSample(someResolved), someFirst.GetSampleId());

	// The refused handle plays nothing.
	someSecond.Play();
	EXPECT_EQ(someSecond.GetChannel(), 0u);
}

TEST_F(Sound, MissingFileGivesAHandleThatIgnoresEverything)
{
	testing::internal::CaptureStderr();
	Norv::Audio someMissing;
	someMissing.Init("SFX/nowhere.wav", false);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("SFX/nowhere.wav"), std::string::npos);
	EXPECT_EQ(someMissing.GetSampleId(), Norv::AudioOut::NO_SAMPLE);

	testing::internal::CaptureStderr();
	// The header stops right after "fmt ", so decoding fails and the handle gets no sample.
	myFolder.Write("data/SFX/broken.wav", "RIFF....WAVEfmt ");
	Norv::Audio someBroken;
	someBroken.Init("SFX/broken.wav", false);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("broken.wav"), std::string::npos);
	EXPECT_EQ(someBroken.GetSampleId(), Norv::AudioOut::NO_SAMPLE);

	// Every playback call on an unloaded handle does nothing and leaves the channel at 0, yet
	// volume and position are still stored and read back.
	someMissing.Play();
	someMissing.Pause();
	someMissing.Resume();
	someMissing.Stop(true);
	someMissing.Stop(false);
	EXPECT_EQ(someMissing.GetChannel(), 0u);
	someMissing.SetVolume(0.25f);
	EXPECT_EQ(someMissing.GetVolume(), 0.25f);
	someMissing.SetPosition({ -1.0f, 0.0f });
	EXPECT_EQ(someMissing.GetPosition().x, -1.0f);
}

TEST_F(Sound, VolumeAboveOneAmplifiesAndPanSilencesASide)
{
	// Left 1000 and right 20000 at volume 2 mix to 2000 and 40000; 40000 is above the 16-bit
	// range, so the float mix is not clipped.
	Norv::Audio& someSound = Load("SFX/level.wav", true, ONE_SECOND, 1000, 20000);
	someSound.SetVolume(2.0f);
	someSound.Play();
	ASSERT_EQ(StateOf(someSound), BASS_ACTIVE_PLAYING);
	EXPECT_EQ(Mix(4), (std::vector<float>{ 2000, 40000, 2000, 40000, 2000, 40000, 2000, 40000 }));

	// Full left pan (x -1) silences the right side but keeps the left at full volume, 2000; full
	// right at volume 0.5 gives 20000 × 0.5 = 10000.
	someSound.SetPosition({ -1.0f, 0.0f });
	EXPECT_EQ(Mix(1), (std::vector<float>{ 2000, 0 }));
	someSound.SetPosition({ 1.0f, 0.0f });
	someSound.SetVolume(0.5f);
	EXPECT_EQ(Mix(1), (std::vector<float>{ 0, 10000 }));
}

TEST_F(Sound, StopLetsALoopFinishItsPassOrSilencesItAtOnce)
{
	// Half-second passes: long against the device's own pulls, which also move channels on.
	Norv::Audio& someLoop = Load("SFX/loop.wav", true, ONE_SECOND / 2);
	someLoop.Play();
	// 22050 + 10 frames lands ten frames into the second pass, which only happens if the channel
	// loops.
	Mix(ONE_SECOND / 2 + 10); // into the second pass: it loops
	ASSERT_EQ(StateOf(someLoop), BASS_ACTIVE_PLAYING);

	// A gentle stop clears the loop flag and lets the current pass play out: the next frame is
	// still 1000, and half a second later the channel has stopped.
	someLoop.Stop(false);
	EXPECT_EQ(StateOf(someLoop), BASS_ACTIVE_PLAYING);
	EXPECT_EQ(BASS_ChannelFlags(someLoop.GetChannel(), 0, 0) & BASS_SAMPLE_LOOP, 0u);
	EXPECT_EQ(Mix(1), (std::vector<float>{ 1000, 1000 }));
	Mix(ONE_SECOND / 2);
	EXPECT_EQ(StateOf(someLoop), BASS_ACTIVE_STOPPED);

	someLoop.Play();
	ASSERT_EQ(StateOf(someLoop), BASS_ACTIVE_PLAYING);
	// Stop(true) halts the channel at once, so the very next frame is silent.
	someLoop.Stop(true);
	EXPECT_EQ(StateOf(someLoop), BASS_ACTIVE_STOPPED);
	EXPECT_EQ(Mix(1), (std::vector<float>{ 0, 0 }));

	// A one-shot sound is not a loop: stopping it gently leaves it alone.
	Norv::Audio& someOnce = Load("SFX/once.wav", false);
	someOnce.Play();
	// A one-shot has no loop flag to clear, so a gentle stop leaves it playing.
	someOnce.Stop(false);
	EXPECT_EQ(StateOf(someOnce), BASS_ACTIVE_PLAYING);
}

TEST_F(Sound, ResumeRestartsOnlyPausedChannels)
{
	Norv::Audio& someSound = Load("SFX/steps.wav", false, ONE_SECOND);
	someSound.Play();
	const std::uint32_t someFirst = someSound.GetChannel();
	Mix(ONE_SECOND / 2);
	// A second Play on a one-shot opens another channel instead of restarting the first.
	someSound.Play();
	const std::uint32_t someSecond = someSound.GetChannel();
	ASSERT_NE(someFirst, someSecond);
	// The first channel has now run 22050 + 22150 frames, past its one-second length; the second
	// has run only 22150.
	Mix(ONE_SECOND / 2 + 100); // the first ends, the second plays on
	ASSERT_EQ(BASS_ChannelIsActive(someFirst), BASS_ACTIVE_STOPPED);

	someSound.Pause();
	EXPECT_EQ(BASS_ChannelIsActive(someSecond), BASS_ACTIVE_PAUSED);
	EXPECT_EQ(Mix(1), (std::vector<float>{ 0, 0 }));
	// Resume restarts only paused channels, so the ended first channel stays stopped.
	someSound.Resume();
	EXPECT_EQ(BASS_ChannelIsActive(someSecond), BASS_ACTIVE_PLAYING);
	EXPECT_EQ(BASS_ChannelIsActive(someFirst), BASS_ACTIVE_STOPPED);
}

TEST_F(Sound, AOneShotOverlapsUpToThreeTimes)
{
	Norv::Audio& someSound = Load("SFX/hit.wav", false, ONE_SECOND, 100, 100);
	// Five plays leave three channels; at 100 each the mix is 3 × 100 = 300 per side.
	for (int i = 0; i < 5; ++i)
		someSound.Play();
	EXPECT_EQ(Norv::AudioOut::GetInstance().GetChannels(someSound.GetSampleId()).size(), 3u);
	EXPECT_EQ(Mix(1), (std::vector<float>{ 300, 300 }));

	// A looping sound refuses a fourth channel instead of replacing one.
	Norv::Audio& someLoop = Load("SFX/hum.wav", true, ONE_SECOND, 10, 10);
	for (int i = 0; i < 4; ++i)
		someLoop.Play();
	EXPECT_EQ(Norv::AudioOut::GetInstance().GetChannels(someLoop.GetSampleId()).size(), 3u);
	// Three hum channels add 3 × 10 = 30 to the 300 of the hit, giving 330.
	EXPECT_EQ(Mix(1), (std::vector<float>{ 330, 330 }));
}
