/*
 * Owns the FreeType library and shares fonts between Text objects. LoadFont rasterises a font into
 * a glyph atlas and GPU texture once per key and caches it weakly. RenderText draws a Text as one
 * sprite batch of glyph quads taken from that atlas, and the measure calls read the same font
 * data. Init must succeed first, or every LoadFont fails.
 */
#include "text/FontManager.h"

#include "drawers/SpriteDrawer.h"
#include "graphics/DX11.h"
#include "graphics/GraphicsEngine.h"
#include "graphics/GraphicsStateStack.h"
#include "loaders/JsonWords.h"
#include "settings/settings.h"
#include "text/FontAtlas.h"
#include "text/FontRasterizer.h"
#include "text/Text.h"
#include "text/TextLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <iostream>
#include <sstream>

namespace Norv
{
	namespace
	{
		constexpr std::int32_t SMOOTH_FONT_SIZE_PX = 18; // from this size on glyphs are sampled with filtering
		constexpr std::size_t GLYPHS_PER_APPEND = 64;

		std::string MakeKey(const std::string& aPath, std::uint32_t aSize, std::uint8_t aBorder)
		{
			std::ostringstream someKey;
			// The border counts only as present or absent, so "a.ttf-18-1" serves borders 1 and 3
			// alike, with the width of whichever loaded first.
			someKey << aPath << '-' << aSize << '-' << (aBorder > 0);
			return someKey.str();
		}

		TextPlacement PlacementOf(const Text& aText)
		{
			return { aText.GetText(), aText.GetPosition(), aText.GetPivot(), aText.GetScale(), aText.GetRotation() };
		}
	}

	FontManager::~FontManager()
	{
		if (myLibrary)
			FT_Done_FreeType(myLibrary);
	}

	bool FontManager::Init()
	{
		return FT_Init_FreeType(&myLibrary) == 0;
	}

	std::shared_ptr<InternalTextAndFontData> FontManager::LoadFont(const std::string& aPath, std::uint32_t aSize, std::uint8_t aBorder)
	{
		const std::string someResolved = Settings::ResolveAssetPath(aPath);
		const std::string someKey = MakeKey(aPath, aSize, aBorder);
		// The cache holds weak pointers, so a font lives only while a caller keeps it. A font that
		// fails is dropped on return, its entry expires, and the next call tries again.
		if (std::shared_ptr<InternalTextAndFontData> someCached = myFontCache[someKey].lock())
			return someCached;

		auto someFont = std::make_shared<InternalTextAndFontData>();
		myFontCache[someKey] = someFont;
		someFont->myKey = someKey;
		if (!myLibrary || !impl::RasterizeFont(myLibrary, someResolved, aSize, aBorder, *someFont))
		{
			// A reason is given only when the name did not resolve. A missing file reads ": file
			// not found"; other reasons read ": it " followed by WhyUnresolved's words.
			const std::string someWhy = someResolved.empty() ? Settings::WhyUnresolved(aPath) : std::string();
			std::cerr << "Font " << impl::QuotePath(aPath) << " could not be loaded" << (someWhy.empty() ? "" : someWhy == Settings::NOT_IN_ANY_FOLDER ? ": file not found" : ": it " + someWhy) << '\n';
			return nullptr;
		}
		if (!impl::CreateFontAtlas(DX11::ourDevice, DX11::ourContext, *someFont))
		{
			std::cerr << "Font " << impl::QuotePath(aPath) << ": the glyph atlas could not be created\n";
			return nullptr;
		}
		return someFont;
	}

	bool FontManager::RenderText(const Text& aText, SpriteShader* aCustomShader)
	{
		const std::shared_ptr<InternalTextAndFontData>& someFont = aText.GetFont();
		GraphicsEngine* someGraphics = GraphicsEngine::GetCurrent();
		if (!someFont || !someFont->myAtlasView || !someGraphics || !someGraphics->GetSpriteDrawer() || !someGraphics->GetGraphicsStateStack())
			return false;

		GraphicsStateStack& someStack = *someGraphics->GetGraphicsStateStack();
		// The sampler change is pushed so that Pop restores the caller's state; the inner block
		// ends the batch scope before that Pop.
		someStack.Push();
		someStack.SetSamplerState(someFont->myFontSize >= SMOOTH_FONT_SIZE_PX ? SamplerFilters::LINEAR : SamplerFilters::POINT, SamplerAddresses::CLAMP);
		{
			SpriteSharedData someShared;
			someShared.myColorTexture = someFont->myAtlasTexture.get();
			someShared.myCustomShader = aCustomShader;
			SpriteBatchScope someBatch = someGraphics->GetSpriteDrawer()->BeginBatch(someShared);
			// Glyphs go to the batch a handful at a time: no allocation per frame, few calls.
			std::array<Sprite2DInstanceData, GLYPHS_PER_APPEND> someSprites;
			std::size_t someCount = 0;
			PlaceText(*someFont, PlacementOf(aText), [&](const GlyphQuad& aQuad) {
				Sprite2DInstanceData& someSprite = someSprites[someCount++];
				someSprite.myPosition = aQuad.myTopLeft;
				// The quad already gives the top-left corner, so the pivot is zero; the glyph's
				// atlas rect goes in as the second rect.
				someSprite.myPivot = { 0.0f, 0.0f };
				someSprite.mySize = aQuad.mySize;
				someSprite.myColor = aText.GetColor();
				someSprite.mySecondRect = aQuad.myAtlasRect;
				someSprite.myRotation = aQuad.myRotation;
				if (someCount == someSprites.size())
				{
					someBatch.DrawMany(someSprites.data(), someCount);
					someCount = 0;
				}
			});
			// Sends what is left over: 150 glyphs go out as 64, 64 and then 22; with nothing left
			// over this passes a count of 0.
			someBatch.DrawMany(someSprites.data(), someCount);
		}
		someStack.Pop();
		return true;
	}

	float FontManager::GetTextWidth(const Text& aText) const
	{
		const std::shared_ptr<InternalTextAndFontData>& someFont = aText.GetFont();
		// A Text with no font or empty text measures 0.
		return someFont && !aText.GetText().empty() ? MeasureTextWidth(*someFont, aText.GetText(), aText.GetScale()) : 0.0f;
	}

	float FontManager::GetTextHeight(const Text& aText) const
	{
		const std::shared_ptr<InternalTextAndFontData>& someFont = aText.GetFont();
		return someFont && !aText.GetText().empty() ? MeasureTextHeight(*someFont, aText.GetText(), aText.GetScale()) : 0.0f;
	}
}
