#pragma once
// The solid tiles of a planned level, known before it is built: its tiles, which
// stay solid, and as play begins also those of every closed gate and every
// unbroken destructible.
#include "world/LevelPlan.h"
#include "world/TileCollisionGrid.h"

#include <map>
#include <set>
#include <vector>

struct PlannedGround
{
	std::set<TileCell> lasting; // the level's tiles
	std::set<TileCell> atStart; // the tiles, gates and destructibles
	// The tiles a closed gate or an unbroken destructible fills, each with the first
	// object that fills it.
	std::map<TileCell, const PlannedObject*> passing;
};

PlannedGround FindPlannedGround(const std::vector<PlannedObject>& anObjects);

// Some tile of aSolid lies in the columns a box of aWidth at aPlace spans, reaching
// below its centre and above the line where a fall brings the player back.
bool HasGroundUnder(const std::set<TileCell>& aSolid, Norv::Vector2<float> aPlace, float aWidth);
