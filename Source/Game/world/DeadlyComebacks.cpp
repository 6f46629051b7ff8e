/*
 * Checks each respawn point of a freshly built level for spikes. For the player and for each
 * checkpoint, it asks the player where it would reappear and queries the tile grid for spikes
 * under a player-sized box there. Each hit becomes one line on standard error.
 */
#include "world/DeadlyComebacks.h"

#include "world/TileCollisionGrid.h"
#include "world/entities/Checkpoint.h"
#include "world/entities/Player.h"
#include "world/entities/Spikes.h"

#include "loaders/JsonWords.h"
#include "scene/SceneObject.h"

#include <algorithm>
#include <iostream>

void ReportDeadlyComebacks(const BuiltEntities& aBuilt, const Player& aPlayer, const TileCollisionGrid& aGrid, const std::string& aScenePath)
{
	using Norv::impl::QuoteText;
	for (const auto& [someEntity, someObject] : aBuilt)
	{
		// Only the player and checkpoints are respawn points; every other built entity is skipped.
		if (someEntity != &aPlayer && !dynamic_cast<const Checkpoint*>(someEntity))
			continue;
		// The player stands for its start through myRespawnPoint, while a checkpoint gives its own
		// position; GetComebackPlace turns either into the place the player reappears.
		const Norv::Vector2<float> somePlace = aPlayer.GetComebackPlace(someEntity == &aPlayer ? aPlayer.myRespawnPoint : someEntity->myPosition);
		const std::vector<Entity*> someSpikes = aGrid.GetOverlappingEntitiesOfType<Spikes>({ somePlace.x, somePlace.y, aPlayer.myColliderSize.x, aPlayer.myColliderSize.y });
		if (someSpikes.empty())
			continue;
		// Only the first overlapping spikes entity is named, looked up in aBuilt to find its scene
		// object; when it is not there, an empty name is printed.
		const auto someBed = std::find_if(aBuilt.begin(), aBuilt.end(), [&](const auto& aPair) { return aPair.first == someSpikes.front(); });
		std::cerr << "Scene " << QuoteText(aScenePath) << ": object " << QuoteText(someObject->name) << " brings the player back at (" << somePlace.x << ", " << somePlace.y
				  << "), onto the spikes of object " << QuoteText(someBed != aBuilt.end() ? someBed->second->name : std::string()) << ": it dies there again each time\n";
	}
}
