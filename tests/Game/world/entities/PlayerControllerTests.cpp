/*
 * Exercises the player controller in stepped worlds built from ASCII grids: jump height, buffered
 * and coyote jumps, dash cooldown and air dash, wall slide and wall jump, climbing stamina, and
 * stability across frame rates. Each test loads a level through the PlayerWorldTest fixture,
 * switches abilities on through AbilityFlags after loading, then steps frames with a FrameInput of
 * held actions and an optional stick vector and checks positions, velocities and controller state.
 * Two tests first measure a frame count in one world, then replay the same level in a fresh
 * SteppedWorld with input shifted by a few frames, so both runs must unfold identically up to that
 * point.
 */
#include "PlayerWorld.h"

namespace
{
	using NorvTest::FrameInput;
	using NorvTest::PlayerWorldTest;
	using NorvTest::SteppedWorld;

	constexpr float FLOOR_TOP = 50.0f;   // the top face of row 0
	// A player standing on row 0 thus has its centre at 50 + 75 = 125, the height the standing
	// checks below compare against.
	constexpr float HALF_HEIGHT = 75.0f; // half the player's collider

	using PlayerJump = PlayerWorldTest;

	// Held, the rise is 1372 for the 0.23 s hold (counted down from the press
	// frame: 13 moves at 60 Hz), then the halved speed coasts up.
	TEST_F(PlayerJump, AFullHeldJumpRisesAbout350AndAOneFrameTapAbout70)
	{
		Load(NorvTest::FLAT_FLOOR);
		ASSERT_TRUE(IsStanding());
		EXPECT_NEAR(P().myPosition.y, FLOOR_TOP + HALF_HEIGHT, 0.01f);
		EXPECT_NEAR(Rise(60), 350.0f, 5.0f);
		Step(10);
		// A one-frame tap ends the hold at once, so the rise is about a fifth of the held 350.
		EXPECT_NEAR(Rise(1), 70.0f, 8.0f);
	}

	TEST_F(PlayerJump, APressUpTo012SecondsBeforeLandingStillJumps)
	{
		const std::vector<std::string> someDrop = { "   P  ", "      ", "      ", "      ", "      ", "      ", "######" };
		Load(someDrop, 1);
		int someFallFrames = 1;
		// The fall is counted frame by frame, capped at 300, so the replays below can press Jump a
		// known number of frames before the landing.
		while (!IsStanding() && someFallFrames < 300)
		{
			Step(1);
			++someFallFrames;
		}
		// Over 20 frames of fall are needed so that even the 9-frame early press happens in
		// mid-air.
		ASSERT_GT(someFallFrames, 20);

		// At 60 Hz, 7 frames are 0.117 s, inside the 0.12 s buffer, and 9 frames are 0.15 s,
		// outside it.
		for (const int someEarlyFrames : { 7, 9 }) // 0.117 s jumps, 0.15 s does not
		{
			SteppedWorld someWorld;
			someWorld.LoadAscii(someDrop, { { 'P', "Player" } });
			Player& somePlayer = *someWorld.myState.GetFrameContext().player;
			// This stops someEarlyFrames short of the measured landing; myAirTime above 0 confirms
			// the player is still falling.
			someWorld.Step(someFallFrames - someEarlyFrames);
			ASSERT_GT(somePlayer.myAirTime, 0.0f);
			// Jump stays held through the landing; in the 9-frame case the player still ends on
			// the floor, so a held Jump whose press was too early does not start a jump on
			// touchdown.
			someWorld.Step(someEarlyFrames + 20, { { InputAction::Jump } });
			if (someEarlyFrames == 7)
			{
				EXPECT_GT(somePlayer.myPosition.y, FLOOR_TOP + HALF_HEIGHT + 150.0f);
			}
			else
			{
				EXPECT_NEAR(somePlayer.myPosition.y, FLOOR_TOP + HALF_HEIGHT, 0.01f);
			}
		}
	}

	TEST_F(PlayerJump, CoyoteTimeJumpsOffALedgeOnceAndNeverTwice)
	{
		Load({ "          ", "   P      ", "          ", "#####     ", "          ", "          ", "          ", "##########" });
		int someFrames = 0;
		while (IsStanding() && someFrames < 200)
		{
			// The stick vector walks the player right until it leaves the ledge of row 3.
			Step(1, { {}, { 1.0f, 0.0f } });
			++someFrames;
		}
		ASSERT_FALSE(IsStanding());
		Step(8, { {}, { 1.0f, 0.0f } }); // 0.15 s after leaving the ledge
		Step(1, { { InputAction::Jump } });
		// The full 1372 take-off speed shows the late press still counts as a ground jump.
		EXPECT_FLOAT_EQ(P().myVelocity.y, 1372.0f);
		Step(2);
		// The one-frame press released the hold, halving 1372 to 686 before gravity, so the speed
		// is under 700.
		EXPECT_LT(P().myVelocity.y, 700.0f);
		// A second press inside the coyote time is no jump.
		Step(1, { { InputAction::Jump } });
		// Had the second press jumped again, the speed would be back at 1372.
		EXPECT_LT(P().myVelocity.y, 700.0f);
	}

	// Past the coyote time the player counts as airborne; speeds under 1 unit/s
	// truncate to a facing of 0.
	TEST_F(PlayerJump, InTheAirTheFacingFollowsTheSignOfTheHorizontalSpeed)
	{
		std::vector<std::string> someTower(30, "          ");
		someTower[0] = "    P     ";
		someTower.push_back("##########");
		// With 15 settle frames from the top of a 30-row tower, the player is well into its fall
		// and past the coyote time.
		Load(someTower, 15);
		for (const auto& [someSpeed, someFacing] : { std::pair{ -300.0f, -1 }, std::pair{ 300.0f, 1 }, std::pair{ -0.5f, 0 } })
		{
			P().myVelocity.x = someSpeed;
			Step(1);
			ASSERT_FALSE(IsStanding());
			EXPECT_EQ(P().myFacing, someFacing) << someSpeed;
		}
	}

	using PlayerDash = PlayerWorldTest;

	TEST_F(PlayerDash, ASecondDashIsRefusedUntil04SecondsAndDashesGoRightWithoutInput)
	{
		Load(NorvTest::FLAT_FLOOR);
		Step(1, { {}, { -1.0f, 0.0f } }); // facing left
		Step(5);
		AbilityFlags[Ability::DASH] = true;
		Step(1, { { InputAction::Dash } });
		ASSERT_TRUE(C().IsDashing());
		// A positive 2250 despite the left facing set just above.
		EXPECT_FLOAT_EQ(P().myVelocity.x, 2250.0f);
		// With the dash frame this is 18 frames, 0.3 s; the press below lands at 19 frames, about
		// 0.317 s.
		Step(17); // 0.3 s: the dash is over, the cooldown is not
		EXPECT_FALSE(C().IsDashing());
		Step(1, { { InputAction::Dash } });
		EXPECT_FALSE(C().IsDashing());
		// The next press comes 25 frames, about 0.417 s, after the first dash, past the 0.4 s
		// cooldown.
		Step(6);
		Step(1, { { InputAction::Dash } });
		EXPECT_TRUE(C().IsDashing());
	}

	TEST_F(PlayerDash, OneAirDashUntilThePlayerStandsAndDiagonalsAre45Degrees)
	{
		std::vector<std::string> someTower(30, "          ");
		someTower[0] = "    P     ";
		someTower.push_back("##########");
		Load(someTower, 30); // the first dash waits out the cooldown too
		AbilityFlags[Ability::DASH] = true;
		Step(1, { { InputAction::Dash, InputAction::Up, InputAction::Right } });
		ASSERT_TRUE(C().IsDashing());
		// 0.785375 is about a quarter of pi, so each axis gets about 2250 × 0.707 ≈ 1591.
		EXPECT_NEAR(P().myVelocity.x, 2250.0f * std::cos(0.785375f), 0.01f);
		EXPECT_NEAR(P().myVelocity.y, 2250.0f * std::sin(0.785375f), 0.01f);
		// Rising and moving in the air, the animation is the dash's; only death and hurt win over it.
		using PlayerAnims::PlayerAnimations;
		Animator& someAnimator = *P().GetAnimator();
		// SelectState is called directly to check its priority: dashing by default, hurt over
		// dashing, death over both.
		EXPECT_EQ(someAnimator.SelectState(), PlayerAnimations::DASHING);
		P().myIsHurt = true;
		EXPECT_EQ(someAnimator.SelectState(), PlayerAnimations::DAMAGED);
		P().myIsDead = true;
		EXPECT_EQ(someAnimator.SelectState(), PlayerAnimations::DEATH);
		// The flags are cleared so the stepping below runs as for a healthy player.
		P().myIsHurt = P().myIsDead = false;
		Step(40);
		ASSERT_FALSE(IsStanding());
		// Still airborne after the one air dash, a second press is refused.
		Step(1, { { InputAction::Dash } });
		EXPECT_FALSE(C().IsDashing());
		while (!IsStanding())
			Step(1);
		Step(2);
		Step(1, { { InputAction::Dash } });
		EXPECT_TRUE(C().IsDashing());
	}

	TEST_F(PlayerDash, SwitchingTheControllerOffEndsADash)
	{
		Load(NorvTest::FLAT_FLOOR);
		AbilityFlags[Ability::DASH] = true;
		Step(1, { { InputAction::Dash } });
		ASSERT_TRUE(C().IsDashing());
		C().SetActive(false);
		// SetActive(false) ends the dash at once, not at the next step.
		EXPECT_FALSE(C().IsDashing());
		Step(30);
		// Thirty frames on, no dash speed is left carrying the player.
		EXPECT_NEAR(P().myVelocity.x, 0.0f, 0.01f);
	}

	using PlayerWalls = PlayerWorldTest;

	// A shaft three tiles wide between two walls, the player at its bottom.
	std::vector<std::string> Shaft(int aHeight)
	{
		std::vector<std::string> someRows(static_cast<std::size_t>(aHeight), "#   #");
		// The player starts three rows above the floor row appended below, inside the three-tile
		// gap.
		someRows[static_cast<std::size_t>(aHeight - 3)] = "#  P#";
		someRows.push_back("#####");
		return someRows;
	}

	TEST_F(PlayerWalls, WithoutTheAbilityNoSlideAndNoWallJump)
	{
		std::vector<std::string> someTower = Shaft(30);
		someTower[2] = "#  P#";
		Load(someTower, 1);
		float someLowest = 0.0f;
		for (int someFrame = 0; someFrame < 50; ++someFrame)
		{
			// Every eighth frame presses Jump and the rest push Right into the wall.
			Step(1, { { someFrame % 8 == 0 ? InputAction::Jump : InputAction::Right } });
			someLowest = std::min(someLowest, P().myVelocity.y);
			EXPECT_FALSE(C().IsWallSliding());
		}
		// A vertical speed below -1000 shows a free fall no slide ever capped.
		EXPECT_LT(someLowest, -1000.0f);
	}

	TEST_F(PlayerWalls, WithTheAbilityTheSlideIsCappedAndAShaftIsClimbedByWallJumps)
	{
		std::vector<std::string> someTower = Shaft(30);
		someTower[2] = "#  P#";
		Load(someTower, 1);
		AbilityFlags[Ability::WALL_JUMP] = true;
		bool someWasSliding = false;
		for (int someFrame = 0; someFrame < 90 && !IsStanding(); ++someFrame)
		{
			Step(1, { { InputAction::Right } });
			if (C().IsWallSliding() && !someWasSliding)
			{
				// The first sliding frame already falls no faster than about 209 per second.
				EXPECT_GE(P().myVelocity.y, -209.01f);
			}
			someWasSliding = someWasSliding || C().IsWallSliding();
			// Once a slide has begun, the fall never passes 1000 per second.
			EXPECT_TRUE(!someWasSliding || P().myVelocity.y >= -1000.0f);
		}
		EXPECT_TRUE(someWasSliding);
		while (!IsStanding())
			Step(1, { { InputAction::Right } });

		// Jump, then press Jump twice every ten frames, always steering towards the
		// wall the last kick points to.
		const float someStart = P().myPosition.y;
		float someTop = someStart;
		for (int someFrame = 0; someFrame < 120; ++someFrame)
		{
			const InputAction someToward = P().myVelocity.x < 0.0f ? InputAction::Left : InputAction::Right;
			Step(1, { { someFrame % 10 < 2 ? InputAction::Jump : someToward, someToward } });
			someTop = std::max(someTop, P().myPosition.y);
		}
		// More than 1000 units of climb, ten tiles, which plain jumps in the shaft do not reach.
		EXPECT_GT(someTop - someStart, 1000.0f);
	}

	// A jump pressed shortly before the player reaches a wall is kept, as one pressed
	// shortly before landing is: held, it kicks the player off the wall on contact.
	TEST_F(PlayerWalls, AJumpPressedJustBeforeReachingAWallBecomesTheWallJump)
	{
		std::vector<std::string> someRoom(20, "#      #");
		someRoom[2] = "# P    #";
		someRoom.push_back("############");
		const FrameInput RIGHT{ { InputAction::Right } };
		Load(someRoom, 1);
		AbilityFlags[Ability::WALL_JUMP] = true;
		int someContact = 0;
		// Walks right until the right wall is touched, counting frames; the player must still be
		// airborne at that contact.
		for (; C().GetWallSide() == 0 && someContact < 120; ++someContact)
			Step(1, RIGHT);
		ASSERT_EQ(C().GetWallSide(), 1);
		ASSERT_GT(P().myAirTime, 0.0f) << someContact;

		constexpr int EARLY_FRAMES = 4; // 0.067 s
		SteppedWorld someWorld;
		someWorld.LoadAscii(someRoom, { { 'P', "Player" } });
		const Player& somePlayer = *someWorld.myState.GetFrameContext().player;
		// The extra frame matches the one settle frame Load took in the first world, so the Jump
		// press starts EARLY_FRAMES before contact.
		someWorld.Step(1 + someContact - EARLY_FRAMES, RIGHT);
		const FrameInput JUMP_RIGHT{ { InputAction::Jump, InputAction::Right } };
		// Jump and Right are held for up to five frames, stopping as soon as the wall kick turns
		// the horizontal speed negative.
		for (int someFrame = 0; someFrame <= EARLY_FRAMES && somePlayer.myVelocity.x >= 0.0f; ++someFrame)
			someWorld.Step(1, JUMP_RIGHT);
		EXPECT_LT(somePlayer.myVelocity.x, 0.0f) << "no kick off the wall";
		EXPECT_GT(somePlayer.myVelocity.y, 1000.0f);
	}

	using PlayerClimb = PlayerWorldTest;

	TEST_F(PlayerClimb, StaminaRunsOutThePlayerFallsAndIsFullAgainOnTheGround)
	{
		std::vector<std::string> someTower(40, "    #");
		someTower[37] = "  P #";
		someTower.push_back("#####");
		Load(someTower);
		AbilityFlags[Ability::CLIMB] = true;
		// Twenty frames of walking bring the player against the wall column.
		Step(20, { { InputAction::Right } });
		const float someStart = P().myPosition.y;
		Step(60, { { InputAction::Climb, InputAction::Up } });
		EXPECT_TRUE(C().IsClimbing());
		// One second of climbing gains about 425 and spends over a quarter of the stamina.
		EXPECT_NEAR(P().myPosition.y - someStart, 425.0f, 20.0f);
		EXPECT_LT(C().GetStamina(), 0.75f);
		EXPECT_FALSE(P().myUsesGravity);
		Step(180, { { InputAction::Climb, InputAction::Up } });
		EXPECT_LE(C().GetStamina(), 0.0f);
		// With stamina gone, gravity is back on and the player slides down.
		EXPECT_TRUE(P().myUsesGravity);
		EXPECT_LT(P().myVelocity.y, 0.0f);
		int someFrames = 0;
		while (!IsStanding() && someFrames++ < 600)
			Step(1, { { InputAction::Climb, InputAction::Up } });
		Step(1); // the landing frame's climb input still lifts the player once
		someFrames = 0;
		while (!IsStanding() && someFrames++ < 600)
			Step(1);
		Step(1);
		EXPECT_TRUE(IsStanding());
		// Standing refills the stamina to exactly 1.
		EXPECT_FLOAT_EQ(C().GetStamina(), 1.0f);
	}

	TEST_F(PlayerClimb, DyingOnTheWallLetsThePlayerFall)
	{
		std::vector<std::string> someTower(20, "    #");
		someTower[17] = "  P #";
		someTower.push_back("#####");
		Load(someTower);
		AbilityFlags[Ability::CLIMB] = true;
		Step(20, { { InputAction::Right } });
		Step(30, { { InputAction::Climb, InputAction::Up } });
		ASSERT_FALSE(P().myUsesGravity);
		const float someHeight = P().myPosition.y;
		P().Die();
		// Die ends the climb at once, and the held Climb input below does not grip the wall again.
		EXPECT_FALSE(C().IsClimbing());
		Step(20, { { InputAction::Climb, InputAction::Up } });
		EXPECT_LT(P().myPosition.y, someHeight - 100.0f);
	}

	// The same jump, dash and landing at three frame rates, each with one 0.1 s hitch.
	class FrameRateSweep : public PlayerWorldTest, public ::testing::WithParamInterface<float>
	{
	};

	TEST_P(FrameRateSweep, NoTunnellingAndNoVelocityBlowUp)
	{
		std::vector<std::string> someTower(25, "          ");
		someTower[0] = "  P       ";
		someTower.push_back("##########");
		Load(someTower, 0);
		AbilityFlags[Ability::DASH] = true;
		const float dt = GetParam();
		// 30, 60 and 144 steps make one simulated second for the three frame rates.
		const int someSecond = static_cast<int>(std::lround(1.0f / dt));
		float someLowest = 1e9f;
		float someFastest = 0.0f;
		const auto Watch = [&] {
			someLowest = std::min(someLowest, P().myPosition.y);
			someFastest = std::max(someFastest, P().myVelocity.Length());
			// A failing ASSERT here returns only from the lambda; gtest still marks the test
			// failed.
			ASSERT_TRUE(std::isfinite(P().myPosition.x) && std::isfinite(P().myPosition.y));
		};
		for (int someFrame = 0; someFrame < 3 * someSecond; ++someFrame)
		{
			// The fall from the top of the 25-row tower gets one 0.1 s step half a second in.
			Step(1, {}, someFrame == someSecond / 2 ? 0.1f : dt); // the hitch mid-fall
			Watch();
		}
		ASSERT_TRUE(IsStanding());
		for (int someFrame = 0; someFrame < someSecond; ++someFrame)
		{
			// Jump is held for the first third of a second, with the hitch on frame 5 during the
			// rise.
			Step(1, someFrame < someSecond / 3 ? FrameInput{ { InputAction::Jump } } : FrameInput{}, someFrame == 5 ? 0.1f : dt);
			Watch();
		}
		Step(1, { { InputAction::Dash, InputAction::Down, InputAction::Right } }, dt);
		for (int someFrame = 0; someFrame < someSecond; ++someFrame)
		{
			Step(1, {}, someFrame == 3 ? 0.1f : dt);
			Watch();
		}
		// Never below standing height means the 0.1 s steps did not carry the player through the
		// floor.
		EXPECT_GE(someLowest, FLOOR_TOP + HALF_HEIGHT - 0.01f);
		EXPECT_LE(someFastest, 10000.0f);
		EXPECT_TRUE(IsStanding());
	}

	// One suite per frame rate: 30, 60 and 144 Hz.
	INSTANTIATE_TEST_SUITE_P(PlayerController, FrameRateSweep, ::testing::Values(1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f));
}

