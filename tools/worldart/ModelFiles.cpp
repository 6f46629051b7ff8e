/*
 * Turns finished MeshBuilders, rigs and motion callbacks into binary FBX files under a root
 * folder, along with the DDS textures their materials find by name. Each public writer starts a
 * fresh FbxSceneWriter and fills it in a fixed order: the skeleton first where there is one, then
 * the mesh and its material, then the skin or curves. Only after that is the scene encoded and
 * written. Rig data stays in design axes until it is converted here through Stored and
 * StoredEuler, with the same frame and scale the model's MeshBuilder applies to its vertices.
 * Skinning is rigid: each control point is bound to one bone with weight 1.
 */
#include "ModelFiles.h"

#include "DdsWriter.h"

#include <cmath>


namespace NorvArt
{
	namespace
	{
		constexpr double PI = 3.14159265358979323846;
		constexpr std::uint32_t PALETTE_MIPS = 4; // down to one texel per swatch
		constexpr std::uint32_t MATERIAL_PIXELS = 8;

		// Keeps the file name without folder or extension: "models/Props/SM_Rock.fbx" gives
		// "SM_Rock". With no slash the whole text is the name, and with no dot find_last_of
		// returns npos, so substr keeps the whole name.
		std::string Stem(const std::string& aRelative)
		{
			const size_t someSlash = aRelative.find_last_of('/');
			const std::string someName = aRelative.substr(someSlash == std::string::npos ? 0 : someSlash + 1);
			return someName.substr(0, someName.find_last_of('.'));
		}

		// Keeps the trailing slash so a file name can be appended directly:
		// "models/Props/SM_Rock.fbx" gives "models/Props/". A bare name gives an empty folder.
		std::string Folder(const std::string& aRelative)
		{
			const size_t someSlash = aRelative.find_last_of('/');
			return someSlash == std::string::npos ? std::string() : aRelative.substr(0, someSlash + 1);
		}

		// A 32-bit FNV-1a hash over the name's bytes. Unsigned multiplication wraps, and the same
		// name always gives the same seed, so a model's palette texture comes out identical on
		// every run.
		std::uint32_t SeedOf(const std::string& aText)
		{
			std::uint32_t h = 2166136261u;
			for (char c : aText)
				h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
			return h;
		}

		std::string Encode(const NorvTools::FbxSceneWriter& aWriter)
		{
			return NorvTools::WriteBinaryFbx(aWriter.Build());
		}

		// A mesh node and its material, both named aName: the texture lookup finds "<aName>_C.dds" beside the file.
		std::int64_t AddNamedMesh(NorvTools::FbxSceneWriter& aWriter, const std::string& aName, NorvTools::FbxMeshData aMesh)
		{
			// The node is added before the mesh and material because both are attached to its id;
			// the geometry id is returned so a skin can be hung on it.
			const std::int64_t someNode = aWriter.AddNode(aName, "Mesh");
			const std::int64_t someGeometry = aWriter.AddMesh(someNode, std::move(aMesh));
			aWriter.ConnectMaterial(aWriter.AddMaterial(aName), someNode);
			return someGeometry;
		}

		// The mesh node named after the file, with its material, and the palette beside the file.
		std::int64_t AddMeshWithMaterial(NorvTools::FbxSceneWriter& aWriter, const std::filesystem::path& aRoot, const std::string& aRelative,
			NorvTools::FbxMeshData aMesh, const Palette& aPalette)
		{
			const std::string someName = Stem(aRelative);
			const std::int64_t someGeometry = AddNamedMesh(aWriter, someName, std::move(aMesh));
			// The palette is painted with a seed taken from the model's own name, so each model's
			// texture depends only on its name and palette, never on the order in which models are
			// written.
			WriteOutputFile(aRoot, Folder(aRelative) + someName + "_C.dds", WriteDds(aPalette.Paint(SeedOf(someName)), PALETTE_MIPS));
			return someGeometry;
		}

		// Design axes to stored axes: the frame turns the vector first, then the rig's single
		// scale multiplies all three components.
		Vec3 Stored(const Rig& aRig, const Vec3& aDesign)
		{
			const Vec3 v = Apply(aRig.frame, aDesign);
			return { v[0] * aRig.scale, v[1] * aRig.scale, v[2] * aRig.scale };
		}

		// The bone's rest translation from its parent, in stored axes.
		Vec3 LocalPosition(const Rig& aRig, size_t aBone)
		{
			const RigBone& someBone = aRig.bones[aBone];
			// A root bone is measured from the origin, so its local translation is its whole
			// model-space position. Any other bone subtracts its parent's bind position before the
			// frame is applied.
			const Vec3 someParent = someBone.parent < 0 ? Vec3{ 0, 0, 0 } : aRig.bones[static_cast<size_t>(someBone.parent)].position;
			return Stored(aRig, { someBone.position[0] - someParent[0], someBone.position[1] - someParent[1], someBone.position[2] - someParent[2] });
		}

		// A design-axes rotation seen in the stored axes: frame * R * frame^T, as Euler angles.
		Vec3 StoredEuler(const Frame& f, const Vec3& aDesignDegrees)
		{
			// Builds fr = f * r and then m = fr * f^T; the second product reads f[3j+k], which is
			// f transposed. Both fr and m start zeroed by {} because each entry is summed with +=.
			// For a frame that only swaps and mirrors axes, f^T undoes f, so m is the same turn
			// expressed in stored axes.
			const Frame r = EulerFrame(aDesignDegrees);
			Frame fr{}, m{};
			for (int i = 0; i < 3; ++i)
				for (int j = 0; j < 3; ++j)
					for (int k = 0; k < 3; ++k)
						fr[static_cast<size_t>(3 * i + j)] += f[static_cast<size_t>(3 * i + k)] * r[static_cast<size_t>(3 * k + j)];
			for (int i = 0; i < 3; ++i)
				for (int j = 0; j < 3; ++j)
					for (int k = 0; k < 3; ++k)
						m[static_cast<size_t>(3 * i + j)] += fr[static_cast<size_t>(3 * i + k)] * f[static_cast<size_t>(3 * j + k)];
			return FrameEuler(m);
		}

		// Bones must be listed parent before child: a child looks up its parent's node in
		// someNodes, which holds only the bones added so far. A root is given parent 0. The
		// returned ids run in bone index order.
		std::vector<std::int64_t> AddBones(NorvTools::FbxSceneWriter& aWriter, const Rig& aRig)
		{
			std::vector<std::int64_t> someNodes;
			for (size_t b = 0; b < aRig.bones.size(); ++b)
			{
				const RigBone& someBone = aRig.bones[b];
				NorvTools::FbxNodeTransform someTransform;
				someTransform.translation = LocalPosition(aRig, b);
				const std::int64_t someNode = aWriter.AddNode(someBone.name, "LimbNode", someBone.parent < 0 ? 0 : someNodes[static_cast<size_t>(someBone.parent)], someTransform);
				aWriter.AddSkeletonAttribute(someNode);
				someNodes.push_back(someNode);
			}
			return someNodes;
		}
	}

	void WriteStaticModel(const std::filesystem::path& aRoot, const std::string& aRelative, const MeshBuilder& aMesh, const Palette& aPalette)
	{
		NorvTools::FbxSceneWriter someWriter;
		AddMeshWithMaterial(someWriter, aRoot, aRelative, aMesh.Finish(), aPalette);
		WriteOutputFile(aRoot, aRelative, Encode(someWriter));
	}

	void WriteStaticModel(const std::filesystem::path& aRoot, const std::string& aRelative, const MeshBuilder& aMesh, const Palette& aPalette,
		const MeshBuilder& aSheet, const Image& aPicture)
	{
		NorvTools::FbxSceneWriter someWriter;
		AddMeshWithMaterial(someWriter, aRoot, aRelative, aMesh.Finish(), aPalette);
		// The sheet's node and material share this name, which is how the texture lookup finds the
		// picture written below.
		const std::string someSheet = Stem(aRelative) + "_Sheet";
		AddNamedMesh(someWriter, someSheet, aSheet.Finish());
		// Unlike the palette, the picture is written with no mip count passed.
		WriteOutputFile(aRoot, Folder(aRelative) + someSheet + "_C.dds", WriteDds(aPicture));
		// Matte (no metal, fully rough, nothing occluded): a sheet turned toward the light
		// takes no sheen that would pale what is painted on it.
		WriteOutputFile(aRoot, Folder(aRelative) + someSheet + "_M.dds", WriteDds(Image(MATERIAL_PIXELS, MATERIAL_PIXELS, { 0.0f, 1.0f, 1.0f, 1.0f })));
		WriteOutputFile(aRoot, aRelative, Encode(someWriter));
	}

	void WriteSkinnedModel(const std::filesystem::path& aRoot, const std::string& aRelative, const Rig& aRig, const MeshBuilder& aMesh, const Palette& aPalette)
	{
		NorvTools::FbxSceneWriter someWriter;
		// The skeleton goes in before the mesh so every bone node exists when the clusters below
		// refer to it.
		const std::vector<std::int64_t> someBones = AddBones(someWriter, aRig);
		std::vector<int> someBoneOfPoint;
		// Finish fills someBoneOfPoint with one bone index per control point, in control point
		// order.
		const std::int64_t someGeometry = AddMeshWithMaterial(someWriter, aRoot, aRelative, aMesh.Finish(&someBoneOfPoint), aPalette);
		const std::int64_t someSkin = someWriter.AddSkin(someGeometry);
		// One cluster per rig bone, listing the control points whose bone is b. A bone that moves
		// no points still gets a cluster with empty index and weight lists.
		for (size_t b = 0; b < aRig.bones.size(); ++b)
		{
			std::vector<std::int32_t> someIndices;
			for (size_t p = 0; p < someBoneOfPoint.size(); ++p)
				if (someBoneOfPoint[p] == static_cast<int>(b))
					someIndices.push_back(static_cast<std::int32_t>(p));
			// Identity with the bone's stored bind position in entries 12 to 14, the translation
			// slot of the 4 x 4 matrix. Translation alone is enough because bones are not rotated
			// at bind time.
			NorvTools::FbxMatrix someBoneGlobal = NorvTools::FBX_IDENTITY;
			const Vec3 someStored = Stored(aRig, aRig.bones[b].position);
			for (size_t a = 0; a < 3; ++a)
				someBoneGlobal[12 + a] = someStored[a];
			const std::vector<double> someWeights(someIndices.size(), 1.0);
			someWriter.AddCluster(someSkin, someBones[b], std::move(someIndices), someWeights, NorvTools::FBX_IDENTITY, someBoneGlobal);
		}
		WriteOutputFile(aRoot, aRelative, Encode(someWriter));
	}

	void WriteClip(const std::filesystem::path& aRoot, const std::string& aRelative, const Rig& aRig, double aDuration, const Motion& aMotion)
	{
		NorvTools::FbxSceneWriter someWriter;
		const std::vector<std::int64_t> someBones = AddBones(someWriter, aRig);
		// The small epsilon stops a product that lands a hair above a whole number from adding a
		// frame. At 30 frames per second, 1.0 s gives 30 frames and 1.01 s gives ceil(30.3) = 31.
		const auto someFrames = static_cast<std::int64_t>(std::ceil(aDuration * CLIP_FRAMES_PER_SECOND - 1e-9));
		// Integer division.
		const std::int64_t someTicksPerFrame = NorvTools::FBX_TICKS_PER_SECOND / CLIP_FRAMES_PER_SECOND;
		someWriter.AddAnimStack(Stem(aRelative), 0, someFrames * someTicksPerFrame);

		std::vector<std::int64_t> someTimes;
		std::vector<std::vector<BoneMotion>> someSamples;
		// The loop runs to someFrames inclusive, so there are someFrames + 1 samples and the last
		// key falls exactly on the stack's end time.
		for (std::int64_t f = 0; f <= someFrames; ++f)
		{
			someTimes.push_back(f * someTicksPerFrame);
			std::vector<BoneMotion> somePose(aRig.bones.size());
			// Each call gets a fresh pose sized to the rig, with every bone at its default rest
			// motion.
			aMotion(static_cast<double>(f) / CLIP_FRAMES_PER_SECOND, somePose);
			someSamples.push_back(std::move(somePose));
		}
		for (size_t b = 0; b < aRig.bones.size(); ++b)
		{
			// Motion offsets are relative to the bind pose, so each translation key adds the
			// bone's rest translation from its parent.
			const Vec3 someRest = LocalPosition(aRig, b);
			for (int channel = 0; channel < 3; ++channel)
			{
				const size_t c = static_cast<size_t>(channel);
				std::vector<float> someRotations, someTranslations, someScales;
				for (const std::vector<BoneMotion>& somePose : someSamples)
				{
					const BoneMotion& m = somePose[b];
					someRotations.push_back(static_cast<float>(StoredEuler(aRig.frame, m.rotation)[c]));
					someTranslations.push_back(static_cast<float>(someRest[c] + Stored(aRig, m.offset)[c]));
					// Scaling stays per stored axis: the frames only swap and mirror axes.
					const Vec3 someScale = Apply(aRig.frame, m.scale);
					// A frame that mirrors an axis would turn a scale of 1 into -1 on that axis.
					// The absolute value keeps the factor's size and drops the mirror sign.
					someScales.push_back(static_cast<float>(std::fabs(someScale[c])));
				}
				someWriter.AddCurve(someBones[b], "Lcl Rotation", channel, someTimes, std::move(someRotations));
				someWriter.AddCurve(someBones[b], "Lcl Translation", channel, someTimes, std::move(someTranslations));
				someWriter.AddCurve(someBones[b], "Lcl Scaling", channel, someTimes, std::move(someScales));
			}
		}
		WriteOutputFile(aRoot, aRelative, Encode(someWriter));
	}
}
