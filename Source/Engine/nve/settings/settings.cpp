/*
 * Reads the engine's settings json from the "settings" folder beside the executable into the
 * engine create parameters and the shared asset folders, then checks those folders on request.
 * LoadSettings must run first: it finds the executable folder, to which the settings path and
 * every relative asset folder are joined, and resets the folders. It then parses the file and
 * reads asset folders, window settings, vsync, debug features and multisampling, in that order.
 * Most wrong settings are reported and replaced by a default. A missing or broken required one
 * throws UnusableSettings, which LoadSettings turns into false. HasAssetFolders then tests the
 * folders that load set.
 */
#include "settings/settings.h"

#include "engine/EngineCreateParameters.h"
#include "files/FilePath.h"
#include "kernel/Kernel.h"
#include "loaders/JsonWords.h"
#include "settings/AssetFolders.h"
#include "settings/DebugFeature.h"
#include "settings/SettingsValues.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace Norv
{
	namespace
	{
		// Counted in wchar_t elements, as GetModuleFileNameW takes its buffer size.
		constexpr DWORD MODULE_PATH_BUFFER_LENGTH = 520; // wide characters

		// Maps words to debug features. "All" and "None" are handled before this table is
		// searched.
		constexpr std::array<std::pair<std::string_view, DebugFeature>, 10> DEBUG_FEATURE_WORDS = { {
			{ "Fps", DebugFeature::Fps },
			{ "Mem", DebugFeature::Mem },
			{ "Drawcalls", DebugFeature::Drawcalls },
			{ "Cpu", DebugFeature::Cpu },
			{ "FpsGraph", DebugFeature::FpsGraph },
			{ "Filewatcher", DebugFeature::Filewatcher },
			{ "OptimizeWarnings", DebugFeature::OptimizeWarnings },
			{ "MemoryTrackingStackTraces", DebugFeature::MemoryTrackingStackTraces },
			{ "MemoryTrackingAllAllocations", DebugFeature::MemoryTrackingAllAllocations },
			{ "Collision", DebugFeature::Collision },
		} };

		// Maps multisampling words to the stored level: "Medium" gives 2.
		constexpr std::array<std::pair<std::string_view, int>, 4> MULTISAMPLING_WORDS = { {
			{ "Off", 0 }, { "Low", 1 }, { "Medium", 2 }, { "High", 3 },
		} };

		constexpr std::string_view DEFAULT_COLOUR_USED = "the default colour is used";

		// The engine's own textures: an engine folder holding none of them is not the engine's.
		constexpr std::string_view ENGINE_DATA[] = { "Textures/T_Default_c.dds", "Textures/T_Default_n.dds", "Textures/T_Default_m.dds",
			"Textures/T_Default_fx.dds", "Textures/whiteCubeMap.dds", "Textures/horizonCubeMap.dds" };

		// The largest side of a 2D texture Direct3D 11 guarantees, which the back
		// buffer is; also the largest window side the windowing layer makes.
		constexpr double MAX_WINDOW_SIDE_PX = 16384.0;

		using impl::AssetFolders;
		using impl::SettingKind;
		using impl::SettingsValues;

		// The executable folder joined with a settings value (an absolute value replaces
		// it), as it lies on disk: names are matched ignoring case once, here.
		fs::path AssetFolderFrom(const std::string& aValue)
		{
			std::error_code someError;
			// Errors from absolute are ignored. An absolute settings value replaces the executable
			// folder under operator/, while a relative one such as "data" lands inside it.
			return Platform::ResolveFilePath(fs::absolute(impl::GetAssetFolders().myExecutableFolder / fs::path(aValue), someError));
		}

		bool IsFolder(const fs::path& aFolder)
		{
			std::error_code someError;
			// The folder's case is matched first, then the folder is tested. An error counts as
			// not a folder.
			return fs::is_directory(Platform::ResolveFilePath(aFolder), someError);
		}

		// Some of aData (names relative to aFolder) is there as a plain file or a folder.
		bool HoldsAnyOf(const fs::path& aFolder, std::span<const std::string_view> aData)
		{
			// One existing entry is enough. An empty aData is never held, so the check fails when
			// no names are given.
			return std::any_of(aData.begin(), aData.end(), [&](std::string_view aName) {
				const fs::path someData = aFolder / fs::path(aName);
				return Platform::IsPlainFile(someData) || IsFolder(someData);
			});
		}

		bool FindExecutableFolder()
		{
			wchar_t someModulePath[MODULE_PATH_BUFFER_LENGTH] = {};
			// A return of 0 means failure.
			const DWORD someLength = GetModuleFileNameW(nullptr, someModulePath, MODULE_PATH_BUFFER_LENGTH);
			if (someLength == 0 || someLength >= MODULE_PATH_BUFFER_LENGTH) // a full buffer holds a path cut short
			{
				std::cerr << "The game's own folder could not be found" << (someLength == 0 ? "" : " (its path is too long)")
					<< ", so its settings file cannot be read; the game cannot start\n";
				return false;
			}
			fs::path someFolder = fs::path(Platform::WideToUtf8(someModulePath)).parent_path();
			// Strips trailing separators, whose filename is empty. The loop stops at a root, which
			// has no relative path.
			while (someFolder.has_relative_path() && someFolder.filename().empty())
				someFolder = someFolder.parent_path();
			// The asset folders are only those this load names.
			impl::GetAssetFolders() = AssetFolders{ someFolder, {}, {}, {} };
			return true;
		}

		// The file's json, or nothing (and one line) when the file cannot be read, is
		// empty or is not json: without it the game's folders are unknown.
		std::optional<nlohmann::json> ParseSettingsFile(const fs::path& aFile)
		{
			const std::optional<std::vector<std::uint8_t>> someBytes = Platform::ReadWholeFile(aFile);
			// Unreadable and empty files both become empty text here, and are told apart below by
			// whether bytes came back.
			const std::string someText = someBytes ? std::string(someBytes->begin(), someBytes->end()) : std::string();
			// Text of only spaces, tabs and line breaks counts as empty.
			if (!someBytes || someText.find_first_not_of(" \t\r\n") == std::string::npos)
			{
				std::cerr << "The settings file " << impl::QuotePath(aFile.string()) << " is needed to find the game's folders, but "
					<< (someBytes ? "it is empty" : Platform::WhyUnreadable(aFile)) << "; the game cannot start\n";
				return std::nullopt;
			}
			std::string someFault;
			std::optional<nlohmann::json> someRoot = impl::ParseJson(someText, true, someFault);
			// The parse fault goes through SettingsValues so that the line names the file like the
			// other settings messages, with no key.
			if (!someRoot)
				SettingsValues(aFile).Report("", "is not valid JSON: " + someFault, impl::CANNOT_START_WITHOUT_IT);
			return someRoot;
		}

		// "engine" and "game" are required once "assets_path" is given; "cooked" is optional.
		void ReadAssetFolders(const nlohmann::json& aRoot, const SettingsValues& aValues)
		{
			// An absent "assets_path" leaves the folders empty, which HasAssetFolders reports
			// later. A present one must be an object.
			const nlohmann::json* someAssets = aValues.FindEssential(aRoot, "assets_path", SettingKind::Object);
			if (!someAssets)
				return;
			AssetFolders& someFolders = impl::GetAssetFolders();
			// "engine" is set before "game" is read, so a missing "game" stops the load with only
			// "engine" set.
			someFolders.myEngineAssets = AssetFolderFrom(aValues.FindRequired(*someAssets, "assets_path.engine", SettingKind::Text).get<std::string>());
			someFolders.myGameAssets = AssetFolderFrom(aValues.FindRequired(*someAssets, "assets_path.game", SettingKind::Text).get<std::string>());
			if (const nlohmann::json* someCooked = aValues.FindEssential(*someAssets, "assets_path.cooked", SettingKind::Text))
				someFolders.myCookedAssets = AssetFolderFrom(someCooked->get<std::string>());
		}

		void ReadFlag(const nlohmann::json& anObject, std::string_view aKey, const SettingsValues& aValues, bool& aFlag)
		{
			// The fallback text states the flag's current value, which stays when the setting is
			// of the wrong kind.
			if (const nlohmann::json* someFlag = aValues.FindOptional(anObject, aKey, SettingKind::Flag, aFlag ? "true is used" : "false is used"))
				aFlag = someFlag->get<bool>();
		}

		// The four channels of aColor, each a number a float holds; else the colour stays.
		void ReadClearColor(const nlohmann::json& aColor, const SettingsValues& aValues, Color& aClearColor)
		{
			std::array<float, 4> someChannels{};
			constexpr std::array<std::string_view, 4> CHANNEL_KEYS = { "window_settings.clear_color.r", "window_settings.clear_color.g",
				"window_settings.clear_color.b", "window_settings.clear_color.a" };
			for (size_t i = 0; i < CHANNEL_KEYS.size(); ++i)
			{
				// The first missing or wrong channel stops reading, and no channel is applied: the
				// colour changes only when all four pass.
				const nlohmann::json* someChannel = aValues.FindNeeded(aColor, CHANNEL_KEYS[i], SettingKind::Number, DEFAULT_COLOUR_USED);
				if (!someChannel)
					return;
				const double someValue = someChannel->get<double>();
				// 1e39 exceeds a float's largest value (about 3.4e38), so the default colour
				// stays. The negated form also fails any value that compares false.
				if (!(std::fabs(someValue) <= std::numeric_limits<float>::max()))
				{
					aValues.Report(CHANNEL_KEYS[i], "is " + impl::DescribeJsonValue(*someChannel) + ", past what a colour channel holds", DEFAULT_COLOUR_USED);
					return;
				}
				someChannels[i] = static_cast<float>(someValue);
			}
			aClearColor = { someChannels[0], someChannels[1], someChannels[2], someChannels[3] };
		}

		// aWindow's size aKey (set): an object whose "w" and "h" are numbers from 1 to
		// the largest window side. Anything else is reported and gives the built-in default.
		Vector2<unsigned int> ReadSize(const nlohmann::json& aWindow, const std::string& aKey, const SettingsValues& aValues)
		{
			// The default is the built-in window size of fresh parameters. render_size uses it
			// too.
			const Vector2<unsigned int> someDefault = EngineCreateParameters().myWindowSize;
			const std::string someInstead = "the default " + std::to_string(someDefault.x) + " x " + std::to_string(someDefault.y) + " is used";
			const nlohmann::json* someSize = aValues.FindOptional(aWindow, aKey, SettingKind::Object, someInstead);
			const nlohmann::json* someWidth = someSize ? aValues.FindNeeded(*someSize, aKey + ".w", SettingKind::Number, someInstead) : nullptr;
			// Height is looked up only once width has passed, so one bad member gives one line.
			const nlohmann::json* someHeight = someWidth ? aValues.FindNeeded(*someSize, aKey + ".h", SettingKind::Number, someInstead) : nullptr;
			if (!someHeight)
				return someDefault;
			// Read as doubles, so no value, 1e20 neither, is converted to an integer it does not fit.
			const double someW = someWidth->get<double>();
			const double someH = someHeight->get<double>();
			// Both ends count: 1 and 16384 pass, while 0.5 and 16385 do not. A fraction such as
			// 800.7 passes and is truncated to 800.
			const auto IsSide = [](double aSide) { return aSide >= 1.0 && aSide <= MAX_WINDOW_SIDE_PX; };
			if (IsSide(someW) && IsSide(someH))
				return { static_cast<unsigned int>(someW), static_cast<unsigned int>(someH) };
			std::ostringstream someProblem;
			someProblem << someW << " x " << someH << " is no window size (each side must be from 1 to " << MAX_WINDOW_SIDE_PX << ")";
			aValues.Report(aKey, someProblem.str(), someInstead);
			return someDefault;
		}

		void ReadWindowSettings(const nlohmann::json& aRoot, const SettingsValues& aValues, EngineCreateParameters& aParameters)
		{
			const nlohmann::json& someWindow = aValues.FindRequired(aRoot, "window_settings", SettingKind::Object);
			// "window_settings" and its title are required. An empty title keeps the built-in one.
			const std::string& someTitle = aValues.FindRequired(someWindow, "window_settings.title", SettingKind::Text).get_ref<const std::string&>();
			if (!someTitle.empty())
				aParameters.myTitle = Platform::Utf8ToWide(someTitle);

			if (const nlohmann::json* someColor = aValues.FindOptional(someWindow, "window_settings.clear_color", SettingKind::Object, DEFAULT_COLOUR_USED))
				ReadClearColor(*someColor, aValues, aParameters.myClearColor);

			// Tested by the short names, since IsSet looks directly inside someWindow.
			const bool someHasWindowSize = impl::IsSet(someWindow, "window_size");
			const bool someHasRenderSize = impl::IsSet(someWindow, "render_size");
			// One size given sets both: window_size alone is copied to render_size, and
			// render_size alone to window_size. With neither, the built-in sizes stay.
			if (someHasWindowSize)
			{
				aParameters.myWindowSize = ReadSize(someWindow, "window_settings.window_size", aValues);
				// The copy is taken after reading, so a window size that fell back to the default
				// makes the render size the default too.
				aParameters.myRenderSize = someHasRenderSize ? ReadSize(someWindow, "window_settings.render_size", aValues) : aParameters.myWindowSize;
			}
			else if (someHasRenderSize)
			{
				aParameters.myRenderSize = ReadSize(someWindow, "window_settings.render_size", aValues);
				aParameters.myWindowSize = aParameters.myRenderSize;
			}

			ReadFlag(someWindow, "window_settings.start_in_fullscreen", aValues, aParameters.myStartInFullscreen);
			ReadFlag(someWindow, "window_settings.start_maximized", aValues, aParameters.myStartMaximized);
			ReadFlag(someWindow, "window_settings.start_borderless", aValues, aParameters.myBorderless);
			// Both keys write myBorderless in this order, so "borderless" wins when both are set.
			ReadFlag(someWindow, "window_settings.borderless", aValues, aParameters.myBorderless);
		}

		// A word, or a list of words visited in order until aVisit returns false; an
		// element that is not a word is reported and skipped.
		template <typename Visit>
		void ForEachWord(const nlohmann::json& aValue, std::string_view aKey, const SettingsValues& aValues, Visit aVisit)
		{
			// A single string is one word. Otherwise the value is an array, since the Words kind
			// allows nothing else.
			if (aValue.is_string())
			{
				aVisit(aValue.get_ref<const std::string&>());
				return;
			}
			for (size_t i = 0; i < aValue.size(); ++i)
			{
				// Element keys carry their index for the messages: the third element is
				// "debug_features[2]".
				const std::string someKey = std::string(aKey) + "[" + std::to_string(i) + "]";
				// An element that is not text is reported and passed over without stopping the
				// loop.
				if (aValues.IsOfKind(aValue[i], someKey, SettingKind::Text, "it is skipped") && !aVisit(aValue[i].get_ref<const std::string&>()))
					return;
			}
		}

		// The entry of aWords (pairs of a word and its value) named aWord; an unknown
		// word is reported against aKey, with the words there are, and gives null.
		template <typename Words>
		const typename Words::value_type* FindWord(const Words& aWords, const std::string& aWord, std::string_view aKey, const SettingsValues& aValues, std::string_view aMoreWords = "")
		{
			// Matching is exact and case-sensitive, so "fps" is an unknown word.
			for (const auto& someEntry : aWords)
				if (someEntry.first == aWord)
					return &someEntry;
			std::string someList;
			// Lists the known words separated by commas, then appends aMoreWords for words handled
			// outside the table.
			for (const auto& someEntry : aWords)
				someList += (someList.empty() ? "" : ", ") + std::string(someEntry.first);
			aValues.Report(aKey, "has the unknown word " + impl::QuoteText(aWord) + " (the words are " + someList + std::string(aMoreWords) + ")", "it is skipped");
			return nullptr;
		}

		std::uint32_t ReadDebugFeatures(const nlohmann::json& aValue, const SettingsValues& aValues)
		{
			std::uint32_t someFeatures = 0;
			ForEachWord(aValue, "debug_features", aValues, [&](const std::string& aWord) {
				// "All" or "None" decides the whole set and ends the list, dropping words before
				// and after: ["Fps", "None", "Mem"] gives 0.
				if (aWord == "All")
				{
					someFeatures = ToMask(DebugFeature::All);
					return false;
				}
				if (aWord == "None")
				{
					someFeatures = 0;
					return false;
				}
				// Any other known word adds its bit. Unknown words are reported and add nothing.
				if (const auto* someFeature = FindWord(DEBUG_FEATURE_WORDS, aWord, "debug_features", aValues, ", All, None"))
					someFeatures |= ToMask(someFeature->second);
				return true;
			});
			return someFeatures;
		}

		void ReadMultisampling(const nlohmann::json& aValue, const SettingsValues& aValues, int& aLevel)
		{
			// Every word is visited, so in a list the last known word sets the level: ["Low",
			// "High"] gives 3.
			ForEachWord(aValue, "multisampling", aValues, [&](const std::string& aWord) {
				if (const auto* someLevel = FindWord(MULTISAMPLING_WORDS, aWord, "multisampling", aValues))
					aLevel = someLevel->second;
				return true;
			});
		}

		void ReadSettings(const nlohmann::json& aRoot, const SettingsValues& aValues, EngineCreateParameters& aParameters)
		{
			// Refuse throws, so nothing more is read from a root that is not an object.
			if (!aRoot.is_object())
				aValues.Refuse("", "must hold an object of settings, not " + impl::DescribeJsonValue(aRoot));
			// Asset folders are read before window settings, so they are set even when a later
			// required setting stops the load.
			ReadAssetFolders(aRoot, aValues);
			ReadWindowSettings(aRoot, aValues, aParameters);
			ReadFlag(aRoot, "enable_vsync", aValues, aParameters.myVsync);

			// Absent, the debug features are all off (not the built-in default).
			const nlohmann::json* someFeatures = aValues.FindOptional(aRoot, "debug_features", SettingKind::Words, "no debug feature is on");
			// Set to 0 when absent or of the wrong kind, overwriting the earlier value.
			aParameters.myDebugFeatures = someFeatures ? ReadDebugFeatures(*someFeatures, aValues) : 0;

			// Absent or of the wrong kind, the multisampling level keeps its earlier value.
			if (const nlohmann::json* someLevel = aValues.FindOptional(aRoot, "multisampling", SettingKind::Words, "it is ignored"))
				ReadMultisampling(*someLevel, aValues, aParameters.myMultisampling);
		}
	}

	namespace impl
	{
		AssetFolders& GetAssetFolders()
		{
			// One shared instance, made on first use, which LoadSettings resets and the getters
			// read.
			static AssetFolders ourFolders;
			return ourFolders;
		}
	}

	bool LoadSettings(const std::string& aName)
	{
		// The executable folder is needed before the settings path can be built.
		if (!FindExecutableFolder())
			return false;
		const fs::path someFilePath = Settings::GetSettingsFilePath(aName);
		const std::optional<nlohmann::json> someRoot = ParseSettingsFile(someFilePath);
		if (!someRoot)
			return false;
		try
		{
			// The parameters are written in place, so a load stopped by UnusableSettings leaves
			// the values already read.
			ReadSettings(*someRoot, SettingsValues(someFilePath), GetEngineCreateParameters());
			return true;
		}
		catch (const impl::UnusableSettings&)
		{
			return false; // reported where it was found
		}
	}

	namespace Settings
	{
		fs::path GetSettingsFilePath(const std::string& aName)
		{
			// A name without a dot gets ".json" added: "game" reads settings/game.json, while
			// "game.cfg" is used as given.
			const std::string someFileName = aName.find('.') == std::string::npos ? aName + ".json" : aName;
			return impl::GetAssetFolders().myExecutableFolder / "settings" / someFileName;
		}

		bool HasAssetFolders(const std::string& aName, std::span<const std::string_view> aGameData)
		{
			// Built only to format messages against the settings file. Nothing is read from it
			// here.
			const SettingsValues someValues(GetSettingsFilePath(aName));
			const AssetFolders& someFolders = impl::GetAssetFolders();
			// LoadSettings sets "engine" and "game" together, or neither when "assets_path" is absent.
			if (someFolders.myEngineAssets.empty())
			{
				someValues.Report("assets_path", "is missing (it must be an object naming the \"engine\" and \"game\" folders)", impl::CANNOT_START_WITHOUT_IT);
				return false;
			}
			struct DataFolder
			{
				std::string_view myKey;
				// Refers into the shared folders for the duration of this call.
				const fs::path& myFolder;
				std::span<const std::string_view> myData;
				std::string_view myOwner;
			};
			const DataFolder someDataFolders[] = { { "assets_path.engine", someFolders.myEngineAssets, ENGINE_DATA, "the engine's" },
				{ "assets_path.game", someFolders.myGameAssets, aGameData, "the game's" } };
			// "engine" is checked before "game", and the first failing folder ends the check with
			// one line.
			for (const DataFolder& someFolder : someDataFolders)
			{
				const std::string someNamed = "names " + impl::QuotePath(someFolder.myFolder.string()) + ", which ";
				if (!IsFolder(someFolder.myFolder))
					someValues.Report(someFolder.myKey, someNamed + "is not an existing folder", impl::CANNOT_START_WITHOUT_IT);
				else if (!HoldsAnyOf(someFolder.myFolder, someFolder.myData))
				{
					// The first expected name serves as the example. An empty list gives none.
					const std::string someExample = someFolder.myData.empty() ? std::string() : " (such as " + impl::QuotePath(someFolder.myData.front()) + ")";
					someValues.Report(someFolder.myKey, someNamed + "holds none of " + std::string(someFolder.myOwner) + " data" + someExample, impl::CANNOT_START_WITHOUT_IT);
				}
				else
					continue;
				return false;
			}
			// Without "cooked" the compiled shaders are looked up from the working directory.
			if (!someFolders.myCookedAssets.empty() && !IsFolder(someFolders.myCookedAssets))
			{
				someValues.Report("assets_path.cooked", "names " + impl::QuotePath(someFolders.myCookedAssets.string()) + ", which is not an existing folder", impl::CANNOT_START_WITHOUT_IT);
				return false;
			}
			return true;
		}

		// These return references into the shared folders. LoadSettings assigns new values in
		// place, so a held reference sees them after a reload.
		const fs::path& GetExecutableFolder() { return impl::GetAssetFolders().myExecutableFolder; }
		const fs::path& GetEngineAssetsPath() { return impl::GetAssetFolders().myEngineAssets; }
		const fs::path& GetGameAssetsPath() { return impl::GetAssetFolders().myGameAssets; }
		const fs::path& GetCookedAssetsPath() { return impl::GetAssetFolders().myCookedAssets; }
	}
}
