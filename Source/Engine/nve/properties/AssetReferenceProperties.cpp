/*
 * Converts the asset-reference property values (models, sprites, animation clips and the empty
 * pose) between their handles and json. Each FromJson first resets the handle to a fresh default
 * and then writes through Write(), so keys missing from the file keep default values instead of
 * the previous ones. Each ToJson reads through Get() or -> and writes every field, using the
 * JsonPaths helpers to intern and print path texts. Texture lists are capped: meshes or slots
 * beyond the fixed sizes are dropped without an error.
 */
#include "properties/AssetReferenceProperties.h"

#include "properties/JsonPaths.h"
#include "properties/PlainPropertyTypes.h"

namespace Norv
{
	// ---------------------------------------------------------------- "Model"

	void PropertyValueOps<SceneModelHandle>::FromJson(SceneModelHandle& aValue, const nlohmann::json& aJson)
	{
		// Never merged with the previous value: absent keys keep the default.
		aValue.ResetToFreshDefault();
		// Fields are read in order, so a throw from a later read (a shader that is no string, say)
		// leaves the fields read before it written over the default.
		SceneModel& someModel = aValue.Write();
		someModel.myPath = ReadPathValue(aJson, "path");
		someModel.myVertexShader = ReadPathValue(aJson, "vertexShader");
		someModel.myPixelShader = ReadPathValue(aJson, "pixelShader");
		const auto someTextures = aJson.find("textures");
		if (someTextures == aJson.end())
			return;
		// The json's elements: an array's, an object's member values, null none, any
		// other value itself; so a number or boolean anywhere is the library's error 302.
		std::size_t someMesh = 0;
		for (const nlohmann::json& someEntry : *someTextures)
		{
			// Surplus meshes are ignored rather than rejected: with one more entry than
			// MAX_MESHES_PER_MODEL, the last entry is dropped.
			if (someMesh == MAX_MESHES_PER_MODEL)
				break;
			// Each entry fills the next mesh's row of slots; meshes the file does not reach keep
			// the default from the reset.
			StringId (&someSlots)[SCENE_TEXTURE_SLOTS] = someModel.myTextures[someMesh++];
			// A bare string is shorthand for a mesh with only slot 0 set; its other slots keep the
			// default.
			if (someEntry.is_string())
			{
				someSlots[0] = InternJsonText(someEntry);
				continue;
			}
			std::size_t someSlot = 0;
			// An array fills slots in order and an object gives its member values in key order;
			// paths past SCENE_TEXTURE_SLOTS are dropped.
			for (const nlohmann::json& somePath : someEntry)
			{
				if (someSlot == SCENE_TEXTURE_SLOTS)
					break;
				someSlots[someSlot++] = InternJsonText(somePath);
			}
		}
	}

	// Every mesh row and every slot is written, null ones as empty strings, so the output always
	// has the full fixed size even when the file held fewer.
	void PropertyValueOps<SceneModelHandle>::ToJson(const SceneModelHandle& aValue, nlohmann::json& aJson)
	{
		const SceneModel& someModel = aValue.Get();
		aJson["path"] = PathJson(someModel.myPath);
		aJson["vertexShader"] = PathJson(someModel.myVertexShader);
		aJson["pixelShader"] = PathJson(someModel.myPixelShader);
		nlohmann::json someMeshes = nlohmann::json::array();
		for (const auto& someSlots : someModel.myTextures)
		{
			nlohmann::json& someMesh = someMeshes.emplace_back(nlohmann::json::array());
			for (const StringId& somePath : someSlots)
				someMesh.push_back(PathJson(somePath));
		}
		aJson["textures"] = std::move(someMeshes);
	}

	// ---------------------------------------------------------------- "Sprite"

	void PropertyValueOps<SceneSpriteHandle>::FromJson(SceneSpriteHandle& aValue, const nlohmann::json& aJson)
	{
		aValue.ResetToFreshDefault();
		// Unlike the model reader, a sprite json that is no object is not an error: the sprite
		// stays the fresh default.
		if (!aJson.is_object())
			return;
		SceneSprite& someSprite = aValue.Write();
		// A lone "texturePath" sets slot 0; when "textures" is also present it is read afterwards
		// and writes slot 0 again.
		if (const auto somePath = aJson.find("texturePath"); somePath != aJson.end())
			someSprite.myTextures[0] = InternJsonText(*somePath);
		if (const auto someTextures = aJson.find("textures"); someTextures != aJson.end())
		{
			std::size_t someSlot = 0;
			for (const nlohmann::json& somePath : *someTextures)
			{
				if (someSlot == SCENE_TEXTURE_SLOTS)
					break;
				someSprite.myTextures[someSlot++] = InternJsonText(somePath);
			}
		}
		// The Vector2 reader needs an array of at least two numbers; if it throws, the textures
		// already read stay in place.
		if (const auto somePivot = aJson.find("pivot"); somePivot != aJson.end())
			PropertyValueOps<Vector2<float>>::FromJson(someSprite.myPivot, *somePivot);
		if (const auto someSize = aJson.find("size"); someSize != aJson.end())
			PropertyValueOps<Vector2<float>>::FromJson(someSprite.mySize, *someSize);
	}

	void PropertyValueOps<SceneSpriteHandle>::ToJson(const SceneSpriteHandle& aValue, nlohmann::json& aJson)
	{
		const SceneSprite& someSprite = aValue.Get();
		nlohmann::json someTextures = nlohmann::json::array();
		for (const StringId& somePath : someSprite.myTextures)
			someTextures.push_back(PathJson(somePath));
		aJson["textures"] = std::move(someTextures);
		// Only "textures" is written, never "texturePath", so a saved sprite is read back through
		// the list branch.
		PropertyValueOps<Vector2<float>>::ToJson(someSprite.myPivot, aJson["pivot"]);
		PropertyValueOps<Vector2<float>>::ToJson(someSprite.mySize, aJson["size"]);
	}

	// ---------------------------------------------------------------- "Animation Clip", "Pose"

	void PropertyValueOps<AnimationClipHandle>::FromJson(AnimationClipHandle& aValue, const nlohmann::json& aJson)
	{
		aValue.ResetToFreshDefault();
		// A clip json that is no object throws the library's error 306 from ReadPathValue, after
		// the reset has already happened.
		aValue.Write().myClipPath = ReadPathValue(aJson, "clip_path");
	}

	void PropertyValueOps<AnimationClipHandle>::ToJson(const AnimationClipHandle& aValue, nlohmann::json& aJson)
	{
		aJson["clip_path"] = PathJson(aValue->myClipPath);
	}

	void PropertyValueOps<PoseAndMotion>::ToJson(const PoseAndMotion&, nlohmann::json& aJson)
	{
		// Nothing of the value is saved: the output is always an empty object, whatever the pose
		// holds.
		aJson = nlohmann::json::object();
	}
}
