#pragma once
// After a level is built: a respawn point (the player's start or a checkpoint) that
// brings the player back onto spikes kills it again at once, each time it comes back.
#include <string>
#include <utility>
#include <vector>

class Entity;
class Player;
class TileCollisionGrid;

namespace Norv
{
	class SceneObject;
}

// Each built entity with the scene object it was built from.
using BuiltEntities = std::vector<std::pair<const Entity*, const Norv::SceneObject*>>;

// One line for each such respawn point of the level, naming the scene, the point's
// object and the spikes' object; the level plays on.
void ReportDeadlyComebacks(const BuiltEntities& aBuilt, const Player& aPlayer, const TileCollisionGrid& aGrid, const std::string& aScenePath);
