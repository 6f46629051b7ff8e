/*
 * Loads a scene's objects from one of two json layouts beside its name, chosen by which folder
 * exists, and reports problems to standard error rather than failing the whole load where it can.
 * LoadScene resolves every path first and refuses names that lead outside the asset folders. It
 * then prefers the single leveldata.json document (form A) and otherwise reads the per-object
 * files of form B. Both forms build each json object through BuildObject, drop objects whose
 * transform is not finite, and add the rest under a GUID string: "uuid" in form A, the file name
 * in form B. Size limits are checked before objects are built.
 */
#include "scene/SceneSerialize.h"

#include "files/FilePath.h"
#include "loaders/JsonWords.h"
#include "scene/JsonFiles.h"
#include "settings/settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <system_error>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace Norv::SceneSerialize
{
	namespace
	{
		constexpr const char* FORM_A_EXTENSION = ".leveldata_new";
		constexpr const char* FORM_A_FILE = "leveldata.json";
		constexpr const char* FORM_B_EXTENSION = ".leveldata";
		// A "transform" matrix is read as 16 floats in stored order.
		constexpr std::size_t MATRIX_ELEMENTS = 16;
		// Only form B may give the transform as a matrix.
		enum class SceneForm { A, B };

		// The paths a scene name is read from, each matched ignoring case.
		struct SceneFiles
		{
			fs::path myFull; // the ".nvs" name in the game assets folder
			fs::path myFolderA;
			fs::path myFileA;
			fs::path myFolderB;
		};

		// For example, "Levels/One.nvs" gives "Levels/One.leveldata_new", the "leveldata.json"
		// inside that resolved folder, and "Levels/One.leveldata", all under the game assets
		// folder.
		SceneFiles FindSceneFiles(const char* aScenePath)
		{
			const fs::path someFull = Settings::GetGameAssetsPath() / Platform::NormaliseFilePath(aScenePath);
			const fs::path someFolderA = Platform::ResolveFilePath(fs::path(someFull).replace_extension(FORM_A_EXTENSION));
			return { someFull, someFolderA, Platform::ResolveFilePath(someFolderA / FORM_A_FILE),
				Platform::ResolveFilePath(fs::path(someFull).replace_extension(FORM_B_EXTENSION)) };
		}

		bool LeadsOutside(const char* aScenePath, const SceneFiles& aFiles)
		{
			// A drive or network spelling is refused before anything else. Otherwise all four
			// resolved paths must lie inside the asset folders.
			return Platform::IsDriveOrNetworkName(aScenePath) || !Settings::IsInsideAssetFolders(aFiles.myFull) || !Settings::IsInsideAssetFolders(aFiles.myFolderA)
				|| !Settings::IsInsideAssetFolders(aFiles.myFileA) || !Settings::IsInsideAssetFolders(aFiles.myFolderB);
		}

		// Where the objects of a scene come from, for the messages.
		struct SceneFile
		{
			const char* myScenePath;
			fs::path myFile;
		};

		// A value of the wrong form in an object: the object is skipped, the others load.
		void ReportSkipped(const SceneFile& aSource, const std::string& anObject, const impl::ValueError& anError)
		{
			std::cerr << "Scene " << impl::QuoteText(aSource.myScenePath) << " (" << impl::QuotePath(aSource.myFile.string()) << "): " << anObject << " is skipped: " << anError.what() << '\n';
		}

		// True, with one line naming the file and the limit, when aCount passes aLimit.
		bool IsTooLarge(const SceneFile& aSource, std::uintmax_t aCount, std::uintmax_t aLimit, const char* aUnit)
		{
			// Exactly the limit passes: 200000 objects load, and 200001 do not.
			if (aCount <= aLimit)
				return false;
			std::cerr << "Could not load the scene " << impl::QuoteText(aSource.myScenePath) << ": " << impl::QuotePath(aSource.myFile.string()) << " holds " << aCount << ' ' << aUnit
				<< ", more than the " << aLimit << " a scene may hold\n";
			return true;
		}

		// The object by its name when it has a readable one, else by anUnnamed.
		std::string ObjectLabel(const nlohmann::json& aJson, const std::string& anUnnamed)
		{
			// An item that is not an object, or a name that is not a string, falls back to
			// anUnnamed, so building the label never throws.
			const nlohmann::json* someName = aJson.is_object() ? impl::FindMember(aJson, "name") : nullptr;
			return someName && someName->is_string() ? "object " + impl::QuoteText(someName->get_ref<const std::string&>()) : anUnnamed;
		}

		Vector3<float> ReadVector3(const nlohmann::json& anObject, const char* aKey)
		{
			std::array<float, 3> someValues{};
			impl::ReadNumbers(anObject, aKey, someValues);
			return { someValues[0], someValues[1], someValues[2] };
		}

		Matrix4x4 ReadMatrix(const nlohmann::json& anObject)
		{
			std::array<float, MATRIX_ELEMENTS> someValues{};
			impl::ReadNumbers(anObject, "transform", someValues);
			Matrix4x4 someMatrix;
			// Element i of the json list goes to element i of the matrix, with no reordering.
			for (unsigned someIndex = 0; someIndex < MATRIX_ELEMENTS; ++someIndex)
				someMatrix[someIndex] = someValues[someIndex];
			return someMatrix;
		}

		// An override keeps only its name, type and value. Entries whose type reads as null are
		// dropped.
		void ReadProperties(const nlohmann::json& anObject, SceneObject& aObject, const fs::path& aFile)
		{
			const std::vector<const nlohmann::json*> someEntries = impl::ReadEntries(anObject, "properties");
			for (std::size_t someIndex = 0; someIndex < someEntries.size(); ++someIndex)
			{
				const nlohmann::json& someEntry = *someEntries[someIndex];
				const std::string someOwner = impl::RequireEntry(someEntry, someIndex + 1);
				const StringId someName = impl::RequireName(someEntry, "name", someOwner);
				const PropertyTypeBase* someType = impl::ReadPropertyType(someEntry, someOwner, aFile);
				if (!someType)
					continue;
				aObject.properties.push_back({ someName, someType, impl::ReadPropertyValue(someEntry, someOwner, *someType) });
			}
		}

		// Throws a ValueError for a value of the wrong form.
		SceneObject BuildObject(const nlohmann::json& aJson, SceneForm aForm, const fs::path& aFile)
		{
			// The ValueError thrown here is caught by the loader of each form, which skips only
			// this object.
			impl::RequireObject(aJson, "it", "an object of keys");
			SceneObject someObject;
			// A missing name reads as "unknown".
			someObject.SetName(impl::ReadText(aJson, "name", "unknown").c_str());
			someObject.SetPath(nullptr, impl::ReadName(aJson, "path"));
			// In form B a matrix sets the whole transform first. Any translation, rotation or
			// scale given beside it then replaces that part.
			if (aForm == SceneForm::B && aJson.contains("transform"))
				someObject.SetTransformFromMatrix(ReadMatrix(aJson));
			if (aJson.contains("translation"))
				someObject.transform.translation = ReadVector3(aJson, "translation");
			if (aJson.contains("rotation"))
				someObject.transform.rotation = ReadVector3(aJson, "rotation");
			if (aJson.contains("scale"))
				someObject.transform.scale = ReadVector3(aJson, "scale");
			someObject.definition = impl::ReadName(aJson, "object-definition");
			ReadProperties(aJson, someObject, aFile);
			return someObject;
		}

		bool IsFinite(const Vector3<float>& aVector)
		{
			return std::isfinite(aVector.x) && std::isfinite(aVector.y) && std::isfinite(aVector.z);
		}

		// A number past a float's range reads as infinite: such an object has no place.
		bool IsRefused(const SceneObject& aObject, const fs::path& aFile)
		{
			const SceneTransform& someTransform = aObject.transform;
			// NaN is not finite either, so it is refused the same way.
			if (IsFinite(someTransform.translation) && IsFinite(someTransform.rotation) && IsFinite(someTransform.scale))
				return false;
			std::cerr << impl::QuotePath(aFile.string()) << ": object " << impl::QuoteText(aObject.name) << " has a transform that is not finite and is skipped\n";
			return true;
		}

		bool LoadFormA(const SceneFile& aSource, const nlohmann::json& aDocument, Scene& aScene)
		{
			// null is accepted: it has size 0 and iterates nothing, so an empty document loads as
			// an empty scene.
			if (!aDocument.is_array() && !aDocument.is_object() && !aDocument.is_null())
			{
				std::cerr << "Could not read " << impl::QuotePath(aSource.myFile.string()) << ": it must hold a list of objects\n";
				return false;
			}
			// For a top-level object, size is its member count, so the limit applies to both
			// layouts.
			if (IsTooLarge(aSource, aDocument.size(), MAX_SCENE_OBJECTS, "objects"))
				return false;
			// A top-level object's member values in key order, or an array's elements.
			std::size_t somePlace = 0;
			for (const nlohmann::json& someItem : aDocument)
			{
				// The count rises before the try, so a skipped item still takes its number: the
				// third item is "object number 3".
				++somePlace;
				SceneObject someObject;
				std::string someGuid;
				try
				{
					someObject = BuildObject(someItem, SceneForm::A, aSource.myFile);
					// A missing uuid reads as empty. The object is built first, so a badly formed
					// object is skipped before its uuid is looked at.
					someGuid = impl::ReadText(someItem, "uuid", std::string());
				}
				catch (const impl::ValueError& anError)
				{
					ReportSkipped(aSource, ObjectLabel(someItem, "object number " + std::to_string(somePlace)), anError);
					continue;
				}
				if (IsRefused(someObject, aSource.myFile))
					continue;
				// Per the message below, every object without a readable uuid shares id 0, so a
				// later one overwrites an earlier one.
				if (aScene.AddObject(someGuid.c_str(), someObject).first == 0)
				{
					std::cerr << impl::QuotePath(aSource.myFile.string()) << ": object " << impl::QuoteText(someObject.name)
						<< " has no readable \"uuid\" and is stored under id 0, replacing any earlier one\n";
				}
			}
			return true;
		}

		// Dot-files (".gitkeep") and names with an extension are not objects.
		bool IsObjectFileName(const fs::path& aFileName)
		{
			const std::string someName = aFileName.string();
			// has_extension is false for ".gitkeep", whose whole name is its stem, hence the
			// separate leading-dot check.
			return !someName.empty() && someName.front() != '.' && !aFileName.has_extension();
		}

		// Why an object file of form B is not read, or empty when it is; a folder is no
		// object file. A link is followed: the scene's folder, inside the asset folders, holds it.
		std::string_view WhyNotRead(const fs::directory_entry& anEntry)
		{
			// Both tests follow links and throw filesystem_error on failure, which LoadScene
			// catches.
			if (anEntry.is_directory())
				return "is a folder";
			return anEntry.is_regular_file() ? "" : "is not a plain file";
		}

		// Object files in sorted name order: the directory's own order is the file system's.
		bool LoadFormB(const char* aScenePath, const fs::path& aFolder, Scene& aScene)
		{
			std::vector<fs::path> someFiles;
			std::uintmax_t someBytes = 0;
			// The iterator throws filesystem_error when the folder cannot be opened, and LoadScene
			// catches it.
			for (const fs::directory_entry& someEntry : fs::directory_iterator(aFolder))
			{
				if (!IsObjectFileName(someEntry.path().filename()))
					continue;
				if (const std::string_view someWhy = WhyNotRead(someEntry); someWhy.empty())
				{
					someFiles.push_back(someEntry.path());
					// The byte sum covers only the files that will be read, with links followed.
					someBytes += someEntry.file_size();
				}
				else if (!someEntry.is_directory())
					std::cerr << "Scene " << impl::QuoteText(aScenePath) << ": " << impl::QuotePath(someEntry.path().string()) << " " << someWhy << " and is skipped\n";
			}
			// The count is checked before the bytes, so a folder over both limits reports only the
			// count.
			if (IsTooLarge({ aScenePath, aFolder }, someFiles.size(), MAX_SCENE_OBJECTS, "object files")
				|| IsTooLarge({ aScenePath, aFolder }, someBytes, MAX_SCENE_BYTES, "bytes of object files"))
				return false;
			// Sorting fixes the load order across file systems. Paths compare element by element.
			std::sort(someFiles.begin(), someFiles.end());

			bool someAllRead = true;
			for (const fs::path& someFile : someFiles)
			{
				// &= keeps going after a failed file, so every readable object still loads while
				// the result turns false.
				someAllRead &= impl::ReadJsonFile(someFile, [&](const nlohmann::json& aDocument) {
					try
					{
						// The lambda returns true even for a skipped object, so only a file the
						// reader cannot use makes the result false. The file name is the object's
						// GUID.
						if (const SceneObject someObject = BuildObject(aDocument, SceneForm::B, someFile); !IsRefused(someObject, someFile))
							aScene.AddObject(someFile.filename().string().c_str(), someObject);
					}
					catch (const impl::ValueError& anError)
					{
						ReportSkipped({ aScenePath, someFile }, ObjectLabel(aDocument, "its object"), anError);
					}
					return true;
				});
			}
			return someAllRead;
		}
	}

	bool LoadScene(const char* aScenePath, Scene& aScene)
	{
		const SceneFiles someFiles = FindSceneFiles(aScenePath);
		// Path and name are set before Clear and before the outside check, so a refused scene
		// still carries its name but no objects.
		aScene.SetPath(aScenePath);
		aScene.SetName(someFiles.myFull.stem().string().c_str());
		aScene.Clear();
		try
		{
			// A name leading outside loads as an empty scene with success, like a scene that is
			// not there.
			if (LeadsOutside(aScenePath, someFiles))
				return true;
			// Form A wins when its folder and file both exist, and form B is then not looked at.
			if (fs::is_directory(someFiles.myFolderA) && fs::exists(someFiles.myFileA))
			{
				const SceneFile someSource{ aScenePath, someFiles.myFileA };
				// Whatever has no size (no plain file) is for the reader to report.
				std::error_code someError;
				const std::uintmax_t someBytes = fs::file_size(someFiles.myFileA, someError);
				// A size error skips the check rather than failing, leaving ReadJsonFile to report
				// the file.
				if (!someError && IsTooLarge(someSource, someBytes, MAX_SCENE_BYTES, "bytes"))
					return false;
				return impl::ReadJsonFile(someFiles.myFileA, [&](const nlohmann::json& aDocument) { return LoadFormA(someSource, aDocument, aScene); });
			}
			// With neither form present, the scene is empty and the result is true.
			if (!fs::exists(someFiles.myFolderB))
				return true;
			return LoadFormB(aScenePath, someFiles.myFolderB, aScene);
		}
		catch (const fs::filesystem_error& aError)
		{
			// Any filesystem_error from the checks or from form B's directory walk ends here.
			// Objects added before it stay in the scene.
			std::cerr << "Could not load the scene " << impl::QuoteText(aScenePath) << ": " << impl::QuotePath(aError.path1().string()) << " cannot be read (" << aError.code().message() << ")\n";
			return false;
		}
	}

	bool LeadsOutsideAssetFolders(const char* aScenePath)
	{
		// This is the same test LoadScene makes, with the same resolved paths.
		return LeadsOutside(aScenePath, FindSceneFiles(aScenePath));
	}
}
