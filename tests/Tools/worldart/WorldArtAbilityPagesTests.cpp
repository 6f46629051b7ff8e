// The ability pages: each pickup of a level has its own showcase, which opens the
// page of that pickup's ability, every key and pad button a page names turns on
// the action that uses its ability, the page closes on exactly the keys and pad
// buttons it names for that, and a page the generator cannot letter stops it.
#include "WorldArtData.h"

#include "SceneSource.h"
#include "worldart/AbilityPages.h"

#include "Support/InjectedGamepads.h"
#include "Support/Messages.h"

#include "shell/InputMapper.h"
#include "shell/StateStack.h"
#include "shell/states/PauseBookCase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace
{
	const std::filesystem::path LEVEL_SOURCES = std::filesystem::path(NORV_SOURCE_DIR) / "tools/scenes/levels";

	// The action the player's controller reads for each ability.
	const std::map<std::string, InputAction> ACTION_OF_PICKUP{ { "WallJumpPickup", InputAction::Jump }, { "DashPickup", InputAction::Dash },
		{ "ClimbPickup", InputAction::Climb }, { "DashSlashPickup", InputAction::Dash } };
	// The action names a page may letter, mapped to the actions the mapper reports.
	const std::map<std::string, InputAction> ACTIONS{ { "Jump", InputAction::Jump }, { "Dash", InputAction::Dash }, { "Climb", InputAction::Climb } };
	// Keys lettered by name; single letters and digits are handled by KeyCode instead.
	const std::map<std::string, WPARAM> KEYS{ { "Space", VK_SPACE }, { "Shift", VK_SHIFT }, { "Ctrl", VK_CONTROL }, { "Enter", VK_RETURN }, { "Esc", VK_ESCAPE } };
	// Pad button names a page may letter, mapped to XInput button masks; the closing test presses
	// every one of them.
	const std::map<std::string, WORD> PAD_BUTTONS{ { "A", XINPUT_GAMEPAD_A }, { "B", XINPUT_GAMEPAD_B }, { "X", XINPUT_GAMEPAD_X }, { "Y", XINPUT_GAMEPAD_Y },
		{ "LB", XINPUT_GAMEPAD_LEFT_SHOULDER }, { "RB", XINPUT_GAMEPAD_RIGHT_SHOULDER }, { "Start", XINPUT_GAMEPAD_START } };

	// A key as the page letters it: a named key, or one letter or digit.
	WPARAM KeyCode(const std::string& aName)
	{
		// A named key is looked up first; otherwise one letter or digit is used as its own
		// character code, so "K" gives 'K', the Windows virtual-key code of that key. Anything
		// else gives 0, which the tests assert against.
		if (const auto someKey = KEYS.find(aName); someKey != KEYS.end())
			return someKey->second;
		return aName.size() == 1 && std::isalnum(static_cast<unsigned char>(aName[0])) ? static_cast<WPARAM>(aName[0]) : 0;
	}

	const NorvArt::AbilityPage* FindPage(const std::string& aDefinition)
	{
		// First page whose definition name matches; nullptr when none does.
		for (const NorvArt::AbilityPage& somePage : NorvArt::AbilityPages())
			if (somePage.Definition() == aDefinition)
				return &somePage;
		return nullptr;
	}

	NorvScenes::SceneSource ReadLevel(const std::filesystem::path& aPath)
	{
		std::ifstream someFile(aPath);
		std::stringstream someText;
		someText << someFile.rdbuf();
		std::vector<NorvScenes::SourceError> someErrors;
		NorvScenes::SceneSource someSource = NorvScenes::ParseSceneSource(someText.str(), someErrors);
		// Parse errors fail the test, but whatever was parsed is still returned so the checks
		// below run.
		EXPECT_TRUE(someErrors.empty()) << aPath;
		return someSource;
	}
}

TEST(AbilityPages, EachPickupOfALevelHasItsOwnShowcaseThatOpensThePageOfItsAbility)
{
	const std::vector<NorvTest::DefinitionFile> someDefinitions = NorvTest::ReadDefinitions();
	std::set<std::string> someUsedPages;
	int someLevels = 0;
	for (const auto& someEntry : std::filesystem::directory_iterator(LEVEL_SOURCES))
	{
		SCOPED_TRACE(someEntry.path().filename().string());
		// Multisets, so counts matter: two DashPickup objects with only one showcase whose page is
		// about DashPickup leave someShown one short and fail.
		std::multiset<std::string> somePickups, someShown;
		for (const NorvScenes::Placement& someObject : ReadLevel(someEntry.path()).objects)
		{
			if (ACTION_OF_PICKUP.contains(someObject.definition))
				somePickups.insert(someObject.definition);
			if (!someObject.definition.starts_with("BookShowcase"))
				continue;
			const NorvArt::AbilityPage* somePage = FindPage(someObject.definition);
			ASSERT_NE(somePage, nullptr) << someObject.definition << " is no ability page";
			// The page's pickup, not the showcase's name, is what gets compared with the level's
			// pickups.
			someShown.insert(somePage->ability.pickup);
			someUsedPages.insert(somePage->key);
		}
		++someLevels;
		EXPECT_EQ(someShown, somePickups) << "one showcase for each pickup of the level, showing that pickup's page";
	}
	// An empty or misplaced folder would otherwise pass with nothing checked.
	EXPECT_GE(someLevels, 5);
	EXPECT_EQ(someUsedPages.size(), NorvArt::AbilityPages().size()) << "every page is some level's";

	// The built data set: each page's definition shows its model (the play state holds
	// which pickup opens which).
	for (const NorvArt::AbilityPage& somePage : NorvArt::AbilityPages())
	{
		SCOPED_TRACE(somePage.key);
		// Matched by definition name: its entity is a showcase, its model path is the page's, and
		// that model file exists under the game data.
		const auto someDefinition = std::find_if(someDefinitions.begin(), someDefinitions.end(), [&](const auto& d) { return d.name == somePage.Definition(); });
		ASSERT_NE(someDefinition, someDefinitions.end());
		EXPECT_EQ(someDefinition->Value("entityId"), "bookShowcase");
		EXPECT_EQ(someDefinition->Value("Model").at("path"), somePage.Model().path);
		EXPECT_TRUE(std::filesystem::is_regular_file(NorvTest::GAME_DATA / somePage.Model().path));
	}
}

TEST(AbilityPages, EveryKeyAndPadButtonAPageNamesTurnsOnTheActionThatUsesItsAbility)
{
	NorvTest::InjectedGamepads somePads;
	NorvTest::TestWindow someWindow{ WS_POPUP | WS_VISIBLE, 400, 300 };
	InputMapper someInput{ someWindow.Handle() };
	// Two updates, the count after which a held input reads as down.
	const auto Frames = [&] {
		for (int i = 0; i < 2; ++i)
			someInput.Update(1.0f / 60.0f);
	};
	for (const NorvArt::AbilityPage& somePage : NorvArt::AbilityPages())
		{
			const NorvArt::AbilityHowTo& someAbility = somePage.ability;
			SCOPED_TRACE(someAbility.title);
			const NorvArt::AbilityControl& someControl = someAbility.control;
			// The lettered action must be known and must be the one the pickup's controller reads;
			// for example, a DashSlashPickup page must name Dash.
			ASSERT_TRUE(ACTIONS.contains(someControl.action)) << someControl.action;
			const InputAction someAction = ACTIONS.at(someControl.action);
			EXPECT_EQ(someAction, ACTION_OF_PICKUP.at(someAbility.pickup)) << "the action the controller reads for it";
			// A page with no keys or no pad buttons would pass the loops below vacuously.
			EXPECT_FALSE(someControl.keys.empty());
			EXPECT_FALSE(someControl.padButtons.empty());
			for (const std::string& someKey : someControl.keys)
			{
				const WPARAM someCode = KeyCode(someKey);
				ASSERT_NE(someCode, 0u) << "no key is lettered \"" << someKey << "\"";
				// Down then up, checked after each, so a key that maps elsewhere or sticks fails.
				someInput.GetKeyboardAndMouse().UpdateEvents(WM_KEYDOWN, someCode, 0);
				Frames();
				EXPECT_TRUE(someInput.IsDown(someAction)) << someKey;
				someInput.GetKeyboardAndMouse().UpdateEvents(WM_KEYUP, someCode, 0);
				Frames();
				EXPECT_FALSE(someInput.IsDown(someAction)) << someKey;
			}
			for (const std::string& someButton : someControl.padButtons)
			{
				ASSERT_TRUE(PAD_BUTTONS.contains(someButton)) << "no pad button is lettered \"" << someButton << "\"";
				XINPUT_GAMEPAD someReading{};
				someReading.wButtons = PAD_BUTTONS.at(someButton);
				// Slot 0 gets a reading with only this button; an empty reading releases it.
				somePads.Plug(0, someReading);
				Frames();
				EXPECT_TRUE(someInput.IsDown(someAction)) << someButton;
				somePads.Plug(0, {});
				Frames();
				EXPECT_FALSE(someInput.IsDown(someAction)) << someButton;
			}
		}
}

TEST(AbilityPages, APageThatCannotBeLetteredStopsTheGeneratorNamingWhy)
{
	// A copy, so the edits below leave the shared list untouched; the expected messages name this
	// page WallJump.
	NorvArt::AbilityPage somePage = NorvArt::AbilityPages().front();
	EXPECT_NO_THROW(NorvArt::PaintAbilitySheet(somePage, NORV_DISPLAY_FONT));
	EXPECT_THROW(NorvArt::PaintAbilitySheet(somePage, "no-such-font.ttf"), std::runtime_error);

	// A line wider than its page is refused, not cut off at the page's edge.
	somePage.ability.how.front() = "a sentence far too long for one line of a page";
	// Caught here so the message can be checked; reaching the next line without a throw is a
	// failure.
	try
	{
		NorvArt::PaintAbilitySheet(somePage, NORV_DISPLAY_FONT);
		ADD_FAILURE() << "an overlong line was lettered";
	}
	catch (const std::runtime_error& someError)
	{
		EXPECT_THAT(someError.what(), testing::HasSubstr("WallJump: \"a sentence far too long"));
	}
	somePage.ability.how.front() = "short";
	// Each key alone is letterable; together the four caps are too wide for one row.
	somePage.ability.control.keys = { "Space", "Shift", "Ctrl", "K" };
	EXPECT_THROW(NorvArt::PaintAbilitySheet(somePage, NORV_DISPLAY_FONT), std::runtime_error) << "a row of key caps too wide";

	// A pad button whose name cannot be drawn is refused, not left blank.
	somePage.ability.control.keys = { "K" };
	// Keys are cut back to one, so only the pad row can fail; "Start" is a known button name that
	// has no drawing.
	somePage.ability.control.padButtons = { "Start" };
	try
	{
		NorvArt::PaintAbilitySheet(somePage, NORV_DISPLAY_FONT);
		ADD_FAILURE() << "an undrawable pad button was lettered";
	}
	catch (const std::runtime_error& someError)
	{
		EXPECT_THAT(someError.what(), testing::HasSubstr("WallJump: no pad button is drawn as \"Start\""));
	}
}

// Pressing each key and pad button a player may try on an open page (the menus',
// the moves', every one a page names): the page closes exactly on those it names for that.
TEST(AbilityPages, ThePageClosesOnExactlyTheKeysAndPadButtonsItNamesForThat)
{
	NorvTest::InjectedGamepads somePads;
	NorvTest::TestWindow someWindow{ WS_POPUP | WS_VISIBLE, 400, 300 };
	InputMapper someInput{ someWindow.Handle() };
	// The open page under test; a StateTransition::Back from its Update counts as closing.
	PauseBookCase somePage;
	// Whether the page closes within the two frames after aPress; aRelease lets go again.
	const auto Closes = [&](const std::function<void()>& aPress, const std::function<void()>& aRelease) {
		aPress();
		bool someClosed = false;
		for (int i = 0; i < 2; ++i)
		{
			someInput.Update(1.0f / 60.0f);
			// Ored, so a Back on either of the two frames counts.
			someClosed = somePage.Update(someInput, 1.0f / 60.0f) == StateTransition::Back || someClosed;
		}
		// Released and run two more frames so the next press starts with every input up.
		aRelease();
		for (int i = 0; i < 2; ++i)
			someInput.Update(1.0f / 60.0f);
		return someClosed;
	};
	const NorvArt::PageClosing& someClosing = NorvArt::ClosingControls();
	const auto IsNamed = [](const std::vector<std::string>& aNames, const std::string& aName) { return std::find(aNames.begin(), aNames.end(), aName) != aNames.end(); };
	ASSERT_FALSE(someClosing.keys.empty());
	ASSERT_FALSE(someClosing.padButtons.empty());

	// Keys a player may try on a page: menu and movement keys, then every page's own and every
	// closing key; the set drops repeats.
	std::set<std::string> someKeys{ "Enter", "Esc", "Space", "K", "J", "Shift", "L", "Ctrl", "I", "W", "A", "S", "D" };
	for (const NorvArt::AbilityPage& somePage : NorvArt::AbilityPages())
		someKeys.insert(somePage.ability.control.keys.begin(), somePage.ability.control.keys.end());
	someKeys.insert(someClosing.keys.begin(), someClosing.keys.end());
	for (const std::string& someKey : someKeys)
	{
		const WPARAM someCode = KeyCode(someKey);
		ASSERT_NE(someCode, 0u) << "no key is lettered \"" << someKey << "\"";
		// Expected to close exactly when the key is a named closer, so both a missing and an extra
		// closer fail.
		EXPECT_EQ(Closes([&] { someInput.GetKeyboardAndMouse().UpdateEvents(WM_KEYDOWN, someCode, 0); },
					  [&] { someInput.GetKeyboardAndMouse().UpdateEvents(WM_KEYUP, someCode, 0); }),
			IsNamed(someClosing.keys, someKey))
			<< someKey;
	}
	// Every known pad button is pressed, expected to close only when the closing list names it.
	for (const auto& [someButton, someMask] : PAD_BUTTONS)
	{
		EXPECT_EQ(Closes(
					  [&, someMask = someMask] {
						  XINPUT_GAMEPAD someReading{};
						  someReading.wButtons = someMask;
						  somePads.Plug(0, someReading);
					  },
					  [&] { somePads.Plug(0, {}); }),
			IsNamed(someClosing.padButtons, someButton))
			<< someButton;
	}
	// A closing button missing from PAD_BUTTONS would never be pressed above, so it is checked to
	// be known.
	for (const std::string& someButton : someClosing.padButtons)
		EXPECT_TRUE(PAD_BUTTONS.contains(someButton)) << "no pad button is lettered \"" << someButton << "\"";
}
