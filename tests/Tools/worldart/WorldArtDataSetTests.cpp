// The data set as a whole: every name the engine and the definitions use is a
// file of it, every entity type has a definition, and the generator writes the
// same bytes on every run.
#include "WorldArtData.h"

#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace
{
	// Opens in binary so the bytes compare exactly, with no newline translation. A file that
	// cannot be opened gives an empty string, which differs from any non-empty generated file.
	std::string ReadText(const fs::path& aPath)
	{
		std::ifstream someFile(aPath, std::ios::binary);
		return { std::istreambuf_iterator<char>(someFile), std::istreambuf_iterator<char>() };
	}

	// Relative path -> bytes of every file under aRoot.
	std::map<std::string, std::string> Snapshot(const fs::path& aRoot)
	{
		// Keys are the forward-slash relative paths from generic_string(), so each key can be
		// joined onto another root to find the matching file. Directories are skipped, and the map
		// keeps the keys sorted.
		std::map<std::string, std::string> someFiles;
		for (const auto& someEntry : fs::recursive_directory_iterator(aRoot))
			if (someEntry.is_regular_file())
				someFiles[fs::relative(someEntry.path(), aRoot).generic_string()] = ReadText(someEntry.path());
		return someFiles;
	}

	// Each argument is wrapped in double quotes so that paths with spaces reach the generator
	// whole. The arguments are the game folder, the engine folder and the display font. A zero
	// exit status counts as success.
	bool RunGenerator(const fs::path& aGame, const fs::path& aEngine)
	{
		const std::string someCommand = std::string("\"") + NORV_WORLDART_EXE + "\" \"" + aGame.string() + "\" \"" + aEngine.string() + "\" \"" + NORV_DISPLAY_FONT + "\"";
		return std::system(someCommand.c_str()) == 0;
	}

	// The entity types the entity factory creates.
	const std::set<std::string> ENTITY_TYPES{ "Player", "PatrollingEnemy", "Door", "WallJumpPickup", "DashPickup", "ClimbPickup", "DashSlashPickup", "Spikes",
		"Checkpoint", "Lever", "Gate", "FlowerPlatform", "Destructible", "BossTrigger", "EndingTrigger", "FlyingEnemy", "MushroomEnemy", "Butterfly", "bookShowcase" };
	// These are the only names allowed for a definition's first property. They sort each
	// definition into one of four counts: entity, tile, prop or system.
	constexpr const char* MARKERS[] = { "entityId", "tileId", "prop", "system" };
}

TEST(WorldArtDataSet, TheEngineNamedFilesExist)
{
	for (const char* someName : { "Textures/T_Default_c.dds", "Textures/T_Default_n.dds", "Textures/T_Default_m.dds", "Textures/T_Default_fx.dds",
			 "Textures/whiteCubeMap.dds", "Textures/horizonCubeMap.dds", "models/Placeholders/SM_Quad.fbx" })
		EXPECT_TRUE(fs::is_regular_file(NorvTest::ENGINE_ASSETS / someName)) << someName;
}

TEST(WorldArtDataSet, DefinitionsCoverEveryEntityTypeAndNameOnlyFilesThatExist)
{
	// someNames catches repeated definition names, and someTypes collects the value of every
	// entityId marker for the final comparison.
	std::set<std::string> someTypes, someNames;
	size_t someTiles = 0, someProps = 0, someSystems = 0;
	for (const NorvTest::DefinitionFile& someDefinition : NorvTest::ReadDefinitions())
	{
		SCOPED_TRACE(someDefinition.name);
		EXPECT_TRUE(someNames.insert(someDefinition.name).second) << "definition names are unique";
		// An ASSERT ends the whole test, so one definition with no properties stops the checks on
		// every later definition.
		ASSERT_FALSE(someDefinition.properties.empty());
		// The first property is the category marker, so nothing before it can take its place.
		const std::string someMarker = someDefinition.properties.front().at("name");
		EXPECT_NE(std::find(std::begin(MARKERS), std::end(MARKERS), someMarker), std::end(MARKERS)) << someMarker;
		if (someMarker == "entityId")
			someTypes.insert(someDefinition.properties.front().at("value").get<std::string>());
		// Each comparison adds 1 when it is true and 0 when it is false, so a definition adds to
		// at most one of the three counts.
		someTiles += someMarker == "tileId";
		someProps += someMarker == "prop";
		someSystems += someMarker == "system";
		for (const nlohmann::json& someProperty : someDefinition.properties)
		{
			for (const char* someKey : { "name", "type", "is-dynamic", "is-per-instance" })
				EXPECT_TRUE(someProperty.contains(someKey)) << someKey;
			const nlohmann::json& someValue = someProperty.at("value");
			// Only Model and Animation Clip properties name files. Their value objects hold the
			// name under "path" or "clip_path", and NorvTest::Resolve turns it into a path on
			// disk.
			if (someProperty.at("type") == "Model")
			{
				EXPECT_TRUE(fs::is_regular_file(NorvTest::Resolve(someValue.at("path")))) << someValue;
			}
			else if (someProperty.at("type") == "Animation Clip")
			{
				EXPECT_TRUE(fs::is_regular_file(NorvTest::Resolve(someValue.at("clip_path")))) << someValue;
			}
		}
	}
	// Set equality fails both when an entity type has no definition and when a definition names a
	// type that is not in ENTITY_TYPES.
	EXPECT_EQ(someTypes, ENTITY_TYPES);
	// Tiles and props need at least these counts, but systems must be exactly three.
	EXPECT_GE(someTiles, 6u);
	EXPECT_GE(someProps, 18u);
	EXPECT_EQ(someSystems, 3u);
}

TEST(WorldArtDataSet, TheGeneratorWritesTheSameBytesEveryRun)
{
	// A fresh run elsewhere against the build's own run: nothing depends on where or when it ran.
	NorvTest::TempFolder someRun;
	// The generator writes into a fresh temporary folder, and its output is then compared with the
	// folders the build already produced.
	ASSERT_TRUE(RunGenerator(someRun.Path() / "game", someRun.Path() / "engine"));
	for (const char* someRoot : { "game", "engine" })
	{
		const std::map<std::string, std::string> someFiles = Snapshot(someRun.Path() / someRoot);
		// An empty output would otherwise pass, because the comparison loop below would have
		// nothing to compare.
		ASSERT_GT(someFiles.size(), 0u);
		const fs::path someBuilt = std::string(someRoot) == "game" ? NorvTest::GAME_DATA : NorvTest::ENGINE_ASSETS;
		// Only the files this run wrote are checked. Extra files in the build's folders are not
		// looked at.
		for (const auto& [someName, someBytes] : someFiles)
			EXPECT_TRUE(ReadText(someBuilt / someName) == someBytes) << someName;
	}
}

TEST(WorldArtDataSet, TheGeneratorRefusesAWrongCommandLine)
{
	// The generator is given one argument instead of three, and its error text is thrown away, so
	// only a non-zero exit status is checked.
	const std::string someCommand = std::string("\"") + NORV_WORLDART_EXE + "\" only-one-folder 2>/dev/null";
	EXPECT_NE(std::system(someCommand.c_str()), 0);
}
