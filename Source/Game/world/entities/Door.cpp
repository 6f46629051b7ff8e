/*
 * Each update, a door checks for Up on the button or the left stick and for a player overlapping
 * its collider. When both hold, it plays its open sound and asks the play state to change to the
 * scene path built from its target.
 */
#include "world/entities/Door.h"

#include "world/GameState.h"
#include "world/TileCollisionGrid.h"
#include "world/entities/Player.h"

#include "media/AudioManager.h"
#include "shell/InputMapper.h"
#include "sound/Audio.h"

Door::Door()
{
	myColliderSize = COLLIDER_SIZE;
	myUsesTileCollision = false;
	myUsesGravity = false;
}

void Door::Update(FrameContext& aContext)
{
	// Fetched on each update until the bank returns a sound.
	if (!myOpenSound)
		myOpenSound = AudioManager::GetWoodDoorOpen();
	const InputMapper* someInput = aContext.input;
	if (!someInput || !aContext.grid || !aContext.gameState)
		return;
	// A stick y of 0.8 or less does not count as Up.
	if (!someInput->IsDown(InputAction::Up) && someInput->GetLeftStick().y <= STICK_UP)
		return;
	if (aContext.grid->GetOverlappingEntitiesOfType<Player>({ myPosition.x, myPosition.y, myColliderSize.x, myColliderSize.y }).empty())
		return;
	if (myOpenSound)
		myOpenSound->Play();
	aContext.gameState->ChangeScene(GetScenePath(myTargetScene));
}

std::string Door::GetScenePath(Norv::StringId aTarget)
{
	// A target of cave gives scenes/cave.nvs.
	return std::string("scenes/") + aTarget.c_str() + ".nvs";
}
