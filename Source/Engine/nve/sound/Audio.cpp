/*
 * Plays one sound through the shared AudioOut. Init resolves the name against the asset folders,
 * loads it and keeps only the sample id. Each later call acts only while an id was obtained and an
 * output exists. Play stores the channel that SetVolume and SetPosition then address.
 */
#include "sound/Audio.h"

#include "settings/settings.h"
#include "loaders/JsonWords.h"
#include "sound/AudioOut.h"

#include <iostream>
#include <string>

namespace Norv
{
	void Audio::Init(const char* aPath, bool aLoop)
	{
		AudioOut& someOut = AudioOut::GetInstance();
		const std::string someResolved = Settings::ResolveAssetPath(aPath ? aPath : "");
		if (someResolved.empty())
		{
			const std::string someWhy = Settings::WhyUnresolved(aPath ? aPath : "");
			// A missing file is reported as "not found"; any other reason is printed in
			// WhyUnresolved's own words.
			std::cerr << "Audio error: " << impl::QuotePath(aPath ? aPath : "") << ' ' << (someWhy == Settings::NOT_IN_ANY_FOLDER ? "not found" : someWhy) << std::endl;
			mySampleId = AudioOut::NO_SAMPLE;
			return;
		}
		mySampleId = someOut.Load(someResolved, aLoop);
	}

	bool Audio::HasSample() const
	{
		return mySampleId != AudioOut::NO_SAMPLE && AudioOut::GetExisting();
	}

	void Audio::Play()
	{
		if (HasSample())
			AudioOut::GetExisting()->Play(mySampleId, myChannel, myVolume);
	}

	void Audio::Pause()
	{
		if (HasSample())
			AudioOut::GetExisting()->Pause(mySampleId);
	}

	void Audio::Resume()
	{
		if (HasSample())
			AudioOut::GetExisting()->Resume(mySampleId);
	}

	void Audio::Stop(bool anImmediately)
	{
		if (HasSample())
			AudioOut::GetExisting()->Stop(mySampleId, anImmediately);
	}

	void Audio::SetVolume(float aVolume)
	{
		myVolume = aVolume;
		if (HasSample())
			AudioOut::GetExisting()->SetVolume(myChannel, aVolume);
	}

	void Audio::SetPosition(const Vector2<float>& aPosition)
	{
		myPosition = aPosition;
		// Only x drives the pan, and the position is stored even when there is no output.
		if (AudioOut* someOut = AudioOut::GetExisting())
			someOut->SetPan(myChannel, aPosition.x);
	}
}
