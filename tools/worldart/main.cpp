// Generates the data set: worldart <game data folder> <engine asset folder> <lettering font>.
#include "AbilityPages.h"
#include "WorldArt.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
	// Expects exactly three arguments after the program name; argv[3], the lettering font, is
	// passed only to WriteAbilityPages.
	if (argc != 4)
	{
		std::cerr << "usage: worldart <game data folder> <engine asset folder> <lettering font>\n";
		// Exit code 2 marks wrong usage, apart from 1 for an error thrown while writing.
		return 2;
	}
	try
	{
		const NorvArt::OutputFolders someFolders{ argv[1], argv[2] };
		NorvArt::WriteEngineTextures(someFolders);
		NorvArt::WriteFlipbooks(someFolders);
		NorvArt::WriteModels(someFolders);
		NorvArt::WriteAbilityPages(someFolders, argv[3]);
		NorvArt::WriteClips(someFolders);
		NorvArt::WriteDefinitions(someFolders);
	}
	catch (const std::exception& aError)
	{
		// A std::exception from any writer skips every writer after it in the sequence above.
		std::cerr << "worldart: " << aError.what() << '\n';
		return 1;
	}
	return 0;
}
