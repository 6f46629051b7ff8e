#pragma once
// The page that presents a newly gained ability: showing it freezes the player and
// asks the play state for the ability page; the page hides it again. Its first
// model is the page, drawn in screen space over the level. A level holds one per
// pickup, each showing the page of its own.
#include "world/entities/Entity.h"

#include <memory>
#include <vector>

class Player;

class BookShowcase : public Entity
{
public:
	void Update(FrameContext& aContext) override;
	void RenderUI() override;

	// For pickup kinds 1 to 4: the player stops, the page is asked for.
	void Show(int aPickupType);
	// The player moves again.
	void Hide();

	// The first of anEntities that shows its page for pickup kind aPickupType: its own
	// kind's, or one that names no kind; null when none does.
	static BookShowcase* FindFor(const std::vector<std::unique_ptr<Entity>>& anEntities, int aPickupType);

	bool myIsShowing = false;
	int myPickupType = 0; // the kind of the pickup whose page this is; 0: any
	Player* myPlayer = nullptr;

private:
	// The page model at the centre of the render area.
	void PlacePage();
};
