#include "scene/AssetWalk.h"

#include "files/FilePath.h"

#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace Norv
{
	namespace
	{
		struct Walk
		{
			std::string_view myExtension;
			std::string_view myWhat;
			const std::function<void(const fs::path&)>& myVisit;
			fs::path myRealRoot;

			void Skip(const fs::path& anEntry, std::string_view aWhy) const
			{
				std::cerr << "\"" << anEntry.string() << "\" " << aWhy << " and is skipped in the search for " << myWhat << '\n';
			}

			// A file with the extension: visited when it is a plain file inside the root.
			void File(const fs::directory_entry& anEntry, std::error_code& anError) const
			{
				if (!anEntry.is_regular_file(anError))
				{
					if (!anError)
						Skip(anEntry.path(), "is not a plain file");
					return;
				}
				if (anEntry.is_symlink(anError))
				{
					const fs::path someTarget = fs::canonical(anEntry.path(), anError);
					if (!anError && !Platform::IsWithin(someTarget, myRealRoot))
					{
						Skip(anEntry.path(), "leads outside the folder searched");
						return;
					}
				}
				if (!anError)
					myVisit(anEntry.path());
			}

			void Folder(const fs::path& aFolder, int aDepth) const
			{
				if (aDepth > MAX_ASSET_FOLDER_DEPTH)
				{
					Skip(aFolder, "lies more than " + std::to_string(MAX_ASSET_FOLDER_DEPTH) + " folders deep");
					return;
				}
				std::error_code someError;
				fs::directory_iterator someEntries(aFolder, someError);
				for (const fs::directory_iterator someEnd; !someError && someEntries != someEnd; someEntries.increment(someError))
				{
					const fs::directory_entry& someEntry = *someEntries;
					std::error_code someEntryError;
					const fs::file_type someType = someEntry.symlink_status(someEntryError).type();
					if (someType == fs::file_type::directory)
						Folder(someEntry.path(), aDepth + 1);
					else if (!someEntryError && someEntry.path().extension() == myExtension)
						File(someEntry, someEntryError);
					if (someEntryError)
						std::cerr << "\"" << someEntry.path().string() << "\" cannot be read (" << someEntryError.message() << ") and is skipped in the search for " << myWhat << '\n';
				}
				if (someError)
					std::cerr << "The folder \"" << aFolder.string() << "\" cannot be read (" << someError.message() << "); the " << myWhat << " in it are skipped\n";
			}
		};
	}

	void ForEachAssetFile(const fs::path& aRoot, std::string_view anExtension, std::string_view aWhat, const std::function<void(const fs::path&)>& aVisit)
	{
		std::error_code someError;
		const fs::path someRealRoot = fs::weakly_canonical(aRoot, someError);
		Walk{ anExtension, aWhat, aVisit, someError ? aRoot : someRealRoot }.Folder(aRoot, 0);
	}
}
