/*
 * Checks the breakable crystal entity. A hit clears the solid grid tiles it covers at once and
 * plays its break sound a single time, and the crystal is removed about a second later. This also
 * holds when it is hit before any update, and a crystal outside a level still breaks. The fixture
 * counts the solid tiles in the crystal's column to see what it blocks.
 */
#include "LevelWorld.h"

#include "Support/WavFile.h"

#include "world/entities/Destructibles.h"

#include "sound/Audio.h"
#include "sound/AudioOut.h"

namespace
{
	using NorvTest::LevelWorldTest;

	// 'C' places the crystal and 'P' the player in the tile rows.
	const std::map<char, std::string> LEGEND{ { 'C', "Destructible" }, { 'P', "Player" } };

	class DestructibleTest : public LevelWorldTest
	{
	protected:
		// The crystal at (500, 100) blocks tiles (5, 1) to (5, 3).
		int SolidColumnTiles()
		{
			int someCount = 0;
			// Checks tiles (5, 1) to (5, 3): a count of 3 means fully blocked and 0 means fully
			// cleared.
			for (int ty = 1; ty <= 3; ++ty)
				someCount += Grid().IsSolid(5, ty) ? 1 : 0;
			return someCount;
		}
	};

	TEST_F(DestructibleTest, TheSwordClearsItsTilesAtOnceAndItBreaksWithOneSoundAndDisappearsASecondLater)
	{
		Load({ "          ", "          ", "          ", "  P  C    ", "##########" }, LEGEND);
		Step(70);
		ASSERT_NE(Find<Destructibles>(), nullptr);
		EXPECT_EQ(SolidColumnTiles(), 3);
		EXPECT_EQ(Find<Destructibles>()->myPosition, (Norv::Vector2<float>{ 500.0f, 100.0f })); // it stays inside its tiles
		// A break sound of its own, to hear when it starts: each start takes a new channel.
		myWorld.Folder().Write("data/SFX/crystal_break.wav", NorvTest::MakeConstantWav(44100, 1000, 1000));
		Norv::Audio someBreakSound;
		someBreakSound.Init("SFX/crystal_break.wav", false);
		ASSERT_NE(someBreakSound.GetSampleId(), Norv::AudioOut::NO_SAMPLE);
		Find<Destructibles>()->myBreakSound = &someBreakSound;
		// Channel 0 means the sound has not started yet.
		EXPECT_EQ(someBreakSound.GetChannel(), 0u);

		// Moves the player within sword reach, so one attack hits the crystal.
		P().myPosition.x = 300.0f;
		Press(InputAction::Attack);
		ASSERT_TRUE(Find<Destructibles>()->myIsDestroyed);
		EXPECT_EQ(SolidColumnTiles(), 0);
		Step(1);
		const std::uint32_t someBreakChannel = someBreakSound.GetChannel();
		EXPECT_NE(someBreakChannel, 0u) << "no break sound";
		// Fifty-five frames after the break the crystal is still present, and the sound keeps the
		// same channel, so it never started again.
		Step(54);
		EXPECT_NE(Find<Destructibles>(), nullptr);
		EXPECT_EQ(SolidColumnTiles(), 0);
		EXPECT_EQ(someBreakSound.GetChannel(), someBreakChannel) << "the break sound started again";
		// By 65 frames after the break the crystal is gone.
		Step(10);
		EXPECT_EQ(Find<Destructibles>(), nullptr);
		EXPECT_EQ(SolidColumnTiles(), 0);
		someBreakSound.Stop(true);
	}

	TEST_F(DestructibleTest, AHitBeforeItsFirstUpdateStillClearsItsTiles)
	{
		// Loading builds and initialises the level; no entity has been updated yet.
		Load({ "     C    ", "##########" }, LEGEND);
		Destructibles& someCrystal = *Find<Destructibles>();
		ASSERT_TRUE(Grid().IsSolid(5, 1));
		// Damage arrives right after the load, before any Update, and must still clear the tiles
		// at once.
		someCrystal.TakeDamage({ 1.0f, {}, "", nullptr });
		EXPECT_FALSE(Grid().IsSolid(5, 1));
		EXPECT_FALSE(Grid().IsSolid(5, 3));
		Step(61);
		EXPECT_EQ(Find<Destructibles>(), nullptr);
	}

	TEST(Destructible, AHitOutsideAnyLevelBreaksItWithoutAGrid)
	{
		Destructibles someCrystal;
		// A default-constructed crystal with no level still breaks when damaged.
		someCrystal.TakeDamage({ 1.0f, {}, "", nullptr });
		EXPECT_TRUE(someCrystal.myIsDestroyed);
	}
}
