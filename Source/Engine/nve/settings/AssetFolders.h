#pragma once
// The asset folders the loaded settings name: set by the settings reader, read
// by the asset lookup.
#include <filesystem>

namespace Norv::impl
{
	struct AssetFolders
	{
		std::filesystem::path myExecutableFolder;
		std::filesystem::path myEngineAssets;
		std::filesystem::path myGameAssets;
		std::filesystem::path myCookedAssets;
	};

	// Empty until LoadSettings finds the executable's folder.
	AssetFolders& GetAssetFolders();
}
