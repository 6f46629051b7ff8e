/*
 * Freezes the player and shows a page model over the level while an ability page is up. Show
 * disables the player's controller and attacks, sets the play state's showcase flag and centres
 * the page. Hide undoes all three. The player is found lazily, either from the frame context on
 * update or from the play state in Show. RenderUI draws the first model only while myIsShowing is
 * set.
 */
#include "world/entities/BookShowcase.h"

#include "world/GameState.h"
#include "world/entities/Player.h"

#include "engine/Engine.h"
#include "graphics/GraphicsEngine.h"
#include "model/ModelDrawer.h"

namespace
{
	constexpr Norv::Vector2<float> PAGE_ANCHOR{ 0.5f, 0.5f }; // of the render size
}

void BookShowcase::Update(FrameContext& aContext)
{
	if (!myPlayer)
		myPlayer = aContext.player;
}

void BookShowcase::Show(int aPickupType)
{
	// A pickup touched before the showcase's first update still stops the player.
	if (!myPlayer && GameState::GetInstance())
		myPlayer = GameState::GetInstance()->GetFrameContext().player;
	if (myPlayer)
	{
		myPlayer->GetController().SetActive(false);
		myPlayer->myCanAttack = false;
	}
	// Other kinds still freeze the player and set the request flag, but nothing is drawn.
	myIsShowing = aPickupType >= 1 && aPickupType <= 4;
	myPosition = PAGE_ANCHOR;
	PlacePage();
	if (GameState* someGame = GameState::GetInstance())
		someGame->myIsShowcaseRequested = true;
}

BookShowcase* BookShowcase::FindFor(const std::vector<std::unique_ptr<Entity>>& anEntities, int aPickupType)
{
	for (const std::unique_ptr<Entity>& someEntity : anEntities)
		if (BookShowcase* someShowcase = dynamic_cast<BookShowcase*>(someEntity.get()); someShowcase && (someShowcase->myPickupType == 0 || someShowcase->myPickupType == aPickupType))
			return someShowcase;
	return nullptr;
}

void BookShowcase::Hide()
{
	if (myPlayer)
	{
		myPlayer->GetController().SetActive(true);
		myPlayer->myCanAttack = true;
	}
	if (GameState* someGame = GameState::GetInstance())
		someGame->myIsShowcaseRequested = false;
	myIsShowing = false;
}

void BookShowcase::PlacePage()
{
	const Norv::Engine* someEngine = Norv::Engine::GetInstance();
	if (myModels.empty() || !someEngine)
		return;
	const Norv::Vector2<float> someSize(someEngine->GetRenderSize());
	Norv::Matrix4x4 someTransform = myModels.front().GetTransform();
	// Only the translation changes, so the model keeps its rotation and scale. A 1920 x 1080
	// render area puts the page at (960, 540).
	someTransform.SetTranslation({ PAGE_ANCHOR.x * someSize.x, PAGE_ANCHOR.y * someSize.y, 0.0f });
	myModels.front().SetTransform(someTransform);
}

void BookShowcase::RenderUI()
{
	if (!myIsShowing || myModels.empty())
		return;
	const Norv::GraphicsEngine* someGraphics = Norv::GraphicsEngine::GetCurrent();
	Norv::ModelDrawer* someDrawer = someGraphics ? someGraphics->GetModelDrawer() : nullptr;
	if (!someDrawer)
		return;
	// The play state places entity models in the world every frame: back on screen.
	PlacePage();
	someDrawer->Draw(myModels.front());
}
