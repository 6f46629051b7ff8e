// LevelPlan::ReportFaults: what of a level that plays will not work as placed.
#include "world/LevelPlan.h"

#include "world/PlannedGround.h"
#include "world/entities/Door.h"
#include "world/entities/Player.h"

#include "loaders/JsonWords.h"
#include "properties/AssetReferenceProperties.h"
#include "stringRegistry/StringRegistry.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <utility>

namespace
{
	using Norv::impl::QuotePath;
	using Norv::impl::QuoteText;

	constexpr int UNSET_LINK_ID = 0; // a lever's or a gate's id without its key

	Norv::StringId Name(std::string_view aText)
	{
		return Norv::StringRegistry::RegisterOrGetString(aText);
	}

	// The planned entities of one type, in the order they are built.
	std::vector<const PlannedObject*> EntitiesOf(const std::vector<PlannedObject>& anObjects, std::string_view aType)
	{
		const Norv::StringId someType = Name(aType);
		std::vector<const PlannedObject*> someFound;
		for (const PlannedObject& someObject : anObjects)
			if (someObject.category == ObjectCategory::Entity && someObject.entityType == someType)
				someFound.push_back(&someObject);
		return someFound;
	}

	int GetLinkId(const PlannedObject& anObject, std::string_view aKey)
	{
		const int* someId = FindKeptValue<int>(anObject, Name(aKey));
		return someId ? *someId : UNSET_LINK_ID;
	}

	// The start of a line about one object of the scene.
	std::ostream& SayAbout(const std::string& aScenePath, const PlannedObject& anObject)
	{
		return std::cerr << "Scene " << QuoteText(aScenePath) << ": object " << QuoteText(anObject.object->name);
	}

	// Each lever opens the first gate whose "connectedLever" is its "connectedDoor",
	// and a gate answers only the last lever that links to it.
	void ReportLevers(const std::vector<PlannedObject>& anObjects, const std::string& aScenePath)
	{
		const std::vector<const PlannedObject*> someLevers = EntitiesOf(anObjects, "Lever");
		const std::vector<const PlannedObject*> someGates = EntitiesOf(anObjects, "Gate");
		for (auto someLever = someLevers.begin(); someLever != someLevers.end(); ++someLever)
		{
			const int someId = GetLinkId(**someLever, "connectedDoor");
			const auto IsLinked = [someId](const PlannedObject* anOther) { return GetLinkId(*anOther, "connectedDoor") == someId; };
			const auto someGate = std::find_if(someGates.begin(), someGates.end(), [someId](const PlannedObject* aGate) { return GetLinkId(*aGate, "connectedLever") == someId; });
			const auto someLast = std::find_if(someLevers.rbegin(), std::make_reverse_iterator(someLever), IsLinked);
			if (someGate == someGates.end())
				SayAbout(aScenePath, **someLever) << " has \"connectedDoor\" " << someId << ", which no gate has as its \"connectedLever\": pulling it opens nothing\n";
			else if (*someLast != *someLever)
				SayAbout(aScenePath, **someLever) << " has \"connectedDoor\" " << someId << " as the later " << QuoteText((*someLast)->object->name) << " has: gate "
												  << QuoteText((*someGate)->object->name) << " opens only for that one, and pulling this one opens nothing\n";
		}
	}

	// A gate opens for the lever that takes it as its first match, or when a boss
	// trigger (which holds every gate of its level) forces it open; else never.
	void ReportGates(const std::vector<PlannedObject>& anObjects, const std::string& aScenePath)
	{
		if (!EntitiesOf(anObjects, "BossTrigger").empty())
			return;
		const std::vector<const PlannedObject*> someLevers = EntitiesOf(anObjects, "Lever");
		const std::vector<const PlannedObject*> someGates = EntitiesOf(anObjects, "Gate");
		for (const PlannedObject* someGate : someGates)
		{
			const int someId = GetLinkId(*someGate, "connectedLever");
			const auto someLever = std::find_if(someLevers.begin(), someLevers.end(), [someId](const PlannedObject* aLever) { return GetLinkId(*aLever, "connectedDoor") == someId; });
			const auto someFirst = std::find_if(someGates.begin(), someGates.end(), [someId](const PlannedObject* anOther) { return GetLinkId(*anOther, "connectedLever") == someId; });
			if (someLever == someLevers.end())
				SayAbout(aScenePath, *someGate) << " has \"connectedLever\" " << someId << ", which no lever has as its \"connectedDoor\": it never opens\n";
			else if (*someFirst != someGate)
				SayAbout(aScenePath, *someGate) << " has \"connectedLever\" " << someId << " as the earlier " << QuoteText((*someFirst)->object->name)
												<< " has: a lever with that \"connectedDoor\" opens only that one, and this one never opens\n";
		}
	}

	// Every tile the box strictly overlaps is solid, so nothing can reach into it.
	bool IsWhollySolid(const std::set<TileCell>& aSolid, const TileBox& aBox)
	{
		const TileRange someColumns = TileCollisionGrid::GetOverlappedTiles(aBox.x, aBox.w);
		const TileRange someRows = TileCollisionGrid::GetOverlappedTiles(aBox.y, aBox.h);
		// More tiles than the level holds cannot all be solid (nor are they counted one by one).
		const std::int64_t someCount = std::int64_t{ someColumns.last - someColumns.first + 1 } * (someRows.last - someRows.first + 1);
		if (someCount <= 0 || someCount > static_cast<std::int64_t>(aSolid.size()))
			return false;
		for (int someX = someColumns.first; someX <= someColumns.last; ++someX)
			for (int someY = someRows.first; someY <= someRows.last; ++someY)
				if (!aSolid.contains({ someX, someY }))
					return false;
		return true;
	}

	void ReportDoors(const std::vector<PlannedObject>& anObjects, const std::set<TileCell>& aLastingSolid, const std::string& aScenePath)
	{
		static const Norv::StringId ourTargetScene = Name("targetScene");
		for (const PlannedObject* someDoor : EntitiesOf(anObjects, "Door"))
		{
			if (const Norv::StringId* someTarget = FindKeptValue<Norv::StringId>(*someDoor, ourTargetScene); !someTarget || someTarget->View().empty())
				SayAbout(aScenePath, *someDoor) << " has no \"targetScene\" (object definition " << QuotePath(someDoor->definition->path) << "): entering it leads nowhere\n";
			const Norv::Vector2<float> someSize = GetColliderSize(*someDoor, Door::COLLIDER_SIZE);
			const Norv::Vector2<float> somePlace = GetPlacedPosition(*someDoor);
			if (!(someSize.x > 0.0f && someSize.y > 0.0f))
				SayAbout(aScenePath, *someDoor) << " has \"colliderSize\" (" << someSize.x << ", " << someSize.y << "), which has no area: it can never be entered\n";
			else if (IsWhollySolid(aLastingSolid, { somePlace.x, somePlace.y, someSize.x, someSize.y }))
				SayAbout(aScenePath, *someDoor) << " stands wholly inside solid tiles at (" << somePlace.x << ", " << somePlace.y << "): it can never be entered\n";
			// A player whose centre falls below the line is brought back: its feet reach half its height under it.
			else if (Player::IsBelowWorld(somePlace.y + someSize.y / 2.0f + Player::COLLIDER_SIZE.y / 2.0f))
				SayAbout(aScenePath, *someDoor) << " stands at (" << somePlace.x << ", " << somePlace.y << "), below the line at y " << Player::FALL_OUT_TILES * TileCollisionGrid::TILE_SIZE
												<< " where a fall brings the player back: it can never be entered\n";
		}
	}

	// The first closed gate or unbroken crate that fills a tile the box strictly
	// overlaps; null when there is none.
	const PlannedObject* FindFiller(const std::map<TileCell, const PlannedObject*>& aPassing, const TileBox& aBox)
	{
		const TileRange someColumns = TileCollisionGrid::GetOverlappedTiles(aBox.x, aBox.w);
		const TileRange someRows = TileCollisionGrid::GetOverlappedTiles(aBox.y, aBox.h);
		for (const auto& [someTile, someObject] : aPassing)
			if (someTile.x >= someColumns.first && someTile.x <= someColumns.last && someTile.y >= someRows.first && someTile.y <= someRows.last)
				return someObject;
		return nullptr;
	}

	// The player's start (the last player's, which the level follows) and every
	// checkpoint bring the player back where they stand: not inside what a closed
	// gate or an unbroken crate fills, and over ground. A start is the player's
	// centre; a checkpoint stands on the ground it marks.
	void ReportComebackPlaces(const std::vector<PlannedObject>& anObjects, const PlannedGround& aGround, const std::string& aScenePath)
	{
		static const Norv::StringId ourGate = Name("Gate");
		const std::vector<const PlannedObject*> somePlayers = EntitiesOf(anObjects, "Player");
		const Norv::Vector2<float> someSize = somePlayers.empty() ? Player::COLLIDER_SIZE : GetColliderSize(*somePlayers.back(), Player::COLLIDER_SIZE);
		std::vector<std::pair<const PlannedObject*, float>> somePlaces; // each with the height of the player's centre over its place
		if (!somePlayers.empty())
			somePlaces.emplace_back(somePlayers.back(), 0.0f);
		for (const PlannedObject* someCheckpoint : EntitiesOf(anObjects, "Checkpoint"))
			somePlaces.emplace_back(someCheckpoint, someSize.y / 2.0f);
		for (const auto& [someObject, someLift] : somePlaces)
		{
			const Norv::Vector2<float> somePlace = GetPlacedPosition(*someObject);
			if (const PlannedObject* someFiller = FindFiller(aGround.passing, { somePlace.x, somePlace.y + someLift, someSize.x, someSize.y }))
				SayAbout(aScenePath, *someObject) << " at (" << somePlace.x << ", " << somePlace.y << ") lies inside what object " << QuoteText(someFiller->object->name)
												  << (someFiller->entityType == ourGate ? " fills while it is closed" : " fills until it is broken") << ": the player cannot stand there\n";
			else if (!HasGroundUnder(aGround.atStart, somePlace, someSize.x))
				SayAbout(aScenePath, *someObject) << " at (" << somePlace.x << ", " << somePlace.y << ") has no ground under it: the player it brings back falls unless steered onto ground\n";
		}
	}

	// A boss trigger stages the fight with the level's boss; without one it stages
	// nothing and holds every gate of the level open.
	void ReportBossTriggers(const std::vector<PlannedObject>& anObjects, const std::string& aScenePath)
	{
		static const Norv::StringId ourIsBoss = Name("isBoss");
		const std::vector<const PlannedObject*> someEnemies = EntitiesOf(anObjects, "PatrollingEnemy");
		const bool someHasBoss = std::any_of(someEnemies.begin(), someEnemies.end(), [](const PlannedObject* anEnemy) {
			const bool* someIsBoss = FindKeptValue<bool>(*anEnemy, ourIsBoss);
			return someIsBoss && *someIsBoss;
		});
		if (someHasBoss)
			return;
		for (const PlannedObject* someTrigger : EntitiesOf(anObjects, "BossTrigger"))
			SayAbout(aScenePath, *someTrigger) << " is a boss trigger, but no \"PatrollingEnemy\" of the level has \"isBoss\" true: it stages no fight and holds every gate of the level open\n";
	}

	// Every player is drawn and moves; the level and its camera follow the last one built.
	void ReportPlayers(const std::vector<PlannedObject>& anObjects, const std::string& aScenePath)
	{
		const std::vector<const PlannedObject*> somePlayers = EntitiesOf(anObjects, "Player");
		for (const PlannedObject* somePlayer : somePlayers)
		{
			// A "Model" with an empty path is said with the other model paths.
			const bool someHasModel = std::any_of(somePlayer->properties.begin(), somePlayer->properties.end(),
				[](const Norv::PropertyDefinition& aProperty) { return aProperty.value.TryGet<Norv::SceneModelHandle>() != nullptr; });
			if (!someHasModel)
				SayAbout(aScenePath, *somePlayer) << " has no \"Model\" (object definition " << QuotePath(somePlayer->definition->path) << "): the player is not drawn\n";
			if (somePlayer != somePlayers.back())
				SayAbout(aScenePath, *somePlayer) << " is one of " << somePlayers.size() << " objects with \"entityId\" \"Player\": it is drawn, but the level and its camera follow only the last, "
												  << QuoteText(somePlayers.back()->object->name) << '\n';
		}
	}
}

void LevelPlan::ReportFaults(const std::string& aScenePath) const
{
	ReportLevers(objects, aScenePath);
	ReportGates(objects, aScenePath);
	const PlannedGround someGround = FindPlannedGround(objects);
	ReportDoors(objects, someGround.lasting, aScenePath);
	ReportComebackPlaces(objects, someGround, aScenePath);
	ReportPlayers(objects, aScenePath);
	ReportBossTriggers(objects, aScenePath);
}
