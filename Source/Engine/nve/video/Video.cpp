/*
 * Plays a video into a GPU texture. Init opens a VideoPlayer, sizes a power-of-two texture from
 * the first decoded picture and uploads that picture. Update advances a clock and uploads one
 * decoded frame for each elapsed frame period. myTime carries leftover time between calls, and
 * Update does nothing until Play has been called.
 */
#include "video/Video.h"

#include "loaders/JsonWords.h"

#include <bit>
#include <iostream>

namespace Norv
{
	namespace
	{
		// Init steps the clock by this much, so a first frame is shown only when one frame lasts no longer.
		constexpr float FIRST_STEP_SECONDS = 0.0001f;
	}

	Video::Video() = default;
	Video::~Video() = default;

	bool Video::Init(const char* aPath, bool aWithSound)
	{
		// A second Init on the same object fails, so the player is opened only once.
		if (myPlayer)
			return false;
		myPlayer = std::make_unique<VideoPlayer>();
		if (myPlayer->Init(aPath, aWithSound) != VideoPlayer::STATUS_OK)
			return false;

		myPlayer->DecodeFirstFrame();
		myVideoWidth = myPlayer->GetFrameWidth();
		myVideoHeight = myPlayer->GetFrameHeight();
		if (myVideoWidth == 0 || myVideoHeight == 0)
		{
			std::cerr << "Video error: " << impl::QuotePath(aPath ? aPath : "") << ": no picture could be decoded" << std::endl;
			return false;
		}
		// bit_ceil rounds each side up to a power of two, so 640 x 360 gives a 1024 x 512 texture;
		// CopyFrameTo zero-fills the unused area.
		const std::uint32_t someTextureWidth = std::bit_ceil(myVideoWidth);
		const std::uint32_t someTextureHeight = std::bit_ceil(myVideoHeight);
		if (!myTexture.IsCreated())
		{
			if (!myTexture.Create(someTextureWidth, someTextureHeight))
			{
				std::cerr << "Video error: " << impl::QuotePath(aPath) << ": no " << someTextureWidth << " x " << someTextureHeight << " texture could be made for its frames" << std::endl;
				return false;
			}
			myTextureRecord = std::make_unique<Texture>();
			myTextureRecord->myView = myTexture.GetView();
		}
		myTextureWidth = someTextureWidth;
		myTextureHeight = someTextureHeight;
		myState = STATE_PLAYING;

		// Playing is forced on only for this one upload pass, then restored and the clock reset,
		// so Init alone does not start playback.
		const bool someWasPlaying = myIsPlaying;
		myIsPlaying = true;
		myTime = FIRST_STEP_SECONDS;
		UploadDueFrames();
		myTime = 0.0f;
		myIsPlaying = someWasPlaying;
		return true;
	}

	void Video::Play(bool aLoop)
	{
		myIsPlaying = true;
		myIsLooping = aLoop;
	}

	void Video::Update(float aDeltaTime)
	{
		if (!myIsPlaying || myState == STATE_NONE)
			return;
		myTime += aDeltaTime;
		UploadDueFrames();
	}

	void Video::UploadDueFrames()
	{
		const float someFrameTime = static_cast<float>(1.0 / myPlayer->GetFrameRate());
		while (myTime >= someFrameTime)
		{
			// At end of stream the state turns finished and, when looping, Rewind seeks back; the
			// copy below still shows the last picture held.
			if (myPlayer->DecodeNextFrame() < 0)
			{
				myState = STATE_FINISHED;
				if (myIsLooping)
					myPlayer->Rewind();
			}
			const MappedTexture someMapped = myTexture.Map();
			if (!someMapped.myData)
				break;
			myPlayer->CopyFrameTo(someMapped.myData, someMapped.myRowPitch, myTexture.GetWidth(), myTexture.GetHeight());
			myTexture.Unmap();
			// One period is subtracted rather than the clock being zeroed, so the remainder
			// carries: 0.05 s at 25 fps (0.04 s per frame) uploads one frame and keeps 0.01 s.
			myTime -= someFrameTime;
		}
	}
}
