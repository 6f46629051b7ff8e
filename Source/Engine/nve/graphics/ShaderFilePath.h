#pragma once
// Where a compiled shader's file lies: <cooked folder>/<name>.cso, or <name>.cso
// from the working directory when the settings name no cooked folder. Names
// come from the code ("shaders/...") and from the data (a model's shaders).
#include <filesystem>
#include <string>
#include <string_view>

namespace Norv
{
	std::filesystem::path GetShaderFilePath(std::string_view aName);

	// Why the file of aName is not to be read, as the end of a sentence about the
	// name; "" when it may be: "is an absolute path" (or a drive or a network
	// name), "leads outside the cooked folder" (by its spelling: links the folder
	// holds are followed), or without one "leads outside the working directory".
	std::string WhyShaderNameRefused(std::string_view aName);

	// Where compiled shaders are read from, naming the settings key that says so,
	// for the line about a shader that cannot be read.
	std::string DescribeShaderFolder();
}
