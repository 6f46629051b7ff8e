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
		// aPath absolute, with dots and links resolved as far as it exists, lexically beyond.
		fs::path RealPath(const fs::path& aPath)
		{
			std::error_code someError;
			const fs::path someAbsolute = fs::absolute(aPath, someError);
			const fs::path someReal = fs::weakly_canonical(someAbsolute, someError);
			return someError ? someAbsolute.lexically_normal() : someReal;
		}

		// Inside an asset folder, or the executable's own folder: the game's working
		// directory, from which it spells some names ("../Source/Game/data/UI/...").
		bool IsWhereAssetsMayBe(const fs::path& aPath)
		{
			const fs::path& someExecutableFolder = impl::GetAssetFolders().myExecutableFolder;
			return IsInsideAssetFolders(aPath) || (!someExecutableFolder.empty() && Platform::IsWithin(RealPath(Platform::ResolveFilePath(aPath)), RealPath(someExecutableFolder)));
		}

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
			// ("../Source/Game/data/UI/..."); no asset folder joins those to an existing file.
			someCandidates.push_back(Platform::ResolveFilePath(someFolders.myExecutableFolder / someRelative));
			return someCandidates;
		}
	}

	std::string ResolveAssetPath(std::string_view aRelative)
	{
		for (const fs::path& someCandidate : FindCandidates(aRelative))
			if (Platform::IsPlainFile(someCandidate) && IsWhereAssetsMayBe(someCandidate))
				return someCandidate.string();
		return {};
	}

	std::string WhyUnresolved(std::string_view aRelative)
	{
		// The first candidate that is there says why; with none there, whether any lies inside.
		bool someIsInside = false;
		for (const fs::path& someCandidate : FindCandidates(aRelative))
		{
			const bool someIsInsideNow = IsWhereAssetsMayBe(someCandidate);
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
		const fs::path someReal = RealPath(Platform::ResolveFilePath(aPath));
		for (const fs::path& someFolder : { someFolders.myExecutableFolder / "data", someFolders.myGameAssets, someFolders.myEngineAssets, someFolders.myCookedAssets })
			if (!someFolder.empty() && Platform::IsWithin(someReal, RealPath(someFolder)))
				return true;
		return false;
	}
}
