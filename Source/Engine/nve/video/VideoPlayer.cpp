/*
 * Wraps FFmpeg to decode one video stream into RGBA pictures and, when asked, the first audio
 * stream into 16-bit stereo PCM written to a WaveOutRing. Init opens the file, finds the streams,
 * and prepares the decoders and an RGBA buffer. DecodeNextFrame then reads packets, feeding video
 * to its decoder and sending audio straight through to sound output, until a picture comes out.
 * CopyFrameTo converts the held picture with swscale and writes it into a mapped texture, padding
 * the rest. At end of input the decoders are drained, and Rewind seeks to the start and clears
 * that state.
 */
#include "video/VideoPlayer.h"

#include "files/FilePath.h"
#include "loaders/JsonWords.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <iostream>

namespace Norv
{
	namespace
	{
		// Caps the packets read in one DecodeNextFrame call, so a stream that never yields a
		// picture cannot keep the caller in the loop.
		constexpr int MAX_PACKETS_PER_FRAME = 10000;
		// Rates below this count as unset in ChooseFrameRate.
		constexpr double MIN_FRAME_RATE = 0.000025;
		// Sound leaves the resampler as interleaved signed 16-bit stereo at this rate; these sizes
		// also fill the WAVEFORMATEX in QueueSound.
		constexpr int OUTPUT_RATE_HZ = 44100;
		constexpr int OUTPUT_CHANNELS = 2;
		constexpr int OUTPUT_BYTES_PER_SAMPLE = 2;
		constexpr int WAVE_OUT_BUFFER_COUNT = 16;
		constexpr int WAVE_OUT_BUFFER_BYTES = 4096;
		constexpr AVPixelFormat PICTURE_FORMAT = AV_PIX_FMT_RGBA;
		constexpr int PICTURE_BYTES_PER_PIXEL = 4;

		double ToDouble(const AVRational& aRational)
		{
			// A zero numerator or denominator gives 0, which ChooseFrameRate treats as no rate,
			// instead of dividing by zero.
			return aRational.num == 0 || aRational.den == 0 ? 0.0 : av_q2d(aRational);
		}

		std::string ErrorText(int anError)
		{
			char someText[AV_ERROR_MAX_STRING_SIZE] = {};
			av_strerror(anError, someText, sizeof(someText));
			return someText;
		}

		// Logs the reason with the file's path and returns the generic failure status, so a caller
		// can return the result directly.
		int Fail(const std::string& aPath, const std::string& aReason)
		{
			std::cerr << "Video error: " << impl::QuotePath(aPath) << ": " << aReason << std::endl;
			return VideoPlayer::STATUS_FFMPEG_FAILED;
		}
	}

	VideoPlayer::VideoPlayer() = default;
	VideoPlayer::~VideoPlayer() = default;

	// ---------------------------------------------------------------- opening

	int VideoPlayer::Init(const char* aPath, bool aWithSound)
	{
		const std::filesystem::path someFile = Platform::ResolveFilePath(std::string_view(aPath ? aPath : ""));
		// Only a plain file is handed to the demuxer, the one opened here: a pipe or a
		// device could block it for good.
		const Platform::PlainFile someOpened(someFile);
		if (!someOpened.IsOpen())
		{
			std::cerr << "Video error: " << impl::QuotePath(someFile.string()) << ": " << Platform::WhyUnreadable(someFile) << std::endl;
			return STATUS_UNREADABLE;
		}
		myPath = someFile.string();

		AVFormatContext* someFormat = nullptr;
		if (const int someResult = avformat_open_input(&someFormat, someOpened.ProcessPath().c_str(), nullptr, nullptr); someResult < 0)
			return Fail(myPath, ErrorText(someResult));
		// Ownership passes to myFormat only after a successful open, because avformat_open_input
		// frees the context itself on failure.
		myFormat.reset(someFormat);
		if (const int someResult = avformat_find_stream_info(myFormat.get(), nullptr); someResult < 0)
			return Fail(myPath, ErrorText(someResult));

		const AVCodec* someVideoDecoder = nullptr;
		// When several video streams exist, the last one wins. Only the first audio stream is
		// kept, and only when sound is requested.
		for (unsigned i = 0; i < myFormat->nb_streams; ++i)
		{
			AVStream* someStream = myFormat->streams[i];
			const AVMediaType someType = someStream->codecpar->codec_type;
			if (someType == AVMEDIA_TYPE_VIDEO)
			{
				myVideoStreamIndex = static_cast<int>(i);
				someVideoDecoder = avcodec_find_decoder(someStream->codecpar->codec_id);
			}
			else if (someType == AVMEDIA_TYPE_AUDIO && aWithSound && !mySoundStream)
				mySoundStream = someStream;
		}

		// Sound is opened before the video check, so a sound failure is returned even for a file
		// whose video cannot be decoded.
		if (mySoundStream)
		{
			if (const int someStatus = OpenSound(*mySoundStream); someStatus != STATUS_OK)
				return someStatus;
		}

		if (myVideoStreamIndex < 0 || !someVideoDecoder)
			return Fail(myPath, "no video stream that can be decoded");
		myVideoContext.reset(avcodec_alloc_context3(someVideoDecoder));
		if (!myVideoContext || avcodec_parameters_to_context(myVideoContext.get(), myFormat->streams[myVideoStreamIndex]->codecpar) < 0)
			return Fail(myPath, "no video decoder context");
		if (const int someResult = avcodec_open2(myVideoContext.get(), someVideoDecoder, nullptr); someResult < 0)
			return Fail(myPath, ErrorText(someResult));

		myWidth = myVideoContext->width;
		myHeight = myVideoContext->height;
		// Size of one tightly packed RGBA picture (alignment 1): 640 x 360 x 4 = 921600 bytes.
		// Zero or a negative result means the size is invalid.
		const int someBufferSize = av_image_get_buffer_size(PICTURE_FORMAT, myWidth, myHeight, 1);
		myVideoFrame.reset(av_frame_alloc());
		myReceivedFrame.reset(av_frame_alloc());
		myRgbaFrame.reset(av_frame_alloc());
		myPacket.reset(av_packet_alloc());
		if (someBufferSize <= 0 || !myVideoFrame || !myReceivedFrame || !myRgbaFrame || !myPacket)
			return Fail(myPath, "the picture size " + std::to_string(myWidth) + " x " + std::to_string(myHeight) + " cannot be converted");
		myRgbaBuffer.reset(static_cast<std::uint8_t*>(av_malloc(static_cast<std::size_t>(someBufferSize))));
		if (!myRgbaBuffer)
			return Fail(myPath, "out of memory");
		// Points myRgbaFrame's planes into myRgbaBuffer, so sws_scale writes straight into that
		// buffer.
		av_image_fill_arrays(myRgbaFrame->data, myRgbaFrame->linesize, myRgbaBuffer.get(), PICTURE_FORMAT, myWidth, myHeight, 1);
		// Every decoding and seeking call below checks myIsOpen, so it is set only after every
		// allocation has succeeded.
		myIsOpen = true;
		return STATUS_OK;
	}

	int VideoPlayer::OpenSound(AVStream& aStream)
	{
		const AVCodec* someDecoder = avcodec_find_decoder(aStream.codecpar->codec_id);
		if (!someDecoder)
		{
			std::cout << "Couldn't find a proper decoder for audio" << std::endl;
			return STATUS_FFMPEG_FAILED;
		}
		mySoundContext.reset(avcodec_alloc_context3(someDecoder));
		if (!mySoundContext || avcodec_parameters_to_context(mySoundContext.get(), aStream.codecpar) < 0
			|| avcodec_open2(mySoundContext.get(), someDecoder, nullptr) < 0)
		{
			std::cout << "Couldn't open the context with the decoder for audio" << std::endl;
			return STATUS_FFMPEG_FAILED;
		}

		AVChannelLayout someInputLayout;
		// The input layout is rebuilt as the default layout for the stream's channel count.
		av_channel_layout_default(&someInputLayout, mySoundContext->ch_layout.nb_channels);
		AVChannelLayout someOutputLayout = AV_CHANNEL_LAYOUT_STEREO;
		SwrContext* someResampler = nullptr;
		// Resamples from the decoder's sample format and rate to interleaved S16 stereo at
		// OUTPUT_RATE_HZ.
		const int someResult = swr_alloc_set_opts2(&someResampler, &someOutputLayout, AV_SAMPLE_FMT_S16, OUTPUT_RATE_HZ,
			&someInputLayout, mySoundContext->sample_fmt, mySoundContext->sample_rate, 0, nullptr);
		av_channel_layout_uninit(&someInputLayout);
		myResampler.reset(someResampler);
		if (someResult < 0 || !myResampler)
		{
			std::cout << "Couldn't create the SwrContext" << std::endl;
			return STATUS_FFMPEG_FAILED;
		}
		if (swr_init(myResampler.get()) < 0)
		{
			std::cout << "Couldn't initialize the SwrContext" << std::endl;
			return STATUS_FFMPEG_FAILED;
		}
		mySoundFrame.reset(av_frame_alloc());
		return mySoundFrame ? STATUS_OK : STATUS_FFMPEG_FAILED;
	}

	// ---------------------------------------------------------------- decoding

	bool VideoPlayer::DecodeFirstFrame()
	{
		// The decode result is not passed on; Video::Init checks for a picture through
		// GetFrameWidth and GetFrameHeight instead.
		DecodeNextFrame();
		return true;
	}

	int VideoPlayer::DecodeNextFrame()
	{
		// A player whose Init did not finish reports end of stream, which Video treats as
		// finished.
		if (!myIsOpen)
			return AVERROR_EOF;
		for (int somePackets = 0; somePackets < MAX_PACKETS_PER_FRAME; ++somePackets)
		{
			// A packet may hold more than one picture: take those left first. Pictures
			// are received aside, as a failed receive clears the frame it is given.
			if (avcodec_receive_frame(myVideoContext.get(), myReceivedFrame.get()) == 0)
			{
				// The previous picture is released only once a new one has arrived, so the last
				// good picture stays available to CopyFrameTo.
				av_frame_unref(myVideoFrame.get());
				av_frame_move_ref(myVideoFrame.get(), myReceivedFrame.get());
				myHasPicture = true;
				// While draining, the read result is already negative, so 0 is returned to report
				// a picture. Otherwise the last av_read_frame result, 0 after a successful read,
				// is passed on.
				return myIsDraining ? 0 : myLastReadResult;
			}
			// Draining with nothing left returns the negative read result, which callers take as
			// end of stream.
			if (myIsDraining)
				return myLastReadResult;

			myLastReadResult = av_read_frame(myFormat.get(), myPacket.get());
			// A failed read, at end of file or on an error, flushes the decoders and loops once
			// more to collect any pictures they still hold.
			if (myLastReadResult < 0)
			{
				StartDraining();
				continue;
			}
			if (myPacket->stream_index == myVideoStreamIndex)
				avcodec_send_packet(myVideoContext.get(), myPacket.get());
			else if (mySoundStream && myPacket->stream_index == mySoundStream->index)
				DecodeSoundPacket(myPacket.get());
			// Unreferencing after use lets the next av_read_frame reuse myPacket.
			av_packet_unref(myPacket.get());
		}
		return myLastReadResult;
	}

	void VideoPlayer::DecodeSoundPacket(const AVPacket* aPacket)
	{
		if (avcodec_send_packet(mySoundContext.get(), aPacket) < 0)
			return;
		// One packet can yield several audio frames; each one is resampled and queued.
		while (avcodec_receive_frame(mySoundContext.get(), mySoundFrame.get()) == 0)
			QueueSound(mySoundFrame.get());
	}

	void VideoPlayer::QueueSound(const AVFrame* aFrame)
	{
		// A null frame flushes the resampler: with zero input samples it outputs only what it has
		// buffered.
		const int someInputSamples = aFrame ? aFrame->nb_samples : 0;
		// Upper bound on the output including delayed samples: 1024 samples at 48000 Hz give
		// roughly 941 at 44100 Hz, plus any buffered.
		const int someMaxSamples = swr_get_out_samples(myResampler.get(), someInputSamples);
		if (someMaxSamples <= 0)
			return;
		const std::size_t someMaxBytes = static_cast<std::size_t>(someMaxSamples) * OUTPUT_CHANNELS * OUTPUT_BYTES_PER_SAMPLE;
		// The buffer only grows, so it is reused across frames.
		if (mySoundBuffer.size() < someMaxBytes)
			mySoundBuffer.resize(someMaxBytes);
		std::uint8_t* someOutput = mySoundBuffer.data();
		const int someSamples = swr_convert(myResampler.get(), &someOutput, someMaxSamples,
			aFrame ? const_cast<const std::uint8_t**>(aFrame->extended_data) : nullptr, someInputSamples);
		if (someSamples <= 0)
			return;
		// The WaveOutRing is made on the first converted samples, so none exists until sound is
		// actually produced.
		if (!myIsWaveOutCreated)
		{
			// PCM header: a byte rate of 2 x 44100 x 2 = 176400 per second, a block align of 4
			// bytes per stereo frame, and 16 bits per sample.
			const WAVEFORMATEX someFormat = { WAVE_FORMAT_PCM, OUTPUT_CHANNELS, OUTPUT_RATE_HZ,
				OUTPUT_CHANNELS * OUTPUT_RATE_HZ * OUTPUT_BYTES_PER_SAMPLE, OUTPUT_CHANNELS * OUTPUT_BYTES_PER_SAMPLE, 8 * OUTPUT_BYTES_PER_SAMPLE, 0 };
			myWaveOut = std::make_unique<WaveOutRing>(someFormat, WAVE_OUT_BUFFER_COUNT, WAVE_OUT_BUFFER_BYTES);
			myIsWaveOutCreated = true;
		}
		const int someBytes = someSamples * OUTPUT_CHANNELS * OUTPUT_BYTES_PER_SAMPLE;
		myWaveOut->Write(mySoundBuffer.data(), someBytes);
		// Counts every byte written; 941 samples add 941 x 2 x 2 = 3764 bytes.
		myQueuedSoundBytes += static_cast<std::uint64_t>(someBytes);
	}

	void VideoPlayer::StartDraining()
	{
		myIsDraining = true;
		// A null packet puts the video decoder into drain mode so it releases its buffered
		// pictures.
		avcodec_send_packet(myVideoContext.get(), nullptr);
		if (mySoundContext)
		{
			// Sound is drained in order: the decoder first, then the resampler's remaining
			// samples.
			DecodeSoundPacket(nullptr);
			QueueSound(nullptr);
		}
	}

	// Tries the stream's real base rate, then its average rate, then the inverse of the codec time
	// base, and takes the first that reaches MIN_FRAME_RATE. An r_frame_rate of 0/0 with an
	// avg_frame_rate of 30000/1001 gives about 29.97.
	double VideoPlayer::ChooseFrameRate(const AVRational& aRealRate, const AVRational& anAverageRate, const AVRational& aCodecTimeBase)
	{
		const AVRational someInverse = { aCodecTimeBase.den, aCodecTimeBase.num };
		for (const AVRational& someRate : { aRealRate, anAverageRate, someInverse })
		{
			if (ToDouble(someRate) >= MIN_FRAME_RATE)
				return ToDouble(someRate);
		}
		return DEFAULT_FRAME_RATE;
	}

	double VideoPlayer::GetFrameRate() const
	{
		if (!myIsOpen)
			return DEFAULT_FRAME_RATE;
		// Recomputed on every call; Video::UploadDueFrames calls it once per update.
		const AVStream* someStream = myFormat->streams[myVideoStreamIndex];
		return ChooseFrameRate(someStream->r_frame_rate, someStream->avg_frame_rate, myVideoContext->time_base);
	}

	void VideoPlayer::Rewind()
	{
		if (!myIsOpen)
			return;
		// Seeks to timestamp 0 in the video stream's time base, backward to a key frame. Both
		// decoders are then flushed so no pictures or samples from before the seek come out.
		av_seek_frame(myFormat.get(), myVideoStreamIndex, 0, AVSEEK_FLAG_BACKWARD);
		avcodec_flush_buffers(myVideoContext.get());
		if (mySoundContext)
			avcodec_flush_buffers(mySoundContext.get());
		// Clearing the drain state lets DecodeNextFrame read packets again.
		myIsDraining = false;
		myLastReadResult = 0;
	}

	// ---------------------------------------------------------------- pictures

	std::uint32_t VideoPlayer::GetFrameWidth() const
	{
		// Zero until a picture has been decoded, which Video::Init uses to detect a file with no
		// picture.
		return myHasPicture ? static_cast<std::uint32_t>(myVideoFrame->width) : 0;
	}

	std::uint32_t VideoPlayer::GetFrameHeight() const
	{
		return myHasPicture ? static_cast<std::uint32_t>(myVideoFrame->height) : 0;
	}

	bool VideoPlayer::CopyFrameTo(std::uint8_t* aMapped, std::uint32_t aRowPitch, std::uint32_t aTextureWidth, std::uint32_t aTextureHeight)
	{
		// Each texture row must hold at least aTextureWidth RGBA pixels.
		if (!myHasPicture || !aMapped || aRowPitch < aTextureWidth * PICTURE_BYTES_PER_PIXEL)
			return false;
		// sws_getCachedContext reuses the old context when the parameters match and frees it
		// otherwise. release hands the context over so the unique_ptr does not free it a second
		// time.
		myScaler.reset(sws_getCachedContext(myScaler.release(), myVideoFrame->width, myVideoFrame->height,
			static_cast<AVPixelFormat>(myVideoFrame->format), myWidth, myHeight, PICTURE_FORMAT, SWS_BILINEAR, nullptr, nullptr, nullptr));
		if (!myScaler)
			return false;
		const int someRows = sws_scale(myScaler.get(), myVideoFrame->data, myVideoFrame->linesize, 0, myVideoFrame->height, myRgbaFrame->data, myRgbaFrame->linesize);
		if (someRows <= 0)
			return false;

		const std::size_t someRowBytes = static_cast<std::size_t>(aTextureWidth) * PICTURE_BYTES_PER_PIXEL;
		// The copy is clipped to the smaller of picture and texture. A 640 x 360 picture in a 1024
		// x 512 texture copies 2560 bytes on each of 360 rows, zeroes the other 1536 bytes of each
		// row, and zeroes the last 152 rows.
		const std::size_t someCopiedBytes = static_cast<std::size_t>(std::min<std::uint32_t>(static_cast<std::uint32_t>(myWidth), aTextureWidth)) * PICTURE_BYTES_PER_PIXEL;
		const std::uint32_t someCopiedRows = std::min<std::uint32_t>(static_cast<std::uint32_t>(myHeight), aTextureHeight);
		for (std::uint32_t someRow = 0; someRow < aTextureHeight; ++someRow)
		{
			// Rows are addressed by the texture's pitch, which may exceed its width in bytes.
			std::uint8_t* someTarget = aMapped + static_cast<std::size_t>(someRow) * aRowPitch;
			std::size_t someDone = 0;
			if (someRow < someCopiedRows)
			{
				// The source stride is the RGBA frame's linesize, which with alignment 1 is
				// myWidth x 4.
				std::memcpy(someTarget, myRgbaFrame->data[0] + static_cast<std::size_t>(someRow) * static_cast<std::size_t>(myRgbaFrame->linesize[0]), someCopiedBytes);
				someDone = someCopiedBytes;
			}
			std::memset(someTarget + someDone, 0, someRowBytes - someDone);
		}
		++myCopiedFrameCount;
		return true;
	}
}
