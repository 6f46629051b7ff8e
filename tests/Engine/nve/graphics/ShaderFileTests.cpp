// Compiled shader files and their caches, and what missing shaders do to the
// drawers and to the graphics object's start-up.
#include "Support/GraphicsSetUp.h"
#include "Support/TempFolder.h"
#include "Support/WorkingFolder.h"
#include "drawers/LineDrawer.h"
#include "drawers/SpriteDrawer.h"
#include "engine/DrawCalls.h"
#include "graphics/GraphicsStateStack.h"
#include "graphics/Shader.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
	// A cooked folder of the build's shaders, less the ones named.
	class CookedCopy : public NorvTest::TempFolder
	{
	public:
		// Copies NORV_COOKED_DIR recursively into the temporary folder, then deletes "<name>.cso"
		// for each name given. A name with no such file fails the test.
		explicit CookedCopy(std::initializer_list<const char*> aLeftOut = {})
		{
			fs::copy(NORV_COOKED_DIR, Path(), fs::copy_options::recursive);
			for (const char* someName : aLeftOut)
				if (!fs::remove(Path() / (std::string(someName) + ".cso")))
					ADD_FAILURE() << "no compiled shader " << someName;
		}
	};
}

TEST(ShaderCache, TheSameNameReadsTheFileOnce)
{
	CookedCopy someCooked;
	NorvTest::GraphicsSetUp someSetUp({ 64, 64 }, someCooked.Path().string());
	ASSERT_TRUE(someSetUp.IsReady());
	Norv::DX11::VertexShaderEntry* someFirst = Norv::DX11::GetVertexShader("shaders/lineshader_VS");
	ASSERT_NE(someFirst, nullptr);
	EXPECT_FALSE(someFirst->myBytecode.empty());
	// With the file gone, only the cache can answer the second lookup.
	fs::remove(someCooked.Path() / "shaders/lineshader_VS.cso");
	EXPECT_EQ(Norv::DX11::GetVertexShader("shaders/lineshader_VS"), someFirst) << "answered from the cache, not the file";
}

// Cache entries are keyed by the name as spelled: two spellings of one file make two entries, and
// the count rises by exactly one.
TEST(ShaderCache, FolderSpellingsAreSeparateEntries)
{
	NorvTest::GraphicsSetUp someSetUp({ 64, 64 });
	ASSERT_TRUE(someSetUp.IsGraphicsReady());
	const std::size_t someCount = Norv::DX11::GetPixelShaderCount();
	// This first lookup adds no entry, because the line drawer loaded the shader during set-up.
	ASSERT_NE(Norv::DX11::GetPixelShader("shaders/lineshader_PS"), nullptr) << "loaded by the line drawer";
	EXPECT_EQ(Norv::DX11::GetPixelShaderCount(), someCount);
	ASSERT_NE(Norv::DX11::GetPixelShader("Shaders/lineshader_PS"), nullptr) << "file names match whatever their case";
	EXPECT_NE(Norv::DX11::GetPixelShader("shaders/lineshader_PS"), Norv::DX11::GetPixelShader("Shaders/lineshader_PS"));
	EXPECT_EQ(Norv::DX11::GetPixelShaderCount(), someCount + 1);
}

TEST(ShaderCache, MissingOrBrokenFilesLeaveNoEntry)
{
	CookedCopy someCooked;
	someCooked.Write("shaders/not_spirv_PS.cso", "this is text, not a compiled shader");
	someCooked.Write("shaders/empty_VS.cso", "");
	NorvTest::GraphicsSetUp someSetUp({ 64, 64 }, someCooked.Path().string());
	ASSERT_TRUE(someSetUp.IsReady());
	const std::size_t someVertexCount = Norv::DX11::GetVertexShaderCount();
	const std::size_t somePixelCount = Norv::DX11::GetPixelShaderCount();
	testing::internal::CaptureStderr();
	// Each name is asked for twice; unchanged counts afterwards show that no failure was stored as
	// an entry.
	for (int i = 0; i < 2; ++i)
	{
		EXPECT_EQ(Norv::DX11::GetVertexShader("shaders/no_such_shader_VS"), nullptr);
		EXPECT_EQ(Norv::DX11::GetVertexShader("shaders/empty_VS"), nullptr);
		EXPECT_EQ(Norv::DX11::GetPixelShader("shaders/not_spirv_PS"), nullptr);
	}
	const std::string someErrors = testing::internal::GetCapturedStderr();
	// The missing file and the rejected file are checked by their messages; the empty file only by
	// its null result.
	EXPECT_NE(someErrors.find("no_such_shader_VS.cso\" could not be read"), std::string::npos) << someErrors;
	EXPECT_NE(someErrors.find("not_spirv_PS.cso\" is not one the device accepts"), std::string::npos) << someErrors;
	EXPECT_EQ(Norv::DX11::GetVertexShaderCount(), someVertexCount);
	EXPECT_EQ(Norv::DX11::GetPixelShaderCount(), somePixelCount);
}

// A shader name from the data must not reach a compiled shader past the folder
// shaders are read from by its spelling: not by ".." nor as an absolute path. A
// link the folder holds is its owner's.
TEST(ShaderCache, NamesThatLeadOutOfTheirFolderLoadNothingAndSaySo)
{
	const NorvTest::TempFolder someOutside;
	CookedCopy someCooked;
	// someUp below climbs from the cooked folder into this outside folder by name.
	fs::copy_file(someCooked.Path() / "shaders/lineshader_PS.cso", someOutside.Path() / "Evil_PS.cso");
	// "out" is a link inside the cooked folder that points at the outside folder.
	fs::create_directory_symlink(someOutside.Path(), someCooked.Path() / "out");
	NorvTest::GraphicsSetUp someSetUp({ 64, 64 }, someCooked.Path().string());
	ASSERT_TRUE(someSetUp.IsGraphicsReady());
	// Both the pixel and the vertex lookup must fail, and each prints the same line, hence two
	// copies.
	const auto ExpectRefused = [](const std::string& aName, const fs::path& aFile, const std::string& aWhy) {
		SCOPED_TRACE(aName);
		testing::internal::CaptureStderr();
		EXPECT_EQ(Norv::DX11::GetPixelShader(aName.c_str()), nullptr);
		EXPECT_EQ(Norv::DX11::GetVertexShader(aName.c_str()), nullptr);
		const std::string someLine = "The compiled shader \"" + aFile.string() + ".cso\" is not read: its name " + aWhy + "\n";
		EXPECT_EQ(testing::internal::GetCapturedStderr(), someLine + someLine);
	};
	const std::size_t someCount = Norv::DX11::GetPixelShaderCount();
	const std::string someUp = "../" + someOutside.Path().filename().string() + "/Evil_PS";
	ExpectRefused(someUp, someCooked.Path() / someUp, "leads outside the cooked folder");
	ExpectRefused("shaders/../" + someUp, someCooked.Path() / ("shaders/../" + someUp), "leads outside the cooked folder");
	// The ".." is resolved by spelling against "out", not through the link, so this name still
	// leads outside.
	ExpectRefused("out/../" + someUp, someCooked.Path() / ("out/../" + someUp), "leads outside the cooked folder");
	ExpectRefused((someCooked.Path() / "shaders/lineshader_PS").string(), someCooked.Path() / "shaders/lineshader_PS", "is an absolute path");
	// A drive-letter name counts as absolute here too, and its message shows it joined to the
	// cooked folder.
	ExpectRefused("C:/shaders/lineshader_PS", someCooked.Path() / "C:/shaders/lineshader_PS", "is an absolute path");
	EXPECT_EQ(Norv::DX11::GetPixelShaderCount(), someCount);
	// A climb that ends inside the cooked folder, with a folder spelled in another case, still
	// loads.
	EXPECT_NE(Norv::DX11::GetPixelShader("Shaders/../shaders/lineshader_PS"), nullptr) << "a climb that stays inside";
	// The outside file reached through a link held by the cooked folder loads.
	EXPECT_NE(Norv::DX11::GetPixelShader("out/Evil_PS"), nullptr) << "a link the cooked folder holds";

	// Without a cooked folder the names are the working directory's.
	const NorvTest::WorkingFolder someWorking;
	fs::copy(someCooked.Path() / "shaders", "shaders", fs::copy_options::recursive);
	fs::copy_file(someOutside.Path() / "Evil_PS.cso", someWorking.Folder().Path() / "Evil_PS.cso");
	// These settings set no cooked folder, so shader names are read relative to the working
	// directory.
	someSetUp.Folder().WriteSettings(R"({ "assets_path": { "engine": "engine", "game": "game" }, "window_settings": { "title": "Test" } })");
	ASSERT_TRUE(Norv::LoadSettings("Game"));
	// Here the message shows the name as given, not joined to any folder.
	ExpectRefused("../Evil_PS", "../Evil_PS", "leads outside the working directory");
	testing::internal::CaptureStderr();
	EXPECT_EQ(Norv::DX11::GetPixelShader("shaders/none_PS"), nullptr);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "The compiled shader \"shaders/none_PS.cso\" could not be read: it does not exist "
													  "(no \"assets_path.cooked\" is set, so compiled shaders are read from the working directory)\n");
	const fs::path someInside = fs::current_path() / "shaders/custom_shape_PS";
	// An absolute name is refused even when it points inside the working directory.
	ExpectRefused(someInside.string(), someInside, "is an absolute path");
	EXPECT_NE(Norv::DX11::GetPixelShader("Shaders/custom_shape_PS"), nullptr);
}

TEST(ShaderCache, ReleasedWithTheDevice)
{
	{
		NorvTest::GraphicsSetUp someSetUp({ 64, 64 });
		ASSERT_TRUE(someSetUp.IsGraphicsReady());
		EXPECT_GT(Norv::DX11::GetVertexShaderCount(), 0u);
	}
	// Once the set-up leaves scope, both caches are empty.
	EXPECT_EQ(Norv::DX11::GetVertexShaderCount(), 0u);
	EXPECT_EQ(Norv::DX11::GetPixelShaderCount(), 0u);
}

TEST(GraphicsStart, AMissingToneMapShaderFailsStartUpAndIsNamed)
{
	CookedCopy someCooked({ "shaders/PostprocessTonemapPS" });
	testing::internal::CaptureStderr();
	NorvTest::GraphicsSetUp someSetUp({ 64, 64 }, someCooked.Path().string());
	const std::string someErrors = testing::internal::GetCapturedStderr();
	// The message spells the folder "Shaders", with a capital S, and names the setting that chose
	// the cooked folder.
	EXPECT_NE(someErrors.find("The compiled shader \"" + (someCooked.Path() / "Shaders/PostprocessTonemapPS.cso").string()
				  + "\" could not be read: it does not exist (compiled shaders are read from the folder \"assets_path.cooked\" names)\n"),
		std::string::npos)
		<< someErrors;
	ASSERT_TRUE(someSetUp.IsReady());
	EXPECT_FALSE(someSetUp.IsGraphicsReady());
	// Start-up stops at the failed effect, so neither later effects nor the state stack are made.
	EXPECT_EQ(someSetUp.Graphics().GetGraphicsStateStack(), nullptr) << "the stack comes after the effects";
	EXPECT_EQ(someSetUp.Graphics().GetVerticalBlurEffect(), nullptr) << "effects after the failed one are not made";
}

TEST(GraphicsStart, AMissingLineShaderLeavesOnlyTheLineDrawerUnloaded)
{
	CookedCopy someCooked({ "shaders/lineshader_VS" });
	NorvTest::GraphicsSetUp someSetUp({ 64, 64 }, someCooked.Path().string());
	ASSERT_TRUE(someSetUp.IsGraphicsReady());
	EXPECT_FALSE(someSetUp.Graphics().GetLineDrawer()->IsLoaded());
	EXPECT_TRUE(someSetUp.Graphics().GetSpriteDrawer()->IsLoaded());
	// The rest of start-up still completes, leaving one entry on the state stack.
	EXPECT_EQ(someSetUp.Graphics().GetGraphicsStateStack()->GetStackSize(), 1u);

	const Norv::Vector4<float> someColor{ 1.0f, 1.0f, 1.0f, 1.0f };
	const Norv::Vector3<float> someFrom{ 0.0f, 0.0f, 0.0f }, someTo{ 10.0f, 10.0f, 0.0f };
	const std::uint32_t someCalls = Norv::DrawCalls::GetCurrentFrameCount();
	someSetUp.Graphics().GetLineDrawer()->Draw({ &someColor, &someFrom, &someTo, 1 });
	// Drawing with the unloaded line drawer adds no draw call this frame.
	EXPECT_EQ(Norv::DrawCalls::GetCurrentFrameCount(), someCalls) << "an unloaded drawer draws nothing";
}

TEST(Shaders, PrepareRenderRefusesAnUninitialisedShader)
{
	NorvTest::GraphicsSetUp someSetUp({ 64, 64 });
	ASSERT_TRUE(someSetUp.IsGraphicsReady());
	Norv::Shader someShader;
	EXPECT_FALSE(someShader.PrepareRender());
	EXPECT_FALSE(someShader.Init());
	// A failed Init leaves the shader unusable, so PrepareRender still refuses it.
	EXPECT_FALSE(someShader.Init("shaders/lineshader_VS", "shaders/no_such_PS"));
	EXPECT_FALSE(someShader.PrepareRender());
	// Init succeeds once both names are valid, after which PrepareRender accepts the shader.
	EXPECT_TRUE(someShader.Init("shaders/custom_shape_VS", "shaders/custom_shape_PS")) << "the default layout fits any vertex shader's bytes";
	EXPECT_TRUE(someShader.PrepareRender());
}
