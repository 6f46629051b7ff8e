/*
 * Exercises the shell's Button, TextButton and Slider widgets with mouse input fed frame by frame
 * through Step. The pictures are written at 2560 by 1440 scale, so sizes are checked in the 1280
 * by 720 render layout. Buttons activate on a release over them: they report Pressed for one
 * frame, then Hovered. Sizes and slider values ease over engine frames rather than jump. Slider
 * values and steps stop at 0 and 1, and widgets re-lay themselves out from the engine's render
 * size on OnResize, keeping their size when the window is minimised.
 */
#include "Support/ShellFixture.h"

#include "shell/widgets/Button.h"
#include "shell/widgets/Slider.h"
#include "shell/widgets/TextButton.h"

#include <cmath>

namespace
{
	class WidgetTest : public NorvTest::ShellTest
	{
	protected:
		WidgetTest()
		{
			// 256 x 64 at 2560 x 1440 is 128 x 32 at the 1280 x 720 render size.
			WriteImage("../Source/Game/data/UI/Button.png", 256, 64, { 255, 255, 255, 255 });
			WriteImage("../Source/Game/data/UI/Volume_Bar.png", 400, 20, { 255, 255, 255, 255 });
			WriteImage("../Source/Game/data/UI/Icon_Bar.png", 40, 40, { 255, 255, 255, 255 });
			WriteMenuFont();
		}

		// A frame of input, then the widget's update.
		void Step(IInteractableUiElement& aWidget)
		{
			Frame();
			aWidget.Update(NorvTest::SHELL_FRAME_SECONDS);
		}

		// The shared button activates on release and uses the menu font at size 30; each test sets
		// its picture and position.
		Button myButton{ ActivationMode::OnRelease, "../Source/Game/data/UI/Melon_Pop.ttf", 30 };
	};

	TEST_F(WidgetTest, AClickThatStartsOutsideAButtonAndEndsOverItActivatesIt)
	{
		myButton.Setup("../Source/Game/data/UI/Button.png", { 640.0f, 360.0f });
		ASSERT_EQ(myButton.GetSize(), Norv::Vector2<float>(128.0f, 32.0f));

		MoveMouse(100.0f, 100.0f);
		// The press starts at (100, 100), well away from the button, and is held for three frames,
		// leaving the button Idle.
		MouseButton(true);
		for (int someFrame = 0; someFrame < 3; ++someFrame)
			Step(myButton);
		EXPECT_EQ(myButton.GetState(), WidgetState::Idle);

		// The button is 128 wide and centred at 640, so 640 + 63 is one pixel inside its right
		// half-width of 64.
		MoveMouse(640.0f + 63.0f, 360.0f); // just inside the right edge
		Step(myButton);
		EXPECT_EQ(myButton.GetState(), WidgetState::Hovered) << "held over it: not yet activated";
		MouseButton(false);
		// Releasing over the button activates it, even though the press began outside it.
		Step(myButton);
		EXPECT_EQ(myButton.GetState(), WidgetState::Pressed);
		EXPECT_EQ(myButton.GetPicture().myColor, Button::PRESSED_COLOR);
		Step(myButton);
		EXPECT_EQ(myButton.GetState(), WidgetState::Hovered) << "a release counts for one frame";
	}

	TEST_F(WidgetTest, ASelectedButtonAwayFromTheMouseIsHoveredNotPressed)
	{
		myButton.Setup("../Source/Game/data/UI/Button.png", { 640.0f, 360.0f });
		// A selected button away from the mouse is drawn as hovered, and a press and release
		// elsewhere does not press it.
		myButton.SetSelected(true);
		MoveMouse(10.0f, 10.0f);
		MouseButton(true);
		Step(myButton);
		Step(myButton);
		MouseButton(false);
		Step(myButton);
		EXPECT_EQ(myButton.GetState(), WidgetState::Hovered);
		EXPECT_EQ(myButton.GetPicture().myColor, Button::HOVERED_COLOR);
	}

	TEST_F(WidgetTest, TextButtonsAreActivatedByAReleaseOverTheirLabel)
	{
		TextButton someButton(ActivationMode::OnRelease, "../Source/Game/data/UI/Melon_Pop.ttf", 48);
		someButton.Setup("Options", { 800.0f, 360.0f });
		const Norv::Vector2<float> someSize = someButton.GetSize();
		ASSERT_GT(someSize.x, 20.0f) << "the font did not load";
		MoveMouse(800.0f, 360.0f);
		MouseButton(true);
		Step(someButton);
		Step(someButton);
		EXPECT_EQ(someButton.GetState(), WidgetState::Hovered);
		MouseButton(false);
		Step(someButton);
		EXPECT_EQ(someButton.GetState(), WidgetState::Pressed);

		// Released beside the label: nothing.
		MoveMouse(800.0f + someSize.x, 360.0f);
		MouseButton(true);
		Step(someButton);
		Step(someButton);
		MouseButton(false);
		Step(someButton);
		EXPECT_EQ(someButton.GetState(), WidgetState::Idle);
	}

	TEST_F(WidgetTest, AButtonHeldDownEasesToNineTenthsOfItsSizeAndBack)
	{
		myButton.Setup("../Source/Game/data/UI/Button.png", { 640.0f, 360.0f });
		MoveMouse(640.0f, 360.0f);
		MouseButton(true);
		// Each step advances the engine by 16 ms before the widget's update, which is the 0.016 s
		// used in the easing below.
		const auto EngineStep = [&] {
			EngineFrame(16);
			Step(myButton);
			return myButton.GetSize();
		};
		EngineStep();
		const float someBefore = myButton.GetSize().x / 128.0f;
		const float someKeep = std::exp(-Button::SCALE_RATE * 0.016f);
		// The size eases exponentially towards nine tenths of full size. With keep =
		// exp(-SCALE_RATE × 0.016), the new scale is before × keep + 0.9 × (1 - keep).
		EXPECT_NEAR(EngineStep().x, 128.0f * (someBefore * someKeep + 0.9f * (1.0f - someKeep)), 0.01f);
		for (int someFrame = 0; someFrame < 30; ++someFrame)
			EngineStep();
		// After 31 frames the button is 0.9 × 128 = 115.2 wide and 0.9 × 32 = 28.8 high.
		EXPECT_NEAR(myButton.GetSize().x, 0.9f * 128.0f, 0.01f);
		EXPECT_NEAR(myButton.GetSize().y, 0.9f * 32.0f, 0.01f);

		MouseButton(false);
		// Released, the button eases back to its full 128 within 30 frames.
		for (int someFrame = 0; someFrame < 30; ++someFrame)
			EngineStep();
		EXPECT_NEAR(myButton.GetSize().x, 128.0f, 0.01f);
	}

	TEST_F(WidgetTest, AHoveredTextButtonGrowsBy15PercentInAboutAFifthOfASecondAndShrinksBack)
	{
		TextButton someButton(ActivationMode::OnRelease, "../Source/Game/data/UI/Melon_Pop.ttf", 48);
		someButton.Setup("Options", { 800.0f, 360.0f });
		const float someRest = someButton.GetSize().x;
		ASSERT_GT(someRest, 20.0f) << "the font did not load";
		MoveMouse(800.0f, 360.0f);
		Step(someButton); // hovered from here on
		// After eight updates the label is between 5% and 12% larger, still growing; after sixteen
		// it rests at 15% larger, within half a percent.
		for (int someFrame = 0; someFrame < 7; ++someFrame)
			Step(someButton);
		EXPECT_GT(someButton.GetSize().x, someRest * 1.05f);
		EXPECT_LT(someButton.GetSize().x, someRest * 1.12f) << "still growing after 0.11 s";
		for (int someFrame = 0; someFrame < 8; ++someFrame)
			Step(someButton);
		EXPECT_NEAR(someButton.GetSize().x, someRest * 1.15f, someRest * 0.005f);

		// Two rest widths to the right is off the label, so it shrinks back to rest size.
		MoveMouse(800.0f + 2.0f * someRest, 360.0f);
		for (int someFrame = 0; someFrame < 16; ++someFrame)
			Step(someButton);
		EXPECT_NEAR(someButton.GetSize().x, someRest, someRest * 0.005f);
	}

	TEST_F(WidgetTest, DraggingTheKnobPastEitherEndStopsAtZeroOrOne)
	{
		Slider someSlider;
		someSlider.Setup("../Source/Game/data/UI/Volume_Bar.png", "../Source/Game/data/UI/Icon_Bar.png", { 640.0f, 360.0f });
		someSlider.SetValue(0.5f);
		// The bar is 400 x 0.5 = 200 pixels wide: its ends are at 540 and 740.
		ASSERT_FLOAT_EQ(someSlider.GetSize().x, 200.0f);
		ASSERT_FLOAT_EQ(someSlider.GetKnob().myPosition.x, 640.0f);

		// The press starts over the knob and is held for two steps before dragging begins.
		MoveMouse(640.0f, 360.0f);
		Step(someSlider);
		MouseButton(true);
		Step(someSlider);
		Step(someSlider);
		ASSERT_TRUE(someSlider.IsDragging());
		// The mouse goes far past the bar's right end at 740, yet the value only eases towards it.
		MoveMouse(2000.0f, 360.0f);
		Step(someSlider);
		EngineFrame();
		Step(someSlider);
		// Eased towards the mouse, not jumped.
		EXPECT_GT(someSlider.GetValue(), 0.55f);
		EXPECT_LT(someSlider.GetValue(), 0.95f);
		for (int someFrame = 0; someFrame < 60; ++someFrame)
		{
			EngineFrame();
			Step(someSlider);
		}
		// However far past the end the mouse goes, the value stops at 1, and it stops at 0 on the
		// left.
		EXPECT_LE(someSlider.GetValue(), 1.0f);
		EXPECT_GT(someSlider.GetValue(), 0.99f);
		MoveMouse(-500.0f, 360.0f);
		for (int someFrame = 0; someFrame < 60; ++someFrame)
		{
			EngineFrame();
			Step(someSlider);
		}
		EXPECT_GE(someSlider.GetValue(), 0.0f);
		EXPECT_LT(someSlider.GetValue(), 0.01f);
		// The knob never passes the bar's left end at 540.
		EXPECT_GE(someSlider.GetKnob().myPosition.x, 540.0f);

		MouseButton(false);
		Step(someSlider);
		EXPECT_FALSE(someSlider.IsDragging());
	}

	TEST_F(WidgetTest, SliderStepsStopAtTheEnds)
	{
		Slider someSlider;
		someSlider.Setup("../Source/Game/data/UI/Volume_Bar.png", "../Source/Game/data/UI/Icon_Bar.png", { 640.0f, 360.0f });
		// 0.95 plus one step stops at 1 with the knob at the right end, 740; 0.05 minus one step
		// stops at 0 at 540; SetValue(7) is clamped to 1.
		someSlider.SetValue(0.95f);
		someSlider.Increase();
		EXPECT_FLOAT_EQ(someSlider.GetValue(), 1.0f);
		EXPECT_FLOAT_EQ(someSlider.GetKnob().myPosition.x, 740.0f);
		someSlider.SetValue(0.05f);
		someSlider.Decrease();
		EXPECT_FLOAT_EQ(someSlider.GetValue(), 0.0f);
		EXPECT_FLOAT_EQ(someSlider.GetKnob().myPosition.x, 540.0f);
		someSlider.SetValue(7.0f);
		EXPECT_FLOAT_EQ(someSlider.GetValue(), 1.0f);
	}

	TEST_F(WidgetTest, ResizingFollowsTheRenderSizeAndSkipsAMinimisedWindow)
	{
		myButton.Setup("../Source/Game/data/UI/Button.png", { 640.0f, 360.0f });
		// An OnResize call while the render size is unchanged leaves the 128 by 32 size as it was.
		myButton.OnResize();
		EXPECT_EQ(myButton.GetSize(), Norv::Vector2<float>(128.0f, 32.0f)) << "an unchanged size changes nothing";
		// The bar is 200 x 10 at (640, 360), the knob 20 x 20 a quarter along it.
		Slider someSlider;
		someSlider.Setup("../Source/Game/data/UI/Volume_Bar.png", "../Source/Game/data/UI/Icon_Bar.png", { 640.0f, 360.0f });
		someSlider.SetValue(0.25f);
		someSlider.OnResize();
		ASSERT_EQ(someSlider.GetSize(), Norv::Vector2<float>(200.0f, 10.0f));

		// The outer window is set to 2560 by 1440, so the render size is smaller and the expected
		// values below come from the render size actually read.
		SetWindowPos(myEngine.Window(), nullptr, 0, 0, 2560, 1440, SWP_NOMOVE);
		NorvTest::PumpMessages();
		myEngine.Get().EndFrame(); // applies the pending resize
		// The outer size is given: the client is a frame smaller.
		const Norv::Vector2<float> someSize(myEngine.Get().GetRenderSize());
		ASSERT_GT(someSize.x, 2000.0f);
		// Width and height scale separately, each against the 1280 by 720 layout.
		const Norv::Vector2<float> someRatio{ someSize.x / 1280.0f, someSize.y / 720.0f };
		myButton.OnResize();
		EXPECT_FLOAT_EQ(myButton.GetSize().x, 128.0f * someRatio.x);
		EXPECT_FLOAT_EQ(myButton.GetSize().y, 32.0f * someRatio.y);
		EXPECT_FLOAT_EQ(myButton.GetPosition().x, someSize.x * 0.5f);
		EXPECT_FLOAT_EQ(myButton.GetPosition().y, someSize.y * 0.5f);
		// The label's scale is 0.5 times the horizontal ratio.
		EXPECT_FLOAT_EQ(myButton.GetLabel().GetScale(), 0.5f * someRatio.x);
		const Norv::Vector2<float> someResized = myButton.GetSize();

		// The slider's bar and knob follow the same layout, the knob still a quarter along.
		someSlider.OnResize();
		EXPECT_FLOAT_EQ(someSlider.GetSize().x, 200.0f * someRatio.x);
		EXPECT_FLOAT_EQ(someSlider.GetSize().y, 10.0f * someRatio.y);
		EXPECT_FLOAT_EQ(someSlider.GetBar().myPosition.x, someSize.x * 0.5f);
		EXPECT_FLOAT_EQ(someSlider.GetBar().myPosition.y, someSize.y * 0.5f);
		EXPECT_FLOAT_EQ(someSlider.GetKnob().mySize.x * someSlider.GetKnob().mySizeScale.x, 20.0f * someRatio.x);
		EXPECT_FLOAT_EQ(someSlider.GetKnob().mySize.y * someSlider.GetKnob().mySizeScale.y, 20.0f * someRatio.y);
		// A quarter along a 200-wide bar centred at the middle is 100 - 50, so 50 pixels left of
		// centre, times the horizontal ratio.
		EXPECT_NEAR(someSlider.GetKnob().myPosition.x, someSize.x * 0.5f - 50.0f * someRatio.x, 0.01f);
		EXPECT_FLOAT_EQ(someSlider.GetKnob().myPosition.y, someSize.y * 0.5f);
		EXPECT_FLOAT_EQ(someSlider.GetValue(), 0.25f);

		// Minimising the window, then calling EndFrame and OnResize, must leave the button at its
		// last size, with no NaN.
		ShowWindow(myEngine.Window(), SW_MINIMIZE);
		NorvTest::PumpMessages();
		myEngine.Get().EndFrame();
		myButton.OnResize();
		EXPECT_FALSE(std::isnan(myButton.GetSize().x));
		EXPECT_EQ(myButton.GetSize(), someResized);
	}
}
