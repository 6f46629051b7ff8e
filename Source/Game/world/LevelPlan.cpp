#include "world/LevelPlan.h"

#include "world/PlacementLimits.h"
#include "world/TileCollisionGrid.h"
#include "world/entities/Door.h"
#include "world/entities/Player.h"

#include "graphics/ShaderFilePath.h"
#include "loaders/JsonWords.h"
#include "properties/AssetReferenceProperties.h"
#include "scene/SceneSerialize.h"
#include "settings/settings.h"
#include "stringRegistry/StringRegistry.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <utility>

namespace
{
	using Norv::impl::QuotePath;
	using Norv::impl::QuoteText;

	Norv::StringId Name(std::string_view aText)
	{
		return Norv::StringRegistry::RegisterOrGetString(aText);
	}

	// Decided by the first marker property of the list.
	ObjectCategory FindCategory(const std::vector<Norv::PropertyDefinition>& aProperties, Norv::StringId& anEntityType)
	{
		static const Norv::StringId ourEntity = Name("entityId"), ourTile = Name("tileId"), ourProp = Name("prop"), ourSystem = Name("system");
		for (const Norv::PropertyDefinition& someProperty : aProperties)
		{
			if (someProperty.name == ourEntity)
			{
				const Norv::StringId* someType = someProperty.value.TryGet<Norv::StringId>();
				anEntityType = someType ? *someType : Norv::StringId();
				return ObjectCategory::Entity;
			}
			if (someProperty.name == ourTile)
				return ObjectCategory::Tile;
			if (someProperty.name == ourProp)
				return ObjectCategory::Prop;
			if (someProperty.name == ourSystem)
				return ObjectCategory::System;
		}
		return ObjectCategory::None;
	}

	// What marks an object as an entity when its "entityId" is missing: a definition
	// filed under "entities", or a key that only entities read.
	bool IsEntityDefinition(const Norv::ObjectDefinition& aDefinition)
	{
		static const Norv::StringId ourEntityKeys[] = { Name("targetScene"), Name("colliderOffset"), Name("colliderSize"), Name("connectedLever"),
			Name("connectedDoor"), Name("isBoss"), Name("panOnOpen"), Name("pickupType"), Name("positionZ") };
		const std::filesystem::path somePath(aDefinition.path);
		return std::find(somePath.begin(), somePath.end(), "entities") != somePath.end()
			|| std::any_of(aDefinition.properties.begin(), aDefinition.properties.end(), [](const Norv::PropertyDefinition& aProperty) {
				   return std::find(std::begin(ourEntityKeys), std::end(ourEntityKeys), aProperty.name) != std::end(ourEntityKeys);
			   });
	}

	// The objects skipped for one definition name: it is not registered, or its
	// definition has no marker.
	struct SkippedObjects
	{
		Norv::StringId name;
		const Norv::ObjectDefinition* definition = nullptr; // null when not registered
		std::size_t count = 0;
		std::string firstObject;
	};

	void AddSkipped(std::vector<SkippedObjects>& aSkipped, const Norv::SceneObject& anObject, const Norv::ObjectDefinition* aDefinition)
	{
		auto someFound = std::find_if(aSkipped.begin(), aSkipped.end(), [&](const SkippedObjects& aGroup) { return aGroup.name == anObject.definition; });
		if (someFound == aSkipped.end())
			someFound = aSkipped.insert(aSkipped.end(), { anObject.definition, aDefinition, 0, anObject.name });
		++someFound->count;
	}

	void ReportSkipped(const std::vector<SkippedObjects>& aSkipped, const std::string& aScenePath)
	{
		for (const SkippedObjects& someSkipped : aSkipped)
		{
			const bool someIsOne = someSkipped.count == 1;
			std::cerr << "Scene " << QuoteText(aScenePath) << ": ";
			if (someIsOne)
				std::cerr << "object " << QuoteText(someSkipped.firstObject) << " is skipped: ";
			else
				std::cerr << someSkipped.count << " objects are skipped (the first is " << QuoteText(someSkipped.firstObject) << "): ";
			if (someSkipped.definition)
				std::cerr << (someIsOne ? "its" : "their") << " object definition " << QuotePath(someSkipped.definition->path) << " has "
						  << (IsEntityDefinition(*someSkipped.definition) ? "no \"entityId\"\n" : "none of \"entityId\", \"tileId\", \"prop\" and \"system\"\n");
			else if (someSkipped.name)
				std::cerr << (someIsOne ? "its" : "their") << " object definition " << QuoteText(someSkipped.name.View()) << " is not registered\n";
			else
				std::cerr << (someIsOne ? "it names" : "they name") << " no object definition\n";
		}
	}

	enum class AssetKind
	{
		Model,
		Texture,
		Clip,
		Shader,
	};

	// One asset path a property's value holds, under its key in the value.
	struct AssetPath
	{
		const char* key;
		Norv::StringId path;
		AssetKind kind;

		bool operator==(const AssetPath&) const = default;
	};

	// The paths a "Model", "Sprite" or "Animation Clip" value names; none for other values.
	std::vector<AssetPath> FindAssetPaths(const Norv::Property& aValue)
	{
		std::vector<AssetPath> somePaths;
		const auto Add = [&somePaths](const char* aKey, Norv::StringId aPath, AssetKind aKind) {
			if (aPath)
				somePaths.push_back({ aKey, aPath, aKind });
		};
		if (const Norv::SceneModelHandle* someHandle = aValue.TryGet<Norv::SceneModelHandle>())
		{
			const Norv::SceneModel& someModel = someHandle->Get();
			// An empty texture or shader name asks for none; an empty model path is a model never drawn.
			somePaths.push_back({ "path", someModel.myPath, AssetKind::Model });
			for (const auto& someMesh : someModel.myTextures)
				for (const Norv::StringId someTexture : someMesh)
					Add("textures", someTexture, AssetKind::Texture);
			Add("vertexShader", someModel.myVertexShader, AssetKind::Shader);
			Add("pixelShader", someModel.myPixelShader, AssetKind::Shader);
		}
		else if (const Norv::SceneSpriteHandle* someSprite = aValue.TryGet<Norv::SceneSpriteHandle>())
		{
			for (const Norv::StringId someTexture : someSprite->Get().myTextures)
				Add("textures", someTexture, AssetKind::Texture);
		}
		else if (const Norv::AnimationClipHandle* someClip = aValue.TryGet<Norv::AnimationClipHandle>())
			Add("clip_path", someClip->Get().myClipPath, AssetKind::Clip);
		return somePaths;
	}

	// Why the path is not used, "" when it is said nothing of: a model with no path or
	// one that resolves nowhere; a texture or clip whose file would lie outside the data
	// folders (a missing one is the loader's to say); a shader outside the folder shaders
	// are read from.
	std::string FindRefusal(const AssetPath& aPath)
	{
		if (aPath.kind == AssetKind::Model && aPath.path.View().empty())
			return "is empty";
		if (aPath.kind == AssetKind::Shader)
			return Norv::WhyShaderNameRefused(aPath.path.View());
		if (!Norv::Settings::ResolveAssetPath(aPath.path.View()).empty())
			return {};
		const std::string someWhy = Norv::Settings::WhyUnresolved(aPath.path.View());
		return aPath.kind == AssetKind::Model || someWhy == Norv::Settings::LEADS_OUTSIDE ? someWhy : std::string();
	}

	// Every asset path of the objects planned that is not used: once per definition
	// and path when the definition gives it, once per object and path when the
	// object's own value does, each said against the file that holds it.
	class AssetPathCheck
	{
	public:
		explicit AssetPathCheck(const std::string& aScenePath)
			: myScenePath(aScenePath)
		{
		}

		void Check(const PlannedObject& anObject)
		{
			// The merged list holds the definition's records in order, so a path
			// other than the definition's own at the same place is the object's.
			const std::vector<Norv::PropertyDefinition>& someDefaults = anObject.definition->properties;
			for (std::size_t someIndex = 0; someIndex < anObject.properties.size(); ++someIndex)
			{
				const Norv::PropertyDefinition& someProperty = anObject.properties[someIndex];
				const std::vector<AssetPath> someDefaultPaths = FindAssetPaths(someDefaults[someIndex].value);
				for (const AssetPath& somePath : FindAssetPaths(someProperty.value))
				{
					const bool someIsObjects = std::find(someDefaultPaths.begin(), someDefaultPaths.end(), somePath) == someDefaultPaths.end();
					const void* someSource = someIsObjects ? static_cast<const void*>(anObject.object) : anObject.definition;
					if (!myChecked.emplace(someSource, somePath.path.GetPointer()).second)
						continue;
					const std::string someWhy = FindRefusal(somePath);
					if (someWhy.empty())
						continue;
					if (someIsObjects)
						std::cerr << "Scene " << QuoteText(myScenePath) << ": object " << QuoteText(anObject.object->name);
					else
						std::cerr << "Object definition " << QuotePath(anObject.definition->path);
					std::cerr << ": property " << QuoteText(someProperty.name.View());
					if (somePath.kind == AssetKind::Model)
						std::cerr << " names the model " << QuotePath(somePath.path.c_str()) << ", which " << someWhy << ": it is not drawn\n";
					else
						std::cerr << ", key \"" << somePath.key << "\", names " << QuotePath(somePath.path.View()) << ", which " << someWhy << ": it is not used\n";
				}
			}
		}

	private:
		std::string myScenePath;
		std::set<std::pair<const void*, const char*>> myChecked;
	};

	// A door whose scene would be read from outside the data folders: that scene is never loaded.
	void CheckDoorTarget(const PlannedObject& anObject, const std::string& aScenePath)
	{
		static const Norv::StringId ourTargetScene = Name("targetScene");
		for (const Norv::PropertyDefinition& someProperty : anObject.properties)
		{
			const Norv::StringId* someTarget = someProperty.value.TryGet<Norv::StringId>();
			if (someTarget && someProperty.name == ourTargetScene && Norv::SceneSerialize::LeadsOutsideAssetFolders(Door::GetScenePath(*someTarget).c_str()))
			{
				std::cerr << "Scene " << QuoteText(aScenePath) << ": object " << QuoteText(anObject.object->name) << ": \"targetScene\" names "
						  << QuoteText(someTarget->View()) << ", which " << Norv::Settings::LEADS_OUTSIDE << ": its scene is not loaded\n";
			}
		}
	}

}

LevelPlan PlanLevel(const Norv::Scene& aScene, bool anIsSceneRead, const Norv::ObjectDefinitionRegistry& aDefinitions, const std::string& aScenePath)
{
	LevelPlan somePlan;
	somePlan.isSceneRead = anIsSceneRead;
	somePlan.isSceneEmpty = aScene.objects.empty();
	std::vector<SkippedObjects> someSkipped;
	AssetPathCheck someAssetPaths(aScenePath);
	// In the scene's file order, whatever ids earlier scenes gave the same GUIDs.
	for (const std::uint32_t someId : aScene.order)
	{
		const Norv::SceneObject& someObject = *aScene.objects.at(someId);
		const Norv::ObjectDefinition* someDefinition = aDefinitions.Find(someObject.definition);
		if (!someDefinition)
		{
			AddSkipped(someSkipped, someObject, nullptr);
			continue;
		}
		PlannedObject somePlanned;
		somePlanned.object = &someObject;
		somePlanned.definition = someDefinition;
		Norv::CollectObjectProperties(someObject, aDefinitions, somePlanned.properties);
		if (const std::string someOutOfRange = PlacementLimits::FindOutOfRange(someObject, somePlanned.properties); !someOutOfRange.empty())
		{
			std::cerr << "Scene " << QuoteText(aScenePath) << ": object " << QuoteText(someObject.name) << " has " << someOutOfRange << ", not finite or past "
					  << PlacementLimits::MAX_MAGNITUDE << ", and is skipped\n";
			continue;
		}
		somePlanned.category = FindCategory(somePlanned.properties, somePlanned.entityType);
		if (somePlanned.category == ObjectCategory::None)
		{
			AddSkipped(someSkipped, someObject, someDefinition);
			continue;
		}
		someAssetPaths.Check(somePlanned);
		CheckDoorTarget(somePlanned, aScenePath);
		somePlan.objects.push_back(std::move(somePlanned));
	}
	ReportSkipped(someSkipped, aScenePath);
	return somePlan;
}

std::string LevelPlan::FindUnplayableReason() const
{
	static const Norv::StringId ourPlayer = Name("Player");
	const auto somePlayer = std::find_if(objects.rbegin(), objects.rend(), [](const PlannedObject& anObject) {
		return anObject.category == ObjectCategory::Entity && anObject.entityType == ourPlayer;
	});
	if (somePlayer == objects.rend())
		return !isSceneRead ? "its files could not be read" : isSceneEmpty ? "it has no objects" : "it has no player";
	const Norv::Vector2<float> someStart = GetPlacedPosition(*somePlayer);
	std::ostringstream someReason;
	if (Player::IsBelowWorld(someStart.y))
		someReason << "its player starts at y " << someStart.y << ", below the line at y " << Player::FALL_OUT_TILES * TileCollisionGrid::TILE_SIZE
				   << " where a fall brings the player back";
	return someReason.str();
}

Norv::Vector2<float> GetPlacedPosition(const PlannedObject& anObject)
{
	static const Norv::StringId ourColliderOffset = Name("colliderOffset");
	const Norv::Vector3<float>& someTranslation = anObject.object->transform.translation;
	Norv::Vector2<float> somePosition{ someTranslation.x, someTranslation.y };
	for (const Norv::PropertyDefinition& someProperty : anObject.properties)
		if (const auto* someOffset = someProperty.value.TryGet<Norv::Vector2<float>>(); someOffset && someProperty.name == ourColliderOffset)
			somePosition += *someOffset;
	return somePosition;
}

Norv::Vector2<float> GetColliderSize(const PlannedObject& anObject, Norv::Vector2<float> aDefault)
{
	static const Norv::StringId ourColliderSize = Name("colliderSize");
	const Norv::Vector2<float>* someSize = FindKeptValue<Norv::Vector2<float>>(anObject, ourColliderSize);
	return someSize ? *someSize : aDefault;
}

int ToTileCoordinate(float aTranslation)
{
	return static_cast<int>(std::round(aTranslation) / TileCollisionGrid::TILE_SIZE);
}
