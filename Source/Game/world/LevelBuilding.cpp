// GameState::LoadLevel: one scene turned into a playable level.
#include "world/AbilityFlags.h"
#include "world/DeadlyComebacks.h"
#include "world/GameState.h"
#include "world/LevelPlan.h"
#include "world/entities/BookShowcase.h"
#include "world/entities/Gate.h"
#include "world/entities/Lever.h"
#include "world/entities/PatrollingEnemy.h"
#include "world/entities/Player.h"

#include "media/AudioManager.h"
#include "shell/LoadingScreen.h"

#include "engine/Engine.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsEngine.h"
#include "kernel/Memory.h"
#include "loaders/JsonWords.h"
#include "model/ModelDrawer.h"
#include "model/ModelOpacity.h"
#include "properties/PlainPropertyTypes.h"
#include "scene/ObjectDefinition.h"
#include "scene/Scene.h"
#include "scene/SceneSerialize.h"
#include "settings/settings.h"
#include "sound/Audio.h"
#include "stringRegistry/StringRegistry.h"
#include "text/FontManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <utility>

namespace
{
	using Norv::impl::QuotePath;
	using Norv::impl::QuoteText;

	// Scales a prop's depth into the alpha of its fog tint in FogAndSplitProps, clamped to 0..1: a
	// prop at z 2500 gets a quarter of the fog colour's alpha, one at z 20000 the full alpha, and
	// any prop at negative z none.
	constexpr float FOG_PER_DEPTH = 0.0001f; // full fog 10000 units behind depth 0
	// The flag tiles and props start with; a prop's "useFrustumCulling" key may clear it to 0, and
	// BuildProp can OR PROP_WITH_HINTS on top of it.
	constexpr std::uint64_t CULLED = GameState::PROP_CULLED;
	// Added to the fresh camera's translation rather than set, so the camera's own position is
	// kept on each axis and only shifted.
	constexpr Norv::Vector3<float> CAMERA_LOAD_OFFSET{ 0.0f, 999999.0f, -1600.0f }; // far above the level until the return glides in

	// Interns the text, so the same text always yields the same StringId and the key checks below
	// compare ids, not strings.
	Norv::StringId Name(std::string_view aText)
	{
		return Norv::StringRegistry::RegisterOrGetString(aText);
	}

	// The names level building matches, interned once.
	struct Keys
	{
		Norv::StringId positionZ = Name("positionZ");
		Norv::StringId scale = Name("scale");
		Norv::StringId rotation = Name("rotation");
		Norv::StringId targetScene = Name("targetScene");
		Norv::StringId colliderOffset = Name("colliderOffset");
		Norv::StringId colliderSize = Name("colliderSize");
		Norv::StringId connectedLever = Name("connectedLever");
		Norv::StringId connectedDoor = Name("connectedDoor");
		Norv::StringId isBoss = Name("isBoss");
		Norv::StringId panOnOpen = Name("panOnOpen");
		Norv::StringId pickupType = Name("pickupType");
		Norv::StringId visible = Name("visible");
		Norv::StringId useFrustumCulling = Name("useFrustumCulling");
		Norv::StringId drawnWithHints = Name("drawnWithHints");
		Norv::StringId brightness = Name("brightness");
		Norv::StringId saturation = Name("saturation");
		Norv::StringId hue = Name("hue");
		Norv::StringId fogColor = Name("fogColor");
		Norv::StringId boundaryTopRight = Name("cameraBoundaryTopRight");
		Norv::StringId boundaryBottomLeft = Name("cameraBoundaryBottomLeft");
		Norv::StringId dashUnlocked = Name("dashUnlocked");
		Norv::StringId climbUnlocked = Name("climbUnlocked");
		Norv::StringId slashUnlocked = Name("slashUnlocked");
	};

	// The function-local static builds Keys on the first call, so every name is registered on
	// first use, and later calls reuse the same ids.
	const Keys& GetKeys()
	{
		static const Keys ourKeys;
		return ourKeys;
	}

	// The scene's two tracks by its exact path: ambience first, then music.
	std::pair<Norv::Audio*, Norv::Audio*> GetSceneTracks(const std::string& aScenePath)
	{
		// Matching is by exact string equality, so a path spelled any other way gets no tracks.
		// The hub and the tutorial share the forest loops, and the ending has ambience but a null
		// music track.
		if (aScenePath == GameState::HUB_SCENE || aScenePath == GameState::TUTORIAL_SCENE)
			return { AudioManager::GetAmbienceForrestLoop(), AudioManager::GetMusicForrestLoop() };
		if (aScenePath == GameState::LEVEL_1_SCENE)
			return { AudioManager::GetAmbienceCaveLoop(), AudioManager::GetMusicCaveLoop() };
		if (aScenePath == GameState::LEVEL_2_SCENE)
			return { AudioManager::GetAmbienceSadForestLoop(), AudioManager::GetMusicSadForrestLoop() };
		if (aScenePath == GameState::ENDING_SCENE)
			return { AudioManager::GetAmbienceCaveLoop(), nullptr };
		return { nullptr, nullptr };
	}

	// The colour adjustment a key names: x brightness, y saturation, z hue; null for other keys.
	float Norv::Vector4<float>::*ColorChannel(Norv::StringId aKey)
	{
		const Keys& someKeys = GetKeys();
		if (aKey == someKeys.brightness)
			return &Norv::Vector4<float>::x;
		if (aKey == someKeys.saturation)
			return &Norv::Vector4<float>::y;
		if (aKey == someKeys.hue)
			return &Norv::Vector4<float>::z;
		// A null member pointer makes the last else-if in ApplyEntityKey false, so keys other than
		// the three colour names fall through untouched.
		return nullptr;
	}

	// An animated entity's skinned instance, or every model a static one holds so far.
	void SetColorAdjustment(Entity& anEntity, float Norv::Vector4<float>::*aChannel, float aValue, bool anIsAnimated)
	{
		if (anIsAnimated)
		{
			anEntity.myAnimatedInstance.myColorAdjust.*aChannel = aValue;
			return;
		}
		for (Norv::ModelInstance& someInstance : anEntity.myModels)
			someInstance.myColorAdjust.*aChannel = aValue;
	}

	// Applies one property to an entity. A name it does not know, or a value of another type than
	// the key expects, leaves the entity as it was. When a key appears twice, the later property
	// overwrites the earlier one. Keys meant for one entity class are checked with dynamic_cast,
	// so they are ignored on entities of any other class.
	void ApplyEntityKey(Entity& anEntity, const Norv::PropertyDefinition& aProperty, bool anIsAnimated)
	{
		const Keys& someKeys = GetKeys();
		const Norv::Property& someValue = aProperty.value;
		if (aProperty.name == someKeys.positionZ)
		{
			// Only animated entities take this key; static ones keep the z that BuildEntity copied
			// from the scene translation.
			if (const float* someZ = someValue.TryGet<float>(); someZ && anIsAnimated)
				anEntity.myZ = *someZ;
		}
		else if (aProperty.name == someKeys.scale)
		{
			if (const auto* someScale = someValue.TryGet<Norv::Vector3<float>>())
				anEntity.myScale = *someScale;
		}
		else if (aProperty.name == someKeys.rotation)
		{
			if (const auto* someRotation = someValue.TryGet<Norv::Vector3<float>>())
				anEntity.myRotation = *someRotation;
		}
		else if (aProperty.name == someKeys.targetScene)
		{
			if (const auto* someScene = someValue.TryGet<Norv::StringId>())
				anEntity.myTargetScene = *someScene;
		}
		else if (aProperty.name == someKeys.colliderOffset)
		{
			// The position took every offset already (GetPlacedPosition).
			if (const auto* someOffset = someValue.TryGet<Norv::Vector2<float>>())
			{
				anEntity.myColliderOffset = *someOffset;
				// The model offset is the negation of the collider offset, so a collider offset of
				// (10, -5) gives a model offset of (-10, 5).
				anEntity.myModelOffset = -*someOffset;
			}
		}
		else if (aProperty.name == someKeys.colliderSize)
		{
			if (const auto* someSize = someValue.TryGet<Norv::Vector2<float>>())
				anEntity.myColliderSize = *someSize;
		}
		else if (aProperty.name == someKeys.connectedLever)
		{
			// The dynamic_cast proves the entity is a Gate, which is what makes the static_cast
			// that follows valid; the same pattern guards the Lever, Gate and BookShowcase keys
			// below.
			if (const int* someId = someValue.TryGet<int>(); someId && dynamic_cast<Gate*>(&anEntity))
				static_cast<Gate&>(anEntity).myLeverId = *someId;
		}
		else if (aProperty.name == someKeys.connectedDoor)
		{
			if (const int* someId = someValue.TryGet<int>(); someId && dynamic_cast<Lever*>(&anEntity))
				static_cast<Lever&>(anEntity).myGateId = *someId;
		}
		else if (aProperty.name == someKeys.isBoss)
		{
			PatrollingEnemy* someEnemy = dynamic_cast<PatrollingEnemy*>(&anEntity);
			if (const bool* someIsBoss = someValue.TryGet<bool>(); someIsBoss && someEnemy)
				someEnemy->myIsBoss = *someIsBoss;
		}
		else if (aProperty.name == someKeys.panOnOpen)
		{
			if (const bool* somePan = someValue.TryGet<bool>(); somePan && dynamic_cast<Gate*>(&anEntity))
				static_cast<Gate&>(anEntity).myPanOnOpen = *somePan;
		}
		else if (aProperty.name == someKeys.pickupType)
		{
			if (const int* someKind = someValue.TryGet<int>(); someKind && dynamic_cast<BookShowcase*>(&anEntity))
				static_cast<BookShowcase&>(anEntity).myPickupType = *someKind;
		}
		else if (float Norv::Vector4<float>::*someChannel = ColorChannel(aProperty.name))
		{
			if (const float* someAdjust = someValue.TryGet<float>())
				SetColorAdjustment(anEntity, someChannel, *someAdjust, anIsAnimated);
		}
	}

	// Each lever to the first gate, in entity order, whose lever id is its gate id;
	// a gate several levers match keeps the last of them.
	void LinkLeversAndGates(const EntityList& anEntities)
	{
		// Runs in time proportional to levers times entities. For example, with levers A then B
		// both having gate id 3 and a single gate with lever id 3, both levers get that gate as
		// myGate, while the gate's myLever ends up as B. A lever with no matching gate keeps
		// whatever myGate it already had.
		for (const std::unique_ptr<Entity>& someEntity : anEntities)
		{
			Lever* someLever = dynamic_cast<Lever*>(someEntity.get());
			if (!someLever)
				continue;
			for (const std::unique_ptr<Entity>& someOther : anEntities)
			{
				Gate* someGate = dynamic_cast<Gate*>(someOther.get());
				if (someGate && someGate->myLeverId == someLever->myGateId)
				{
					someLever->myGate = someGate;
					someGate->myLever = someLever;
					break;
				}
			}
		}
	}

	bool IsAnimatedEntityType(Norv::StringId aType)
	{
		// The array is interned once on first call. Types not listed here count as static in
		// BuildEntity and get their models through AddEntityModels instead of an animated
		// instance.
		static const Norv::StringId ourAnimated[] = { Name("PatrollingEnemy"), Name("Player"), Name("FlyingEnemy"), Name("FlowerPlatform"), Name("MushroomEnemy"), Name("Destructible") };
		return std::find(std::begin(ourAnimated), std::end(ourAnimated), aType) != std::end(ourAnimated);
	}
}

// The tracks are stopped before their pointers are dropped. myFrameContext.player is nulled after
// the entities are cleared because it pointed at one of them.
void GameState::ClearLevel()
{
	StopTracks();
	myAmbienceTrack = nullptr;
	myMusicTrack = nullptr;
	myEntities.clear();
	myFrameContext.player = nullptr;
	// A level without a player must not leave the camera on the one just destroyed.
	myCameraController.SetPlayer(nullptr);
	myTiles.clear();
}

// Returns false, with the level in play left untouched, only when a player is required and the
// plan names an unplayable reason. Every other case rebuilds the level from whatever the scene and
// definition loaders produced.
bool GameState::LoadLevel(const std::string& aScenePath)
{
	// A loader that fails leaves what it could read; the level is built from that.
	Norv::Scene someScene;
	bool someIsWhole = false;
	try
	{
		// An exception leaves someIsWhole false, and PlanLevel is told the scene is partial.
		someIsWhole = Norv::SceneSerialize::LoadScene(aScenePath.c_str(), someScene);
	}
	catch (const std::exception& anError)
	{
		std::cerr << "The scene " << QuoteText(aScenePath) << " could not be read whole: " << anError.what() << '\n';
	}

	Norv::ObjectDefinitionRegistry someDefinitions;
	const std::string someAssets = Norv::Settings::GetGameAssetsPath().string();
	try
	{
		Norv::RegisterObjectDefinitionFiles(someDefinitions, someAssets);
	}
	catch (const std::exception& anError)
	{
		std::cerr << "The object definitions under " << QuotePath(someAssets) << " could not all be read: " << anError.what() << '\n';
	}

	// Refused before anything of the level in play is touched, so play can go on there.
	const LevelPlan somePlan = PlanLevel(someScene, someIsWhole, someDefinitions, aScenePath);
	// When no player is required, the reason is an empty string, so no scene is refused here.
	if (const std::string someReason = myIsPlayerRequired ? somePlan.FindUnplayableReason() : std::string(); !someReason.empty())
	{
		std::cerr << "The scene " << QuoteText(aScenePath) << " cannot be played (" << someReason << "): back to "
				  << (myCanResumeLevel ? QuoteText(myScenePath) : std::string("the main menu")) << '\n';
		return false;
	}
	// The faults are only printed; the level is built anyway.
	somePlan.ReportFaults(aScenePath);

	ClearLevel();
	// Abilities are reset before the object loop, because system objects built there may unlock
	// them again through ApplySystemKeys; resetting after the loop would undo those unlocks.
	AbilityFlags[Ability::DASH] = false;
	AbilityFlags[Ability::CLIMB] = false;
	AbilityFlags[Ability::DASH_SLASH] = false;
	myScenePath = aScenePath;

	myResolution = GetRenderSize(myResolution);
	MakeWorldCamera();
	myWorldCamera->myTransform.SetTranslation(myWorldCamera->myTransform.GetTranslation() + CAMERA_LOAD_OFFSET);
	myCameraController.SetCamera(myWorldCamera.get());
	myCameraController.myRelease = true;

	myPropInstances.clear();
	// The bounds are widened to the far bound before the objects are built, so a level with no
	// boundary keys gets these bounds while boundary markers in ApplySystemKeys override them.
	myCameraController.myBoundsMax = { CameraController::FAR_BOUND, CameraController::FAR_BOUND };
	myCameraController.myBoundsMin = { -CameraController::FAR_BOUND, -CameraController::FAR_BOUND };
	// Without an engine or a font manager, myHintFont keeps the font it had before.
	if (Norv::Engine* someEngine = Norv::Engine::GetInstance(); someEngine && someEngine->GetFontManager())
		myHintFont = someEngine->GetFontManager()->LoadFont(HINT_FONT, HINT_FONT_SIZE, 0);

	BuiltEntities someBuilt;
	for (const PlannedObject& someObject : somePlan.objects)
	{
		// BuildObject also returns true for tiles, props and system objects, which add no entity.
		// Comparing the list size shows whether this object appended an entity, so only entities
		// are recorded in someBuilt.
		const std::size_t someCount = myEntities.size();
		if (!BuildObject(someObject))
		{
			std::cerr << "Object definition " << QuotePath(someObject.definition->path) << ": unknown entity type " << QuoteText(someObject.entityType.View())
				<< "; its object " << QuoteText(someObject.object->name) << " in scene " << QuoteText(aScenePath) << " is skipped\n";
		}
		else if (myEntities.size() > someCount)
			someBuilt.emplace_back(myEntities.back().get(), someObject.object);
	}
	// Linking waits until every entity exists, because a lever may be listed before its gate.
	LinkLeversAndGates(myEntities);

	myFrameContext.entities = &myEntities;
	myFrameContext.grid = &myTileGrid;
	// The grid is built from the finished entity and tile lists, and the context is filled in
	// before any Init, so each entity's Init sees both; Init then runs in entity order.
	myTileGrid.Build(&myEntities, myTiles, this);
	for (const std::unique_ptr<Entity>& someEntity : myEntities)
		someEntity->Init(myFrameContext);
	if (myFrameContext.player)
		ReportDeadlyComebacks(someBuilt, *myFrameContext.player, myTileGrid, aScenePath);
	// Runs after every system object, so the fog colour is whatever the last "fogColor" key set.
	FogAndSplitProps();

	std::tie(myAmbienceTrack, myMusicTrack) = GetSceneTracks(myScenePath);
	PlayTracks();
	LoadingScreen::GetInstance().StartFadeOut();
	// The last level's objects and the load's scratch memory are free now.
	Platform::ReturnFreeMemory();

	// These flags change only on a successful load, and clearing myRefusedScenePath happens only
	// here.
	myIsLevelLoaded = true;
	myCanResumeLevel = true;
	myRefusedScenePath.clear();
	myCameraController.StartLevelGlide();
	return true;
}

// Only entity objects can fail, when their type is unknown; tiles, props, system objects and None
// always return true.
bool GameState::BuildObject(const PlannedObject& anObject)
{
	const Norv::SceneObject& someObject = *anObject.object;
	switch (anObject.category)
	{
	case ObjectCategory::Entity: return BuildEntity(someObject, anObject.properties, anObject.entityType, GetPlacedPosition(anObject));
	case ObjectCategory::Tile: BuildTile(someObject, anObject.properties); break;
	case ObjectCategory::Prop: BuildProp(someObject, anObject.properties); break;
	case ObjectCategory::System: ApplySystemKeys(someObject, anObject.properties); break;
	case ObjectCategory::None: break;
	}
	return true;
}

// The entity is appended before any key is applied, so myEntities.back() is this entity when
// LoadLevel records it. The scene's z is set first and may later be replaced by a "positionZ" key
// on animated types.
bool GameState::BuildEntity(const Norv::SceneObject& anObject, const std::vector<Norv::PropertyDefinition>& aProperties, Norv::StringId aType, Norv::Vector2<float> aPosition)
{
	std::unique_ptr<Entity> someCreated = CreateEntity(aType);
	if (!someCreated)
		return false;
	Entity& someEntity = *myEntities.emplace_back(std::move(someCreated));
	someEntity.myPosition = aPosition;
	someEntity.myZ = anObject.transform.translation.z;
	if (aType == Name("Player"))
		SetLevelPlayer(someEntity);

	// For animated types, animations are bound once, at the first property for which
	// CreateAnimatedModelInstance succeeds. Keys seen before that are still applied through
	// ApplyEntityKey.
	const bool someIsAnimated = IsAnimatedEntityType(aType);
	const EntitySetUp someSetUp{ aProperties, someEntity, anObject, aType };
	bool someIsBound = false;
	for (std::size_t someIndex = 0; someIndex < aProperties.size(); ++someIndex)
	{
		const Norv::PropertyDefinition& someProperty = aProperties[someIndex];
		if (someIsAnimated)
		{
			if (!someIsBound && CreateAnimatedModelInstance(someProperty))
			{
				BindEntityAnimations(someSetUp);
				someIsBound = true;
			}
		}
		else
		{
			// Models are added once, at the first property; an entity with no properties gets no
			// models and no keys.
			if (someIndex == 0)
				AddEntityModels(someSetUp);
			// Static entities take the rotation of their last model before every key.
			if (!someEntity.myModels.empty())
				someEntity.myRotation = GetEulerDegrees(someEntity.myModels.back().GetTransform());
		}
		ApplyEntityKey(someEntity, someProperty, someIsAnimated);
	}
	return true;
}

// myFrameContext.player is null when the entity is not a Player, while the camera controller is
// given the entity either way.
void GameState::SetLevelPlayer(Entity& aPlayer)
{
	myFrameContext.player = dynamic_cast<Player*>(&aPlayer);
	myCameraController.SetPlayer(&aPlayer);
	myFrameContext.player = dynamic_cast<Player*>(&aPlayer);
}

void GameState::BuildTile(const Norv::SceneObject& anObject, const std::vector<Norv::PropertyDefinition>& aProperties)
{
	// A tile starts culled and takes its grid cell from the object's x and y. Every property is
	// offered to both the model adder and the sprite adder, and the tile is copied into myTiles.
	LevelTile someTile;
	someTile.instance.myFlag = CULLED;
	someTile.tileX = ToTileCoordinate(anObject.transform.translation.x);
	someTile.tileY = ToTileCoordinate(anObject.transform.translation.y);
	for (const Norv::PropertyDefinition& someProperty : aProperties)
	{
		AddTileModels(someProperty, someTile.instance, anObject);
		AddTileSprite(someProperty, someTile.instance, anObject);
		if (someProperty.name == GetKeys().visible)
			if (const bool* someVisible = someProperty.value.TryGet<bool>())
				someTile.visible = *someVisible;
	}
	myTiles.push_back(someTile);
}

void GameState::BuildProp(const Norv::SceneObject& anObject, const std::vector<Norv::PropertyDefinition>& aProperties)
{
	const Keys& someKeys = GetKeys();
	// The instance is added to myPropInstances first and filled in through this reference; nothing
	// else is appended to the list while the reference is in use.
	Norv::ModelInstance& someInstance = myPropInstances.emplace_back();
	someInstance.myFlag = CULLED;
	for (const Norv::PropertyDefinition& someProperty : aProperties)
	{
		AddTileModels(someProperty, someInstance, anObject);
		AddTileSprite(someProperty, someInstance, anObject);
	}
	bool isDrawnWithHints = false;
	// This second pass runs after all models are added, so culling and colour settings apply to
	// the finished instance.
	for (const Norv::PropertyDefinition& someProperty : aProperties)
	{
		if (const bool* someCulled = someProperty.value.TryGet<bool>(); someCulled && someProperty.name == someKeys.useFrustumCulling)
			someInstance.myFlag = *someCulled ? CULLED : 0;
		if (const bool* someWithHints = someProperty.value.TryGet<bool>(); someWithHints && someProperty.name == someKeys.drawnWithHints)
			isDrawnWithHints = *someWithHints;
		// Any non-float value skips the colour checks; the two bool checks above have already run
		// for it.
		const float* someValue = someProperty.value.TryGet<float>();
		if (!someValue)
			continue;
		if (someProperty.name == someKeys.brightness)
			someInstance.myColorAdjust.x = *someValue;
		else if (someProperty.name == someKeys.saturation)
			someInstance.myColorAdjust.y = *someValue;
		else if (someProperty.name == someKeys.hue)
			someInstance.myColorAdjust.z = *someValue;
	}
	// Hints are ORed in after the loop, so a "useFrustumCulling" assignment inside the loop cannot
	// erase them.
	if (isDrawnWithHints)
		someInstance.myFlag |= GameState::PROP_WITH_HINTS;
}

void GameState::FogAndSplitProps()
{
	myBackgroundInstances.clear();
	myForegroundInstances.clear();
	for (Norv::ModelInstance& someInstance : myPropInstances)
	{
		// For example, a prop at z 2500 gets a quarter of the fog alpha and goes to the
		// background, while one at z -300 gets no fog and goes to the foreground. Copies are
		// stored, not references to myPropInstances.
		const float someDepth = someInstance.GetTransform().GetTranslation().z;
		const float someFog = std::clamp(someDepth * FOG_PER_DEPTH, 0.0f, 1.0f);
		someInstance.SetColor({ myFogColor.r, myFogColor.g, myFogColor.b, myFogColor.a * someFog });
		(someDepth >= 0.0f ? myBackgroundInstances : myForegroundInstances).push_back(someInstance);
	}
	const auto FarFirst = [](const Norv::ModelInstance& aFirst, const Norv::ModelInstance& aSecond) {
		return aFirst.GetTransform().GetTranslation().z > aSecond.GetTransform().GetTranslation().z;
	};
	// Larger z comes first in each list. std::sort is not stable, so props at equal depth end in
	// an unspecified order.
	std::sort(myBackgroundInstances.begin(), myBackgroundInstances.end(), FarFirst);
	std::sort(myForegroundInstances.begin(), myForegroundInstances.end(), FarFirst);

	// Opaque background props may be drawn in any order with depth writes; those
	// with a shader of their own blend in list order like the rest.
	const Norv::GraphicsEngine* someGraphics = Norv::GraphicsEngine::GetCurrent();
	// If there is no graphics engine or model drawer, the shader is null and every background
	// entry is marked not opaque.
	const Norv::ModelShader* someShader = someGraphics && someGraphics->GetModelDrawer() ? someGraphics->GetModelDrawer()->GetShader(0) : nullptr;
	Norv::TextureOpacityCache someOpacities;
	// Rebuilt entry for entry alongside myBackgroundInstances, so index i describes background
	// instance i.
	myIsOpaqueBackground.clear();
	for (const Norv::ModelInstance& someInstance : myBackgroundInstances)
		myIsOpaqueBackground.push_back(someShader && !someInstance.myShader && Norv::IsOpaque(someInstance, *someShader, someOpacities));
}

void GameState::ApplySystemKeys(const Norv::SceneObject& anObject, const std::vector<Norv::PropertyDefinition>& aProperties)
{
	const Keys& someKeys = GetKeys();
	// The boundary keys take this object's own x and y, whatever value the property holds.
	const Norv::Vector2<float> someMarker{ anObject.transform.translation.x, anObject.transform.translation.y };
	for (const Norv::PropertyDefinition& someProperty : aProperties)
	{
		// The ability keys change a flag only when the value is a bool. Keys from several system
		// objects overwrite each other in build order.
		const bool* someFlag = someProperty.value.TryGet<bool>();
		if (someProperty.name == someKeys.fogColor)
		{
			if (const Norv::Color* someColor = someProperty.value.TryGet<Norv::Color>())
				myFogColor = *someColor;
		}
		else if (someProperty.name == someKeys.boundaryTopRight)
			myCameraController.myBoundsMax = someMarker;
		else if (someProperty.name == someKeys.boundaryBottomLeft)
			myCameraController.myBoundsMin = someMarker;
		else if (someProperty.name == someKeys.dashUnlocked && someFlag)
			AbilityFlags[Ability::DASH] = *someFlag;
		else if (someProperty.name == someKeys.climbUnlocked && someFlag)
			AbilityFlags[Ability::CLIMB] = *someFlag;
		else if (someProperty.name == someKeys.slashUnlocked && someFlag)
			AbilityFlags[Ability::DASH_SLASH] = *someFlag;
	}
}
