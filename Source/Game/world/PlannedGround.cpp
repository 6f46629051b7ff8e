#include "world/PlannedGround.h"

#include "world/entities/Destructibles.h"
#include "world/entities/Gate.h"

#include "stringRegistry/StringRegistry.h"

PlannedGround FindPlannedGround(const std::vector<PlannedObject>& anObjects)
{
	static const Norv::StringId ourGate = Norv::StringRegistry::RegisterOrGetString("Gate");
	static const Norv::StringId ourDestructible = Norv::StringRegistry::RegisterOrGetString("Destructible");
	PlannedGround someGround;
	for (const PlannedObject& someObject : anObjects)
	{
		if (someObject.category == ObjectCategory::Tile)
		{
			const Norv::Vector3<float>& somePlace = someObject.object->transform.translation;
			someGround.lasting.insert({ ToTileCoordinate(somePlace.x), ToTileCoordinate(somePlace.y) });
		}
		else if (someObject.category == ObjectCategory::Entity && someObject.entityType == ourGate)
		{
			for (const TileCell& someTile : Gate::GetClosedTiles(GetPlacedPosition(someObject)))
				someGround.atStart.insert(someTile);
		}
		else if (someObject.category == ObjectCategory::Entity && someObject.entityType == ourDestructible)
		{
			for (const TileCell& someTile : Destructibles::GetColumnTiles(GetPlacedPosition(someObject), GetColliderSize(someObject, Destructibles::COLLIDER_SIZE)))
				someGround.atStart.insert(someTile);
		}
	}
	someGround.atStart.insert(someGround.lasting.begin(), someGround.lasting.end());
	return someGround;
}
