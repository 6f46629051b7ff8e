/*
 * Tests for Norv::Video and the Norv::VideoPlayer it wraps, run on clips written to a temporary
 * folder and a real Direct3D 11 device held by the fixture. A Video is opened with Init, started
 * with Play and advanced by Update with elapsed seconds. Each frame that falls due is decoded and
 * copied into a power-of-two dynamic texture, which the tests read back and compare with the pixel
 * values the clip writer put in. Failure paths check the stderr message and the STATE_NONE state,
 * and that Play and Update can still be called after a failed Init. One test runs with no device,
 * and the last one checks the frame-rate choice on its own.
 */
#include "video/Video.h"
#include "video/VideoPlayer.h"

#include "Support/GraphicsSetUp.h"
#include "Support/NamedPipe.h"
#include "Support/TempFolder.h"
#include "Support/VideoClip.h"
#include "d3d11/TestSeams.h"

extern "C"
{
#include <libavutil/rational.h>
}

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace
{
	// Fill byte for read-back buffers: a byte still equal to it after a copy was never written by
	// CopyFrameTo.
	constexpr std::uint8_t UNTOUCHED = 0xAB;

	// Frames are uploaded to textures of the engine's device.
	class VideoFile : public ::testing::Test
	{
	protected:
		// Every test needs the device; an ASSERT in SetUp stops the test before its body when the
		// device is not ready.
		void SetUp() override { ASSERT_TRUE(mySetUp.IsReady()); }

		// Writes the clip into the fixture's temporary folder and returns its path for Init. A
		// failed write is only recorded and the path is still returned, so the Init that follows
		// fails as well.
		std::string MakeClip(const char* aName, const NorvTest::ClipOptions& anOptions)
		{
			const std::filesystem::path somePath = myFolder.Path() / aName;
			EXPECT_TRUE(NorvTest::WriteVideoClip(somePath, anOptions));
			return somePath.string();
		}

		// Reads the whole file as a byte string so a valid clip can be cut into truncated ones; a
		// file that cannot be opened gives an empty string.
		std::string ReadBytes(const std::string& aPath)
		{
			std::ifstream someFile(aPath, std::ios::binary);
			return { std::istreambuf_iterator<char>(someFile), {} };
		}

		// The red value the frame aIndex decodes to.
		static int Grey(int aIndex) { return (NorvTest::ClipFrameLuma(aIndex) - 16) * 255 / 219; }

		// Holds the graphics device that every Video texture is created on; SetUp refuses to run a
		// test without it.
		NorvTest::GraphicsSetUp mySetUp;
		NorvTest::TempFolder myFolder;
	};

	// Reads the player's current picture through a texture-sized buffer of aPitch bytes a row.
	std::vector<std::uint8_t> CopyFrame(Norv::VideoPlayer& aPlayer, std::uint32_t aWidth, std::uint32_t aHeight, std::uint32_t aPitch)
	{
		// Holds aPitch × aHeight bytes, all set to UNTOUCHED first, so tests can tell skipped row
		// padding from zeroed texels.
		std::vector<std::uint8_t> someTexels(static_cast<std::size_t>(aPitch) * aHeight, UNTOUCHED);
		// This is an EXPECT, not an ASSERT: a refused copy is recorded and the unchanged buffer is
		// still returned.
		EXPECT_TRUE(aPlayer.CopyFrameTo(someTexels.data(), aPitch, aWidth, aHeight));
		return someTexels;
	}
}

// A 1280 x 720 clip gets a 2048 x 1024 texture, the next power of two on each axis. The picture
// sits at the top-left with alpha 255, and every texel to the right of x 1279 or below y 719 reads
// zero in all four channels.
TEST_F(VideoFile, FrameFillsTheTopLeftOfAPowerOfTwoTextureAndZeroesTheRest)
{
	NorvTest::ClipOptions someOptions;
	someOptions.myWidth = 1280;
	someOptions.myHeight = 720;
	someOptions.myFrameCount = 2;
	const std::string somePath = MakeClip("wide.mp4", someOptions);

	Norv::Video someVideo;
	ASSERT_TRUE(someVideo.Init(somePath.c_str(), true));
	EXPECT_EQ(someVideo.GetVideoWidth(), 1280u);
	EXPECT_EQ(someVideo.GetVideoHeight(), 720u);
	EXPECT_EQ(someVideo.GetTextureWidth(), 2048u);
	EXPECT_EQ(someVideo.GetTextureHeight(), 1024u);
	// Right after Init the state is already STATE_PLAYING, while IsPlaying stays false until Play
	// is called.
	EXPECT_EQ(someVideo.GetState(), Norv::Video::STATE_PLAYING);
	EXPECT_FALSE(someVideo.IsPlaying());
	// The sprite's record shows the frame texture: 2048 x 1024 sRGB, one level, dynamic.
	ASSERT_NE(someVideo.GetTextureRecord(), nullptr);
	EXPECT_EQ(someVideo.GetTextureRecord()->myView.Get(), someVideo.GetTexture().GetView());
	EXPECT_EQ(Norv::Texture::CalculateTextureSize(someVideo.GetTextureRecord()->myView.Get()), (Norv::Vector2<unsigned int>(2048, 1024)));
	D3D11_TEXTURE2D_DESC someDesc{};
	someVideo.GetTexture().GetTexture()->GetDesc(&someDesc);
	EXPECT_EQ(someDesc.MipLevels, 1u);
	EXPECT_EQ(someDesc.Format, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB);
	EXPECT_EQ(someDesc.Usage, D3D11_USAGE_DYNAMIC);

	// The uploaded frame, read back from the device.
	someVideo.Play(false);
	// At the clip's 25 frames a second, 0.04 s makes one frame due, so the texture is expected to
	// hold clip frame 1 (Grey(1)).
	someVideo.Update(0.04f);
	const std::vector<std::uint8_t> someUploaded = NorvTest::ReadBackTexture(Norv::DX11::ourDevice, Norv::DX11::ourContext, someVideo.GetTexture().GetTexture());
	ASSERT_EQ(someUploaded.size(), 2048u * 1024u * 4u);
	// The read-back is tightly packed RGBA: channel c of texel (x, y) sits at (y*2048+x)*4+c, so
	// (1279, 719, 2) is byte 5,895,166.
	const auto uploaded = [&](std::uint32_t x, std::uint32_t y, int c) { return someUploaded[(y * 2048 + x) * 4 + static_cast<std::uint32_t>(c)]; };
	EXPECT_NEAR(uploaded(0, 0, 0), Grey(1), 3);
	EXPECT_NEAR(uploaded(1279, 719, 2), Grey(1), 3);
	EXPECT_EQ(uploaded(1279, 719, 3), 255);
	// These texels are the padding corners: right of the picture on its first and last rows, below
	// it, and the texture's far corner. OR-ing the four channels lets one check cover every byte
	// of a texel.
	for (const auto& [x, y] : { std::pair{ 1280u, 0u }, { 2047u, 719u }, { 0u, 720u }, { 1279u, 1023u }, { 2047u, 1023u } })
		EXPECT_EQ(uploaded(x, y, 0) | uploaded(x, y, 1) | uploaded(x, y, 2) | uploaded(x, y, 3), 0) << x << ", " << y;

	// A row pitch wider than the texture: the padding is never written.
	Norv::VideoPlayer somePlayer;
	ASSERT_EQ(somePlayer.Init(somePath.c_str(), false), Norv::VideoPlayer::STATUS_OK);
	// Before any frame is decoded, CopyFrameTo returns false even when given a null buffer and a
	// zero pitch.
	EXPECT_FALSE(somePlayer.CopyFrameTo(nullptr, 0, 2048, 1024));
	// No Update has run on this player, so DecodeFirstFrame gives clip frame 0 and the texels
	// below match Grey(0).
	somePlayer.DecodeFirstFrame();
	// The pitch is 64 bytes wider than a 2048-texel RGBA row, so each row ends in a gap that the
	// copy must skip.
	constexpr std::uint32_t PITCH = 2048 * 4 + 64;
	const std::vector<std::uint8_t> someTexels = CopyFrame(somePlayer, 2048, 1024, PITCH);
	// Channel c of texel (x, y) sits at y*PITCH + x*4 + c, so byte 2048*4 of any row is its first
	// padding byte.
	const auto texel = [&](std::uint32_t x, std::uint32_t y, int c) { return someTexels[y * PITCH + x * 4 + static_cast<std::uint32_t>(c)]; };
	EXPECT_NEAR(texel(0, 0, 0), Grey(0), 3);
	EXPECT_NEAR(texel(1279, 719, 1), Grey(0), 3);
	EXPECT_EQ(texel(1279, 719, 3), 255);
	for (std::uint32_t y : { 0u, 400u, 719u })
	{
		for (std::uint32_t x : { 1280u, 1500u, 2047u })
			EXPECT_EQ(texel(x, y, 0) | texel(x, y, 1) | texel(x, y, 2) | texel(x, y, 3), 0) << x << ", " << y;
		// The first byte past the texel row (offset 8192) keeps UNTOUCHED, which shows the copy
		// writes only the texture width of each row, not the whole pitch.
		EXPECT_EQ(someTexels[y * PITCH + 2048 * 4], UNTOUCHED);
	}
	// Rows below the picture are zeroed across the texture width, and only red and alpha are
	// checked here. The row's last padding byte is still left alone.
	for (std::uint32_t y : { 720u, 900u, 1023u })
	{
		for (std::uint32_t x : { 0u, 640u, 2047u })
			EXPECT_EQ(texel(x, y, 0) | texel(x, y, 3), 0) << x << ", " << y;
		EXPECT_EQ(someTexels[y * PITCH + PITCH - 1], UNTOUCHED);
	}
	// Only the one successful CopyFrame counts; the refused call before decoding added nothing.
	EXPECT_EQ(somePlayer.GetCopiedFrameCount(), 1);
	// A pitch shorter than a texture row is refused.
	std::vector<std::uint8_t> someShort(2048 * 4);
	// A pitch of 100 is below the 2048*4 = 8192 bytes that one row needs, so the call is refused.
	EXPECT_FALSE(somePlayer.CopyFrameTo(someShort.data(), 100, 2048, 1));
}

TEST_F(VideoFile, FramesFallDueAtTheFrameRateAndTheRemainderCarriesOver)
{
	NorvTest::ClipOptions someOptions;
	someOptions.myFrameCount = 40;
	Norv::Video someVideo;
	ASSERT_TRUE(someVideo.Init(MakeClip("steady.mp4", someOptions).c_str(), false));
	const Norv::VideoPlayer& somePlayer = *someVideo.GetPlayer();
	EXPECT_DOUBLE_EQ(somePlayer.GetFrameRate(), 25.0);
	const int someStart = somePlayer.GetCopiedFrameCount();

	// Update before Play copies nothing, however much time is passed in.
	someVideo.Update(1.0f); // not playing yet
	EXPECT_EQ(somePlayer.GetCopiedFrameCount(), someStart);

	someVideo.Play(false);
	// 0.1 s × 25 = 2.5 frames. Depending on which call the half frame falls into, this call copies
	// 2 or 3.
	someVideo.Update(0.1f);
	const int someFirstCall = somePlayer.GetCopiedFrameCount() - someStart;
	EXPECT_GE(someFirstCall, 2);
	EXPECT_LE(someFirstCall, 3);
	// Ten calls add up to 1.0 s, which is 25 frames. The fraction carries over between calls, so
	// the total stays within one of 25 instead of drifting to 20 (truncating 2.5 each time) or 30
	// (rounding it up).
	for (int i = 0; i < 9; ++i)
		someVideo.Update(0.1f);
	EXPECT_NEAR(somePlayer.GetCopiedFrameCount() - someStart, 25, 1);
	// Only 25 of the 40 frames have been used, so the video is still playing.
	EXPECT_EQ(someVideo.GetState(), Norv::Video::STATE_PLAYING);
}

TEST_F(VideoFile, AFailedMapEndsTheCallAndTheDueFramesFollowLater)
{
	NorvTest::ClipOptions someOptions;
	someOptions.myFrameCount = 20;
	Norv::Video someVideo;
	ASSERT_TRUE(someVideo.Init(MakeClip("stalled.mp4", someOptions).c_str(), false));
	const Norv::VideoPlayer& somePlayer = *someVideo.GetPlayer();
	const int someStart = somePlayer.GetCopiedFrameCount();
	someVideo.Play(false);

	// Every texture map fails during this Update. 0.2 s makes 5 frames due at 25 fps, yet none is
	// copied, and the override is cleared before the next call.
	Platform::SetMapFailureOverride([] { return true; });
	someVideo.Update(0.2f);
	Platform::SetMapFailureOverride({});
	EXPECT_EQ(somePlayer.GetCopiedFrameCount(), someStart);

	// The time is kept: the next call uploads the frames that fell due.
	someVideo.Update(0.0f);
	// Zero elapsed time isolates the banked 0.2 s: 0.2 × 25 = 5 frames, with a margin of one.
	EXPECT_NEAR(somePlayer.GetCopiedFrameCount() - someStart, 5, 1);
}

TEST_F(VideoFile, EndOfStreamFinishesOrLoopsFromTheFirstFrame)
{
	NorvTest::ClipOptions someOptions;
	someOptions.myFrameCount = 6;
	const std::string somePath = MakeClip("short.mp4", someOptions);
	// The red value of the frame the video's texture shows, read back from the device.
	const auto Shown = [](const Norv::Video& aVideo) {
		const std::vector<std::uint8_t> someTexels = NorvTest::ReadBackTexture(Norv::DX11::ourDevice, Norv::DX11::ourContext, aVideo.GetTexture().GetTexture());
		// Returns the red byte of texel (0, 0), or -1 when the read-back is empty, a value no Grey
		// result can match.
		return someTexels.empty() ? -1 : static_cast<int>(someTexels[0]);
	};

	Norv::Video someOnce;
	ASSERT_TRUE(someOnce.Init(somePath.c_str(), false));
	someOnce.Play(false);
	// 0.2 s covers 5 of the 6 frames, so the video is still playing; the next 0.2 s passes the end
	// and the state becomes FINISHED.
	someOnce.Update(0.2f);
	EXPECT_EQ(someOnce.GetState(), Norv::Video::STATE_PLAYING);
	someOnce.Update(0.2f);
	EXPECT_EQ(someOnce.GetState(), Norv::Video::STATE_FINISHED);
	// It keeps showing its last frame while it is left playing.
	const int someCount = someOnce.GetPlayer()->GetCopiedFrameCount();
	someOnce.Update(0.2f);
	// The count rises, so Update keeps copying after the end, while the picture stays on the sixth
	// frame.
	EXPECT_GT(someOnce.GetPlayer()->GetCopiedFrameCount(), someCount);
	EXPECT_EQ(someOnce.GetState(), Norv::Video::STATE_FINISHED);
	EXPECT_NEAR(Shown(someOnce), Grey(5), 3) << "a one-shot video ends on its last frame";

	Norv::Video someLoop;
	ASSERT_TRUE(someLoop.Init(somePath.c_str(), false));
	someLoop.Play(true);
	// Each 0.04 s step makes one frame due, so seven steps are enough to pass the six-frame end.
	// The loop stops at FINISHED, which a looping video also reports at that moment.
	for (int i = 0; i < 7 && someLoop.GetState() != Norv::Video::STATE_FINISHED; ++i)
		someLoop.Update(0.04f);
	ASSERT_EQ(someLoop.GetState(), Norv::Video::STATE_FINISHED);
	EXPECT_NEAR(Shown(someLoop), Grey(5), 3);
	// Rewound at its end, it plays on from its first frame.
	someLoop.Update(0.04f);
	EXPECT_NEAR(Shown(someLoop), Grey(0), 3);
	someLoop.Update(0.04f);
	EXPECT_NEAR(Shown(someLoop), Grey(1), 3);
	const int someLoopCount = someLoop.GetPlayer()->GetCopiedFrameCount();
	// 0.4 s × 25 = 10 frames. The six-frame clip wraps past its end again and stays playing, so
	// about 10 more copies are made.
	someLoop.Update(0.4f);
	EXPECT_TRUE(someLoop.IsPlaying());
	EXPECT_NEAR(someLoop.GetPlayer()->GetCopiedFrameCount(), someLoopCount + 10, 1);

	// Rewound, the player decodes the first picture again.
	Norv::VideoPlayer somePlayer;
	ASSERT_EQ(somePlayer.Init(somePath.c_str(), false), Norv::VideoPlayer::STATUS_OK);
	int someDecoded = 0;
	// DecodeNextFrame returns a negative value at the end of the stream; a count of 6 shows each
	// frame was decoded exactly once.
	while (somePlayer.DecodeNextFrame() >= 0)
		++someDecoded;
	EXPECT_EQ(someDecoded, 6);
	// Copies the 64 x 64 clip at a pitch of 256 = 64*4, with no padding; byte 0 is the red of
	// texel (0, 0).
	EXPECT_NEAR(CopyFrame(somePlayer, 64, 64, 256)[0], Grey(5), 3);
	somePlayer.Rewind();
	EXPECT_GE(somePlayer.DecodeNextFrame(), 0);
	EXPECT_NEAR(CopyFrame(somePlayer, 64, 64, 256)[0], Grey(0), 3);
	EXPECT_GE(somePlayer.DecodeNextFrame(), 0);
	EXPECT_NEAR(CopyFrame(somePlayer, 64, 64, 256)[0], Grey(1), 3);
}

TEST_F(VideoFile, SoundOpensTheWaveOutOnlyWhenThereIsSoundAndItIsWanted)
{
	NorvTest::ClipOptions someSilent;
	someSilent.myFrameCount = 5;
	Norv::Video someQuiet;
	ASSERT_TRUE(someQuiet.Init(MakeClip("silent.mp4", someSilent).c_str(), true));
	someQuiet.Play(false);
	// The 5 frames end well within 0.3 s (7.5 frames' worth of time). A clip with no sound stream
	// opens no output, even though sound was asked for.
	someQuiet.Update(0.3f);
	EXPECT_EQ(someQuiet.GetState(), Norv::Video::STATE_FINISHED);
	EXPECT_FALSE(someQuiet.GetPlayer()->HasSoundOutput());

	NorvTest::ClipOptions someLoud = someSilent;
	someLoud.mySoundRate = 22050;
	const std::string somePath = MakeClip("loud.mp4", someLoud);
	Norv::Video someMuted;
	// The second Init argument is false here, so a clip that has sound still opens no output.
	ASSERT_TRUE(someMuted.Init(somePath.c_str(), false));
	someMuted.Play(false);
	someMuted.Update(0.3f);
	EXPECT_FALSE(someMuted.GetPlayer()->HasSoundOutput());

	Norv::Video someHeard;
	ASSERT_TRUE(someHeard.Init(somePath.c_str(), true));
	someHeard.Play(false);
	someHeard.Update(0.3f);
	EXPECT_TRUE(someHeard.GetPlayer()->HasSoundOutput());
}

TEST_F(VideoFile, EverySoundFrameAndTheResamplerTailAreQueued)
{
	// PCM in Matroska: many small sound packets, each decoding to exactly its samples.
	NorvTest::ClipOptions someOptions;
	someOptions.myFrameCount = 10; // 0.4 s
	someOptions.mySoundRate = 22050;
	someOptions.mySoundChannels = 2;
	Norv::Video someVideo;
	ASSERT_TRUE(someVideo.Init(MakeClip("pcm.mkv", someOptions).c_str(), true));
	someVideo.Play(false);
	for (int i = 0; i < 10 && someVideo.GetState() != Norv::Video::STATE_FINISHED; ++i)
		someVideo.Update(0.1f);
	ASSERT_EQ(someVideo.GetState(), Norv::Video::STATE_FINISHED);
	const double someSourceSeconds = 10.0 / 25.0;
	// 0.4 s × 44100 × 4 = 70,560 bytes: the 22050 Hz source is expected queued at 44100 Hz, 4
	// bytes per sample frame. The 16-byte margin is four sample frames, so a missing sound frame
	// or a dropped resampler tail would show.
	const double someExpectedBytes = someSourceSeconds * 44100 * 4;
	EXPECT_NEAR(static_cast<double>(someVideo.GetPlayer()->GetQueuedSoundBytes()), someExpectedBytes, 4 * 4);
}

TEST_F(VideoFile, MissingTruncatedAndGarbageFilesFailCleanly)
{
	const std::string someGood = ReadBytes(MakeClip("good.mp4", {}));
	// The cases are: a missing file, zero bytes, 4096 identical bytes, the first half of a valid
	// clip, and its first 64 bytes.
	const std::string someCases[] = {
		(myFolder.Path() / "missing.mp4").string(),
		myFolder.Write("empty.mp4", "").string(),
		myFolder.Write("garbage.mp4", std::string(4096, '\x5a')).string(),
		myFolder.Write("truncated.mp4", someGood.substr(0, someGood.size() / 2)).string(),
		myFolder.Write("header.mp4", someGood.substr(0, 64)).string(),
	};
	for (const std::string& somePath : someCases)
	{
		SCOPED_TRACE(somePath);
		// Stderr is captured around each Init so that every case must print its own "Video error:
		// " line.
		testing::internal::CaptureStderr();
		Norv::Video someVideo;
		EXPECT_FALSE(someVideo.Init(somePath.c_str(), true));
		EXPECT_NE(testing::internal::GetCapturedStderr().find("Video error: "), std::string::npos);
		EXPECT_EQ(someVideo.GetState(), Norv::Video::STATE_NONE);
		EXPECT_EQ(someVideo.GetTextureWidth(), 0u);
		// After a failed Init, Play and Update must still be callable, and a second Init must fail
		// the same way.
		someVideo.Play(false);
		someVideo.Update(1.0f);
		EXPECT_FALSE(someVideo.Init(somePath.c_str(), true));
	}

	// A pipe in place of the file is opened without waiting and refused, never handed to the demuxer;
	// the line break in its name is escaped, so the line stays one line.
	const NorvTest::NamedPipe somePipe(myFolder.Path() / "pi\nped.mp4");
	ASSERT_TRUE(somePipe.IsMade());
	testing::internal::CaptureStderr();
	// EndsInTime fails the test if Init blocks on the pipe instead of refusing it.
	EXPECT_TRUE(NorvTest::EndsInTime([somePiped = somePipe.Path().string()] {
		Norv::Video someVideo;
		EXPECT_FALSE(someVideo.Init(somePiped.c_str(), true));
	}));
	// The whole line is checked: the path in quotes, its line break written as backslash-n, and a
	// single trailing newline.
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Video error: \"" + myFolder.Path().string() + "/pi\\nped.mp4\": it is not a plain file\n");

	// Matroska cut short still plays what it holds, then ends.
	NorvTest::ClipOptions someOptions;
	someOptions.myFrameCount = 20;
	const std::string someLong = ReadBytes(MakeClip("long.mkv", someOptions));
	Norv::Video someCut;
	ASSERT_TRUE(someCut.Init(myFolder.Write("cut.mkv", someLong.substr(0, someLong.size() / 2)).string().c_str(), true));
	someCut.Play(false);
	// The first half of a 20-frame Matroska file still opens. 1.0 s is 25 frames' worth, more than
	// it holds, so it reaches FINISHED.
	someCut.Update(1.0f);
	EXPECT_EQ(someCut.GetState(), Norv::Video::STATE_FINISHED);
}

// This test has no fixture, so DX11::ourDevice is null. Init must fail and name the 64 x 64
// texture it could not make for the default clip, leave no texture record, and copy nothing after
// Play and Update.
TEST(VideoWithoutDevice, FailsToOpenWithAMessageAndPlaysNothing)
{
	NorvTest::TempFolder someFolder;
	const std::filesystem::path somePath = someFolder.Path() / "clip.mp4";
	ASSERT_TRUE(NorvTest::WriteVideoClip(somePath, {}));
	ASSERT_EQ(Norv::DX11::ourDevice, nullptr);
	testing::internal::CaptureStderr();
	Norv::Video someVideo;
	EXPECT_FALSE(someVideo.Init(somePath.string().c_str(), true));
	EXPECT_NE(testing::internal::GetCapturedStderr().find("Video error: \"" + somePath.string() + "\": no 64 x 64 texture"), std::string::npos);
	EXPECT_EQ(someVideo.GetState(), Norv::Video::STATE_NONE);
	EXPECT_EQ(someVideo.GetTextureRecord(), nullptr);
	someVideo.Play(false);
	someVideo.Update(1.0f);
	EXPECT_EQ(someVideo.GetPlayer()->GetCopiedFrameCount(), 0);
}

// Three rationals are tried in order, and the first usable rate wins; a zero numerator or
// denominator makes a rational unusable. The third one is read inverted, as a time base, so {1,
// 50} gives 50. {1, 100000}, a rate of 0.00001 a second, is passed over. When none qualifies,
// DEFAULT_FRAME_RATE is returned.
TEST(VideoFrameRate, FirstUsableRateWinsAndNoneGivesTheDefault)
{
	EXPECT_DOUBLE_EQ(Norv::VideoPlayer::ChooseFrameRate({ 30, 1 }, { 25, 1 }, { 1, 50 }), 30.0);
	EXPECT_DOUBLE_EQ(Norv::VideoPlayer::ChooseFrameRate({ 0, 1 }, { 24000, 1001 }, { 1, 50 }), 24000.0 / 1001.0);
	EXPECT_DOUBLE_EQ(Norv::VideoPlayer::ChooseFrameRate({ 5, 0 }, { 0, 0 }, { 1, 50 }), 50.0);
	EXPECT_DOUBLE_EQ(Norv::VideoPlayer::ChooseFrameRate({ 1, 100000 }, { 0, 0 }, { 0, 1 }), Norv::VideoPlayer::DEFAULT_FRAME_RATE);
	EXPECT_DOUBLE_EQ(Norv::VideoPlayer::ChooseFrameRate({ 0, 0 }, { 0, 0 }, { 0, 0 }), Norv::VideoPlayer::DEFAULT_FRAME_RATE);
}
