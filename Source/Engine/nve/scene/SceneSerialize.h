#pragma once
// Loads the objects of one scene from the json files beside its ".nvs" name,
// relative to the game assets folder. Two forms, tried in this order:
// A: <scene>.leveldata_new/leveldata.json, one document holding every object;
// B: <scene>.leveldata/, one file per object named by the object's GUID, with no
//    extension.
#include "scene/Scene.h"

#include <cstdint>

namespace Norv::SceneSerialize
{
	// What a scene may hold. The largest shipped scene has about 11,000 objects in
	// 2 MB; a level of 100,000 more tiles (17 MB), or twice that scene written a file
	// per object and pretty-printed (13 MB), still plays. Past these a scene would
	// take too long to build and too much memory to hold.
	constexpr std::uintmax_t MAX_SCENE_BYTES = 32 * 1024 * 1024;
	constexpr std::uintmax_t MAX_SCENE_OBJECTS = 200000;

	// Clears aScene and fills it. A scene with neither folder is empty and loads.
	// An object with a value of the wrong form is skipped with one line naming the
	// scene, the object and the key; the other objects load. A file that cannot be
	// read or is not json is reported with its path (in form B the other objects
	// still load); the result is then false, and the scene keeps what could be read.
	// A scene past MAX_SCENE_BYTES or MAX_SCENE_OBJECTS is refused whole, with one
	// line naming the file and the limit; the result is false. The bytes are
	// measured before anything is read; the objects of a one-document scene are
	// counted once it is parsed, the files of a file-per-object scene before any
	// is read.
	// Of a scene whose name leads outside the asset folders nothing is read: it
	// loads empty, as one that is not there. In form B an object file that is not
	// a plain file (links followed) is skipped with one line.
	bool LoadScene(const char* aScenePath, Scene& aScene);

	// True when the scene's name, as spelled, leads outside the asset folders (by
	// "..", an absolute path, a drive or a network name); links the folders hold
	// are followed. The caller that knows where the name came from says so.
	bool LeadsOutsideAssetFolders(const char* aScenePath);
}
