/*
 * Manages PropertyVector values, which properties hold as owned raw pointers: Construct and Copy
 * allocate, Move hands the pointer over and nulls the source, and Destroy deletes it. FromJson
 * rebuilds a vector from an object with an element type name and items, reading each item as a
 * Property of that type; an item can itself be a vector, so reading recurses. NestingGuard bounds
 * that recursion per thread.
 */
#include "properties/PropertyVector.h"

#include "properties/JsonPaths.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Norv
{
	namespace
	{
		// Vectors of vectors are read recursively: a deeper file is refused before it
		// can exhaust the stack.
		constexpr int MAX_NESTING_DEPTH = 64;
		constexpr int NESTING_ERROR_ID = 510;

		// thread_local so that loads running on different threads each count their own depth.
		thread_local int ourReadDepth = 0;

		struct NestingGuard
		{
			NestingGuard()
			{
				// The check comes before the increment: with the limit of 64, the 65th nested read
				// throws error 510, and the guards already built restore the count as the stack
				// unwinds.
				if (ourReadDepth >= MAX_NESTING_DEPTH)
					throw nlohmann::json::other_error::create(NESTING_ERROR_ID, "property vectors nested deeper than " + std::to_string(MAX_NESTING_DEPTH) + " levels", nullptr);
				++ourReadDepth;
			}
			~NestingGuard() { --ourReadDepth; }
			NestingGuard(const NestingGuard&) = delete;
			NestingGuard& operator=(const NestingGuard&) = delete;
		};
	}

	void PropertyValueOps<PropertyVector*>::Construct(void* aDst)
	{
		::new (aDst) PropertyVector*(new PropertyVector());
	}

	void PropertyValueOps<PropertyVector*>::Copy(PropertyVector* const& aSrc, void* aDst)
	{
		::new (aDst) PropertyVector*(aSrc ? new PropertyVector(*aSrc) : new PropertyVector());
	}

	void PropertyValueOps<PropertyVector*>::Move(PropertyVector*& aSrc, void* aDst)
	{
		::new (aDst) PropertyVector*(aSrc);
		// The source is nulled so that a later Destroy on it deletes nothing.
		aSrc = nullptr;
	}

	void PropertyValueOps<PropertyVector*>::Destroy(PropertyVector*& aValue)
	{
		delete aValue;
		aValue = nullptr;
	}

	void PropertyValueOps<PropertyVector*>::FromJson(PropertyVector*& aValue, const nlohmann::json& aJson)
	{
		const NestingGuard someGuard;
		if (!aValue)
			aValue = new PropertyVector();
		PropertyVector& someVector = *aValue;
		// Items are cleared before the checks, so malformed json leaves an empty vector;
		// myElementType keeps its earlier value when a key is missing.
		someVector.myItems.clear();
		if (!aJson.is_object() || !aJson.contains("elementType") || !aJson.contains("items"))
			return;

		const StringId someTypeName = InternJsonText(aJson["elementType"]);
		someVector.myElementType = PropertyTypeBase::FindType(someTypeName);
		// An unknown type name leaves the vector empty with a null element type.
		if (!someVector.myElementType)
			return;

		// An object gives its members, an array its elements under "0", "1"...
		for (const auto& someItem : aJson["items"].items())
		{
			const StringId someKey = InternValueText(someItem.key());
			// An item whose key is already present keeps its first value.
			if (!someVector.myItems.contains(someKey))
				someVector.myItems.emplace(someKey, Property(someVector.myElementType, someItem.value()));
		}
	}

	void PropertyValueOps<PropertyVector*>::ToJson(PropertyVector* const& aValue, nlohmann::json& aJson)
	{
		// A null vector writes nothing and leaves aJson as it was.
		if (!aValue)
			return;
		aJson["elementType"] = aValue->myElementType ? aValue->myElementType->GetName().c_str() : "";
		nlohmann::json& someItems = aJson["items"] = nlohmann::json::object();
		for (const auto& [someKey, someValue] : aValue->myItems)
			someValue.ToJson(someItems[someKey.c_str()]);
	}
}
