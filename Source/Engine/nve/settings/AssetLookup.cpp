// The asset lookup: names resolved through the asset folders, judged by how they
// are spelled. A name may not climb out of the folders, nor be absolute outside
// them, nor name a drive or a network place; links the folders hold are their
// owner's and are followed.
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
		// Where ResolveAssetPath looks for aRelative, in its order, each matched ignoring
		// case: those of its spellings that lie inside an asset folder.
		std::vector<fs::path> FindCandidates(std::string_view aRelative)
		{
			std::vector<fs::path> someCandidates;
			if (Platform::IsDriveOrNetworkName(aRelative))
				return someCandidates;
			const fs::path someRelative = Platform::NormaliseFilePath(aRelative);
			const impl::AssetFolders& someFolders = impl::GetAssetFolders();
			// The last spelling is from the working directory, the executable's folder, as the
			// game spells some names ("../Source/Game/data/UI/..."): it counts only where it lands
			// in an asset folder.
			for (const fs::path& someFolder : { someFolders.myExecutableFolder / "data", someFolders.myGameAssets, someFolders.myEngineAssets, someFolders.myExecutableFolder })
			{
				if (someFolder.empty())
					continue;
				const fs::path someCandidate = Platform::ResolveFilePath(someFolder / someRelative);
				if (IsInsideAssetFolders(someCandidate))
					someCandidates.push_back(someCandidate);
			}
			return someCandidates;
		}
	}

	std::string ResolveAssetPath(std::string_view aRelative)
	{
		for (const fs::path& someCandidate : FindCandidates(aRelative))
			if (Platform::IsPlainFile(someCandidate))
				return someCandidate.string();
		return {};
	}

	std::string WhyUnresolved(std::string_view aRelative)
	{
		if (Platform::IsDriveOrNetworkName(aRelative))
			return std::string(LEADS_OUTSIDE);
		const std::vector<fs::path> someCandidates = FindCandidates(aRelative);
		// The first candidate that is there says why.
		for (const fs::path& someCandidate : someCandidates)
		{
			std::error_code someError;
			const fs::file_status someStatus = fs::status(someCandidate, someError);
			if (!fs::exists(someStatus))
				continue;
			if (fs::is_directory(someStatus))
				return "is a folder";
			if (!fs::is_regular_file(someStatus))
				return "is not a plain file";
		}
		if (!someCandidates.empty())
			return std::string(NOT_IN_ANY_FOLDER);
		// Every spelling climbs out of the folders. The game's own names climb from the
		// working directory into the folder that holds it: where the game's folder lies
		// elsewhere, such a name is simply not found. A name that climbs further leads out.
		const fs::path& someWorking = impl::GetAssetFolders().myExecutableFolder;
		const fs::path someSpelled = Platform::NormaliseFilePath(aRelative);
		const bool someStaysBeside = someSpelled.is_relative() && Platform::IsWithin(Platform::ResolveFilePath(someWorking / someSpelled), someWorking.parent_path());
		return std::string(someStaysBeside ? NOT_IN_ANY_FOLDER : LEADS_OUTSIDE);
	}

	bool IsInsideAssetFolders(const fs::path& aPath)
	{
		// Judged by the spelling alone: "cooked" holds the shaders, no other kind of data.
		const impl::AssetFolders& someFolders = impl::GetAssetFolders();
		std::error_code someError;
		const fs::path someSpelled = Platform::ResolveFilePath(fs::absolute(aPath, someError));
		for (const fs::path& someFolder : { someFolders.myExecutableFolder / "data", someFolders.myGameAssets, someFolders.myEngineAssets })
			if (!someFolder.empty() && Platform::IsWithin(someSpelled, someFolder))
				return true;
		return false;
	}
}
