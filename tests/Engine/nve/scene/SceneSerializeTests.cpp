/*
 * Tests LoadScene, which reads a scene path such as "scenes/Hub.nvs" from one of two layouts in
 * the game assets folder: one JSON file, "Hub.leveldata_new/leveldata.json", holding every object
 * ("form A"), or a "Hub.leveldata" folder holding one file per object named by its uuid ("form
 * B"). Objects are stored in Scene::objects under the id GuidToIndex gives their uuid;
 * Scene::order keeps the order they were read in, and pathCounts tallies object paths. GuidToIndex
 * keeps its ids between loads, so ids depend on what earlier scenes met. The tests check which
 * layout is used, what is skipped, the exact standard error lines, the size limits and that paths
 * outside the assets read nothing.
 */
#include "Support/ExecutableFolder.h"
#include "Support/NamedPipe.h"
#include "properties/PlainPropertyTypes.h"
#include "scene/GuidMap.h"
#include "scene/SceneSerialize.h"
#include "settings/settings.h"
#include "stringRegistry/StringRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using Norv::Scene;
using Norv::SceneObject;
using Norv::StringId;
using Norv::StringRegistry::RegisterOrGetString;
using testing::HasSubstr;

namespace
{
	// GUIDs whose first digits differ, so that sorting by file name puts A, B and then the others
	// in a known order.
	constexpr const char* GUID_A = "0a000000-0000-4000-8000-00000000000a";
	constexpr const char* GUID_B = "0b000000-0000-4000-8000-00000000000b";
	// Form A is the single file inside the folder ending in "_new"; InFormB below gives the form B
	// file for one uuid.
	constexpr const char* FORM_A_FILE = "game/scenes/Hub.leveldata_new/leveldata.json";
	constexpr float ANGLE_TOLERANCE = 1e-3f; // degrees
	constexpr std::size_t STRING_LIMIT = Norv::STRING_REGISTRY_SIZE_LIMIT; // bytes with the terminator

	std::string InFormB(const char* aGuid) { return std::string("game/scenes/Hub.leveldata/") + aGuid; }

	// Counts the non-overlapping occurrences of aPart in aText.
	size_t Occurrences(const std::string& aText, const std::string& aPart)
	{
		// The search goes on after the end of each match, so Occurrences("aaa", "aa") is 1, not 2.
		size_t someCount = 0;
		for (size_t somePos = aText.find(aPart); somePos != std::string::npos; somePos = aText.find(aPart, somePos + aPart.size()))
			++someCount;
		return someCount;
	}
}

// Each test starts with an empty Scene and a fresh settings file, so every Load reads only what
// that test wrote under "game".
class SceneLoader : public ::testing::Test
{
protected:
	void SetUp() override
	{
		myFolder.WriteSettings(R"({"window_settings": {"title": "T"}, "assets_path": {"engine": "engine", "game": "game"}})");
		ASSERT_TRUE(Norv::LoadSettings("Game.json"));
	}

	// Loads "scenes/Hub.nvs", capturing standard error into myErrors.
	bool Load()
	{
		testing::internal::CaptureStderr();
		// The same myScene is loaded again and again in some tests, so each call must replace what
		// the previous call left in it.
		const bool someResult = Norv::SceneSerialize::LoadScene("scenes/Hub.nvs", myScene);
		myErrors = testing::internal::GetCapturedStderr();
		return someResult;
	}

	// Looks an object up by the id GuidToIndex gives its uuid, the same id the loader stores it
	// under.
	const SceneObject& Object(const char* aGuid) const { return *myScene.objects.at(Norv::GuidToIndex(aGuid)); }

	NorvTest::ExecutableFolder myFolder;
	Scene myScene;
	std::string myErrors;
};

// ---------------------------------------------------------------- folders

TEST_F(SceneLoader, MissingSceneIsEmptyAndNamedAfterTheFile)
{
	// The object added first must be gone afterwards: a scene with neither form still loads,
	// empty, named after the file stem and keeping its path.
	myScene.AddObject(GUID_A, SceneObject());
	EXPECT_TRUE(Load());
	EXPECT_TRUE(myScene.objects.empty());
	EXPECT_TRUE(myScene.pathCounts.empty());
	EXPECT_EQ(myScene.name, "Hub");
	EXPECT_EQ(myScene.path, "scenes/Hub.nvs");
	EXPECT_TRUE(myErrors.empty());
}

TEST_F(SceneLoader, FormAWinsOverFormB)
{
	// Both forms are present, and only form A's single object is read.
	myFolder.Write(FORM_A_FILE, std::string(R"([{"name": "from A", "uuid": ")") + GUID_A + R"("}])");
	myFolder.Write(InFormB(GUID_B), R"({"name": "from B"})");
	ASSERT_TRUE(Load());
	ASSERT_EQ(myScene.objects.size(), 1u);
	EXPECT_EQ(Object(GUID_A).name, "from A");
}

TEST_F(SceneLoader, FormAFolderWithoutItsFileFallsBackToFormB)
{
	// A form A folder without leveldata.json does not count, so the form B folder is read instead.
	myFolder.Write("game/scenes/Hub.leveldata_new/other.json", "[]");
	myFolder.Write(InFormB(GUID_B), R"({"name": "from B"})");
	ASSERT_TRUE(Load());
	ASSERT_EQ(myScene.objects.size(), 1u);
	EXPECT_EQ(Object(GUID_B).name, "from B");
}

TEST_F(SceneLoader, FormBTakesOnlyExtensionlessPlainFilesLinksFollowed)
{
	myFolder.Write(InFormB(GUID_A), R"({"name": "object"})");
	// Of these entries, only the extensionless plain files and the link are objects; the ".json"
	// file, ".gitkeep" and the folder are passed over without a line.
	myFolder.Write(InFormB(GUID_B) + ".json", R"({"name": "not an object"})");
	myFolder.Write("game/scenes/Hub.leveldata/.gitkeep", "");
	std::filesystem::create_directories(myFolder.Path() / InFormB("0c000000-0000-4000-8000-00000000000c"));
	// A pipe would block the read for good; a link is the game folder's own, wherever it leads.
	const NorvTest::NamedPipe somePipe(myFolder.Path() / InFormB("0d000000-0000-4000-8000-00000000000d"));
	ASSERT_TRUE(somePipe.IsMade());
	const std::filesystem::path someLink = myFolder.Path() / InFormB("0f000000-0000-4000-8000-00000000000f");
	std::filesystem::create_symlink(myFolder.Write("outside/object", R"({"name": "from outside"})"), someLink);
	ASSERT_TRUE(NorvTest::EndsInTime([this] { EXPECT_TRUE(Load()); }));
	ASSERT_EQ(myScene.objects.size(), 2u);
	EXPECT_EQ(Object(GUID_A).name, "object");
	EXPECT_EQ(Object("0f000000-0000-4000-8000-00000000000f").name, "from outside");
	// Only the pipe is reported; the ".json" file, the dot file and the folder are skipped without
	// a line.
	EXPECT_EQ(myErrors, "Scene \"scenes/Hub.nvs\": \"" + somePipe.Path().string() + "\" is not a plain file and is skipped\n");
}

TEST_F(SceneLoader, APipeInPlaceOfTheSceneFileIsOneLineAndNeverBlocks)
{
	// The pipe takes the place of leveldata.json, so opening it as form A must fail right away,
	// and Load returns false.
	const NorvTest::NamedPipe somePipe(myFolder.Path() / FORM_A_FILE);
	ASSERT_TRUE(somePipe.IsMade());
	ASSERT_TRUE(NorvTest::EndsInTime([this] { EXPECT_FALSE(Load()); }));
	EXPECT_EQ(myErrors, "Could not open \"" + somePipe.Path().string() + "\": it is not a plain file\n");
}

// Nothing of a scene outside the asset folders is read, as of one that is not there;
// the caller that knows where its name came from says so.
TEST_F(SceneLoader, AScenePathLeadingOutsideTheAssetFoldersReadsNothing)
{
	const std::string someObjects = std::string(R"([{"name": "evil", "uuid": ")") + GUID_A + R"("}])";
	const std::filesystem::path& someRoot = myFolder.Path();
	myFolder.Write("x/Evil.leveldata_new/leveldata.json", someObjects);
	myFolder.Write("outside/Folder/leveldata.json", someObjects);
	myFolder.Write("game/scenes/Inside.leveldata_new/leveldata.json", someObjects);
	std::filesystem::create_symlink(someRoot / "outside/Folder", someRoot / "game/scenes/Linked.leveldata_new");
	std::filesystem::create_directories(someRoot / "game/scenes/LinkedFile.leveldata_new");
	std::filesystem::create_symlink(someRoot / "outside/Folder/leveldata.json", someRoot / "game/scenes/LinkedFile.leveldata_new/leveldata.json");
	myFolder.Write("x/FormB.leveldata/" + std::string(GUID_B), R"({"name": "evil"})");
	// A drive or a network name says where it is, whatever folders the game's own holds.
	myFolder.Write("game/C:/x/Evil.leveldata_new/leveldata.json", someObjects);
	myFolder.Write("game/server/share/Evil.leveldata_new/leveldata.json", someObjects);

	// Climbing out with "..", an absolute path, a drive letter and both network forms all count as
	// leading outside, and each gives an empty scene, a true result and no line, just as a missing
	// scene does.
	for (const std::string& someScene : std::vector<std::string>{ "scenes/../../x/Evil.nvs", "../x/FormB.nvs", (someRoot / "x/Evil.nvs").string(), "C:\\x\\Evil.nvs",
			 "\\\\server\\share\\Evil.nvs", "\\server\\share\\Evil.nvs" })
	{
		SCOPED_TRACE(someScene);
		EXPECT_TRUE(Norv::SceneSerialize::LeadsOutsideAssetFolders(someScene.c_str()));
		testing::internal::CaptureStderr();
		EXPECT_TRUE(Norv::SceneSerialize::LoadScene(someScene.c_str(), myScene));
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
		EXPECT_TRUE(myScene.objects.empty());
	}
	// Here ".." stays inside "game", the links the game folder holds are followed, and
	// "linkedfile" finds "LinkedFile.leveldata_new" by matching names without regard to case; only
	// Missing gives no object.
	for (const char* someScene : { "scenes/Missing.nvs", "scenes/../scenes/Inside.nvs", "scenes/Linked.nvs", "scenes/linkedfile.nvs" })
	{
		SCOPED_TRACE(someScene);
		EXPECT_FALSE(Norv::SceneSerialize::LeadsOutsideAssetFolders(someScene));
		ASSERT_TRUE(Norv::SceneSerialize::LoadScene(someScene, myScene));
		EXPECT_EQ(myScene.objects.size(), std::string_view(someScene).find("Missing") == std::string_view::npos ? 1u : 0u) << "links the game folder holds are followed";
	}
}

TEST_F(SceneLoader, ObjectsKeepFileOrderWhateverIdsEarlierScenesGave)
{
	constexpr const char* FIRST = "0e000000-0000-4000-8000-0000000000e1";
	constexpr const char* SECOND = "0e000000-0000-4000-8000-0000000000e2";
	constexpr const char* THIRD = "0e000000-0000-4000-8000-0000000000e3";
	// An earlier scene met them the other way round.
	for (const char* someGuid : { THIRD, SECOND, FIRST })
		Norv::GuidToIndex(someGuid);
	const auto Names = [this] {
		std::vector<std::string> someNames;
		for (const std::uint32_t someId : myScene.order)
			someNames.push_back(myScene.objects.at(someId)->name);
		return someNames;
	};

	// Folder form: sorted file names, not the directory's order.
	for (const char* someGuid : { SECOND, THIRD, FIRST })
		myFolder.Write(InFormB(someGuid), std::string(R"({"name": ")") + someGuid + "\"}");
	ASSERT_TRUE(Load());
	EXPECT_EQ(Names(), (std::vector<std::string>{ FIRST, SECOND, THIRD }));

	// One file: its own order; a repeated uuid keeps its first place with the later object.
	myFolder.Write(FORM_A_FILE, std::string("[") + R"({"uuid": ")" + SECOND + R"(", "name": "b"}, {"uuid": ")" + FIRST + R"(", "name": "a"}, )"
		+ R"({"uuid": ")" + SECOND + R"(", "name": "b again"}])");
	ASSERT_TRUE(Load());
	EXPECT_EQ(Names(), (std::vector<std::string>{ "b again", "a" }));
	EXPECT_EQ(myScene.objects.size(), myScene.order.size());
}

TEST_F(SceneLoader, ObjectsWithTransformsPastAFloatAreReportedAndSkipped)
{
	// 1e39 is past the largest float while 3e38 is within it, so only "far" turns into a
	// non-finite transform and is skipped.
	myFolder.Write(FORM_A_FILE, std::string("[") + R"({"uuid": ")" + GUID_A + R"(", "name": "far", "translation": [1e39, 0, 0]}, )"
		+ R"({"uuid": ")" + GUID_B + R"(", "name": "near", "translation": [3e38, 0, 0]}])");
	ASSERT_TRUE(Load());
	EXPECT_THAT(myErrors, HasSubstr("leveldata.json\": object \"far\" has a transform that is not finite and is skipped"));
	ASSERT_EQ(myScene.objects.size(), 1u);
	EXPECT_EQ(Object(GUID_B).name, "near");

	myFolder.Write(InFormB(GUID_A), R"({"name": "squashed", "scale": [1, -1e300, 1]})");
	// With the form A folder removed, the form B file is read; its -1e300 scale does not fit a
	// float, so the scene ends up empty in both objects and order.
	std::filesystem::remove_all(myFolder.Path() / "game/scenes/Hub.leveldata_new");
	ASSERT_TRUE(Load());
	EXPECT_THAT(myErrors, HasSubstr("object \"squashed\" has a transform that is not finite"));
	EXPECT_TRUE(myScene.objects.empty());
	EXPECT_TRUE(myScene.order.empty());
}

TEST_F(SceneLoader, FolderNamesResolveIgnoringCase)
{
	// Upper-case "Scenes" and "HUB.LevelData" are still found for the lower-case path
	// "scenes/Hub.nvs".
	myFolder.Write(std::string("game/Scenes/HUB.LevelData/") + GUID_A, R"({"name": "found"})");
	ASSERT_TRUE(Load());
	EXPECT_EQ(Object(GUID_A).name, "found");
}

// ---------------------------------------------------------------- objects

TEST_F(SceneLoader, ReadsEveryKeyOfAnObject)
{
	// Form A may also be a JSON object whose values are the objects. The extra fourth translation
	// number is ignored, true reads as 1 in the rotation, the form A "transform" is not used and
	// "unknown-key" is passed over.
	myFolder.Write(FORM_A_FILE, std::string(R"({"second": {"uuid": ")") + GUID_B + R"("},
		"first": {"uuid": ")" + GUID_A + R"(", "name": "Door", "path": "Doors", "object-definition": "Door",
			"translation": [1, 2, 3, 99], "rotation": [0, 45, true], "scale": [2, 2, 2],
			"transform": [2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 7, 7, 7, 1],
			"properties": [{"name": "targetScene", "type": "StringId", "value": "scenes/Level_1.nvs"},
			               {"name": "locked", "type": "Bool", "value": true}],
			"unknown-key": 5}})");
	ASSERT_TRUE(Load()) << myErrors;
	const SceneObject& someDoor = Object(GUID_A);
	EXPECT_EQ(someDoor.name, "Door");
	EXPECT_EQ(someDoor.path, RegisterOrGetString("Doors"));
	EXPECT_EQ(someDoor.definition, RegisterOrGetString("Door"));
	EXPECT_EQ(someDoor.transform.translation, Norv::Vector3<float>(1, 2, 3));
	EXPECT_EQ(someDoor.transform.rotation, Norv::Vector3<float>(0, 45, 1));
	EXPECT_EQ(someDoor.transform.scale, Norv::Vector3<float>(2, 2, 2));
	ASSERT_EQ(someDoor.properties.size(), 2u);
	EXPECT_EQ(someDoor.properties[0].name, RegisterOrGetString("targetScene"));
	EXPECT_EQ(someDoor.properties[0].type, &Norv::PropertyType<StringId>::ourInstance);
	EXPECT_EQ(*someDoor.properties[0].value.TryGet<StringId>(), RegisterOrGetString("scenes/Level_1.nvs"));
	EXPECT_TRUE(*someDoor.properties[1].value.TryGet<bool>());

	const SceneObject& someBare = Object(GUID_B);
	// An object with only a uuid gets the name "unknown", null path and definition, and a scale of
	// 1 on each axis.
	EXPECT_EQ(someBare.name, "unknown");
	EXPECT_TRUE(someBare.path.IsNull());
	EXPECT_TRUE(someBare.definition.IsNull());
	EXPECT_EQ(someBare.transform.scale, Norv::Vector3<float>(1, 1, 1));
	EXPECT_EQ(myScene.pathCounts.at(StringId()), 3u); // two objects, plus the empty path counted under null
	EXPECT_EQ(myScene.pathCounts.at(RegisterOrGetString("Doors")), 1u);
}

TEST_F(SceneLoader, FormATransformChangesNothing)
{
	// In form A the 16-number transform is ignored, so rotation and translation stay at their zero
	// defaults.
	myFolder.Write(FORM_A_FILE, std::string(R"([{"uuid": ")") + GUID_A + R"(", "transform": [0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 4, 5, 6, 1]}])");
	ASSERT_TRUE(Load());
	EXPECT_EQ(Object(GUID_A).transform.rotation, Norv::Vector3<float>());
	EXPECT_EQ(Object(GUID_A).transform.translation, Norv::Vector3<float>());
}

TEST_F(SceneLoader, FormBTransformThenTranslation)
{
	// A quarter turn about y, scaled by 3, moved to (4, 5, 6); then the translation replaced.
	myFolder.Write(InFormB(GUID_A), R"({"transform": [0, 0, -3, 0, 0, 3, 0, 0, 3, 0, 0, 0, 4, 5, 6, 1], "translation": [-1, -2, -3]})");
	ASSERT_TRUE(Load());
	const Norv::SceneTransform& someTransform = Object(GUID_A).transform;
	EXPECT_NEAR(someTransform.rotation.x, 0.0f, ANGLE_TOLERANCE);
	EXPECT_NEAR(someTransform.rotation.y, 90.0f, ANGLE_TOLERANCE);
	EXPECT_NEAR(someTransform.rotation.z, 0.0f, ANGLE_TOLERANCE);
	EXPECT_FLOAT_EQ(someTransform.scale.x, 3.0f);
	EXPECT_FLOAT_EQ(someTransform.scale.z, 3.0f);
	// The matrix would give a translation of (4, 5, 6), but "translation" is read after
	// "transform" and replaces it.
	EXPECT_EQ(someTransform.translation, Norv::Vector3<float>(-1, -2, -3));
}

// Properties as an object are read in the order of their keys; null is none.
TEST_F(SceneLoader, PropertiesObjectIsReadInKeyOrderAndNullIsNone)
{
	// Keys "a" and "b" are read in key order, not in the order they are written, so "first" comes
	// before "second".
	myFolder.Write(InFormB(GUID_A), R"({"properties": {"b": {"name": "second", "type": "Int", "value": 2},
		"a": {"name": "first", "type": "Float", "value": 1}}})");
	// "properties": null counts as no properties and gives no line.
	myFolder.Write(InFormB(GUID_B), R"({"name": "Door", "object-definition": "Door", "properties": null})");
	ASSERT_TRUE(Load());
	EXPECT_EQ(myErrors, "");
	const SceneObject& someObject = Object(GUID_A);
	ASSERT_EQ(someObject.properties.size(), 2u);
	EXPECT_EQ(someObject.properties[0].name, RegisterOrGetString("first"));
	EXPECT_EQ(someObject.properties[1].name, RegisterOrGetString("second"));
	ASSERT_EQ(myScene.objects.size(), 2u);
	EXPECT_EQ(Object(GUID_B).name, "Door");
	EXPECT_EQ(Object(GUID_B).definition, RegisterOrGetString("Door"));
	EXPECT_TRUE(Object(GUID_B).properties.empty());
}

TEST_F(SceneLoader, EveryObjectWithoutAUuidIsReported)
{
	// The first has no uuid, the second an unparsable one, and the third is also reported as
	// unreadable. All three are stored under id 0, so only the last, "three", stays.
	myFolder.Write(FORM_A_FILE, R"([{"name": "one"}, {"name": "two", "uuid": "nonsense"}, {"name": "three", "uuid": "00000000-0000-0000-0000-000000000000"}])");
	EXPECT_TRUE(Load());
	ASSERT_EQ(myScene.objects.size(), 1u);
	EXPECT_EQ(myScene.objects.at(0)->name, "three");
	// Each of the three objects adds 2 under the null path, as in the earlier key test, even
	// though only one object stays, which makes 6.
	EXPECT_EQ(myScene.pathCounts.at(StringId()), 6u);
	EXPECT_EQ(Occurrences(myErrors, "has no readable \"uuid\""), 3u);
	EXPECT_THAT(myErrors, HasSubstr("\"two\""));
	EXPECT_THAT(myErrors, HasSubstr("leveldata.json"));
}

TEST_F(SceneLoader, TextAfterTheFirstValueIsIgnored)
{
	// Form B reads the first JSON value in a file and ignores the text after it.
	myFolder.Write(InFormB(GUID_A), R"({"name": "kept"} trailing garbage {)");
	EXPECT_TRUE(Load()) << myErrors;
	EXPECT_EQ(Object(GUID_A).name, "kept");
}

// ---------------------------------------------------------------- broken files

TEST_F(SceneLoader, UnknownPropertyTypeIsReportedAndSkipped)
{
	// Only the entry with the unknown type is dropped; the line names the type, the property and
	// the object's file.
	myFolder.Write(InFormB(GUID_A), R"({"properties": [{"name": "speed", "type": "Velocity", "value": 3},
		{"name": "hp", "type": "Int", "value": 3}]})");
	EXPECT_TRUE(Load());
	ASSERT_EQ(Object(GUID_A).properties.size(), 1u);
	EXPECT_EQ(Object(GUID_A).properties[0].name, RegisterOrGetString("hp"));
	EXPECT_THAT(myErrors, HasSubstr("\"Velocity\""));
	EXPECT_THAT(myErrors, HasSubstr("\"speed\""));
	EXPECT_THAT(myErrors, HasSubstr(GUID_A));
}

TEST_F(SceneLoader, BrokenFormBFilesAreReportedAndTheRestLoads)
{
	myFolder.Write(InFormB(GUID_A), R"({"name": "good"})");
	myFolder.Write(InFormB(GUID_B), R"({"name": "trunc)");
	myFolder.Write(InFormB("0c000000-0000-4000-8000-00000000000c"), "");
	myFolder.Write(InFormB("0d000000-0000-4000-8000-00000000000d"), R"({"name": "good too"} trailing {)");
	myFolder.Write(InFormB("0e000000-0000-4000-8000-00000000000e"), "{\"name\": 1 2}");
	// Any unreadable form B file makes Load return false, yet the readable objects, "good" and
	// "good too", are still loaded.
	EXPECT_FALSE(Load());
	ASSERT_EQ(myScene.objects.size(), 2u);
	EXPECT_EQ(Object(GUID_A).name, "good");
	EXPECT_THAT(myErrors, HasSubstr(InFormB(GUID_B) + "\": it ends too early\n"));
	EXPECT_THAT(myErrors, HasSubstr("0c000000-0000-4000-8000-00000000000c\": it is empty\n"));
	EXPECT_THAT(myErrors, HasSubstr("0e000000-0000-4000-8000-00000000000e\": it goes wrong at line 1, column 12\n"));
	// Three unreadable files give three lines; the file with trailing text is not reported.
	EXPECT_EQ(Occurrences(myErrors, "\n"), 3u) << myErrors;
	EXPECT_EQ(myErrors.find("json.exception"), std::string::npos) << myErrors;
}

// Every key of an object with a value of the wrong form, in either form of scene:
// that object alone is skipped, with one line naming the scene, the file, the
// object and the key in plain words; the objects before and after it load.
TEST_F(SceneLoader, AnObjectWithAValueOfTheWrongFormIsSkippedAloneWithOneLine)
{
	constexpr const char* GUID_C = "0c000000-0000-4000-8000-00000000000c";
	// Bits saying which layouts a case applies to: "uuid" only matters in form A, where the uuid
	// is read from the object, and "transform" only in form B, where it is read at all.
	constexpr int FORM_A = 1, FORM_B = 2;
	struct Case
	{
		std::string myMembers; // of the broken object
		std::string myLine;    // what the line says after the object's label
		int myForms = FORM_A | FORM_B;
	};
	// One byte over the limit once the terminator is counted, as the 1024 against 1023 in the
	// expected lines shows.
	const std::string someLongName(STRING_LIMIT, 'n');
	std::vector<Case> someCases = {
		{ R"("name": "Door", "translation": "790,150,0")", R"("translation" must be a list of 3 numbers, but is the text "790,150,0")" },
		{ R"("name": "Door", "rotation": [0, "90", 0])", R"("rotation" must be a list of 3 numbers, but its value 2 is the text "90")" },
		{ R"("name": "Door", "scale": [2, 2])", R"("scale" must be a list of 3 numbers, but is a list of 2 values)" },
		{ R"("name": "Door", "scale": null)", R"("scale" must be a list of 3 numbers, but is null)" },
		{ R"("name": ["Door"])", R"("name" must be a text, but is a list of 1 value)" },
		{ R"("name": "Door", "path": false)", R"("path" must be a text, but is false)" },
		{ R"("name": "Door", "scale": "1\n1 1111111111111111111111111111111111111111")", R"("scale" must be a list of 3 numbers, but is the text "1\n1 111111111111111111111111111111111111"...)" },
		{ R"("name": "Door", "object-definition": 3)", R"("object-definition" must be a text, but is the number 3)" },
		{ R"("name": "Door", "properties": "targetScene")", R"("properties" must be a list of property entries, but is the text "targetScene")" },
		{ R"("name": "Door", "properties": [7])", R"(property entry 1 must be an object with "name", "type" and "value", but is the number 7)" },
		{ R"("name": "Door", "properties": [{"name": "a", "type": "Int", "value": 1}, {"type": "Int", "value": 1}])", R"(property entry 2: "name" must be a text, but is missing)" },
		{ R"("name": "Door", "properties": [{"name": "hp", "type": 4, "value": 1}])", R"(property "hp": "type" must be a text, but is the number 4)" },
		{ R"("name": "Door", "properties": {"x": {"name": "targetScene", "type": "StringId", "value": 12}})",
			R"(property "targetScene": "value" must be a value of type "StringId" (a text), but is the number 12)" },
		{ R"("name": "Door", "properties": [{"name": "colliderSize", "type": "Float2", "value": [1, "wide"]}])",
			R"(property "colliderSize": "value" must be a value of type "Float2" (a list of 2 numbers), but is a list of 2 values that does not read as one)" },
		{ R"("name": "Door", "properties": [{"name": "Model", "type": "Model", "value": {"path": 5}}])",
			R"(property "Model": "value" must be a value of type "Model" (an object of path texts), but is an object that does not read as one)" },
		{ R"("name": "Door", "uuid": 17)", R"("uuid" must be a text, but is the number 17)", FORM_A },
		// Names and paths too long for the string registry are refused before they reach it.
		{ R"("name": "Door", "object-definition": ")" + someLongName + "\"", R"("object-definition" must be a text of at most 1023 bytes, but is one of 1024 bytes)" },
		{ R"("name": "Door", "path": ")" + std::string(5000, 'p') + "\"", R"("path" must be a text of at most 1023 bytes, but is one of 5000 bytes)" },
		{ R"("name": "Door", "properties": [{"name": ")" + someLongName + R"(", "type": "Int", "value": 1}])",
			R"(property "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"...: "name" must be a text of at most 1023 bytes, but is one of 1024 bytes)" },
		{ R"("name": "Door", "transform": [1, 0, 0])", R"("transform" must be a list of 16 numbers, but is a list of 3 values)", FORM_B },
	};
	// Every skip line starts with the scene path and then, in parentheses, the file under
	// "game/scenes/", which someFile below finishes.
	const std::string someScene = "Scene \"scenes/Hub.nvs\" (\"" + (myFolder.Path() / "game/scenes/").string();
	// A value of every type that holds text, with one text too long.
	const nlohmann::json someLongValues[] = {
		{ { "type", "StringId" }, { "value", someLongName } },
		{ { "type", "Scene" }, { "value", { { "scene_path", someLongName } } } },
		{ { "type", "Animation Clip" }, { "value", { { "clip_path", someLongName } } } },
		{ { "type", "Model" }, { "value", { { "path", "m.fbx" }, { "textures", nlohmann::json::array({ nlohmann::json::array({ "c.dds", someLongName }) }) } } } },
		{ { "type", "Sprite" }, { "value", { { "texturePath", someLongName } } } },
		{ { "type", "Vector" }, { "value", { { "elementType", "Int" }, { "items", { { someLongName, 1 } } } } } },
	};
	// Each of these types carries text in a different place; the loop gives each entry the same
	// name so they all expect the same line.
	for (nlohmann::json someEntry : someLongValues)
	{
		someEntry["name"] = "targetScene";
		someCases.push_back({ R"("name": "Door", "properties": [)" + someEntry.dump() + "]",
			R"(property "targetScene": "value" holds a text longer than the 1023 bytes a name or path may have)" });
	}
	for (const Case& someCase : someCases)
	{
		for (const int someForm : { FORM_A, FORM_B })
		{
			if (!(someCase.myForms & someForm))
				continue;
			SCOPED_TRACE(std::string(someForm == FORM_A ? "one file: " : "a file per object: ") + someCase.myMembers.substr(0, 200));
			// Removing the folder between runs keeps a form A file from an earlier run from taking
			// precedence over the form B files being tested.
			std::filesystem::remove_all(myFolder.Path() / "game/scenes");
			const std::string someBroken = std::string("{") + someCase.myMembers + "}";
			// The broken object sits between "before" and "after", so the checks show that only it
			// is dropped and both neighbours load.
			if (someForm == FORM_A)
				myFolder.Write(FORM_A_FILE, std::string(R"([{"name": "before", "uuid": ")") + GUID_A + "\"}, " + someBroken + R"(, {"name": "after", "uuid": ")" + GUID_C + "\"}]");
			else
			{
				myFolder.Write(InFormB(GUID_A), R"({"name": "before"})");
				myFolder.Write(InFormB(GUID_B), someBroken);
				myFolder.Write(InFormB(GUID_C), R"({"name": "after"})");
			}
			EXPECT_TRUE(Load());
			ASSERT_EQ(myScene.objects.size(), 2u);
			EXPECT_EQ(Object(GUID_A).name, "before");
			EXPECT_EQ(Object(GUID_C).name, "after");
			// An object is labelled by its name when the name reads as text; otherwise, for
			// example with "name": ["Door"], it is "object number 2" in form A and "its object" in
			// form B.
			const std::string someObject = someCase.myMembers.starts_with("\"name\": \"Door\"") ? "object \"Door\""
				: someForm == FORM_A ? "object number 2" : "its object";
			const std::string someFile = someForm == FORM_A ? "Hub.leveldata_new/leveldata.json" : std::string("Hub.leveldata/") + GUID_B;
			EXPECT_EQ(myErrors, someScene + someFile + "\"): " + someObject + " is skipped: " + someCase.myLine + "\n");
		}
	}
}

// A name may hold whatever json allows, a line break too: every line quotes it
// escaped, so that one report stays one line.
TEST_F(SceneLoader, NamesInEveryLineAreQuotedAndEscapedAndTheLongestNameLoads)
{
	constexpr const char* GUID_C = "0c000000-0000-4000-8000-00000000000c";
	// At STRING_LIMIT - 1 bytes this is the longest text the string registry takes, so it must
	// load as the definition.
	const std::string someLongest(STRING_LIMIT - 1, 'd');
	const nlohmann::json someEntry = { { "name", "glow\nlevel" }, { "type", "Light\nType" }, { "value", 1 } };
	// Each object triggers a different report, and every name contains a line break that the
	// report must print as an escaped \n.
	myFolder.Write(FORM_A_FILE, nlohmann::json::array({
		{ { "uuid", GUID_A }, { "name", "Lamp" }, { "object-definition", someLongest }, { "properties", nlohmann::json::array({ someEntry }) } },
		{ { "name", "No\nId" } },
		{ { "uuid", GUID_B }, { "name", "Far\nAway" }, { "translation", { 1e39, 0, 0 } } },
		{ { "uuid", GUID_C }, { "name", "Bro\nken" }, { "scale", "big" } },
	}).dump());
	ASSERT_TRUE(Load());
	EXPECT_EQ(Object(GUID_A).definition, RegisterOrGetString(someLongest));
	const std::string someFile = "\"" + (myFolder.Path() / FORM_A_FILE).string() + "\"";
	// The unknown type, missing uuid and non-finite transform lines name only the file, while the
	// skip line also names the scene; the lines come in the order of the objects.
	EXPECT_EQ(myErrors, someFile + R"(: property "glow\nlevel" has the unknown type "Light\nType" and is skipped)" "\n"
		+ someFile + R"(: object "No\nId" has no readable "uuid" and is stored under id 0, replacing any earlier one)" "\n"
		+ someFile + R"(: object "Far\nAway" has a transform that is not finite and is skipped)" "\n"
		+ "Scene \"scenes/Hub.nvs\" (" + someFile + R"(): object "Bro\nken" is skipped: "scale" must be a list of 3 numbers, but is the text "big")" "\n");
}

// A scene far larger than any the game plays is refused whole before it is built,
// with one line naming the file and the limit; one at the limits loads, and so does
// a level of 100,000 more tiles or a large scene written a file per object.
TEST_F(SceneLoader, AScenePastItsLimitsIsRefusedWholeWithOneLine)
{
	using Norv::SceneSerialize::MAX_SCENE_BYTES;
	using Norv::SceneSerialize::MAX_SCENE_OBJECTS;
	// Formats aNumber + 1 as eight hex digits in front of a fixed tail, so 0 becomes
	// "00000001-0000-4000-8000-00000000a11a"; each number gives a different uuid.
	const auto Guid = [](std::size_t aNumber) {
		char someText[40];
		std::snprintf(someText, sizeof(someText), "%08zx-0000-4000-8000-00000000a11a", aNumber + 1);
		return std::string(someText);
	};
	// Builds a form A list of aCount objects that hold only a uuid, with commas between them.
	const auto Objects = [&](std::size_t aCount) {
		std::string someText = "[";
		for (std::size_t someIndex = 0; someIndex < aCount; ++someIndex)
			someText += (someIndex == 0 ? R"({"uuid": ")" : R"(, {"uuid": ")") + Guid(someIndex) + "\"}";
		return someText + "]";
	};
	const std::string someFormA = (myFolder.Path() / FORM_A_FILE).string();
	const std::string someLine = "Could not load the scene \"scenes/Hub.nvs\": \"";

	// Exactly MAX_SCENE_OBJECTS objects load; one more is refused whole, leaving the scene empty
	// and one line stating the limit.
	myFolder.Write(FORM_A_FILE, Objects(MAX_SCENE_OBJECTS));
	EXPECT_TRUE(Load());
	EXPECT_EQ(myScene.objects.size(), MAX_SCENE_OBJECTS);
	EXPECT_TRUE(myErrors.empty()) << myErrors;
	myFolder.Write(FORM_A_FILE, Objects(MAX_SCENE_OBJECTS + 1));
	EXPECT_FALSE(Load());
	EXPECT_TRUE(myScene.objects.empty());
	EXPECT_EQ(myErrors, someLine + someFormA + "\" holds 200001 objects, more than the 200000 a scene may hold\n");

	// The brackets and spaces add up to exactly MAX_SCENE_BYTES, and a file of that size still
	// loads.
	myFolder.Write(FORM_A_FILE, "[" + std::string(MAX_SCENE_BYTES - 2, ' ') + "]");
	EXPECT_TRUE(Load()) << myErrors;
	// Too large to be read: refused by its size alone (the file is sparse).
	std::filesystem::resize_file(myFolder.Path() / FORM_A_FILE, 50'000'000);
	EXPECT_FALSE(Load());
	EXPECT_EQ(myErrors, someLine + someFormA + "\" holds 50000000 bytes, more than the 33554432 a scene may hold\n");

	// A file per object, pretty-printed as an editor writes it: twice the largest
	// shipped scene loads. The files are counted and measured before any is read.
	std::filesystem::remove_all(myFolder.Path() / "game/scenes");
	// A typical object written with an indent of 4, the way an editor saves it; its size sets the
	// total that the last check expects.
	const std::string somePretty = nlohmann::json({ { "name", "Prop_Tile_Forest_Dirt_Deeper_B" }, { "object-definition", "Prop_Tile_Forest_Dirt_Deeper_B" },
		{ "properties", nlohmann::json::array() }, { "translation", { -1100.0, 1800.0, 0.0 } }, { "rotation", { 0.0, 0.0, 0.0 } }, { "scale", { 1.0, 1.0, 1.0 } },
		{ "transform", { 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, -1100.0, 1800.0, 0.0, 1.0 } } }).dump(4);
	constexpr std::size_t TWICE_THE_LARGEST = 22400;
	// 22,400 form B files, each well under the limit, together stay within MAX_SCENE_BYTES and
	// load.
	for (std::size_t someIndex = 0; someIndex < TWICE_THE_LARGEST; ++someIndex)
		myFolder.Write(InFormB(Guid(someIndex).c_str()), somePretty);
	EXPECT_TRUE(Load()) << myErrors;
	EXPECT_EQ(myScene.objects.size(), TWICE_THE_LARGEST);
	EXPECT_TRUE(myErrors.empty()) << myErrors;
	const std::string someFormB = (myFolder.Path() / "game/scenes/Hub.leveldata").string();
	// Padding one more file to MAX_SCENE_BYTES pushes the folder's total past the limit. The
	// expected line sums every file's size, so the total is measured before any file is read.
	myFolder.Write(InFormB(GUID_A), "{}");
	std::filesystem::resize_file(myFolder.Path() / InFormB(GUID_A), MAX_SCENE_BYTES);
	EXPECT_FALSE(Load());
	EXPECT_TRUE(myScene.objects.empty());
	EXPECT_EQ(myErrors, someLine + someFormB + "\" holds " + std::to_string(TWICE_THE_LARGEST * somePretty.size() + MAX_SCENE_BYTES)
			+ " bytes of object files, more than the 33554432 a scene may hold\n");
}

TEST_F(SceneLoader, AFileThatHoldsNoSceneIsRefusedWhole)
{
	// A null expected line marks a file that must load; trailing text after the list is ignored
	// just as in form B.
	const std::pair<const char*, const char*> someCases[] = {
		{ R"([{"uuid": "0a000000-0000-4000-8000-00000000000a"}, {"na)", "it ends too early" },
		{ R"([{"uuid": "0a000000-0000-4000-8000-00000000000a"}] [ or not)", nullptr },
		{ "level one", "it goes wrong at line 1, column 1" },
		{ "[{\"uuid\": \"0a000000-0000-4000-8000-00000000000a\",\n  \"x\": 1e709325}]", "it holds a number too large at line 2, column 15" },
		{ R"("level one")", "it must hold a list of objects" },
	};
	for (const auto& [someText, someLine] : someCases)
	{
		myFolder.Write(FORM_A_FILE, someText);
		EXPECT_EQ(Load(), someLine == nullptr) << someText;
		EXPECT_EQ(myScene.objects.size(), someLine == nullptr ? 1u : 0u) << someText;
		if (someLine)
		{
			EXPECT_EQ(myErrors, "Could not read \"" + (myFolder.Path() / FORM_A_FILE).string() + "\": " + someLine + "\n");
		}
	}
}

TEST_F(SceneLoader, FormBPathThatIsAFileIsReported)
{
	// A file where the form B folder should be makes the load fail, and the line names the scene.
	myFolder.Write("game/scenes/Hub.leveldata", "not a folder");
	EXPECT_FALSE(Load());
	EXPECT_THAT(myErrors, HasSubstr("scenes/Hub.nvs"));
}
