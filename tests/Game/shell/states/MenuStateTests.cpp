/*
 * Drives the shell's menu states through their whole cycle of Init, keyed Update and Exit. The
 * fixture supplies the input and the frames. A key is tapped, the menu updates once and a frame
 * follows, and the StateTransition each update returns is checked. The quit screen, pause menu,
 * option menu and ability page are covered. The checks include the default selection, wrap-around,
 * where the selection indicators sit and how they fade in, mute remembering the volume, hovering
 * that selects only while the mouse moves, the window mode toggle, and hiding the showcase. The
 * audio volume is global, so the test that changes it restores it at the end.
 */
#include "Support/SceneFiles.h"
#include "Support/ShellFixture.h"

#include "media/AudioManager.h"
#include "shell/GameStates.h"
#include "shell/SceneManager.h"
#include "shell/states/OptionMenu.h"
#include "shell/states/PauseBookCase.h"
#include "shell/states/PauseMenu.h"
#include "shell/states/QuitScreen.h"
#include "shell/widgets/Slider.h"
#include "shell/widgets/TextButton.h"
#include "world/entities/BookShowcase.h"
#include "world/entities/Player.h"

namespace
{
	class MenuStateTest : public NorvTest::ShellTest
	{
	protected:
		// The font is written before any menu is built, because the labels read back below come
		// from it.
		MenuStateTest() { WriteMenuFont(); }

		// A tap quicker than a frame, as a slow frame rate or a tool gives it: the
		// key is already up again when the frame reads the input.
		int UpdateAfterKey(IStates& aMenu, WPARAM aKey)
		{
			TapKey(aKey);
			const int someCode = aMenu.Update(myInput, NorvTest::SHELL_FRAME_SECONDS);
			// The frame after the update ends this tap, so the next call starts from fresh input.
			Frame();
			return someCode;
		}

		// The cast is unchecked: it is only used on menus whose widgets are text buttons.
		static std::string LabelOf(const IInteractableUiElement& aWidget) { return static_cast<const TextButton&>(aWidget).GetLabel().GetText(); }
	};

	TEST_F(MenuStateTest, TheQuitScreenOpensOnNoAndQuitsOnlyFromYes)
	{
		// The quit screen opens on its second widget, "No", so Enter alone goes Back; only moving
		// up to "Yes" and confirming gives Quit.
		QuitScreen someQuit;
		someQuit.Init(myInput);
		ASSERT_EQ(someQuit.GetSelection().GetWidgets().size(), 2u);
		EXPECT_EQ(LabelOf(*someQuit.GetSelection().GetWidgets()[1]), "No");
		EXPECT_EQ(someQuit.GetSelection().mySelected, 1);
		EXPECT_EQ(UpdateAfterKey(someQuit, VK_RETURN), StateTransition::Back);

		someQuit.Exit();
		someQuit.Init(myInput);
		EXPECT_EQ(UpdateAfterKey(someQuit, VK_UP), StateTransition::Stay);
		EXPECT_EQ(someQuit.GetSelection().mySelected, 0);
		EXPECT_EQ(UpdateAfterKey(someQuit, VK_RETURN), StateTransition::Quit);
		someQuit.Exit();
		// Exit removes the widgets; Init builds them again.
		EXPECT_TRUE(someQuit.GetSelection().GetWidgets().empty());
	}

	TEST_F(MenuStateTest, UpAndDownWrapAndEscapeGoesBack)
	{
		PauseMenu somePause;
		somePause.Init(myInput);
		ASSERT_EQ(somePause.GetSelection().GetWidgets().size(), 3u);
		EXPECT_EQ(UpdateAfterKey(somePause, VK_UP), StateTransition::Stay);
		// With three widgets, Up from index 0 wraps to index 2, and Down from 2 wraps to 0.
		EXPECT_EQ(somePause.GetSelection().mySelected, 2) << "Up on the first selects the last";
		EXPECT_EQ(LabelOf(somePause.GetSelection().GetWidgets()[2].operator*()), "Main Menu");
		EXPECT_EQ(UpdateAfterKey(somePause, VK_DOWN), StateTransition::Stay);
		EXPECT_EQ(somePause.GetSelection().mySelected, 0) << "Down on the last selects the first";
		// Escape leaves the pause menu just as confirming "Resume" does below.
		EXPECT_EQ(UpdateAfterKey(somePause, VK_ESCAPE), StateTransition::Back);
		somePause.Exit();
		somePause.Init(myInput);
		// After Exit and Init the first widget is "Resume" again, and confirming it returns Back.
		EXPECT_EQ(LabelOf(*somePause.GetSelection().GetWidgets()[0]), "Resume");
		EXPECT_EQ(UpdateAfterKey(somePause, VK_RETURN), StateTransition::Back);
		somePause.Exit();
	}

	TEST_F(MenuStateTest, TheIndicatorsFrameTheSelectedWidget)
	{
		PauseMenu somePause;
		somePause.Init(myInput);
		Frame();
		// A quarter of a second is long enough for both indicators to fade fully in, as the 1.0
		// alphas show.
		somePause.Update(myInput, 0.25f);
		const IInteractableUiElement& someSelected = *somePause.GetSelection().GetWidgets()[0];
		const MenuIndicators& someIndicators = somePause.GetSelection().myIndicators;
		// The left indicator sits past the widget's left half-width, the right one past its right
		// half-width, both at the widget's height.
		EXPECT_LT(someIndicators.myLeft.myPosition.x, someSelected.GetPosition().x - someSelected.GetSize().x * 0.5f);
		EXPECT_GT(someIndicators.myRight.myPosition.x, someSelected.GetPosition().x + someSelected.GetSize().x * 0.5f);
		EXPECT_EQ(someIndicators.myLeft.myPosition.y, someSelected.GetPosition().y);
		// One alpha eased twice: the right flower is ahead of the left.
		EXPECT_FLOAT_EQ(someIndicators.myLeft.myColor.a, 1.0f);
		EXPECT_FLOAT_EQ(someIndicators.myRight.myColor.a, 1.0f);
		somePause.Exit();
		somePause.Init(myInput);
		Frame();
		somePause.Update(myInput, 0.1f);
		// After 0.1 s the left alpha is 0.4, and the right has been eased once more: 0.4 + 0.6 ×
		// 0.2 = 0.52, a fifth of the rest of the way to 1.
		EXPECT_FLOAT_EQ(somePause.GetSelection().myIndicators.myLeft.myColor.a, 0.4f);
		EXPECT_FLOAT_EQ(somePause.GetSelection().myIndicators.myRight.myColor.a, 0.4f + 0.6f * 0.2f);
		somePause.Exit();
	}

	TEST_F(MenuStateTest, MuteRemembersTheVolumeAndMuteAgainRestoresIt)
	{
		// The master volume and mute are set through static calls and are shared by every test, so
		// the test starts from a known 0.7, unmuted, and puts the volume back to 1 at the end.
		AudioManager::SetMasterVolume(0.7f);
		AudioManager::SetMuted(false);
		OptionMenu someOptions;
		someOptions.Init(myInput);
		ASSERT_NE(someOptions.GetSlider(), nullptr);
		EXPECT_FLOAT_EQ(someOptions.GetSlider()->GetValue(), 0.7f);
		ASSERT_EQ(someOptions.GetSelection().GetWidgets().size(), 4u);
		EXPECT_EQ(someOptions.GetSelection().mySelected, 0) << "the slider comes first";

		// Confirm on the slider changes nothing.
		EXPECT_EQ(UpdateAfterKey(someOptions, VK_RETURN), StateTransition::Stay);
		EXPECT_FLOAT_EQ(AudioManager::GetMasterVolume(), 0.7f);

		EXPECT_EQ(UpdateAfterKey(someOptions, VK_DOWN), StateTransition::Stay);
		// The second widget is Mute. Confirming it drops the slider to 0, shows the muted icon and
		// mutes the audio at once, and returns Stay, not a transition.
		EXPECT_EQ(UpdateAfterKey(someOptions, VK_RETURN), StateTransition::Stay) << "mute is handled by the menu";
		EXPECT_FLOAT_EQ(someOptions.GetSlider()->GetValue(), 0.0f);
		EXPECT_TRUE(someOptions.IsShowingMutedIcon());
		EXPECT_TRUE(AudioManager::IsMuted());
		// A plain update with the slider at 0 must keep the mute and the icon.
		someOptions.Update(myInput, NorvTest::SHELL_FRAME_SECONDS);
		EXPECT_TRUE(AudioManager::IsMuted());
		EXPECT_TRUE(someOptions.IsShowingMutedIcon());

		// Confirming Mute again puts the slider back to the remembered 0.7; the audio is unmuted
		// at 0.7 by the next update.
		EXPECT_EQ(UpdateAfterKey(someOptions, VK_RETURN), StateTransition::Stay);
		EXPECT_FLOAT_EQ(someOptions.GetSlider()->GetValue(), 0.7f);
		EXPECT_FALSE(someOptions.IsShowingMutedIcon());
		someOptions.Update(myInput, NorvTest::SHELL_FRAME_SECONDS);
		EXPECT_FALSE(AudioManager::IsMuted());
		EXPECT_FLOAT_EQ(AudioManager::GetMasterVolume(), 0.7f);

		// Left and Right step the slider, which the volume follows.
		EXPECT_EQ(UpdateAfterKey(someOptions, VK_UP), StateTransition::Stay);
		// Up returns to the slider, and Left steps it from 0.7 to 0.6; the volume follows only
		// once Update runs.
		UpdateAfterKey(someOptions, VK_LEFT);
		someOptions.Update(myInput, NorvTest::SHELL_FRAME_SECONDS);
		EXPECT_NEAR(AudioManager::GetMasterVolume(), 0.6f, 1e-6f);

		EXPECT_EQ(UpdateAfterKey(someOptions, VK_ESCAPE), StateTransition::Back);
		someOptions.Exit();
		// Exit releases the slider as well as the other widgets.
		EXPECT_EQ(someOptions.GetSlider(), nullptr);
		AudioManager::SetMasterVolume(1.0f);
	}

	// A key press parks the cursor at the centre, over "Mute": only a mouse that moves
	// may select by hovering, or Mute would take the selection back every frame.
	TEST_F(MenuStateTest, OnlyAMovingMouseSelectsTheWidgetUnderIt)
	{
		// The slider's own pictures, so that its knob does not cover the buttons below it.
		WriteImage("../Source/Game/data/UI/Volume_Bar.png", 400, 20, { 255, 255, 255, 255 });
		// The knob is kept to 40 by 40, so the point just right of Mute's centre is over Mute
		// alone.
		WriteImage("../Source/Game/data/UI/Icon_Bar.png", 40, 40, { 255, 255, 255, 255 });
		OptionMenu someOptions;
		someOptions.Init(myInput);
		ASSERT_EQ(someOptions.GetSelection().GetWidgets().size(), 4u);
		const Norv::Vector2<float> someMute = someOptions.GetSelection().GetWidgets()[1]->GetPosition();
		// The mouse moves onto Mute and two frames pass, so the movement is read and Mute, index
		// 1, is selected by hovering.
		MoveMouse(someMute.x + 1.0f, someMute.y);
		Frame();
		someOptions.Update(myInput, NorvTest::SHELL_FRAME_SECONDS);
		Frame();
		someOptions.Update(myInput, NorvTest::SHELL_FRAME_SECONDS);
		EXPECT_EQ(someOptions.GetSelection().mySelected, 1);

		// Down selects index 2 while the mouse rests over Mute; five frames of a still mouse must
		// not move the selection back.
		UpdateAfterKey(someOptions, VK_DOWN);
		ASSERT_EQ(someOptions.GetSelection().mySelected, 2);
		for (int someFrame = 0; someFrame < 5; ++someFrame)
		{
			Frame();
			someOptions.Update(myInput, NorvTest::SHELL_FRAME_SECONDS);
		}
		EXPECT_EQ(someOptions.GetSelection().mySelected, 2);
		someOptions.Exit();
	}

	TEST_F(MenuStateTest, ToggleWindowSwitchesFirstToThe1280By720Window)
	{
		OptionMenu someOptions;
		someOptions.Init(myInput);
		// The option menu opens borderless. The first toggle gives a 1280 by 720 outer window with
		// the overlapped style, and the second toggle gives back the popup style.
		EXPECT_TRUE(someOptions.IsBorderless());
		EXPECT_EQ(someOptions.HandleSelection(StateTransition::ToggleWindowMode), StateTransition::Stay);
		EXPECT_FALSE(someOptions.IsBorderless());
		RECT someOuter{};
		GetWindowRect(myEngine.Window(), &someOuter);
		EXPECT_EQ(someOuter.right - someOuter.left, 1280);
		EXPECT_EQ(someOuter.bottom - someOuter.top, 720);
		EXPECT_EQ(GetWindowLongPtrW(myEngine.Window(), GWL_STYLE), static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW | WS_VISIBLE));

		someOptions.HandleSelection(StateTransition::ToggleWindowMode);
		EXPECT_TRUE(someOptions.IsBorderless());
		EXPECT_EQ(GetWindowLongPtrW(myEngine.Window(), GWL_STYLE), static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
		// Transitions other than the toggle pass through HandleSelection unchanged.
		EXPECT_EQ(someOptions.HandleSelection(StateTransition::Credits), StateTransition::Credits);
		someOptions.Exit();
	}

	TEST_F(MenuStateTest, TheAbilityPageHidesTheShowcaseOnConfirmOrBack)
	{
		PauseBookCase somePage;
		somePage.Init(myInput);
		Frame();
		// With no key, the page stays open.
		EXPECT_EQ(somePage.Update(myInput, NorvTest::SHELL_FRAME_SECONDS), StateTransition::Stay);
		// Without a showcase to hide, the page still closes.
		EXPECT_EQ(UpdateAfterKey(somePage, VK_ESCAPE), StateTransition::Back);
		int someHidden = 0;
		// The hider is called once, on confirm, and the page still returns Back.
		somePage.SetShowcaseHider([&someHidden] { ++someHidden; });
		EXPECT_EQ(UpdateAfterKey(somePage, VK_RETURN), StateTransition::Back);
		EXPECT_EQ(someHidden, 1);
		somePage.Exit();
	}

	// A level of several showcases: the one showing, not the first, is hidden.
	TEST_F(MenuStateTest, TheGamesAbilityPageHidesThePlayedLevelsShowcase)
	{
		// In this text scene, P is the player, each S is a showcase and the row of # is the floor,
		// so the level holds two showcases.
		NorvTest::WriteAsciiScene(Folder(), "scenes/Showcase.nvs", { " P S S ", "#######" }, { { 'P', "Player" }, { 'S', "bookShowcase" } });
		SceneManager::GetInstance().SetCurrentScenePath("");
		GameStates someStates;
		someStates.myGameState.Init(myInput);
		someStates.myGameState.ChangeScene("scenes/Showcase.nvs");
		Frame();
		someStates.myGameState.Update(myInput, NorvTest::SHELL_FRAME_SECONDS);
		std::vector<BookShowcase*> someShowcases;
		for (const std::unique_ptr<Entity>& someEntity : someStates.myGameState.GetEntities())
			if (BookShowcase* someOne = dynamic_cast<BookShowcase*>(someEntity.get()))
				someShowcases.push_back(someOne);
		ASSERT_EQ(someShowcases.size(), 2u);
		// The second showcase is the one shown; showing it takes control from the player, as the
		// assert checks.
		BookShowcase* someShowcase = someShowcases.back();
		Player& somePlayer = *someStates.myGameState.GetFrameContext().player;
		someShowcase->Show(3);
		ASSERT_FALSE(somePlayer.GetController().IsActive());

		someStates.myPauseBookCase.Init(myInput);
		// Confirming the page hides the showcase that is showing and gives the player back both
		// movement and attack.
		EXPECT_EQ(UpdateAfterKey(someStates.myPauseBookCase, VK_RETURN), StateTransition::Back);
		EXPECT_FALSE(someShowcase->myIsShowing);
		EXPECT_TRUE(somePlayer.GetController().IsActive());
		EXPECT_TRUE(somePlayer.myCanAttack);
		someStates.myPauseBookCase.Exit();
		someStates.myGameState.Exit();
	}
}
