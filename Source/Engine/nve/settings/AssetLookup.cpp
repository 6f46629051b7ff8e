// The asset lookup: names resolved through the asset folders, never to a file
// outside them.
#include "settings/AssetFolders.h"
#include "settings/settings.h"

#include "files/FilePath.h"

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace Norv::Settings
{
	namespace
	{
		// Where ResolveAssetPath looks for aRelative, in its order, each matched ignoring case.
		std::vector<fs::path> FindCandidates(std::string_view aRelative)
		{
			const fs::path someRelative = Platform::ResolveFilePath(aRelative);
			const impl::AssetFolders& someFolders = impl::GetAssetFolders();
			std::vector<fs::path> someCandidates;
			for (const fs::path& someFolder : { someFolders.myExecutableFolder / "data", someFolders.myGameAssets, someFolders.myEngineAssets })
				if (!someFolder.empty())
					someCandidates.push_back(Platform::ResolveFilePath(someFolder / someRelative));
			// The game spells some names from its working directory, the executable's folder
			// ("../Source/Game/data/UI/..."): they count only where they land in an asset folder.
			someCandidates.push_back(Platform::ResolveFilePath(someFolders.myExecutableFolder / someRelative));
			return someCandidates;
		}
	}

	std::string ResolveAssetPath(std::string_view aRelative)
	{
		for (const fs::path& someCandidate : FindCandidates(aRelative))
			if (Platform::IsPlainFile(someCandidate) && IsInsideAssetFolders(someCandidate))
				return someCandidate.string();
		return {};
	}

	std::string WhyUnresolved(std::string_view aRelative)
	{
		// The first candidate that is there says why; with none there, whether any lies inside.
		bool someIsInside = false;
		for (const fs::path& someCandidate : FindCandidates(aRelative))
		{
			const bool someIsInsideNow = IsInsideAssetFolders(someCandidate);
			someIsInside |= someIsInsideNow;
			std::error_code someError;
			const fs::file_status someStatus = fs::status(someCandidate, someError);
			if (!fs::exists(someStatus))
				continue;
			if (!someIsInsideNow)
				return std::string(LEADS_OUTSIDE);
			if (fs::is_directory(someStatus))
				return "is a folder";
			if (!fs::is_regular_file(someStatus))
				return "is not a plain file";
		}
		return std::string(someIsInside ? NOT_IN_ANY_FOLDER : LEADS_OUTSIDE);
	}

	bool IsInsideAssetFolders(const fs::path& aPath)
	{
		const impl::AssetFolders& someFolders = impl::GetAssetFolders();
		const fs::path someReal = Platform::RealPath(Platform::ResolveFilePath(aPath));
		for (const fs::path& someFolder : { someFolders.myExecutableFolder / "data", someFolders.myGameAssets, someFolders.myEngineAssets, someFolders.myCookedAssets })
			if (!someFolder.empty() && Platform::IsWithin(someReal, Platform::RealPath(someFolder)))
				return true;
		return false;
	}
}
