#pragma once
// The ability pages: the book each level's showcase opens when a pickup is taken,
// one per set of abilities a level grants. Every page names its abilities and the
// keys and pad buttons that use them; the page pictures are lettered from this
// table, and the tests hold it to the levels' pickups and to the input map.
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
		std::string key;                     // "WallJump": names the definition and the model
		std::vector<AbilityHowTo> abilities; // one (its flower on the left page) or two (one a page)
		std::string Definition() const { return "BookShowcase_" + key; }
		StaticModel Model() const { return { Definition(), "models/Interactables/Book/SM_BookPage_" + key + ".fbx" }; }
	};

	const std::vector<AbilityPage>& AbilityPages();

	// The picture over both pages of aPage, lettered with the font at aFontPath; throws
	// when the font cannot be read or a line would run off its page.
	Image PaintAbilitySheet(const AbilityPage& aPage, const std::string& aFontPath);
	// The page models and their lettered pictures.
	void WriteAbilityPages(const OutputFolders& aFolders, const std::string& aFontPath);
}
