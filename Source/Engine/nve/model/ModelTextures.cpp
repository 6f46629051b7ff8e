/*
 * Finds the four textures of each mesh of a model by file name. In LOOKUPS each kind has up to two
 * suffixes, a default file and an sRGB mode. Candidates builds the names to try from the mesh's
 * material name and the model's own name. LoadKind takes the first one the texture manager can
 * load and falls back to the default, and LoadModelTextures fills the model's table this way.
 * SayUnusableTextures walks the same candidates on disk and warns, through SayOnce, about textures
 * that exist but are no plain file, or about a colour texture found nowhere.
 */
#include "model/ModelTextures.h"

#include "graphics/TextureManager.h"
#include "model/Model.h"
#include "model/ModelFactory.h"

#include "files/FilePath.h"
#include "loaders/JsonWords.h"

#include <string>
#include <vector>

namespace Norv
{
	namespace
	{
		// Rows are indexed by the MODEL_TEXTURE_* kind, so their order must match those constants.
		// Colour alone accepts a second suffix and is read as sRGB; the other kinds ignore sRGB.
		constexpr ModelTextureLookup LOOKUPS[MODEL_TEXTURE_KIND_COUNT] = {
			{ { "_C.dds", "_D.dds" }, "Textures/T_Default_c.dds", TEXTURE_MODE_FORCE_SRGB },
			{ { "_N.dds", nullptr }, "Textures/T_Default_n.dds", TEXTURE_MODE_IGNORE_SRGB },
			{ { "_M.dds", nullptr }, "Textures/T_Default_m.dds", TEXTURE_MODE_IGNORE_SRGB },
			{ { "_FX.dds", nullptr }, "Textures/T_Default_fx.dds", TEXTURE_MODE_IGNORE_SRGB },
		};

		// The files the lookup of aKind tries before its default: mesh base with each
		// suffix, then model base with each suffix.
		std::vector<std::string> Candidates(std::uint32_t aKind, const std::string& aModelBase, const std::string& aMeshBase)
		{
			std::vector<std::string> someFiles;
			// Example: model "Art/Tree.fbx" with material "Bark" tries "Art/Bark_C.dds",
			// "Art/Bark_D.dds", "Art/Tree_C.dds" and "Art/Tree_D.dds" for colour, but only
			// "Art/Bark_N.dds" and then "Art/Tree_N.dds" for normals.
			for (const std::string* someBase : { &aMeshBase, &aModelBase })
				for (const char* someSuffix : LOOKUPS[aKind].myMeshSuffixes)
					if (someSuffix)
						someFiles.push_back(*someBase + someSuffix);
			return someFiles;
		}

		// The first candidate the manager can load, else the default.
		Texture* LoadKind(std::uint32_t aKind, const std::string& aModelBase, const std::string& aMeshBase)
		{
			TextureManager* someManager = TextureManager::GetCurrent();
			// With no texture manager even the default cannot be had, so the slot gets null.
			if (!someManager)
				return nullptr;
			const ModelTextureLookup& someLookup = LOOKUPS[aKind];
			for (const std::string& someFile : Candidates(aKind, aModelBase, aMeshBase))
				if (Texture* someTexture = someManager->TryGetTexture(someFile.c_str(), someLookup.mySrgbMode))
					return someTexture;
			return someManager->GetTexture(someLookup.myDefault, someLookup.mySrgbMode, false);
		}

		// aPath up to and including its last separator; "" when it has none.
		std::string Directory(const std::string& aPath)
		{
			const std::size_t someSlash = aPath.find_last_of("/\\");
			// Example: "Art/Tree.fbx" gives "Art/", and a bare "Tree.fbx" gives "".
			return someSlash == std::string::npos ? std::string() : aPath.substr(0, someSlash + 1);
		}
	}

	const ModelTextureLookup& GetModelTextureLookup(std::uint32_t aKind)
	{
		// aKind must be below MODEL_TEXTURE_KIND_COUNT; nothing checks it here.
		return LOOKUPS[aKind];
	}

	Texture* GetDefaultModelTexture(std::uint32_t aKind)
	{
		TextureManager* someManager = TextureManager::GetCurrent();
		const ModelTextureLookup& someLookup = LOOKUPS[aKind];
		return someManager ? someManager->GetTexture(someLookup.myDefault, someLookup.mySrgbMode, false) : nullptr;
	}

	Texture* ModelFactory::LoadColorTexture(const std::string& aModelBase, const std::string& aMeshBase)
	{
		return LoadKind(MODEL_TEXTURE_COLOR, aModelBase, aMeshBase);
	}

	Texture* ModelFactory::LoadNormalTexture(const std::string& aModelBase, const std::string& aMeshBase)
	{
		return LoadKind(MODEL_TEXTURE_NORMAL, aModelBase, aMeshBase);
	}

	Texture* ModelFactory::LoadMaterialTexture(const std::string& aModelBase, const std::string& aMeshBase)
	{
		return LoadKind(MODEL_TEXTURE_MATERIAL, aModelBase, aMeshBase);
	}

	Texture* ModelFactory::LoadEffectsTexture(const std::string& aModelBase, const std::string& aMeshBase)
	{
		return LoadKind(MODEL_TEXTURE_EFFECTS, aModelBase, aMeshBase);
	}

	std::string ModelFactory::GetModelBase(const std::string& aPath)
	{
		// Only the file's own extension goes: a dot in a folder name stays.
		const std::size_t someSlash = aPath.find_last_of("/\\");
		// Example: "Art/v1.2/Tree.fbx" gives "Art/v1.2/Tree"; the cut falls at the file name's
		// first dot, so "Tree.lod.fbx" gives "Tree".
		const std::size_t someFileStart = someSlash == std::string::npos ? 0 : someSlash + 1;
		const std::size_t someDot = aPath.find('.', someFileStart);
		return someDot == std::string::npos ? aPath : aPath.substr(0, someDot);
	}

	void ModelFactory::LoadModelTextures(const std::string& aPath, Model& aModel)
	{
		const std::string someModelBase = GetModelBase(aPath);
		const std::string someDirectory = Directory(aPath);
		ModelTextureTable& someTable = aModel.GetTextures();
		const std::vector<MeshData>& someMeshes = aModel.GetMeshes();
		// The same mesh cap that BuildModel enforces before a model is made.
		for (std::size_t i = 0; i < someMeshes.size() && i < MAX_MESHES_PER_MODEL; ++i)
		{
			// A mesh without material has the directory alone as its base, so its own candidates
			// are names like "Art/_C.dds", tried before the model's.
			const std::string someMeshBase = someDirectory + someMeshes[i].myMaterialName;
			someTable[i][MODEL_TEXTURE_COLOR] = LoadColorTexture(someModelBase, someMeshBase);
			someTable[i][MODEL_TEXTURE_NORMAL] = LoadNormalTexture(someModelBase, someMeshBase);
			someTable[i][MODEL_TEXTURE_MATERIAL] = LoadMaterialTexture(someModelBase, someMeshBase);
			someTable[i][MODEL_TEXTURE_EFFECTS] = LoadEffectsTexture(someModelBase, someMeshBase);
		}
	}

	void ModelFactory::SayUnusableTextures(const Model& aModel)
	{
		const std::string& somePath = aModel.GetPath();
		const std::string someModelBase = GetModelBase(somePath);
		const std::vector<MeshData>& someMeshes = aModel.GetMeshes();
		for (std::size_t i = 0; i < someMeshes.size() && i < MAX_MESHES_PER_MODEL; ++i)
		{
			// A mesh without material names no texture of its own.
			if (someMeshes[i].myMaterialName.empty())
				continue;
			const std::string someMeshBase = Directory(somePath) + someMeshes[i].myMaterialName;
			for (std::uint32_t someKind = 0; someKind < MODEL_TEXTURE_KIND_COUNT; ++someKind)
			{
				const std::vector<std::string> someFiles = Candidates(someKind, someModelBase, someMeshBase);
				bool someIsThere = false;
				for (const std::string& someFile : someFiles)
				{
					// A plain file is used (one that cannot be read is said by the texture loader).
					if (Platform::IsPlainFile(someFile))
					{
						someIsThere = true;
						break;
					}
					// Anything else found under the name is reported and the search goes on, so
					// several entries can be reported for one kind; a colour found this way is not
					// also reported as missing.
					if (Platform::FileExists(someFile))
					{
						someIsThere = true;
						SayUnusableTexture(somePath, someFile);
					}
				}
				// Only the colour is expected of every material: the other kinds have defaults that fit any.
				if (!someIsThere && someKind == MODEL_TEXTURE_COLOR)
					SayUnusableTexture(somePath, someFiles.front());
			}
		}
	}

	void ModelFactory::SayUnusableTexture(const std::string& aModelPath, const std::string& aTexturePath)
	{
		// Sent through SayOnce, so a given model and texture pair is reported once per factory,
		// even after the model reloads.
		SayOnce("The model " + impl::QuotePath(aModelPath) + " names the texture " + impl::QuotePath(aTexturePath) + ", but "
			+ Platform::WhyUnreadable(aTexturePath) + ": the model is drawn without it\n");
	}
}
