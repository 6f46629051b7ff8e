// The ability pages: an open book seen from its front (+z), drawn over the level
// straight on, its two pages lettered with what the ability is called, how the
// keyboard and the pad use it and how the book is closed.
#include "AbilityPages.h"

#include "ModelFiles.h"
#include "PadLetters.h"

#include "Lettering.h"
#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace NorvArt
{
	namespace
	{
		// The book in model units: the cover behind both pages, each page leaning its outer
		// edge a little toward the viewer, so the two take different shades; the picture on a
		// page leans with it, just proud of its face (the page's box would hide it otherwise).
		constexpr double PAGE_TILT = 6.0, PAGE_FACE = 3.0, SHEET_LIFT = 0.5;
		constexpr double PAGE_CENTRE_X = 160.0, PAGE_HALF_WIDTH = 155.0, PAGE_HALF_HEIGHT = 215.0;

		// The picture over both pages, in texels: the left page's half, then the right's.
		constexpr int SHEET_WIDTH = 1024, SHEET_HEIGHT = 704, PAGE_TEXELS = SHEET_WIDTH / 2;
		constexpr float MARGIN_TEXELS = 36.0f;
		constexpr float LINE_WIDTH_TEXELS = PAGE_TEXELS - 2 * MARGIN_TEXELS;
		constexpr int TITLE_TEXELS = 68, TEXT_TEXELS = 38, HEADING_TEXELS = 42, CAP_TEXT_TEXELS = 40;
		constexpr float TITLE_Y = 80.0f;
		constexpr float CAP_HALF_HEIGHT = 34.0f, CAP_PADDING = 20.0f, CAP_GAP = 14.0f;
		// Pad buttons: a face button's letter fills its disc; a shoulder button's name is a little smaller.
		constexpr float PAD_HALF_HEIGHT = 38.0f, FACE_LETTER_TEXELS = 40.0f, SHOULDER_LETTER_TEXELS = 34.0f;
		constexpr float PAD_STROKE_TEXELS = 8.0f, PAD_OUTLINE_TEXELS = 2.5f;
		// The how-to block on the right page from its top: the sentence's lines, then each device's heading and row.
		constexpr float HOW_TOP = 110.0f, LINE_STEP = 46.0f, KEYBOARD_HEADING = 150.0f, KEYBOARD_ROW = 228.0f, PAD_HEADING = 340.0f, PAD_ROW = 418.0f;
		// The left page under the title: the pressed flower, then how the book is closed.
		constexpr float FLOWER_HEAD_Y = 215.0f, FLOWER_RADIUS = 75.0f, STEM_TOP = 250.0f, STEM_FOOT = 430.0f;
		constexpr float CLOSING_HEADING = 480.0f, CLOSING_KEYS_ROW = 546.0f, CLOSING_PAD_ROW = 632.0f;

		// Deeper than the interface pictures' colours: the level's fog pales the page as it
		// does every model, and the lettering must stay dark on the paper.
		namespace Colours = NorvMedia::Palette;
		constexpr std::uint32_t PAPER_RGB = 0xF3E6C8, COVER_RGB = 0x6E2E2A;
		const NorvMedia::Rgba PAPER = NorvMedia::Hex(PAPER_RGB);
		const NorvMedia::Rgba INK = NorvMedia::Hex(0x1E120A);
		const NorvMedia::Rgba HEADING = NorvMedia::Hex(0x4A1E0E);
		const NorvMedia::Rgba TITLE = NorvMedia::Hex(0xB02A22);
		const NorvMedia::Rgba CAP_FACE = NorvMedia::Hex(0xFFF8E8);
		const NorvMedia::Rgba CAP_SHADOW = NorvMedia::Hex(0x000000, 0.25f);
		const NorvMedia::TextStyle TITLE_STYLE = { TITLE, INK, 3.0f, NorvMedia::Hex(0x000000, 0.25f), 3.0f };
		const NorvMedia::TextStyle HEADING_STYLE = { HEADING, {}, 0.0f, NorvMedia::Hex(0x000000, 0.15f), 2.0f };
		const NorvMedia::TextStyle TEXT_STYLE = { INK };

		std::string Joined(const std::vector<std::string>& aNames, const std::string& aSeparator)
		{
			std::string someText;
			for (size_t i = 0; i < aNames.size(); ++i)
				someText += (i ? aSeparator : "") + aNames[i];
			return someText;
		}

		// "Space or K", "hold Ctrl or I".
		std::string KeysLine(const std::vector<std::string>& aNames, bool anIsHeld)
		{
			return (anIsHeld ? "hold " : "") + Joined(aNames, " or ");
		}

		NorvArt::PadLetterStyle PadLetters(const std::string& aName)
		{
			return { aName.size() == 1 ? FACE_LETTER_TEXELS : SHOULDER_LETTER_TEXELS, PAD_STROKE_TEXELS, PAD_OUTLINE_TEXELS, Colours::CREAM, INK };
		}

		// ---------------------------------------------------------------- the lettering

		class PageLettering
		{
		public:
			PageLettering(NorvMedia::Canvas& aCanvas, NorvMedia::Lettering& aFont, const std::string& aPage) : myCanvas(aCanvas), myFont(aFont), myPage(aPage) {}

			// One line centred on (cx, y); the generator fails rather than let it run off the page.
			void Line(const std::string& aText, int aSize, float cx, float y, const NorvMedia::TextStyle& aStyle)
			{
				Fit(aText, myFont.Measure(aText, aSize));
				myFont.Paint(myCanvas, aText, aSize, cx, y, aStyle);
			}

			// "hold [Ctrl] or [I]": keys as key caps, pad buttons in their colours.
			void Row(const std::vector<std::string>& someNames, bool anIsHeld, bool anIsPad, float cx, float y)
			{
				struct Piece
				{
					std::string text;
					bool isButton;
					float width;
				};
				std::vector<Piece> somePieces;
				if (anIsHeld)
					somePieces.push_back({ "hold", false, myFont.Measure("hold", TEXT_TEXELS) });
				for (size_t i = 0; i < someNames.size(); ++i)
				{
					if (i > 0)
						somePieces.push_back({ "or", false, myFont.Measure("or", TEXT_TEXELS) });
					somePieces.push_back({ someNames[i], true, anIsPad ? PadButtonWidth(someNames[i]) : std::max(2 * CAP_HALF_HEIGHT, myFont.Measure(someNames[i], CAP_TEXT_TEXELS) + 2 * CAP_PADDING) });
				}
				float someWidth = CAP_GAP * static_cast<float>(somePieces.size() - 1);
				for (const Piece& p : somePieces)
					someWidth += p.width;
				Fit(KeysLine(someNames, anIsHeld), someWidth);
				float x = cx - someWidth * 0.5f;
				for (const Piece& p : somePieces)
				{
					const float someCentre = x + p.width * 0.5f;
					if (!p.isButton)
						myFont.Paint(myCanvas, p.text, TEXT_TEXELS, someCentre, y, TEXT_STYLE);
					else if (anIsPad)
						PadButton(p.text, someCentre, y, p.width);
					else
						KeyCap(p.text, someCentre, y, p.width);
					x += p.width + CAP_GAP;
				}
			}

		private:
			void Fit(const std::string& aText, float aWidth) const
			{
				if (aWidth > LINE_WIDTH_TEXELS)
					throw std::runtime_error("the ability page " + myPage + ": \"" + aText + "\" is wider than its page");
			}

			void KeyCap(const std::string& aName, float cx, float cy, float aWidth)
			{
				const float someHalf = aWidth * 0.5f;
				myCanvas.FillBox(cx + 2.0f, cy + 5.0f, someHalf, CAP_HALF_HEIGHT, 12.0f, CAP_SHADOW, 3.0f);
				myCanvas.FillBox(cx, cy, someHalf, CAP_HALF_HEIGHT, 12.0f, INK);
				myCanvas.FillBox(cx, cy - 2.0f, someHalf - 4.0f, CAP_HALF_HEIGHT - 6.0f, 9.0f, CAP_FACE);
				myFont.Paint(myCanvas, aName, CAP_TEXT_TEXELS, cx, cy - 2.0f, TEXT_STYLE);
			}

			// A face button is a disc; a shoulder button a bar about its name.
			float PadButtonWidth(const std::string& aName) const
			{
				if (!IsPadName(aName))
					throw std::runtime_error("the ability page " + myPage + ": no pad button is drawn as \"" + aName + "\"");
				return aName.size() == 1 ? 2 * PAD_HALF_HEIGHT : PadNameWidth(aName, PadLetters(aName)) + 2 * CAP_PADDING;
			}

			// The face buttons round in the pad's colours, the shoulder buttons as dark bars,
			// their names in plain strokes.
			void PadButton(const std::string& aName, float cx, float cy, float aWidth)
			{
				const NorvMedia::Rgba someColour = aName == "A" ? NorvMedia::Hex(0x2F7A2A) : aName == "B" ? TITLE : aName == "X" ? NorvMedia::Hex(0x2A5A9A)
					: aName == "Y" ? NorvMedia::Hex(0xC89A10) : Colours::DARK_BARK;
				const float someRound = aName.size() == 1 ? PAD_HALF_HEIGHT : 16.0f;
				myCanvas.FillBox(cx + 2.0f, cy + 5.0f, aWidth * 0.5f, PAD_HALF_HEIGHT, someRound, CAP_SHADOW, 3.0f);
				myCanvas.FillBox(cx, cy, aWidth * 0.5f, PAD_HALF_HEIGHT, someRound, INK);
				myCanvas.FillBox(cx, cy, aWidth * 0.5f - 4.0f, PAD_HALF_HEIGHT - 4.0f, someRound - 4.0f, someColour);
				PaintPadName(myCanvas, aName, cx, cy, PadLetters(aName));
			}

			NorvMedia::Canvas& myCanvas;
			NorvMedia::Lettering& myFont;
			std::string myPage;
		};

		// A pressed flower under the title: five petals about a heart on a stem with two leaves.
		void PressedFlower(NorvMedia::Canvas& aCanvas, float cx)
		{
			const float someLeafLength = 0.8f * FLOWER_RADIUS, someLeafWidth = 0.3f * FLOWER_RADIUS;
			aCanvas.FillCapsule(cx, STEM_TOP, cx, STEM_FOOT, 5.0f, Colours::DARK_LEAF);
			aCanvas.FillLeaf(cx, STEM_FOOT - 40.0f, cx - someLeafLength, STEM_FOOT - 65.0f, someLeafWidth, Colours::LEAF);
			aCanvas.FillLeaf(cx, STEM_FOOT - 100.0f, cx + someLeafLength, STEM_FOOT - 122.0f, someLeafWidth, Colours::LEAF);
			aCanvas.FillFlower(cx, FLOWER_HEAD_Y, FLOWER_RADIUS, 0.0f, NorvMedia::Hex(0xE8708F), Colours::SUN_YELLOW);
		}

		void HowTo(PageLettering& aLetters, const AbilityHowTo& anAbility, float cx)
		{
			float y = HOW_TOP;
			for (const std::string& someLine : anAbility.how)
			{
				aLetters.Line(someLine, TEXT_TEXELS, cx, y, TEXT_STYLE);
				y += LINE_STEP;
			}
			const AbilityControl& someControl = anAbility.control;
			aLetters.Line("Keyboard", HEADING_TEXELS, cx, HOW_TOP + KEYBOARD_HEADING, HEADING_STYLE);
			aLetters.Row(someControl.keys, someControl.isHeld, false, cx, HOW_TOP + KEYBOARD_ROW);
			aLetters.Line("Pad", HEADING_TEXELS, cx, HOW_TOP + PAD_HEADING, HEADING_STYLE);
			aLetters.Row(someControl.padButtons, someControl.isHeld, true, cx, HOW_TOP + PAD_ROW);
		}

		// What closes the book: its keys, then its pad buttons.
		void Closing(PageLettering& aLetters, float cx)
		{
			const PageClosing& someClosing = ClosingControls();
			aLetters.Line("Close the book", HEADING_TEXELS, cx, CLOSING_HEADING, HEADING_STYLE);
			aLetters.Row(someClosing.keys, false, false, cx, CLOSING_KEYS_ROW);
			aLetters.Row(someClosing.padButtons, false, true, cx, CLOSING_PAD_ROW);
		}

		// Paper with a thin ruled frame a little inside each page's edge.
		NorvMedia::Canvas Paper()
		{
			NorvMedia::Canvas someCanvas(SHEET_WIDTH, SHEET_HEIGHT, PAPER);
			someCanvas.Grain(0.03f, 24.0f, 5);
			for (int somePage = 0; somePage < 2; ++somePage)
			{
				const float cx = PAGE_TEXELS * (somePage + 0.5f), cy = SHEET_HEIGHT * 0.5f;
				const float someHalfWidth = PAGE_TEXELS * 0.5f - 18.0f, someHalfHeight = SHEET_HEIGHT * 0.5f - 18.0f;
				someCanvas.Fill(cx - someHalfWidth - 2, cy - someHalfHeight - 2, cx + someHalfWidth + 2, cy + someHalfHeight + 2, 1.0f,
					[&](float x, float y) { return std::fabs(NorvMedia::BoxDistance(x, y, cx, cy, someHalfWidth, someHalfHeight, 14.0f)) - 1.5f; },
					[](float, float) { return NorvMedia::Rgba{ HEADING.r, HEADING.g, HEADING.b, 0.45f }; });
			}
			return someCanvas;
		}

		Image ToImage(const NorvMedia::Canvas& aCanvas)
		{
			const std::vector<std::uint8_t> someBytes = aCanvas.ToRgba8();
			Image someImage(static_cast<std::uint32_t>(aCanvas.Width()), static_cast<std::uint32_t>(aCanvas.Height()));
			for (std::uint32_t y = 0; y < someImage.Height(); ++y)
				for (std::uint32_t x = 0; x < someImage.Width(); ++x)
				{
					const std::uint8_t* p = &someBytes[(static_cast<size_t>(y) * someImage.Width() + x) * 4];
					someImage.Set(x, y, { p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f });
				}
			return someImage;
		}

		// ---------------------------------------------------------------- the book

		// The cover and the two pages on it.
		void Book(MeshBuilder& b, Palette& p)
		{
			const int cover = p.Add(Hex(COVER_RGB)), paper = p.Add(Hex(PAPER_RGB));
			b.SetSwatch(cover);
			b.Box({ 0, 0, -9 }, { 330, 230, 5 });
			b.SetSwatch(paper);
			for (int side : { -1, 1 })
			{
				b.SetPlacement({ 0, 0, 0 }, { 0, -side * PAGE_TILT, 0 });
				b.Box({ side * PAGE_CENTRE_X, 0, 0 }, { PAGE_HALF_WIDTH, PAGE_HALF_HEIGHT, PAGE_FACE });
			}
			b.ClearPlacement();
		}

		// Each page's face covered by its half of the picture, leaning as the page does.
		void Sheet(MeshBuilder& b)
		{
			b.SetSoftOcclusion(false);
			for (int side : { -1, 1 })
			{
				b.SetPlacement({ 0, 0, 0 }, { 0, -side * PAGE_TILT, 0 });
				const double x0 = side * PAGE_CENTRE_X - PAGE_HALF_WIDTH, x1 = side * PAGE_CENTRE_X + PAGE_HALF_WIDTH, z = PAGE_FACE + SHEET_LIFT;
				const double u0 = side < 0 ? 0.0 : 0.5, u1 = u0 + 0.5;
				b.Polygon({ { x0, -PAGE_HALF_HEIGHT, z }, { x1, -PAGE_HALF_HEIGHT, z }, { x1, PAGE_HALF_HEIGHT, z }, { x0, PAGE_HALF_HEIGHT, z } },
					{ { u0, 0.0 }, { u1, 0.0 }, { u1, 1.0 }, { u0, 1.0 } });
			}
			b.ClearPlacement();
		}
	}

	const std::vector<std::string>& AbilityPickups()
	{
		static const std::vector<std::string> PICKUPS{ "WallJumpPickup", "DashPickup", "ClimbPickup", "DashSlashPickup" };
		return PICKUPS;
	}

	int PickupKind(const std::string& aPickup)
	{
		const std::vector<std::string>& somePickups = AbilityPickups();
		const auto someFound = std::find(somePickups.begin(), somePickups.end(), aPickup);
		return someFound == somePickups.end() ? 0 : static_cast<int>(someFound - somePickups.begin()) + 1;
	}

	const std::vector<AbilityPage>& AbilityPages()
	{
		const AbilityControl JUMP{ "Jump", false, { "Space", "K" }, { "A" } };
		const AbilityControl DASH{ "Dash", false, { "Shift", "L" }, { "B" } };
		const AbilityControl CLIMB{ "Climb", true, { "Ctrl", "I" }, { "LB", "RB" } };
		static const std::vector<AbilityPage> PAGES{
			{ "WallJump", { "WallJumpPickup", "Wall Jump", { "Sliding down a wall,", "jump to spring off it" }, JUMP } },
			{ "Dash", { "DashPickup", "Dash", { "A rush through the air,", "aimed the way you hold" }, DASH } },
			{ "Climb", { "ClimbPickup", "Climb", { "Beside a wall, hold on", "and go up or down" }, CLIMB } },
			{ "DashSlash", { "DashSlashPickup", "Dash-Slash", { "Every dash now strikes", "what it rushes through" }, DASH } },
		};
		return PAGES;
	}

	const PageClosing& ClosingControls()
	{
		static const PageClosing CLOSING{ { "Enter", "Esc" }, { "A", "B" } };
		return CLOSING;
	}

	Image PaintAbilitySheet(const AbilityPage& aPage, const std::string& aFontPath)
	{
		NorvMedia::Lettering someFont(aFontPath);
		NorvMedia::Canvas someCanvas = Paper();
		PageLettering someLetters(someCanvas, someFont, aPage.key);
		// The name over a pressed flower and how the book is closed; how to use it on the right.
		const float someLeft = PAGE_TEXELS * 0.5f, someRight = PAGE_TEXELS * 1.5f;
		someLetters.Line(aPage.ability.title, TITLE_TEXELS, someLeft, TITLE_Y, TITLE_STYLE);
		PressedFlower(someCanvas, someLeft);
		Closing(someLetters, someLeft);
		HowTo(someLetters, aPage.ability, someRight);
		return ToImage(someCanvas);
	}

	void WriteAbilityPages(const OutputFolders& aFolders, const std::string& aFontPath)
	{
		for (const AbilityPage& somePage : AbilityPages())
		{
			Palette somePalette, someNoColours;
			MeshBuilder someBook(somePalette), someSheet(someNoColours);
			Book(someBook, somePalette);
			Sheet(someSheet);
			WriteStaticModel(aFolders.game, somePage.Model().path, someBook, somePalette, someSheet, PaintAbilitySheet(somePage, aFontPath));
		}
	}
}
