/*
 * Checks that GameSettings::Load refuses damaged settings and accepts good ones. A missing file,
 * cut-off JSON, asset paths that do not exist, a game folder with no scene and an engine folder
 * with no engine texture must each make Load return false. Each of those cases must write exactly
 * one line to the error stream, naming the settings file and saying the game cannot start. A good
 * file must load without a line or an assert. The second test points the executable path at the
 * source tree's Bin folder, so that the settings file kept there is the one loaded.
 */
#include "Support/AssertRecorder.h"
#include "Support/ExecutableFolder.h"
#include "kernel/Kernel.h"
#include "shell/GameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(GameSettings, DamagedSettingsStopTheGameWithOneLineOnTheFile)
{
	NorvTest::ExecutableFolder someFolder;
	NorvTest::AssertRecorder someAsserts;
	const std::string someFile = (someFolder.Path() / "settings/Game.json").string();
	// The folder holds one engine texture, one game scene and a level file under "notdata", so the
	// cases below differ only in the paths the settings give.
	someFolder.Write("engine/Textures/T_Default_c.dds", "dds");
	someFolder.Write("game/scenes/Tutorial.leveldata_new/leveldata.json", "[]");
	someFolder.Write("notdata/levels/Level.nvs", "");
	// The null case must come first: it is the only one where no settings file exists yet, because
	// each later case overwrites the file. "notdata" holds a level but no scene, and an engine
	// path of "game" has no engine texture, so both must still fail.
	for (const char* someJson : { static_cast<const char*>(nullptr), "{\"window_settings\": ",
			 R"({"window_settings": {"title": "T"}, "assets_path": {"engine": "e", "game": "g", "cooked": "c"}})",
			 // A folder that is there but holds none of the game's data: it is never searched.
			 R"({"window_settings": {"title": "T"}, "assets_path": {"engine": "engine", "game": "/"}})",
			 R"({"window_settings": {"title": "T"}, "assets_path": {"engine": "engine", "game": "notdata"}})",
			 R"({"window_settings": {"title": "T"}, "assets_path": {"engine": "game", "game": "game"}})" })
	{
		if (someJson)
			someFolder.WriteSettings(someJson);
		// Captured anew for each case, so the newline count below belongs to that case alone.
		testing::internal::CaptureStderr();
		EXPECT_FALSE(GameSettings::Load()) << (someJson ? someJson : "no file");
		const std::string someError = testing::internal::GetCapturedStderr();
		// One newline is one line: a second message, or a message split over lines, fails the
		// case.
		EXPECT_EQ(std::count(someError.begin(), someError.end(), '\n'), 1) << someError;
		EXPECT_NE(someError.find(someFile), std::string::npos) << someError;
		EXPECT_NE(someError.find("the game cannot start"), std::string::npos) << someError;
	}
	// The game's scene, an engine texture and no "cooked" (shaders then come from the working directory).
	someFolder.WriteSettings(R"({"window_settings": {"title": "T"}, "assets_path": {"engine": "engine", "game": "game"}})");
	testing::internal::CaptureStderr();
	EXPECT_TRUE(GameSettings::Load());
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	// The failures above must have been reported as text only, with no assert recorded.
	EXPECT_EQ(someAsserts.Count(), 0u);
}

TEST(GameSettings, ShippedSettingsFileLoadsWithoutALine)
{
	NorvTest::ExecutableFolder someFolder;
	const std::string someExecutable = (std::filesystem::path(NORV_SOURCE_DIR) / "Bin/Game").string();
	// Load looks for its settings beside the executable, so pretending the executable is Bin/Game
	// makes it read the file in the source tree.
	Platform::SetModuleFileNameOverride([someExecutable] { return someExecutable; });
	testing::internal::CaptureStderr();
	EXPECT_TRUE(GameSettings::Load());
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	// The window size in that file is what reaches the engine's create parameters.
	EXPECT_EQ(Norv::GetEngineCreateParameters().myWindowSize, (Norv::Vector2<unsigned>(1280, 720)));
}
