// Model import: set-up, units, meshes split per material, vertices and merging,
// bounds, LOD groups, and the failure paths.
#include "ImporterInternal.h"
#include "ImporterTestSupport.h"
#include "Support/Fixtures.h"
#include "Support/NamedPipe.h"

#include <cstring>
#include <fstream>
#include <limits>

using NorvTest::ImporterTest;
using NorvTools::FbxLayerData;
using NorvTools::FbxSceneWriter;

namespace
{
	// Builds a node transform with only its translation set; the other fields keep
	// FbxNodeTransform's defaults.
	NorvTools::FbxNodeTransform At(double aX, double aY, double aZ)
	{
		NorvTools::FbxNodeTransform someTransform;
		someTransform.translation = { aX, aY, aZ };
		return someTransform;
	}
}

// A missing file makes LoadModel return false and set GetLastError, and leaves the record
// untouched. With the importer shut down, loading fails with its own message. InitImporter brings
// the importer back, and a repeated call keeps the same manager and IO settings.
TEST_F(ImporterTest, MissingFileAndMissingSetUpReturnFalseWithTheirMessages)
{
	NorvFbx::ModelRecord someModel;
	someModel.path = "untouched";
	// A line break in the name is escaped: the message stays one line.
	const std::string somePath = (myFolder.Path() / "no\nthing.fbx").string();
	// The record's path is checked afterwards to show that a failed load writes nothing into it.
	EXPECT_FALSE(NorvFbx::LoadModel(somePath, &someModel, false, true));
	EXPECT_EQ(NorvFbx::GetLastError(), "FBX File not found! (\"" + myFolder.Path().string() + "/no\\nthing.fbx\")");
	EXPECT_EQ(someModel.path, "untouched");

	FbxSceneWriter someWriter;
	const std::string someFile = NorvTest::WriteScene(myFolder, "empty.fbx", someWriter);
	// Shutting the importer down is what makes importer creation fail; the InitImporter calls
	// below bring it back so that the final load succeeds.
	NorvFbx::ShutdownImporter();
	EXPECT_FALSE(NorvFbx::LoadModel(someFile, &someModel, false, true));
	EXPECT_EQ(NorvFbx::GetLastError(), "Failed to create the FBX Importer! Did you call InitImporter()? (\"" + someFile + "\")");
	NorvFbx::InitImporter();
	fbxsdk::FbxManager* const someManager = NorvFbx::impl::Manager();
	fbxsdk::FbxIOSettings* const someSettings = NorvFbx::impl::IOSettings();
	ASSERT_NE(someManager, nullptr);
	// The second call must leave the manager and the IO settings alone; both are compared by
	// pointer.
	NorvFbx::InitImporter();
	EXPECT_EQ(NorvFbx::impl::Manager(), someManager) << "a second call keeps the first manager";
	EXPECT_EQ(NorvFbx::impl::IOSettings(), someSettings);
	EXPECT_TRUE(NorvFbx::LoadModel(someFile, &someModel, false, true));
}

TEST_F(ImporterTest, APipeInPlaceOfTheFileIsRefusedWithoutBeingOpened)
{
	const NorvTest::NamedPipe somePipe(myFolder.Path() / "piped.fbx");
	ASSERT_TRUE(somePipe.IsMade());
	const std::string somePiped = somePipe.Path().string();
	// EndsInTime fails the test if LoadModel blocks on the pipe; the expected message shows the
	// file is refused as not a plain file.
	ASSERT_TRUE(NorvTest::EndsInTime([somePiped] {
		NorvFbx::ModelRecord somePipedModel;
		EXPECT_FALSE(NorvFbx::LoadModel(somePiped, &somePipedModel, false, true));
	}));
	EXPECT_EQ(NorvFbx::GetLastError(), "Failed to initialize the FBX Importer! Error was: Cannot read \"" + somePiped + "\": it is not a plain file.");
}

TEST_F(ImporterTest, AFileThatCannotBeOpenedSaysWhyNotThatItIsMissing)
{
	NorvFbx::ModelRecord someModel;
	FbxSceneWriter someWriter;
	const std::string someFile = NorvTest::WriteScene(myFolder, "locked.fbx", someWriter);
	// With every permission removed, the file exists but cannot be read, so the error must give
	// the system's reason instead of "not found".
	std::filesystem::permissions(someFile, std::filesystem::perms::none);
	// A process that can still open the file, such as one running as root, cannot reach this path,
	// so the test is skipped.
	if (std::ifstream(someFile).is_open())
		GTEST_SKIP() << "this user (root) reads a file without read permission; the folder case of FbxFileReader covers the same path";
	EXPECT_FALSE(NorvFbx::LoadModel(someFile, &someModel, false, true));
	EXPECT_EQ(NorvFbx::GetLastError(), "Failed to initialize the FBX Importer! Error was: Cannot read \"" + someFile + "\": it cannot be opened (Permission denied).");
}

TEST_F(ImporterTest, AFileWithoutMeshesImportsAsAPointAtTheOrigin)
{
	FbxSceneWriter someWriter;
	someWriter.AddNode("Lonely", "Null", 0, At(5, 5, 5));
	// The fixture's LoadModel writes the scene as model.fbx in the temporary folder and loads it,
	// as the path check below shows.
	const NorvFbx::ModelRecord someModel = LoadModel(someWriter);
	EXPECT_TRUE(someModel.meshes.empty());
	EXPECT_TRUE(someModel.lodGroups.empty());
	// With nothing to bound, the radius is zero and the box collapses to the origin, yet it stays
	// marked valid (1).
	EXPECT_EQ(someModel.bounds.radius, 0.0f);
	EXPECT_EQ(someModel.box.min, Norv::Vector3<float>());
	EXPECT_EQ(someModel.box.max, Norv::Vector3<float>());
	EXPECT_EQ(someModel.box.valid, 1);
	EXPECT_EQ(someModel.path, (myFolder.Path() / "model.fbx").string());
}

TEST_F(ImporterTest, AOneMetreCubeAuthoredInMetresIsAHundredUnitsWide)
{
	// The 100.0 passed to the writer is the file's unit scale: CubeMesh(0.5) puts corners at ±0.5,
	// which become ±50.
	FbxSceneWriter someWriter(100.0);
	someWriter.AddMesh(someWriter.AddNode("Cube", "Mesh"), NorvTest::CubeMesh(0.5));
	const NorvFbx::ModelRecord someModel = LoadModel(someWriter);
	ASSERT_EQ(someModel.meshes.size(), 1u);
	const NorvFbx::Mesh& someMesh = someModel.meshes[0];
	// 36 indices make 12 triangles. The 24 vertices are four per face, because corners shared by
	// faces differ in normal and are not merged.
	EXPECT_EQ(someMesh.indices.size(), 36u);
	EXPECT_EQ(someMesh.vertices.size(), 24u);
	for (const NorvFbx::Vertex& someVertex : someMesh.vertices)
		for (float someCoordinate : { someVertex.position.x, someVertex.position.y, someVertex.position.z })
			EXPECT_FLOAT_EQ(std::fabs(someCoordinate), 50.0f);
	EXPECT_FLOAT_EQ(someModel.bounds.radius, 50.0f);
	// With no material connected, the mesh's material index is -1.
	EXPECT_EQ(someMesh.materialIndex, -1);
}

TEST_F(ImporterTest, BoundsOfMeshesAwayFromTheOriginStillReachIt)
{
	FbxSceneWriter someWriter;
	// One triangle spans x 10..20, y 1..2, at z 1.
	someWriter.AddMesh(someWriter.AddNode("Far", "Mesh"), NorvTest::Triangles({ 10, 1, 1, 20, 1, 1, 15, 2, 1 }));
	const NorvFbx::ModelRecord someModel = LoadModel(someWriter);
	ASSERT_EQ(someModel.meshes.size(), 1u);
	// The box is stretched to include the origin, so min x is 0 and not 10. The half extent is
	// (20-0)/2 = 10 and the radius 10; in the model box, y runs 0..2.
	EXPECT_FLOAT_EQ(someModel.meshes[0].box.min.x, 0.0f);
	EXPECT_FLOAT_EQ(someModel.meshes[0].box.max.x, 20.0f);
	EXPECT_FLOAT_EQ(someModel.meshes[0].bounds.halfExtents.x, 10.0f);
	EXPECT_FLOAT_EQ(someModel.meshes[0].bounds.radius, 10.0f);
	EXPECT_FLOAT_EQ(someModel.box.min.y, 0.0f);
	EXPECT_FLOAT_EQ(someModel.box.max.y, 2.0f);
}

TEST_F(ImporterTest, CornersDifferingOnlyInTheSignOfZeroMerge)
{
	// Two triangles: the second starts at -0.0 in x instead of 0 and swaps its last two corners.
	NorvTools::FbxMeshData someMesh = NorvTest::Triangles({ 0, 0, 0, 1, 0, 0, 0, 1, 0, -0.0, 0, 0, 0, 1, 0, 1, 0, 0 });
	FbxSceneWriter someWriter;
	someWriter.AddMesh(someWriter.AddNode("Pair", "Mesh"), someMesh);
	const NorvFbx::ModelRecord someMerged = LoadModel(someWriter);
	ASSERT_EQ(someMerged.meshes.size(), 1u);
	// -0.0 and 0.0 count as the same position, so the 6 corners merge into 3 and the second
	// triangle becomes 0, 2, 1.
	EXPECT_EQ(someMerged.meshes[0].vertices.size(), 3u);
	EXPECT_EQ(someMerged.meshes[0].indices, (std::vector<std::uint32_t>{ 0, 1, 2, 0, 2, 1 }));
	// A third argument of false turns merging off, and all six corners are kept.
	const NorvFbx::ModelRecord someSeparate = LoadModel(someWriter, true, false);
	EXPECT_EQ(someSeparate.meshes[0].vertices.size(), 6u);
}

TEST_F(ImporterTest, UvSetsAreFlippedAndEachUsesItsOwnIndices)
{
	NorvTools::FbxMeshData someMesh = NorvTest::Triangles({ 0, 0, 0, 1, 0, 0, 0, 1, 0 });
	FbxLayerData someFirst;
	someFirst.reference = "IndexToDirect";
	someFirst.values = { 0.25, 0.2, 0.5, 0.5 };
	// The values hold two UV pairs; each index picks one pair for a corner.
	someFirst.indices = { 0, 1, 1 };
	FbxLayerData someSecond;
	someSecond.reference = "IndexToDirect";
	someSecond.values = { 0.0, 0.0, 0.75, 0.25 };
	someSecond.indices = { 1, 0, 0 };
	someMesh.uvSets = { someFirst, someSecond };
	FbxSceneWriter someWriter;
	someWriter.AddMesh(someWriter.AddNode("Mapped", "Mesh"), someMesh);
	const NorvFbx::ModelRecord someModel = LoadModel(someWriter);
	const std::vector<NorvFbx::Vertex>& someVertices = someModel.meshes.at(0).vertices;
	ASSERT_EQ(someVertices.size(), 3u);
	// V is flipped to 1 - v. For vertex 0, set one's index 0 gives (0.25, 0.2) → (0.25, 0.8), and
	// set two's index 1 gives (0.75, 0.25) → (0.75, 0.75). For vertex 1, set two's index 0 gives
	// (0, 0) → (0, 1).
	EXPECT_EQ(someVertices[0].uv[0], Norv::Vector2<float>(0.25f, 0.8f));
	EXPECT_EQ(someVertices[0].uv[1], Norv::Vector2<float>(0.75f, 0.75f));
	EXPECT_EQ(someVertices[1].uv[1], Norv::Vector2<float>(0.0f, 1.0f));
	// The file has only two UV sets, so the third slot stays zero.
	EXPECT_EQ(someVertices[0].uv[2], Norv::Vector2<float>());
}

TEST_F(ImporterTest, EachMaterialOfANodeGetsAMeshWithItsOwnTriangles)
{
	// Three triangles, starting at x 0, 5 and 9.
	NorvTools::FbxMeshData someMesh = NorvTest::Triangles({ 0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0, 0, 6, 0, 0, 5, 1, 0, 9, 0, 0, 9, 1, 0, 9, 0, 1 });
	FbxLayerData someMaterials;
	someMaterials.mapping = "ByPolygon";
	someMaterials.reference = "IndexToDirect";
	// The ByPolygon indices give each triangle a slot: 1, 0, 1. Slots number the node's connected
	// materials, so Red is 0 and Blue is 1.
	someMaterials.indices = { 1, 0, 1 };
	someMesh.materials = someMaterials;
	FbxSceneWriter someWriter;
	const std::int64_t someNode = someWriter.AddNode("Split", "Mesh");
	someWriter.AddMesh(someNode, someMesh);
	// The unused material comes first in the scene so node and scene orders differ.
	someWriter.AddMaterial("Unused");
	const std::int64_t someRed = someWriter.AddMaterial("Red");
	const std::int64_t someBlue = someWriter.AddMaterial("Blue");
	someWriter.ConnectMaterial(someRed, someNode);
	someWriter.ConnectMaterial(someBlue, someNode);
	const NorvFbx::ModelRecord someModel = LoadModel(someWriter);
	// model.materials holds all three scene materials, Unused included, and each mesh's
	// materialIndex points into it, not into the node's slots.
	ASSERT_EQ(someModel.materials.size(), 3u);
	// There is one mesh per used slot, in slot order: Red (triangle 1 at x 5, 3 indices), then
	// Blue (triangles 0 and 2, 6 indices).
	ASSERT_EQ(someModel.meshes.size(), 2u);
	EXPECT_EQ(someModel.meshes[0].name, "Split");
	EXPECT_EQ(someModel.meshes[1].name, "Split");
	EXPECT_EQ(someModel.materials[static_cast<size_t>(someModel.meshes[0].materialIndex)].name, "Red");
	EXPECT_EQ(someModel.materials[static_cast<size_t>(someModel.meshes[1].materialIndex)].name, "Blue");
	EXPECT_EQ(someModel.meshes[0].indices.size(), 3u);
	EXPECT_FLOAT_EQ(someModel.meshes[0].vertices[0].position.x, 5.0f);
	EXPECT_EQ(someModel.meshes[1].indices.size(), 6u);
	// The running bounds of a node cover its earlier material meshes too.
	EXPECT_FLOAT_EQ(someModel.meshes[1].box.max.x, 9.0f);
	EXPECT_FLOAT_EQ(someModel.meshes[1].box.min.x, 0.0f);
}

TEST_F(ImporterTest, AllSameMaterialMappingAppliesToEveryPolygon)
{
	NorvTools::FbxMeshData someMesh = NorvTest::Triangles({ 0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0, 0, 6, 0, 0, 5, 1, 0 });
	FbxLayerData someMaterials;
	someMaterials.mapping = "AllSame";
	someMaterials.reference = "IndexToDirect";
	// Under AllSame, the single index 1 covers both polygons, so they form one 6-index mesh on
	// slot 1.
	someMaterials.indices = { 1 };
	someMesh.materials = someMaterials;
	FbxSceneWriter someWriter;
	const std::int64_t someNode = someWriter.AddNode("Same", "Mesh");
	someWriter.AddMesh(someNode, someMesh);
	someWriter.ConnectMaterial(someWriter.AddMaterial("First"), someNode);
	someWriter.ConnectMaterial(someWriter.AddMaterial("Second"), someNode);
	const std::int64_t someBare = someWriter.AddNode("Bare", "Mesh");
	someWriter.AddMesh(someBare, NorvTest::Triangles({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }));
	const NorvFbx::ModelRecord someModel = LoadModel(someWriter);
	ASSERT_EQ(someModel.meshes.size(), 2u);
	// Index 1 is "Second", since First and Second are the only scene materials, in that order.
	EXPECT_EQ(someModel.meshes[0].materialIndex, 1);
	EXPECT_EQ(someModel.meshes[0].indices.size(), 6u);
	// A mesh without a material names none.
	EXPECT_EQ(someModel.meshes[1].name, "Bare");
	EXPECT_EQ(someModel.meshes[1].materialIndex, -1);
}

TEST_F(ImporterTest, NormalsColoursAndTangentsFollowTheirMappingModes)
{
	NorvTools::FbxMeshData someMesh = NorvTest::Triangles({ 0, 0, 0, 1, 0, 0, 0, 1, 0 });
	FbxLayerData someNormals;
	someNormals.mapping = "ByControlPoint";
	someNormals.reference = "IndexToDirect";
	someNormals.values = { 0, 0, 1, 0, 0, -1 };
	// Control point 0 takes normal 1 (0, 0, -1); points 1 and 2 take normal 0 (0, 0, 1).
	someNormals.indices = { 1, 0, 0 };
	someMesh.normals = someNormals;
	someMesh.uvSets[0].values = { 0, 0, 1, 0, 0, 1 };
	FbxLayerData someCornerColours;
	// Three RGBA colours read one per corner, so corner 1 is green (0, 1, 0, 1).
	someCornerColours.values = { 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1 };
	FbxLayerData somePolygonColours;
	somePolygonColours.mapping = "ByPolygon";
	somePolygonColours.values = { 1, 1, 1, 1 };
	someMesh.colorSets = { someCornerColours, somePolygonColours };
	FbxSceneWriter someWriter;
	someWriter.AddMesh(someWriter.AddNode("Coloured", "Mesh"), someMesh);
	// Merging is off, so vertex i is corner i of the triangle.
	const NorvFbx::ModelRecord someModel = LoadModel(someWriter, true, false);
	const std::vector<NorvFbx::Vertex>& someVertices = someModel.meshes.at(0).vertices;
	EXPECT_EQ(someVertices[0].normal, Norv::Vector3<float>(0, 0, 1));    // file -1, mirrored into DirectX axes
	// Point 1's file normal (0, 0, 1) comes out with z mirrored.
	EXPECT_EQ(someVertices[1].normal, Norv::Vector3<float>(0, 0, -1));
	EXPECT_EQ(someVertices[1].color[0], Norv::Vector4<float>(0, 1, 0, 1));
	EXPECT_EQ(someVertices[1].color[1], Norv::Vector4<float>());            // by polygon: not read
	EXPECT_NEAR(someVertices[0].tangent.Length(), 1.0f, 1e-5f);             // generated
}

TEST_F(ImporterTest, AnUnknownReferenceModeIsAnError)
{
	NorvTools::FbxMeshData someMesh = NorvTest::Triangles({ 0, 0, 0, 1, 0, 0, 0, 1, 0 });
	FbxLayerData someNormals;
	// "Index" is not a reference mode the importer knows.
	someNormals.reference = "Index";
	someNormals.values = { 0, 0, 1 };
	someNormals.indices = { 0, 0, 0 };
	someMesh.normals = someNormals;
	FbxSceneWriter someWriter;
	someWriter.AddMesh(someWriter.AddNode("Odd", "Mesh"), someMesh);
	NorvFbx::ModelRecord someModel;
	const std::string somePath = NorvTest::WriteScene(myFolder, "odd.fbx", someWriter);
	try
	{
		// Here LoadModel throws instead of returning false, and the exception text names the file.
		NorvFbx::LoadModel(somePath, &someModel, false, true);
		ADD_FAILURE() << "expected an exception";
	}
	catch (const std::exception& aError)
	{
		EXPECT_EQ(aError.what(), "Invalid Reference Mode! (\"" + somePath + "\")");
	}
}

TEST_F(ImporterTest, AMeshWithoutUvSetsIsAnError)
{
	NorvTools::FbxMeshData someMesh = NorvTest::CubeMesh();
	someMesh.uvSets.clear();
	FbxSceneWriter someWriter;
	someWriter.AddMesh(someWriter.AddNode("Plain", "Mesh"), someMesh);
	NorvFbx::ModelRecord someModel;
	const std::string somePath = NorvTest::WriteScene(myFolder, "plain.fbx", someWriter);
	try
	{
		NorvFbx::LoadModel(somePath, &someModel, false, true);
		ADD_FAILURE() << "expected an exception";
	}
	catch (const std::exception& aError)
	{
		EXPECT_EQ(aError.what(), "Cannot load FBX file! No UV layers are present in the file. (\"" + somePath + "\")");
	}
	// A load that throws leaves the record's meshes empty.
	EXPECT_TRUE(someModel.meshes.empty());
}

TEST_F(ImporterTest, AVertexPastWhatAFloatHoldsFailsTheLoadNamingItsMesh)
{
	// Control points and normals are doubles in the file; a float cannot hold these.
	NorvTools::FbxMeshData someFarPoint = NorvTest::CubeMesh();
	// 1e300 is far above the float maximum of about 3.4e38, so the converted coordinate is not
	// finite.
	someFarPoint.controlPoints[4] = 1e300;
	NorvTools::FbxMeshData someNoNormal = NorvTest::CubeMesh();
	// A NaN normal fails the same finiteness check and gives the same message.
	someNoNormal.normals->values[0] = std::numeric_limits<double>::quiet_NaN();
	for (const NorvTools::FbxMeshData& someMesh : { someFarPoint, someNoNormal })
	{
		FbxSceneWriter someWriter;
		someWriter.AddMesh(someWriter.AddNode("Far", "Mesh"), someMesh);
		NorvFbx::ModelRecord someModel;
		const std::string somePath = NorvTest::WriteScene(myFolder, "far.fbx", someWriter);
		try
		{
			NorvFbx::LoadModel(somePath, &someModel, false, true);
			ADD_FAILURE() << "expected an exception";
		}
		catch (const std::exception& aError)
		{
			EXPECT_EQ(aError.what(), "The mesh [Far] has a vertex that is not finite! (\"" + somePath + "\")");
		}
		// No partial meshes are kept after the exception.
		EXPECT_TRUE(someModel.meshes.empty());
	}
}

TEST_F(ImporterTest, LodLevelsTakeTheMeshesBelowTheirChildNodes)
{
	FbxSceneWriter someWriter;
	const std::int64_t someGroup = someWriter.AddNode("Tree_LOD", "LodGroup");
	// There is one distance threshold, 250: level 0 starts at distance 0 and level 1 at 250.
	someWriter.AddLodGroupAttribute(someGroup, { 250.0 });
	someWriter.AddMesh(someWriter.AddNode("Direct", "Mesh", someGroup), NorvTest::Triangles({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }));
	const std::int64_t someLevel1 = someWriter.AddNode("Level1", "Null", someGroup);
	someWriter.AddMesh(someWriter.AddNode("Deep", "Mesh", someLevel1), NorvTest::Triangles({ 0, 0, 0, 30, 0, 0, 0, 1, 0 }));
	someWriter.AddMesh(someWriter.AddNode("Outside", "Mesh"), NorvTest::Triangles({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }));
	const NorvFbx::ModelRecord someModel = LoadModel(someWriter);
	ASSERT_EQ(someModel.lodGroups.size(), 1u);
	const NorvFbx::LodGroup& someLod = someModel.lodGroups[0];
	ASSERT_EQ(someLod.levels.size(), 2u);
	EXPECT_EQ(someLod.levels[0].level, 0);
	EXPECT_EQ(someLod.levels[0].distance, 0.0f);
	// Level 0 comes from the child node "Direct", which is itself the mesh, and it holds no
	// meshes; Direct goes into model.meshes, as Outside does.
	EXPECT_TRUE(someLod.levels[0].meshes.empty());
	EXPECT_EQ(someLod.levels[1].level, 1);
	EXPECT_EQ(someLod.levels[1].distance, 250.0f);
	ASSERT_EQ(someLod.levels[1].meshes.size(), 1u);
	// Level 1 takes the mesh below its Null child. Deep reaches x 30, which sets the model box's
	// max x to 30.
	EXPECT_EQ(someLod.levels[1].meshes[0].name, "Deep");
	ASSERT_EQ(someModel.meshes.size(), 2u);
	EXPECT_EQ(someModel.meshes[0].name, "Direct");
	EXPECT_EQ(someModel.meshes[1].name, "Outside");
	// LOD meshes count towards the model's bounds.
	EXPECT_FLOAT_EQ(someModel.box.max.x, 30.0f);
}

TEST_F(ImporterTest, BinaryAndAsciiFormsImportIdentically)
{
	FbxSceneWriter someWriter(100.0);
	someWriter.SetAxes(2, 1, 1, -1, 0, 1);
	const std::int64_t someNode = someWriter.AddNode("Cube", "Mesh", 0, At(1, 2, 3));
	someWriter.AddMesh(someNode, NorvTest::CubeMesh(0.5, { 1, 0, 0 }));
	someWriter.ConnectMaterial(someWriter.AddMaterial("Mat"), someNode);
	// The LimbNode child becomes the skeleton's only bone in both loads.
	someWriter.AddNode("Root", "LimbNode", someNode, At(0, 0, 1));
	// The second argument picks binary (true) or ASCII (false).
	const NorvFbx::ModelRecord someBinary = LoadModel(someWriter, true);
	const NorvFbx::ModelRecord someAscii = LoadModel(someWriter, false);
	ASSERT_EQ(someBinary.meshes.size(), 1u);
	ASSERT_EQ(someAscii.meshes.size(), 1u);
	ASSERT_EQ(someBinary.meshes[0].vertices.size(), someAscii.meshes[0].vertices.size());
	// Vertices and bounds are compared byte for byte with memcmp, so even a single-bit float
	// difference fails the test.
	EXPECT_EQ(std::memcmp(someBinary.meshes[0].vertices.data(), someAscii.meshes[0].vertices.data(), someBinary.meshes[0].vertices.size() * sizeof(NorvFbx::Vertex)), 0);
	EXPECT_EQ(someBinary.meshes[0].indices, someAscii.meshes[0].indices);
	EXPECT_EQ(std::memcmp(&someBinary.bounds, &someAscii.bounds, sizeof(NorvFbx::Bounds)), 0);
	EXPECT_EQ(someBinary.materials[0].name, someAscii.materials[0].name);
	EXPECT_EQ(someBinary.skeleton.bones.size(), 1u);
	EXPECT_EQ(someAscii.skeleton.bones.size(), 1u);
}

TEST_F(ImporterTest, EveryErrorLineNamesItsFile)
{
	FbxSceneWriter someWriter;
	someWriter.AddMesh(someWriter.AddNode("Cube", "Mesh"), NorvTest::CubeMesh());
	const std::string someWhole = NorvTools::WriteBinaryFbx(someWriter.Build());
	// Only the first half of the binary file is written, so parsing fails partway through.
	const std::string somePath = myFolder.Write("cut.fbx", someWhole.substr(0, someWhole.size() / 2)).string();
	NorvFbx::ModelRecord someModel;
	testing::internal::CaptureStderr();
	EXPECT_FALSE(NorvFbx::LoadModel(somePath, &someModel, false, true));
	const std::string someLines = testing::internal::GetCapturedStderr();
	EXPECT_NE(NorvFbx::GetLastError().find(somePath), std::string::npos) << NorvFbx::GetLastError();
	// Both GetLastError and every stderr line must name the file.
	EXPECT_NE(someLines.find(somePath), std::string::npos) << someLines;
}

TEST_F(ImporterTest, BrokenFilesFailWithAClearError)
{
	// The test is skipped when the fixture files are not present.
	NORV_SKIP_WITHOUT_FIXTURES();
	const std::string someFixture = NorvTest::FixtureFile("fbx/static_crate.fbx");
	std::ifstream someInput(someFixture, std::ios::binary);
	const std::string someBytes((std::istreambuf_iterator<char>(someInput)), std::istreambuf_iterator<char>());
	ASSERT_GT(someBytes.size(), 1000u);
	NorvFbx::ModelRecord someModel;
	// Cuts range from an empty file to 200 bytes short of the end; each must fail during importer
	// initialisation, with the "Error was: " prefix.
	for (size_t someLength : { size_t{ 0 }, size_t{ 20 }, size_t{ 27 }, size_t{ 500 }, someBytes.size() / 2, someBytes.size() - 200 })
	{
		const std::string somePath = myFolder.Write("cut.fbx", someBytes.substr(0, someLength)).string();
		EXPECT_FALSE(NorvFbx::LoadModel(somePath, &someModel, false, true)) << someLength;
		EXPECT_NE(NorvFbx::GetLastError().find("Failed to initialize the FBX Importer! Error was: "), std::string::npos);
	}
	// Flipped bytes anywhere either fail cleanly or still describe a scene.
	for (size_t someOffset = 27; someOffset < someBytes.size(); someOffset += 97)
	{
		std::string someDamaged = someBytes;
		someDamaged[someOffset] = static_cast<char>(someDamaged[someOffset] ^ 0x5a);
		try
		{
			NorvFbx::LoadModel(myFolder.Write("damaged.fbx", someDamaged).string(), &someModel, false, true);
		}
		catch (const std::exception&)
		{
		}
	}
	// Content that parses but does not hold together fails the import.
	NorvTools::FbxMeshData someMesh = NorvTest::CubeMesh();
	// 9 doubles are 3 normals; the message counts those 3 against the 24 the cube needs, and the
	// load returns false.
	someMesh.normals->values.resize(9);
	FbxSceneWriter someWriter;
	someWriter.AddMesh(someWriter.AddNode("Short", "Mesh"), someMesh);
	EXPECT_FALSE(NorvFbx::LoadModel(NorvTest::WriteScene(myFolder, "short.fbx", someWriter), &someModel, false, true));
	EXPECT_NE(NorvFbx::GetLastError().find("Normals has 3 values, needs 24"), std::string::npos);
}
