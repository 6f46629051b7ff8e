#pragma once
// The walk over the game asset folder that finds scene names and object
// definitions: depth first in the file system's order, each sub-folder walked
// where it is met. Links are followed, as the asset lookup follows them (the
// folder's links are its owner's): a folder reached again through one is walked
// once, and no folder deeper than MAX_ASSET_FOLDER_DEPTH below the root is
// entered, so a link loop ends. A folder or entry that cannot
// be read, or is skipped so, is reported with one line on standard error, naming
// it and why; the walk goes on with the rest.
#include <filesystem>
#include <functional>
#include <string_view>

namespace Norv
{
	constexpr int MAX_ASSET_FOLDER_DEPTH = 32; // folders below the root

	// Hands every plain file under aRoot whose extension is exactly anExtension
	// (a link to such a file counts) to aVisit. aWhat names what is
	// looked for, for the lines ("object definitions"); an entry with the extension
	// that is not a plain file is said. A root that cannot be read is reported too.
	void ForEachAssetFile(const std::filesystem::path& aRoot, std::string_view anExtension, std::string_view aWhat,
		const std::function<void(const std::filesystem::path&)>& aVisit);
}
