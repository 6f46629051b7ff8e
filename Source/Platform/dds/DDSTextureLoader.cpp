/*
 * Loads a DDS file into a 2D texture, and optionally a shader resource view, through a D3D11-style
 * device interface. ReadTextureFile supplies the path and bytes. ReadDds parses them into an image
 * whose subresources are offsets into its bytes. When the format is S3TC and the GL driver lacks
 * the matching extension, every subresource is first decoded to RGBA8. The subresource list then
 * feeds CreateTexture2D, and the view's dimension follows the image's cube and array-size fields.
 * ourS3tcSupportOverride, set through Platform::SetS3tcSupportOverride, replaces the driver query
 * for every later load while it holds a value.
 */
#include "dds/DDSTextureLoader.h"

#include "dds/DdsImage.h"
#include "dds/DdsTestSeams.h"
#include "dds/S3tcDecoder.h"
#include "files/QuotedPath.h"
#include "files/TextureFile.h"

#include <epoxy/gl.h>

#include <iostream>
#include <optional>

namespace DirectX
{
	namespace
	{
		// Returned for every ReadDds failure except a file that is not DDS at all, after the
		// reason has been printed.
		constexpr HRESULT DDS_E_INVALID_DATA = static_cast<HRESULT>(0x8007000Du); // HRESULT_FROM_WIN32(ERROR_INVALID_DATA)

		// Only the three BC sRGB forms count; any other format, including the RGBA8 sRGB form,
		// gives false.
		bool IsSrgb(DXGI_FORMAT aFormat)
		{
			return aFormat == DXGI_FORMAT_BC1_UNORM_SRGB || aFormat == DXGI_FORMAT_BC2_UNORM_SRGB || aFormat == DXGI_FORMAT_BC3_UNORM_SRGB;
		}

		// Empty means the driver is asked; a value forces that answer for every device and every
		// load.
		std::optional<bool> ourS3tcSupportOverride;

		// S3TC formats need an extension; their sRGB forms one more.
		bool DriverHasS3tc(ID3D11Device* aDevice, bool aIsSrgb)
		{
			// With an override set, the device is neither queried nor made current.
			if (ourS3tcSupportOverride)
				return *ourS3tcSupportOverride;
			// The extension queries read the current GL context, so the device's context must be
			// current before asking.
			aDevice->MakeCurrent();
			if (!epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc"))
				return false;
			return !aIsSrgb || epoxy_has_gl_extension("GL_EXT_texture_sRGB") || epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc_srgb");
		}

		// Replaces every subresource of an S3TC image by its RGBA8 decoding.
		void DecodeToRgba(Platform::dds::DdsImage& aImage, std::vector<std::vector<std::uint8_t>>& aDecoded)
		{
			for (Platform::dds::DdsSubresource& someLevel : aImage.mySubresources)
			{
				// Each level is decoded from its offset in the file bytes, using its compressed
				// row pitch. Buffers are appended in subresource order, so aDecoded[i] belongs to
				// subresource i.
				aDecoded.push_back(Platform::dds::DecodeS3tc(aImage.myFormat, aImage.myBytes.data() + someLevel.myOffset, someLevel.myWidth, someLevel.myHeight, someLevel.myRowPitch));
				// Decoded rows are tightly packed at 4 bytes per pixel, so a 64-wide level gets a
				// pitch of 256.
				someLevel.myRowPitch = someLevel.myWidth * 4;
				someLevel.mySize = aDecoded.back().size();
			}
			// The format changes only after the loop, because DecodeS3tc needs the compressed
			// format for every level.
			aImage.myFormat = IsSrgb(aImage.myFormat) ? DXGI_FORMAT_R8G8B8A8_UNORM_SRGB : DXGI_FORMAT_R8G8B8A8_UNORM;
		}

		void Report(const std::string& aPath, const std::string& aReason)
		{
			std::cerr << "DDS file " << Platform::QuotePath(aPath) << " could not be loaded: " << aReason << '\n';
		}
	}

	// aMaxSize is not used: levels are uploaded at their stored size.
	HRESULT CreateDDSTextureFromFileEx(ID3D11Device* aDevice, const wchar_t* aFileName, std::size_t /*aMaxSize*/,
		D3D11_USAGE aUsage, unsigned int aBindFlags, unsigned int aCpuAccessFlags, unsigned int aMiscFlags, DDS_LOADER_FLAGS aLoadFlags,
		ID3D11Resource** aTexture, ID3D11ShaderResourceView** aTextureView)
	{
		Platform::impl::TextureFile someFile;
		if (const HRESULT someRead = Platform::impl::ReadTextureFile(aDevice, aFileName, aTexture, aTextureView, someFile); FAILED(someRead))
			return someRead;
		const std::string& somePath = someFile.myPath;

		Platform::dds::DdsImage someImage;
		std::string someError;
		// After this call, the source pointers built below index someImage.myBytes by each
		// subresource's offset.
		if (!Platform::dds::ReadDds(std::move(someFile.myBytes), aLoadFlags, someImage, someError))
		{
			// A file that is not DDS returns E_FAIL and prints nothing.
			if (someError == Platform::dds::NOT_A_DDS_FILE)
				return E_FAIL;
			Report(somePath, someError);
			return DDS_E_INVALID_DATA;
		}

		// Stays empty unless decoding ran; the loop below uses that emptiness to pick where each
		// level's bytes come from.
		std::vector<std::vector<std::uint8_t>> someDecoded;
		if (Platform::dds::IsS3tc(someImage.myFormat) && !DriverHasS3tc(aDevice, IsSrgb(someImage.myFormat)))
			DecodeToRgba(someImage, someDecoded);

		std::vector<D3D11_SUBRESOURCE_DATA> someData;
		for (std::size_t someIndex = 0; someIndex < someImage.mySubresources.size(); ++someIndex)
		{
			const Platform::dds::DdsSubresource& someLevel = someImage.mySubresources[someIndex];
			const std::uint8_t* someSource = someDecoded.empty() ? someImage.myBytes.data() + someLevel.myOffset : someDecoded[someIndex].data();
			// These entries only point into someImage and someDecoded, so both must live until
			// CreateTexture2D returns.
			someData.push_back({ someSource, someLevel.myRowPitch, static_cast<UINT>(someLevel.mySize) });
		}

		D3D11_TEXTURE2D_DESC someDesc{};
		someDesc.Width = someImage.myWidth;
		someDesc.Height = someImage.myHeight;
		someDesc.MipLevels = someImage.myMipCount;
		someDesc.ArraySize = someImage.myArraySize;
		someDesc.Format = someImage.myFormat;
		someDesc.SampleDesc = { 1, 0 };
		someDesc.Usage = aUsage;
		someDesc.BindFlags = aBindFlags;
		someDesc.CPUAccessFlags = aCpuAccessFlags;
		// A cube image adds the cube flag to whatever misc flags the caller passed.
		someDesc.MiscFlags = aMiscFlags | (someImage.myIsCube ? D3D11_RESOURCE_MISC_TEXTURECUBE : 0u);
		Microsoft::WRL::ComPtr<ID3D11Texture2D> someTexture;
		HRESULT someResult = aDevice->CreateTexture2D(&someDesc, someData.data(), someTexture.GetAddressOf());
		if (FAILED(someResult))
		{
			Report(somePath, "the texture could not be created");
			return someResult;
		}

		// The view is made only when the caller asks for one.
		if (aTextureView)
		{
			D3D11_SHADER_RESOURCE_VIEW_DESC someViewDesc{};
			someViewDesc.Format = someImage.myFormat;
			if (someImage.myIsCube)
			{
				someViewDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURECUBE;
				// Each view covers every mip level, starting at the most detailed.
				someViewDesc.TextureCube = { 0, someImage.myMipCount };
			}
			else if (someImage.myArraySize > 1)
			{
				someViewDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2DARRAY;
				// The array view covers all mips and all slices, from slice 0 to myArraySize.
				someViewDesc.Texture2DArray = { 0, someImage.myMipCount, 0, someImage.myArraySize };
			}
			else
			{
				someViewDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
				someViewDesc.Texture2D = { 0, someImage.myMipCount };
			}
			someResult = aDevice->CreateShaderResourceView(someTexture.Get(), &someViewDesc, aTextureView);
			if (FAILED(someResult))
			{
				Report(somePath, "the texture view could not be created");
				return someResult;
			}
		}
		// The texture is handed out only once the view has succeeded; on an earlier return,
		// someTexture releases it.
		if (aTexture)
			*aTexture = someTexture.Detach();
		return S_OK;
	}
}

namespace Platform
{
	// Passing std::nullopt brings back the driver query.
	void SetS3tcSupportOverride(std::optional<bool> aIsSupported)
	{
		DirectX::ourS3tcSupportOverride = aIsSupported;
	}
}
