/*
 * Implements ForEachAssetFile as a recursive, depth-first walk held in one Walk object. Folder
 * enters a directory and recurses into sub-folders at one depth more. It hands regular files with
 * the extension to the visitor and reports skipped or unreadable entries on standard error.
 * Folders are remembered by device and inode, so one reached twice through links is entered once.
 */
#include "scene/AssetWalk.h"

#include "loaders/JsonWords.h"

#include <iostream>
#include <set>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace Norv
{
	namespace
	{
		struct Walk
		{
			std::string_view myExtension;
			std::string_view myWhat;
			// Held by reference: the Walk lives only for the single ForEachAssetFile call that
			// builds it around aVisit.
			const std::function<void(const fs::path&)>& myVisit;
			std::set<std::pair<dev_t, ino_t>> myWalked; // the folders entered, by what they are on disk

			void Skip(const fs::path& anEntry, std::string_view aWhy) const
			{
				std::cerr << impl::QuotePath(anEntry.string()) << " " << aWhy << " and is skipped in the search for " << myWhat << '\n';
			}

			// A folder met again (a link back up, or a second link to it) is walked once.
			bool IsWalked(const fs::path& aFolder)
			{
				struct stat someStatus{};
				// stat follows links, so a link and its target give the same pair. A folder that
				// stat cannot read is not recorded; the walk still tries it, and the directory
				// iterator then reports its error.
				return ::stat(aFolder.c_str(), &someStatus) == 0 && !myWalked.emplace(someStatus.st_dev, someStatus.st_ino).second;
			}

			void Folder(const fs::path& aFolder, int aDepth)
			{
				// The root is depth 0, so a folder at depth 33 is reported and not entered.
				if (aDepth > MAX_ASSET_FOLDER_DEPTH)
				{
					Skip(aFolder, "lies more than " + std::to_string(MAX_ASSET_FOLDER_DEPTH) + " folders deep");
					return;
				}
				if (IsWalked(aFolder))
					return;
				std::error_code someError;
				fs::directory_iterator someEntries(aFolder, someError);
				// The error_code form of increment ends the loop with someError set instead of
				// throwing, so the entries read before the failure still count.
				for (const fs::directory_iterator someEnd; !someError && someEntries != someEnd; someEntries.increment(someError))
				{
					const fs::directory_entry& someEntry = *someEntries;
					std::error_code someEntryError;
					// Links followed, as the asset lookup follows them.
					const fs::file_type someType = someEntry.status(someEntryError).type();
					// A status that cannot be read has no directory type, so it falls through to
					// the extension checks.
					if (someType == fs::file_type::directory)
						Folder(someEntry.path(), aDepth + 1);
					else if (someEntry.path().extension() != myExtension)
						someEntryError.clear(); // a broken link that is none of the search's
					else if (someType == fs::file_type::regular)
						myVisit(someEntry.path());
					else if (!someEntryError)
						Skip(someEntry.path(), "is not a plain file");
					// An entry with the extension whose status cannot be read is reported here;
					// reading entries before it is not undone.
					if (someEntryError)
						std::cerr << impl::QuotePath(someEntry.path().string()) << " cannot be read (" << someEntryError.message() << ") and is skipped in the search for " << myWhat << '\n';
				}
				if (someError)
					std::cerr << "The folder " << impl::QuotePath(aFolder.string()) << " cannot be read (" << someError.message() << "); the " << myWhat << " in it are skipped\n";
			}
		};
	}

	void ForEachAssetFile(const fs::path& aRoot, std::string_view anExtension, std::string_view aWhat, const std::function<void(const fs::path&)>& aVisit)
	{
		Walk{ anExtension, aWhat, aVisit, {} }.Folder(aRoot, 0);
	}
}
