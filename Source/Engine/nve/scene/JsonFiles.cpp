/*
 * Helpers for reading scene and object-definition json, turning each value of the wrong form into
 * a ValueError sentence that names the key, where it sits and what was found there. ReadJsonFile
 * loads and parses a whole file and hands the document to a callback. The Read and Require
 * functions look up a member through FindMember and check its kind before converting it, so the
 * library's type errors never reach the messages. Property entries go through RequireEntry for a
 * label, ReadPropertyType for the type, then ReadPropertyValue, which catches the library's
 * exceptions and rewords them.
 */
#include "scene/JsonFiles.h"

#include "files/FilePath.h"
#include "loaders/JsonWords.h"
#include "properties/JsonPaths.h"
#include "properties/PropertyType.h"
#include "stringRegistry/StringRegistry.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <optional>
#include <string_view>

namespace Norv::impl
{
	namespace
	{
		// What a json value is, in plain words; a key not there is "missing".
		std::string Describe(const nlohmann::json* aValue)
		{
			return aValue ? DescribeJsonValue(*aValue) : "missing";
		}

		std::string Quoted(const char* aKey)
		{
			return std::string("\"") + aKey + "\"";
		}

		// A key where it sits: "name", or property "hp": "name" for a property entry's key.
		std::string KeyLabel(const std::string& anOwner, const std::string& aWhat)
		{
			// With owner property "hp" and the key "name", the label is property "hp": "name"; an
			// empty owner gives just "name".
			return (anOwner.empty() ? "" : anOwner + ": ") + aWhat;
		}

		[[noreturn]] void ThrowWrongForm(const std::string& anOwner, const std::string& aWhat, const std::string& aForm, const nlohmann::json* aFound)
		{
			// For example: "scale" must be a text, but is followed by the description of the value
			// found, or by missing when there is none.
			throw ValueError(KeyLabel(anOwner, aWhat) + " must be " + aForm + ", but is " + Describe(aFound));
		}

		bool FitsTheRegistry(const std::string& aText)
		{
			// The same bound as InternValueText: the size plus one must fit the limit, so a text
			// of exactly STRING_REGISTRY_SIZE_LIMIT bytes is refused.
			return aText.size() + 1 <= STRING_REGISTRY_SIZE_LIMIT;
		}

		bool IsNumber(const nlohmann::json& aValue)
		{
			// Booleans count as numbers, matching get<float>, which reads true as 1.
			return aValue.is_number() || aValue.is_boolean();
		}

		// The form a value of a property type takes in a file, by the type's display name.
		std::string_view DescribeTypeForm(std::string_view aTypeName)
		{
			struct TypeForm
			{
				std::string_view myType;
				std::string_view myForm;
			};
			// Keyed by display name; a type not listed gets the generic form "its json form".
			static constexpr TypeForm ourForms[] = {
				{ "Int", "a number" }, { "Float", "a number" }, { "Bool", "true or false" }, { "StringId", "a text" },
				{ "Float2", "a list of 2 numbers" }, { "Float3", "a list of 3 numbers" }, { "Float4", "a list of 4 numbers" },
				{ "Color", "a list of 4 numbers" }, { "Model", "an object of path texts" }, { "Sprite", "an object of path texts" },
				{ "Scene", "an object with a \"scene_path\" text" }, { "Animation Clip", "an object with a \"clip_path\" text" },
				{ "Vector", "an object with an \"elementType\" text and \"items\"" },
			};
			for (const TypeForm& someForm : ourForms)
				if (someForm.myType == aTypeName)
					return someForm.myForm;
			return "its json form";
		}
	}

	bool ReadJsonFile(const std::filesystem::path& aPath, const std::function<bool(const nlohmann::json&)>& aRead)
	{
		const std::optional<std::vector<std::uint8_t>> someBytes = Platform::ReadWholeFile(aPath);
		if (!someBytes)
		{
			std::cerr << "Could not open " << QuotePath(aPath.string()) << ": " << Platform::WhyUnreadable(aPath) << '\n';
			return false;
		}
		// The bytes are copied as they are; any check on the text's encoding is left to the
		// parser.
		const std::string someText(someBytes->begin(), someBytes->end());
		std::string someFault;
		const std::optional<nlohmann::json> someDocument = ParseJson(someText, false, someFault); // what follows the first value is not read
		if (!someDocument)
		{
			std::cerr << "Could not read " << QuotePath(aPath.string()) << ": " << someFault << '\n';
			return false;
		}
		// The callback's result is returned as it is, and exceptions thrown by aRead are not
		// caught here.
		return aRead(*someDocument);
	}

	void RequireObject(const nlohmann::json& aJson, const std::string& aWhat, const std::string& aForm)
	{
		if (!aJson.is_object())
			ThrowWrongForm({}, aWhat, aForm, &aJson);
	}

	const nlohmann::json* FindMember(const nlohmann::json& anObject, const char* aKey)
	{
		const auto someFound = anObject.find(aKey);
		// find on a json that is no object returns end(), so a non-object gives null, and the
		// Require functions then say "missing".
		return someFound == anObject.end() ? nullptr : &*someFound;
	}

	std::string ReadText(const nlohmann::json& anObject, const char* aKey, const std::string& aDefault, const std::string& anOwner)
	{
		const nlohmann::json* someValue = FindMember(anObject, aKey);
		if (!someValue)
			return aDefault;
		// A key that is present but holds no string, null included, is an error; only a missing
		// key gives aDefault.
		if (!someValue->is_string())
			ThrowWrongForm(anOwner, Quoted(aKey), "a text", someValue);
		return someValue->get<std::string>();
	}

	std::string RequireText(const nlohmann::json& anObject, const char* aKey, const std::string& anOwner)
	{
		const nlohmann::json* someValue = FindMember(anObject, aKey);
		// Missing and wrong kind share one message; Describe turns the null pointer into
		// "missing".
		if (!someValue || !someValue->is_string())
			ThrowWrongForm(anOwner, Quoted(aKey), "a text", someValue);
		return someValue->get<std::string>();
	}

	bool RequireFlag(const nlohmann::json& anObject, const char* aKey, const std::string& anOwner)
	{
		const nlohmann::json* someValue = FindMember(anObject, aKey);
		if (!someValue || !someValue->is_boolean())
			ThrowWrongForm(anOwner, Quoted(aKey), "true or false", someValue);
		return someValue->get<bool>();
	}

	void ReadNumbers(const nlohmann::json& anObject, const char* aKey, std::span<float> aOut)
	{
		const nlohmann::json* someValue = FindMember(anObject, aKey);
		const std::string someForm = "a list of " + std::to_string(aOut.size()) + " numbers";
		// Longer lists are accepted; [1,2] read for three numbers fails with the form "a list of 3
		// numbers".
		if (!someValue || !someValue->is_array() || someValue->size() < aOut.size())
			ThrowWrongForm({}, Quoted(aKey), someForm, someValue);
		for (std::size_t someIndex = 0; someIndex < aOut.size(); ++someIndex)
		{
			const nlohmann::json& someElement = (*someValue)[someIndex];
			if (!IsNumber(someElement))
				throw ValueError(Quoted(aKey) + " must be " + someForm + ", but its value " + std::to_string(someIndex + 1) + " is " + Describe(&someElement));
			// Elements before a bad one are already written to aOut when the error is thrown.
			aOut[someIndex] = someElement.get<float>();
		}
	}

	std::vector<const nlohmann::json*> ReadEntries(const nlohmann::json& anObject, const char* aKey)
	{
		std::vector<const nlohmann::json*> someEntries;
		const nlohmann::json* someValue = FindMember(anObject, aKey);
		// null counts as no entries, the same as a missing key.
		if (!someValue || someValue->is_null())
			return someEntries;
		if (!someValue->is_array() && !someValue->is_object())
			ThrowWrongForm({}, Quoted(aKey), "a list of property entries", someValue);
		for (const nlohmann::json& someEntry : *someValue)
			someEntries.push_back(&someEntry);
		return someEntries;
	}

	std::string RequireEntry(const nlohmann::json& anEntry, std::size_t aPlace)
	{
		const std::string somePlace = "property entry " + std::to_string(aPlace);
		RequireObject(anEntry, somePlace, "an object with \"name\", \"type\" and \"value\"");
		const nlohmann::json* someName = FindMember(anEntry, "name");
		// Falls back to the numbered label when "name" is missing or is no text.
		return someName && someName->is_string() ? "property " + QuoteText(someName->get_ref<const std::string&>()) : somePlace;
	}

	const PropertyTypeBase* ReadPropertyType(const nlohmann::json& anEntry, const std::string& anOwner, const std::filesystem::path& aFile)
	{
		const std::string someTypeName = RequireText(anEntry, "type", anOwner);
		// A name too long to intern is no type's name.
		const PropertyTypeBase* someType = FitsTheRegistry(someTypeName) ? PropertyTypeBase::FindType(StringRegistry::RegisterOrGetString(someTypeName)) : nullptr;
		if (!someType)
			std::cerr << QuotePath(aFile.string()) << ": " << anOwner << " has the unknown type " << QuoteText(someTypeName) << " and is skipped\n";
		return someType;
	}

	Property ReadPropertyValue(const nlohmann::json& anEntry, const std::string& anOwner, const PropertyTypeBase& aType)
	{
		// A static null stands in for a missing "value"; the type's reader decides what null
		// means. For example, a Sprite stays the default, while an Int throws.
		static const nlohmann::json ourNull;
		const nlohmann::json* someValue = FindMember(anEntry, "value");
		try
		{
			return Property(&aType, someValue ? *someValue : ourNull);
		}
		catch (const nlohmann::json::exception& anError)
		{
			// Error 511 can come from any depth inside the value and always gives the length
			// message.
			if (anError.id == TEXT_TOO_LONG_ERROR_ID)
				throw ValueError(anOwner + ": \"value\" holds a text longer than the " + std::to_string(STRING_REGISTRY_SIZE_LIMIT - 1) + " bytes a name or path may have");
			// The library knows only the innermost value it met; the message names the whole.
			const std::string someForm = "a value of type \"" + std::string(aType.GetDisplayName()) + "\" (" + std::string(DescribeTypeForm(aType.GetDisplayName())) + ")";
			// For an array or object the failing part may be nested inside it, so the message adds
			// that the whole does not read as one; a scalar is itself the wrong value.
			const bool someIsWhole = someValue && (someValue->is_array() || someValue->is_object());
			throw ValueError(anOwner + ": \"value\" must be " + someForm + ", but is " + Describe(someValue) + (someIsWhole ? " that does not read as one" : ""));
		}
	}

	StringId ReadName(const nlohmann::json& anObject, const char* aKey, const std::string& anOwner)
	{
		// A missing key reads as the empty text, which interns to the null id.
		return InternName(ReadText(anObject, aKey, std::string(), anOwner), KeyLabel(anOwner, Quoted(aKey)));
	}

	StringId RequireName(const nlohmann::json& anObject, const char* aKey, const std::string& anOwner)
	{
		return InternName(RequireText(anObject, aKey, anOwner), KeyLabel(anOwner, Quoted(aKey)));
	}

	StringId InternName(const std::string& aText, const std::string& aWhat)
	{
		// A text of exactly STRING_REGISTRY_SIZE_LIMIT bytes fails here, and the message gives the
		// limit minus one as the most allowed.
		if (!FitsTheRegistry(aText))
			throw ValueError(aWhat + " must be a text of at most " + std::to_string(STRING_REGISTRY_SIZE_LIMIT - 1) + " bytes, but is one of " + std::to_string(aText.size()) + " bytes");
		return StringRegistry::RegisterOrGetString(aText);
	}
}
