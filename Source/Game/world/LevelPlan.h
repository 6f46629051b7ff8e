#pragma once
// The objects of a loaded scene that its level is built from, chosen before
// anything of the level in play is touched: in file order, those whose object
// definition is registered and has a category marker and whose placement keeps
// the limits, each with its merged property list and category. What is left out
// is reported on standard error (a missing or unmarked definition once, however
// many objects name it), and so is every model path of the objects that is empty or resolves
// nowhere. Whether the level can be played, and what of it will not work, is
// judged from the plan, that is from what will be built.
#include "scene/ObjectDefinition.h"
#include "scene/Scene.h"

#include "Math/Vector.h"

#include <string>
#include <vector>

enum class ObjectCategory { None, Entity, Tile, Prop, System };

struct PlannedObject
{
	const Norv::SceneObject* object = nullptr;
	const Norv::ObjectDefinition* definition = nullptr;
	std::vector<Norv::PropertyDefinition> properties;
	ObjectCategory category = ObjectCategory::None;
	Norv::StringId entityType; // an entity's "entityId"; null for the others
};

struct LevelPlan
{
	std::vector<PlannedObject> objects;
	bool isSceneRead = true;  // every file of the scene could be read
	bool isSceneEmpty = true; // the scene held no object at all

	// Why the level cannot be played: no "Player" will be built, or the last one
	// starts below the line where a fall brings the player back. Empty when it can.
	std::string FindUnplayableReason() const;
	// What of a level that plays will not work as placed, one line each on standard
	// error naming the scene, the object and the key: a lever whose gate id no gate
	// has, or that a later lever takes; a gate no lever opens, or whose lever id an
	// earlier gate takes (in a level without a boss trigger, which holds them); a door
	// without "targetScene", without area, wholly inside solid tiles or below the
	// line where a fall brings the player back; the player's start or a checkpoint
	// inside what a closed gate or an unbroken crate fills, or with no ground under
	// it; a player without a model, and every player but the last, which the level
	// follows; a boss trigger in a level without a boss.
	void ReportFaults(const std::string& aScenePath) const;
};

LevelPlan PlanLevel(const Norv::Scene& aScene, bool anIsSceneRead, const Norv::ObjectDefinitionRegistry& aDefinitions, const std::string& aScenePath);

// Where an entity of the object is placed: its translation moved by every
// "colliderOffset" of its list.
Norv::Vector2<float> GetPlacedPosition(const PlannedObject& anObject);

// The value level building keeps for aKey: that of the last property so named
// whose value is a T; null when there is none.
template <typename T>
const T* FindKeptValue(const PlannedObject& anObject, Norv::StringId aKey)
{
	const T* someKept = nullptr;
	for (const Norv::PropertyDefinition& someProperty : anObject.properties)
		if (const T* someValue = someProperty.value.TryGet<T>(); someValue && someProperty.name == aKey)
			someKept = someValue;
	return someKept;
}

// The collider of an entity of the object: "colliderSize" when it has one, else aDefault, its class's.
Norv::Vector2<float> GetColliderSize(const PlannedObject& anObject, Norv::Vector2<float> aDefault);

// The tile coordinate of a translation: rounded, divided by the tile size, truncated toward zero.
int ToTileCoordinate(float aTranslation);
