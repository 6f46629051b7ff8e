#pragma once
// The ability pages: the book a showcase opens when a pickup is taken, one per
// ability. Every page names its ability, the keys and pad buttons that use it and
// those that close the book; the page pictures are lettered from this table, and
// the tests hold it to the levels' pickups and to the input map.
#include "ArtImage.h"
#include "StaticModels.h"

#include <string>
#include <vector>

namespace NorvArt
{
	// The input action that uses an ability, and what it is bound to, named as lettered.
	struct AbilityControl
	{
		std::string action;                  // the game's input action: "Jump", "Dash", "Climb"
		bool isHeld = false;                 // held down rather than pressed once
		std::vector<std::string> keys;       // "Space", "K"
		std::vector<std::string> padButtons; // "A", "LB"
	};

	struct AbilityHowTo
	{
		std::string pickup;             // the definition of the pickup that grants it
		std::string title;              // "Wall Jump"
		std::vector<std::string> how;   // a sentence, one entry a lettered line
		AbilityControl control;
	};

	struct AbilityPage
	{
		std::string key;      // "WallJump": names the definition and the model
		AbilityHowTo ability; // its name and flower on the left page, how to use it on the right
		std::string Definition() const { return "BookShowcase_" + key; }
		StaticModel Model() const { return { Definition(), "models/Interactables/Book/SM_BookPage_" + key + ".fbx" }; }
	};

	// What closes a page, as lettered: the keys and pad buttons of the menus' Confirm and Back.
	struct PageClosing
	{
		std::vector<std::string> keys;       // "Enter", "Esc"
		std::vector<std::string> padButtons; // "A", "B"
	};

	// The ability pickups by the kind the game gives them: the first is kind 1.
	const std::vector<std::string>& AbilityPickups();
	// The kind of the pickup named aPickup, 1 to 4; 0 for a name that is none.
	int PickupKind(const std::string& aPickup);

	const std::vector<AbilityPage>& AbilityPages();
	const PageClosing& ClosingControls();

	// The picture over both pages of aPage, lettered with the font at aFontPath; throws
	// when the font cannot be read or a line would run off its page.
	Image PaintAbilitySheet(const AbilityPage& aPage, const std::string& aFontPath);
	// The page models and their lettered pictures.
	void WriteAbilityPages(const OutputFolders& aFolders, const std::string& aFontPath);
}
