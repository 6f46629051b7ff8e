/*
 * Builds and caches the engine's models, animation clips and model shaders. LoadModel resolves a
 * path, registers a file watch and has the importer read the file into a record. BuildModel then
 * turns that record into GPU meshes, a skeleton, bounds and textures, and the model is cached
 * under the caller's path string. Clips are built from an importer record against a model's
 * skeleton: each frame starts in the pose from BindPoseLocals, and SampleFrames overwrites the
 * joints the record names. A watcher callback drops a changed model and its clips, and SayOnce
 * keeps repeated warnings to one line per factory.
 */
#include "model/ModelFactory.h"

#include "Importer.h"
#include "debug/Assert.h"
#include "engine/Engine.h"
#include "filewatcher/FileWatcher.h"
#include "graphics/DX11.h"
#include "kernel/Kernel.h"
#include "loaders/JsonWords.h"
#include "settings/settings.h"

#include <algorithm>
#include <cfloat>
#include <exception>
#include <iostream>

namespace Norv
{
	namespace
	{
		bool IsZeroColor(const Vector4<float>& aColor)
		{
			// The four components are summed, not tested one by one, so a colour whose components
			// add up to zero also counts as unset.
			return aColor.x + aColor.y + aColor.z + aColor.w == 0.0f;
		}

		ModelVertex ToGpuVertex(const NorvFbx::Vertex& aVertex)
		{
			ModelVertex someVertex;
			someVertex.myPosition = aVertex.position;
			for (int i = 0; i < 4; ++i)
			{
				someVertex.myColors[i] = IsZeroColor(aVertex.color[i]) ? Vector4<float>{ 1.0f, 1.0f, 1.0f, 1.0f } : aVertex.color[i];
				someVertex.myUvs[i] = aVertex.uv[i];
				// The bone buffer holds 128 matrices: no index may reach past it.
				someVertex.myBones[i] = static_cast<float>(std::min<std::uint32_t>(aVertex.bones[i], MAX_ANIMATION_BONES - 1));
				someVertex.myWeights[i] = aVertex.weights[i];
			}
			someVertex.myNormal = aVertex.normal;
			someVertex.myTangent = aVertex.tangent;
			someVertex.myBinormal = aVertex.binormal;
			return someVertex;
		}

		std::wstring ToWide(const std::string& aText)
		{
			if (aText.empty())
				return {};
			// The first call, given no buffer, only measures the wide length, and the second fills
			// the string; code page 0 is the system ANSI code page. A measure of 0 leaves the
			// result empty.
			const int someLength = MultiByteToWideChar(0, 0, aText.data(), static_cast<int>(aText.size()), nullptr, 0);
			std::wstring someWide(static_cast<std::size_t>(std::max(someLength, 0)), L'\0');
			if (someLength > 0)
				MultiByteToWideChar(0, 0, aText.data(), static_cast<int>(aText.size()), someWide.data(), someLength);
			return someWide;
		}

		bool BuildSkeleton(const NorvFbx::Skeleton& aRecord, Skeleton& aOut)
		{
			const std::size_t someCount = aRecord.bones.size();
			// The assert and the check below test the same limit; the check is what makes
			// BuildModel refuse the model and report the joint count.
			NV_ASSERT(MAX_ANIMATION_BONES >= someCount && "More joints in animation than defined in EngingeDefines.h");
			if (someCount > MAX_ANIMATION_BONES)
				return false;
			for (std::size_t i = 0; i < someCount; ++i)
			{
				const NorvFbx::Bone& someBone = aRecord.bones[i];
				// aOut is expected to start empty: joint i must land at index i so the bind pose,
				// the name map and the name list all share that index.
				Joint& someJoint = aOut.Joints.emplace_back();
				someJoint.myMatrix = Matrix4x4::Transpose(someBone.bindPose);
				someJoint.myParent = someBone.parent;
				// Negative child indices are skipped.
				for (std::int32_t someChild : someBone.children)
					if (someChild >= 0)
						someJoint.myChildren.push_back(static_cast<std::uint32_t>(someChild));
				// Only the part after the first colon is kept: "rig:Hips" becomes "Hips" and
				// "a:b:c" becomes "b:c". Clips find joints by this stripped name.
				const std::size_t someColon = someBone.name.find(':');
				someJoint.myName = someColon == std::string::npos ? someBone.name : someBone.name.substr(someColon + 1);
				JointTransform& someBind = aOut.myBindPose.myJoints[i];
				// The bind pose entry is the decomposed inverse of the stored, transposed bind
				// matrix.
				DecomposeMatrix(Matrix4x4::GetInverse(someJoint.myMatrix), someBind.myTranslation, someBind.myRotation, someBind.myScale);
				// A repeated name maps to its last joint, though myJointNames lists both.
				aOut.myJointNameToIndex[someJoint.myName] = i;
				aOut.myJointNames.push_back(someJoint.myName);
			}
			aOut.myBindPose.myJointCount = someCount;
			return true;
		}

		// Each joint's own transform that puts it where the model binds it, so that
		// every bone matrix is the identity.
		SkeletonPose BindPoseLocals(const Skeleton& aSkeleton)
		{
			SkeletonPose somePose;
			// At most MAX_ANIMATION_BONES joints are posed; later entries of the pose are left
			// untouched.
			const std::size_t someCount = std::min(aSkeleton.Joints.size(), MAX_ANIMATION_BONES);
			for (std::size_t j = 0; j < someCount; ++j)
			{
				const Joint& someJoint = aSkeleton.Joints[j];
				Matrix4x4 someLocal = Matrix4x4::GetInverse(someJoint.myMatrix); // joint space to model space
				// A joint with a negative or out-of-range parent keeps its model-space transform,
				// as a root does; any other is carried into its parent's space by the parent's
				// stored matrix.
				if (someJoint.myParent >= 0 && static_cast<std::size_t>(someJoint.myParent) < someCount)
					someLocal = someLocal * aSkeleton.Joints[static_cast<std::size_t>(someJoint.myParent)].myMatrix; // on to the parent's space
				JointTransform& someTransform = somePose.myJoints[j];
				DecomposeMatrix(someLocal, someTransform.myTranslation, someTransform.myRotation, someTransform.myScale);
			}
			somePose.myJointCount = someCount;
			return somePose;
		}

		// The record's joints over the clip's frames (one per frame of the record), in
		// the joint order of aSkeleton; joints the record does not name stay as they are.
		void SampleFrames(const NorvFbx::AnimationRecord& aRecord, const Skeleton& aSkeleton, Animation& aClip)
		{
			const std::uint64_t someJointCount = std::min<std::uint64_t>(aSkeleton.Joints.size(), MAX_ANIMATION_BONES);
			// Frames past either the record's count or the clip's count are left as they are;
			// LoadAnimation sizes the clip from the record.
			for (std::size_t f = 0; f < aRecord.frames.size() && f < aClip.myFrames.size(); ++f)
			{
				SkeletonPose& somePose = aClip.myFrames[f];
				const NorvFbx::AnimationFrame& someFrame = aRecord.frames[f];
				for (const auto& [someName, someLocal] : someFrame.local)
				{
					const auto someJoint = aSkeleton.myJointNameToIndex.find(someName);
					// A name the skeleton lacks, or one whose joint index is past the posed count,
					// is skipped; UnknownKeyedBones reports the first kind.
					if (someJoint == aSkeleton.myJointNameToIndex.end() || someJoint->second >= someJointCount)
						continue;
					// A root joint's parent is no joint (an armature node, say): its local
					// matrix would drop that node's transform, which the bind matrices
					// hold, so the root takes its global matrix.
					const Matrix4x4* someMatrix = &someLocal;
					// If this frame holds no global matrix for the root, its local one is used.
					if (aSkeleton.Joints[someJoint->second].myParent < 0)
						if (const auto someGlobal = someFrame.global.find(someName); someGlobal != someFrame.global.end())
							someMatrix = &someGlobal->second;
					JointTransform& someTransform = somePose.myJoints[someJoint->second];
					DecomposeMatrix(*someMatrix, someTransform.myTranslation, someTransform.myRotation, someTransform.myScale);
				}
			}
		}

		// The bones aRecord keys that aSkeleton lacks, quoted and joined for a line; "" when none.
		std::string UnknownKeyedBones(const NorvFbx::AnimationRecord& aRecord, const Skeleton& aSkeleton)
		{
			std::string someNames;
			for (const std::string& someBone : aRecord.keyedBones)
				if (!aSkeleton.myJointNameToIndex.contains(someBone))
					someNames += (someNames.empty() ? "" : ", ") + impl::QuoteText(someBone);
			return someNames;
		}
	}

	// ---------------------------------------------------------------- lifetime

	ModelFactory* ModelFactory::GetInstance()
	{
		// The new object is not stored here: the constructor sets ourInstance once the built-in
		// models exist.
		if (!ourInstance)
			new ModelFactory(); // the constructor publishes itself last
		return ourInstance;
	}

	void ModelFactory::DestroyInstance()
	{
		// The destructor resets ourInstance, so a later GetInstance builds a new factory; with no
		// factory this deletes null and does nothing.
		delete ourInstance;
	}

	ModelFactory::ModelFactory()
	{
		NorvFbx::InitImporter();
		// The plane is only tried when the cube was stored.
		if (CreateCubeModel())
			CreatePlaneModel();
		ourInstance = this;
	}

	ModelFactory::~ModelFactory()
	{
		ourInstance = nullptr;
		// The watcher outlives a factory: its callbacks must not point at this one.
		if (FileWatcher* someWatcher = GetFileWatcher())
			someWatcher->RemoveCallbacks(this);
		// The importer shut down here is the one started in the constructor. The caches then drop
		// their references; models, clips and shaders still held elsewhere live on through their
		// shared pointers.
		NorvFbx::ShutdownImporter();
		myAnimatedModelShaders.clear();
		myModelShaders.clear();
		myAnimations.clear();
		myModels.clear();
		myWatchedPaths.clear();
	}

	// ---------------------------------------------------------------- models

	std::shared_ptr<Model> ModelFactory::GetModel(const std::string& aPath)
	{
		// Only successful loads are cached, so a path that failed is read again, and reported
		// again, on every request.
		if (const auto someFound = myModels.find(aPath); someFound != myModels.end())
			return someFound->second;
		return LoadModel(aPath);
	}

	bool ModelFactory::HasModel(const std::string& aPath) const
	{
		return myModels.contains(aPath);
	}

	ModelInstance ModelFactory::GetModelInstance(const std::string& aPath)
	{
		ModelInstance someInstance;
		// The flag is set whether or not a model is found; a failed load returns an instance that
		// was never given a model.
		someInstance.myFlag = 1;
		if (std::shared_ptr<Model> someModel = GetModel(aPath))
			someInstance.Init(std::move(someModel));
		return someInstance;
	}

	AnimatedModelInstance ModelFactory::GetAnimatedModelInstance(const std::string& aPath)
	{
		AnimatedModelInstance someInstance;
		std::shared_ptr<Model> someModel = GetModel(aPath);
		// A model without joints, or no model at all, gives a default instance that was never
		// initialised.
		if (someModel && !someModel->GetSkeleton().Joints.empty())
			someInstance.Init(std::move(someModel));
		return someInstance;
	}

	FileWatcher* ModelFactory::GetFileWatcher()
	{
		const Engine* someEngine = Engine::GetInstance();
		// Null while no engine exists; WatchModelFile then watches nothing.
		return someEngine ? someEngine->GetFileWatcher() : nullptr;
	}

	void ModelFactory::WatchModelFile(const std::string& aPath, const std::string& aResolvedPath)
	{
		FileWatcher* someWatcher = GetFileWatcher();
		// Each path string is watched once, so reloading the same path adds no second callback.
		// Without a watcher nothing is recorded, so a later load can still register.
		if (!someWatcher || !myWatchedPaths.insert(aPath).second)
			return;
		// The callback keeps its own copy of aPath and is tagged with this, so the destructor can
		// remove it.
		someWatcher->WatchFileChange(aResolvedPath, [this, aPath](const std::string&) { OnModelFileChanged(aPath); }, this);
	}

	std::shared_ptr<Model> ModelFactory::LoadModel(const std::string& aPath)
	{
		const std::string someResolved = Settings::ResolveAssetPath(aPath);
		if (someResolved.empty())
		{
			// An empty path asks for no model; any other names a file that should be there.
			if (!aPath.empty())
				std::cerr << "The model " << impl::QuotePath(aPath) << " " << Settings::WhyUnresolved(aPath) << '\n';
			return {};
		}
		// The file is watched before it is read, so a file that fails to load now is watched too.
		WatchModelFile(aPath, someResolved);

		NorvFbx::ModelRecord someRecord;
		try
		{
			// The importer may report failure by its result or by throwing; either way one line is
			// printed and nothing is cached.
			if (!NorvFbx::LoadModel(someResolved, &someRecord, false, true))
			{
				std::cerr << "Failed to load the model " << impl::QuotePath(someResolved) << '\n';
				return {};
			}
		}
		catch (const std::exception& anError)
		{
			std::cerr << "Failed to load the model " << impl::QuotePath(someResolved) << ": " << anError.what() << '\n';
			return {};
		}
		std::shared_ptr<Model> someModel = BuildModel(someRecord, someResolved);
		// Stored under the unresolved aPath; calling LoadModel directly replaces any model already
		// cached there.
		if (someModel)
			myModels[aPath] = someModel;
		return someModel;
	}

	std::shared_ptr<Model> ModelFactory::BuildModel(const NorvFbx::ModelRecord& aRecord, const std::string& aResolvedPath)
	{
		// Checked before any GPU work, so an over-limit model creates no buffers.
		if (aRecord.meshes.size() > MAX_MESHES_PER_MODEL)
		{
			std::cerr << "The model " << impl::QuotePath(aResolvedPath) << " has " << aRecord.meshes.size() << " meshes; at most " << MAX_MESHES_PER_MODEL << " are drawn\n";
			return {};
		}
		Skeleton someSkeleton;
		if (!BuildSkeleton(aRecord.skeleton, someSkeleton))
		{
			std::cerr << "The model " << impl::QuotePath(aResolvedPath) << " has " << aRecord.skeleton.bones.size() << " joints; at most " << MAX_ANIMATION_BONES << " are supported\n";
			return {};
		}

		std::vector<MeshData> someMeshes;
		someMeshes.reserve(aRecord.meshes.size());
		for (const NorvFbx::Mesh& someRecordMesh : aRecord.meshes)
		{
			MeshData& someMesh = someMeshes.emplace_back();
			someMesh.myVertices.reserve(someRecordMesh.vertices.size());
			for (const NorvFbx::Vertex& someVertex : someRecordMesh.vertices)
				someMesh.myVertices.push_back(ToGpuVertex(someVertex));
			someMesh.myIndices = someRecordMesh.indices;
			// A single mesh without vertices or indices, or with a failed buffer, rejects the
			// whole model; the meshes already built go with someMeshes.
			if (!CreateMeshBuffers(someMesh))
			{
				std::cerr << "Failed to create the GPU buffers of the model " << impl::QuotePath(aResolvedPath) << '\n';
				return {};
			}
			someMesh.myName = someRecordMesh.name;
			// A mesh without material (index -1) or with an index past the list has none.
			const std::int32_t someMaterial = someRecordMesh.materialIndex;
			if (someMaterial >= 0 && static_cast<std::size_t>(someMaterial) < aRecord.materials.size())
				someMesh.myMaterialName = aRecord.materials[static_cast<std::size_t>(someMaterial)].name;
			someMesh.myBounds = CalculateBounds(someMesh.myVertices);
		}

		std::shared_ptr<Model> someModel = std::make_shared<Model>();
		if (!someModel->Init(someMeshes, aResolvedPath))
			return {};
		// A model with no joints keeps the skeleton that Model starts with.
		if (!someSkeleton.Joints.empty())
			someModel->GetSkeleton() = std::move(someSkeleton);
		// Textures are looked up next to the resolved file, not the requested path.
		LoadModelTextures(aResolvedPath, *someModel);
		SayUnusableTextures(*someModel);
		return someModel;
	}

	void ModelFactory::SayOnce(const std::string& aLine)
	{
		// Lines are remembered for the factory's whole life, model reloads included.
		if (mySaidLines.insert(aLine).second)
			std::cerr << aLine;
	}

	bool ModelFactory::CreateMeshBuffers(MeshData& aMesh)
	{
		// Counts and stride are filled before the checks, so a rejected mesh still carries them.
		aMesh.myVertexCount = static_cast<std::uint32_t>(aMesh.myVertices.size());
		aMesh.myIndexCount = static_cast<std::uint32_t>(aMesh.myIndices.size());
		aMesh.myStride = sizeof(ModelVertex);
		// Immutable buffers take their contents only at creation, and an empty array would mean a
		// zero byte size, so such meshes are refused before the device is called.
		if (!DX11::ourDevice || aMesh.myVertices.empty() || aMesh.myIndices.empty())
			return false;
		// Example: 24 vertices make a buffer of 24 * sizeof(ModelVertex) bytes.
		const D3D11_BUFFER_DESC someVertexDesc{ static_cast<UINT>(aMesh.myVertices.size() * sizeof(ModelVertex)), D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0 };
		const D3D11_SUBRESOURCE_DATA someVertexData{ aMesh.myVertices.data(), 0, 0 };
		if (FAILED(DX11::ourDevice->CreateBuffer(&someVertexDesc, &someVertexData, aMesh.myVertexBuffer.ReleaseAndGetAddressOf())))
			return false;
		// Indices are 32-bit: 36 indices make 144 bytes.
		const D3D11_BUFFER_DESC someIndexDesc{ static_cast<UINT>(aMesh.myIndices.size() * sizeof(std::uint32_t)), D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER, 0, 0, 0 };
		const D3D11_SUBRESOURCE_DATA someIndexData{ aMesh.myIndices.data(), 0, 0 };
		return SUCCEEDED(DX11::ourDevice->CreateBuffer(&someIndexDesc, &someIndexData, aMesh.myIndexBuffer.ReleaseAndGetAddressOf()));
	}

	MeshBounds ModelFactory::CalculateBounds(std::vector<ModelVertex> someVertices)
	{
		Vector3<float> someMin{ FLT_MAX, FLT_MAX, FLT_MAX };
		Vector3<float> someMax{ -FLT_MAX, -FLT_MAX, -FLT_MAX };
		for (const ModelVertex& someVertex : someVertices)
		{
			// Only x, y and z of the position count.
			const Vector4<float>& p = someVertex.myPosition;
			someMin = { std::min(someMin.x, p.x), std::min(someMin.y, p.y), std::min(someMin.z, p.z) };
			someMax = { std::max(someMax.x, p.x), std::max(someMax.y, p.y), std::max(someMax.z, p.z) };
		}
		MeshBounds someBounds;
		if (someVertices.empty())
			return someBounds; // no vertices: a point at the origin, not infinite extents
		// Example: corners (-1, 0, 2) and (3, 4, 2) give half extents (2, 2, 0), a radius of about
		// 2.83 and a centre of (1, 2, 2).
		someBounds.myHalfExtents = (someMax - someMin) * 0.5f;
		someBounds.myRadius = someBounds.myHalfExtents.Length();
		someBounds.myCenter = (someMax + someMin) * 0.5f;
		return someBounds;
	}

	void ModelFactory::OnModelFileChanged(const std::string& aPath)
	{
		const auto someFound = myModels.find(aPath);
		if (someFound == myModels.end())
			return;
		// Clips are laid out for the model they were loaded for: the old model's are stale.
		const std::uint64_t someStaleId = someFound->second->GetId();
		// Clips are matched by the old model's id alone, whichever file they came from.
		std::erase_if(myAnimations, [someStaleId](const auto& anEntry) { return anEntry.first.second == someStaleId; });
		// The watch stays registered, and instances keep the old model through their own pointers.
		myModels.erase(someFound);
	}

	// ---------------------------------------------------------------- animations

	AnimationPlayer ModelFactory::GetAnimationPlayer(const std::string& aPath, std::shared_ptr<Model> aModel)
	{
		AnimationPlayer somePlayer;
		const std::string someResolved = Settings::ResolveAssetPath(aPath);
		// A clip path that does not resolve gives a player without a clip, and nothing is printed
		// here.
		if (someResolved.empty())
			return somePlayer;
		if (std::shared_ptr<Animation> someClip = LoadAnimation(someResolved, std::move(aModel)))
			somePlayer.SetAnimation(std::move(someClip));
		return somePlayer;
	}

	std::shared_ptr<Animation> ModelFactory::LoadAnimation(const std::string& aResolvedPath, std::shared_ptr<Model> aModel)
	{
		if (!aModel)
			return {};
		// Keyed by the resolved path, unlike models, which are keyed by the caller's string.
		const auto someKey = std::make_pair(aResolvedPath, aModel->GetId());
		if (const auto someFound = myAnimations.find(someKey); someFound != myAnimations.end())
			return someFound->second;

		NorvFbx::AnimationRecord someRecord;
		try
		{
			if (!NorvFbx::LoadAnimation(aResolvedPath, &someRecord))
			{
				std::cerr << "Failed to load the animation " << impl::QuotePath(aResolvedPath) << '\n';
				return {};
			}
		}
		catch (const std::exception& anError)
		{
			std::cerr << "Failed to load the animation " << impl::QuotePath(aResolvedPath) << ": " << anError.what() << '\n';
			return {};
		}

		std::shared_ptr<Animation> someClip = std::make_shared<Animation>();
		someClip->myName = ToWide(someRecord.name);
		someClip->myFrameRate = static_cast<float>(someRecord.frameRate);
		someClip->myDuration = static_cast<float>(someRecord.duration);
		// Every frame starts in the bind pose: a joint the keys do not reach keeps it.
		// The frames are the record's, whose count the importer bounds.
		const Skeleton& someSkeleton = aModel->GetSkeleton();
		// Every frame starts as a copy of the same bind pose.
		someClip->myFrames.assign(someRecord.frames.size(), BindPoseLocals(someSkeleton));
		if (someRecord.keyCount == 0)
		{
			// Sampled, it would show the clip file's own rest pose, which need not be the model's.
			std::cerr << "The animation " << impl::QuoteText(someRecord.stackName) << " in " << impl::QuotePath(aResolvedPath) << " has no keys: the model keeps its bind pose\n";
		}
		else
			SampleFrames(someRecord, someSkeleton, *someClip);
		// Sent through SayOnce, so the same clip, model and bone list is reported once per
		// factory.
		if (const std::string someUnknown = UnknownKeyedBones(someRecord, someSkeleton); !someUnknown.empty())
			SayOnce("The animation " + impl::QuoteText(someRecord.stackName) + " in " + impl::QuotePath(aResolvedPath) + " keys bones the model "
				+ impl::QuotePath(aModel->GetPath()) + " lacks (" + someUnknown + "): their keys are not played\n");
		// Set after the frames exist, so it equals the record's frame count.
		someClip->myFrameCount = static_cast<std::uint32_t>(someClip->myFrames.size());
		// Clips are shared: every player asking for this file and model gets the same object.
		myAnimations[someKey] = someClip;
		return someClip;
	}

	// ---------------------------------------------------------------- shaders

	std::shared_ptr<ModelShader> ModelFactory::GetShader(std::unordered_map<std::string, std::shared_ptr<ModelShader>>& aCache, const char* aVertexShader, const std::string& aPixelShader)
	{
		// The cache is keyed by the name as given, before it is normalised, so "a\\b.ps" and
		// "a/b.ps" are separate entries loading the same shader.
		if (const auto someFound = aCache.find(aPixelShader); someFound != aCache.end())
			return someFound->second;
		// No name asks for no shader of the model's own (and no file is looked for).
		if (aPixelShader.empty())
			return {};
		std::string someName = aPixelShader;
		std::replace(someName.begin(), someName.end(), '\\', '/');
		// Backslashes become slashes and everything from the first dot is cut: "Shaders\\Pbr.cso"
		// becomes "Shaders/Pbr".
		someName = someName.substr(0, someName.find('.'));
		std::shared_ptr<ModelShader> someShader = std::make_shared<ModelShader>();
		// A failed Init is not cached, so the next request tries again.
		if (!someShader->Init(aVertexShader, someName))
			return {};
		aCache[aPixelShader] = someShader;
		return someShader;
	}

	std::shared_ptr<ModelShader> ModelFactory::GetModelShader(const std::string& aPixelShader)
	{
		// Each vertex shader has its own cache, so one pixel shader name can be paired with both.
		return GetShader(myModelShaders, "shaders/model_shader_VS", aPixelShader);
	}

	std::shared_ptr<ModelShader> ModelFactory::GetAnimatedModelShader(const std::string& aPixelShader)
	{
		return GetShader(myAnimatedModelShaders, "shaders/animated_model_shader_VS", aPixelShader);
	}
}
