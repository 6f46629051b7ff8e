// The object definitions (".nvo") of every entity, tile, prop and system object
// the levels use. The category marker comes first; per-instance properties are
// the ones a level may set on its own objects.
#include "AbilityPages.h"
#include "Characters.h"
#include "StaticModels.h"

#include <sstream>

namespace NorvArt
{
	namespace
	{
		// Every definition is written under this folder of the game output, as the subfolder plus
		// the name plus ".nvo".
		constexpr const char* DEFINITIONS_FOLDER = "definitions/";

		// One entry of a definition's "properties" array. json is already the value's JSON text
		// and is pasted in as it stands. perInstance defaults to true; markers, models and clips
		// pass false, so a level cannot override them.
		struct Property
		{
			std::string name, type, json;
			bool perInstance = true;
		};

		// Wraps the text in double quotes, exactly as given.
		std::string Quoted(const std::string& aText)
		{
			return "\"" + aText + "\"";
		}

		// Makes a whole number read as a float: 28 prints as "28" and becomes "28.0", -1 becomes
		// "-1.0", and 0.55 stays as it is. The stream's default six significant digits turn
		// 1234567 into "1.23457e+06", which keeps its 'e' and gets no suffix.
		std::string Number(double aValue)
		{
			std::ostringstream someText;
			someText << aValue;
			std::string someResult = someText.str();
			return someResult.find_first_of(".e") == std::string::npos ? someResult + ".0" : someResult;
		}

		// The category marker that the file header says comes first, never overridable per
		// instance.
		Property Marker(const std::string& aName, const std::string& aValue) { return { aName, "StringId", Quoted(aValue), false }; }
		Property ModelProperty(const std::string& aPath) { return { "Model", "Model", "{ \"path\": " + Quoted(aPath) + " }", false }; }
		Property Clip(const std::string& aKey, const std::string& aPath) { return { aKey, "Animation Clip", "{ \"clip_path\": " + Quoted(aPath) + " }", false }; }
		// Float, Bool, Int and Text keep perInstance at its default of true, so a level may set
		// these on its own objects.
		Property Float(const std::string& aName, double aValue) { return { aName, "Float", Number(aValue) }; }
		Property Bool(const std::string& aName, bool aValue) { return { aName, "Bool", aValue ? "true" : "false" }; }
		Property Int(const std::string& aName, int aValue) { return { aName, "Int", std::to_string(aValue) }; }
		Property Text(const std::string& aName, const std::string& aValue) { return { aName, "StringId", Quoted(aValue) }; }
		// A list value such as { 240, 260 }, written as "[240.0, 260.0]"; aType names the engine
		// type, for example "Float2", "Float3" or "Color".
		Property Vector(const std::string& aName, const std::string& aType, const std::vector<double>& aValues)
		{
			std::string someJson = "[";
			for (size_t i = 0; i < aValues.size(); ++i)
				someJson += (i ? ", " : "") + Number(aValues[i]);
			return { aName, aType, someJson + "]" };
		}

		// Lays the properties out one per line, with a comma after each but the last, under an
		// empty parent. An empty list still gives a valid document with an empty array.
		std::string Definition(const std::vector<Property>& aProperties)
		{
			std::string someText = "{\n  \"parent-object-definition\": \"\",\n  \"properties\": [\n";
			for (size_t i = 0; i < aProperties.size(); ++i)
			{
				const Property& p = aProperties[i];
				// is-dynamic is written false for every property; only is-per-instance varies.
				someText += "    { \"name\": " + Quoted(p.name) + ", \"is-dynamic\": false, \"is-per-instance\": " + (p.perInstance ? "true" : "false")
					+ ", \"type\": " + Quoted(p.type) + ", \"value\": " + p.json + " }" + (i + 1 < aProperties.size() ? ",\n" : "\n");
			}
			return someText + "  ]\n}\n";
		}

		// Colour adjustment every drawn object may take per instance.
		void AddColorAdjustment(std::vector<Property>& aProperties)
		{
			// Appended after all other properties, so these three always come last in a drawn
			// object's file.
			aProperties.push_back(Float("brightness", 1.0));
			aProperties.push_back(Float("saturation", 1.0));
			aProperties.push_back(Float("hue", 0.0));
		}

		// An animated entity: its skinned model and every clip its animator binds.
		std::vector<Property> Animated(const std::string& aEntityType, const std::string& aCharacter, const std::string& aClipsOf)
		{
			// The model and clip paths come from aCharacter, while aClipsOf picks which catalogue
			// entries to bind. This lets HedgehogBoss reuse the Hedgehog clip keys with its own
			// files. positionZ follows the clips.
			const Character& someCharacter = FindCharacter(aCharacter);
			std::vector<Property> someProperties{ Marker("entityId", aEntityType), ModelProperty(someCharacter.ModelPath()) };
			for (const ClipEntry& someClip : ClipCatalogue())
				if (someClip.character == aClipsOf)
					someProperties.push_back(Clip(someClip.key, someCharacter.ClipPath(someClip.clip)));
			someProperties.push_back(Float("positionZ", 0.0));
			return someProperties;
		}

		std::vector<Property> Static(const std::string& aEntityType, const std::string& aModel)
		{
			// An empty model name gives a definition with only its marker.
			std::vector<Property> someProperties{ Marker("entityId", aEntityType) };
			if (!aModel.empty())
				someProperties.push_back(ModelProperty(EntityModelPath(aModel)));
			return someProperties;
		}
	}

	void WriteDefinitions(const OutputFolders& aFolders)
	{
		// The properties are taken by value, so the colour adjustment is added to the copy and the
		// caller's vector is left as it was. aColor defaults to on.
		const auto Write = [&](const std::string& aFolder, const std::string& aName, std::vector<Property> aProperties, bool aColor = true) {
			if (aColor)
				AddColorAdjustment(aProperties);
			WriteOutputFile(aFolders.game, DEFINITIONS_FOLDER + aFolder + aName + ".nvo", Definition(aProperties));
		};

		// ---------------------------------------------------------------- entities
		Write("entities/", "Player", Animated("Player", "Player", "Player"));
		{
			std::vector<Property> someHedgehog = Animated("PatrollingEnemy", "Hedgehog", "Hedgehog");
			someHedgehog.push_back(Bool("isBoss", false));
			Write("entities/", "Hedgehog", someHedgehog);
			// Same entity type and clip set as Hedgehog; only isBoss and the larger collider tell
			// the boss apart.
			std::vector<Property> someBoss = Animated("PatrollingEnemy", "HedgehogBoss", "Hedgehog");
			someBoss.push_back(Bool("isBoss", true));
			someBoss.push_back(Vector("colliderSize", "Float2", { 240, 260 })); // feet on the collider's floor
			Write("entities/", "HedgehogBoss", someBoss);
		}
		Write("entities/", "Wasp", Animated("FlyingEnemy", "Wasp", "Wasp"));
		Write("entities/", "Mushroom", Animated("MushroomEnemy", "Mushroom", "Mushroom"));
		{
			std::vector<Property> someFlower = Animated("FlowerPlatform", "FlowerPlatform", "FlowerPlatform");
			someFlower.push_back(Vector("scale", "Float3", { 28, 28, 28 }));
			Write("entities/", "FlowerPlatform", someFlower);
		}
		Write("entities/", "Crate", Animated("Destructible", "Crate", "Crate"));
		Write("entities/", "Crystal", Animated("Destructible", "Crystal", "Crystal"));

		for (const char* someDoor : { "Door", "DoorStone" })
		{
			// Both door models share the "Door" entity type and differ only in model. Each
			// defaults to leading to the Hub, which a level may override per instance.
			std::vector<Property> someProperties = Static("Door", someDoor);
			// The door adds "scenes/" and ".nvs" to the name.
			someProperties.push_back(Text("targetScene", "Hub"));
			someProperties.push_back(Vector("colliderSize", "Float2", { 100, 200 }));
			Write("entities/", someDoor, someProperties);
		}
		{
			std::vector<Property> someLever = Static("Lever", "Lever");
			// The connection indices default to 0 and are per instance, so a level links each
			// lever and gate itself.
			someLever.push_back(Int("connectedDoor", 0));
			Write("entities/", "Lever", someLever);
			std::vector<Property> someGate = Static("Gate", "Gate");
			someGate.push_back(Int("connectedLever", 0));
			someGate.push_back(Bool("panOnOpen", false));
			someGate.push_back(Vector("colliderSize", "Float2", { 100, 300 }));
			Write("entities/", "Gate", someGate);
		}
		Write("entities/", "Spikes", Static("Spikes", "Spikes"));
		// Each pickup's name serves as its entity type, its model name and its file name.
		for (const std::string& somePickup : AbilityPickups())
			Write("entities/", somePickup, Static(somePickup, somePickup));
		Write("entities/", "Checkpoint", Static("Checkpoint", "Checkpoint"));
		// A showcase opens its page for its own pickup only.
		for (const AbilityPage& somePage : AbilityPages())
		{
			// The marker is "bookShowcase" for every page, and the model is named by the page's
			// Definition(). pickupType is the pickup's 1-based kind: the DashSlash page's
			// "DashSlashPickup" gives 4, and a name not in AbilityPickups would give 0.
			std::vector<Property> someShowcase = Static("bookShowcase", somePage.Definition());
			someShowcase.push_back(Int("pickupType", PickupKind(somePage.ability.pickup)));
			Write("entities/", somePage.Definition(), someShowcase);
		}
		// The butterfly has no model and passes false, so it gets no colour adjustment.
		Write("entities/", "Butterfly", { Marker("entityId", "Butterfly"), Vector("scale", "Float3", { 1, 1, 1 }) }, false);
		// The triggers keep the colliders their entities make.
		Write("entities/", "BossTrigger", { Marker("entityId", "BossTrigger") }, false);
		Write("entities/", "EndingTrigger", { Marker("entityId", "EndingTrigger") }, false);

		// ---------------------------------------------------------------- tiles and props
		for (const SetPiece& somePiece : SetPieces())
		{
			// A tile carries a tileId marker and a visible flag; a prop carries a prop marker and
			// frustum culling.
			std::vector<Property> someProperties;
			if (somePiece.isTile)
				someProperties = { Marker("tileId", somePiece.model.name), ModelProperty(somePiece.model.path), Bool("visible", true) };
			else
				someProperties = { Marker("prop", somePiece.model.name), ModelProperty(somePiece.model.path), Bool("useFrustumCulling", true) };
			if (somePiece.isDrawnWithHints)
				someProperties.push_back(Bool("drawnWithHints", true));
			// The last argument is !isTile, so tiles get no colour adjustment and props do; the
			// Prop_ copy below uses the default and takes it too.
			Write(somePiece.isTile ? "tiles/" : "props/", somePiece.model.name, someProperties, !somePiece.isTile);
			// Tiles are collision only and never drawn: each tile model is also a prop, which the
			// level sources lay over their tiles.
			if (somePiece.isTile)
				Write("props/", "Prop_" + somePiece.model.name, { Marker("prop", "Prop_" + somePiece.model.name), ModelProperty(somePiece.model.path), Bool("useFrustumCulling", true) });
		}
		// A solid tile that is not drawn: level edges and hidden walls.
		Write("tiles/", "Tile_Invisible", { Marker("tileId", "Tile_Invisible"), Bool("visible", false) }, false);

		// ---------------------------------------------------------------- system objects
		Write("system/", "LevelSettings",
			{ Marker("system", "LevelSettings"), Vector("fogColor", "Color", { 0.55, 0.62, 0.66, 1.0 }), Bool("dashUnlocked", false), Bool("climbUnlocked", false), Bool("slashUnlocked", false) }, false);
		// Each camera boundary marker also carries a Bool named after its corner; neither gets
		// colour adjustment.
		Write("system/", "CameraBoundaryTopRight", { Marker("system", "CameraBoundaryTopRight"), Bool("cameraBoundaryTopRight", true) }, false);
		Write("system/", "CameraBoundaryBottomLeft", { Marker("system", "CameraBoundaryBottomLeft"), Bool("cameraBoundaryBottomLeft", true) }, false);
	}
}
