// Doors, levers with their gates, and spikes in a stepped level.
#include "Game/world/entities/MechanismWorld.h"

#include "world/entities/BookShowcase.h"
#include "world/entities/Checkpoint.h"
#include "world/entities/Door.h"
#include "world/entities/EndingTrigger.h"
#include "world/entities/Gate.h"
#include "world/entities/Lever.h"
#include "world/entities/PatrollingEnemy.h"
#include "world/entities/Spikes.h"

#include "stringRegistry/StringRegistry.h"

#include <gmock/gmock.h>

using NorvTest::Property;
using NorvTest::SceneObject;
using NorvTest::WriteDefinition;
using nlohmann::json;

namespace
{
	// Single-action inputs, held for each frame that Step or StepUntil runs with them.
	const NorvTest::FrameInput UP{ { InputAction::Up } };
	const NorvTest::FrameInput RIGHT{ { InputAction::Right } };
	const NorvTest::FrameInput ATTACK{ { InputAction::Attack } };

	// ---------------------------------------------------------------- doors

	class Doors : public NorvTest::MechanismWorldTest
	{
	protected:
		// The player on a floor with a door at anX: one that leads to "Hub", or one without a target.
		void LoadWithDoor(float anX, bool aHasTarget)
		{
			// The target "Hub" resolves to the path "scenes/Hub.nvs", as the first test checks.
			WriteDefinition(Folder(), "HubDoor", json::array({ Property("entityId", "StringId", "Door"), Property("targetScene", "StringId", "Hub") }));
			// The player starts in column 2, so a door at x 200 overlaps it and one at x 600 does
			// not.
			Load({ "        ", "  P     ", "########" }, { { 'd', "Door" } }, json::array({ SceneObject("door", aHasTarget ? "HubDoor" : "Door", { anX, 100.0f, 0.0f }) }));
		}
		// Stays empty until a door asks for a change of scene.
		const std::string& Pending() const { return myWorld.myState.GetPendingScenePath(); }
	};

	TEST_F(Doors, UpInsideADoorAsksForItsTargetScene)
	{
		LoadWithDoor(200.0f, true);
		Step(5);
		EXPECT_TRUE(Pending().empty());
		// A single frame of Up while overlapping the door sets the pending path.
		Step(1, UP);
		EXPECT_EQ(Pending(), "scenes/Hub.nvs");
	}

	TEST_F(Doors, UpBesideADoorDoesNothing)
	{
		LoadWithDoor(600.0f, true);
		// Thirty frames of Up away from the door neither ask for a scene nor unload the level.
		Step(30, UP);
		EXPECT_TRUE(Pending().empty());
		EXPECT_TRUE(myWorld.myState.IsLevelLoaded());
	}

	// Its scene names no file: the game refuses it and play goes on in the level of the door.
	TEST_F(Doors, ADoorWithoutATargetIsSaidAtLoadAndEnteringItKeepsThePlayerWhereHeIs)
	{
		testing::internal::CaptureStderr();
		LoadWithDoor(200.0f, false);
		const std::string someErrors = testing::internal::GetCapturedStderr();
		EXPECT_THAT(someErrors, testing::HasSubstr("Scene \"scenes/Test.nvs\": object \"door\" has no \"targetScene\" (object definition \"definitions/Door.nvo\"): "
													"entering it leads nowhere\n"));
		myWorld.myState.myIsPlayerRequired = true;
		// Kept so the test can show that the same player object survives the refused scene.
		const Player* somePlayer = myWorld.myState.GetFrameContext().player;
		Step(1, UP);
		// With no target, the path is built from an empty name, which gives "scenes/.nvs".
		EXPECT_EQ(Pending(), "scenes/.nvs");
		testing::internal::CaptureStderr();
		Step(10, UP);
		// The refusal message must begin the captured output, at position 0.
		EXPECT_EQ(testing::internal::GetCapturedStderr().find("The scene \"scenes/.nvs\" cannot be played ("), 0u);
		// After the refusal the pending request is cleared and play stays in the same level.
		EXPECT_TRUE(Pending().empty());
		EXPECT_TRUE(myWorld.myState.IsLevelLoaded());
		EXPECT_EQ(myWorld.myState.GetFrameContext().player, somePlayer);
	}

	// A door the player can never overlap is said at load; the level plays all the same.
	TEST_F(Doors, ADoorWithoutAreaOrBuriedInTheGroundIsSaidAndTheLevelPlays)
	{
		// This HubDoor also sets a 100 by 200 collider, which three of the scene objects override
		// with their own size.
		WriteDefinition(Folder(), "HubDoor", json::array({ Property("entityId", "StringId", "Door"), Property("targetScene", "StringId", "Hub"),
			Property("colliderSize", "Float2", json::array({ 100, 200 })) }));
		// Builds a per-object override of the collider size.
		const auto Sized = [](float aWidth, float aHeight) { return json::array({ Property("colliderSize", "Float2", json::array({ aWidth, aHeight })) }); };
		testing::internal::CaptureStderr();
		// Ground three tiles deep, its top at y 250.
		Load({ "        ", "  P     ", "########", "########", "########" }, {},
			json::array({ SceneObject("flat", "HubDoor", { 200.0f, 400.0f, 0.0f }, Sized(100.0f, 0.0f)),
				// Its top flush with the ground's: a player on the ground touches it, never overlaps it.
				SceneObject("buried", "HubDoor", { 500.0f, 200.0f, 0.0f }, Sized(100.0f, 100.0f)),
				// Half out of the ground: it can be entered.
				SceneObject("sunk", "HubDoor", { 600.0f, 250.0f, 0.0f }),
				// Its top a player's height under the line where a fall brings the player back.
				SceneObject("deep", "HubDoor", { 700.0f, -30200.0f, 0.0f }, Sized(100.0f, 100.0f)) }));
		const std::string someErrors = testing::internal::GetCapturedStderr();
		EXPECT_THAT(someErrors, testing::HasSubstr("Scene \"scenes/Test.nvs\": object \"flat\" has \"colliderSize\" (100, 0), which has no area: it can never be entered\n"));
		EXPECT_THAT(someErrors, testing::HasSubstr("Scene \"scenes/Test.nvs\": object \"buried\" stands wholly inside solid tiles at (500, 200): it can never be entered\n"));
		EXPECT_THAT(someErrors, testing::HasSubstr("Scene \"scenes/Test.nvs\": object \"deep\" stands at (700, -30200), below the line at y -30000 where a fall brings the player back: it can never be entered\n"));
		// The door half sunk into the ground must raise no warning at all.
		EXPECT_EQ(someErrors.find("\"sunk\""), std::string::npos) << someErrors;
		EXPECT_TRUE(myWorld.myState.IsLevelLoaded());
		// All four doors and the player are still created, so the warnings drop no objects.
		EXPECT_EQ(myWorld.myState.GetEntities().size(), 5u);
		// The one that can be entered still works.
		P().myPosition = { 600.0f, 325.0f };
		Step(1, UP);
		EXPECT_EQ(Pending(), "scenes/Hub.nvs");
	}

	// ---------------------------------------------------------------- lever and gate

	class LeverAndGate : public NorvTest::MechanismWorldTest
	{
	protected:
		// The player, a lever within a sideways strike, and a gate further right.
		void LoadLevel()
		{
			// Puts the player in column 1, the lever in column 3 and the gate in column 8, on the
			// row above the ground.
			Load({ "            ", "            ", "            ", "            ", "            ", " P L    G   ", "############" },
				{ { 'L', "Lever" }, { 'G', "Gate" } });
			myLever = Find<Lever>();
			myGate = Find<Gate>();
			ASSERT_NE(myLever, nullptr);
			ASSERT_NE(myGate, nullptr);
			// Loading links the lever and gate both ways, and every test in this fixture relies on
			// these pointers.
			ASSERT_EQ(myLever->myGate, myGate);
			ASSERT_EQ(myGate->myLever, myLever);
		}
		// Attacks for up to three frames and stops as soon as the lever reports it is pulled;
		// callers assert that it was.
		void Strike() { StepUntil([this] { return myLever->myIsPulled; }, 3, ATTACK); }

		Lever* myLever = nullptr;
		Gate* myGate = nullptr;
	};

	TEST_F(LeverAndGate, AClosedGateBlocksThePlayer)
	{
		LoadLevel();
		Step(180, RIGHT);
		// The player is held left of x 750 while the gate stays at its home y of 100.
		EXPECT_LT(P().myPosition.x, 800.0f - 50.0f);
		EXPECT_FLOAT_EQ(myGate->myPosition.y, 100.0f);
	}

	TEST_F(LeverAndGate, StrikingTheLeverPansLocksInputAndRaisesTheGateToWalkUnder)
	{
		LoadLevel();
		Strike();
		ASSERT_TRUE(myLever->myIsPulled);
		// Input is already off on the strike's own frame, before any further step.
		EXPECT_FALSE(P().GetController().IsActive());
		Step(1);
		EXPECT_EQ(myWorld.myState.GetCameraController().myMode, CameraController::PAN_AND_RETURN);

		// Input stays off for 3.5 s: holding Right moves nothing.
		const float someStart = P().myPosition.x;
		Step(200, RIGHT);
		EXPECT_FLOAT_EQ(P().myPosition.x, someStart);
		// Rising since the strike's own frame.
		EXPECT_NEAR(myGate->myPosition.y, 100.0f + 202.0f * Gate::SPEED * NorvTest::SteppedWorld::FRAME, 2.0f);
		const int someLocked = StepUntil([this] { return P().GetController().IsActive(); }, 60, RIGHT);
		// The frames until input returns, added to the 201 already stepped after the strike,
		// should match LOCK_TIME within two frames.
		EXPECT_NEAR((201 + someLocked) * NorvTest::SteppedWorld::FRAME, Lever::LOCK_TIME, 2.0f * NorvTest::SteppedWorld::FRAME);

		// 400 units at 100 units/s, then under it.
		Step(60, RIGHT);
		// The rise stops at y 500 instead of carrying on, and the lever has turned to its pulled
		// angle.
		EXPECT_NEAR(myGate->myPosition.y, 500.0f, 2.0f);
		EXPECT_NEAR(myLever->myRotation.z, Lever::PULLED_ANGLE, 0.01f);
		Step(120, RIGHT);
		// With the gate raised, the player walks under it and past x 900.
		EXPECT_GT(P().myPosition.x, 900.0f);
	}

	TEST_F(LeverAndGate, StrikingAPulledLeverAgainPlaysNothingAndLocksNothing)
	{
		LoadLevel();
		Strike();
		// Waits out the first lock for up to 300 frames.
		StepUntil([this] { return P().GetController().IsActive(); }, 300);
		ASSERT_TRUE(P().GetController().IsActive());
		Step(30);
		// A second strike on the lever, which is already pulled, neither takes input away nor
		// marks the lever as locking.
		Step(3, ATTACK);
		Step(2);
		EXPECT_TRUE(P().GetController().IsActive());
		EXPECT_FALSE(myLever->myIsLockingPlayer);
	}

	TEST_F(LeverAndGate, TheLeverOnlyUnlocksWhatItLocked)
	{
		LoadLevel();
		Strike();
		// Something else takes the controller while the lever holds it: the page of a new ability.
		Step(30);
		BookShowcase someShowcase;
		someShowcase.myPlayer = &P();
		// The showcase takes the controller while the lever still holds it.
		someShowcase.Show(2);
		Step(240);
		// Once its time runs out the lever drops its own lock, but input stays off because the
		// showcase still holds it; only Hide gives input back.
		EXPECT_FALSE(myLever->myIsLockingPlayer);
		EXPECT_FALSE(P().GetController().IsActive());
		someShowcase.Hide();
		EXPECT_TRUE(P().GetController().IsActive());
	}

	TEST_F(LeverAndGate, AGateThatDoesNotPanLeavesTheInputOn)
	{
		// With panOnOpen false, the lever opens this gate with no camera pan and no input lock.
		WriteDefinition(Folder(), "QuietGate", json::array({ Property("entityId", "StringId", "Gate"), Property("panOnOpen", "Bool", false) }));
		Load({ "            ", " P L        ", "############" }, { { 'L', "Lever" } }, json::array({ SceneObject("gate", "QuietGate", { 800.0f, 100.0f, 0.0f }) }));
		Lever* someLever = Find<Lever>();
		ASSERT_NE(someLever, nullptr);
		StepUntil([someLever] { return someLever->myIsPulled; }, 3, ATTACK);
		ASSERT_TRUE(someLever->myIsPulled);
		EXPECT_TRUE(P().GetController().IsActive());
		Step(1);
		EXPECT_NE(myWorld.myState.GetCameraController().myMode, CameraController::PAN_AND_RETURN);
		// The gate still rises.
		EXPECT_GT(Find<Gate>()->myPosition.y, 100.0f);
	}

	// ---------------------------------------------------------------- spikes

	using SpikeBeds = NorvTest::MechanismWorldTest;

	TEST_F(SpikeBeds, TouchingSpikesKillsThePlayerAtOnce)
	{
		// The spikes sit three tiles right of the player on the same row.
		Load({ "        ", "  P  S  ", "########" }, { { 'S', "Spikes" } });
		EXPECT_FALSE(P().myIsDead);
		const float somePetals = P().myPetals;
		StepUntil([this] { return P().myIsDead; }, 120, RIGHT);
		EXPECT_TRUE(P().myIsDead);
		// The death spends no petals, so the count is unchanged.
		EXPECT_FLOAT_EQ(P().myPetals, somePetals);
		EXPECT_FALSE(P().GetController().IsActive());
	}

	// The player would come back there and die or fall out again at once, each time: said at load.
	TEST_F(SpikeBeds, AStartOrACheckpointWhereThePlayerWouldDieAgainEachTimeIsSaidAtLoad)
	{
		testing::internal::CaptureStderr();
		// P stands at x 200 and tile spikes at x 700 and 1000; the ground ends before x 1250.
		Load({ "            ", "  P    S  S ", "############" }, { { 'S', "Spikes" }, { 'C', "Checkpoint" } },
			json::array({ SceneObject("bed", "Spikes", { 200.0f, 100.0f, 0.0f }), SceneObject("safe", "Checkpoint", { 400.0f, 100.0f, 0.0f }),
				// High above the bed: the player comes back standing on the ground under it.
				SceneObject("deadly", "Checkpoint", { 1000.0f, 600.0f, 0.0f }),
				// Past the ground's end, nothing under it down to where a fall ends.
				SceneObject("adrift", "Checkpoint", { 1250.0f, 100.0f, 0.0f }) }),
			1);
		const std::string someErrors = testing::internal::GetCapturedStderr();
		// The start point counts as well: the player object itself is named as bringing the player
		// back onto "bed".
		EXPECT_THAT(someErrors, testing::HasSubstr("Scene \"scenes/Test.nvs\": object \"Player\" brings the player back at (200, 125), onto the spikes of object \"bed\": "
													"it dies there again each time\n"));
		// Spikes placed from the tile rows are named by their class, "Spikes", in the message.
		EXPECT_THAT(someErrors, testing::HasSubstr("Scene \"scenes/Test.nvs\": object \"deadly\" brings the player back at (1000, 125), onto the spikes of object \"Spikes\": "
													"it dies there again each time\n"));
		EXPECT_THAT(someErrors, testing::HasSubstr("Scene \"scenes/Test.nvs\": object \"adrift\" at (1250, 100) has no ground under it: the player it brings back falls "
													"unless steered onto ground\n"));
		// The checkpoint at x 400, clear of every spike, raises no warning.
		EXPECT_EQ(someErrors.find("\"safe\""), std::string::npos) << someErrors;
		EXPECT_TRUE(myWorld.myState.IsLevelLoaded());
	}

	TEST_F(SpikeBeds, TouchingSpikesKillsAHedgehog)
	{
		// The hedgehog stands directly over the spikes in the row below it and dies on them, while
		// the player far to the left is untouched.
		Load({ "          ", "P      H  ", "       S  ", "##########" }, { { 'S', "Spikes" }, { 'H', "PatrollingEnemy" } }, json::array(), 1);
		const auto* someHedgehog = Find<PatrollingEnemy>();
		ASSERT_NE(someHedgehog, nullptr);
		StepUntil([someHedgehog] { return someHedgehog->myIsDead; }, 120);
		EXPECT_TRUE(someHedgehog->myIsDead);
		EXPECT_FALSE(P().myIsDead);
	}

	TEST_F(SpikeBeds, OddQuarterTurnsSwapTheColliderAndKeepTheModelInPlace)
	{
		// Rewrites the Spikes definition with zero offset and zero rotation, so each object's
		// overrides alone decide the result.
		WriteDefinition(Folder(), "Spikes", json::array({ Property("entityId", "StringId", "Spikes"), Property("colliderOffset", "Float2", json::array({ 0, 0 })),
			Property("rotation", "Float3", json::array({ 0, 0, 0 })) }));
		// Every bed sits at (1000, 1000) with offset (10, -20), and the beds differ only in their
		// first rotation value.
		const auto Turned = [](const char* aName, float aTurn) {
			return SceneObject(aName, "Spikes", { 1000.0f, 1000.0f, 0.0f },
				json::array({ Property("colliderOffset", "Float2", json::array({ 10, -20 })), Property("rotation", "Float3", json::array({ aTurn, 0, 0 })) }));
		};
		Load({ " P ", "###" }, {}, json::array({ Turned("plain", 0.0f), Turned("quarter", 90.0f), Turned("half", 180.0f), Turned("back", -270.0f) }), 1);
		std::vector<const Spikes*> someSpikes;
		// The checks below take the entities in scene order: plain, quarter, half, back.
		for (const auto& someEntity : myWorld.myState.GetEntities())
			if (const auto* someBed = dynamic_cast<const Spikes*>(someEntity.get()))
				someSpikes.push_back(someBed);
		ASSERT_EQ(someSpikes.size(), 4u);
		// Turns of 0 and 180 keep the collider at 65 by 40 and move the position by the offset, to
		// (1000 + 10, 1000 - 20).
		for (std::size_t someIndex : { 0u, 2u })
		{
			EXPECT_EQ(someSpikes[someIndex]->myColliderSize, Norv::Vector2<float>(65.0f, 40.0f)) << someIndex;
			EXPECT_EQ(someSpikes[someIndex]->myPosition, Norv::Vector2<float>(1010.0f, 980.0f)) << someIndex;
		}
		// Turns of 90 and -270 are odd quarter turns, so width and height swap to 40 by 65 and the
		// offset swaps to (-20, 10), which gives position (980, 1010).
		for (std::size_t someIndex : { 1u, 3u })
		{
			const Spikes& someBed = *someSpikes[someIndex];
			EXPECT_EQ(someBed.myColliderSize, Norv::Vector2<float>(40.0f, 65.0f)) << someIndex;
			EXPECT_EQ(someBed.myModelOffset, Norv::Vector2<float>(20.0f, -10.0f)) << someIndex;
			// The model is drawn where it was: position plus model offset.
			EXPECT_EQ(someBed.myPosition, Norv::Vector2<float>(980.0f, 1010.0f)) << someIndex;
			EXPECT_EQ(someBed.myPosition + someBed.myModelOffset, Norv::Vector2<float>(1000.0f, 1000.0f)) << someIndex;
		}
	}
}

namespace
{
	using LeverLinks = NorvTest::MechanismWorldTest;

	// A lever that opens nothing and a gate that never opens are said at load, and the links stay as they were.
	TEST_F(LeverLinks, ALeverTakesTheFirstGateWithItsIdAGateTheLastLeverAndWhatOpensNothingOrNeverOpensIsSaid)
	{
		// A lever names its gate by connectedDoor and a gate names its lever by connectedLever;
		// equal numbers link them.
		WriteDefinition(Folder(), "Lever3", json::array({ Property("entityId", "StringId", "Lever"), Property("connectedDoor", "Int", 3) }));
		WriteDefinition(Folder(), "Lever9", json::array({ Property("entityId", "StringId", "Lever"), Property("connectedDoor", "Int", 9) }));
		WriteDefinition(Folder(), "Gate3", json::array({ Property("entityId", "StringId", "Gate"), Property("connectedLever", "Int", 3) }));
		WriteDefinition(Folder(), "Gate5", json::array({ Property("entityId", "StringId", "Gate"), Property("connectedLever", "Int", 5) }));
		// A key on an entity of another class is ignored.
		WriteDefinition(Folder(), "Door3", json::array({ Property("entityId", "StringId", "Door"), Property("connectedLever", "Int", 3), Property("panOnOpen", "Bool", false) }));
		testing::internal::CaptureStderr();
		// Scene order is: gates first and second, the door, the levers lever, free and late, then
		// the gate lone.
		Load({ " P  ", "####" }, {},
			json::array({ SceneObject("first", "Gate3", { 1000.0f, 100.0f, 0.0f }), SceneObject("second", "Gate3", { 1500.0f, 100.0f, 0.0f }),
				SceneObject("door", "Door3", { 2000.0f, 100.0f, 0.0f }), SceneObject("lever", "Lever3", { 300.0f, 100.0f, 0.0f }),
				SceneObject("free", "Lever9", { 500.0f, 100.0f, 0.0f }), SceneObject("late", "Lever3", { 700.0f, 100.0f, 0.0f }),
				SceneObject("lone", "Gate5", { 2500.0f, 100.0f, 0.0f }) }),
			1);
		const std::string someErrors = testing::internal::GetCapturedStderr();
		// Two levers carry 3, so the gate keeps the later one, late, and the earlier lever is
		// reported.
		EXPECT_THAT(someErrors, testing::HasSubstr("Scene \"scenes/Test.nvs\": object \"lever\" has \"connectedDoor\" 3 as the later \"late\" has: gate \"first\" "
													"opens only for that one, and pulling this one opens nothing\n"));
		EXPECT_THAT(someErrors, testing::HasSubstr("Scene \"scenes/Test.nvs\": object \"free\" has \"connectedDoor\" 9, which no gate has as its \"connectedLever\": "
													"pulling it opens nothing\n"));
		// The lever that the gate keeps gets no warning.
		EXPECT_EQ(someErrors.find("\"late\" has \"connectedDoor\""), std::string::npos) << someErrors;
		// Two gates carry 3, so a lever links to the earlier one, first, and the later gate is
		// reported.
		EXPECT_THAT(someErrors, testing::HasSubstr("Scene \"scenes/Test.nvs\": object \"second\" has \"connectedLever\" 3 as the earlier \"first\" has: a lever with that "
													"\"connectedDoor\" opens only that one, and this one never opens\n"));
		EXPECT_THAT(someErrors, testing::HasSubstr("Scene \"scenes/Test.nvs\": object \"lone\" has \"connectedLever\" 5, which no lever has as its \"connectedDoor\": it never opens\n"));
		// Gate first is linked both ways and raises nothing.
		EXPECT_EQ(someErrors.find("object \"first\""), std::string::npos) << someErrors;
		std::vector<Gate*> someGates;
		std::vector<Lever*> someLevers;
		for (const auto& someEntity : myWorld.myState.GetEntities())
		{
			if (auto* someGate = dynamic_cast<Gate*>(someEntity.get()))
				someGates.push_back(someGate);
			if (auto* someLever = dynamic_cast<Lever*>(someEntity.get()))
				someLevers.push_back(someLever);
		}
		// The Door3 object is neither a gate nor a lever, so it appears in neither list.
		ASSERT_EQ(someGates.size(), 3u);
		ASSERT_EQ(someLevers.size(), 3u);
		// Both lever and late point at first, but first points back only at late; second and free
		// stay unlinked.
		EXPECT_EQ(someLevers[0]->myGate, someGates[0]);
		EXPECT_EQ(someLevers[2]->myGate, someGates[0]);
		EXPECT_EQ(someGates[0]->myLever, someLevers[2]);
		EXPECT_EQ(someGates[1]->myLever, nullptr);
		EXPECT_EQ(someLevers[1]->myGate, nullptr);
		// Gate first still pans on open; only the door's definition set panOnOpen to false.
		EXPECT_TRUE(someGates[0]->myPanOnOpen);

		// As said: the first lever moves nothing, the later one opens the gate.
		const float someHome = someGates[0]->myPosition.y;
		// Setting myIsPulled directly skips the strike, and a lever that the gate does not point
		// back to leaves the gate where it is.
		someLevers[0]->myIsPulled = true;
		Step(60);
		EXPECT_FLOAT_EQ(someGates[0]->myPosition.y, someHome);
		someLevers[2]->myIsPulled = true;
		Step(60);
		// The lever the gate links back to raises it by more than 50 within 60 frames.
		EXPECT_GT(someGates[0]->myPosition.y, someHome + 50.0f);
	}

	TEST(MechanismFactory, EveryMechanismAndTriggerNameMakesItsClass)
	{
		// Builds an entity from a registered class-name string.
		const auto Make = [](const char* aName) { return GameState::CreateEntity(Norv::StringRegistry::RegisterOrGetString(aName)); };
		EXPECT_NE(dynamic_cast<Door*>(Make("Door").get()), nullptr);
		EXPECT_NE(dynamic_cast<Lever*>(Make("Lever").get()), nullptr);
		EXPECT_NE(dynamic_cast<Gate*>(Make("Gate").get()), nullptr);
		EXPECT_NE(dynamic_cast<Spikes*>(Make("Spikes").get()), nullptr);
		EXPECT_NE(dynamic_cast<EndingTrigger*>(Make("EndingTrigger").get()), nullptr);
		// Only the lower-case "bookShowcase" makes a showcase; "BookShowcase" and "gate" both give
		// null, so the names are matched case for case.
		EXPECT_NE(dynamic_cast<BookShowcase*>(Make("bookShowcase").get()), nullptr);
		const std::unique_ptr<Entity> someCheckpoint = Make("Checkpoint");
		ASSERT_NE(dynamic_cast<Checkpoint*>(someCheckpoint.get()), nullptr);
		// A checkpoint built by name reports a pickup type of 0.
		EXPECT_EQ(dynamic_cast<Checkpoint&>(*someCheckpoint).GetPickupType(), 0);
		EXPECT_EQ(Make("BookShowcase"), nullptr);
		EXPECT_EQ(Make("gate"), nullptr);
	}
}
