// Entity model and animation set-up: the "Model", "Sprite" and "Animation Clip"
// properties of scene objects turned into model instances during level building.
#include "world/GameState.h"
#include "world/animation/Animator.h"

#include "Math/Quaternion.h"
#include "graphics/TextureManager.h"
#include "model/ModelFactory.h"
#include "properties/AssetReferenceProperties.h"
#include "scene/ObjectDefinition.h"
#include "scene/SceneObject.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

namespace
{
	constexpr const char* SPRITE_QUAD_MODEL = "models/Placeholders/SM_Quad.fbx";
	// Used for both quarter turns in AddTileSprite, one around Y and one around X.
	constexpr float SPRITE_QUAD_TURN_DEGREES = 90.0f;
	// Above this magnitude of the pitch sine, asin is too close to ±1 for the other two angles to
	// be told apart, so GetEulerDegrees takes its gimbal branch.
	constexpr float GIMBAL_LIMIT = 0.9999f;
	constexpr float HALF_PI = 1.570796f;
	constexpr float RADIANS_TO_DEGREES = 57.295776f;

	// One "anim_" key: the clip property's name and the animator state it fills.
	struct AnimationKey
	{
		// Matched exactly against a property's name.
		const char* myKey;
		// The animator slot passed to AddState, stated per key rather than taken from the array
		// position; the mushroom table has no key for slot 1.
		int myIndex;
		// The state name the animator receives with the clip.
		const char* myState;
	};

	constexpr AnimationKey PLAYER_KEYS[] = {
		{ "anim_Idle", 0, "Idle" }, { "anim_Running", 1, "Running" }, { "anim_JumpFromIdle", 2, "Jump_Idle" }, { "anim_JumpFromRun", 3, "Jump_Run" },
		{ "anim_JumpFromIdle_InAir", 4, "Falling_Idle" }, { "anim_JumpFromRun_InAir", 5, "Falling_Run" }, { "anim_JumpFromIdle_Landing", 6, "Landing_Idle" },
		{ "anim_JumpFromRun_Landing", 7, "Landing_Run" }, { "anim_AttackFromIdle", 8, "Attacking_Idle" }, { "anim_AttackFromRun", 9, "Attacking_Run" },
		{ "anim_AttackUp", 10, "Attack Up" }, { "anim_AttackDown", 11, "Attack Down" }, { "anim_AttackDownAir", 12, "Attack Down In-air" },
		{ "anim_Damaged", 13, "Damaged" }, { "anim_Death", 14, "Death" }, { "anim_Dash", 15, "Dashing" }, { "anim_Climbing", 16, "Climbing" },
		{ "anim_Holding", 17, "Holding/ClimbingIdle" }, { "anim_Sliding", 18, "Sliding" },
	};
	constexpr AnimationKey PATROLLING_ENEMY_KEYS[] = {
		{ "anim_Idle", 0, "Idle" }, { "anim_Roll", 1, "Roll" }, { "anim_RollStunned", 2, "RollStunned" }, { "anim_RollStunnedBackUp", 3, "RollStunnedBackUp" },
		{ "anim_RollUp", 4, "RollUp" }, { "anim_Unroll", 5, "Unroll" }, { "anim_Walk", 6, "Walk" }, { "anim_WalkCharge", 7, "WalkCharge" },
		{ "anim_Damaged", 8, "Damaged" }, { "anim_Death", 9, "Death" },
	};
	constexpr AnimationKey FLYING_ENEMY_KEYS[] = {
		{ "anim_Flying", 0, "Flying" }, { "anim_Attack", 1, "Attack" }, { "anim_Damaged", 2, "Damaged" }, { "anim_Death", 3, "Death" },
		{ "anim_FlyingCharge", 4, "Flying Charge" }, { "anim_Charge", 5, "Charge" },
	};
	constexpr AnimationKey FLOWER_KEYS[] = {
		{ "anim_Sleeping", 0, "Sleeping" }, { "anim_Opening", 1, "Opening" }, { "anim_Open", 2, "Open" }, { "anim_ClosingStatic", 3, "Closing Static" },
		{ "anim_Closing", 4, "Closing" },
	};
	constexpr AnimationKey MUSHROOM_KEYS[] = { { "anim_Walk", 0, "Walking" }, { "anim_Damage", 2, "Damaged" }, { "anim_Death", 3, "Death" } };
	constexpr AnimationKey DESTRUCTIBLE_KEYS[] = { { "anim_Destroy", 0, "destroyed" } };

	struct AnimationTable
	{
		const char* myEntityType;
		std::span<const AnimationKey> myKeys;
	};

	// Keyed by the object's "entityId" text, compared exactly; a type not listed here gets no
	// animator states.
	constexpr AnimationTable ANIMATION_TABLES[] = {
		{ "Player", PLAYER_KEYS }, { "PatrollingEnemy", PATROLLING_ENEMY_KEYS }, { "FlyingEnemy", FLYING_ENEMY_KEYS },
		{ "FlowerPlatform", FLOWER_KEYS }, { "MushroomEnemy", MUSHROOM_KEYS }, { "Destructible", DESTRUCTIBLE_KEYS },
	};

	// Scans the tables in order and returns the first whose type text equals anEntityType. An
	// unknown type gives an empty span, which BindAnimationStates takes as nothing to bind.
	std::span<const AnimationKey> FindAnimationKeys(Norv::StringId anEntityType)
	{
		for (const AnimationTable& someTable : ANIMATION_TABLES)
			if (anEntityType.View() == someTable.myEntityType)
				return someTable.myKeys;
		return {};
	}

	// Null when the property's value is not a model handle, so every caller uses this both to
	// filter for "Model" properties and to read them.
	const Norv::SceneModel* GetModelValue(const Norv::PropertyDefinition& aProperty)
	{
		const Norv::SceneModelHandle* someHandle = aProperty.value.TryGet<Norv::SceneModelHandle>();
		return someHandle ? &someHandle->Get() : nullptr;
	}

	// Dereferences the factory's published instance without a check: the factory must exist before
	// any level is built.
	Norv::ModelFactory& Factory()
	{
		return *Norv::ModelFactory::GetInstance();
	}

	// A model already loaded, or a file the lookup finds: a level names one model for
	// thousands of tiles, so the file system is asked only until it is loaded.
	bool IsModelThere(Norv::StringId aPath)
	{
		// An empty StringId fails at once. For a level that names one model on many tiles, the
		// first tile may go to ResolveAssetPath; once the model is loaded, HasModel answers true
		// and the path is never resolved again.
		return aPath && (Factory().HasModel(aPath.c_str()) || !Norv::Settings::ResolveAssetPath(aPath.View()).empty());
	}

	// The texture of a path from a value. One that leads outside the data folders was
	// said with its file, object and key when the level was planned: it gets the
	// placeholder a missing one gets, and nothing says it again.
	Norv::Texture* FindValueTexture(Norv::TextureManager& aTextures, Norv::StringId aPath)
	{
		// A texture TryGetTexture already finds is returned as is. Only a miss makes the path's
		// unresolved reason choose between the refused placeholder and a normal GetTexture load.
		if (Norv::Texture* someTexture = aTextures.TryGetTexture(aPath.c_str(), Norv::TEXTURE_MODE_FORCE_SRGB))
			return someTexture;
		if (Norv::Settings::WhyUnresolved(aPath.View()) == Norv::Settings::LEADS_OUTSIDE)
			return aTextures.GetRefusedTexture(aPath.c_str(), Norv::TEXTURE_MODE_FORCE_SRGB);
		return aTextures.GetTexture(aPath.c_str(), Norv::TEXTURE_MODE_FORCE_SRGB);
	}

	// The value's texture paths override the instance's table, meshes 0 to 3 of the model.
	template <typename Instance>
	void ApplyTextures(Instance& anInstance, const Norv::PropertyDefinition& aProperty)
	{
		const Norv::SceneModel* someModel = GetModelValue(aProperty);
		Norv::TextureManager* someTextures = Norv::TextureManager::GetCurrent();
		// Nothing changes without a loaded model on the instance, a model value on the property,
		// or a current texture manager.
		if (!anInstance.GetModel() || !someModel || !someTextures)
			return;
		// Meshes past MAX_MESHES_PER_MODEL, or past the model's own count, keep their textures.
		const std::size_t someMeshes = std::min(Norv::MAX_MESHES_PER_MODEL, anInstance.GetModel()->GetMeshes().size());
		for (std::size_t someMesh = 0; someMesh < someMeshes; ++someMesh)
		{
			for (std::size_t someSlot = 0; someSlot < Norv::SCENE_TEXTURE_SLOTS; ++someSlot)
			{
				const Norv::StringId somePath = someModel->myTextures[someMesh][someSlot];
				// An empty slot keeps the texture the instance got from its model; only named
				// paths override.
				if (!somePath)
					continue;
				anInstance.GetTextures()[someMesh][someSlot] = FindValueTexture(*someTextures, somePath);
			}
		}
	}
}

bool GameState::CreateAnimatedModelInstance(const Norv::PropertyDefinition& aProperty)
{
	// A path that resolves nowhere was reported with its definition when the level was planned.
	const Norv::SceneModel* someModel = GetModelValue(aProperty);
	// The factory call can load the model. The result is true only when the animated instance it
	// returns carries a model.
	return someModel && IsModelThere(someModel->myPath) && Factory().GetAnimatedModelInstance(someModel->myPath.c_str()).GetModel() != nullptr;
}

void GameState::BindEntityAnimations(const EntitySetUp& aSetUp)
{
	// When several properties hold models, the last one wins.
	const Norv::SceneModel* someModel = nullptr;
	for (const Norv::PropertyDefinition& someProperty : aSetUp.myProperties)
		if (const Norv::SceneModel* someValue = GetModelValue(someProperty))
			someModel = someValue;
	if (!someModel || !someModel->myPath)
		return;

	Norv::AnimatedModelInstance someInstance = Factory().GetAnimatedModelInstance(someModel->myPath.c_str());
	someInstance.SetTransform(Norv::Matrix4x4::CreateTransform(aSetUp.myObject));
	// Textures come only from properties holding that very SceneModel; the test is pointer
	// equality, not an equal path.
	for (const Norv::PropertyDefinition& someProperty : aSetUp.myProperties)
		if (GetModelValue(someProperty) == someModel)
			ApplyAnimatedTextureProperty(someInstance, someProperty);
	someInstance.myShader = Factory().GetAnimatedModelShader(someModel->myPixelShader.c_str());
	// The clips are bound against this local instance's model before it is copied into the entity.
	BindAnimationStates(aSetUp, someInstance);
	aSetUp.myEntity.myAnimatedInstance = someInstance;
}

void GameState::AddEntityModels(const EntitySetUp& aSetUp)
{
	for (const Norv::PropertyDefinition& someProperty : aSetUp.myProperties)
	{
		const Norv::SceneModel* someModel = GetModelValue(someProperty);
		if (!someModel)
			continue;
		// A path that does not resolve ends the set-up: later models get no instance either.
		if (!IsModelThere(someModel->myPath))
			return;
		// A path that resolves but yields no model skips only this property; later ones are still
		// tried, unlike an unresolved path.
		if (!Factory().GetModel(someModel->myPath.c_str()))
			continue;
		// The reference into myModels is used only within this iteration, before the next
		// emplace_back can move the vector's elements.
		Norv::ModelInstance& someInstance = aSetUp.myEntity.myModels.emplace_back(Factory().GetModelInstance(someModel->myPath.c_str()));
		someInstance.SetTransform(Norv::Matrix4x4::CreateTransform(aSetUp.myObject));
		ApplyTextureProperty(someInstance, someProperty);
		// The instance keeps the shader GetModelInstance gave it unless the factory returns one
		// for the pixel shader name.
		if (std::shared_ptr<Norv::ModelShader> someShader = Factory().GetModelShader(someModel->myPixelShader.c_str()))
			someInstance.myShader = std::move(someShader);
	}
}

void GameState::AddTileModels(const Norv::PropertyDefinition& aProperty, Norv::ModelInstance& aTarget, const Norv::SceneObject& anObject)
{
	const Norv::SceneModel* someModel = GetModelValue(aProperty);
	// On any failure the target is left as it was, keeping whatever model it had.
	if (!someModel || !IsModelThere(someModel->myPath) || !Factory().GetModel(someModel->myPath.c_str()))
		return;
	// A fresh instance keeps the target's own flag and colour adjustment.
	const std::uint64_t someFlag = aTarget.myFlag;
	const Norv::Vector4<float> someAdjust = aTarget.myColorAdjust;
	// Assignment replaces everything on the target, including its transform and textures, so the
	// kept flag and colour adjustment are restored and the transform and textures set again
	// afterwards.
	aTarget = Factory().GetModelInstance(someModel->myPath.c_str());
	aTarget.myFlag = someFlag;
	aTarget.myColorAdjust = someAdjust;
	aTarget.SetTransform(Norv::Matrix4x4::CreateTransform(anObject));
	ApplyTextureProperty(aTarget, aProperty);
	if (std::shared_ptr<Norv::ModelShader> someShader = Factory().GetModelShader(someModel->myPixelShader.c_str()))
		aTarget.myShader = std::move(someShader);
}

void GameState::AddTileSprite(const Norv::PropertyDefinition& aProperty, Norv::ModelInstance& aTarget, const Norv::SceneObject& anObject)
{
	const Norv::SceneSpriteHandle* someSprite = aProperty.value.TryGet<Norv::SceneSpriteHandle>();
	// Without a sprite value, or when the placeholder quad does not load, the target stays as it
	// was.
	if (!someSprite || !Factory().GetModel(SPRITE_QUAD_MODEL))
		return;
	const std::uint64_t someFlag = aTarget.myFlag;
	const Norv::Vector4<float> someAdjust = aTarget.myColorAdjust;
	aTarget = Factory().GetModelInstance(SPRITE_QUAD_MODEL);
	aTarget.myFlag = someFlag;
	aTarget.myColorAdjust = someAdjust;
	// The quad stood up by two quarter turns before the object's own scale, rotation and translation.
	aTarget.SetTransform(Norv::Matrix4x4::CreateRotationAroundY(SPRITE_QUAD_TURN_DEGREES) * Norv::Matrix4x4::CreateRotationAroundX(SPRITE_QUAD_TURN_DEGREES)
		* Norv::Matrix4x4::CreateTransform(anObject));
	Norv::TextureManager* someTextures = Norv::TextureManager::GetCurrent();
	// The sprite's first texture goes into mesh 0's colour slot. Without a texture manager, or a
	// texture from it, the quad keeps its model's own texture.
	if (Norv::Texture* someTexture = someTextures ? FindValueTexture(*someTextures, someSprite->Get().myTextures[0]) : nullptr)
		aTarget.GetTextures()[0][Norv::MODEL_TEXTURE_COLOR] = someTexture;
}

void GameState::BindAnimationStates(const EntitySetUp& aSetUp, const Norv::AnimatedModelInstance& anInstance)
{
	// Each class's animator is its table's: an entity without one takes no state.
	Animator* someAnimator = aSetUp.myEntity.GetAnimator();
	const std::span<const AnimationKey> someKeys = FindAnimationKeys(aSetUp.myType);
	// Both an animator and a table are needed. For example, a "Player" object with an "anim_Dash"
	// property adds that clip as state "Dashing" in slot 15.
	if (!someAnimator || someKeys.empty())
		return;
	// States are added in the order the properties appear. Properties whose names are in no key of
	// the table are ignored.
	for (const Norv::PropertyDefinition& someProperty : aSetUp.myProperties)
	{
		for (const AnimationKey& someKey : someKeys)
		{
			if (someProperty.name.View() != someKey.myKey)
				continue;
			someAnimator->AddState(LoadAnimationClip(someProperty, anInstance), someKey.myIndex, someKey.myState);
			// Names within a table are distinct, so the first match ends the search for this
			// property.
			break;
		}
	}
}

Norv::AnimationPlayer GameState::LoadAnimationClip(const Norv::PropertyDefinition& aProperty, const Norv::AnimatedModelInstance& anInstance)
{
	const Norv::AnimationClipHandle* someClip = aProperty.value.TryGet<Norv::AnimationClipHandle>();
	// A property without a clip value still asks the factory, with an empty path, for a player
	// bound to the instance's model.
	return Factory().GetAnimationPlayer(someClip ? someClip->Get().myClipPath.c_str() : "", anInstance.GetModel());
}

void GameState::ApplyTextureProperty(Norv::ModelInstance& anInstance, const Norv::PropertyDefinition& aProperty)
{
	// Static and skinned instances share the same template; the two wrappers differ only in the
	// instance type.
	ApplyTextures(anInstance, aProperty);
}

void GameState::ApplyAnimatedTextureProperty(Norv::AnimatedModelInstance& anInstance, const Norv::PropertyDefinition& aProperty)
{
	ApplyTextures(anInstance, aProperty);
}

Norv::Vector3<float> GameState::GetEulerDegrees(const Norv::Matrix4x4& aMatrix)
{
	// The accessor is one-based, so rows 1 to 3 and columns 1 to 3 form the rotation part.
	// Normalising each row strips scale, so the quaternion sees a pure rotation.
	Norv::Vector3<float> someRows[3];
	for (int someRow = 0; someRow < 3; ++someRow)
		someRows[someRow] = Norv::Vector3<float>(aMatrix(someRow + 1, 1), aMatrix(someRow + 1, 2), aMatrix(someRow + 1, 3)).GetNormalized();
	const Norv::Quaternion someQ(someRows[0], someRows[1], someRows[2]);
	const float w = someQ.w, x = someQ.x, y = someQ.y, z = someQ.z;
	// s is the sine of the Y angle. For the identity matrix q is (1, 0, 0, 0), so s = 0, y = asin
	// 0 = 0, and x and z are atan2(0, 0.5) = 0, giving (0, 0, 0).
	const float s = -2.0f * (x * z - w * y);
	Norv::Vector3<float> someAngles;
	if (std::abs(s) <= GIMBAL_LIMIT)
	{
		someAngles.y = std::asin(s);
		someAngles.x = std::atan2(w * x + y * z, 0.5f - y * y - x * x);
		someAngles.z = std::atan2(y * x + w * z, 0.5f - y * y - z * z);
	}
	else
	{
		// Near ±90° about Y, the angle is set from s times a quarter turn, Z is fixed at 0 and X
		// takes the whole remaining rotation.
		someAngles.y = s * HALF_PI;
		someAngles.x = std::atan2(w * x - y * z, 0.5f - x * x - z * z);
		someAngles.z = 0.0f;
	}
	// Each angle is scaled from radians to degrees; for example, HALF_PI gives about 90.
	return someAngles * RADIANS_TO_DEGREES;
}
