/*
 * Checks how Platform turns an asked path into one on disk: separators and dots are normalised, an
 * exact match is kept over case variants, otherwise each component is matched ignoring case, and
 * an unmatched component leaves the normalised name. The reading calls resolve the same way and
 * refuse folders, pipes and devices. NamedPipe and EndsInTime turn a blocking open into a failed
 * check instead of a hung run.
 */
#include "Support/NamedPipe.h"
#include "Support/TempFolder.h"
#include "files/FilePath.h"

#include <gtest/gtest.h>

using Platform::ResolveFilePath;

TEST(FilePath, BackslashesAndDotsAreNormalised)
{
	// Backslashes become separators, ".." drops "b" and "." drops out: a\b\..\c\.\d.txt gives
	// a/c/d.txt.
	EXPECT_EQ(ResolveFilePath(std::string_view("a\\b\\..\\c\\.\\d.txt")), std::filesystem::path("a/c/d.txt"));
	EXPECT_EQ(ResolveFilePath(std::string_view("../x/./y/")), std::filesystem::path("../x/y"));
}

TEST(FilePath, ExactPathWinsOverCaseVariants)
{
	NorvTest::TempFolder someFolder;
	someFolder.Write("Data/file.txt", "lower");
	someFolder.Write("Data/FILE.txt", "upper");
	// Both spellings exist side by side, so each asked name must come back as itself, not as the
	// other.
	EXPECT_EQ(ResolveFilePath(someFolder.Path() / "Data/FILE.txt"), someFolder.Path() / "Data/FILE.txt");
	EXPECT_EQ(ResolveFilePath(someFolder.Path() / "Data/file.txt"), someFolder.Path() / "Data/file.txt");
}

TEST(FilePath, EachComponentMatchesIgnoringCase)
{
	NorvTest::TempFolder someFolder;
	someFolder.Write("Source/Game/Data/UI/Button.png", "png");
	const std::filesystem::path someAsked = someFolder.Path() / "source\\game\\DATA\\ui\\button.PNG";
	EXPECT_EQ(ResolveFilePath(someAsked), someFolder.Path() / "Source/Game/Data/UI/Button.png");
	// FileExists and ReadWholeFile resolve the same way, so the wrongly cased name reads the
	// file's bytes.
	EXPECT_TRUE(Platform::FileExists(someAsked));
	const auto someBytes = Platform::ReadWholeFile(someAsked);
	ASSERT_TRUE(someBytes.has_value());
	EXPECT_EQ(std::string(someBytes->begin(), someBytes->end()), "png");
}

TEST(FilePath, MissingComponentGivesTheNormalisedName)
{
	NorvTest::TempFolder someFolder;
	someFolder.Write("A/b.txt", "");
	const std::filesystem::path someAsked = someFolder.Path() / "a/missing/b.txt";
	// "a" alone would match "A", but "missing" matches nothing, so the whole asked path comes back
	// unchanged.
	EXPECT_EQ(ResolveFilePath(someAsked), someAsked);
	EXPECT_FALSE(Platform::FileExists(someAsked));
	EXPECT_FALSE(Platform::ReadWholeFile(someAsked).has_value());
}

TEST(FilePath, FolderIsNotReadAsAFile)
{
	NorvTest::TempFolder someFolder;
	EXPECT_FALSE(Platform::ReadWholeFile(someFolder.Path()).has_value());
	// An empty file still gives a value, so no value means unreadable rather than zero bytes.
	const auto someEmpty = Platform::ReadWholeFile(someFolder.Write("empty.bin", ""));
	ASSERT_TRUE(someEmpty.has_value());
	EXPECT_TRUE(someEmpty->empty());
}

// A pipe with no writer would block an open for good, a device may never end: each
// way of reading opens without waiting and refuses what it opened, and says why at once.
TEST(FilePath, APipeOrADeviceIsRefusedWithoutWaiting)
{
	NorvTest::TempFolder someFolder;
	const NorvTest::NamedPipe somePipe(someFolder.Path() / "Scenes/Hub.json");
	ASSERT_TRUE(somePipe.IsMade());
	// The pipe by its own name, the same pipe reached through case-insensitive resolution, and a
	// device.
	for (const std::filesystem::path& someFile : { somePipe.Path(), someFolder.Path() / "scenes\\hub.JSON", std::filesystem::path("/dev/null") })
	{
		SCOPED_TRACE(someFile.string());
		EXPECT_FALSE(Platform::IsPlainFile(someFile));
		EXPECT_TRUE(NorvTest::EndsInTime([someFile] {
			EXPECT_FALSE(Platform::PlainFile(someFile).IsOpen());
			EXPECT_FALSE(Platform::ReadWholeFile(someFile).has_value());
			EXPECT_FALSE(Platform::OpenInputFile(someFile, std::ios::binary).is_open());
			EXPECT_FALSE(Platform::OpenInputFile(someFile));
			EXPECT_EQ(Platform::WhyUnreadable(someFile), "it is not a plain file");
		}));
	}
	EXPECT_FALSE(Platform::IsPlainFile(someFolder.Path()));
	EXPECT_FALSE(Platform::IsPlainFile(someFolder.Path() / "missing"));
	const std::filesystem::path someLink = someFolder.Path() / "link.txt";
	std::filesystem::create_symlink(someFolder.Write("plain.txt", "x"), someLink);
	EXPECT_TRUE(Platform::IsPlainFile(someLink));
	ASSERT_TRUE(Platform::ReadWholeFile(someLink).has_value());
	EXPECT_EQ(Platform::ReadWholeFile(someLink)->size(), 1u);
}

// What was opened is read, whatever takes the file's name afterwards: a reader that
// opens by name (a library) is given the open file's own.
TEST(FilePath, AnOpenedFileIsReadEvenWhenAPipeTakesItsName)
{
	NorvTest::TempFolder someFolder;
	const std::filesystem::path someFile = someFolder.Write("Fonts/Font.ttf", "glyphs");
	const Platform::PlainFile someOpened(someFolder.Path() / "fonts\\font.TTF");
	ASSERT_TRUE(someOpened.IsOpen());
	EXPECT_EQ(someOpened.Size(), 6u);
	std::filesystem::remove(someFile);
	const NorvTest::NamedPipe somePipe(someFile);
	ASSERT_TRUE(somePipe.IsMade());
	// The name comes from the open file, so reading it reaches the removed file's bytes rather
	// than the pipe now at its path.
	const std::string someName = someOpened.ProcessPath();
	// Shared, so the string outlives the test if the detached reader is left blocked.
	const auto someRead = std::make_shared<std::string>();
	EXPECT_TRUE(NorvTest::EndsInTime([someName, someRead] { std::getline(std::ifstream(someName), *someRead); }));
	EXPECT_EQ(*someRead, "glyphs");
}
