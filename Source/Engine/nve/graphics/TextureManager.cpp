/*
 * Keeps one record per path and colour mode in myCache; records are never erased before
 * destruction, so the Texture pointers handed out stay valid and are refreshed in place.
 * GetTexture tries TryGetTexture and falls back to StorePlaceholder, which shares the checkerboard
 * view. GetPicture stores only a picture's size, and FitPicture later uploads it at the size it is
 * drawn. Files seen for the first time are registered with the file watcher, whose callback routes
 * to OnTextureFileChanged: a whole texture is reloaded through GetTexture, while a picture has its
 * size reread. Init must run once a device exists, or the built-in views stay empty.
 */
#include "graphics/TextureManager.h"

#include "engine/Engine.h"
#include "filewatcher/FileWatcher.h"
#include "graphics/DX11.h"
#include "graphics/PictureBaking.h"
#include "graphics/TextureLoading.h"
#include "loaders/JsonWords.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <vector>

namespace Norv
{
	namespace
	{
		// These are pixel sizes of the actual built-in textures; the sizes the records report are
		// the fixed values below, not these.
		constexpr unsigned PLACEHOLDER_SIZE_PIXELS = 16;
		constexpr unsigned SMALL_BUILT_IN_SIZE_PIXELS = 4;
		// What the size fields of the placeholder and "WhiteSquare" claim.
		constexpr unsigned BUILT_IN_REPORTED_SIZE_PIXELS = 512;
		constexpr float BUILT_IN_NORMALIZED_SIZE = 0.3f;
		constexpr unsigned BYTES_PER_PIXEL = 4;

		using Rgba = std::array<std::uint8_t, BYTES_PER_PIXEL>;

		// A one-mip R8G8B8A8_UNORM texture of aSize x aSize pixels from aPixelAt(x, y).
		template <typename PixelFunction>
		Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> CreateBuiltIn(unsigned aSize, PixelFunction aPixelAt)
		{
			std::vector<std::uint8_t> somePixels;
			// The 16x16 placeholder reserves 16*16*4 = 1024 bytes. Rows are written top to bottom
			// with x varying fastest, which matches the row pitch aSize*4.
			somePixels.reserve(static_cast<size_t>(aSize) * aSize * BYTES_PER_PIXEL);
			for (unsigned someY = 0; someY < aSize; ++someY)
				for (unsigned someX = 0; someX < aSize; ++someX)
				{
					const Rgba somePixel = aPixelAt(someX, someY);
					somePixels.insert(somePixels.end(), somePixel.begin(), somePixel.end());
				}
			D3D11_TEXTURE2D_DESC someDesc{};
			someDesc.Width = aSize;
			someDesc.Height = aSize;
			someDesc.MipLevels = 1;
			someDesc.ArraySize = 1;
			someDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
			someDesc.SampleDesc = { 1, 0 };
			someDesc.Usage = D3D11_USAGE_DEFAULT;
			someDesc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
			const D3D11_SUBRESOURCE_DATA someData{ somePixels.data(), aSize * BYTES_PER_PIXEL, 0 };
			Microsoft::WRL::ComPtr<ID3D11Texture2D> someTexture;
			Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> someView;
			// With no device yet, every built-in view comes back empty. The result of
			// CreateShaderResourceView is not checked.
			if (DX11::ourDevice && SUCCEEDED(DX11::ourDevice->CreateTexture2D(&someDesc, &someData, someTexture.GetAddressOf())))
				DX11::ourDevice->CreateShaderResourceView(someTexture.Get(), nullptr, someView.GetAddressOf());
			return someView;
		}

		// Sizes are normalised by the engine's render height, or before there is an
		// engine by the one it will start with.
		float RenderHeight()
		{
			const Engine* someEngine = Engine::GetInstance();
			return static_cast<float>(someEngine ? someEngine->GetRenderSize().y : GetEngineCreateParameters().myRenderSize.y);
		}

		// The whole pixels a picture needs drawn at aDrawn along an axis of aFile
		// pixels: within 1 .. aFile.
		unsigned PicturePixels(float aDrawn, unsigned aFile)
		{
			// Examples: aDrawn -300.4 with aFile 1024 gives 300, 2000 is capped at 1024, 0.2
			// rounds to 0 and is raised to 1, and aFile 0 gives 1.
			return std::clamp(static_cast<unsigned>(std::lround(std::min(std::fabs(aDrawn), static_cast<float>(aFile)))), 1u, std::max(1u, aFile));
		}

		bool IsRegularFile(const std::string& aPath)
		{
			std::error_code someError;
			// This is the non-throwing overload, so a missing path, an access error and an empty
			// path all give false.
			return !aPath.empty() && std::filesystem::is_regular_file(aPath, someError);
		}
	}

	TextureManager::TextureManager(FileWatcher* aFileWatcher)
		: myFileWatcher(aFileWatcher)
	{
		// The newest manager replaces any earlier one, and the destructor clears ourCurrent only
		// while it still points here.
		ourCurrent = this;
	}

	TextureManager::~TextureManager()
	{
		if (ourCurrent == this)
			ourCurrent = nullptr;
		myWhiteSquare.reset();
		myPlaceholderView.Reset();
		myFlatNormalView.Reset();
		myCache.clear();
	}

	void TextureManager::Init()
	{
		// The colour alternates per pixel: (0,0) is black, (1,0) and (0,1) are magenta.
		myPlaceholderView = CreateBuiltIn(PLACEHOLDER_SIZE_PIXELS, [](unsigned aX, unsigned aY) {
			return (aX + aY) % 2 == 1 ? Rgba{ 255, 0, 255, 255 } : Rgba{ 0, 0, 0, 255 };
		});

		myWhiteSquare = std::make_unique<Texture>();
		myWhiteSquare->myName = "WhiteSquare";
		myWhiteSquare->myView = CreateBuiltIn(SMALL_BUILT_IN_SIZE_PIXELS, [](unsigned, unsigned) { return Rgba{ 255, 255, 255, 255 }; });
		myWhiteSquare->myNormalizedSize = { BUILT_IN_NORMALIZED_SIZE, BUILT_IN_NORMALIZED_SIZE };
		// The view holds 4x4 pixels, but the record reports 512 pixels and 0.3, the same as a
		// placeholder.
		myWhiteSquare->mySize = { BUILT_IN_REPORTED_SIZE_PIXELS, BUILT_IN_REPORTED_SIZE_PIXELS };

		myFlatNormalView = CreateBuiltIn(SMALL_BUILT_IN_SIZE_PIXELS, [](unsigned, unsigned) { return Rgba{ 128, 128, 255, 255 }; });
	}

	Texture* TextureManager::GetTexture(const char* aPath, std::uint32_t aMode, bool aForceReload)
	{
		if (Texture* someTexture = TryGetTexture(aPath, aMode, aForceReload))
			return someTexture;

		// Both a missing file and a failed decode end here, in a cached placeholder record.
		return StorePlaceholder(aPath, aMode, true);
	}

	Texture* TextureManager::GetRefusedTexture(const char* aPath, std::uint32_t aMode)
	{
		return StorePlaceholder(aPath, aMode, false);
	}

	Texture* TextureManager::StorePlaceholder(const char* aPath, std::uint32_t aMode, bool aSaysWhy)
	{
		// A failed reload keeps the record users hold, with its last good image.
		std::unique_ptr<Texture>& someEntry = myCache[MakeKey(aPath, aMode)];
		// Because an existing record is returned unchanged, only the first failure for a key is
		// ever printed from here.
		if (someEntry)
			return someEntry.get();

		const std::string somePath = aPath ? aPath : "";
		// Only a path that is not a regular file is reported here; a file that exists but fails to
		// decode was reported by the loader. NOT_IN_ANY_FOLDER is shown as "not found".
		if (aSaysWhy && !IsRegularFile(Settings::ResolveAssetPath(somePath)))
		{
			const std::string someWhy = Settings::WhyUnresolved(somePath);
			std::cerr << "Texture " << impl::QuotePath(somePath) << " " << (someWhy == Settings::NOT_IN_ANY_FOLDER ? "not found" : someWhy) << '\n';
		}
		// The placeholder keeps the requested path and mode, so that once the file
		// is mended the watcher's reload fills this same record.
		someEntry = std::make_unique<Texture>();
		someEntry->myName = somePath;
		someEntry->myPath = somePath;
		someEntry->mySrgbMode = aMode;
		someEntry->myView = myPlaceholderView;
		someEntry->myNormalizedSize = { BUILT_IN_NORMALIZED_SIZE, BUILT_IN_NORMALIZED_SIZE };
		someEntry->mySize = { BUILT_IN_REPORTED_SIZE_PIXELS, BUILT_IN_REPORTED_SIZE_PIXELS };
		// The flag lets FitPicture and IsHeldAtDrawnSize tell this record from a loaded one.
		someEntry->myIsFailed = true;
		return someEntry.get();
	}

	Texture* TextureManager::TryGetTexture(const char* aPath, std::uint32_t aMode, bool aForceReload)
	{
		const std::string someKey = MakeKey(aPath, aMode);
		const auto someFound = myCache.find(someKey);
		// A picture asked for as a whole texture is loaded whole, into its record.
		if (someFound != myCache.end() && !aForceReload && !someFound->second->myIsPicture)
			return someFound->second.get();

		// Nothing is cached or watched for a path that is not a regular file; the caller gets
		// null.
		const std::string someResolved = Settings::ResolveAssetPath(aPath ? aPath : "");
		if (!IsRegularFile(someResolved))
			return nullptr;
		// The watch is added only on the key's first sight, so forced reloads and a picture loaded
		// whole add no second callback. It is added before the load, so a file that fails to
		// decode is still watched.
		if (someFound == myCache.end())
			Watch(someResolved, someKey);

		Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> someView = impl::LoadTextureView(DX11::ourDevice, DX11::ourContext, someResolved, aMode, DX11::IsMainThread());
		if (!someView)
			return nullptr;

		// Any existing record is reused (a placeholder, a picture or an earlier load), so pointers
		// callers already hold see the new view.
		std::unique_ptr<Texture>& someEntry = myCache[someKey];
		if (!someEntry)
			someEntry = std::make_unique<Texture>();
		someEntry->myName = someResolved;
		someEntry->myPath = aPath;
		someEntry->myView = std::move(someView);
		someEntry->mySrgbMode = aMode;
		someEntry->myIsFailed = false;
		someEntry->myIsPicture = false;
		// The size, the uploaded size and the normalised size all come from the view just made.
		UpdateSize(*someEntry);
		return someEntry.get();
	}

	Texture* TextureManager::GetPicture(const char* aPath, std::uint32_t aMode)
	{
		const std::string someKey = MakeKey(aPath, aMode);
		// Any record already under this key is returned as it is, so a key first loaded by
		// GetTexture never becomes a picture.
		if (const auto someFound = myCache.find(someKey); someFound != myCache.end())
			return someFound->second.get();

		const std::string someResolved = Settings::ResolveAssetPath(aPath ? aPath : "");
		std::uint32_t someWidth = 0;
		std::uint32_t someHeight = 0;
		// A missing file is handled as not an image, so it goes through GetTexture and ends as the
		// reported placeholder.
		const impl::PictureFile someFile = IsRegularFile(someResolved) ? impl::ReadPictureSize(someResolved, someWidth, someHeight) : impl::PictureFile::NotAnImage;
		if (someFile == impl::PictureFile::NotAnImage)
			return GetTexture(aPath, aMode);
		Watch(someResolved, someKey);
		// The watch comes before the placeholder, so a repaired file still reaches
		// OnTextureFileChanged.
		if (someFile == impl::PictureFile::Broken)
			return StorePlaceholder(aPath, aMode, true);

		std::unique_ptr<Texture>& someEntry = myCache[someKey];
		// No view is made here; FitPicture creates one the first time it finds none.
		someEntry = std::make_unique<Texture>();
		someEntry->myName = someResolved;
		someEntry->myPath = aPath;
		someEntry->mySrgbMode = aMode;
		someEntry->myIsPicture = true;
		someEntry->mySize = { someWidth, someHeight };
		// Example: a 1920x1080 file with render height 1080 gets a normalised size of about {1.78,
		// 1.0}.
		UpdateNormalizedSize(*someEntry);
		return someEntry.get();
	}

	void TextureManager::FitPicture(Texture& aTexture, Vector2<float> aDrawnSize)
	{
		if (!aTexture.myIsPicture)
			return;
		// Example: a 2048x1024 file drawn at 800x400 needs 800x400; with nothing held yet, it
		// loads.
		const Vector2<unsigned int> someNeeded{ PicturePixels(aDrawnSize.x, aTexture.mySize.x), PicturePixels(aDrawnSize.y, aTexture.mySize.y) };
		const Vector2<unsigned int> someHeld = aTexture.myUploadedSize;
		if (aTexture.myView && someNeeded.x <= someHeld.x && someNeeded.y <= someHeld.y)
			return;

		// Each axis takes the larger of needed and held: held 800x400 with 600x500 needed gives
		// 800x500. The held size only grows, so alternating draw sizes stop reloading once it
		// covers both.
		const Vector2<unsigned int> someSize{ std::max(someNeeded.x, someHeld.x), std::max(someNeeded.y, someHeld.y) };
		// At the file's size, its pixels without mips. Smaller, it is loaded whole with
		// its mips, drawn once at the size and let go; without a graphics object to
		// draw with, the whole texture stays.
		const bool isWhole = someSize == aTexture.mySize;
		Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> someView =
			impl::LoadTextureView(DX11::ourDevice, isWhole ? nullptr : DX11::ourContext, aTexture.myName, aTexture.mySrgbMode, DX11::IsMainThread());
		// If DrawPictureAtSize gives null, the whole view loaded above is kept.
		if (Microsoft::WRL::ComPtr<ID3D11ShaderResourceView> someDrawn = someView && !isWhole ? impl::DrawPictureAtSize(someView.Get(), someSize) : nullptr)
			someView = std::move(someDrawn);
		if (!someView)
		{
			// Shown as the placeholder at the size the layout has used; not tried again
			// until the file changes.
			aTexture.myView = myPlaceholderView;
			aTexture.myIsFailed = true;
			// Claiming the file's size makes later fits find enough pixels while the placeholder
			// view is set, so they return without loading.
			aTexture.myUploadedSize = aTexture.mySize;
			return;
		}
		aTexture.myView = std::move(someView);
		aTexture.myIsFailed = false;
		// This records what was actually created; in the whole case it matches mySize.
		aTexture.myUploadedSize = Texture::CalculateTextureSize(aTexture.myView.Get());
	}

	bool TextureManager::IsHeldAtDrawnSize(const Texture& aTexture, Vector2<float> aDrawnSize)
	{
		const Vector2<unsigned int> someHeld = aTexture.myUploadedSize;
		// Example: a 1024x512 file held at 512x256 and drawn at 512x256 gives true. Drawn at
		// 511x256, or held whole at 1024x512, it gives false.
		return aTexture.myIsPicture && !aTexture.myIsFailed && someHeld != aTexture.mySize && someHeld.x == PicturePixels(aDrawnSize.x, aTexture.mySize.x)
			&& someHeld.y == PicturePixels(aDrawnSize.y, aTexture.mySize.y);
	}

	void TextureManager::ReloadPicture(Texture& aTexture)
	{
		std::uint32_t someWidth = 0;
		std::uint32_t someHeight = 0;
		if (impl::ReadPictureSize(aTexture.myName, someWidth, someHeight) != impl::PictureFile::Image)
			return; // the last good picture stays
		aTexture.mySize = { someWidth, someHeight };
		UpdateNormalizedSize(aTexture);
		// Uploaded again at the next fit; drawn as it was until then.
		aTexture.myUploadedSize = {};
	}

	void TextureManager::OnTextureFileChanged(std::string aKey)
	{
		const auto someFound = myCache.find(aKey);
		if (someFound == myCache.end())
			return;
		if (someFound->second->myIsPicture)
		{
			ReloadPicture(*someFound->second);
			return;
		}
		// Copied: the reload rewrites the record's fields.
		const std::string somePath = someFound->second->myPath;
		// The reload is forced, so the record is reloaded rather than returned. On failure
		// StorePlaceholder finds the record and leaves its last view.
		GetTexture(somePath.c_str(), someFound->second->mySrgbMode, true);
	}

	std::string TextureManager::MakeKey(const char* aPath, std::uint32_t aMode)
	{
		std::string someKey = aPath ? aPath : "";
		// PLAIN and any unknown mode add nothing, so "a.png" in mode 0 and in mode 1 becomes the
		// two keys "a.png" and "a.png#SRGB", loaded separately.
		if (aMode == TEXTURE_MODE_FORCE_SRGB)
			someKey += "#SRGB";
		else if (aMode == TEXTURE_MODE_IGNORE_SRGB)
			someKey += "#NO_SRGB";
		return someKey;
	}

	void TextureManager::UpdateSize(Texture& aTexture)
	{
		// For a whole texture the uploaded size equals the real size, which stops FitPicture and
		// IsHeldAtDrawnSize from treating it as a held picture.
		aTexture.mySize = Texture::CalculateTextureSize(aTexture.myView.Get());
		aTexture.myUploadedSize = aTexture.mySize;
		UpdateNormalizedSize(aTexture);
	}

	void TextureManager::UpdateNormalizedSize(Texture& aTexture)
	{
		const float someHeight = RenderHeight();
		// Both axes are divided by the render height, so a 540x270 texture at height 1080 gives
		// {0.5, 0.25}.
		aTexture.myNormalizedSize = { aTexture.mySize.x / someHeight, aTexture.mySize.y / someHeight };
	}

	void TextureManager::Watch(const std::string& aResolvedPath, const std::string& aKey)
	{
		// The callback captures this and a copy of the key, so the manager must outlive any
		// callback the watcher fires.
		if (myFileWatcher)
			myFileWatcher->WatchFileChange(aResolvedPath, [this, aKey](const std::string&) { OnTextureFileChanged(aKey); });
	}
}
