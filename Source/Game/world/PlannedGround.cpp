/*
 * Works out the solid tiles of a planned level from its objects. Tile objects go into lasting. The
 * tiles of gates and destructibles are gathered in object order, then added to a copy of lasting
 * to make atStart and recorded in passing. HasGroundUnder then tests a place against any such set
 * by scanning every tile in it.
 */
#include "world/PlannedGround.h"

#include "world/entities/Destructibles.h"
#include "world/entities/Gate.h"
#include "world/entities/Player.h"

#include "stringRegistry/StringRegistry.h"

#include <algorithm>
#include <cmath>
#include <utility>

PlannedGround FindPlannedGround(const std::vector<PlannedObject>& anObjects)
{
	static const Norv::StringId ourGate = Norv::StringRegistry::RegisterOrGetString("Gate");
	static const Norv::StringId ourDestructible = Norv::StringRegistry::RegisterOrGetString("Destructible");
	PlannedGround someGround;
	// Gathered apart so that atStart can start as a copy of lasting, which keeps lasting free of
	// gate and destructible tiles.
	std::vector<std::pair<TileCell, const PlannedObject*>> someFilled;
	for (const PlannedObject& someObject : anObjects)
	{
		if (someObject.category == ObjectCategory::Tile)
		{
			const Norv::Vector3<float>& somePlace = someObject.object->transform.translation;
			// A tile object uses its raw translation, not GetPlacedPosition, so a "colliderOffset"
			// does not move it.
			someGround.lasting.insert({ ToTileCoordinate(somePlace.x), ToTileCoordinate(somePlace.y) });
		}
		else if (someObject.category == ObjectCategory::Entity && someObject.entityType == ourGate)
		{
			for (const TileCell& someTile : Gate::GetClosedTiles(GetPlacedPosition(someObject)))
				someFilled.emplace_back(someTile, &someObject);
		}
		else if (someObject.category == ObjectCategory::Entity && someObject.entityType == ourDestructible)
		{
			for (const TileCell& someTile : Destructibles::GetColumnTiles(GetPlacedPosition(someObject), GetColliderSize(someObject, Destructibles::COLLIDER_SIZE)))
				someFilled.emplace_back(someTile, &someObject);
		}
	}
	someGround.atStart = someGround.lasting;
	for (const auto& [someTile, someObject] : someFilled)
	{
		someGround.atStart.insert(someTile);
		// emplace keeps an existing entry, so where two objects fill one tile, the earlier in plan
		// order stays.
		someGround.passing.emplace(someTile, someObject);
	}
	return someGround;
}

bool HasGroundUnder(const std::set<TileCell>& aSolid, Norv::Vector2<float> aPlace, float aWidth)
{
	constexpr float HALF_TILE = TileCollisionGrid::TILE_SIZE / 2.0f;
	return std::any_of(aSolid.begin(), aSolid.end(), [&](const TileCell& aTile) {
		const float someX = static_cast<float>(aTile.x) * TileCollisionGrid::TILE_SIZE;
		const float someY = static_cast<float>(aTile.y) * TileCollisionGrid::TILE_SIZE;
		// A tile counts when its centre lies within half a tile plus half the width of the place
		// across, its bottom edge lies below the place's y, and its top edge is not below the
		// fall-back line.
		return std::abs(someX - aPlace.x) < HALF_TILE + aWidth / 2.0f && someY - HALF_TILE < aPlace.y && !Player::IsBelowWorld(someY + HALF_TILE);
	});
}
