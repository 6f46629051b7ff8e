/*
 * Checks the font rasteriser against FreeType itself: each test initialises its own FreeType
 * library, calls Norv::impl::RasterizeFont with a path, pixel size and border width, and inspects
 * the filled InternalTextAndFontData, an atlas of packed 32-bit texels plus a per-code GlyphData
 * table. BitmapSize renders the same DejaVu Sans glyph directly through FreeType to give the
 * expected dimensions, and ForEachTexel maps a glyph's normalised atlas rectangle back to texel
 * indices. The tests cover metrics, the filled code range, outline borders, non-overlapping
 * packing, skipping of glyphs that do not fit, and unreadable inputs, each rasterised font
 * returned as nullptr on failure.
 */
#include "Support/NamedPipe.h"
#include "Support/TempFolder.h"
#include "text/FontRasterizer.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace
{
	// An absolute system path: these tests need DejaVu Sans installed there.
	const std::string DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

	// Red sits in the low byte and alpha in the top byte of a texel.
	std::uint8_t Red(std::uint32_t aTexel) { return aTexel & 0xFF; }
	std::uint8_t Alpha(std::uint32_t aTexel) { return aTexel >> 24; }

	// Texels inside a glyph's atlas rectangle.
	template <typename Visit>
	void ForEachTexel(const Norv::InternalTextAndFontData& aFont, const Norv::GlyphData& aGlyph, Visit&& aVisit)
	{
		// Atlas coordinates are fractions of the atlas side, so 0.25 in a 1024 atlas is texel
		// column 256; texels are then read row-major as y × size + x.
		const auto someLeft = static_cast<std::size_t>(aGlyph.myAtlasLeft * Norv::FONT_ATLAS_SIZE);
		const auto someTop = static_cast<std::size_t>(aGlyph.myAtlasTop * Norv::FONT_ATLAS_SIZE);
		for (std::size_t someY = someTop; someY < someTop + aGlyph.myHeight; ++someY)
			for (std::size_t someX = someLeft; someX < someLeft + aGlyph.myWidth; ++someX)
				aVisit(aFont.myPixels[someY * Norv::FONT_ATLAS_SIZE + someX]);
	}
}

class FontRasterizer : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&myLibrary), 0); }
	void TearDown() override { FT_Done_FreeType(myLibrary); }

	std::unique_ptr<Norv::InternalTextAndFontData> Rasterize(std::uint32_t aSize, std::uint8_t aBorder, const std::string& aPath = DEJAVU_SANS)
	{
		auto someFont = std::make_unique<Norv::InternalTextAndFontData>();
		// A failed rasterisation returns nullptr so tests can compare the result with nullptr.
		if (!Norv::impl::RasterizeFont(myLibrary, aPath, aSize, aBorder, *someFont))
			return nullptr;
		return someFont;
	}

	// The bitmap size FreeType itself renders for aCode at aSize (100 dpi).
	std::pair<int, int> BitmapSize(unsigned aCode, std::uint32_t aSize)
	{
		FT_Face someFace = nullptr;
		EXPECT_EQ(FT_New_Face(myLibrary, DEJAVU_SANS.c_str(), 0, &someFace), 0);
		// Char sizes are in 26.6 fixed point, hence aSize × 64; 100 dpi is used on both axes.
		FT_Set_Char_Size(someFace, aSize * 64, 0, 100, 100);
		FT_Load_Char(someFace, aCode, FT_LOAD_RENDER);
		// Only width and rows are kept, because the face and its glyph slot are freed before
		// returning.
		const std::pair<int, int> someSize(someFace->glyph->bitmap.width, someFace->glyph->bitmap.rows);
		FT_Done_Face(someFace);
		return someSize;
	}

	FT_Library myLibrary = nullptr;
};

TEST_F(FontRasterizer, GlyphRecordsMatchFreeTypeBitmapsAndMetrics)
{
	const auto someFont = Rasterize(36, 0);
	ASSERT_NE(someFont, nullptr);
	// The atlas is 1024 texels square, one uint32 per texel.
	EXPECT_EQ(someFont->myAtlasWidth, 1024u);
	EXPECT_EQ(someFont->myFontSize, 36);
	EXPECT_EQ(someFont->myPixels.size(), 1024u * 1024u);

	const Norv::GlyphData& someA = someFont->myGlyphs['A'];
	const auto [someWidth, someRows] = BitmapSize('A', 36);
	EXPECT_EQ(someA.myWidth, someWidth);
	EXPECT_EQ(someA.myHeight, someRows);
	EXPECT_GT(someA.myAdvanceX, 0);
	EXPECT_GT(someA.myTop, 0);
	// The rectangle's normalised width equals the bitmap width divided by 1024.
	EXPECT_FLOAT_EQ(someA.myAtlasRight - someA.myAtlasLeft, someWidth / 1024.0f);
	EXPECT_FLOAT_EQ(someA.myAtlasBottom - someA.myAtlasTop, someRows / 1024.0f);

	// DejaVu Sans: 2048 units per em, ascender 1901, descender -483; "x" is about 0.55 em wide.
	EXPECT_EQ(someFont->myLineHeight, (1901 + 483) / 64);
	// The extra space is a quarter of the width of the "x" bitmap at the same size.
	EXPECT_EQ(someFont->mySpaceExtra, BitmapSize('x', 36).first / 4);

	bool someHasWhite = false;
	// Without a border, fully covered texels are opaque white, 0xFFFFFFFF.
	ForEachTexel(*someFont, someA, [&](std::uint32_t aTexel) { someHasWhite = someHasWhite || aTexel == 0xFFFFFFFFu; });
	EXPECT_TRUE(someHasWhite);
}

TEST_F(FontRasterizer, OnlyCodes32To255AreFilled)
{
	const auto someFont = Rasterize(20, 0);
	ASSERT_NE(someFont, nullptr);
	// Codes below 32 are never filled and keep a zero advance; space advances but has no bitmap,
	// 233 is filled, and 256 lies beyond the filled range.
	for (unsigned someCode = 0; someCode < 32; ++someCode)
		EXPECT_EQ(someFont->myGlyphs[someCode].myAdvanceX, 0) << someCode;
	EXPECT_GT(someFont->myGlyphs[' '].myAdvanceX, 0);
	EXPECT_EQ(someFont->myGlyphs[' '].myWidth, 0);
	EXPECT_GT(someFont->myGlyphs[0xE9].myWidth, 0) << "e acute, code 233";
	EXPECT_EQ(someFont->myGlyphs[256].myAdvanceX, 0);
}

TEST_F(FontRasterizer, OutlineGrowsGlyphsAndDrawsBlackAroundWhite)
{
	const auto somePlain = Rasterize(36, 0);
	const auto someOutlined = Rasterize(36, 2);
	ASSERT_NE(somePlain, nullptr);
	ASSERT_NE(someOutlined, nullptr);
	for (unsigned someCode : { 'A', 'g', 'W' })
	{
		// A border of 2 adds two texels on each side, so both width and height grow by 4.
		EXPECT_EQ(someOutlined->myGlyphs[someCode].myWidth, somePlain->myGlyphs[someCode].myWidth + 4);
		EXPECT_EQ(someOutlined->myGlyphs[someCode].myHeight, somePlain->myGlyphs[someCode].myHeight + 4);
	}

	int someBlack = 0;
	int someWhite = 0;
	ForEachTexel(*someOutlined, someOutlined->myGlyphs['A'], [&](std::uint32_t aTexel) {
		// The outlined glyph must hold more than 20 opaque black texels (red 0) and more than 20
		// opaque white ones (red 255).
		someBlack += Alpha(aTexel) == 255 && Red(aTexel) == 0;
		someWhite += Alpha(aTexel) == 255 && Red(aTexel) == 255;
	});
	EXPECT_GT(someBlack, 20);
	EXPECT_GT(someWhite, 20);
	// Without an outline each texel has red equal to alpha, a grey ramp where colour follows
	// coverage.
	ForEachTexel(*somePlain, somePlain->myGlyphs['A'], [&](std::uint32_t aTexel) { EXPECT_EQ(Red(aTexel), Alpha(aTexel)) << "no outline: grey levels only"; });
}

TEST_F(FontRasterizer, WideOutlinesKeepGlyphBoxesApart)
{
	// A border of 8 at size 24 pads the glyphs heavily; every pair of non-empty boxes must be
	// disjoint, and shared edges count as apart because of the <= tests.
	const auto someFont = Rasterize(24, 8);
	ASSERT_NE(someFont, nullptr);
	std::vector<const Norv::GlyphData*> someBoxes;
	for (unsigned someCode = 32; someCode <= 255; ++someCode)
		if (someFont->myGlyphs[someCode].myWidth > 0)
			someBoxes.push_back(&someFont->myGlyphs[someCode]);
	ASSERT_GT(someBoxes.size(), 150u);
	for (std::size_t someFirst = 0; someFirst < someBoxes.size(); ++someFirst)
		for (std::size_t someSecond = someFirst + 1; someSecond < someBoxes.size(); ++someSecond)
		{
			const Norv::GlyphData& a = *someBoxes[someFirst];
			const Norv::GlyphData& b = *someBoxes[someSecond];
			const bool someApart = a.myAtlasRight <= b.myAtlasLeft || b.myAtlasRight <= a.myAtlasLeft
				|| a.myAtlasBottom <= b.myAtlasTop || b.myAtlasBottom <= a.myAtlasTop;
			ASSERT_TRUE(someApart) << "glyph boxes " << someFirst << " and " << someSecond << " overlap";
		}
}

TEST_F(FontRasterizer, GlyphsThatDoNotFitAreSkipped)
{
	// At size 150 with border 4 the 1024 atlas fills early; fitted glyphs must still lie inside
	// 0..1, and later codes are left unfilled.
	const auto someFont = Rasterize(150, 4);
	ASSERT_NE(someFont, nullptr);
	int someFitted = 0;
	for (unsigned someCode = 32; someCode <= 255; ++someCode)
	{
		const Norv::GlyphData& someGlyph = someFont->myGlyphs[someCode];
		EXPECT_LE(someGlyph.myAtlasRight, 1.0f);
		EXPECT_LE(someGlyph.myAtlasBottom, 1.0f);
		someFitted += someGlyph.myWidth > 0;
	}
	EXPECT_GT(someFitted, 10);
	// A skipped glyph has no record at all, not even an advance.
	EXPECT_EQ(someFont->myGlyphs[0xFF].myAdvanceX, 0) << "the atlas is full long before code 255";
}

TEST_F(FontRasterizer, UnreadableFontsFail)
{
	NorvTest::TempFolder someFolder;
	// A missing file, 300 bytes of filler and an empty file each make RasterizeFont fail.
	EXPECT_EQ(Rasterize(36, 0, (someFolder.Path() / "missing.ttf").string()), nullptr);
	EXPECT_EQ(Rasterize(36, 0, someFolder.Write("garbage.ttf", std::string(300, '\x42')).string()), nullptr);
	EXPECT_EQ(Rasterize(36, 0, someFolder.Write("empty.ttf", "").string()), nullptr);
	// A pipe in place of the font is opened without waiting and refused.
	const NorvTest::NamedPipe somePipe(someFolder.Path() / "piped.ttf");
	ASSERT_TRUE(somePipe.IsMade());
	// EndsInTime reports whether the body finished within its limit; a blocking open of a pipe
	// with no writer would never finish.
	EXPECT_TRUE(NorvTest::EndsInTime([somePiped = somePipe.Path().string()] {
		FT_Library someLibrary = nullptr;
		ASSERT_EQ(FT_Init_FreeType(&someLibrary), 0);
		Norv::InternalTextAndFontData someFont;
		EXPECT_FALSE(Norv::impl::RasterizeFont(someLibrary, somePiped, 36, 0, someFont));
		FT_Done_FreeType(someLibrary);
	}));
}
