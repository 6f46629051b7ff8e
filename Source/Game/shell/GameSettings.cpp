#include "shell/GameSettings.h"

#include "settings/settings.h"

#include <string_view>

namespace
{
	// Where the scene list and the levels find their scenes and object definitions:
	// a game folder holding neither is not the game's.
	constexpr std::string_view GAME_DATA[] = { "scenes", "definitions" };
}

namespace GameSettings
{
	bool Load(const std::string& aName)
	{
		// The game's scenes and art are found only through the asset folders.
		return Norv::LoadSettings(aName) && Norv::Settings::HasAssetFolders(aName, GAME_DATA);
	}
}
