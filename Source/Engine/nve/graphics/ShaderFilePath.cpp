/*
 * Builds the path of a compiled shader from its name, decides whether that name may be read, and
 * words the source folder for error lines. WhyShaderNameRefused resolves both the name's file and
 * the cooked folder to absolute, normalised paths and then compares them.
 */
#include "graphics/ShaderFilePath.h"

#include "files/FilePath.h"
#include "settings/settings.h"

#include <system_error>

namespace fs = std::filesystem;

namespace Norv
{
	namespace
	{
		constexpr const char* COMPILED_SHADER_EXTENSION = ".cso";
	}

	// Example: name "shaders/sprite" with cooked folder "cooked" gives cooked/shaders/sprite.cso,
	// and with no folder set it gives shaders/sprite.cso.
	fs::path GetShaderFilePath(std::string_view aName)
	{
		const fs::path someFile = std::string(aName) + COMPILED_SHADER_EXTENSION;
		const fs::path& someCooked = Settings::GetCookedAssetsPath();
		return someCooked.empty() ? someFile : someCooked / someFile;
	}

	std::string WhyShaderNameRefused(std::string_view aName)
	{
		// Normalised first: a name may be spelled with '\' separators.
		if (Platform::ResolveFilePath(aName).is_absolute() || Platform::IsDriveOrNetworkName(aName))
			return "is an absolute path";
		// Judged by the spelling: a link the folder holds is its owner's.
		const fs::path& someCooked = Settings::GetCookedAssetsPath();
		// Both fs::absolute calls share this code, so a failure in either does not throw, and its
		// value is never read.
		std::error_code someError;
		const fs::path someFolder = Platform::ResolveFilePath(fs::absolute(someCooked.empty() ? fs::path(".") : someCooked, someError));
		// Both sides are resolved the same way, so "../x" falls beside the folder and is refused,
		// while "sub/../x" stays inside.
		if (Platform::IsWithin(Platform::ResolveFilePath(fs::absolute(GetShaderFilePath(aName), someError)), someFolder))
			return {};
		return someCooked.empty() ? "leads outside the working directory" : "leads outside the cooked folder";
	}

	std::string DescribeShaderFolder()
	{
		if (Settings::GetCookedAssetsPath().empty())
			return "no \"assets_path.cooked\" is set, so compiled shaders are read from the working directory";
		return "compiled shaders are read from the folder \"assets_path.cooked\" names";
	}
}
