/*
 * Builds the bone hierarchy of an FBX scene and samples its animation into an AnimationRecord.
 * BuildSkeleton walks the node tree depth first, giving each skeleton node an index in visiting
 * order, and gathers null nodes named as events or sockets along the way. LoadAnimation opens,
 * imports and converts the scene as model loading does. For each frame of the first stack's take
 * it evaluates every bone's local and global matrix, every socket's global matrix, and whether
 * each event node is offset. Key counts come only from the curve nodes of the stack's first layer.
 */
#include "ImporterInternal.h"

#include "files/QuotedPath.h"

#include <algorithm>

using namespace fbxsdk;

namespace NorvFbx::impl
{
	namespace
	{
		bool EndsWith(std::string_view aText, std::string_view aEnd)
		{
			// True only for a real suffix: "hand_skt" ends with "_skt", while "skt" alone does
			// not.
			return aText.size() >= aEnd.size() && aText.substr(aText.size() - aEnd.size()) == aEnd;
		}

		constexpr size_t EXTENSION_LENGTH = 4; // ".fbx"
		// About an hour at 30 frames per second: longer takes are taken for damage.
		constexpr FbxLongLong MAX_ANIMATION_FRAMES = 100000;
		constexpr unsigned int CURVE_CHANNELS = 3; // x, y, z

		constexpr const char* TRANSFORM_PROPERTIES[] = { "Lcl Translation", "Lcl Rotation", "Lcl Scaling" };

		// The keys of one curve node, over its channels.
		std::uint64_t CountKeys(const FbxAnimCurveNode& aCurves)
		{
			std::uint64_t someKeys = 0;
			// Channels without a curve add nothing; x with 3 keys, y with none and z with 2 give
			// 5.
			for (unsigned int c = 0; c < CURVE_CHANNELS; ++c)
				if (const FbxAnimCurve* someCurve = aCurves.GetCurve(c))
					someKeys += static_cast<std::uint64_t>(someCurve->KeyGetCount());
			return someKeys;
		}

		// The curve nodes of the stack's first layer, the one that drives the sampling.
		std::vector<const FbxAnimCurveNode*> LayerCurves(const FbxAnimStack& aStack)
		{
			std::vector<const FbxAnimCurveNode*> someCurves;
			const FbxAnimLayer* someLayer = aStack.GetSrcObject<FbxAnimLayer>(0);
			// A stack without a layer gives an empty list, so no bone counts as keyed and no keys
			// are added.
			for (int n = 0; someLayer && n < someLayer->GetSrcObjectCount<FbxAnimCurveNode>(); ++n)
				someCurves.push_back(someLayer->GetSrcObject<FbxAnimCurveNode>(n));
			return someCurves;
		}

		// True when a curve node of aLayerCurves keys a transform property of aNode.
		bool IsKeyed(const FbxNode& aNode, const std::vector<const FbxAnimCurveNode*>& aLayerCurves)
		{
			for (const char* someName : TRANSFORM_PROPERTIES)
			{
				const FbxProperty someProperty = aNode.FindProperty(someName);
				for (int n = 0; n < someProperty.GetSrcObjectCount<FbxAnimCurveNode>(); ++n)
				{
					const FbxAnimCurveNode* someCurves = someProperty.GetSrcObject<FbxAnimCurveNode>(n);
					// A curve node counts only when it belongs to that first layer and has at
					// least one key, so curves on other layers or empty curves leave the bone
					// unkeyed.
					if (std::find(aLayerCurves.begin(), aLayerCurves.end(), someCurves) != aLayerCurves.end() && CountKeys(*someCurves) > 0)
						return true;
				}
			}
			return false;
		}
	}

	bool BuildSkeleton(FbxNode* aNode, Skeleton& aSkeleton, std::vector<Bone>& aEvents, std::vector<Socket>& aSockets, std::int32_t aParent)
	{
		// Children inherit aParent unless this node is a bone, so a bone under non-bone nodes
		// attaches to its nearest bone ancestor, or to -1.
		std::int32_t someChildParent = aParent;
		const FbxNodeAttribute* someAttribute = aNode->GetNodeAttribute();
		const std::string_view someName = aNode->GetName();
		if (someAttribute && someAttribute->GetAttributeType() == FbxNodeAttribute::eSkeleton)
		{
			// The check runs before adding, so exactly MAX_SKELETON_BONES bones are allowed and
			// one more throws.
			if (aSkeleton.bones.size() == MAX_SKELETON_BONES)
				throw ImportError("The skeleton has more than " + std::to_string(MAX_SKELETON_BONES) + " bones!");
			const std::int32_t someIndex = static_cast<std::int32_t>(aSkeleton.bones.size());
			Bone& someBone = aSkeleton.bones.emplace_back();
			someBone.parent = aParent;
			someBone.name = someName;
			someBone.shortName = ShortName(someName);
			// Uniqueness is by short name, so "a:hip" and "b:hip" collide.
			if (!aSkeleton.boneIndices.emplace(someBone.shortName, someIndex).second)
				throw ImportError("Found more than one bone with the same name [" + someBone.name + "]!");
			if (aParent >= 0)
				aSkeleton.bones[static_cast<size_t>(aParent)].children.push_back(someIndex);
			someChildParent = someIndex;
		}
		else if (someAttribute && someAttribute->GetAttributeType() == FbxNodeAttribute::eNull)
		{
			// These nodes are not bones, so their children keep the same parent as they do.
			if (EndsWith(someName, "_evt") || EndsWith(someName, "_event"))
			{
				Bone& someEvent = aEvents.emplace_back();
				someEvent.parent = aParent;
				someEvent.name = someName;
			}
			else if (EndsWith(someName, "_skt") || EndsWith(someName, "_socket"))
				aSockets.push_back(Socket{ ToMatrix(aNode->EvaluateGlobalTransform(FbxTime(0))), aParent, std::string(someName) });
		}
		for (int i = 0; i < aNode->GetChildCount(); ++i)
			BuildSkeleton(aNode->GetChild(i), aSkeleton, aEvents, aSockets, someChildParent);
		// True once any bone has been added, including bones from earlier calls with the same
		// skeleton.
		return !aSkeleton.bones.empty();
	}

	std::string SkeletonName(const Skeleton& aSkeleton, const std::string& aPath)
	{
		// The part of the first bone's name before its first colon names the skeleton, so
		// "rig:root" gives "rig". This reads bones.front(), and LoadModel calls it only after
		// bones were found.
		const std::string& someFirst = aSkeleton.bones.front().name;
		const size_t someColon = someFirst.find(':');
		if (someColon != std::string::npos)
			return someFirst.substr(0, someColon);
		std::string someFile = aPath;
		// Both separators are accepted, so "models/hero.fbx" gives "hero"; the last four
		// characters are cut whatever they are.
		std::replace(someFile.begin(), someFile.end(), '/', '\\');
		const size_t someSeparator = someFile.find_last_of('\\');
		if (someSeparator != std::string::npos)
			someFile = someFile.substr(someSeparator + 1);
		return someFile.size() >= EXTENSION_LENGTH ? someFile.substr(0, someFile.size() - EXTENSION_LENGTH) : someFile;
	}
}

namespace NorvFbx
{
	bool LoadAnimation(const std::string& aPath, AnimationRecord* aOutAnimation)
	{
		impl::SceneGuard someGuard;
		if (!impl::OpenScene(aPath, someGuard, "Failed to create the FBX Importer! Error was: no importer state (InitImporter was not called)."))
			return false;
		FbxScene* someScene = someGuard.myScene;
		if (!someGuard.myImporter->Import(someScene))
		{
			const std::string someStatus = someGuard.myImporter->GetStatus().GetErrorString();
			// A failed import with an error code throws. One whose status still reads success is
			// reported and returns false.
			if (someGuard.myImporter->GetStatus().GetCode() != FbxStatus::eSuccess)
				throw impl::ImportError("Failed to import the animation. " + someStatus);
			// A failed import is a failed load, whatever the status reads.
			impl::SetLastError("Failed to import the animation " + Platform::QuotePath(aPath) + ".");
			return false;
		}
		// The same units as the models the animation plays on.
		if (!impl::ConvertToCentimetres(someScene))
			return false;
		// Uses a temporary DirectX axis system instead of ImporterState's; the target is the same.
		FbxAxisSystem(FbxAxisSystem::eDirectX).DeepConvertScene(someScene);

		Skeleton someSkeleton;
		std::vector<Bone> someEvents;
		std::vector<Socket> someSockets;
		// A file without bones throws rather than returning false.
		if (!impl::BuildSkeleton(someScene->GetRootNode(), someSkeleton, someEvents, someSockets, -1))
			throw impl::ImportError("The file [" + Platform::QuotePath(aPath) + "] has no skeleton!");

		AnimationRecord someRecord;
		for (const Bone& someBone : someSkeleton.bones)
			someRecord.boneNames.push_back(someBone.name);
		if (someGuard.myImporter->GetAnimStackCount() == 0)
			throw impl::ImportError("The file [" + Platform::QuotePath(aPath) + "] has no animation stack!");

		// Only the first animation stack is sampled, through the take info of the same name.
		const FbxAnimStack* someStack = someScene->GetSrcObject<FbxAnimStack>(0);
		const FbxTakeInfo* someTake = someStack ? someScene->GetTakeInfo(someStack->GetName()) : nullptr;
		if (!someTake)
			throw impl::ImportError("The file [" + Platform::QuotePath(aPath) + "] has no take for its animation stack!");
		const FbxTime someStart = someTake->mLocalTimeSpan.GetStart();
		const FbxTime someStop = someTake->mLocalTimeSpan.GetStop();
		const FbxTime::EMode someMode = someScene->GetGlobalSettings().GetTimeMode();
		// Start and stop become frame numbers in the scene's time mode: 0 to 1 second at 30 fps
		// gives frames 0 to 30, which is 31 frames.
		const FbxLongLong someFirst = someStart.GetFrameCount(someMode);
		const FbxLongLong someLast = someStop.GetFrameCount(someMode);
		if (someLast < someFirst)
		{
			impl::SetLastError("The animation in [" + Platform::QuotePath(aPath) + "] has no frames.");
			return false;
		}
		// The difference is one less than the frame count, so at most MAX_ANIMATION_FRAMES frames
		// pass: 100000 frames (a difference of 99999) pass and 100001 throw.
		if (someLast - someFirst >= impl::MAX_ANIMATION_FRAMES)
			throw impl::ImportError("The animation in [" + Platform::QuotePath(aPath) + "] has " + std::to_string(someLast - someFirst + 1) + " frames, more than " + std::to_string(impl::MAX_ANIMATION_FRAMES) + "!");
		someRecord.name = aPath;
		someRecord.stackName = someStack->GetName();
		const std::vector<const FbxAnimCurveNode*> someLayerCurves = impl::LayerCurves(*someStack);
		for (const FbxAnimCurveNode* someCurves : someLayerCurves)
			someRecord.keyCount += impl::CountKeys(*someCurves);
		someRecord.frameRate = FbxTime::GetFrameRate(someMode);
		someRecord.frameCount = static_cast<std::uint64_t>(someLast - someFirst + 1);
		// With a single frame, stop equals start, so duration is 0 while frameCount is 1.
		someRecord.duration = someStop.GetSecondDouble() - someStart.GetSecondDouble();
		// Frames are sized up front and written in place at index f - someFirst.
		someRecord.frames.resize(someRecord.frameCount);

		// Nodes are looked up once; a missing bone samples as identity.
		std::vector<FbxNode*> someBoneNodes, someSocketNodes, someEventNodes;
		for (const Bone& someBone : someSkeleton.bones)
		{
			someBoneNodes.push_back(someScene->FindNodeByName(someBone.name));
			// Nodes are found by full name, while keyedBones and the frame maps are keyed by short
			// name.
			if (someBoneNodes.back() && impl::IsKeyed(*someBoneNodes.back(), someLayerCurves))
				someRecord.keyedBones.push_back(someBone.shortName);
		}
		for (const Socket& someSocket : someSockets)
			someSocketNodes.push_back(someScene->FindNodeByName(someSocket.name));
		for (const Bone& someEvent : someEvents)
			someEventNodes.push_back(someScene->FindNodeByName(someEvent.name));

		for (FbxLongLong f = someFirst; f <= someLast; ++f)
		{
			AnimationFrame& someFrame = someRecord.frames[static_cast<size_t>(f - someFirst)];
			FbxTime someTime;
			someTime.SetFrame(f, someMode);
			for (size_t b = 0; b < someSkeleton.bones.size(); ++b)
			{
				FbxNode* someNode = someBoneNodes[b];
				const std::string& someKey = someSkeleton.bones[b].shortName;
				// The assignment is bound by reference, so the finiteness check reads the matrix
				// just stored.
				const Norv::Matrix4x4& someLocal = someFrame.local[someKey] = someNode ? ToMatrix(someNode->EvaluateLocalTransform(someTime)) : Norv::Matrix4x4();
				const Norv::Matrix4x4& someGlobal = someFrame.global[someKey] = someNode ? ToMatrix(someNode->EvaluateGlobalTransform(someTime)) : Norv::Matrix4x4();
				// A non-finite local or global matrix stops the whole load, naming the bone and
				// frame number.
				if (!impl::IsFiniteMatrix(someLocal) || !impl::IsFiniteMatrix(someGlobal))
					throw impl::ImportError("The animation puts the bone [" + someSkeleton.bones[b].name + "] nowhere finite in frame " + std::to_string(f) + "!");
			}
			for (size_t s = 0; s < someSockets.size(); ++s)
			{
				// A socket or event whose node was not found is skipped and gets no entry in that
				// frame.
				if (!someSocketNodes[s])
					continue;
				const Norv::Matrix4x4& someSocket = someFrame.sockets[someSockets[s].name] = ToMatrix(someSocketNodes[s]->EvaluateGlobalTransform(someTime));
				if (!impl::IsFiniteMatrix(someSocket))
					throw impl::ImportError("The animation puts the socket [" + someSockets[s].name + "] nowhere finite in frame " + std::to_string(f) + "!");
			}
			for (size_t e = 0; e < someEvents.size(); ++e)
			{
				if (!someEventNodes[e])
					continue;
				const Norv::Matrix4x4 someLocal = ToMatrix(someEventNodes[e]->EvaluateLocalTransform(someTime));
				// Row 4 of the 1-based matrix holds the local translation, and the event fires
				// when x + y + z is non-zero: (0,1,0) sums to 1 and fires, while (0,0,0) does not.
				const float someSum = someLocal(4, 1) + someLocal(4, 2) + someLocal(4, 3);
				if (someSum * someSum > 0.0f)
					someFrame.events[someEvents[e].name] = true;
			}
		}
		*aOutAnimation = std::move(someRecord);
		return true;
	}
}
