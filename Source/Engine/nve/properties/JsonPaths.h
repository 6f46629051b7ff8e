#pragma once
// Reading and writing the texts of property values: the paths of the asset
// references, StringIds and the keys of property vectors.
#include "stringRegistry/StringId.h"
#include "stringRegistry/StringRegistry.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Norv
{
	// Our own error id, thrown as a json library error beside the library's ones
	// (it has no 511), for a text too long for the string registry.
	constexpr int TEXT_TOO_LONG_ERROR_ID = 511;

	// aText interned; the empty text gives the null id. A text too long for the
	// string registry throws our error 511 and never reaches the registry.
	inline StringId InternValueText(std::string_view aText)
	{
		if (aText.size() + 1 > STRING_REGISTRY_SIZE_LIMIT)
			throw nlohmann::json::other_error::create(TEXT_TOO_LONG_ERROR_ID, "a text of " + std::to_string(aText.size()) + " bytes, longer than a name or path may be", nullptr);
		return StringRegistry::RegisterOrGetString(aText);
	}

	// A json string interned as InternValueText does: error 302 when it is no string.
	inline StringId InternJsonText(const nlohmann::json& aText)
	{
		return InternValueText(aText.get<std::string>());
	}

	// The interned string under aKey of an object (null when absent): error 306
	// when aJson is no object, 302 when the value is no string.
	inline StringId ReadPathValue(const nlohmann::json& aJson, const char* aKey)
	{
		return InternValueText(aJson.value(aKey, std::string()));
	}

	// A path as a json string; null as the empty string.
	inline nlohmann::json PathJson(const StringId& aPath)
	{
		return aPath.c_str();
	}
}
