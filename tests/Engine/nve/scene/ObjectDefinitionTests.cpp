/*
 * Tests the scan that finds object definition files under the game assets folder and reads each
 * into the ObjectDefinitionRegistry, and the merge that joins a registered definition's defaults
 * with a SceneObject's overrides. SetUp writes and loads settings whose game assets folder is
 * "game" inside myFolder, so every test writes its files there. Register then runs the scan with
 * standard output and standard error captured, so tests compare the exact report lines. The merge
 * tests must register "Guard" before calling Collect, because Collect looks the definition up in
 * the same myRegistry that Register filled.
 */
#include "Support/ExecutableFolder.h"
#include "Support/NamedPipe.h"
#include "scene/AssetWalk.h"
#include "properties/PlainPropertyTypes.h"
#include "scene/ObjectDefinition.h"
#include "settings/settings.h"
#include "stringRegistry/StringRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

using Norv::ObjectDefinition;
using Norv::ObjectDefinitionRegistry;
using Norv::PropertyDefinition;
using Norv::SceneObject;
using Norv::StringId;
using Norv::StringRegistry::RegisterOrGetString;
using testing::HasSubstr;

namespace
{
	// A definition with an Int "hp" (per instance), a Float "speed" (not per
	// instance) and a StringId "label" (per instance).
	constexpr const char* GUARD_DEFINITION = R"({"parent-object-definition": "Enemy", "properties": [
		{"name": "hp", "group": "Stats", "description": "Hit points", "is-dynamic": true, "is-per-instance": true, "type": "Int", "value": 3},
		{"name": "speed", "is-dynamic": false, "is-per-instance": false, "type": "Float", "value": 1.5},
		{"name": "label", "is-dynamic": false, "is-per-instance": true, "type": "StringId", "value": "guard"}]})";

	// Used only by the folder permission test, where the scan must not run with superuser rights
	// or the locked folders would still be readable.
	constexpr uid_t UNPRIVILEGED_USER = 65534; // "nobody"

	// Tests compare property types by address, so these return the one shared instance of each
	// type rather than a copy.
	const Norv::PropertyTypeBase* IntType() { return &Norv::PropertyType<std::int32_t>::ourInstance; }
	const Norv::PropertyTypeBase* FloatType() { return &Norv::PropertyType<float>::ourInstance; }

	// Builds one override as a SceneObject holds it. For example, Override("hp", IntType(), 10)
	// gives the interned name "hp", the Int type and a Property read from the JSON number 10.
	Norv::PropertyOverride Override(const char* aName, const Norv::PropertyTypeBase* aType, const nlohmann::json& aValue)
	{
		return { RegisterOrGetString(aName), aType, Norv::Property(aType, aValue) };
	}
}

// Each test gets a fresh registry and fresh capture strings, but the string registry is shared, so
// RegisterOrGetString returns the same StringId across tests.
class ObjectDefinitions : public ::testing::Test
{
protected:
	// The settings must load before any test runs, because GetGameAssetsPath, which Register uses,
	// depends on them; ASSERT_TRUE stops the test here if they do not.
	void SetUp() override
	{
		myFolder.WriteSettings(R"({"window_settings": {"title": "T"}, "assets_path": {"engine": "engine", "game": "game"}})");
		ASSERT_TRUE(Norv::LoadSettings("Game.json"));
	}

	// Scans the game assets folder, capturing both output streams.
	void Register()
	{
		// Both streams are captured before the scan starts, so that duplicate-name notices, which
		// go to standard output, and every error line end up in myOutput and myErrors.
		testing::internal::CaptureStdout();
		testing::internal::CaptureStderr();
		Norv::RegisterObjectDefinitionFiles(myRegistry, Norv::Settings::GetGameAssetsPath().string());
		myOutput = testing::internal::GetCapturedStdout();
		myErrors = testing::internal::GetCapturedStderr();
	}

	// Returns the merged property list that CollectObjectProperties builds from the object's
	// definition in myRegistry and the object's own overrides.
	std::vector<PropertyDefinition> Collect(const SceneObject& aObject) const
	{
		std::vector<PropertyDefinition> someResult;
		Norv::CollectObjectProperties(aObject, myRegistry, someResult);
		return someResult;
	}

	// An object with no overrides that names the "Guard" definition; it only resolves after a
	// Guard file has been registered.
	SceneObject Guard() const
	{
		SceneObject someObject;
		someObject.definition = RegisterOrGetString("Guard");
		return someObject;
	}

	NorvTest::ExecutableFolder myFolder;
	ObjectDefinitionRegistry myRegistry;
	std::string myOutput;
	std::string myErrors;
};

// ---------------------------------------------------------------- reading and registering

TEST_F(ObjectDefinitions, ReadsEveryFieldOfADefinition)
{
	// The file sits two folders down, yet the expected path is relative to the game folder and the
	// definition is named after the file stem "Guard".
	myFolder.Write("game/objects/enemies/Guard.nvo", GUARD_DEFINITION);
	Register();
	const ObjectDefinition* someGuard = myRegistry.Find(RegisterOrGetString("Guard"));
	ASSERT_NE(someGuard, nullptr) << myErrors;
	EXPECT_EQ(someGuard->path, "objects/enemies/Guard.nvo");
	EXPECT_EQ(someGuard->parent, RegisterOrGetString("Enemy"));
	// Properties keep the order they have in the file: hp, speed, label.
	ASSERT_EQ(someGuard->properties.size(), 3u);
	const PropertyDefinition& someHp = someGuard->properties[0];
	EXPECT_EQ(someHp.name, RegisterOrGetString("hp"));
	EXPECT_EQ(someHp.type, IntType());
	EXPECT_EQ(*someHp.value.TryGet<std::int32_t>(), 3);
	// "is-dynamic" and "is-per-instance" both true set both flag bits; speed has both false, so
	// its flags are 0 below.
	EXPECT_EQ(someHp.flags, Norv::PROPERTY_FLAG_DYNAMIC | Norv::PROPERTY_FLAG_PER_INSTANCE);
	EXPECT_EQ(someHp.group, RegisterOrGetString("Stats"));
	EXPECT_EQ(someHp.description, RegisterOrGetString("Hit points"));
	EXPECT_EQ(someGuard->properties[1].flags, 0u);
	// An omitted "group" or "description" is stored as a null StringId, not as an interned text.
	EXPECT_TRUE(someGuard->properties[1].group.IsNull());
	EXPECT_TRUE(someGuard->properties[1].description.IsNull());
	// A clean scan prints nothing to either stream.
	EXPECT_TRUE(myOutput.empty());
	EXPECT_TRUE(myErrors.empty()) << myErrors;
}

TEST_F(ObjectDefinitions, EmptyParentIsNullAndPropertiesAreOptionalOrNull)
{
	// An empty parent text is stored as a null parent, and "properties" may be left out altogether
	// or set to null; both give an empty list and no error.
	myFolder.Write("game/Crate.nvo", R"({"parent-object-definition": ""})");
	myFolder.Write("game/Barrel.nvo", R"({"parent-object-definition": "Crate", "properties": null})");
	Register();
	EXPECT_EQ(myErrors, "");
	const ObjectDefinition* someCrate = myRegistry.Find(RegisterOrGetString("Crate"));
	ASSERT_NE(someCrate, nullptr);
	EXPECT_TRUE(someCrate->parent.IsNull());
	EXPECT_TRUE(someCrate->properties.empty());
	const ObjectDefinition* someBarrel = myRegistry.Find(RegisterOrGetString("Barrel"));
	ASSERT_NE(someBarrel, nullptr);
	EXPECT_EQ(someBarrel->parent, RegisterOrGetString("Crate"));
	EXPECT_TRUE(someBarrel->properties.empty());
}

TEST_F(ObjectDefinitions, SameNameInTwoFoldersKeepsOneAndSaysSoOnce)
{
	// A file name may hold a line break: the line quotes the name escaped.
	myFolder.Write("game/a/Do\nor.nvo", R"({"parent-object-definition": "A"})");
	// Both files share the stem "Do\nor", so only one is registered and the single notice goes to
	// standard output, not standard error.
	myFolder.Write("game/b/Do\nor.nvo", R"({"parent-object-definition": "B"})");
	Register();
	EXPECT_EQ(myRegistry.GetCount(), 1u);
	EXPECT_EQ(myOutput, "Multiple nvo files exist with same name. That is not allowed: \"Do\\nor\"\n");
	const ObjectDefinition* someDoor = myRegistry.Find(RegisterOrGetString("Do\nor"));
	ASSERT_NE(someDoor, nullptr);
	// The first file the folder walk meets stays, whichever folder the file system lists first.
	std::string someFirst;
	// Walks the same folder again to find which copy the file system lists first, since that copy
	// is the one the scan keeps.
	for (const auto& someEntry : std::filesystem::recursive_directory_iterator(Norv::Settings::GetGameAssetsPath()))
		if (someFirst.empty() && someEntry.path().filename() == "Do\nor.nvo")
			someFirst = someEntry.path().parent_path().filename().string() + "/Do\nor.nvo";
	EXPECT_EQ(someDoor->path, someFirst);
	EXPECT_EQ(someDoor->parent, RegisterOrGetString(someFirst == "a/Do\nor.nvo" ? "A" : "B"));
}

TEST_F(ObjectDefinitions, OnlyTheExactExtensionIsADefinition)
{
	// The extension check is exact and case-sensitive: ".NVO", ".nvo.bak" and a folder named
	// "Folder.nvo" are all passed over without a report.
	myFolder.Write("game/Upper.NVO", R"({"parent-object-definition": ""})");
	myFolder.Write("game/Backup.nvo.bak", R"({"parent-object-definition": ""})");
	myFolder.Write("game/Real.nvo", R"({"parent-object-definition": ""})");
	std::filesystem::create_directories(myFolder.Path() / "game/Folder.nvo");
	Register();
	EXPECT_EQ(myRegistry.GetCount(), 1u);
	EXPECT_NE(myRegistry.Find(RegisterOrGetString("Real")), nullptr);
	EXPECT_TRUE(myErrors.empty()) << myErrors;
}

TEST_F(ObjectDefinitions, BrokenFilesAreReportedAndSkipped)
{
	// Each file breaks exactly one rule, so each should give exactly one line; the count check at
	// the end depends on that.
	const std::pair<const char*, const char*> someFiles[] = {
		{ "Truncated.nvo", R"({"parent-object-definition": "", "prop)" },
		{ "Empty.nvo", "" },
		{ "NoParent.nvo", R"({"properties": []})" },
		{ "NotAnObject.nvo", "[1, 2]" },
		{ "NoFlag.nvo", R"({"parent-object-definition": "", "properties": [{"name": "hp", "is-per-instance": true, "type": "Int", "value": 1}]})" },
		{ "BadValue.nvo", R"({"parent-object-definition": "", "properties": [{"name": "hp", "is-dynamic": false, "is-per-instance": true, "type": "Int", "value": "x"}]})" },
		{ "BadGroup.nvo", R"({"parent-object-definition": "", "properties": [{"name": "hp", "group": 2, "is-dynamic": false, "is-per-instance": true, "type": "Int"}]})" },
		{ "BadEntries.nvo", R"({"parent-object-definition": "", "properties": 5})" },
		{ "NoName.nvo", R"({"parent-object-definition": "", "properties": [{"name": "hp", "is-dynamic": false, "is-per-instance": true, "type": "Int", "value": 1},
			{"is-dynamic": false, "is-per-instance": true, "type": "Int", "value": 2}]})" },
	};
	for (const auto& [someName, someText] : someFiles)
		myFolder.Write(std::string("game/") + someName, someText);
	// Names and texts too long for the string registry never reach it.
	const std::string someLong(Norv::STRING_REGISTRY_SIZE_LIMIT, 'x');
	// Builds a definition with one property whose name, group, type and value are set by the
	// caller, so each long text can be placed in one field alone.
	const auto Entry = [](const std::string& aName, const std::string& aGroup, const char* aType, const nlohmann::json& aValue) {
		return nlohmann::json{ { "parent-object-definition", "" }, { "properties", nlohmann::json::array({ { { "name", aName }, { "group", aGroup },
			{ "is-dynamic", false }, { "is-per-instance", true }, { "type", aType }, { "value", aValue } } }) } }.dump();
	};
	myFolder.Write("game/LongParent.nvo", nlohmann::json{ { "parent-object-definition", someLong } }.dump());
	myFolder.Write("game/LongName.nvo", Entry(someLong, "", "Int", 1));
	myFolder.Write("game/LongGroup.nvo", Entry("hp", someLong, "Int", 1));
	myFolder.Write("game/LongValue.nvo", Entry("label", "", "StringId", someLong));
	// The value nests DEEP_LEVELS Vector values, each opening two braces. The 2 * DEEP_LEVELS
	// closing braces, plus the final "}]}", close the levels, the entry, the list and the file, so
	// the text is complete JSON, and the scan reports it as a bad Vector value.
	std::string someDeep = R"({"parent-object-definition": "", "properties": [{"name": "v", "is-dynamic": false, "is-per-instance": false, "type": "Vector", "value": )";
	constexpr int DEEP_LEVELS = 20000;
	for (int someLevel = 0; someLevel < DEEP_LEVELS; ++someLevel)
		someDeep += R"({"elementType": "Vector", "items": {"a": )";
	someDeep += "{}" + std::string(2 * DEEP_LEVELS, '}') + "}]}";
	myFolder.Write("game/Deep.nvo", someDeep);
	myFolder.Write("game/Fine.nvo", R"({"parent-object-definition": ""})");
	Register();
	// Of the fifteen files, only Fine.nvo follows every rule.
	EXPECT_EQ(myRegistry.GetCount(), 1u);
	EXPECT_NE(myRegistry.Find(RegisterOrGetString("Fine")), nullptr);

	// One line a file: the file, and the property with the form it needs, in plain words.
	const auto Unused = [this](const char* aName) { return "Object definition \"" + (myFolder.Path() / "game" / aName).string() + "\" is not used: "; };
	const auto Unread = [this](const char* aName) { return "Could not read \"" + (myFolder.Path() / "game" / aName).string() + "\": "; };
	EXPECT_THAT(myErrors, HasSubstr(Unread("Truncated.nvo") + "it ends too early\n"));
	EXPECT_THAT(myErrors, HasSubstr(Unread("Empty.nvo") + "it is empty\n"));
	EXPECT_THAT(myErrors, HasSubstr(Unused("NoParent.nvo") + "\"parent-object-definition\" must be a text, but is missing\n"));
	EXPECT_THAT(myErrors, HasSubstr(Unused("NotAnObject.nvo") + "the file must be one object with \"parent-object-definition\" and \"properties\", but is a list of 2 values\n"));
	EXPECT_THAT(myErrors, HasSubstr(Unused("NoFlag.nvo") + "property \"hp\": \"is-dynamic\" must be true or false, but is missing\n"));
	EXPECT_THAT(myErrors, HasSubstr(Unused("BadValue.nvo") + "property \"hp\": \"value\" must be a value of type \"Int\" (a number), but is the text \"x\"\n"));
	EXPECT_THAT(myErrors, HasSubstr(Unused("BadGroup.nvo") + "property \"hp\": \"group\" must be a text, but is the number 2\n"));
	EXPECT_THAT(myErrors, HasSubstr(Unused("BadEntries.nvo") + "\"properties\" must be a list of property entries, but is the number 5\n"));
	EXPECT_THAT(myErrors, HasSubstr(Unused("NoName.nvo") + "property entry 2: \"name\" must be a text, but is missing\n"));
	EXPECT_THAT(myErrors, HasSubstr(Unused("Deep.nvo") + "property \"v\": \"value\" must be a value of type \"Vector\""));
	const std::string someTooLong = " must be a text of at most 1023 bytes, but is one of 1024 bytes\n";
	EXPECT_THAT(myErrors, HasSubstr(Unused("LongParent.nvo") + "\"parent-object-definition\"" + someTooLong));
	// An overlong property name is quoted shortened, with "..." after the closing quote, so the
	// line stays readable.
	EXPECT_THAT(myErrors, HasSubstr(Unused("LongName.nvo") + "property \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"...: \"name\"" + someTooLong));
	EXPECT_THAT(myErrors, HasSubstr(Unused("LongGroup.nvo") + "property \"hp\": \"group\"" + someTooLong));
	// A StringId value that is too long gets its own wording, because the limit is reached while
	// the value is being read rather than while a field is being checked.
	EXPECT_THAT(myErrors, HasSubstr(Unused("LongValue.nvo") + "property \"label\": \"value\" holds a text longer than the 1023 bytes a name or path may have\n"));
	// Nine malformed files, four overlong texts and the deep file make fourteen lines, one for
	// each file.
	EXPECT_EQ(std::count(myErrors.begin(), myErrors.end(), '\n'), 14) << myErrors;
	// No raw nlohmann exception text reaches the report; each parse failure is put into plain
	// words.
	EXPECT_EQ(myErrors.find("json.exception"), std::string::npos) << myErrors;
}

// Folders the user may not read: one line each names the folder and why, and
// every other definition is registered, wherever the walk meets the folders.
TEST_F(ObjectDefinitions, FoldersThatCannotBeReadAreSkippedWithOneLineEachAndTheRestIsRead)
{
	constexpr const char* DEFINITION = R"({"parent-object-definition": ""})";
	const char* someLocked[] = { "tiles", "entities/enemies", "zz" };
	for (const char* someFolder : someLocked)
		myFolder.Write(std::string("game/definitions/") + someFolder + "/Locked" + std::to_string(someFolder[0]) + ".nvo", DEFINITION);
	const char* someReadable[] = { "definitions/props/Sky.nvo", "definitions/props/deeper/Bush.nvo", "definitions/entities/Door.nvo", "Root.nvo" };
	for (const char* somePath : someReadable)
		myFolder.Write(std::string("game/") + somePath, DEFINITION);
	// Removing every permission makes each of the three folders unreadable to an ordinary user,
	// one at the top, one nested and one last in name order.
	for (const char* someFolder : someLocked)
		std::filesystem::permissions(myFolder.Path() / "game/definitions" / someFolder, std::filesystem::perms::none);

	testing::internal::CaptureStderr();
	{
		// The superuser may read any folder: the scan runs as an ordinary user then.
		const bool someIsSuperuser = geteuid() == 0;
		// The check is skipped when not running as superuser. Otherwise the effective user
		// switches to UNPRIVILEGED_USER for the scan and back to 0 afterwards, so cleanup can
		// still run with full rights.
		ASSERT_TRUE(!someIsSuperuser || seteuid(UNPRIVILEGED_USER) == 0);
		Norv::RegisterObjectDefinitionFiles(myRegistry, Norv::Settings::GetGameAssetsPath().string());
		ASSERT_TRUE(!someIsSuperuser || seteuid(0) == 0);
	}
	myErrors = testing::internal::GetCapturedStderr();
	for (const char* someFolder : someLocked)
	{
		// Permissions are restored before the checks, so a failed expectation does not leave
		// folders that cannot be deleted.
		std::filesystem::permissions(myFolder.Path() / "game/definitions" / someFolder, std::filesystem::perms::owner_all);
		EXPECT_THAT(myErrors, HasSubstr("The folder \"" + (myFolder.Path() / "game/definitions" / someFolder).string()
			+ "\" cannot be read (Permission denied); the object definitions in it are skipped\n"));
	}
	EXPECT_EQ(std::count(myErrors.begin(), myErrors.end(), '\n'), 3) << myErrors;
	// Sky, Bush, Door and Root lie beside, under or above the locked folders, so they show that
	// the walk goes on after each refusal.
	EXPECT_EQ(myRegistry.GetCount(), 4u);
	for (const char* someName : { "Sky", "Bush", "Door", "Root" })
		EXPECT_NE(myRegistry.Find(RegisterOrGetString(someName)), nullptr) << someName;
}

// The game folder's links are its owner's: the search follows them, as the asset
// lookup does, yet a loop of links neither hangs it nor counts a folder twice.
TEST_F(ObjectDefinitions, TheSearchFollowsLinksOnceAndGoesNoPastItsDepth)
{
	constexpr const char* DEFINITION = R"({"parent-object-definition": ""})";
	const std::filesystem::path& someRoot = myFolder.Path();
	// Write returns the full path of the file it made, which becomes the target of the Linked.nvo
	// link.
	const std::filesystem::path someOutside = myFolder.Write("outside/Evil.nvo", DEFINITION);
	myFolder.Write("outside/more/Worse.nvo", DEFINITION);
	myFolder.Write("game/definitions/Good.nvo", DEFINITION);
	// Linked.nvo links to Evil.nvo and is registered under its own stem "Linked", while the same
	// file reached through Out is registered as "Evil".
	std::filesystem::create_symlink(someOutside, someRoot / "game/definitions/Linked.nvo");
	std::filesystem::create_symlink(someRoot / "outside", someRoot / "game/definitions/Out"); // a store elsewhere
	std::filesystem::create_symlink(someRoot / "outside", someRoot / "game/definitions/Again"); // the same store, walked once
	// The link back to "game" forms a cycle; EndsInTime below makes the test fail rather than hang
	// if the walk kept following it.
	std::filesystem::create_symlink(someRoot / "game", someRoot / "game/definitions/Loop");
	std::filesystem::create_symlink(someRoot / "gone", someRoot / "game/definitions/Broken"); // no extension: none of the search's
	std::filesystem::create_symlink(someRoot / "game/definitions/Good.nvo", someRoot / "game/Alias.nvo");
	const NorvTest::NamedPipe somePipe(someRoot / "game/definitions/Piped.nvo");
	ASSERT_TRUE(somePipe.IsMade());
	// Folders nested one past the depth the search enters; the deepest entered holds a definition.
	std::filesystem::path someDeep = "game";
	// Builds "game" followed by MAX_ASSET_FOLDER_DEPTH + 1 folders named "d"; TooDeep.nvo lies in
	// the last one, past the limit, and Deepest.nvo lies in the one above it.
	for (int someDepth = 0; someDepth <= Norv::MAX_ASSET_FOLDER_DEPTH; ++someDepth)
		someDeep /= "d";
	myFolder.Write(someDeep / "TooDeep.nvo", DEFINITION);
	myFolder.Write(someDeep.parent_path() / "Deepest.nvo", DEFINITION);

	ASSERT_TRUE(NorvTest::EndsInTime([this] { Register(); }));
	const std::string someSearch = " and is skipped in the search for object definitions\n";
	// The pipe has the right extension but is not a plain file, so it gets one line instead of
	// being opened.
	EXPECT_THAT(myErrors, HasSubstr("\"" + somePipe.Path().string() + "\" is not a plain file" + someSearch));
	EXPECT_THAT(myErrors, HasSubstr("\"" + (someRoot / someDeep).string() + "\" lies more than 32 folders deep" + someSearch));
	EXPECT_EQ(std::count(myErrors.begin(), myErrors.end(), '\n'), 2) << myErrors;
	// Good, Alias, Deepest, Linked, Evil and Worse; TooDeep, the pipe and the broken link add
	// none.
	EXPECT_EQ(myRegistry.GetCount(), 6u);
	for (const char* someName : { "Good", "Alias", "Deepest", "Linked", "Evil", "Worse" })
		EXPECT_NE(myRegistry.Find(RegisterOrGetString(someName)), nullptr) << someName;
}

TEST_F(ObjectDefinitions, UnknownPropertyTypeIsReportedAndTheEntrySkipped)
{
	// The entry with type "Light" is dropped, but the rest of the file is still used, so Lamp is
	// registered with only "on".
	myFolder.Write("game/Lamp.nvo", R"({"parent-object-definition": "", "properties": [
		{"name": "glow", "is-dynamic": false, "is-per-instance": true, "type": "Light", "value": 1},
		{"name": "on", "is-dynamic": false, "is-per-instance": true, "type": "Bool", "value": true}]})");
	Register();
	const ObjectDefinition* someLamp = myRegistry.Find(RegisterOrGetString("Lamp"));
	ASSERT_NE(someLamp, nullptr);
	ASSERT_EQ(someLamp->properties.size(), 1u);
	EXPECT_EQ(someLamp->properties[0].name, RegisterOrGetString("on"));
	EXPECT_THAT(myErrors, HasSubstr("\"Light\""));
	EXPECT_THAT(myErrors, HasSubstr("Lamp.nvo"));
}

TEST_F(ObjectDefinitions, MissingRootIsReportedAndRegistersNothing)
{
	testing::internal::CaptureStderr();
	// A root folder that does not exist gives a line naming it and leaves the registry empty.
	Norv::RegisterObjectDefinitionFiles(myRegistry, (myFolder.Path() / "nowhere").string());
	EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("nowhere"));
	EXPECT_EQ(myRegistry.GetCount(), 0u);
}

// ---------------------------------------------------------------- merge

TEST_F(ObjectDefinitions, PerInstanceOverridesReplaceDefaultsInDefinitionOrder)
{
	myFolder.Write("game/Guard.nvo", GUARD_DEFINITION);
	Register();
	SceneObject someObject = Guard();
	// The overrides come in an order different from the definition's, and "extra" matches no
	// property in the definition, so the result must follow the definition.
	someObject.properties.push_back(Override("label", &Norv::PropertyType<StringId>::ourInstance, "captain"));
	someObject.properties.push_back(Override("speed", FloatType(), 9.0));
	someObject.properties.push_back(Override("hp", IntType(), 10));
	someObject.properties.push_back(Override("extra", IntType(), 1));

	// Three results: hp takes the override 10, speed keeps 1.5 because it is not per instance, and
	// label takes "captain"; "extra" is dropped.
	const std::vector<PropertyDefinition> someResult = Collect(someObject);
	ASSERT_EQ(someResult.size(), 3u);
	EXPECT_EQ(someResult[0].name, RegisterOrGetString("hp"));
	EXPECT_EQ(*someResult[0].value.TryGet<std::int32_t>(), 10);
	// Only the value comes from the override; group and flags still come from the definition.
	EXPECT_EQ(someResult[0].group, RegisterOrGetString("Stats"));
	EXPECT_EQ(someResult[0].flags, Norv::PROPERTY_FLAG_DYNAMIC | Norv::PROPERTY_FLAG_PER_INSTANCE);
	EXPECT_EQ(*someResult[1].value.TryGet<float>(), 1.5f); // not per instance
	EXPECT_EQ(*someResult[2].value.TryGet<StringId>(), RegisterOrGetString("captain"));

	// The definition's own defaults are untouched.
	EXPECT_EQ(*myRegistry.Find(RegisterOrGetString("Guard"))->properties[0].value.TryGet<std::int32_t>(), 3);
}

TEST_F(ObjectDefinitions, AWrongTypedFirstOverrideBlocksALaterRightOne)
{
	myFolder.Write("game/Guard.nvo", GUARD_DEFINITION);
	Register();
	SceneObject someObject = Guard();
	// The first override named "hp" is the one used. It is a Float, which does not match the Int
	// definition, so the default 3 stays and the Int 8 after it is never looked at.
	someObject.properties.push_back(Override("hp", FloatType(), 7.0));
	someObject.properties.push_back(Override("hp", IntType(), 8));
	EXPECT_EQ(*Collect(someObject)[0].value.TryGet<std::int32_t>(), 3);
}

TEST_F(ObjectDefinitions, ObjectsWithoutARegisteredDefinitionGetNothing)
{
	myFolder.Write("game/Guard.nvo", GUARD_DEFINITION);
	Register();
	// With a null definition, or a name that is not registered, the merge gives an empty list even
	// though the object has overrides.
	SceneObject someUnnamed;
	someUnnamed.properties.push_back(Override("hp", IntType(), 8));
	EXPECT_TRUE(Collect(someUnnamed).empty());
	SceneObject someUnknown = someUnnamed;
	someUnknown.definition = RegisterOrGetString("Ghost");
	EXPECT_TRUE(Collect(someUnknown).empty());
	EXPECT_EQ(myRegistry.Find(StringId()), nullptr);
}

