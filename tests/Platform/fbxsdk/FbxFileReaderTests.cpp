// The binary and ASCII readers: records, every property type, arrays, and the
// failures of truncated, garbage and oversized input.
#include "Support/FbxScenes.h"
#include "fbxsdk/fbxsdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <zlib.h>

using namespace fbxsdk;
using NorvTools::FbxRecord;

namespace
{
	// Builds one record tree that uses every scalar property type (32- and 64-bit integers, a
	// double, a string with embedded quotes, a bool) and an array of each element type, including
	// an empty one. The binary and ASCII tests both write this same tree, so ExpectSample can hold
	// both readers to one set of expectations.
	FbxRecord SampleRecords()
	{
		FbxRecord someRoot;
		FbxRecord& someHeader = someRoot.Add("FBXHeaderExtension");
		someHeader.Add("FBXVersion", { std::int32_t{ 7400 } });
		// 1 << 40 does not fit in 32 bits, so the reader must keep it as a 64-bit value. The
		// quotes inside the string test escaping in the ASCII writer and reader.
		FbxRecord& someData = someRoot.Add("Data", { std::int32_t{ -7 }, std::int64_t{ 1ll << 40 }, 2.5, std::string("say \"hi\""), true });
		someData.Add("Ints", { std::vector<std::int32_t>{ 1, -2, 3 } });
		someData.Add("Longs", { std::vector<std::int64_t>{ 46186158000ll, -1 } });
		someData.Add("Floats", { std::vector<float>{ 0.25f, -8.5f } });
		// A thousand doubles make the array large enough to be worth compressing. The last one is
		// 999 * 0.5 = 499.5, which ExpectSample checks.
		std::vector<double> someBig(1000);
		for (size_t i = 0; i < someBig.size(); ++i)
			someBig[i] = static_cast<double>(i) * 0.5;
		someData.Add("Doubles", { someBig });
		someData.Add("Empty", { std::vector<double>{} });
		return someRoot;
	}

	// Copies the text byte for byte into the buffer type the parsers take.
	impl::ArrayBuffer<std::uint8_t> Bytes(const std::string& aText)
	{
		return impl::ArrayBuffer<std::uint8_t>(aText.begin(), aText.end());
	}

	// Turns a reader array into a std::vector so EXPECT_EQ can compare it and print it on failure.
	template <typename T>
	std::vector<T> Plain(const impl::ArrayBuffer<T>& aValues)
	{
		return { aValues.begin(), aValues.end() };
	}

	// Node 0 is the root that FindChild searches from. The bool property is read back through
	// AsInteger and must be 1.
	void ExpectSample(impl::ParseTree& aTree)
	{
		const std::uint32_t someData = aTree.FindChild(0, "Data");
		ASSERT_NE(someData, impl::NO_NODE);
		ASSERT_EQ(aTree.nodes[someData].propertyCount, 5u);
		EXPECT_EQ(impl::ParseTree::AsInteger(*aTree.Property(someData, 0)), -7);
		EXPECT_EQ(impl::ParseTree::AsInteger(*aTree.Property(someData, 1)), 1ll << 40);
		EXPECT_DOUBLE_EQ(impl::ParseTree::AsReal(*aTree.Property(someData, 2)), 2.5);
		EXPECT_EQ(aTree.Property(someData, 3)->text, "say \"hi\"");
		EXPECT_EQ(impl::ParseTree::AsInteger(*aTree.Property(someData, 4)), 1);
		impl::ArrayBuffer<std::int32_t> someInts;
		ASSERT_TRUE(aTree.TakeArray(someData, "Ints", someInts));
		EXPECT_EQ(Plain(someInts), (std::vector<std::int32_t>{ 1, -2, 3 }));
		impl::ArrayBuffer<std::int64_t> someLongs;
		ASSERT_TRUE(aTree.TakeArray(someData, "Longs", someLongs));
		EXPECT_EQ(Plain(someLongs), (std::vector<std::int64_t>{ 46186158000ll, -1 }));
		impl::ArrayBuffer<float> someFloats;
		ASSERT_TRUE(aTree.TakeArray(someData, "Floats", someFloats));
		EXPECT_EQ(Plain(someFloats), (std::vector<float>{ 0.25f, -8.5f }));
		impl::ArrayBuffer<double> someDoubles;
		ASSERT_TRUE(aTree.TakeArray(someData, "Doubles", someDoubles));
		ASSERT_EQ(someDoubles.size(), 1000u);
		EXPECT_DOUBLE_EQ(someDoubles[999], 499.5);
		// someDoubles still holds the 1000 values here, so it must come back empty. That means
		// TakeArray replaces the buffer's contents rather than adding to them.
		ASSERT_TRUE(aTree.TakeArray(someData, "Empty", someDoubles));
		EXPECT_TRUE(someDoubles.empty());
		EXPECT_FALSE(aTree.TakeArray(someData, "Missing", someDoubles));
	}

	// A binary file whose "Data" record holds one compressed double array that
	// declares aDeclared elements but inflates to aActual.
	std::string CompressedArrayFile(std::uint32_t aDeclared, size_t aActual)
	{
		std::vector<double> someValues(aActual, 1.0);
		// aActual * 8 is the byte size of aActual doubles. compressBound gives a buffer big enough
		// for any outcome, and the resize afterwards trims it to the length compress2 reports.
		uLongf someLength = compressBound(static_cast<uLong>(aActual * 8));
		std::string someCompressed(someLength, '\0');
		compress2(reinterpret_cast<Bytef*>(someCompressed.data()), &someLength, reinterpret_cast<const Bytef*>(someValues.data()), static_cast<uLong>(aActual * 8), 9);
		someCompressed.resize(someLength);

		// The array property is laid out as the type code 'd', the declared element count, the
		// encoding (1 for deflate) and the compressed byte length, followed by the stream. Only
		// the declared count is taken from aDeclared, so it can disagree with the data.
		std::string someProperty = "d";
		const auto put32 = [](std::string& aOut, std::uint32_t aValue) { aOut.append(reinterpret_cast<const char*>(&aValue), 4); };
		put32(someProperty, aDeclared);
		put32(someProperty, 1);
		put32(someProperty, static_cast<std::uint32_t>(someCompressed.size()));
		someProperty += someCompressed;

		// The 23-byte magic with its embedded NULs, followed by the version, puts the first record
		// at offset 27.
		std::string someFile("Kaydara FBX Binary  \0\x1a\0", 23);
		put32(someFile, 7400);
		// The record's end is an absolute offset: 27, plus 13 header bytes (end offset, property
		// count, property list length, name length), plus the 4-byte name, plus the property.
		const std::uint32_t someEnd = static_cast<std::uint32_t>(someFile.size() + 13 + 4 + someProperty.size());
		put32(someFile, someEnd);
		put32(someFile, 1);
		put32(someFile, static_cast<std::uint32_t>(someProperty.size()));
		someFile += '\4';
		someFile += "Data";
		someFile += someProperty;
		// The 13 zero bytes form the empty record that ends the top level.
		someFile.append(13, '\0');
		return someFile;
	}
}

TEST(FbxFileReader, BinaryRecordsKeepEveryPropertyType)
{
	// Each combination of version and array compression must round-trip the same tree.
	for (std::uint32_t someVersion : { 7400u, 7500u })
		for (bool someCompress : { false, true })
		{
			impl::ParseTree someTree;
			std::string someError;
			ASSERT_TRUE(impl::ParseBinaryFbx(Bytes(NorvTools::WriteBinaryFbx(SampleRecords(), someVersion, someCompress)), someTree, someError)) << someError;
			EXPECT_EQ(someTree.version, someVersion);
			ExpectSample(someTree);
		}
}

TEST(FbxFileReader, AsciiRecordsKeepEveryPropertyType)
{
	impl::ParseTree someTree;
	std::string someError;
	const std::string someText = NorvTools::WriteAsciiFbx(SampleRecords());
	ASSERT_TRUE(impl::IsAsciiFbx(Bytes(someText)));
	ASSERT_TRUE(impl::ParseAsciiFbx(Bytes(someText), someTree, someError)) << someError;
	EXPECT_EQ(someTree.version, 7400u);
	ExpectSample(someTree);
}

TEST(FbxFileReader, EveryTruncationOfABinaryFileFailsCleanly)
{
	const std::string someFile = NorvTools::WriteBinaryFbx(SampleRecords(), 7400, true);
	// Every proper prefix, down to zero bytes, must be refused and come with a message, so no cut
	// point passes as a whole file.
	for (size_t someLength = 0; someLength < someFile.size(); ++someLength)
	{
		impl::ParseTree someTree;
		std::string someError;
		EXPECT_FALSE(impl::ParseBinaryFbx(Bytes(someFile.substr(0, someLength)), someTree, someError)) << someLength;
		EXPECT_FALSE(someError.empty());
	}
}

TEST(FbxFileReader, EveryTruncationOfAnAsciiFileFailsOrParses)
{
	const std::string someFile = NorvTools::WriteAsciiFbx(SampleRecords());
	// Steps by 7 to keep the number of cases down. An ASCII prefix can end between records and
	// still be valid text, so only the failures are checked, and each must name a line.
	for (size_t someLength = 0; someLength < someFile.size(); someLength += 7)
	{
		impl::ParseTree someTree;
		std::string someError;
		if (!impl::ParseAsciiFbx(Bytes(someFile.substr(0, someLength)), someTree, someError))
		{
			EXPECT_NE(someError.find("line"), std::string::npos);
		}
	}
}

TEST(FbxFileReader, CompressedArraysMustInflateToTheirDeclaredSize)
{
	impl::ParseTree someTree;
	std::string someError;
	// With the declared and actual counts equal, the file parses.
	EXPECT_TRUE(impl::ParseBinaryFbx(Bytes(CompressedArrayFile(100, 100)), someTree, someError)) << someError;
	// More data than declared (a bomb would write past the buffer) and less than declared.
	EXPECT_FALSE(impl::ParseBinaryFbx(Bytes(CompressedArrayFile(100, 5000)), someTree, someError));
	EXPECT_NE(someError.find("declared size"), std::string::npos);
	EXPECT_FALSE(impl::ParseBinaryFbx(Bytes(CompressedArrayFile(100, 50)), someTree, someError));
	// A declared size no deflate stream of that length can produce is refused before allocating.
	EXPECT_FALSE(impl::ParseBinaryFbx(Bytes(CompressedArrayFile(0xFFFFFFFFu, 10)), someTree, someError));
	EXPECT_NE(someError.find("declares more data"), std::string::npos);
}

// Arrays of a mebibyte and more inflate on worker threads after the records are
// read: the same checks hold there, and a good array arrives whole.
TEST(FbxFileReader, LargeCompressedArraysAreCheckedAndFilledOnTheWorkers)
{
	constexpr std::uint32_t LARGE = 300'000; // doubles: 2.4 MB
	impl::ParseTree someTree;
	std::string someError;
	ASSERT_TRUE(impl::ParseBinaryFbx(Bytes(CompressedArrayFile(LARGE, LARGE)), someTree, someError)) << someError;
	impl::ArrayBuffer<double> someValues;
	ASSERT_TRUE(someTree.TakeArray(0, "Data", someValues));
	ASSERT_EQ(someValues.size(), LARGE);
	// CompressedArrayFile fills every element with 1.0, so a count of LARGE means no part of the
	// array was lost or left unfilled.
	EXPECT_EQ(std::count(someValues.begin(), someValues.end(), 1.0), static_cast<std::ptrdiff_t>(LARGE));

	// One element short and one element over must each be refused in the same terms as the small
	// arrays.
	EXPECT_FALSE(impl::ParseBinaryFbx(Bytes(CompressedArrayFile(LARGE, LARGE - 1)), someTree, someError));
	EXPECT_NE(someError.find("declared size"), std::string::npos);
	EXPECT_FALSE(impl::ParseBinaryFbx(Bytes(CompressedArrayFile(LARGE, LARGE + 1)), someTree, someError));
	EXPECT_NE(someError.find("declared size"), std::string::npos);
	// A damaged stream (its checksum no longer matches) fails the same way.
	std::string someDamaged = CompressedArrayFile(LARGE, LARGE);
	// Counting back past the 13-byte end record lands inside the compressed stream. The XOR
	// changes that one byte, so the stream still has its full length but no longer inflates
	// correctly.
	someDamaged[someDamaged.size() - 13 - 6] ^= 0x5A;
	EXPECT_FALSE(impl::ParseBinaryFbx(Bytes(someDamaged), someTree, someError));
	EXPECT_NE(someError.find("declared size"), std::string::npos);
}

TEST(FbxFileReader, MalformedBinaryRecordsAreRejected)
{
	std::string someFile = NorvTools::WriteBinaryFbx(SampleRecords(), 7400, false);
	impl::ParseTree someTree;
	std::string someError;
	// An end offset pointing before the record.
	std::string someBackwards = someFile;
	const std::uint32_t someZero = 5;
	// Offset 27 holds the first record's end offset. The value 5 points back into the file header,
	// before the record starts.
	std::memcpy(someBackwards.data() + 27, &someZero, 4);
	EXPECT_FALSE(impl::ParseBinaryFbx(Bytes(someBackwards), someTree, someError));
	// An unknown property type code.
	std::string someBadType = someFile;
	const size_t someData = someBadType.find("Data");
	// The byte right after the four-letter name "Data" is its first property's type code, and 'Q'
	// is not a known type.
	someBadType[someData + 4] = 'Q';
	EXPECT_FALSE(impl::ParseBinaryFbx(Bytes(someBadType), someTree, someError));
	EXPECT_NE(someError.find("Unknown property type"), std::string::npos);
}

TEST(FbxFileReader, AsciiCommentsBareWordsAndEmptyValuesAreRead)
{
	impl::ParseTree someTree;
	std::string someError;
	// The input has a ';' comment line, a value list left empty after "Content:", a bare word T
	// followed by a trailing comment, and a list that continues onto the next line after a
	// trailing comma.
	ASSERT_TRUE(impl::ParseAsciiFbx(Bytes("; FBX 7.4.0 project file\nVideo: 1, \"Video::x\", \"Clip\" {\n\tContent: ,\n\tShading: T ; a comment\n\tList: 1,\n\t\t2, 3\n}\n"), someTree, someError)) << someError;
	const std::uint32_t someVideo = someTree.FindChild(0, "Video");
	ASSERT_NE(someVideo, impl::NO_NODE);
	// An empty value list gives a record with no properties, not one empty property.
	EXPECT_EQ(someTree.nodes[someTree.FindChild(someVideo, "Content")].propertyCount, 0u);
	EXPECT_EQ(someTree.ChildText(someVideo, "Shading"), "T");
	EXPECT_EQ(someTree.nodes[someTree.FindChild(someVideo, "List")].propertyCount, 3u);
}

TEST(FbxFileReader, MalformedAsciiIsRejectedWithItsLine)
{
	impl::ParseTree someTree;
	std::string someError;
	EXPECT_FALSE(impl::ParseAsciiFbx(Bytes("A: 1\nB: \"open\n"), someTree, someError));
	EXPECT_NE(someError.find("line 2"), std::string::npos);
	// The array declares 3 elements but holds 2 values.
	EXPECT_FALSE(impl::ParseAsciiFbx(Bytes("A: *3 {\n a: 1,2\n}\n"), someTree, someError));
	EXPECT_NE(someError.find("declares 3"), std::string::npos);
	EXPECT_FALSE(impl::ParseAsciiFbx(Bytes("A: 1.2.3\n"), someTree, someError));
	// A block that is opened and never closed, then a closing brace with nothing open; both must
	// fail.
	EXPECT_FALSE(impl::ParseAsciiFbx(Bytes("A: {\n B: 1\n"), someTree, someError));
	EXPECT_FALSE(impl::ParseAsciiFbx(Bytes("}\n"), someTree, someError));
	// Nesting deeper than the readers accept.
	std::string someDeep;
	// Opens MAX_NODE_DEPTH + 2 blocks and closes none. The message must be about nesting, so the
	// depth limit has to trip before the input runs out unclosed.
	for (int i = 0; i < impl::MAX_NODE_DEPTH + 2; ++i)
		someDeep += "A: {\n";
	EXPECT_FALSE(impl::ParseAsciiFbx(Bytes(someDeep), someTree, someError));
	EXPECT_NE(someError.find("nested"), std::string::npos);
}

TEST(FbxFileReader, ImporterReportsMissingGarbageAndOldFiles)
{
	NorvTest::TempFolder someFolder;
	FbxManager* someManager = FbxManager::Create();
	FbxImporter* someImporter = FbxImporter::Create(someManager, "");
	const std::string someMissing = (someFolder.Path() / "missing.fbx").string();
	EXPECT_FALSE(someImporter->Initialize(someMissing.c_str()));
	EXPECT_EQ(std::string(someImporter->GetStatus().GetErrorString()), "Cannot read \"" + someMissing + "\": it does not exist");
	// A folder where the file should be exists, yet cannot be read as one.
	const std::string someFolderPath = (someFolder.Path() / "folder.fbx").string();
	std::filesystem::create_directories(someFolderPath);
	EXPECT_FALSE(someImporter->Initialize(someFolderPath.c_str()));
	EXPECT_EQ(std::string(someImporter->GetStatus().GetErrorString()), "Cannot read \"" + someFolderPath + "\": it is a folder");
	// 300 bytes of 0x7f match neither the binary magic nor ASCII text, so IsFBX is false.
	EXPECT_FALSE(someImporter->Initialize(someFolder.Write("garbage.fbx", std::string(300, '\x7f')).string().c_str()));
	EXPECT_FALSE(someImporter->IsFBX());
	EXPECT_STREQ(someImporter->GetStatus().GetErrorString(), "Unexpected file type");
	FbxRecord someOld;
	someOld.Add("FBXHeaderExtension").Add("FBXVersion", { std::int32_t{ 6100 } });
	// A file whose header claims version 6100 is refused with a version error rather than a read
	// error.
	EXPECT_FALSE(someImporter->Initialize(someFolder.Write("old.fbx", NorvTools::WriteBinaryFbx(someOld, 6100)).string().c_str()));
	EXPECT_EQ(someImporter->GetStatus().GetCode(), FbxStatus::eInvalidFileVersion);
	// Import without a successful Initialize fails instead of building an empty scene.
	FbxScene* someScene = FbxScene::Create(someManager, "");
	EXPECT_FALSE(someImporter->Import(someScene));
	someManager->Destroy();
}
