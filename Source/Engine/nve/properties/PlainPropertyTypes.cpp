/*
 * Converts the plain property types (integers, floats, booleans, StringIds, vectors of two to four
 * floats and colors) to and from json. Readers mostly rely on the json library's own conversions
 * and the type errors they throw; the integer reader also accepts floats and booleans. Vectors and
 * colors go through ReadComponents, which reads components in order from an array. Writers store
 * floats as doubles, the library's float type.
 */
#include "properties/PlainPropertyTypes.h"

#include "properties/JsonPaths.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

namespace Norv
{
	namespace
	{
		// Element aIndex of an array. Anything but an array gets the library's
		// type error 305 from operator[]; a short array its range error from at().
		const nlohmann::json& Component(const nlohmann::json& aJson, std::size_t aIndex)
		{
			// at() is used only for arrays, so a short array gives the library's range error 401
			// instead of reading past the end.
			return aJson.is_array() ? aJson.at(aIndex) : aJson[aIndex];
		}

		// Components are written one by one, so those read before an error stay written.
		void ReadComponents(const nlohmann::json& aJson, std::initializer_list<float*> aComponents)
		{
			// Reading [1] as a Float2 sets x to 1 before reading y throws the range error, so x
			// keeps its new value.
			std::size_t someIndex = 0;
			for (float* someComponent : aComponents)
				*someComponent = Component(aJson, someIndex++).get<float>();
		}

		// Clamps, because casting an out-of-range double to an integer is undefined: NaN gives 0,
		// 3e9 gives 2147483647, -3e9 gives -2147483648, and 2.9 and -2.9 give 2 and -2 (truncation
		// toward zero).
		std::int32_t TruncateToInt(double aValue)
		{
			constexpr double someMin = std::numeric_limits<std::int32_t>::min();
			constexpr double someMax = std::numeric_limits<std::int32_t>::max();
			if (std::isnan(aValue))
				return 0;
			// Both limits are exact as doubles, so a value equal to a limit returns that limit and
			// everything strictly between is cast safely.
			if (aValue <= someMin)
				return std::numeric_limits<std::int32_t>::min();
			if (aValue >= someMax)
				return std::numeric_limits<std::int32_t>::max();
			return static_cast<std::int32_t>(aValue);
		}
	}

	void PropertyValueOps<std::int32_t>::FromJson(std::int32_t& aValue, const nlohmann::json& aJson)
	{
		// An integer outside the int32 range is narrowed by the cast, not clamped like a float:
		// 4294967297 becomes 1. A string or null throws the library's error 302 from get.
		if (aJson.is_number_float())
			aValue = TruncateToInt(aJson.get<double>());
		else if (aJson.is_boolean())
			aValue = aJson.get<bool>() ? 1 : 0;
		else
			aValue = static_cast<std::int32_t>(aJson.get<std::int64_t>());
	}

	void PropertyValueOps<std::int32_t>::ToJson(const std::int32_t& aValue, nlohmann::json& aJson)
	{
		aJson = aValue;
	}

	void PropertyValueOps<float>::FromJson(float& aValue, const nlohmann::json& aJson)
	{
		// get<float> narrows the library's double and accepts booleans as 0 and 1; any other kind
		// of value throws a type error.
		aValue = aJson.get<float>();
	}

	void PropertyValueOps<float>::ToJson(const float& aValue, nlohmann::json& aJson)
	{
		aJson = static_cast<double>(aValue);
	}

	void PropertyValueOps<bool>::FromJson(bool& aValue, const nlohmann::json& aJson)
	{
		// Only a json boolean is accepted: a number 0 or 1 throws 302, unlike the Int reader,
		// which takes booleans.
		aValue = aJson.get<bool>();
	}

	void PropertyValueOps<bool>::ToJson(const bool& aValue, nlohmann::json& aJson)
	{
		aJson = aValue;
	}

	void PropertyValueOps<StringId>::FromJson(StringId& aValue, const nlohmann::json& aJson)
	{
		// Same text form as PathJson: ToJson writes c_str() and InternJsonText turns the empty
		// text back into the null id.
		aValue = InternJsonText(aJson);
	}

	void PropertyValueOps<StringId>::ToJson(const StringId& aValue, nlohmann::json& aJson)
	{
		aJson = aValue.c_str();
	}

	void PropertyValueOps<Vector2<float>>::FromJson(Vector2<float>& aValue, const nlohmann::json& aJson)
	{
		ReadComponents(aJson, { &aValue.x, &aValue.y });
	}

	void PropertyValueOps<Vector2<float>>::ToJson(const Vector2<float>& aValue, nlohmann::json& aJson)
	{
		aJson = nlohmann::json::array({ static_cast<double>(aValue.x), static_cast<double>(aValue.y) });
	}

	void PropertyValueOps<Vector3<float>>::FromJson(Vector3<float>& aValue, const nlohmann::json& aJson)
	{
		ReadComponents(aJson, { &aValue.x, &aValue.y, &aValue.z });
	}

	void PropertyValueOps<Vector3<float>>::ToJson(const Vector3<float>& aValue, nlohmann::json& aJson)
	{
		aJson = nlohmann::json::array({ static_cast<double>(aValue.x), static_cast<double>(aValue.y), static_cast<double>(aValue.z) });
	}

	void PropertyValueOps<Vector4<float>>::FromJson(Vector4<float>& aValue, const nlohmann::json& aJson)
	{
		ReadComponents(aJson, { &aValue.x, &aValue.y, &aValue.z, &aValue.w });
	}

	void PropertyValueOps<Vector4<float>>::ToJson(const Vector4<float>& aValue, nlohmann::json& aJson)
	{
		aJson = nlohmann::json::array({ static_cast<double>(aValue.x), static_cast<double>(aValue.y), static_cast<double>(aValue.z), static_cast<double>(aValue.w) });
	}

	void PropertyValueOps<Color>::FromJson(Color& aValue, const nlohmann::json& aJson)
	{
		// A color has the same form as a Float4: four numbers, in the order r, g, b, a.
		ReadComponents(aJson, { &aValue.r, &aValue.g, &aValue.b, &aValue.a });
	}

	void PropertyValueOps<Color>::ToJson(const Color& aValue, nlohmann::json& aJson)
	{
		aJson = nlohmann::json::array({ static_cast<double>(aValue.r), static_cast<double>(aValue.g), static_cast<double>(aValue.b), static_cast<double>(aValue.a) });
	}
}
