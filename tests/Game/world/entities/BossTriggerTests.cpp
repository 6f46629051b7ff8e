/*
 * Runs the boss trigger through one fixed arena: BossFight loads a floor, two gates, a trigger, a
 * player and sometimes a boss, then steps frames and checks the trigger, gates, camera and boss
 * together. The parameterised test lists the boss either before or after the trigger in the scene,
 * and expects the same link to the boss either way. The intro, the fight and the aftermath are
 * checked in sequence on the same world, so each check relies on the frames stepped before it. A
 * second fixture name covers a trigger that has no boss to stage.
 */
#include "MechanismWorld.h"

#include "world/entities/BossTrigger.h"
#include "world/entities/Gate.h"
#include "world/entities/PatrollingEnemy.h"

#include <gmock/gmock.h>

namespace
{
	using NorvTest::FrameInput;
	using NorvTest::Property;
	using NorvTest::SceneObject;
	using nlohmann::json;

	// Durations are counted in frames, so multiples of this give seconds; for example, 4 * SECOND
	// is the 240 frames of the four-second intro.
	constexpr int SECOND = 60; // frames
	// Every gate is placed at this height, so IsClosedAtHome can compare against it exactly and
	// the last check can measure how far a gate has risen from it.
	constexpr float GATE_HOME_Y = 100.0f;

	// Sets where the boss object goes in the scene's object list; None leaves the boss out.
	enum class BossPlace { None, BeforeTrigger, AfterTrigger };

	// The boss level's arena in its fixed coordinates: a floor from -3000 to 3000,
	// a gate at each side, the trigger just right of the player.
	class BossFight : public NorvTest::MechanismWorldTest, public testing::WithParamInterface<BossPlace>
	{
	protected:
		// Writes both enemy definitions, builds and loads the scene, and then collects the gates.
		// It must run before Trigger, Boss or AllGates, which all read the loaded world.
		void LoadArena(BossPlace aPlace, bool anAddHedgehog = false)
		{
			// Both definitions make PatrollingEnemy entities and differ only in isBoss, which is
			// what lets the trigger take the boss and pass over the plain hedgehog.
			NorvTest::WriteDefinition(Folder(), "HedgehogBoss", json::array({ Property("entityId", "StringId", "PatrollingEnemy"), Property("isBoss", "Bool", true) }));
			NorvTest::WriteDefinition(Folder(), "Hedgehog", json::array({ Property("entityId", "StringId", "PatrollingEnemy"), Property("isBoss", "Bool", false) }));
			json someObjects = json::array();
			// Places one tile every 100 units from -3000 to 3000 inclusive, 61 tiles in all.
			for (int someX = -3000; someX <= 3000; someX += 100)
				someObjects.push_back(SceneObject("tile", "Tile", { static_cast<float>(someX), 0.0f, 0.0f }));
			someObjects.push_back(SceneObject("left gate", "Gate", { -1800.0f, GATE_HOME_Y, 0.0f }));
			// The boss is listed either before or after the trigger, and the tests expect the same
			// result in both cases.
			if (aPlace == BossPlace::BeforeTrigger)
				someObjects.push_back(SceneObject("boss", "HedgehogBoss", { 0.0f, 300.0f, 0.0f }));
			if (anAddHedgehog)
				someObjects.push_back(SceneObject("hedgehog", "Hedgehog", { 2000.0f, 200.0f, 0.0f }));
			someObjects.push_back(SceneObject("trigger", "BossTrigger", { -1000.0f, 500.0f, 0.0f }));
			someObjects.push_back(SceneObject("right gate", "Gate", { 2500.0f, GATE_HOME_Y, 0.0f }));
			if (aPlace == BossPlace::AfterTrigger)
				someObjects.push_back(SceneObject("boss", "HedgehogBoss", { 0.0f, 300.0f, 0.0f }));
			// The player starts 200 units left of the trigger, so holding Right reaches it well
			// inside the two-second limit of WalkIntoTrigger.
			someObjects.push_back(SceneObject("player", "Player", { -1200.0f, 200.0f, 0.0f }));
			Load({}, { { 'G', "Gate" }, { 'T', "BossTrigger" } }, someObjects, SECOND);
			// Gathers the gates by type in entity order after the load.
			for (const std::unique_ptr<Entity>& someEntity : myWorld.myState.GetEntities())
				if (Gate* someGate = dynamic_cast<Gate*>(someEntity.get()))
					myGates.push_back(someGate);
			// An ASSERT inside a helper only returns from the helper; the calling test carries on
			// afterwards unless it checks for the fatal failure.
			ASSERT_EQ(myGates.size(), 2u);
		}

		// Dereferences without a check, so it assumes a trigger was loaded.
		BossTrigger& Trigger() { return *Find<BossTrigger>(); }
		// Returns null once the boss entity has been removed, which the aftermath check relies on.
		PatrollingEnemy* Boss() { return Find<PatrollingEnemy>(); }
		const CameraController& Camera() { return myWorld.myState.GetCameraController(); }
		// True when aTest holds for every collected gate. std::all_of gives true for an empty
		// list, and the size assert in LoadArena rules that case out.
		bool AllGates(bool (*aTest)(const Gate&))
		{
			return std::all_of(myGates.begin(), myGates.end(), [&](const Gate* aGate) { return aTest(*aGate); });
		}
		// Walks right into the trigger; the frames it took.
		int WalkIntoTrigger()
		{
			// Holds Right for at most two seconds and stops on the first frame the trigger reports
			// that it has been triggered.
			const int someFrames = StepUntil([&] { return Trigger().myIsTriggered; }, 2 * SECOND, { { InputAction::Right } });
			EXPECT_TRUE(Trigger().myIsTriggered);
			return someFrames;
		}

		// Filled by LoadArena with pointers into the world's entities; they stay valid only while
		// those entities live.
		std::vector<Gate*> myGates;
	};

	bool IsForcedOpen(const Gate& aGate) { return aGate.myForceOpen; }
	// Requires the gate to be not forced open and exactly at its placed height, so a gate that has
	// moved at all fails this test.
	bool IsClosedAtHome(const Gate& aGate) { return !aGate.myForceOpen && aGate.myPosition.y == GATE_HOME_Y; }

	TEST_P(BossFight, AFourSecondIntroClosesTheGatesThenTheFightRunsUntilTheBossDies)
	{
		// Captures stderr during the load so the check below can require that no boss-trigger
		// warning was written.
		testing::internal::CaptureStderr();
		LoadArena(GetParam());
		EXPECT_EQ(testing::internal::GetCapturedStderr().find("boss trigger"), std::string::npos);
		ASSERT_NE(Boss(), nullptr);
		// The trigger resolved its boss at load, whichever side of it the boss was listed on.
		EXPECT_EQ(Trigger().myBoss, Boss());
		EXPECT_TRUE(AllGates(IsForcedOpen));
		EXPECT_FALSE(Boss()->myIsActive);

		WalkIntoTrigger();
		// Two more frames let the triggered state take hold: player input is off, horizontal speed
		// is zeroed, the gates are no longer forced open and the camera is panning.
		Step(2);
		EXPECT_FALSE(P().GetController().IsActive());
		EXPECT_FLOAT_EQ(P().myVelocity.x, 0.0f);
		EXPECT_FALSE(AllGates(IsForcedOpen));
		EXPECT_EQ(Camera().myMode, CameraController::PAN_AND_RETURN);

		// Frozen through both pans, two seconds each: the arena with a short hold, then
		// the boss with a longer one. The boss is held in its place meanwhile.
		const Norv::Vector2<float> someArena{ -2550.0f, 1050.0f };
		EXPECT_EQ(Camera().myPanTarget, someArena);
		EXPECT_FLOAT_EQ(Camera().myPanHold, 0.5f);
		// Counts the frames until the camera moves on to its second target; the first pan should
		// take about 120 frames.
		const int someFirstPan = StepUntil([&] { return Camera().myPanTarget != someArena; }, 3 * SECOND);
		EXPECT_NEAR(someFirstPan, 2 * SECOND, 2);
		EXPECT_EQ(Camera().myPanTarget, (Norv::Vector2<float>{ 1850.0f, 50.0f }));
		EXPECT_FLOAT_EQ(Camera().myPanHold, 1.0f);
		// The total frozen time, first pan plus second, should come to about 240 frames, the
		// four-second intro.
		const int someFrozen = someFirstPan + StepUntil([&] { return P().GetController().IsActive(); }, 4 * SECOND);
		EXPECT_NEAR(someFrozen, 4 * SECOND, 4);
		EXPECT_TRUE(Boss()->myIsActive);
		EXPECT_TRUE(Boss()->myShowBossHud);
		// Though placed at x 0, the boss is at exactly 1600 once the intro ends.
		EXPECT_FLOAT_EQ(Boss()->myPosition.x, 1600.0f);
		EXPECT_NEAR(Boss()->myPosition.y, 150.0f, 50.0f); // still settling onto the floor
		// One frame after input returns, the trigger is in FIGHT, the camera zooms, and every gate
		// sits closed at home.
		Step(1);
		EXPECT_EQ(Trigger().myState, BossTrigger::FIGHT);
		EXPECT_EQ(Camera().myMode, CameraController::PAN_AND_ZOOM);
		EXPECT_FLOAT_EQ(Camera().myZoomTargetZ, -5500.0f);
		EXPECT_TRUE(AllGates(IsClosedAtHome));

		// The fight: nothing releases the camera or opens a gate while the boss lives.
		Step(3 * SECOND);
		EXPECT_FALSE(Camera().myRelease);
		EXPECT_TRUE(AllGates(IsClosedAtHome));

		// Kills the boss directly. One frame later the camera is released, the gates are forced
		// open again and the trigger has dropped its boss pointer.
		Boss()->Die();
		Step(1);
		EXPECT_TRUE(Camera().myRelease);
		EXPECT_TRUE(AllGates(IsForcedOpen));
		EXPECT_EQ(Trigger().myBoss, nullptr);
		// Removed a second later, the boss is never read again; the arena stays open.
		Step(SECOND + 5);
		EXPECT_EQ(Boss(), nullptr);
		Step(5 * SECOND);
		EXPECT_TRUE(AllGates(IsForcedOpen));
		// The first gate has risen more than 300 above its home height, so being forced open
		// really moves it up.
		EXPECT_GT(myGates[0]->myPosition.y, GATE_HOME_Y + 300.0f);
		EXPECT_EQ(Camera().myMode, CameraController::FOLLOW);
	}

	// Runs the fight test twice and names each instance after where the boss was listed.
	INSTANTIATE_TEST_SUITE_P(BossListed, BossFight, testing::Values(BossPlace::BeforeTrigger, BossPlace::AfterTrigger),
		[](const testing::TestParamInfo<BossPlace>& anInfo) { return anInfo.param == BossPlace::BeforeTrigger ? "BeforeTheTrigger" : "AfterTheTrigger"; });

	using BossFightWithoutBoss = BossFight;

	// A trigger with no boss to stage (a plain hedgehog is no boss) leaves the arena open.
	TEST_F(BossFightWithoutBoss, TheTriggerNeitherLocksThePlayerNorClosesTheGatesAndIsSaidAtLoad)
	{
		testing::internal::CaptureStderr();
		// No boss, but a plain hedgehog with isBoss false, which the trigger must not take as its
		// boss.
		LoadArena(BossPlace::None, true);
		EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("Scene \"scenes/Test.nvs\": object \"trigger\" is a boss trigger, but no \"PatrollingEnemy\" "
																			"of the level has \"isBoss\" true: it stages no fight and holds every gate of the level open\n"));
		EXPECT_EQ(Trigger().myBoss, nullptr);
		WalkIntoTrigger();
		Step(5 * SECOND);
		EXPECT_TRUE(P().GetController().IsActive());
		EXPECT_TRUE(AllGates(IsForcedOpen));
		EXPECT_NE(Camera().myMode, CameraController::PAN_AND_ZOOM);
		// The hedgehog exists but was not moved to the boss's intro spot at x 1600.
		ASSERT_NE(Boss(), nullptr);
		EXPECT_NE(Boss()->myPosition.x, 1600.0f);
	}
}
