/*
 * Tests the settings loader and the asset-path lookup against real files written into a temporary
 * executable folder. Each test writes a JSON settings file through the fixture and calls
 * LoadSettings. It then reads the shared engine create parameters or the Settings path queries, so
 * what one load sets stays until the next load overwrites it. Standard error is captured around
 * loads so that the exact one-line reports can be compared, and their wording is part of what is
 * checked. Tests that depend on starting values reset the shared parameters first, because earlier
 * loads leave their values behind.
 */
#include "Support/AssertRecorder.h"
#include "Support/ExecutableFolder.h"
#include "Support/NamedPipe.h"
#include "Support/TempFolder.h"
#include "engine/EngineCreateParameters.h"
#include "kernel/Kernel.h"
#include "scene/SceneSerialize.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <tuple>

using Norv::GetEngineCreateParameters;
using Norv::LoadSettings;

namespace
{
	// The smallest file that loads. The malformed-file test shows that a missing window_settings
	// or title stops the load, while the asset-folder test shows that assets_path is not needed
	// for LoadSettings to succeed.
	constexpr const char* MINIMAL = R"({"window_settings": {"title": "T"}})";

	// Adds top-level keys beside window_settings. aExtra must be complete "key": value pairs with
	// no trailing comma; for example, "\"enable_vsync\": true" gives {"window_settings": {"title":
	// "T"}, "enable_vsync": true}.
	std::string WithRoot(const std::string& aExtra)
	{
		return R"({"window_settings": {"title": "T"}, )" + aExtra + "}";
	}

	// Works like WithRoot, but puts aExtra inside window_settings after the title, so it closes
	// two braces.
	std::string WithWindow(const std::string& aExtra)
	{
		return R"({"window_settings": {"title": "T", )" + aExtra + "}}";
	}

	// The result of one load, together with everything the load wrote to standard error.
	struct Loaded
	{
		bool myResult;
		std::string myErrors;
	};

	// Wraps LoadSettings in gtest's stderr capture. Capture must start before the call, and
	// GetCapturedStderr ends it, so only what the load prints ends up in myErrors.
	Loaded LoadCapturing(const std::string& aName = "Game.json")
	{
		testing::internal::CaptureStderr();
		const bool someResult = LoadSettings(aName);
		return { someResult, testing::internal::GetCapturedStderr() };
	}
}

// Gives each test its own ExecutableFolder. The asset tests show that GetExecutableFolder returns
// its Path, so settings are read from its settings subfolder.
class SettingsFile : public ::testing::Test
{
protected:
	// A line on the settings file: its start, and aRest after it.
	std::string OnTheFile(const std::string& aRest) const
	{
		// Builds the quoted-path prefix that the loader puts on each line about the file, followed
		// by aRest and a newline, so expectations must match the loader's text character for
		// character.
		return "Settings file \"" + (myFolder.Path() / "settings/Game.json").string() + "\"" + aRest + "\n";
	}

	NorvTest::ExecutableFolder myFolder;
};

// A name with no dot gets ".json" appended, so "Game" and "Game.json" open the same file; a name
// that already has a dot, such as "Other.cfg", is opened as given.
TEST_F(SettingsFile, NameWithoutDotGetsJsonExtension)
{
	myFolder.WriteSettings(MINIMAL, "Game.json");
	EXPECT_TRUE(LoadSettings("Game"));
	EXPECT_TRUE(LoadSettings("Game.json"));
	myFolder.WriteSettings(MINIMAL, "Other.cfg");
	EXPECT_TRUE(LoadSettings("Other.cfg"));
}

// Covers three failures that happen before any JSON is parsed. Each gives a single line with the
// full path and raises no assert: a missing file, a file of only spaces, CR, LF and tab (which
// counts as empty), and a folder where the file should be.
TEST_F(SettingsFile, AMissingEmptyOrUnreadableFileIsOneLineWithItsPathAndNoAssert)
{
	NorvTest::AssertRecorder someAsserts;
	const std::filesystem::path someFile = myFolder.Path() / "settings/Game.json";
	const std::string someStart = "The settings file \"" + someFile.string() + "\" is needed to find the game's folders, but ";
	EXPECT_EQ(LoadCapturing().myErrors, someStart + "it does not exist; the game cannot start\n");
	myFolder.WriteSettings(" \r\n\t ");
	EXPECT_EQ(LoadCapturing().myErrors, someStart + "it is empty; the game cannot start\n");
	// The whitespace file is removed first so that create_directories can put a folder of the same
	// name in its place.
	std::filesystem::remove(someFile);
	std::filesystem::create_directories(someFile);
	const Loaded someFolder = LoadCapturing();
	EXPECT_FALSE(someFolder.myResult);
	EXPECT_EQ(someFolder.myErrors, someStart + "it is a folder; the game cannot start\n");
	EXPECT_EQ(someAsserts.Count(), 0u);
	EXPECT_EQ(GetEngineCreateParameters().myDebugFeatures, 3u);
}

// The executable path is faked through the platform's module-name override. An empty path and one
// with a 600-character folder name both fail before any file is read, and only the long one adds
// the "too long" reason.
TEST_F(SettingsFile, AnExecutablePathThatCannotBeHadIsOneLineAndNoAssert)
{
	NorvTest::AssertRecorder someAsserts;
	for (const std::string& someExecutable : { std::string(), "/" + std::string(600, 'a') + "/Game" })
	{
		Platform::SetModuleFileNameOverride([someExecutable] { return someExecutable; });
		const Loaded someLoad = LoadCapturing();
		EXPECT_FALSE(someLoad.myResult);
		EXPECT_EQ(someLoad.myErrors, std::string("The game's own folder could not be found") + (someExecutable.empty() ? "" : " (its path is too long)")
			+ ", so its settings file cannot be read; the game cannot start\n");
	}
	EXPECT_EQ(someAsserts.Count(), 0u);
}

// Each case pairs one debug_features value with the mask it must give. Filewatcher alone gives 32,
// Collision with Fps gives 513, and All gives 511, which leaves Collision out. A single word needs
// no list, and None clears Fps, which was read before it.
TEST_F(SettingsFile, DebugFeatureWords)
{
	const std::pair<const char*, unsigned> someCases[] = {
		{ R"("debug_features": ["Fps", "None", "Mem"])", 0u },
		{ R"("debug_features": ["Fps", "All"])", 511u },
		{ R"("debug_features": "Filewatcher")", 32u },
		{ R"("debug_features": [])", 0u },
		{ R"("debug_features": ["Collision", "Fps"])", 513u },
		// After "All" or "None" nothing more is read, damaged or not.
		{ R"("debug_features": ["Cpu", "All", 7, "Bogus"])", 511u },
	};
	// The mask is not reset between cases, so 32 following 511 shows that a load replaces the
	// previous mask rather than adding to it.
	for (const auto& [someJson, someExpected] : someCases)
	{
		myFolder.WriteSettings(WithRoot(someJson));
		const Loaded someLoad = LoadCapturing();
		ASSERT_TRUE(someLoad.myResult);
		EXPECT_EQ(someLoad.myErrors, "") << someJson;
		EXPECT_EQ(GetEngineCreateParameters().myDebugFeatures, someExpected) << someJson;
	}
}

// A debug_features that is absent or null clears the mask rather than keeping the earlier one.
TEST_F(SettingsFile, NoDebugFeaturesTurnsEveryFeatureOff)
{
	for (const std::string& someJson : { std::string(MINIMAL), WithRoot(R"("debug_features": null)") })
	{
		// Every bit is set first, so a zero afterwards can only come from the load.
		GetEngineCreateParameters().myDebugFeatures = ~0u;
		myFolder.WriteSettings(someJson);
		ASSERT_TRUE(LoadSettings("Game.json")) << someJson;
		EXPECT_EQ(GetEngineCreateParameters().myDebugFeatures, 0u) << someJson;
	}
}

// When the value is a list, each known word is applied in turn and the last one wins. Across these
// tests Low reads as 1 and High as 3.
TEST_F(SettingsFile, MultisamplingLastMatchWins)
{
	for (const char* someJson : { R"("multisampling": "High")", R"("multisampling": ["Low", "High"])" })
	{
		myFolder.WriteSettings(WithRoot(someJson));
		ASSERT_TRUE(LoadSettings("Game.json"));
		EXPECT_EQ(GetEngineCreateParameters().myMultisampling, 3) << someJson;
	}
	// Null is as if the key were absent: the level stays.
	GetEngineCreateParameters().myMultisampling = 2;
	// The level was set to 2 just above, so only a load that leaves it untouched passes.
	myFolder.WriteSettings(WithRoot(R"("multisampling": null)"));
	ASSERT_TRUE(LoadSettings("Game.json"));
	EXPECT_EQ(GetEngineCreateParameters().myMultisampling, 2);
}

// Unknown words and non-text items each print one line and are skipped, and the rest of the list
// still applies. A value that is neither a word nor a list is reported once: debug features are
// then all off, and multisampling is left as it was.
TEST_F(SettingsFile, WordsOfNoKnownWordOrTheWrongTypeAreALineEachAndSkipped)
{
	// The word list the loader prints after an unknown debug word; every line of that kind must
	// carry it in full.
	constexpr const char* DEBUG_WORDS = " (the words are Fps, Mem, Drawcalls, Cpu, FpsGraph, Filewatcher, OptimizeWarnings, "
		"MemoryTrackingStackTraces, MemoryTrackingAllAllocations, Collision, All, None); it is skipped";
	// In the first case Fps and Cpu survive the two bad items and give 9. In the last case the
	// object is ignored, so multisampling keeps the 0 from the reset.
	const std::tuple<const char*, unsigned, int, std::string> someCases[] = {
		{ R"("debug_features": ["Fps", 3, "Bogus", "Cpu"])", 9u, 0, OnTheFile(R"(: "debug_features[1]" must be text, not the number 3; it is skipped)")
			+ OnTheFile(R"(: "debug_features" has the unknown word "Bogus")" + std::string(DEBUG_WORDS)) },
		{ R"("debug_features": 5)", 0u, 0, OnTheFile(R"(: "debug_features" must be a word or a list of words, not the number 5; no debug feature is on)") },
		{ R"("multisampling": ["High", "Ultra"])", 0u, 3, OnTheFile(R"(: "multisampling" has the unknown word "Ultra" (the words are Off, Low, Medium, High); it is skipped)") },
		{ R"("multisampling": ["Low", true])", 0u, 1, OnTheFile(R"(: "multisampling[1]" must be text, not true; it is skipped)") },
		{ R"("multisampling": {"level": "High"})", 0u, 0, OnTheFile(R"(: "multisampling" must be a word or a list of words, not an object; it is ignored)") },
	};
	for (const auto& [someJson, someFeatures, someLevel, someLines] : someCases)
	{
		// Resets before each case so that the zeros expected in the skipped or ignored cases are
		// the defaults rather than values left over from an earlier load.
		GetEngineCreateParameters() = {};
		myFolder.WriteSettings(WithRoot(someJson));
		const Loaded someLoad = LoadCapturing();
		ASSERT_TRUE(someLoad.myResult) << someJson;
		EXPECT_EQ(someLoad.myErrors, someLines);
		EXPECT_EQ(GetEngineCreateParameters().myDebugFeatures, someFeatures) << someJson;
		EXPECT_EQ(GetEngineCreateParameters().myMultisampling, someLevel) << someJson;
	}
}

// With only render_size given, the window takes the same size.
TEST_F(SettingsFile, RenderSizeAloneSetsBothSizes)
{
	myFolder.WriteSettings(WithWindow(R"("render_size": {"w": 1920, "h": 1080})"));
	ASSERT_TRUE(LoadSettings("Game.json"));
	EXPECT_EQ(GetEngineCreateParameters().myWindowSize, (Norv::Vector2<unsigned>(1920, 1080)));
	EXPECT_EQ(GetEngineCreateParameters().myRenderSize, (Norv::Vector2<unsigned>(1920, 1080)));
}

// With only window_size given, the render size follows it; when both are given, each keeps its own
// value.
TEST_F(SettingsFile, WindowSizeWithAndWithoutRenderSize)
{
	myFolder.WriteSettings(WithWindow(R"("window_size": {"w": 800, "h": 600})"));
	ASSERT_TRUE(LoadSettings("Game.json"));
	EXPECT_EQ(GetEngineCreateParameters().myRenderSize, (Norv::Vector2<unsigned>(800, 600)));
	myFolder.WriteSettings(WithWindow(R"("window_size": {"w": 800, "h": 600}, "render_size": {"w": 400, "h": 300})"));
	ASSERT_TRUE(LoadSettings("Game.json"));
	EXPECT_EQ(GetEngineCreateParameters().myWindowSize, (Norv::Vector2<unsigned>(800, 600)));
	EXPECT_EQ(GetEngineCreateParameters().myRenderSize, (Norv::Vector2<unsigned>(400, 300)));
}

// Each side must lie in 1..16384. A bad window_size falls back to 1280 x 720 for the window, and
// the render size is expected at 1280 x 720 in every case. Even when only render_size is bad, the
// valid 800 x 600 window is kept but rendering falls back to 1280 x 720, not to the window's size.
TEST_F(SettingsFile, SizesNoWindowCanHaveAreReportedAndTakeTheDefault)
{
	const std::tuple<const char*, Norv::Vector2<unsigned>, const char*> someCases[] = {
		{ R"("window_size": {"w": 0, "h": 600})", { 1280, 720 }, "window_size\" 0 x 600" },
		{ R"("window_size": {"w": 800, "h": -600})", { 1280, 720 }, "window_size\" 800 x -600" },
		{ R"("render_size": {"w": -1, "h": 1e20})", { 1280, 720 }, "render_size\" -1 x 1e+20" },
		{ R"("window_size": {"w": 800, "h": 600}, "render_size": {"w": 400, "h": 0})", { 800, 600 }, "render_size\" 400 x 0" },
		// Past the largest window and back buffer there are: making it would fail.
		{ R"("window_size": {"w": 100000, "h": 100000}, "render_size": {"w": 1280, "h": 720})", { 1280, 720 }, "window_size\" 100000 x 100000" },
		{ R"("window_size": {"w": 1280, "h": 16385}, "render_size": {"w": 1280, "h": 720})", { 1280, 720 }, "window_size\" 1280 x 16385" },
	};
	for (const auto& [someJson, someWindow, someSize] : someCases)
	{
		SCOPED_TRACE(someJson);
		Norv::GetEngineCreateParameters() = {};
		myFolder.WriteSettings(WithWindow(someJson));
		const Loaded someLoad = LoadCapturing();
		ASSERT_TRUE(someLoad.myResult);
		// Numbers appear as read, so 1e20 prints as 1e+20 and -600 keeps its sign. There is
		// exactly one line per case, naming only the offending key, even where the other size is
		// valid.
		EXPECT_EQ(someLoad.myErrors, OnTheFile(": \"window_settings." + std::string(someSize)
			+ " is no window size (each side must be from 1 to 16384); the default 1280 x 720 is used"));
		EXPECT_EQ(GetEngineCreateParameters().myWindowSize, someWindow);
		EXPECT_EQ(GetEngineCreateParameters().myRenderSize, (Norv::Vector2<unsigned>(1280, 720)));
	}
	// 16384 and 1 are the two ends of the allowed range, so this size must pass with no line.
	myFolder.WriteSettings(WithWindow(R"("window_size": {"w": 16384, "h": 1})"));
	EXPECT_EQ(LoadCapturing().myErrors, "");
	EXPECT_EQ(GetEngineCreateParameters().myWindowSize, (Norv::Vector2<unsigned>(16384, 1)));
}

// When borderless is present it decides the flag; when it is null, start_borderless is used
// instead.
TEST_F(SettingsFile, BorderlessWinsOverStartBorderless)
{
	myFolder.WriteSettings(WithWindow(R"("start_borderless": true, "borderless": false)"));
	ASSERT_TRUE(LoadSettings("Game.json"));
	EXPECT_FALSE(GetEngineCreateParameters().myBorderless);
	myFolder.WriteSettings(WithWindow(R"("start_borderless": true, "borderless": null)"));
	ASSERT_TRUE(LoadSettings("Game.json"));
	EXPECT_TRUE(GetEngineCreateParameters().myBorderless);
}

// The title is decoded from UTF-8 into a wide string, so the en dash and the ö each become one
// wide character.
TEST_F(SettingsFile, TitleIsReadAsUtf8AndEmptyKeepsDefault)
{
	myFolder.WriteSettings(R"({"window_settings": {"title": "Norv – Sö"}})");
	ASSERT_TRUE(LoadSettings("Game.json"));
	EXPECT_EQ(GetEngineCreateParameters().myTitle, L"Norv \u2013 S\u00f6");
	const std::wstring someBefore = GetEngineCreateParameters().myTitle;
	// An empty title leaves the title from the previous load in place, which is why that value was
	// saved first.
	myFolder.WriteSettings(R"({"window_settings": {"title": ""}})");
	ASSERT_TRUE(LoadSettings("Game.json"));
	EXPECT_EQ(GetEngineCreateParameters().myTitle, someBefore);
}

// Colour channels are read into floats. A null start_maximized reads as false, and enable_vsync is
// read from the top level, not from window_settings.
TEST_F(SettingsFile, ClearColorFlagsAndVsync)
{
	myFolder.WriteSettings(R"({"window_settings": {"title": "T", "clear_color": {"r": 0.1, "g": 0.2, "b": 0.3, "a": 0.4},
		"start_in_fullscreen": true, "start_maximized": null}, "enable_vsync": true})");
	ASSERT_TRUE(LoadSettings("Game.json"));
	const Norv::EngineCreateParameters& someParameters = GetEngineCreateParameters();
	EXPECT_EQ(someParameters.myClearColor, Norv::Color(0.1f, 0.2f, 0.3f, 0.4f));
	EXPECT_TRUE(someParameters.myStartInFullscreen);
	EXPECT_FALSE(someParameters.myStartMaximized);
	EXPECT_TRUE(someParameters.myVsync);
}

TEST_F(SettingsFile, EachFlagIsReadFromItsOwnKeyAlone)
{
	using Flag = bool Norv::EngineCreateParameters::*;
	// Pointers to members let one loop check that each key sets only its own flag and leaves the
	// other three false. Both borderless and start_borderless set myBorderless.
	const Flag someFlags[] = { &Norv::EngineCreateParameters::myStartInFullscreen, &Norv::EngineCreateParameters::myStartMaximized,
		&Norv::EngineCreateParameters::myBorderless, &Norv::EngineCreateParameters::myVsync };
	const std::pair<std::string, Flag> someCases[] = {
		{ WithWindow(R"("start_in_fullscreen": true)"), someFlags[0] },
		{ WithWindow(R"("start_maximized": true)"), someFlags[1] },
		{ WithWindow(R"("borderless": true)"), someFlags[2] },
		{ WithWindow(R"("start_borderless": true)"), someFlags[2] },
		{ WithRoot(R"("enable_vsync": true)"), someFlags[3] },
	};
	for (const auto& [someJson, someSet] : someCases)
	{
		Norv::GetEngineCreateParameters() = {};
		myFolder.WriteSettings(someJson);
		ASSERT_TRUE(LoadSettings("Game.json")) << someJson;
		for (const Flag someFlag : someFlags)
			EXPECT_EQ(GetEngineCreateParameters().*someFlag, someFlag == someSet) << someJson << ", flag " << (&someFlag - someFlags);
	}
}

// Optional values that have the wrong type, lack a part, or hold an out-of-range number each print
// one line. The line names the full dotted key and the fallback, and the load still succeeds. A
// size or colour with one bad part is dropped as a whole, and long text is quoted only in part,
// ending in "...".
TEST_F(SettingsFile, OptionalValuesOfTheWrongTypeAreOneLineEachAndKeepTheirDefault)
{
	const std::pair<std::string, const char*> someCases[] = {
		{ WithWindow(R"("window_size": {"w": "big", "h": 600})"), R"("window_settings.window_size.w" must be a number, not the text "big"; the default 1280 x 720 is used)" },
		{ WithWindow(R"("render_size": {"w": 800})"), R"("window_settings.render_size.h" is missing (it must be a number); the default 1280 x 720 is used)" },
		{ WithWindow(R"("window_size": [800, 600])"), R"("window_settings.window_size" must be an object, not a list of 2 values; the default 1280 x 720 is used)" },
		{ WithWindow(R"("clear_color": {"r": 0.1, "g": "0.2", "b": 0.3, "a": 1})"), R"("window_settings.clear_color.g" must be a number, not the text "0.2"; the default colour is used)" },
		{ WithWindow(R"("clear_color": {"r": 1e300, "g": 0.2, "b": 0.3, "a": 1})"), R"("window_settings.clear_color.r" is the number 1e+300, past what a colour channel holds; the default colour is used)" },
		{ WithWindow(R"("start_maximized": 1)"), R"("window_settings.start_maximized" must be true or false, not the number 1; false is used)" },
		{ WithWindow(R"("start_borderless": false, "borderless": {})"), R"("window_settings.borderless" must be true or false, not an object; false is used)" },
		{ WithRoot(R"("enable_vsync": ")" + std::string(60, 'y') + "\""), R"("enable_vsync" must be true or false, not the text "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"...; false is used)" },
	};
	// Default-constructed parameters are the reference for what "keeps its default" means.
	const Norv::EngineCreateParameters someDefaults;
	for (const auto& [someJson, someLine] : someCases)
	{
		Norv::GetEngineCreateParameters() = {};
		myFolder.WriteSettings(someJson);
		const Loaded someLoad = LoadCapturing();
		ASSERT_TRUE(someLoad.myResult) << someJson;
		EXPECT_EQ(someLoad.myErrors, OnTheFile(std::string(": ") + someLine));
		const Norv::EngineCreateParameters& someRead = GetEngineCreateParameters();
		EXPECT_EQ(someRead.myWindowSize, someDefaults.myWindowSize) << someJson;
		EXPECT_EQ(someRead.myClearColor, someDefaults.myClearColor) << someJson;
		// None of these flags is set by any case, and a flag of the wrong type must fall back to
		// false.
		EXPECT_FALSE(someRead.myStartMaximized || someRead.myBorderless || someRead.myVsync) << someJson;
	}
}

// These errors make LoadSettings return false: a missing or mistyped title or window_settings, a
// root that is not an object, a badly shaped assets_path, and JSON that does not parse. Every such
// line ends with the same "cannot start without it" tail.
TEST_F(SettingsFile, MalformedJsonOrValuesTheGameCannotStartWithoutStopWithOneLine)
{
	const std::pair<std::string, const char*> someCases[] = {
		{ R"({"window_settings": {"title": null}})", R"(: "window_settings.title" is missing (it must be text))" },
		{ R"({"window_settings": {"title": 3}})", R"(: "window_settings.title" must be text, not the number 3)" },
		{ R"({"enable_vsync": true})", R"(: "window_settings" is missing (it must be an object))" },
		{ R"({"window_settings": "Norv"})", R"(: "window_settings" must be an object, not the text "Norv")" },
		{ "[1, 2]", " must hold an object of settings, not a list of 2 values" },
		{ WithRoot(R"("assets_path": "../data")"), R"(: "assets_path" must be an object, not the text "../data")" },
		{ WithRoot(R"("assets_path": {"engine": "eng"})"), R"(: "assets_path.game" is missing (it must be text))" },
		{ WithRoot(R"("assets_path": {"engine": "eng", "game": "game", "cooked": false})"), R"(: "assets_path.cooked" must be text, not false)" },
		{ R"({"window_settings": {"title": "T")", " is not valid JSON: it ends too early" },
		{ "{\n  \"window_settings\": {\"title\": \"T\"},\n  \"enable_vsync\": yes\n}", " is not valid JSON: it goes wrong at line 3, column 19" },
		{ R"({"window_settings": {"title": "T"}} trailing)", " is not valid JSON: it goes wrong at line 1, column 39" }, // where "trailing" stops being a word
		{ R"({"window_settings": {"title": "T"}, "w": -1e400})", " is not valid JSON: it holds a number too large at line 1, column 47" },
	};
	for (const auto& [someJson, someLine] : someCases)
	{
		myFolder.WriteSettings(someJson);
		const Loaded someLoad = LoadCapturing();
		EXPECT_FALSE(someLoad.myResult) << someJson;
		EXPECT_EQ(someLoad.myErrors, OnTheFile(someLine + std::string("; the game cannot start without it")));
	}
}

// HasAssetFolders is checked apart from LoadSettings, which succeeds without assets_path. Game
// data is found in any letter case, and an empty file or a folder counts. A named pipe does not
// count, and "cooked", when given, only has to be an existing folder.
TEST_F(SettingsFile, TheGameNeedsItsAssetFoldersNamedThereAndHoldingTheirData)
{
	// The names the check looks for under the game folder. One of them is enough, since a game
	// folder holding only definitions passes.
	constexpr std::string_view GAME_DATA[] = { "Scenes/Tutorial.nvs", "definitions" };
	for (const char* someFolder : { "cooked", "empty" })
		std::filesystem::create_directories(myFolder.Path() / someFolder);
	myFolder.Write("eng/Textures/T_Default_m.dds", "dds"); // one of the engine's own is enough
	myFolder.Write("Game/Data/scenes/tutorial.NVS", "");   // named in any case, as the game's names are
	myFolder.Write("defined/Definitions/Door.nvo", "{}");  // a folder is data too
	// The pipe takes the place of the tutorial scene. The check must reject it without opening it,
	// because opening a FIFO for reading with no writer blocks.
	const NorvTest::NamedPipe somePipe(myFolder.Path() / "piped/scenes/Tutorial.nvs");
	ASSERT_TRUE(somePipe.IsMade());
	// Builds the middle of a message from the folder joined to the executable folder; for example,
	// Names("gone") gives names "<root>/gone", which .
	const auto Names = [&](const char* aFolder) { return "names \"" + (myFolder.Path() / aFolder).string() + "\", which "; };
	const std::pair<std::string, std::string> someCases[] = {
		{ MINIMAL, R"("assets_path" is missing (it must be an object naming the "engine" and "game" folders))" },
		// Without "cooked" the shaders are looked up from the working directory.
		{ WithRoot(R"("assets_path": {"engine": "eng", "game": "game/data"})"), "" },
		{ WithRoot(R"("assets_path": {"engine": "eng", "game": "game/data", "cooked": "gone"})"), "\"assets_path.cooked\" " + Names("gone") + "is not an existing folder" },
		{ WithRoot(R"("assets_path": {"engine": "eng", "game": "game/data", "cooked": "eng/Textures/T_Default_m.dds"})"),
			"\"assets_path.cooked\" " + Names("eng/Textures/T_Default_m.dds") + "is not an existing folder" },
		{ WithRoot(R"("assets_path": {"engine": "eng", "game": "gone/data", "cooked": "cooked"})"), "\"assets_path.game\" " + Names("gone/data") + "is not an existing folder" },
		{ WithRoot(R"("assets_path": {"engine": "eng", "game": "/"})"), R"("assets_path.game" names "/", which holds none of the game's data (such as "Scenes/Tutorial.nvs"))" },
		{ WithRoot(R"("assets_path": {"engine": "eng", "game": "eng"})"), "\"assets_path.game\" " + Names("eng") + "holds none of the game's data (such as \"Scenes/Tutorial.nvs\")" },
		// A pipe in place of the scene is no data, and is never opened.
		{ WithRoot(R"("assets_path": {"engine": "eng", "game": "piped"})"), "\"assets_path.game\" " + Names("piped") + "holds none of the game's data (such as \"Scenes/Tutorial.nvs\")" },
		{ WithRoot(R"("assets_path": {"engine": "empty", "game": "game/data"})"),
			"\"assets_path.engine\" " + Names("empty") + "holds none of the engine's data (such as \"Textures/T_Default_c.dds\")" },
		{ WithRoot(R"("assets_path": {"engine": "eng", "game": "defined"})"), "" },
		{ WithRoot(R"("assets_path": {"engine": "eng", "game": "game/data", "cooked": "cooked"})"), "" },
	};
	for (const auto& [someJson, someLine] : someCases)
	{
		myFolder.WriteSettings(someJson);
		ASSERT_TRUE(LoadSettings("Game.json")) << "the engine itself starts without them";
		testing::internal::CaptureStderr();
		// The call returns true only where the expected line is empty, and it prints at most that
		// one line.
		EXPECT_EQ(Norv::Settings::HasAssetFolders("Game.json", GAME_DATA), someLine.empty()) << someJson;
		EXPECT_EQ(testing::internal::GetCapturedStderr(), someLine.empty() ? "" : OnTheFile(": " + someLine + "; the game cannot start without it"));
	}
}

class AssetLookup : public SettingsFile
{
protected:
	// Before each test, loads settings with an engine folder that climbs out of the executable
	// folder, a game folder spelled with ".", and an absolute cooked folder.
	void SetUp() override
	{
		myFolder.WriteSettings(WithRoot(R"("assets_path": {"engine": "../engine", "game": "game/./assets", "cooked": "/abs/cooked"})"));
		ASSERT_TRUE(LoadSettings("Game.json"));
	}
};

// The game and engine folders are joined to the executable folder and normalised, while the
// absolute cooked folder is kept exactly as written.
TEST_F(AssetLookup, FoldersAreJoinedAndNormalised)
{
	const auto& someRoot = myFolder.Path();
	EXPECT_EQ(Norv::Settings::GetExecutableFolder(), someRoot);
	EXPECT_EQ(Norv::Settings::GetGameAssetsPath(), someRoot / "game/assets");
	EXPECT_EQ(Norv::Settings::GetEngineAssetsPath(), (someRoot / "../engine").lexically_normal());
	EXPECT_EQ(Norv::Settings::GetCookedAssetsPath(), std::filesystem::path("/abs/cooked"));
}

// Shows the lookup order: the data folder under the executable folder is tried before the game
// folder. A name found nowhere, or one that names a folder, gives the empty string.
TEST_F(AssetLookup, DataFolderWinsThenGameThenEngine)
{
	myFolder.Write("game/assets/Textures/a.png", "game");
	myFolder.Write("data/Textures/a.png", "data");
	myFolder.Write("game/assets/b.png", "game");
	EXPECT_EQ(Norv::Settings::ResolveAssetPath("Textures/a.png"), (myFolder.Path() / "data/Textures/a.png").string());
	EXPECT_EQ(Norv::Settings::ResolveAssetPath("b.png"), (myFolder.Path() / "game/assets/b.png").string());
	EXPECT_EQ(Norv::Settings::ResolveAssetPath("nowhere.png"), "");
	EXPECT_EQ(Norv::Settings::ResolveAssetPath("Textures"), "");
}

// A name spelled from the executable folder still finds the game's file, even with "settings/.."
// inside it. A copy in the data folder under the same spelling takes precedence.
TEST_F(AssetLookup, NamesFromTheExecutableFolderResolveLast)
{
	myFolder.Write("game/assets/UI/Button.png", "game");
	EXPECT_EQ(Norv::Settings::ResolveAssetPath("game/assets/UI/Button.png"), (myFolder.Path() / "game/assets/UI/Button.png").string());
	EXPECT_EQ(Norv::Settings::ResolveAssetPath("settings/../game/assets/UI/Button.png"), (myFolder.Path() / "game/assets/UI/Button.png").string());
	myFolder.Write("data/game/assets/UI/Button.png", "data");
	EXPECT_EQ(Norv::Settings::ResolveAssetPath("game/assets/UI/Button.png"), (myFolder.Path() / "data/game/assets/UI/Button.png").string());
}

// A name from the data must not reach past the folders the settings name by its
// spelling: not by "..", nor as an absolute path, a drive or a network name. Links
// the folders hold are their owner's and are followed.
TEST_F(SettingsFile, AssetNamesThatLeadOutsideTheAssetFoldersResolveNowhereAndSaySo)
{
	myFolder.WriteSettings(WithRoot(R"("assets_path": {"engine": "engine", "game": "game"})"));
	ASSERT_TRUE(LoadSettings("Game.json"));
	const std::filesystem::path& someRoot = myFolder.Path();
	// The folder outside sits beside the executable folder, so it is reachable only by climbing
	// above the asset folders.
	const NorvTest::TempFolder someOutside; // beside the executable's folder
	// From inside the game folder, this climbs to the executable folder's parent and into the
	// outside folder, for example "../../<name>/Evil.png".
	const std::string someUp = "../../" + someOutside.Path().filename().string();
	const std::filesystem::path someEvil = someOutside.Write("Evil.png", "evil");
	myFolder.Write("game/Textures/Good.png", "good");
	myFolder.Write("engine/Textures/T.dds", "engine");
	myFolder.Write("UI/Beside.png", "beside");
	// Three links: one to a file outside, one to the whole outside folder, and one from the game
	// folder into the engine folder. All three are expected to resolve, because links held by the
	// folders are followed.
	std::filesystem::create_symlink(someEvil, someRoot / "game/Textures/Link.png");
	std::filesystem::create_symlink(someOutside.Path(), someRoot / "game/Out");
	std::filesystem::create_symlink(someRoot / "engine/Textures/T.dds", someRoot / "game/Textures/Engine.dds");
	// These folders' names look like a drive and a network share. The drive and share names below
	// must be refused by their spelling alone, even though matching paths exist under the game
	// folder.
	myFolder.Write("game/C:/Evil.png", "a folder named as a drive");
	myFolder.Write("game/server/share/Evil.png", "a folder named as a network place");
	const NorvTest::NamedPipe somePipe(someRoot / "game/Textures/Pipe.png");
	ASSERT_TRUE(somePipe.IsMade());
	const std::string LEADS_OUTSIDE = "leads outside the data folders";
	const std::string NOT_FOUND = "is in no asset folder";

	// Each case gives the name looked up, the expected path relative to the executable folder (or
	// empty), and the reason WhyUnresolved must give. The backslash case drops the first "../" of
	// someUp and prefixes "..\\", making the same climb with mixed separators.
	const std::tuple<std::string, std::string, std::string> someCases[] = {
		{ "Textures/Good.png", "game/Textures/Good.png", "" },
		{ "../game/Textures/Good.png", "game/Textures/Good.png", "" },
		{ "Textures/Engine.dds", "game/Textures/Engine.dds", "" }, // a link into another asset folder
		{ "game/Textures/Good.png", "game/Textures/Good.png", "" }, // as the game's names from its working directory
		{ "Textures/Link.png", "game/Textures/Link.png", "" },
		{ "out/evil.PNG", "game/Out/Evil.png", "" },
		// The executable's own folder is no asset folder: not its settings, nor a file beside them.
		{ "UI/Beside.png", "", NOT_FOUND },
		{ "settings/Game.json", "", NOT_FOUND },
		// Climbing from the working directory into the folder beside it is how the game
		// spells its own names: one that lands in no asset folder is simply not found.
		{ "../UI/Beside.png", "", NOT_FOUND },
		{ someUp + "/Evil.png", "", LEADS_OUTSIDE },
		{ "..\\" + someUp.substr(3) + "\\Evil.png", "", LEADS_OUTSIDE },
		{ someEvil.string(), "", LEADS_OUTSIDE },
		{ "../../nowhere/Evil.png", "", LEADS_OUTSIDE },
		{ "C:\\Evil.png", "", LEADS_OUTSIDE },
		{ "c:Evil.png", "", LEADS_OUTSIDE },
		{ "\\\\server\\share\\Evil.png", "", LEADS_OUTSIDE },
		{ "//server/share/Evil.png", "", LEADS_OUTSIDE },
		{ "Textures/Pipe.png", "", "is not a plain file" },
		{ "Textures", "", "is a folder" },
		{ "Textures/Missing.png", "", NOT_FOUND },
	};
	for (const auto& [someName, someFound, someWhy] : someCases)
	{
		SCOPED_TRACE(someName);
		// Each lookup runs under EndsInTime, so a lookup that hangs on the pipe fails the test
		// instead of stalling it. The bindings are copied by init-capture because structured
		// bindings cannot be captured directly before C++20.
		EXPECT_TRUE(NorvTest::EndsInTime([someName = someName, someFound = someFound, someRoot = someRoot] {
			EXPECT_EQ(Norv::Settings::ResolveAssetPath(someName), someFound.empty() ? "" : (someRoot / someFound).string());
		}));
		// The reason is asked for only on names that fail to resolve.
		if (!someWhy.empty())
			EXPECT_EQ(Norv::Settings::WhyUnresolved(someName), someWhy);
	}
	// Scenes and definitions come from the asset folders alone, not the executable's.
	EXPECT_FALSE(Norv::Settings::IsInsideAssetFolders(someRoot));
	// Neither the executable folder nor a file directly in it counts as inside, and containment
	// goes by whole path parts, so gamey is not inside game.
	EXPECT_FALSE(Norv::Settings::IsInsideAssetFolders(someRoot / "UI/Beside.png"));
	EXPECT_FALSE(Norv::Settings::IsInsideAssetFolders(someRoot / "gamey/x"));
	EXPECT_FALSE(Norv::Settings::IsInsideAssetFolders(someRoot / "game/Out/../../UI/Beside.png"));
	EXPECT_TRUE(Norv::Settings::IsInsideAssetFolders(someRoot / "game"));
	// A path through the Out link counts as inside even though the link points outside. The data
	// folder counts even where nothing under it exists yet.
	EXPECT_TRUE(Norv::Settings::IsInsideAssetFolders(someRoot / "game/Out/Evil.png"));
	EXPECT_TRUE(Norv::Settings::IsInsideAssetFolders(someRoot / "data/not/there/yet"));
}

// Each folder is taken as it lies on disk, so a game folder written in another case
// finds its data; "cooked" is the shaders' folder, no other data's, whatever it names;
// and the game's own names, where its folder lies elsewhere, are simply not found.
TEST_F(SettingsFile, FoldersAreTakenAsOnDiskAndTheCookedFolderHoldsShadersAlone)
{
	// The outside folder holds files under the base name used below for both a .png lookup and a
	// .nvs check.
	const NorvTest::TempFolder someOutside;
	someOutside.Write("x/Evil.png", "evil");
	someOutside.Write("x/Evil.leveldata_new/leveldata.json", "[]");
	const std::string someUp = "../../" + someOutside.Path().filename().string() + "/x/Evil";
	myFolder.Write("Game/Data/Textures/Good.png", "good");
	// Each of these cooked folders, the root and the executable folder's parent, would cover every
	// file. Neither may widen what asset names can reach.
	for (const char* someCooked : { "/", ".." })
	{
		SCOPED_TRACE(someCooked);
		myFolder.WriteSettings(WithRoot(R"("assets_path": {"engine": "engine", "game": "game/DATA", "cooked": ")" + std::string(someCooked) + "\"}"));
		ASSERT_TRUE(LoadSettings("Game.json"));
		// "game/DATA" is matched against the disk regardless of case and stored with the folder's
		// real spelling.
		EXPECT_EQ(Norv::Settings::GetGameAssetsPath(), myFolder.Path() / "Game/Data");
		EXPECT_EQ(Norv::Settings::ResolveAssetPath("textures/good.png"), (myFolder.Path() / "Game/Data/Textures/Good.png").string());
		EXPECT_EQ(Norv::Settings::ResolveAssetPath(someUp + ".png"), "");
		EXPECT_EQ(Norv::Settings::WhyUnresolved(someUp + ".png"), "leads outside the data folders");
		// The scene loader's own check agrees that the same climb, given a .nvs name, leads
		// outside.
		EXPECT_TRUE(Norv::SceneSerialize::LeadsOutsideAssetFolders((someUp + ".nvs").c_str()));
		// A climb beginning with ../Source, as in the game's own names, is reported as not found
		// rather than as leading outside.
		EXPECT_EQ(Norv::Settings::WhyUnresolved("../Source/Game/data/UI/Missing.png"), "is in no asset folder");
	}
}

// Backslashes are taken as separators, and the name's letter case need not match the files on
// disk.
TEST_F(AssetLookup, WindowsStyleNamesResolve)
{
	myFolder.Write("game/assets/SFX/Jump.wav", "x");
	EXPECT_EQ(Norv::Settings::ResolveAssetPath("sfx\\jump.WAV"), (myFolder.Path() / "game/assets/SFX/Jump.wav").string());
}
