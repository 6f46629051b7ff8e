#include "graphics/ShaderFilePath.h"

#include "files/FilePath.h"
#include "settings/settings.h"

namespace fs = std::filesystem;

namespace Norv
{
	namespace
	{
		constexpr const char* COMPILED_SHADER_EXTENSION = ".cso";
	}

	fs::path GetShaderFilePath(std::string_view aName)
	{
		const fs::path someFile = std::string(aName) + COMPILED_SHADER_EXTENSION;
		const fs::path& someCooked = Settings::GetCookedAssetsPath();
		return someCooked.empty() ? someFile : someCooked / someFile;
	}

	std::string WhyShaderNameRefused(std::string_view aName)
	{
		// Normalised first: a name may be spelled with '\' separators.
		if (Platform::ResolveFilePath(aName).is_absolute())
			return "is an absolute path";
		const fs::path& someCooked = Settings::GetCookedAssetsPath();
		const fs::path someFolder = someCooked.empty() ? fs::path(".") : someCooked;
		if (Platform::IsWithin(Platform::RealPath(Platform::ResolveFilePath(GetShaderFilePath(aName))), Platform::RealPath(someFolder)))
			return {};
		return someCooked.empty() ? "leads outside the working directory" : "leads outside the cooked folder";
	}
}
