// The world's models drawn by the model drawer and read back: each is drawn
// (not the placeholder's magenta, not one flat colour), the player stands
// upright under its entity's turn, the ability pages show their lettering the
// right way up, and a line-up of the cast can be saved as a
// picture (NORV_WORLDART_SCREENSHOT names the PNG file).
#include "WorldArtData.h"

#include "worldart/AbilityPages.h"

#include "Support/ImageEncoding.h"
#include "Support/ModelScene.h"
#include "model/ModelDrawer.h"
#include "settings/settings.h"
#include "shell/StateStack.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <set>

namespace
{
	// Every scene measured by Measure must be this size, because Measure scans exactly WIDTH x
	// HEIGHT pixels.
	constexpr unsigned WIDTH = 320;
	constexpr unsigned HEIGHT = 240;
	constexpr unsigned SHOT_WIDTH = 960;
	constexpr unsigned SHOT_HEIGHT = 540;
	// The player's entity turns its model by these Euler angles (degrees) when it faces right.
	const Norv::Vector3<float> PLAYER_TURN{ 90.0f, 65.0f, -180.0f };
	// This scales the flower platform in the line-up, and in the single-model test, where it also
	// multiplies the camera distance and the centring offset.
	constexpr float FLOWER_SCALE = 28.0f;
	// The view of an ability page: about as many pixels as model units, as in a 1280 x 720 window.
	constexpr unsigned PAGE_WIDTH = 640;
	constexpr unsigned PAGE_HEIGHT = 480;
	// The view is 720 units wide. Its half height comes to 360 * 480 / 640 = 270 units.
	constexpr float PAGE_VIEW_HALF_WIDTH = 360.0f; // model units (the book is 660 wide)

	// isAnimated chooses between an animated and a static model instance. turn is in Euler degrees
	// and scale is uniform. place is used only by the line-up. An empty clip draws the model
	// unposed, and time is the moment of the clip that is shown.
	struct Piece
	{
		std::string path;
		bool isAnimated;
		Norv::Vector3<float> turn{ 0, 0, 0 };
		float scale = 1.0f;
		Norv::Vector3<float> place{ 0, 0, 0 }; // in the line-up
		std::string clip = {};                   // the line-up's pose
		float time = 0.0f;
	};

	// The tests rely on the order here: front() is the player and at(5) is the flower platform.
	const std::vector<Piece> PIECES{
		{ "models/Characters/Player/SK_Player.fbx", true, PLAYER_TURN, 1, { -700, -200, 0 }, "models/Characters/Player/Animations/A_Player_Running.fbx", 0.2f },
		{ "models/Enemies/Hedgehog/SK_Hedgehog.fbx", true, { 0, 180, 0 }, 1, { -540, -225, 0 } },
		{ "models/Enemies/HedgehogBoss/SK_HedgehogBoss.fbx", true, { 0, 180, 0 }, 1, { -300, -160, 0 }, "models/Enemies/HedgehogBoss/Animations/A_HedgehogBoss_Walk.fbx", 0.1f },
		{ "models/Enemies/Wasp/SK_Wasp.fbx", true, { 0, 90, 0 }, 1, { -80, -120, 0 }, "models/Enemies/Wasp/Animations/A_Wasp_Attack.fbx", 0.3f },
		{ "models/Enemies/Mushroom/SK_Mushroom.fbx", true, { 0, -60, 0 }, 1, { 60, -225, 0 } },
		{ "models/Interactables/FlowerPlatform/SK_FlowerPlatform.fbx", true, { 15, 0, 0 }, FLOWER_SCALE, { 260, -150, 0 } },
		{ "models/Props/Forest/SM_Prop_Forest_Tree.fbx", false, { 0, 0, 0 }, 0.6f, { 520, -300, 100 } },
		{ "models/Props/SadForest/SM_Prop_SadForest_Willow.fbx", false, { 0, 0, 0 }, 0.7f, { 740, -300, 100 } },
		{ "models/Tiles/Forest/SM_Tile_Forest_Grass.fbx", false, { 10, 20, 0 }, 1, { -700, 250, 0 } },
		{ "models/Tiles/Cave/SM_Tile_Cave_Ledge.fbx", false, { 10, 20, 0 }, 1, { -590, 250, 0 } },
		{ "models/Tiles/SadForest/SM_Tile_SadForest_Grass.fbx", false, { 10, 20, 0 }, 1, { -480, 250, 0 } },
		{ "models/Interactables/Door/SM_Door_Wood.fbx", false, { 0, 15, 0 }, 1, { -330, 250, 0 } },
		{ "models/Interactables/Lever/SM_Lever.fbx", false, { 0, 0, 20 }, 1, { -200, 230, 0 } },
		{ "models/Interactables/Gate/SM_Gate.fbx", false, { 0, 15, 0 }, 0.8f, { -90, 250, 0 } },
		{ "models/Interactables/Spikes/SM_Spikes.fbx", false, { 15, 0, 0 }, 1, { 30, 230, 0 } },
		{ "models/Interactables/Campfire/SM_Campfire.fbx", false, { 15, 0, 0 }, 1, { 150, 190, 0 } },
		{ "models/Pickups/SM_Pickup_Dash.fbx", false, { 0, 0, 0 }, 1, { 260, 250, 0 } },
		{ "models/Pickups/SM_Pickup_DashSlash.fbx", false, { 0, 0, 0 }, 1, { 350, 250, 0 } },
		{ "models/Interactables/Destructibles/SK_Crate.fbx", true, { 10, 25, 0 }, 1, { 480, 250, 0 } },
		{ "models/Interactables/Destructibles/SK_Crystal.fbx", true, { 0, 20, 0 }, 1, { 620, 250, 0 } },
		{ "models/Props/Cave/SM_Prop_Cave_Crystals.fbx", false, { 0, 0, 0 }, 1, { 760, 200, 0 } },
	};

	// Builds a uniform scale, the Euler turn and a translation to aAt, multiplied in that order.
	// Placement ignores aPiece.place, so the caller chooses where the piece goes.
	Norv::Matrix4x4 Placement(const Piece& aPiece, const Norv::Vector3<float>& aAt)
	{
		Norv::Matrix4x4 someRotation;
		Norv::Matrix4x4::SetRotationFromEuler(someRotation, aPiece.turn);
		return Norv::Matrix4x4::CreateScale({ aPiece.scale, aPiece.scale, aPiece.scale }) * someRotation * Norv::Matrix4x4::CreateTranslation(aAt);
	}

	// The drawing set-up reading the generated data set.
	class WorldArtDraw : public ::testing::Test
	{
	protected:
		void UseDataSet(NorvTest::ModelScene& aScene)
		{
			// Writes settings that point the engine, game and cooked folders at the build's data
			// set, and then loads them under the name "Game".
			aScene.SetUp().Folder().WriteSettings(R"({ "assets_path": { "engine": ")" + NorvTest::ENGINE_ASSETS.string() + R"(", "game": ")"
				+ NorvTest::GAME_DATA.string() + R"(", "cooked": ")" + NORV_COOKED_DIR + R"(" }, "window_settings": { "title": "T" } })");
			ASSERT_TRUE(Norv::LoadSettings("Game"));
		}

		// An animated piece with a clip is posed first: the player is set to the piece's time, it
		// computes a pose, and the pose is copied into the instance before drawing. A failed
		// ASSERT returns from Draw only, so nothing is drawn for that piece.
		void Draw(NorvTest::FactoryScope& aFactory, NorvTest::ModelScene& aScene, const Piece& aPiece, const Norv::Vector3<float>& aAt)
		{
			Norv::ModelDrawer& someDrawer = *aScene.SetUp().Graphics().GetModelDrawer();
			if (aPiece.isAnimated)
			{
				Norv::AnimatedModelInstance someInstance = aFactory->GetAnimatedModelInstance(aPiece.path);
				ASSERT_NE(someInstance.GetModel(), nullptr) << aPiece.path;
				someInstance.SetTransform(Placement(aPiece, aAt));
				if (!aPiece.clip.empty())
				{
					Norv::AnimationPlayer somePlayer = aFactory->GetAnimationPlayer(aPiece.clip, someInstance.GetModel());
					somePlayer.SetTime(aPiece.time);
					somePlayer.UpdatePose();
					someInstance.UpdatePose(somePlayer.GetPose());
				}
				someDrawer.DrawAnimated(someInstance);
			}
			else
			{
				Norv::ModelInstance someInstance = aFactory->GetModelInstance(aPiece.path);
				ASSERT_NE(someInstance.GetModel(), nullptr) << aPiece.path;
				someInstance.SetTransform(Placement(aPiece, aAt));
				someDrawer.Draw(someInstance);
			}
		}
	};

	struct Coverage
	{
		// The min fields start at 1 << 30 and the max fields at -1, so the first counted pixel
		// sets all four bounds.
		int count = 0, magenta = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
		std::set<int> colours;
		double topRed = 0, bottomRed = 0;
	};

	// A pixel whose three channels are all zero counts as background; every other pixel counts as
	// drawn. Each colour is cut to 16 levels per channel and packed into 12 bits. For example,
	// (255, 128, 0) becomes (15<<8)|(8<<4)|0 = 3968.
	Coverage Measure(NorvTest::ModelScene& aScene)
	{
		const std::vector<std::uint8_t> someBytes = aScene.SetUp().ReadBackBuffer();
		Coverage c;
		for (unsigned y = 0; y < HEIGHT; ++y)
			for (unsigned x = 0; x < WIDTH; ++x)
			{
				const auto p = aScene.SetUp().PixelAt(someBytes, x, y);
				if (p[0] + p[1] + p[2] == 0)
					continue;
				++c.count;
				// Magenta means both the first and third channels are above 200 and the middle one
				// is below 60.
				c.magenta += p[0] > 200 && p[1] < 60 && p[2] > 200;
				c.colours.insert((p[0] / 16) << 8 | (p[1] / 16) << 4 | (p[2] / 16));
				c.minX = std::min<int>(c.minX, static_cast<int>(x));
				c.maxX = std::max<int>(c.maxX, static_cast<int>(x));
				c.minY = std::min<int>(c.minY, static_cast<int>(y));
				c.maxY = std::max<int>(c.maxY, static_cast<int>(y));
			}
		return c;
	}
}

TEST_F(WorldArtDraw, EachModelIsDrawnInItsOwnColours)
{
	NorvTest::ModelScene someScene({ WIDTH, HEIGHT });
	ASSERT_TRUE(someScene.SetUp().IsGraphicsReady());
	UseDataSet(someScene);
	NorvTest::FactoryScope someFactory;
	for (const Piece& somePiece : PIECES)
	{
		SCOPED_TRACE(somePiece.path);
		const std::shared_ptr<Norv::Model> someModel = someFactory->GetModel(somePiece.path);
		ASSERT_NE(someModel, nullptr);
		const NorvTest::ModelBox someBox(*someModel);
		// The camera distance is three times the scaled bounding radius, and the model is moved by
		// its scaled box centre so that the centre sits at the origin, whatever the model's own
		// origin is.
		someScene.BeginFrame({ 0, 0, 0 }, someBox.Radius() * somePiece.scale * 3.0f);
		Draw(someFactory, someScene, somePiece, -someBox.Center() * somePiece.scale);
		const Coverage c = Measure(someScene);
		// The model must cover more than 800 of the 76800 pixels. Magenta must be under 2% of the
		// drawn pixels, and at least six 12-bit colour buckets must appear.
		EXPECT_GT(c.count, 800) << "drawn";
		EXPECT_LT(c.magenta, c.count / 50) << "no placeholder texture";
		EXPECT_GE(c.colours.size(), 6u) << "lit and coloured, not one flat colour";
	}
}

TEST_F(WorldArtDraw, ThePlayerStandsUprightUnderItsEntitysTurn)
{
	NorvTest::ModelScene someScene({ WIDTH, HEIGHT });
	ASSERT_TRUE(someScene.SetUp().IsGraphicsReady());
	UseDataSet(someScene);
	NorvTest::FactoryScope someFactory;
	// A fixed distance of 300 is used instead of the radius rule, so the bounds below are in the
	// same pixels as the clip test's.
	someScene.BeginFrame({ 0, 0, 0 }, 300.0f);
	Draw(someFactory, someScene, PIECES.front(), { 0, 0, 0 });
	const Coverage c = Measure(someScene);
	ASSERT_GT(c.count, 800);
	// The height must exceed 1.3 times the width. For example, a figure 40 pixels wide must be
	// more than 52 pixels tall.
	EXPECT_GT(c.maxY - c.minY, (c.maxX - c.minX) * 1.3) << "taller than wide";
	// Centred on its collider: as far above the screen centre as below.
	EXPECT_NEAR((c.minY + c.maxY) * 0.5, HEIGHT * 0.5, HEIGHT * 0.08);
}

TEST_F(WorldArtDraw, ClipsPoseTheModelsThroughTheAnimationPlayer)
{
	NorvTest::ModelScene someScene({ WIDTH, HEIGHT });
	ASSERT_TRUE(someScene.SetUp().IsGraphicsReady());
	UseDataSet(someScene);
	NorvTest::FactoryScope someFactory;
	Norv::ModelDrawer& someDrawer = *someScene.SetUp().Graphics().GetModelDrawer();
	// The silhouette of aPiece posed by aClip at aTime, seen from aDistance.
	const auto Posed = [&](const Piece& aPiece, const std::string& aClip, float aTime, float aDistance) {
		Norv::AnimatedModelInstance someInstance = someFactory->GetAnimatedModelInstance(aPiece.path);
		EXPECT_NE(someInstance.GetModel(), nullptr);
		Norv::AnimationPlayer somePlayer = someFactory->GetAnimationPlayer(aClip, someInstance.GetModel());
		EXPECT_NE(somePlayer.GetAnimation(), nullptr) << aClip;
		somePlayer.SetTime(aTime);
		somePlayer.UpdatePose();
		someInstance.UpdatePose(somePlayer.GetPose());
		someInstance.SetTransform(Placement(aPiece, { 0, 0, 0 }));
		someScene.BeginFrame({ 0, 0, 0 }, aDistance);
		someDrawer.DrawAnimated(someInstance);
		return Measure(someScene);
	};
	const Piece& somePlayer = PIECES.front();
	const Coverage someIdle = Posed(somePlayer, "models/Characters/Player/Animations/A_Player_Idle.fbx", 0.0f, 300.0f);
	const Coverage someDead = Posed(somePlayer, "models/Characters/Player/Animations/A_Player_Death.fbx", 2.0f, 300.0f);
	EXPECT_GT(someIdle.maxY - someIdle.minY, someIdle.maxX - someIdle.minX) << "standing";
	// Screen y grows downward. The dead pose must be less than 70% of the idle height, and its
	// lowest row may sit at most 240 / 20 = 12 pixels above the idle pose's lowest row.
	EXPECT_LT(someDead.maxY - someDead.minY, (someIdle.maxY - someIdle.minY) * 0.7) << "fallen over";
	EXPECT_GT(someDead.maxY, someIdle.maxY - HEIGHT / 20) << "lying on the ground it stood on";

	const Piece& someFlower = PIECES.at(5);
	// The flower is seen from 700 units instead of 300. Both clips are sampled at time 0, and the
	// bud must be less than 70% as wide as the open flower.
	const Coverage someBud = Posed(someFlower, "models/Interactables/FlowerPlatform/Animations/A_FlowerPlatform_Sleeping.fbx", 0.0f, 700.0f);
	const Coverage someOpen = Posed(someFlower, "models/Interactables/FlowerPlatform/Animations/A_FlowerPlatform_Open.fbx", 0.0f, 700.0f);
	EXPECT_LT(someBud.maxX - someBud.minX, (someOpen.maxX - someOpen.minX) * 0.7) << "petals close into a bud";
}

TEST_F(WorldArtDraw, EachAbilityPageShowsItsTitleFlowerAndLetteringToTheInterfaceCamera)
{
	NorvTest::ModelScene someScene({ PAGE_WIDTH, PAGE_HEIGHT });
	ASSERT_TRUE(someScene.SetUp().IsGraphicsReady());
	UseDataSet(someScene);
	NorvTest::FactoryScope someFactory;
	for (const NorvArt::AbilityPage& someBook : NorvArt::AbilityPages())
	{
		SCOPED_TRACE(someBook.key);
		someScene.BeginFrame({ 0, 0, 0 }, 1000.0f);
		// As the play state shows the page: under the interface camera, orthographic and
		// straight on from in front (-z), the page's model unturned at the camera's axis.
		Norv::Camera someCamera;
		// With the constants above, this gives a half height of 360 * 480 / 640 = 270 model units.
		const float someHalfHeight = PAGE_VIEW_HALF_WIDTH * PAGE_HEIGHT / PAGE_WIDTH;
		someCamera.SetOrthographicProjection(-PAGE_VIEW_HALF_WIDTH, PAGE_VIEW_HALF_WIDTH, -someHalfHeight, someHalfHeight, StateStack::INTERFACE_NEAR_PLANE, StateStack::INTERFACE_FAR_PLANE);
		someCamera.SetTransform(Norv::Matrix4x4::CreateTranslation({ 0.0f, 0.0f, StateStack::INTERFACE_CAMERA_Z }));
		someScene.Stack().SetCamera(someCamera);
		someScene.Stack().UpdateGpuStates(false);
		// Only the path and isAnimated are given, so the page model is drawn unturned, at scale 1
		// and at the origin.
		Draw(someFactory, someScene, { someBook.Model().path, false }, { 0, 0, 0 });

		const std::vector<std::uint8_t> someBytes = someScene.SetUp().ReadBackBuffer();
		// Per page: its paper, and what stands out from it in colour (the flower: pink, the
		// leaves: green, the titles: red) or in shade (the lettering: a dark brown, not the
		// cover's red), and where the red lies: the titles head their pages.
		struct Page
		{
			// redTop starts at PAGE_HEIGHT, below every row, so a page with no red pixel keeps
			// that value and fails the top-quarter check.
			int paper = 0, pink = 0, green = 0, red = 0, ink = 0, redTop = PAGE_HEIGHT;
		};
		std::array<Page, 2> somePages; // left, right
		for (unsigned y = 0; y < PAGE_HEIGHT; ++y)
			for (unsigned x = 0; x < PAGE_WIDTH; ++x)
			{
				const auto p = someScene.SetUp().PixelAt(someBytes, x, y);
				const int r = p[0], g = p[1], b = p[2];
				// Columns 0 to 319 belong to the left page and columns 320 to 639 to the right
				// page.
				Page& somePage = somePages[x < PAGE_WIDTH / 2 ? 0 : 1];
				// The tests run in order, so each pixel counts in the first class it matches only.
				// For example, (220, 200, 160) is paper because 200 > 187, 160 < 200 and 160 >
				// 140. For (90, 70, 50), every test above ink fails, and it counts as ink because
				// 70 > 58.5 and 50 < 70.
				if (r > 150 && g > r * 0.85 && b < g && b > g * 0.7)
					++somePage.paper;
				else if (r > g + 40 && b > g + 8)
					++somePage.pink;
				else if (r > 170 && g < r * 0.62 && b < r * 0.62)
				{
					++somePage.red;
					somePage.redTop = std::min(somePage.redTop, static_cast<int>(y));
				}
				else if (g > r + 20 && g > b + 20)
					++somePage.green;
				else if (r > 20 && r < 140 && g > r * 0.65 && b < g)
					++somePage.ink;
			}
		// Each page has 640 * 480 / 2 = 153600 pixels. The thresholds below are therefore 51200
		// for paper, 3072 and 1536 for ink, 1920 for pink, and 384 for the small amounts.
		const int somePageArea = static_cast<int>(PAGE_WIDTH * PAGE_HEIGHT / 2);
		for (size_t i = 0; i < 2; ++i)
			EXPECT_GT(somePages[i].paper, somePageArea / 3) << "the page's paper fills the view";
		EXPECT_GT(somePages[1].ink, somePageArea / 50) << "how to use it, keys and buttons, on the right page";
		EXPECT_GT(somePages[0].ink, somePageArea / 100) << "how to close the book, keys and buttons, on the left page";
		EXPECT_GT(somePages[0].pink, somePageArea / 80) << "the pressed flower on the left page";
		EXPECT_LT(somePages[1].pink, somePageArea / 400) << "no flower on the right page";
		EXPECT_GT(somePages[0].green, somePageArea / 400) << "its stem and leaves";
		EXPECT_GT(somePages[0].red, somePageArea / 400) << "the title on the left page";
		// In the top quarter of the view, not upside down at the page's foot.
		EXPECT_LT(somePages[0].redTop, static_cast<int>(PAGE_HEIGHT / 4)) << "the title heads the left page";
	}
}

TEST_F(WorldArtDraw, TheLineUpCanBeSavedAsAPicture)
{
	const char* someShot = std::getenv("NORV_WORLDART_SCREENSHOT");
	// Without the environment variable the test is skipped, so ordinary runs write no file.
	if (!someShot)
		GTEST_SKIP() << "NORV_WORLDART_SCREENSHOT names no file";
	NorvTest::ModelScene someScene({ SHOT_WIDTH, SHOT_HEIGHT });
	ASSERT_TRUE(someScene.SetUp().IsGraphicsReady());
	UseDataSet(someScene);
	NorvTest::FactoryScope someFactory;
	// The whole cast is drawn in one frame, each piece at its place, from 1400 units away.
	someScene.BeginFrame({ 30, 20, 0 }, 1400.0f);
	for (const Piece& somePiece : PIECES)
		Draw(someFactory, someScene, somePiece, somePiece.place);
	const std::vector<std::uint8_t> someBytes = someScene.SetUp().ReadBackBuffer();
	std::vector<std::uint8_t> someRgba(someBytes.size());
	// The back buffer's bytes are treated as B, G, R, A and reordered into R, G, B with alpha
	// forced to 255, as the PNG encoder is given RGBA. The i + 3 < size bound stops before a
	// partial group of four bytes.
	for (std::size_t i = 0; i + 3 < someBytes.size(); i += 4)
		someRgba[i] = someBytes[i + 2], someRgba[i + 1] = someBytes[i + 1], someRgba[i + 2] = someBytes[i], someRgba[i + 3] = 255;
	std::ofstream(someShot, std::ios::binary) << NorvTest::EncodePng(SHOT_WIDTH, SHOT_HEIGHT, someRgba);
}
