/*
 * Checks the player as levels place it. With two player objects, only the last becomes the frame
 * context's and camera's player, and a later level without one clears both. A skinned player
 * definition gets its model, the clips named by its keys and a scale-then-rotation transform. A
 * scripted run and jump gives bit-identical positions, velocities and camera on two separate runs.
 * Each test builds its own SteppedWorld and loads scenes through it.
 */
#include "Support/Fixtures.h"
#include "Support/SteppedWorld.h"

#include "graphics/Camera.h"
#include "world/animation/Animator.h"
#include "world/entities/Player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using NorvTest::SceneObject;
using NorvTest::WriteDefinition;
using nlohmann::json;

namespace
{
	// Ends in a slash so fixture file names can be appended directly.
	const std::string FIXTURES = NorvTest::FixtureFile("fbx") + "/";

	// Builds one property entry with "name", "type" and "value" keys, in the shape WriteDefinition
	// is given here.
	json Property(const char* aName, const char* aType, const json& aValue)
	{
		return { { "name", aName }, { "type", aType }, { "value", aValue } };
	}

	// A key such as "anim_Idle" becomes an "Animation Clip" property whose value holds only the
	// clip's path.
	json Clip(const char* aKey, const char* aPath)
	{
		return Property(aKey, "Animation Clip", { { "clip_path", aPath } });
	}
}

TEST(PlayerLevel, TheLastPlayerObjectIsTheFrameContextsAndTheCamerasPlayer)
{
	NorvTest::SteppedWorld someWorld;
	ASSERT_TRUE(someWorld.IsStarted());
	// Stderr is captured around the load so the level builder's messages can be matched. The
	// expected substring also fixes their order: the first object's missing model, then the
	// duplicate warning, then the second object's missing model.
	testing::internal::CaptureStderr();
	someWorld.LoadAscii({ "P...P", "#####" }, { { 'P', "Player" } });
	const std::string someErrors = testing::internal::GetCapturedStderr();
	// Both are said to have no model; the first, that the level follows the other.
	const std::string someScene = "Scene \"scenes/Test.nvs\": object \"Player\"";
	EXPECT_THAT(someErrors, testing::HasSubstr(someScene + " has no \"Model\" (object definition \"definitions/Player.nvo\"): the player is not drawn\n" + someScene
			+ " is one of 2 objects with \"entityId\" \"Player\": it is drawn, but the level and its camera follow only the last, \"Player\"\n" + someScene
			+ " has no \"Model\" (object definition \"definitions/Player.nvo\"): the player is not drawn\n"));
	ASSERT_EQ(someWorld.myState.GetEntities().size(), 2u);
	// Index 1 is the right-hand 'P', the last player placed, which the two checks below expect.
	const Entity* someLast = someWorld.myState.GetEntities()[1].get();
	EXPECT_EQ(someWorld.myState.GetFrameContext().player, someLast);
	EXPECT_EQ(someWorld.myState.GetCameraController().myPlayer, someLast);

	// The next level has no player: nothing may point at the destroyed one.
	someWorld.LoadAscii({ "#" }, {}, "scenes/Empty.nvs");
	EXPECT_EQ(someWorld.myState.GetFrameContext().player, nullptr);
	EXPECT_EQ(someWorld.myState.GetCameraController().myPlayer, nullptr);
}

TEST(PlayerLevel, ASkinnedPlayerGetsItsModelAndTheClipsOfItsKeys)
{
	const std::string someFixture = FIXTURES + "character_skinned.fbx";
	// A missing fixture skips the test instead of failing it.
	if (!std::filesystem::exists(someFixture))
		GTEST_SKIP() << "fixture missing: " << someFixture;
	NorvTest::SteppedWorld someWorld;
	ASSERT_TRUE(someWorld.IsStarted());
	std::ifstream someFile(someFixture, std::ios::binary);
	std::stringstream someBytes;
	someBytes << someFile.rdbuf();
	// Copies the fixture's raw bytes into the world's folder at the path the "model" property
	// names.
	someWorld.Folder().Write("data/models/hero.fbx", someBytes.str());
	WriteDefinition(someWorld.Folder(), "Hero", json::array({ Property("entityId", "StringId", "Player"), Property("model", "Model", { { "path", "models/hero.fbx" } }),
		Clip("anim_Idle", "models/hero.fbx"), Clip("anim_Dash", "models/hero.fbx"), Property("positionZ", "Float", 40.0) }));
	NorvTest::WriteScene(someWorld.Folder(), "scenes/Hero.nvs", json::array({ SceneObject("hero", "Hero", { 100, 200, 0 }) }));
	someWorld.Load("scenes/Hero.nvs");

	ASSERT_EQ(someWorld.myState.GetEntities().size(), 1u);
	Entity& someHero = *someWorld.myState.GetEntities()[0];
	ASSERT_NE(someHero.myAnimatedInstance.GetModel(), nullptr);
	EXPECT_FLOAT_EQ(someHero.myZ, 40.0f); // "positionZ" after the model property
	Animator* someAnimator = someHero.GetAnimator();
	ASSERT_NE(someAnimator, nullptr);
	// State 0 comes from "anim_Idle" and state 15 from "anim_Dash", named "Idle" and "Dashing".
	// State 1 has no key, so it has no animation.
	EXPECT_NE(someAnimator->GetState(0).player.GetAnimation(), nullptr);
	EXPECT_EQ(someAnimator->GetState(0).name, "Idle");
	EXPECT_NE(someAnimator->GetState(15).player.GetAnimation(), nullptr);
	EXPECT_EQ(someAnimator->GetState(15).name, "Dashing");
	EXPECT_EQ(someAnimator->GetState(1).player.GetAnimation(), nullptr);

	// Placed each frame scaled, then rotated, at the collider plus the model offset.
	someHero.myScale = { 2.0f, 1.0f, 3.0f };
	someWorld.Step(1);
	Norv::Matrix4x4 someRotation;
	Norv::Matrix4x4::SetRotationFromEuler(someRotation, someHero.myRotation);
	const Norv::Matrix4x4 someExpected = Norv::Matrix4x4::CreateScale({ 2.0f, 1.0f, 3.0f }) * someRotation;
	const Norv::Matrix4x4& someTransform = someHero.myAnimatedInstance.GetTransform();
	// Compares only rows and columns 1 to 3, the part that scale and rotation set.
	for (int someRow = 1; someRow <= 3; ++someRow)
		for (int someColumn = 1; someColumn <= 3; ++someColumn)
			EXPECT_NEAR(someTransform(someRow, someColumn), someExpected(someRow, someColumn), 1e-5f);
}

TEST(PlayerLevel, AScriptedRunAndJumpReplaysBitForBit)
{
	// Each frame appends x, y, velocity x and velocity y, and the camera's x, y and z follow at
	// the end: 120 × 4 + 3 = 483 floats per run.
	auto Run = [](std::vector<float>& aOut) {
		NorvTest::SteppedWorld someWorld;
		someWorld.LoadAscii({ "..........#", ".P........#", "###########" }, { { 'P', "Player" } });
		for (int someFrame = 0; someFrame < 120; ++someFrame)
		{
			// Jump is held for frames 30 to 44, 15 frames, while Right is held throughout.
			const bool someJump = someFrame >= 30 && someFrame < 45;
			if (someJump)
				someWorld.Step(1, { InputAction::Right, InputAction::Jump });
			else
				someWorld.Step(1, { InputAction::Right });
			const Entity& somePlayer = *someWorld.myState.GetEntities()[0];
			aOut.insert(aOut.end(), { somePlayer.myPosition.x, somePlayer.myPosition.y, somePlayer.myVelocity.x, somePlayer.myVelocity.y });
		}
		const Norv::Vector3<float> someCamera = someWorld.myState.GetWorldCamera()->myTransform.GetTranslation();
		aOut.insert(aOut.end(), { someCamera.x, someCamera.y, someCamera.z });
	};
	std::vector<float> someFirst;
	std::vector<float> someSecond;
	Run(someFirst);
	Run(someSecond);
	ASSERT_EQ(someFirst.size(), someSecond.size());
	// memcmp compares raw bits, so any difference in any float fails, however tiny.
	EXPECT_EQ(std::memcmp(someFirst.data(), someSecond.data(), someFirst.size() * sizeof(float)), 0);
	// The last 3 floats are the camera, so size − 7 (476 = 119 × 4) is the player's x on the last
	// frame.
	EXPECT_GT(someFirst[someFirst.size() - 7], 300.0f); // the player ran right
}
