#pragma once
// Stand-in for Windows file-name rules on a case-sensitive file system.
// Keeps: '\' as a separator, lexical "." and ".." resolution, and
// case-insensitive names (each component is matched ignoring ASCII case when the
// exact path is missing). Every file the program opens goes through here, and only
// a plain file is opened: a named pipe, a socket or a device could block the open
// or the read for good.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
	// The existing file or folder the name means, or the normalised name itself
	// when nothing matches (so error messages still show what was asked for).
	std::filesystem::path ResolveFilePath(const std::filesystem::path& aPath);
	std::filesystem::path ResolveFilePath(std::string_view aPath);

	// The name with '\' read as '/' and its dots resolved as written, nothing looked up.
	std::filesystem::path NormaliseFilePath(std::string_view aPath);

	bool FileExists(const std::filesystem::path& aPath);

	// True when the name means a plain file, links followed: the only kind opened.
	bool IsPlainFile(const std::filesystem::path& aPath);

	// True when aPath is aFolder or lies in it, part by part as both are written.
	bool IsWithin(const std::filesystem::path& aPath, const std::filesystem::path& aFolder);

	// True when the name, '\' read as '/', names a drive ("C:") or a network place
	// ("//server"): somewhere no folder of ours holds.
	bool IsDriveOrNetworkName(std::string_view aName);

	// A plain file opened to read. It is opened without waiting and then looked at,
	// so a pipe or a device put in place of the file since any earlier look neither
	// blocks the open nor is read.
	class PlainFile
	{
	public:
		// Nothing open when the name means no plain file or it cannot be opened.
		explicit PlainFile(const std::filesystem::path& aPath);
		~PlainFile();
		PlainFile(const PlainFile&) = delete;
		PlainFile& operator=(const PlainFile&) = delete;

		bool IsOpen() const { return myFile >= 0; }
		int Descriptor() const { return myFile; }
		std::uintmax_t Size() const { return mySize; }
		// The name under which a reader that opens by name (a library) reaches this
		// same open file, whatever happens to the file's own name meanwhile.
		std::string ProcessPath() const;

	private:
		int myFile = -1;
		std::uintmax_t mySize = 0;
	};

	// A stream on the file, read through a PlainFile; one that failed when the name
	// means no plain file.
	std::ifstream OpenInputFile(const std::filesystem::path& aPath, std::ios::openmode aMode = std::ios::in);

	// The whole file's bytes, or nothing when it is no plain file or cannot be
	// opened or read.
	std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& aPath);

	// Why the file aPath means could not be read, in words for a message: "it does
	// not exist", "it is a folder", "it is not a plain file", "it cannot be opened
	// (<the system's reason>)", or "it could not be read" when it opens (the read
	// itself failed).
	std::string WhyUnreadable(const std::filesystem::path& aPath);
}
