/*
 * Tests the game's window procedure and Game::Go, the program's whole start-to-exit path. The
 * window procedure must pin a window's tracking size to the screen and post WM_QUIT on destroy. Go
 * reads settings from the executable folder, starts the engine and loops until it is asked to
 * quit, then shuts the engine down and returns 0. It must return nonzero when an engine is already
 * running or the settings are malformed. Tests that run Go empty the message queue first, so that
 * leftovers from earlier tests cannot steer or end the loop.
 */
#include "Support/ExecutableFolder.h"
#include "Support/InjectedGamepads.h"
#include "Support/RunningEngine.h"
#include "Support/WorkingFolder.h"

#include "shell/Go.h"
#include "shell/InputMapper.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
	// The cooked folder comes from the build, so that shaders can be found. The 640 by 360 size is
	// checked in the engine's parameters after Go, and "All" debug features are checked not to
	// reach the engine.
	constexpr std::string_view SETTINGS = R"({
		"assets_path": { "engine": "engine", "game": "game", "cooked": ")" NORV_COOKED_DIR R"(" },
		"window_settings": { "title": "Norv test", "window_size": { "w": 640, "h": 360 } },
		"debug_features": ["All"]
	})";

	TEST(GameWindowCallback, HoldsTheWindowToTheScreenSize)
	{
		MINMAXINFO someInfo{};
		// A null window is enough: the answer is built from the message alone and 0 is returned as
		// handled.
		EXPECT_EQ(Game::WindowCallback(nullptr, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&someInfo)), 0);
		// Minimum and maximum tracking sizes both equal the primary screen, so the window can be
		// neither shrunk nor grown by dragging.
		const POINT someScreen{ GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
		EXPECT_EQ(someInfo.ptMinTrackSize.x, someScreen.x);
		EXPECT_EQ(someInfo.ptMinTrackSize.y, someScreen.y);
		EXPECT_EQ(someInfo.ptMaxTrackSize.x, someScreen.x);
		EXPECT_EQ(someInfo.ptMaxTrackSize.y, someScreen.y);
	}

	TEST(GameWindowCallback, DestroyPostsQuit)
	{
		// Emptied first, so the WM_QUIT peeked below is the one this call posted.
		NorvTest::DrainMessages();
		EXPECT_EQ(Game::WindowCallback(nullptr, WM_DESTROY, 0, 0), 0);
		MSG someMessage{};
		ASSERT_TRUE(PeekMessageW(&someMessage, nullptr, 0, 0, PM_REMOVE));
		EXPECT_EQ(someMessage.message, WM_QUIT);
	}

	class GoTest : public ::testing::Test
	{
	protected:
		NorvTest::ExecutableFolder myFolder;
		NorvTest::InjectedGamepads myPads;
	};

	TEST_F(GoTest, RunsUntilTheWindowIsAskedToCloseThenShutsDown)
	{
		myFolder.WriteSettings(SETTINGS);
		// The engine texture and the scenes folder that the settings' asset paths point into are
		// made to exist; their contents stay empty.
		myFolder.Write("engine/Textures/T_Default_c.dds", "");
		std::filesystem::create_directories(myFolder.Path() / "game/scenes");
		// A damaged icon is said; a missing cursor is not.
		const NorvTest::WorkingFolder someWorking;
		// An icon that is not an icon is read from the working folder, so Go's message must name
		// exactly this path.
		const std::filesystem::path someIcon = someWorking.Folder().Write("Source/Game/data/UI/game.ico", "not an icon");
		ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0); // so that the event below can be queued
		NorvTest::DrainMessages();
		SDL_Event someQuit{};
		someQuit.type = SDL_QUIT;
		// Queued before Go starts, so the loop's first poll sees the quit and the test ends after
		// one pass.
		SDL_PushEvent(&someQuit);
		testing::internal::CaptureStderr();
		// A normal close ends the program with 0.
		EXPECT_EQ(Game::Go(), 0);
		const std::string someErrors = testing::internal::GetCapturedStderr();
		EXPECT_NE(someErrors.find("The window icon \"" + someIcon.string() + "\" could not be read; the default one is kept\n"), std::string::npos) << someErrors;
		EXPECT_EQ(someErrors.find("cursor"), std::string::npos) << someErrors;
		// Shutdown leaves no engine instance behind.
		EXPECT_EQ(Norv::Engine::GetInstance(), nullptr);
		// The input actions outlive the loop, as the process ends with them.
		ASSERT_NE(InputMapper::GetInstance(), nullptr);
		// The debug features of the settings never reached the engine.
		EXPECT_EQ(Norv::GetEngineCreateParameters().myDebugFeatures, 32u);
		// The window size from the settings did reach the engine.
		EXPECT_EQ(Norv::GetEngineCreateParameters().myWindowSize, Norv::Vector2<unsigned int>(640, 360));
		// Whatever shutdown left in the queue is removed, so later tests start from an empty
		// queue.
		NorvTest::DrainMessages();
	}

	TEST_F(GoTest, AnEngineThatCannotStartEndsTheProgramWithAFailure)
	{
		myFolder.WriteSettings(SETTINGS);
		// With an engine already running, Go cannot start its own and must end with a failure
		// code.
		NorvTest::RunningEngine someAlreadyRunning;
		ASSERT_TRUE(someAlreadyRunning.IsStarted());
		EXPECT_NE(Game::Go(), 0);
	}

	TEST_F(GoTest, MalformedSettingsEndTheProgramWithOneLine)
	{
		// The settings are cut off mid-object; Go must say so in one line and leave no engine.
		myFolder.WriteSettings(R"({ "window_settings": )");
		testing::internal::CaptureStderr();
		EXPECT_NE(Game::Go(), 0);
		const std::string someErrors = testing::internal::GetCapturedStderr();
		EXPECT_EQ(std::count(someErrors.begin(), someErrors.end(), '\n'), 1) << someErrors;
		EXPECT_EQ(Norv::Engine::GetInstance(), nullptr);
	}
}
