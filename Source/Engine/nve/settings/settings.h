#pragma once
// The settings file ("settings/<name>.json" beside the executable) and the asset
// lookup every loader resolves relative names through.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Norv
{
	// Reads the settings into the global create parameters and the asset folders,
	// each taken as it lies on disk (its names matched ignoring case) once, here.
	// Every value that cannot be used is reported in one line naming the file and
	// the key. An optional one (sizes, colour, flags, vsync, debug features,
	// multisampling) keeps its default; the result is false, after its one line,
	// when the executable's folder or the file cannot be had, the file is empty or
	// not json, or the title or an asset folder is missing or of the wrong type.
	bool LoadSettings(const std::string& aName);

	namespace Settings
	{
		// The file LoadSettings(aName) reads.
		std::filesystem::path GetSettingsFilePath(const std::string& aName);

		// True when the loaded settings name the engine and game asset folders, each
		// exists and holds some of its data (the engine's own textures; for the game,
		// any of aGameData, files or folders relative to it), and "cooked", when named, is
		// a folder; else the first that is not so is reported against the file aName.
		// Without "cooked" compiled shaders are looked up from the working directory.
		// The engine starts without them (assets then resolve only through "data/"); a
		// game whose assets are there cannot.
		bool HasAssetFolders(const std::string& aName, std::span<const std::string_view> aGameData);

		// Full path of the first existing plain file (links followed) of:
		// <executable folder>/data/<relative>, <game assets>/<relative>, <engine
		// assets>/<relative>, <executable folder>/<relative> (the names the game spells
		// from its working directory) whose spelling lies inside an asset folder
		// (IsInsideAssetFolders); "" when there is none. A drive or a network name is
		// none of these.
		std::string ResolveAssetPath(std::string_view aRelative);

		// Why ResolveAssetPath(aRelative) gives "", as the end of a sentence about the
		// name: "leads outside the data folders" (a drive or a network name, one
		// absolute outside the folders, or one whose ".." climb out of every folder
		// and past the folder holding the executable's),
		// "is a folder", "is not a plain file" or "is in no asset folder".
		std::string WhyUnresolved(std::string_view aRelative);
		constexpr std::string_view NOT_IN_ANY_FOLDER = "is in no asset folder"; // what WhyUnresolved says of a missing file
		constexpr std::string_view LEADS_OUTSIDE = "leads outside the data folders";

		// True when aPath as spelled (made absolute, its dots resolved, its links left
		// as they are) lies inside one of the folders data is read from: "data/" beside
		// the executable, the engine and game folders; the cooked folder holds the
		// shaders alone. aPath need not exist.
		bool IsInsideAssetFolders(const std::filesystem::path& aPath);

		const std::filesystem::path& GetExecutableFolder();
		const std::filesystem::path& GetEngineAssetsPath();
		const std::filesystem::path& GetGameAssetsPath();
		const std::filesystem::path& GetCookedAssetsPath();
	}
}
