/*
 * Reads object definitions from ".nvo" json files under the game assets folder, keeps them in a
 * registry keyed by the interned file stem, and copies a definition's properties for a scene
 * object with its per-instance overrides applied. RegisterObjectDefinitionFiles walks the asset
 * files and passes each to ReadObjectDefinition as a path relative to the game assets folder. A
 * definition that fails to read is dropped. One whose name is already registered is refused with a
 * line on standard output. CollectObjectProperties needs the registry filled first, since it finds
 * the definition by the object's definition name.
 */
#include "scene/ObjectDefinition.h"

#include "loaders/JsonWords.h"
#include "scene/AssetWalk.h"
#include "scene/JsonFiles.h"
#include "settings/settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace Norv
{
	namespace
	{
		constexpr const char* DEFINITION_EXTENSION = ".nvo";

		// Each entry of "properties" becomes one PropertyDefinition, in file order, and an entry
		// whose type reads as null is left out. Nothing here catches what the impl readers throw,
		// so a ValueError reaches ReadObjectDefinition, which drops the whole definition.
		void ReadPropertyEntries(const nlohmann::json& aDocument, ObjectDefinition& aDefinition, const fs::path& aFile)
		{
			const std::vector<const nlohmann::json*> someEntries = impl::ReadEntries(aDocument, "properties");
			for (std::size_t someIndex = 0; someIndex < someEntries.size(); ++someIndex)
			{
				const nlohmann::json& someEntry = *someEntries[someIndex];
				// The owner label counts entries from 1, so the third entry is labelled with 3.
				const std::string someOwner = impl::RequireEntry(someEntry, someIndex + 1);
				PropertyDefinition someRecord;
				someRecord.name = impl::RequireName(someEntry, "name", someOwner);
				someRecord.group = impl::ReadName(someEntry, "group", someOwner);
				someRecord.description = impl::ReadName(someEntry, "description", someOwner);
				const bool someIsDynamic = impl::RequireFlag(someEntry, "is-dynamic", someOwner);
				const bool someIsPerInstance = impl::RequireFlag(someEntry, "is-per-instance", someOwner);
				// Both flags are required. With "is-dynamic" true and "is-per-instance" false, the
				// mask is PROPERTY_FLAG_DYNAMIC alone.
				someRecord.flags = (someIsDynamic ? PROPERTY_FLAG_DYNAMIC : 0u) | (someIsPerInstance ? PROPERTY_FLAG_PER_INSTANCE : 0u);
				someRecord.type = impl::ReadPropertyType(someEntry, someOwner, aFile);
				if (!someRecord.type)
					continue;
				// The value is read against the type just found, so it must come after the null
				// check.
				someRecord.value = impl::ReadPropertyValue(someEntry, someOwner, *someRecord.type);
				aDefinition.properties.push_back(std::move(someRecord));
			}
		}

		// aFile relative to the game assets folder, both made absolute first.
		std::string RelativeToGameAssets(const fs::path& aFile)
		{
			// Errors from absolute are ignored. lexically_relative works on spelling alone, so a
			// file outside the assets folder gives a path starting with "..", and one on another
			// root gives an empty path.
			std::error_code someError;
			const fs::path someFile = fs::absolute(aFile, someError).lexically_normal();
			const fs::path someAssets = fs::absolute(Settings::GetGameAssetsPath(), someError).lexically_normal();
			return someFile.lexically_relative(someAssets).string();
		}

		void RegisterDefinitionFile(ObjectDefinitionRegistry& aRegistry, const fs::path& aFile)
		{
			// The definition is built on the heap so that the registry can own it.
			// ReadObjectDefinition joins the relative path back onto the game assets folder.
			auto someDefinition = std::make_unique<ObjectDefinition>();
			if (!ReadObjectDefinition(*someDefinition, RelativeToGameAssets(aFile).c_str()))
				return;
			// The name is copied before the move, because the pointer is empty afterwards.
			const StringId someName = someDefinition->name;
			if (!aRegistry.Add(std::move(someDefinition)))
				std::cout << "Multiple nvo files exist with same name. That is not allowed: " << impl::QuoteText(someName.c_str()) << '\n';
		}
	}

	const ObjectDefinition* ObjectDefinitionRegistry::Find(StringId aName) const
	{
		// A name that tests false never matches, so an object without a definition name finds
		// nothing.
		if (!aName)
			return nullptr;
		const auto someFound = myDefinitions.find(aName);
		return someFound == myDefinitions.end() ? nullptr : someFound->second.get();
	}

	bool ObjectDefinitionRegistry::Add(std::unique_ptr<ObjectDefinition> aDefinition)
	{
		const StringId someName = aDefinition->name;
		// On a duplicate name, try_emplace leaves the map unchanged: the first file stays, and the
		// new definition is destroyed with the argument. The result says whether it went in.
		return myDefinitions.try_emplace(someName, std::move(aDefinition)).second;
	}

	bool ReadObjectDefinition(ObjectDefinition& aDefinition, const char* aPath)
	{
		// The path is stored even when reading then fails.
		aDefinition.path = aPath;
		const fs::path someFile = Settings::GetGameAssetsPath() / aPath;
		return impl::ReadJsonFile(someFile, [&](const nlohmann::json& aDocument) {
			try
			{
				// The name is the file stem, so files with equal stems in different folders
				// collide in the registry.
				aDefinition.name = impl::InternName(fs::path(aPath).stem().string(), "its file name");
				impl::RequireObject(aDocument, "the file", "one object with \"parent-object-definition\" and \"properties\"");
				aDefinition.parent = impl::RequireName(aDocument, "parent-object-definition");
				ReadPropertyEntries(aDocument, aDefinition, someFile);
				return true;
			}
			catch (const impl::ValueError& anError)
			{
				// A ValueError marks the whole definition as unused, and false goes back through
				// the reader.
				std::cerr << "Object definition " << impl::QuotePath(someFile.string()) << " is not used: " << anError.what() << '\n';
				return false;
			}
		});
	}

	void RegisterObjectDefinitionFiles(ObjectDefinitionRegistry& aRegistry, const std::string& aRoot)
	{
		ForEachAssetFile(aRoot, DEFINITION_EXTENSION, "object definitions", [&](const fs::path& aFile) { RegisterDefinitionFile(aRegistry, aFile); });
	}

	// Appends one copy of each definition property to aOut, without clearing it first. A
	// per-instance property takes the value of the object's first override with the same name, but
	// only when that override's type pointer equals the definition's.
	void CollectObjectProperties(const SceneObject& aObject, const ObjectDefinitionRegistry& aRegistry, std::vector<PropertyDefinition>& aOut)
	{
		const ObjectDefinition* someDefinition = aRegistry.Find(aObject.definition);
		if (!someDefinition)
			return;
		for (const PropertyDefinition& someRecord : someDefinition->properties)
		{
			PropertyDefinition& someCollected = aOut.emplace_back(someRecord);
			if (!(someRecord.flags & PROPERTY_FLAG_PER_INSTANCE))
				continue;
			// Only the first override of the name counts, even when its type differs.
			const auto someOverride = std::find_if(aObject.properties.begin(), aObject.properties.end(),
				[&](const PropertyOverride& aOverride) { return aOverride.name == someRecord.name; });
			// With overrides [speed: float 2, speed: int 3] and a float definition, the value 2 is
			// used. With a lone int override, the definition's own value stays.
			if (someOverride != aObject.properties.end() && someOverride->type == someRecord.type)
				someCollected.value = someOverride->value;
		}
	}
}
