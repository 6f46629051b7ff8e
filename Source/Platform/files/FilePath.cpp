/*
 * Maps names written with Windows conventions onto a case-sensitive file system, and opens only
 * regular files. Normalise turns backslashes into slashes and resolves dots by spelling alone.
 * ResolveFilePath then walks the components: each one that exists as written is kept, and
 * otherwise the first directory entry equal to it ignoring ASCII case is taken. PlainFile opens
 * the resolved name without blocking and keeps the descriptor only when fstat reports a regular
 * file. OpenInputFile and ReadWholeFile read through a PlainFile, and WhyUnreadable works out a
 * reason after a failed read.
 */
#include "files/FilePath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Platform
{
	namespace
	{
		// ReadWholeFile reads into a stack buffer of this size.
		constexpr std::size_t READ_CHUNK_BYTES = 65536;

		// Only A to Z are folded; every other byte, UTF-8 included, must match exactly. Names of
		// different lengths compare unequal.
		bool EqualsIgnoringCase(const std::string& aLeft, const std::string& aRight)
		{
			return std::equal(aLeft.begin(), aLeft.end(), aRight.begin(), aRight.end(), [](char a, char b) {
				const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
				return lower(a) == lower(b);
			});
		}

		// An error, such as a folder that cannot be entered, counts as not existing rather than
		// throwing.
		bool Exists(const fs::path& aPath)
		{
			std::error_code someError;
			return fs::exists(aPath, someError);
		}

		// Example: "a\\b\\..\\c\\" becomes "a/b/../c/", which normalises to "a/c/" and then to
		// "a/c". A bare root such as "/" is kept.
		fs::path Normalise(const fs::path& aPath)
		{
			std::string someText = aPath.string();
			std::replace(someText.begin(), someText.end(), '\\', '/');
			fs::path someNormal = fs::path(someText).lexically_normal();
			// "a/b/" normalises to "a/b/" with an empty last element: drop it.
			if (!someNormal.empty() && someNormal.filename().empty() && someNormal != someNormal.root_path())
				someNormal = someNormal.parent_path();
			return someNormal;
		}

		bool IsPlain(const fs::path& aResolved)
		{
			std::error_code someError;
			return fs::is_regular_file(aResolved, someError);
		}

		// Finds the entry of aFolder whose name equals aName ignoring case.
		std::optional<fs::path> FindIgnoringCase(const fs::path& aFolder, const std::string& aName)
		{
			std::error_code someError;
			const fs::path someFolder = aFolder.empty() ? fs::path(".") : aFolder;
			// The walk stops quietly at the first error, so an unreadable folder counts as holding
			// no match.
			for (fs::directory_iterator someEntry(someFolder, someError), someEnd; !someError && someEntry != someEnd; someEntry.increment(someError))
			{
				// When several entries differ only in case, the first one in directory order wins.
				if (EqualsIgnoringCase(someEntry->path().filename().string(), aName))
					return aFolder / someEntry->path().filename();
			}
			return std::nullopt;
		}
	}

	fs::path ResolveFilePath(const fs::path& aPath)
	{
		const fs::path someNormal = Normalise(aPath);
		// A name that exists as written skips every directory scan.
		if (someNormal.empty() || Exists(someNormal))
			return someNormal;

		// For a relative name the root is empty, so the lookup starts in the current directory.
		fs::path someResolved = someNormal.root_path();
		for (const fs::path& someComponent : someNormal.relative_path())
		{
			const std::string someName = someComponent.string();
			// Only leading ".." can remain after normalisation; it is kept as written, and no
			// lookup is made for it.
			if (someName == "." || someName == ".." || Exists(someResolved / someComponent))
			{
				someResolved /= someComponent;
				continue;
			}
			const std::optional<fs::path> someMatch = FindIgnoringCase(someResolved, someName);
			// If any component has no match, the whole normalised name is returned, never a partly
			// resolved one. Example: "Data/Tex.DDS", with a folder "data" holding "tex.dds",
			// resolves to "data/tex.dds".
			if (!someMatch)
				return someNormal;
			someResolved = *someMatch;
		}
		return someResolved;
	}

	fs::path ResolveFilePath(std::string_view aPath)
	{
		return ResolveFilePath(fs::path(std::string(aPath)));
	}

	fs::path NormaliseFilePath(std::string_view aPath)
	{
		return Normalise(fs::path(std::string(aPath)));
	}

	bool FileExists(const fs::path& aPath)
	{
		return Exists(ResolveFilePath(aPath));
	}

	bool IsPlainFile(const fs::path& aPath)
	{
		return IsPlain(ResolveFilePath(aPath));
	}

	// Compares whole components by spelling, with no lookup. "a/bc" is not within "a/b", "a/b/c"
	// is within "a/b/", and every path is within an empty folder.
	bool IsWithin(const fs::path& aPath, const fs::path& aFolder)
	{
		auto someInner = aPath.begin();
		for (const fs::path& somePart : aFolder)
		{
			if (somePart.empty()) // a trailing separator
				continue;
			if (someInner == aPath.end() || *someInner != somePart)
				return false;
			++someInner;
		}
		return true;
	}

	bool IsDriveOrNetworkName(std::string_view aName)
	{
		const auto IsSeparator = [](char c) { return c == '/' || c == '\\'; };
		const auto IsLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
		// "//x" or "\\\\x" marks a network place and "C:" a drive; a single character is never
		// either.
		return aName.size() >= 2 && ((IsSeparator(aName[0]) && IsSeparator(aName[1])) || (IsLetter(aName[0]) && aName[1] == ':'));
	}

	PlainFile::PlainFile(const fs::path& aPath)
	{
		const fs::path someResolved = ResolveFilePath(aPath);
		// O_NONBLOCK keeps a FIFO from waiting for a writer. The type check runs on the opened
		// descriptor, so it describes the file that was actually opened.
		const int someFile = ::open(someResolved.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
		struct stat someStatus{};
		if (someFile >= 0 && ::fstat(someFile, &someStatus) == 0 && S_ISREG(someStatus.st_mode))
		{
			myFile = someFile;
			// A negative size is clamped to 0.
			mySize = static_cast<std::uintmax_t>(std::max<off_t>(someStatus.st_size, 0));
		}
		else if (someFile >= 0)
			::close(someFile);
	}

	PlainFile::~PlainFile()
	{
		if (myFile >= 0)
			::close(myFile);
	}

	std::string PlainFile::ProcessPath() const
	{
		// A procfs path to the descriptor, usable only while this PlainFile stays open.
		return "/proc/self/fd/" + std::to_string(myFile);
	}

	std::ifstream OpenInputFile(const fs::path& aPath, std::ios::openmode aMode)
	{
		const PlainFile someFile(aPath);
		if (someFile.IsOpen())
			return std::ifstream(someFile.ProcessPath(), aMode);
		std::ifstream someRefused;
		// A stream with failbit set, so callers can test it like any failed open.
		someRefused.setstate(std::ios::failbit);
		return someRefused;
	}

	std::optional<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& aPath)
	{
		const PlainFile someFile(aPath);
		if (!someFile.IsOpen())
			return std::nullopt;
		std::vector<std::uint8_t> someBytes;
		// The size is only a capacity hint: reading goes on until read returns 0, so a file that
		// has grown is still read whole.
		someBytes.reserve(static_cast<std::size_t>(someFile.Size()));
		std::uint8_t someChunk[READ_CHUNK_BYTES];
		for (;;)
		{
			const ssize_t someRead = ::read(someFile.Descriptor(), someChunk, sizeof(someChunk));
			if (someRead == 0)
				return someBytes;
			// EINTR retries the read; any other error discards the bytes read so far.
			if (someRead < 0 && errno != EINTR)
				return std::nullopt;
			if (someRead > 0)
				someBytes.insert(someBytes.end(), someChunk, someChunk + someRead);
		}
	}

	std::string WhyUnreadable(const fs::path& aPath)
	{
		const fs::path someResolved = ResolveFilePath(aPath);
		const auto CannotOpen = [](int anError) { return "it cannot be opened (" + std::generic_category().message(anError) + ")"; };
		std::error_code someError;
		const fs::file_status someStatus = fs::status(someResolved, someError);
		// Checked before someError, because status reports a missing file through the error code
		// too.
		if (someStatus.type() == fs::file_type::not_found)
			return "it does not exist";
		if (someError)
			return CannotOpen(someError.value()); // a folder on the way may not be entered
		if (fs::is_directory(someStatus))
			return "it is a folder";
		if (!fs::is_regular_file(someStatus))
			return "it is not a plain file"; // a device or a pipe, which opening could block on
		// errno is cleared so that the reason reported is fopen's own.
		errno = 0;
		const std::unique_ptr<std::FILE, int (*)(std::FILE*)> someFile(std::fopen(someResolved.c_str(), "rb"), &std::fclose);
		// Reaching fopen means the file is regular, so if it opens, the earlier failure was in
		// reading.
		return someFile ? "it could not be read" : CannotOpen(errno);
	}
}
