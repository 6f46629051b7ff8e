/*
 * Loads FBX files through the FBX SDK into ModelRecord values. A process-wide ImporterState holds
 * the SDK manager, its IO settings, a geometry converter and the target axis system. InitImporter
 * must run before any load, and ShutdownImporter frees them. Each load opens the scene through
 * OpenScene, converts it to centimetres, triangulates it, fills in tangents and converts the axes.
 * It then reads materials, the skeleton, LOD groups and the remaining meshes, merging their
 * bounds. Errors are logged, kept for GetLastError and tagged with the file being loaded; some
 * failures throw ImportError instead of returning false.
 */
#include "ImporterInternal.h"

#include "debug/Assert.h"
#include "files/FilePath.h"
#include "files/QuotedPath.h"

#include <algorithm>
#include <iostream>
#include <memory>

using namespace fbxsdk;

namespace NorvFbx
{
	namespace
	{
		// Shared by every load; a non-null manager marks the importer as initialized.
		struct ImporterState
		{
			FbxManager* manager = nullptr;
			FbxIOSettings* ioSettings = nullptr;
			std::unique_ptr<FbxGeometryConverter> converter;
			FbxAxisSystem targetAxisSystem;
			FbxImporter* importer = nullptr;
		};

		ImporterState& State()
		{
			// A function-local static is built on first use, so it does not depend on static
			// initialization order across files.
			static ImporterState theState;
			return theState;
		}

		std::string& LastError()
		{
			static std::string theLastError;
			return theLastError;
		}
	}

	void InitImporter()
	{
		ImporterState& someState = State();
		// Repeated calls do nothing while the manager exists.
		if (someState.manager)
			return;
		someState.manager = FbxManager::Create();
		someState.ioSettings = FbxIOSettings::Create(someState.manager, "NORV");
		// Textures are neither imported nor extracted from the file.
		someState.ioSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Fbx|Texture", false);
		someState.ioSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Fbx|ExtractEmbeddedData", false);
		someState.importer = FbxImporter::Create(someState.manager, "");
		someState.converter = std::make_unique<FbxGeometryConverter>(someState.manager);
		// LoadModel later converts scenes to this DirectX axis system.
		someState.targetAxisSystem = FbxAxisSystem(FbxAxisSystem::eDirectX);
	}

	void ShutdownImporter()
	{
		ImporterState& someState = State();
		if (!someState.manager)
			return;
		// Destroying the manager destroys the SDK objects created through it, so the settings and
		// importer pointers are only cleared here. The converter is a C++ object and is reset
		// separately.
		someState.manager->Destroy();
		someState.converter.reset();
		someState.manager = nullptr;
		someState.ioSettings = nullptr;
		someState.importer = nullptr;
	}

	const std::string& GetLastError()
	{
		return LastError();
	}

	Norv::Matrix4x4 ToMatrix(FbxAMatrix aMatrix)
	{
		Norv::Matrix4x4 someMatrix;
		// Norv::Matrix4x4 is indexed from 1, so entry (r, c) takes FBX's 0-based GetRow(r - 1)[c -
		// 1]; element order is kept, with no transpose.
		for (int r = 1; r <= 4; ++r)
		{
			const FbxVector4 someRow = aMatrix.GetRow(r - 1);
			for (int c = 1; c <= 4; ++c)
				someMatrix(r, c) = static_cast<float>(someRow[c - 1]);
		}
		return someMatrix;
	}

	namespace impl
	{
		FbxManager* Manager() { return State().manager; }
		FbxIOSettings* IOSettings() { return State().ioSettings; }

		// The file of the load under way: its errors name it.
		std::string& CurrentFile()
		{
			// thread_local stops loads on different threads from naming each other's file.
			thread_local std::string ourFile;
			return ourFile;
		}

		std::string NamingFile(const std::string& aText)
		{
			if (CurrentFile().empty())
				return aText;
			const std::string someFile = Platform::QuotePath(CurrentFile());
			// The quoted file is appended only when the text does not already contain it, so a
			// message that quotes the file is not tagged twice.
			return aText.find(someFile) != std::string::npos ? aText : aText + " (" + someFile + ")";
		}

		void EndNamingFile()
		{
			CurrentFile().clear();
		}

		void SetLastError(std::string aText)
		{
			aText = NamingFile(aText);
			std::cerr << aText << '\n';
			// The text is printed to stderr and kept as what GetLastError returns until the next
			// error.
			LastError() = std::move(aText);
		}

		std::string_view ShortName(std::string_view aName)
		{
			// Only the first colon splits: "rig:arm" gives "arm", "a:b:c" gives "b:c", and a name
			// without a colon is returned whole.
			const size_t someColon = aName.find(':');
			return someColon == std::string_view::npos ? aName : aName.substr(someColon + 1);
		}

		Bounds BoundsFromMinMax(const Norv::Vector3<float>& aMin, const Norv::Vector3<float>& aMax)
		{
			Bounds someBounds;
			someBounds.halfExtents = (aMax - aMin) * 0.5f;
			someBounds.center = (aMax + aMin) * 0.5f;
			// radius is the largest half extent, not the distance to a corner. A min of (0,0,0)
			// and a max of (2,4,6) give half extents (1,2,3), center (1,2,3) and radius 3.
			someBounds.radius = std::max({ someBounds.halfExtents.x, someBounds.halfExtents.y, someBounds.halfExtents.z });
			return someBounds;
		}

		Box BoxFromBounds(const Bounds& aBounds)
		{
			return Box{ aBounds.center - aBounds.halfExtents, aBounds.center + aBounds.halfExtents, 1 };
		}

		void MergeBounds(Bounds& aInto, const Bounds& aBounds)
		{
			// Bounds are merged as boxes, taking the extremes per axis and converting back to
			// center and half extents. On x, [0,2] and [1,5] merge to [0,5], with center 2.5 and
			// half extent 2.5.
			const Box someA = BoxFromBounds(aInto);
			const Box someB = BoxFromBounds(aBounds);
			const Norv::Vector3<float> someMin{ std::min(someA.min.x, someB.min.x), std::min(someA.min.y, someB.min.y), std::min(someA.min.z, someB.min.z) };
			const Norv::Vector3<float> someMax{ std::max(someA.max.x, someB.max.x), std::max(someA.max.y, someB.max.y), std::max(someA.max.z, someB.max.z) };
			aInto = BoundsFromMinMax(someMin, someMax);
		}

		bool OpenScene(const std::string& aPath, SceneGuard& aGuard, const char* aCreateError)
		{
			// The file is recorded before any check, so even the not-found error names it.
			CurrentFile() = aPath;
			if (!Platform::FileExists(aPath))
			{
				SetLastError("FBX File not found! (" + Platform::QuotePath(aPath) + ")");
				return false;
			}
			// Each load makes its own FbxImporter and stores it in the guard, separate from the
			// one in ImporterState.
			aGuard.myImporter = FbxImporter::Create(Manager(), "");
			if (!aGuard.myImporter)
			{
				SetLastError(aCreateError);
				return false;
			}
			const std::string someResolved = Platform::ResolveFilePath(std::string_view(aPath)).string();
			// -1 lets the SDK detect the file format; a file it detects as something other than
			// FBX is refused.
			if (!aGuard.myImporter->Initialize(someResolved.c_str(), -1, IOSettings()) || !aGuard.myImporter->IsFBX())
			{
				SetLastError(std::string("Failed to initialize the FBX Importer! Error was: ") + aGuard.myImporter->GetStatus().GetErrorString() + ".");
				return false;
			}
			aGuard.myScene = FbxScene::Create(Manager(), "The Scene");
			return true;
		}

		bool ConvertToCentimetres(FbxScene* aScene)
		{
			// Only a scene in another unit is converted. mConvertClusters makes the skin cluster
			// transforms scale too.
			if (aScene->GetGlobalSettings().GetSystemUnit() != FbxSystemUnit::cm)
			{
				FbxSystemUnit::ConversionOptions someOptions;
				someOptions.mConvertClusters = true;
				FbxSystemUnit::cm.ConvertScene(aScene, someOptions);
			}
			// The unit is checked again after conversion, and a failure is both asserted and
			// reported.
			const bool someInCentimetres = aScene->GetGlobalSettings().GetSystemUnit() == FbxSystemUnit::cm;
			NV_ASSERT(someInCentimetres);
			if (!someInCentimetres)
				SetLastError("Failed to convert the FBX scene to centimetres.");
			return someInCentimetres;
		}
	}

	bool LoadModel(const std::string& aPath, ModelRecord* aOutModel, bool aRegenerateTangents, bool aMergeVertices)
	{
		impl::SceneGuard someGuard;
		if (!impl::OpenScene(aPath, someGuard, "Failed to create the FBX Importer! Did you call InitImporter()?"))
			return false;
		FbxScene* someScene = someGuard.myScene;
		if (!someGuard.myImporter->Import(someScene))
		{
			// A failed import is a failed load, whatever the status reads.
			impl::SetLastError("Failed to import the FBX file " + Platform::QuotePath(aPath) + "! Error was: " + someGuard.myImporter->GetStatus().GetErrorString());
			return false;
		}
		if (!impl::ConvertToCentimetres(someScene))
			return false;

		someScene->ConnectMaterials();
		FbxGeometryConverter& someConverter = *State().converter;
		// The legacy triangulation is tried first and the newer one if it fails; both replace the
		// original meshes.
		if (!someConverter.Triangulate(someScene, true, true) && !someConverter.Triangulate(someScene, true, false))
		{
			impl::SetLastError("Failed to triangulate the meshes of " + Platform::QuotePath(aPath) + ".");
			return false;
		}

		// Materials are read in scene order, so an index here is the material's index in the
		// scene.
		std::vector<Material> someMaterials(static_cast<size_t>(someScene->GetMaterialCount()));
		for (int i = 0; i < someScene->GetMaterialCount(); ++i)
			impl::ReadMaterial(someScene->GetMaterial(i), someMaterials[static_cast<size_t>(i)]);

		std::vector<FbxNode*> someMeshNodes;
		std::vector<FbxNode*> someLodNodes;
		impl::CollectMeshNodes(someScene->GetRootNode(), someMeshNodes);
		impl::CollectLodGroupNodes(someScene->GetRootNode(), someLodNodes);

		for (FbxNode* someNode : someMeshNodes)
		{
			FbxMesh* someMesh = someNode->GetMesh();
			// A mesh without a UV layer throws, because GenerateTangentsData below is given UV
			// layer 0.
			if (someMesh->GetUVLayerCount() == 0)
				throw impl::ImportError("Cannot load FBX file! No UV layers are present in the file.");
			const bool someHasTangents = someMesh->GetElementBinormalCount() > 0 && someMesh->GetElementTangentCount() > 0;
			// A mesh with both tangents and binormals keeps them unless regeneration is requested.
			if (someHasTangents && !aRegenerateTangents)
				continue;
			// Asked-for regeneration replaces the file's tangents.
			if (!someMesh->GenerateTangentsData(0, aRegenerateTangents, false))
				throw impl::ImportError(std::string("Failed to generate Tangent/BiNormal data for the mesh ") + someNode->GetName() + "! FBX Error was: " + someGuard.myImporter->GetStatus().GetErrorString());
		}

		// The axes are converted after tangent generation, and the skeleton and meshes below are
		// read in DirectX axes.
		State().targetAxisSystem.DeepConvertScene(someScene);

		Skeleton someSkeleton;
		std::vector<Bone> someEvents;
		std::vector<Socket> someSockets;
		// Sockets are stored only when the scene has at least one bone.
		if (impl::BuildSkeleton(someScene->GetRootNode(), someSkeleton, someEvents, someSockets, -1))
		{
			someSkeleton.name = impl::SkeletonName(someSkeleton, aPath);
			for (Socket& someSocket : someSockets)
				someSkeleton.sockets.emplace(someSocket.name, someSocket);
		}

		Bounds someModelBounds; // a point at the origin
		std::vector<LodGroup> someLodGroups;
		for (FbxNode* someGroupNode : someLodNodes)
		{
			LodGroup& someGroup = someLodGroups.emplace_back();
			const FbxLODGroup* someLod = someGroupNode->GetLodGroup();
			for (int i = 0; i < someGroupNode->GetChildCount(); ++i)
			{
				LodLevel someLevel;
				someLevel.level = i;
				FbxDistance someThreshold;
				// Level 0 has no threshold; level i takes the threshold between levels i-1 and i,
				// so the second child reads GetThreshold(0).
				if (i > 0 && someLod->GetThreshold(i - 1, someThreshold))
					someLevel.distance = someThreshold.value();
				std::vector<FbxNode*> someLevelNodes;
				impl::CollectMeshNodes(someGroupNode->GetChild(i), someLevelNodes);
				for (FbxNode* someNode : someLevelNodes)
				{
					// Meshes inside a LOD group are removed from the plain mesh list, so each is
					// imported once, as a level mesh.
					std::erase_if(someMeshNodes, [&](FbxNode* aNode) { return aNode->GetUniqueID() == someNode->GetUniqueID(); });
					const size_t someFirst = someLevel.meshes.size();
					impl::ImportMeshNode(someScene, someNode, someSkeleton, someLevel.meshes, aMergeVertices);
					// Only the meshes this call just appended are merged into the model bounds.
					for (size_t m = someFirst; m < someLevel.meshes.size(); ++m)
						impl::MergeBounds(someModelBounds, someLevel.meshes[m].bounds);
				}
				someGroup.levels.push_back(std::move(someLevel));
			}
		}
		std::vector<Mesh> someMeshes;
		for (FbxNode* someNode : someMeshNodes)
		{
			const size_t someFirst = someMeshes.size();
			impl::ImportMeshNode(someScene, someNode, someSkeleton, someMeshes, aMergeVertices);
			for (size_t m = someFirst; m < someMeshes.size(); ++m)
				impl::MergeBounds(someModelBounds, someMeshes[m].bounds);
		}

		// The output is written only after every step has succeeded, so a failed or throwing load
		// leaves aOutModel as it was.
		aOutModel->path = aPath;
		aOutModel->meshes = std::move(someMeshes);
		aOutModel->lodGroups = std::move(someLodGroups);
		aOutModel->skeleton = std::move(someSkeleton);
		aOutModel->materials = std::move(someMaterials);
		aOutModel->bounds = someModelBounds;
		aOutModel->box = impl::BoxFromBounds(someModelBounds);
		return true;
	}
}
