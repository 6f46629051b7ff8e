/*
 * Checks that loading a scene through SteppedWorld turns object definitions and scene objects into
 * entities, tiles, camera bounds and ability flags, and that skipped, misplaced or badly pathed
 * objects are reported on standard error. The fixture writes five shared definitions in SetUp.
 * Each test then writes its own scene and calls Load, which keeps that load's standard error in
 * myErrors so CountLines can check how often a report appears. The EntityFactory tests call
 * GameState::CreateEntity directly with registered string ids and check which class each name
 * makes, or that it makes none.
 */
#include "Support/SteppedWorld.h"

#include "world/AbilityFlags.h"
#include "world/entities/Butterfly.h"
#include "world/entities/Destructibles.h"
#include "world/entities/FlowerPlatform.h"
#include "world/entities/FlyingEnemy.h"
#include "world/entities/IPickupAble.h"
#include "world/entities/MushroomEnemy.h"
#include "world/entities/Player.h"

#include "stringRegistry/StringRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

using NorvTest::SceneObject;
using NorvTest::WriteDefinition;
using NorvTest::WriteScene;
using nlohmann::json;
using testing::HasSubstr;

namespace
{
	// Builds one typed property as the definition and scene files hold it. The type string
	// matters: the tests show that a value under "Int" where a "Bool" or "Float" is read is
	// ignored.
	json Property(const char* aName, const char* aType, const json& aValue)
	{
		return { { "name", aName }, { "type", aType }, { "value", aValue } };
	}

	// The world is a member, so each test starts with a fresh SteppedWorld and the definitions
	// written in SetUp.
	class LevelBuilding : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// An ASSERT in SetUp ends the test before any definition is written when the world
			// failed to start.
			ASSERT_TRUE(myWorld.IsStarted());
			// Pickup gives a DashPickup with a 50 by 50 collider and zero offset and depth; scene
			// objects override single keys, as the collider offset test does.
			WriteDefinition(Folder(), "Pickup", json::array({ Property("entityId", "StringId", "DashPickup"), Property("colliderOffset", "Float2", json::array({ 0, 0 })),
				Property("colliderSize", "Float2", json::array({ 50, 50 })), Property("positionZ", "Float", 0.0) }));
			WriteDefinition(Folder(), "Tile", json::array({ Property("tileId", "Int", 1), Property("visible", "Bool", true) }));
			// The "system" key marks a system object; the boundary key then chooses which camera
			// corner the object's translation sets, top right here and bottom left in SystemLow.
			WriteDefinition(Folder(), "System", json::array({ Property("system", "Int", 1), Property("cameraBoundaryTopRight", "Int", 0) }));
			WriteDefinition(Folder(), "SystemLow", json::array({ Property("system", "Int", 1), Property("cameraBoundaryBottomLeft", "Int", 0) }));
			// climbUnlocked is written as an "Int" on purpose, to show that a key of the wrong
			// type sets nothing.
			WriteDefinition(Folder(), "Abilities", json::array({ Property("system", "Int", 1), Property("dashUnlocked", "Bool", true), Property("climbUnlocked", "Int", 1) }));
		}

		const NorvTest::ExecutableFolder& Folder() const { return myWorld.Folder(); }

		// The lines of the last load's standard error that hold aPart.
		int CountLines(const std::string& aPart) const
		{
			std::istringstream someLines(myErrors);
			int someCount = 0;
			// A line holding aPart several times still counts once, so the count is the number of
			// report lines.
			for (std::string someLine; std::getline(someLines, someLine);)
				someCount += someLine.find(aPart) != std::string::npos ? 1 : 0;
			return someCount;
		}

		// Loads the scene, capturing standard error.
		void Load(const json& anObjects)
		{
			// The scene is written before capture starts, so only messages from the world's load
			// reach myErrors. Each call replaces what the last one captured.
			WriteScene(Folder(), "scenes/Test.nvs", anObjects);
			testing::internal::CaptureStderr();
			myWorld.Load("scenes/Test.nvs");
			myErrors = testing::internal::GetCapturedStderr();
		}

		NorvTest::SteppedWorld myWorld;
		std::string myErrors;
	};
}

// Placed at (100, 100) with offset (10, -20), the entity's position is (110, 80), the collider's
// place. The model offset is (-10, 20), which puts the model back at (100, 100).
TEST_F(LevelBuilding, ColliderOffsetMovesTheColliderAndKeepsTheModelWherePlaced)
{
	Load(json::array({ SceneObject("pickup", "Pickup", { 100, 100, 30 }, json::array({ Property("colliderOffset", "Float2", json::array({ 10, -20 })) })) }));
	ASSERT_EQ(myWorld.myState.GetEntities().size(), 1u);
	const Entity& someEntity = *myWorld.myState.GetEntities()[0];
	EXPECT_NE(dynamic_cast<const DashPickup*>(&someEntity), nullptr);
	EXPECT_EQ(someEntity.myPosition, (Norv::Vector2<float>{ 110.0f, 80.0f }));
	EXPECT_EQ(someEntity.myModelOffset, (Norv::Vector2<float>{ -10.0f, 20.0f }));
	EXPECT_EQ(someEntity.myColliderSize, (Norv::Vector2<float>{ 50.0f, 50.0f }));
	// A static entity type never takes "positionZ": the depth stays the placed one.
	EXPECT_FLOAT_EQ(someEntity.myZ, 30.0f);
	// Only the pickup is placed; that is enough for the level to count as loaded.
	EXPECT_TRUE(myWorld.myState.IsLevelLoaded());
}

// The expected tile coordinates follow from truncation toward zero: -150 ends at -1 and -50 at 0,
// where flooring would give lower numbers. 249.6 is rounded first and ends at 2.
TEST_F(LevelBuilding, TileCoordinatesAreRoundedThenTruncatedTowardZero)
{
	Load(json::array({ SceneObject("tile", "Tile", { -150.0f, 249.6f, 0 }), SceneObject("hidden", "Tile", { 0, -50.0f, 0 }, json::array({ Property("visible", "Bool", false) })) }));
	const std::vector<LevelTile>& someTiles = myWorld.myState.GetTiles();
	ASSERT_EQ(someTiles.size(), 2u);
	EXPECT_EQ(someTiles[0].tileX, -1);
	EXPECT_EQ(someTiles[0].tileY, 2);
	EXPECT_TRUE(someTiles[0].visible);
	// The hidden tile is still listed, with its visibility kept false.
	EXPECT_EQ(someTiles[1].tileY, 0);
	EXPECT_FALSE(someTiles[1].visible);
	// The visible tile marks its cell solid in the tile grid at the same tile coordinates.
	EXPECT_TRUE(myWorld.myState.GetTileGrid().IsSolid(-1, 2));
}

TEST_F(LevelBuilding, BoundaryMarkersSetTheCameraBoundsAndTheLastInFileOrderWins)
{
	// Two objects set the top right corner; the one at (8000, 3000) comes later in the file, so it
	// replaces (1, 2).
	Load(json::array({ SceneObject("top right", "System", { 1, 2, 0 }), SceneObject("low", "SystemLow", { -500, -1000, 0 }), SceneObject("top right again", "System", { 8000, 3000, 0 }) }));
	const CameraController& someCamera = myWorld.myState.GetCameraController();
	EXPECT_EQ(someCamera.myBoundsMax, (Norv::Vector2<float>{ 8000.0f, 3000.0f }));
	EXPECT_EQ(someCamera.myBoundsMin, (Norv::Vector2<float>{ -500.0f, -1000.0f }));
	EXPECT_EQ(someCamera.myMode, CameraController::RETURN_TO_PLAYER);
}

TEST_F(LevelBuilding, AbilityKeysOfTheRightTypeSetTheFlagsAndALoadResetsAllButTheWallJump)
{
	// Setting all four flags first shows what a load resets. Wall jump stays set, dash is set by
	// its "Bool" key, and climb (given as "Int") and dash slash end false.
	AbilityFlags = { true, true, true, true };
	Load(json::array({ SceneObject("abilities", "Abilities", { 0, 0, 0 }) }));
	EXPECT_TRUE(AbilityFlags[Ability::WALL_JUMP]);
	EXPECT_TRUE(AbilityFlags[Ability::DASH]);
	EXPECT_FALSE(AbilityFlags[Ability::CLIMB]); // an "Int" value is ignored
	EXPECT_FALSE(AbilityFlags[Ability::DASH_SLASH]);
	// AbilityFlags is global, so it is cleared here to keep later tests from starting with this
	// test's flags.
	AbilityFlags = {};
}

// Names hold line breaks as json allows: each is quoted and escaped, so a report stays one line.
TEST_F(LevelBuilding, ObjectsWithoutARegisteredDefinitionOrEntityTypeAreReportedByName)
{
	// A definition whose entityId names a type the factory does not make; the line break checks
	// escaping in the report.
	WriteDefinition(Folder(), "OldDoor", json::array({ Property("entityId", "StringId", "Door\nway") }));
	json someObjects = json::array({ SceneObject("Lost\nCrate", "NoSuch\nDefinition", { 0, 0, 0 }), SceneObject("pickup", "Pickup", { 0, 0, 0 }),
		SceneObject("Hub\nDoor", "OldDoor", { 0, 0, 0 }) });
	// Three objects share one missing definition, so the report is one line with the count and the
	// first object's name.
	for (const char* someName : { "Grass 1", "Grass 2", "Grass 3" })
		someObjects.push_back(SceneObject(someName, "Tile_Grass", { 0, -100, 0 }));
	// An empty definition name gets its own wording: the object names no definition.
	someObjects.push_back(SceneObject("bare", "", { 0, 0, 0 }));
	// Definitions without a category marker: a door filed under "entities", a portal
	// with a door's key, and a cloud that is nothing in particular.
	WriteDefinition(Folder(), "entities/Doorless", json::array({ Property("targetScene", "StringId", "Hub") }));
	WriteDefinition(Folder(), "Portal", json::array({ Property("hue", "Float", 0.5), Property("targetScene", "StringId", "Hub") }));
	// A definition with only a colour key has none of the four category keys, so its report lists
	// all four.
	WriteDefinition(Folder(), "Cloud", json::array({ Property("hue", "Float", 0.5) }));
	for (const char* someName : { "Door 1", "Door 2" })
		someObjects.push_back(SceneObject(someName, "Doorless", { 0, 0, 0 }));
	someObjects.push_back(SceneObject("portal", "Portal", { 0, 0, 0 }));
	someObjects.push_back(SceneObject("cloud", "Cloud", { 0, 0, 0 }));
	Load(someObjects);
	// Each missing definition is said once, however many objects name it.
	EXPECT_THAT(myErrors, HasSubstr("Scene \"scenes/Test.nvs\": object \"Lost\\nCrate\" is skipped: its object definition \"NoSuch\\nDefinition\" is not registered\n"));
	EXPECT_THAT(myErrors, HasSubstr("Scene \"scenes/Test.nvs\": 3 objects are skipped (the first is \"Grass 1\"): their object definition \"Tile_Grass\" is not registered\n"));
	EXPECT_THAT(myErrors, HasSubstr("Scene \"scenes/Test.nvs\": object \"bare\" is skipped: it names no object definition\n"));
	// One line naming the definition file and the type the factory does not know.
	EXPECT_THAT(myErrors, HasSubstr("OldDoor.nvo\": unknown entity type \"Door\\nway\"; its object \"Hub\\nDoor\" in scene \"scenes/Test.nvs\" is skipped\n"));
	EXPECT_THAT(myErrors, HasSubstr("Scene \"scenes/Test.nvs\": 2 objects are skipped (the first is \"Door 1\"): "
									"their object definition \"definitions/entities/Doorless.nvo\" has no \"entityId\"\n"));
	EXPECT_THAT(myErrors, HasSubstr("Scene \"scenes/Test.nvs\": object \"portal\" is skipped: its object definition \"definitions/Portal.nvo\" has no \"entityId\"\n"));
	EXPECT_THAT(myErrors, HasSubstr("Scene \"scenes/Test.nvs\": object \"cloud\" is skipped: its object definition \"definitions/Cloud.nvo\" "
									"has none of \"entityId\", \"tileId\", \"prop\" and \"system\"\n"));
	// Seven report lines: the lost crate, the grass group, "bare", the hub door, the door group,
	// the portal and the cloud. Each group is one line.
	EXPECT_EQ(CountLines("skipped"), 7) << myErrors;
	// Only the pickup has a definition and entity type the factory knows.
	EXPECT_EQ(myWorld.myState.GetEntities().size(), 1u);
}

// Every model path that is empty or resolves nowhere, and every texture, clip or shader path that
// leads outside the folders, is said once against the file that names it: the
// definition, or the scene when an object's own value does; the objects are still built.
TEST_F(LevelBuilding, AModelPathThatResolvesNowhereIsSaidOnceAgainstTheFileThatNamesIt)
{
	// A Model property holds an object whose "path" key is the model's file.
	const auto Model = [](const char* aPath) { return Property("Model", "Model", { { "path", aPath } }); };
	WriteDefinition(Folder(), "Gateway", json::array({ Property("entityId", "StringId", "Door"), Model("models/Gone/SM_Door.fbx") }));
	WriteDefinition(Folder(), "He\nro", json::array({ Property("entityId", "StringId", "Player"), Model("models/Gone/SK_\nHero.fbx") }));
	WriteDefinition(Folder(), "Rock", json::array({ Property("tileId", "Int", 1), Model("models/Gone/SM_Rock.fbx") }));
	// An empty path gets the "is empty" report, not the missing one.
	WriteDefinition(Folder(), "Bare", json::array({ Property("tileId", "Int", 1), Model("") }));
	// A model that is there, but beside the executable's folder: outside the data folders.
	const NorvTest::TempFolder someOutside;
	someOutside.Write("SM_Evil.fbx", "any bytes: never read");
	// Climbs two folders up from where model paths are resolved, then down into the temporary
	// folder.
	const std::string someEvil = "../../" + someOutside.Path().filename().string() + "/SM_Evil.fbx";
	WriteDefinition(Folder(), "Evil", json::array({ Property("tileId", "Int", 1), Model(someEvil.c_str()) }));
	const std::string someUp = "../../" + someOutside.Path().filename().string();
	const std::string someAbsolute = (someOutside.Path() / "Evil.png").string();
	// Look is a Model property without a "path"; it carries texture and shader keys that are
	// checked on their own.
	const auto Look = [](const json& aValue) { return Property("Look", "Model", aValue); };
	const auto Clip = [](const std::string& aPath) { return Property("anim_Idle", "Animation Clip", { { "clip_path", aPath } }); };
	WriteDefinition(Folder(), "Art", json::array({ Property("tileId", "Int", 1),
		Look({ { "textures", json::array({ json::array({ "Textures/Gone.png", someUp + "/Evil.png" }) }) }, { "pixelShader", someUp + "/Evil_PS" } }),
		Property("Sprite", "Sprite", { { "textures", json::array({ someAbsolute }) } }), Clip(someUp + "/A_Evil.fbx"), Property("anim_Run", "Animation Clip", { { "clip_path", "models/Gone.fbx" } }) }));
	Load(json::array({ SceneObject("door 1", "Gateway", { 0, 0, 0 }), SceneObject("door 2", "Gateway", { 300, 0, 0 }),
		SceneObject("door 3", "Gateway", { 600, 0, 0 }, json::array({ Model("models/Gone/SM_Door_Old.fbx") })),
		SceneObject("door\n4", "Gateway", { 900, 0, 0 }, json::array({ Model("models/Gone/SM_Door_Old.fbx") })), SceneObject("hero", "He\nro", { 0, 200, 0 }),
		SceneObject("rock", "Rock", { 0, -100, 0 }), SceneObject("rock", "Rock", { 100, -100, 0 }), SceneObject("bare", "Bare", { 200, -100, 0 }),
		SceneObject("evil", "Evil", { 300, -100, 0 }), SceneObject("art 1", "Art", { 400, -100, 0 }),
		SceneObject("art 2", "Art", { 500, -100, 0 }, json::array({ Look({ { "textures", json::array({ json::array({ someUp + "/Evil_n.png" }) }) }, { "vertexShader", "/evil_VS" } }),
			Clip(someUp + "/A_Evil.fbx") })) }));
	// Report lines end with the same tail for a model that resolves nowhere; Line words it against
	// a definition, SceneLine against a scene object.
	const std::string someMissing = "\", which is in no asset folder: it is not drawn\n";
	const auto Line = [&](const char* aDefinition, const char* aPath) {
		return std::string("Object definition \"definitions/") + aDefinition + ".nvo\": property \"Model\" names the model \"" + aPath + someMissing;
	};
	const auto SceneLine = [&](const char* anObject) {
		return std::string("Scene \"scenes/Test.nvs\": object \"") + anObject + "\": property \"Model\" names the model \"models/Gone/SM_Door_Old.fbx" + someMissing;
	};
	EXPECT_THAT(myErrors, HasSubstr("Object definition \"definitions/Evil.nvo\": property \"Model\" names the model \"" + someEvil
		+ "\", which leads outside the data folders: it is not drawn\n"));
	// The outside model is said once, not once per object.
	EXPECT_EQ(CountLines("SM_Evil.fbx"), 1) << myErrors;
	EXPECT_THAT(myErrors, HasSubstr(Line("Gateway", "models/Gone/SM_Door.fbx")));
	EXPECT_THAT(myErrors, HasSubstr(SceneLine("door 3")));
	EXPECT_THAT(myErrors, HasSubstr(SceneLine("door\\n4")));
	// Line breaks in the definition's name and the model's path are escaped: the line stays one line.
	EXPECT_THAT(myErrors, HasSubstr(Line("He\\nro", "models/Gone/SK_\\nHero.fbx")));
	EXPECT_THAT(myErrors, HasSubstr(Line("Rock", "models/Gone/SM_Rock.fbx")));
	// Five lines: the Gateway definition once for doors 1 and 2, doors 3 and 4 for their own
	// values, the hero, and the rock once for both rocks.
	EXPECT_EQ(CountLines("models/Gone/"), 5) << myErrors;
	EXPECT_THAT(myErrors, HasSubstr("Object definition \"definitions/Bare.nvo\": property \"Model\" names the model \"\", which is empty: it is not drawn\n"));
	// Only the definition, not the object using it, is named in the empty path report.
	EXPECT_EQ(CountLines("Bare"), 1) << myErrors;

	// Texture, shader and clip reports share this shape and end "it is not used", while model
	// reports end "it is not drawn".
	const auto ArtLine = [](const std::string& aFile, const char* aProperty, const char* aKey, const std::string& aPath, const char* aWhy) {
		return aFile + ": property \"" + aProperty + "\", key \"" + aKey + "\", names \"" + aPath + "\", which " + aWhy + ": it is not used\n";
	};
	const std::string someDefinition = "Object definition \"definitions/Art.nvo\"";
	const char* const OUTSIDE = "leads outside the data folders";
	EXPECT_THAT(myErrors, HasSubstr(ArtLine(someDefinition, "Look", "textures", someUp + "/Evil.png", OUTSIDE)));
	// Shader paths are checked against the cooked folder, so their wording differs from textures.
	EXPECT_THAT(myErrors, HasSubstr(ArtLine(someDefinition, "Look", "pixelShader", someUp + "/Evil_PS", "leads outside the cooked folder")));
	EXPECT_THAT(myErrors, HasSubstr(ArtLine(someDefinition, "Sprite", "textures", someAbsolute, OUTSIDE)));
	EXPECT_THAT(myErrors, HasSubstr(ArtLine(someDefinition, "anim_Idle", "clip_path", someUp + "/A_Evil.fbx", OUTSIDE)));
	// Look has no "path" key, so it is also reported as an empty model.
	EXPECT_THAT(myErrors, HasSubstr(someDefinition + ": property \"Look\" names the model \"\", which is empty: it is not drawn\n"));
	// Five lines for Art: the outside texture, pixel shader, sprite texture and clip, and the
	// empty Look. Textures/Gone.png and models/Gone.fbx are only missing, so nothing is said of
	// them here.
	EXPECT_EQ(CountLines(someDefinition), 5) << "once for both objects; a path merely missing is its loader's to say\n" << myErrors;
	const std::string someObject = "Scene \"scenes/Test.nvs\": object \"art 2\"";
	EXPECT_THAT(myErrors, HasSubstr(ArtLine(someObject, "Look", "textures", someUp + "/Evil_n.png", OUTSIDE)));
	// A path starting with "/" is reported as absolute rather than as leading outside.
	EXPECT_THAT(myErrors, HasSubstr(ArtLine(someObject, "Look", "vertexShader", "/evil_VS", "is an absolute path")));
	// art 2's own Look gives two lines; its clip has the definition's value, which was already
	// reported against the definition.
	EXPECT_EQ(CountLines(someObject), 2) << "the clip it repeats is the definition's\n" << myErrors;
	// All objects are still built: four doors and the hero as entities; two rocks, bare, evil and
	// both art objects as tiles.
	EXPECT_EQ(myWorld.myState.GetEntities().size(), 5u);
	EXPECT_EQ(myWorld.myState.GetTiles().size(), 6u);
}

TEST_F(LevelBuilding, ObjectsAreBuiltInFileOrderWhateverWasLoadedBefore)
{
	WriteDefinition(Folder(), "Hero", json::array({ Property("entityId", "StringId", "Player") }));
	const std::string someFirst = NorvTest::NextGuid();
	const std::string someSecond = NorvTest::NextGuid();
	const auto Hero = [](const std::string& aGuid, float anX) {
		json someObject = SceneObject("hero", "Hero", { anX, 0, 0 });
		someObject["uuid"] = aGuid;
		return someObject;
	};
	// Reads -1 when the frame context has no player, so a missing player fails the position
	// checks.
	const auto PlayerX = [this] { return myWorld.myState.GetFrameContext().player ? myWorld.myState.GetFrameContext().player->myPosition.x : -1.0f; };

	// Scene A meets the two GUIDs against their name order; the last "Player" in the file wins.
	Load(json::array({ Hero(someSecond, 100), Hero(someFirst, 200) }));
	EXPECT_FLOAT_EQ(PlayerX(), 200.0f);

	// Scene B holds them the other way round: still its own last one, and its own order.
	Load(json::array({ Hero(someFirst, 300), Hero(someSecond, 400), SceneObject("pickup", "Pickup", { 0, 0, 0 }) }));
	EXPECT_FLOAT_EQ(PlayerX(), 400.0f);
	const EntityList& someEntities = myWorld.myState.GetEntities();
	ASSERT_EQ(someEntities.size(), 3u);
	EXPECT_FLOAT_EQ(someEntities[0]->myPosition.x, 300.0f);
	EXPECT_NE(dynamic_cast<const DashPickup*>(someEntities[2].get()), nullptr);

	// The folder form: file names sort against the order scene A met them in.
	std::filesystem::remove_all(Folder().Path() / "game/scenes/Test.leveldata_new");
	for (const auto& [someGuid, someX] : { std::pair{ someSecond, 500.0f }, std::pair{ someFirst, 600.0f } })
	{
		json someObject = Hero(someGuid, someX);
		// Each file is named by its GUID, so the object's own uuid key is dropped.
		someObject.erase("uuid");
		Folder().Write("game/scenes/Test.leveldata/" + someGuid, someObject.dump());
	}
	// Called on the world directly, so standard error is not captured for this load.
	myWorld.Load("scenes/Test.nvs");
	// The files are built in file name order. someSecond, written first, has the later name, so
	// its hero at 500 is the player.
	EXPECT_FLOAT_EQ(PlayerX(), 500.0f) << "the later file name is the later object";
}

TEST_F(LevelBuilding, ObjectsPlacedOutOfRangeAreReportedAndSkipped)
{
	// Declares the rotation key so that a scene object can override it.
	WriteDefinition(Folder(), "Spinner", json::array({ Property("entityId", "StringId", "DashPickup"), Property("rotation", "Float3", json::array({ 0, 0, 0 })) }));
	// A rotation of 1e39 is past a float: infinite once read.
	Load(json::array({ SceneObject("far\ntile", "Tile", { 1e30f, 0, 0 }), SceneObject("spun", "Spinner", { 0, 0, 0 }, json::array({ Property("rotation", "Float3", json::array({ 0, 1e39, 0 })) })),
		SceneObject("far collider", "Pickup", { 0, 0, 0 }, json::array({ Property("colliderOffset", "Float2", json::array({ 0, -2e7 })) })),
		SceneObject("tile", "Tile", { 0, -100, 0 }), SceneObject("pickup", "Pickup", { 100, 0, 0 }) }));
	// Reports print values as streamed floats: 1e30 as 1e+30, 1e39 read as infinity as inf, and
	// -2e7 as -2e+07.
	EXPECT_THAT(myErrors, HasSubstr("object \"far\\ntile\" has translation (1e+30, 0, 0)"));
	EXPECT_THAT(myErrors, HasSubstr("object \"spun\" has \"rotation\" (0, inf, 0)"));
	EXPECT_THAT(myErrors, HasSubstr("object \"far collider\" has \"colliderOffset\" (0, -2e+07)"));
	// Only the tile at (0, -100) and the pickup at x 100 are kept; each out of range object is
	// skipped.
	ASSERT_EQ(myWorld.myState.GetTiles().size(), 1u);
	ASSERT_EQ(myWorld.myState.GetEntities().size(), 1u);
	EXPECT_FLOAT_EQ(myWorld.myState.GetEntities()[0]->myPosition.x, 100.0f);
	// Stepping shows the world runs with the objects that are left.
	myWorld.Step(3);
}

TEST_F(LevelBuilding, ReloadingTheSameSceneKeepsNothingOfTheFirstLoad)
{
	Load(json::array({ SceneObject("pickup", "Pickup", { 0, 0, 0 }), SceneObject("tile", "Tile", { 0, -100, 0 }) }));
	// Five steps move the pickup's bob time past zero, so the reload check below can tell a fresh
	// entity.
	myWorld.Step(5);
	const Entity* someFirst = myWorld.myState.GetEntities()[0].get();
	EntityList& someList = *myWorld.myState.GetFrameContext().entities;
	// A bare entity pushed into the frame context's list becomes the camera's player. The reload
	// destroys it, and the camera must not keep pointing at it.
	someList.push_back(std::make_unique<Entity>());
	myWorld.myState.GetCameraController().SetPlayer(someList.back().get());

	// Reloads the scene file written above, without rewriting it.
	myWorld.Load("scenes/Test.nvs");
	ASSERT_EQ(myWorld.myState.GetEntities().size(), 1u);
	EXPECT_EQ(myWorld.myState.GetTiles().size(), 1u);
	const auto* someSecond = dynamic_cast<const DashPickup*>(myWorld.myState.GetEntities()[0].get());
	ASSERT_NE(someSecond, nullptr);
	// A bob time of zero after five steps means the entity was built anew; the message names the
	// case where the old one survived.
	EXPECT_FLOAT_EQ(someSecond->myBobTime, 0.0f) << (someSecond == someFirst ? "the same entity survived" : "");
	// The level has no player: the camera must not keep the destroyed one.
	EXPECT_EQ(myWorld.myState.GetCameraController().myPlayer, nullptr);
}

TEST_F(LevelBuilding, MissingOrBrokenScenesLoadAsEmptyLevels)
{
	// No scene file gives an empty, loaded level rather than a failure.
	myWorld.Load("scenes/Missing.nvs");
	EXPECT_TRUE(myWorld.myState.IsLevelLoaded());
	EXPECT_TRUE(myWorld.myState.GetEntities().empty());

	// Truncated json: the parse fails and the report names leveldata.json.
	Folder().Write("game/scenes/Broken.leveldata_new/leveldata.json", "[{\"uuid\": \"0a000000-0000-4000-8000-0000000000aa\", \"na");
	testing::internal::CaptureStderr();
	myWorld.Load("scenes/Broken.nvs");
	EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("leveldata.json"));
	EXPECT_TRUE(myWorld.myState.IsLevelLoaded());
	// The scene path is recorded even when its data failed to parse.
	EXPECT_EQ(myWorld.myState.myScenePath, "scenes/Broken.nvs");
}

TEST_F(LevelBuilding, ColourKeysAdjustAnAnimatedEntitysModel)
{
	WriteDefinition(Folder(), "Wasp", json::array({ Property("entityId", "StringId", "FlyingEnemy"), Property("brightness", "Float", 0.5),
		Property("saturation", "Float", 0.25), Property("hue", "Int", 3) }));
	Load(json::array({ SceneObject("wasp", "Wasp", { 0, 0, 0 }) }));
	ASSERT_EQ(myWorld.myState.GetEntities().size(), 1u);
	// x carries brightness, y saturation and z hue.
	const Norv::Vector4<float>& someAdjust = myWorld.myState.GetEntities()[0]->myAnimatedInstance.myColorAdjust;
	EXPECT_FLOAT_EQ(someAdjust.x, 0.5f);
	EXPECT_FLOAT_EQ(someAdjust.y, 0.25f);
	EXPECT_FLOAT_EQ(someAdjust.z, 0.0f); // an "Int" hue is not a "Float": ignored
}

TEST(EntityFactory, EnemyAndPropNamesMakeTheirClasses)
{
	// Registers the name to get its StringId, then asks the factory for the matching entity.
	const auto Make = [](const char* aName) { return GameState::CreateEntity(Norv::StringRegistry::RegisterOrGetString(aName)); };
	EXPECT_NE(dynamic_cast<FlyingEnemy*>(Make("FlyingEnemy").get()), nullptr);
	EXPECT_NE(dynamic_cast<MushroomEnemy*>(Make("MushroomEnemy").get()), nullptr);
	EXPECT_NE(dynamic_cast<FlowerPlatform*>(Make("FlowerPlatform").get()), nullptr);
	// The name is singular "Destructible" though the class is Destructibles; the plural is
	// rejected in the next test.
	EXPECT_NE(dynamic_cast<Destructibles*>(Make("Destructible").get()), nullptr);
	EXPECT_NE(dynamic_cast<Butterfly*>(Make("Butterfly").get()), nullptr);
}

TEST(EntityFactory, NamesAreExactAndEachPickupReportsItsKind)
{
	// Each pickup name paired with the kind its GetPickupType returns.
	const std::pair<const char*, int> someKinds[] = { { "WallJumpPickup", 1 }, { "DashPickup", 2 }, { "ClimbPickup", 3 }, { "DashSlashPickup", 4 } };
	for (const auto& [someName, someKind] : someKinds)
	{
		std::unique_ptr<Entity> someEntity = GameState::CreateEntity(Norv::StringRegistry::RegisterOrGetString(someName));
		auto* somePickup = dynamic_cast<IPickupAble*>(someEntity.get());
		ASSERT_NE(somePickup, nullptr) << someName;
		EXPECT_EQ(somePickup->GetPickupType(), someKind);
	}
	// Matching is exact: another case, a trailing space or a plural name each make no entity.
	for (const char* someUnknown : { "BookShowcase", "dashPickup", "DashPickup ", "Destructibles" })
		EXPECT_EQ(GameState::CreateEntity(Norv::StringRegistry::RegisterOrGetString(someUnknown)), nullptr) << someUnknown;
	// A default StringId also makes no entity.
	EXPECT_EQ(GameState::CreateEntity(Norv::StringId()), nullptr);
}
