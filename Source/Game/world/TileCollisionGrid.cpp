/*
 * Keeps solid tiles sparsely in 16 x 16 chunks keyed by chunk coordinates; SetTile creates chunks
 * and nothing but Build's clear removes them. Build records the entity list and play state and
 * seeds solid cells from the level's tiles, and the entity list is read again on every overlap
 * query. MoveAndCollide grows each nearby solid tile by the box's size, resolves the moved centre
 * as a point with PointContact, and keeps per axis the contact nearest the start. OverlapsSolid
 * runs the same point test in tile units. GetDebugLines walks the chunks to build outlines, which
 * DebugDraw hands to the engine's line drawer in batches.
 */
#include "world/TileCollisionGrid.h"
#include "world/GameState.h"

#include "drawers/LineDrawer.h"
#include "engine/Engine.h"
#include "graphics/GraphicsEngine.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
	// One slot per tile of the search square, 25 for a radius of 2, so MoveAndCollide's contact
	// arrays can hold a contact from every tile it tests.
	constexpr int NEIGHBOURHOOD = (2 * TileCollisionGrid::SEARCH_RADIUS + 1) * (2 * TileCollisionGrid::SEARCH_RADIUS + 1);
	// The reciprocal of TILE_SIZE: world units become tile units, in which tile i is centred at i
	// and is 1 wide.
	constexpr float TILE_UNITS_PER_WORLD_UNIT = 0.01f;
	constexpr Norv::Vector4<float> TILE_OUTLINE_COLOR{ 1.0f, 1.0f, 1.0f, 1.0f };
	constexpr Norv::Vector4<float> CHUNK_OUTLINE_COLOR{ 0.0f, 0.0f, 1.0f, 1.0f };
	constexpr float TILE_INDEX_LIMIT = 268435456.0f; // 2^28 tiles: searches around it never overflow an int

	// A whole number of tiles as an index; infinities clamp to the limit, and NaN, which
	// is nowhere, goes to the far end rather than among the level's tiles.
	int ToTileIndex(float aWholeTiles)
	{
		// For example, 3.0 gives 3, and positive infinity gives 268435456.
		return static_cast<int>(std::clamp(std::isnan(aWholeTiles) ? -TILE_INDEX_LIMIT : aWholeTiles, -TILE_INDEX_LIMIT, TILE_INDEX_LIMIT));
	}

	// A shift by 4 divides by CHUNK_SIZE 16, so tile 17 is in chunk 1 and tile -17 is in chunk -2.
	TileCollisionGrid::ChunkKey ChunkOf(int aTileX, int aTileY)
	{
		// Arithmetic shifts floor toward minus infinity: tile -1 is in chunk -1.
		return { aTileX >> 4, aTileY >> 4 };
	}

	int CellOf(int aTileX, int aTileY)
	{
		// Masking with 15 gives the position inside the floored chunk, also for negative tiles:
		// tile (-1, 2) is local (15, 2), which is cell 15 * 16 + 2 = 242.
		return (aTileX & (TileCollisionGrid::CHUNK_SIZE - 1)) * TileCollisionGrid::CHUNK_SIZE + (aTileY & (TileCollisionGrid::CHUNK_SIZE - 1));
	}

	// Boxes without area (a dead entity's zeroed collider) overlap nothing.
	bool HasArea(const TileBox& aBox)
	{
		return aBox.w > 0.0f && aBox.h > 0.0f;
	}

	// The overlap must be strictly positive on both axes. Two 100-wide boxes whose centres are 100
	// apart give 50 + 50 - 100 = 0, so boxes that only touch do not overlap.
	bool Overlaps(const TileBox& aFirst, const TileBox& aSecond)
	{
		return HasArea(aFirst) && HasArea(aSecond)
			&& aFirst.w / 2.0f + aSecond.w / 2.0f - std::abs(aFirst.x - aSecond.x) > 0.0f
			&& aFirst.h / 2.0f + aSecond.h / 2.0f - std::abs(aFirst.y - aSecond.y) > 0.0f;
	}

	// The four sides of the square [aLeft, aLeft + aSide] x [aBottom, aBottom + aSide] at depth 0.
	void AddSquare(std::vector<DebugLine>& aLines, float aLeft, float aBottom, float aSide, const Norv::Vector4<float>& aColor)
	{
		const float someRight = aLeft + aSide;
		const float someTop = aBottom + aSide;
		// The sides run counterclockwise from the bottom-left corner, and each one starts where
		// the previous one ended.
		aLines.push_back({ { aLeft, aBottom, 0.0f }, { someRight, aBottom, 0.0f }, aColor });
		aLines.push_back({ { someRight, aBottom, 0.0f }, { someRight, someTop, 0.0f }, aColor });
		aLines.push_back({ { someRight, someTop, 0.0f }, { aLeft, someTop, 0.0f }, aColor });
		aLines.push_back({ { aLeft, someTop, 0.0f }, { aLeft, aBottom, 0.0f }, aColor });
	}

	// The contact of the list whose resolved coordinate lies strictly nearest aStart; the first wins ties.
	const TileContact& Nearest(const TileContact* aContacts, int aCount, float aStart, float Norv::Vector2<float>::*anAxis)
	{
		// The first entry is read without a check, so aCount must be at least 1; MoveAndCollide
		// calls this only with a non-zero count.
		const TileContact* someBest = &aContacts[0];
		for (int someIndex = 1; someIndex < aCount; ++someIndex)
			if (std::abs(aContacts[someIndex].point.*anAxis - aStart) < std::abs(someBest->point.*anAxis - aStart))
				someBest = &aContacts[someIndex];
		return *someBest;
	}
}

std::size_t TileCollisionGrid::ChunkKeyHash::operator()(const ChunkKey& aKey) const noexcept
{
	// The shift keeps swapped keys such as (1, 2) and (2, 1) from always hashing alike, as a plain
	// xor of the two hashes would.
	return std::hash<int>()(aKey.cx) ^ (std::hash<int>()(aKey.cy) << 1);
}

// The entity list is kept as a pointer and read on each GetOverlappingEntities call. Clearing the
// chunks also drops every tile that was set after the last Build. A tile listed twice just sets
// the same cell twice.
void TileCollisionGrid::Build(const EntityList* anEntities, const std::vector<LevelTile>& aTiles, GameState* aGame)
{
	myEntities = anEntities;
	myGame = aGame;
	myChunks.clear();
	for (const LevelTile& someTile : aTiles)
		SetTile(someTile.tileX, someTile.tileY, true);
}

bool TileCollisionGrid::IsSolid(int aTileX, int aTileY) const
{
	// find rather than operator[], so a query on empty space never creates a chunk.
	const auto someFound = myChunks.find(ChunkOf(aTileX, aTileY));
	return someFound != myChunks.end() && someFound->second.cells[CellOf(aTileX, aTileY)];
}

void TileCollisionGrid::SetTile(int aTileX, int aTileY, bool aSolid)
{
	// operator[] adds a zeroed chunk, and clearing a cell never removes one, so GetChunkCount only
	// grows until the next Build.
	myChunks[ChunkOf(aTileX, aTileY)].cells[CellOf(aTileX, aTileY)] = aSolid;
}

std::vector<Entity*> TileCollisionGrid::GetOverlappingEntities(const TileBox& aBox) const
{
	std::vector<Entity*> someFound;
	if (!myEntities)
		return someFound;
	// Each collider is centred on the entity's position. Zero-sized colliders drop out in
	// Overlaps.
	for (const std::unique_ptr<Entity>& someEntity : *myEntities)
	{
		const TileBox someCollider{ someEntity->myPosition.x, someEntity->myPosition.y, someEntity->myColliderSize.x, someEntity->myColliderSize.y };
		if (Overlaps(someCollider, aBox))
			someFound.push_back(someEntity.get());
	}
	return someFound;
}

TileContact TileCollisionGrid::PointContact(Norv::Vector2<float> aPoint, const TileBox& aBox)
{
	const float someHalfW = aBox.w / 2.0f;
	const float someHalfH = aBox.h / 2.0f;
	// Boundary points count as inside. A point outside gets the default contact, with no hit and a
	// zero point.
	if (aPoint.x < aBox.x - someHalfW || aPoint.x > aBox.x + someHalfW || aPoint.y < aBox.y - someHalfH || aPoint.y > aBox.y + someHalfH)
		return {};

	TileContact someContact{ true, aPoint, 0, 0 };
	const float someDx = aPoint.x - aBox.x;
	const float someDy = aPoint.y - aBox.y;
	// Comparing dx * h with dy * w weighs each offset against its own half-size. For a 200 x 100
	// box at the origin, the point (70, 30) gives 7000 > 6000 and moves to x = 100, while (60, 30)
	// ties and moves to y = 50. Ties go to y, so the exact centre is pushed up.
	if (std::abs(someDx * aBox.h) > std::abs(someDy * aBox.w))
	{
		const bool someIsLeft = std::signbit(someDx);
		someContact.sideX = someIsLeft ? -1 : 1;
		someContact.point.x = someIsLeft ? aBox.x - someHalfW : aBox.x + someHalfW;
	}
	else
	{
		const bool someIsBelow = std::signbit(someDy);
		someContact.sideY = someIsBelow ? -1 : 1;
		someContact.point.y = someIsBelow ? aBox.y - someHalfH : aBox.y + someHalfH;
	}
	return someContact;
}

TileContact TileCollisionGrid::MoveAndCollide(const TileBox& aBox, Norv::Vector2<float> aDisplacement) const
{
	// The search is centred on the starting tile, not the destination. For x = 250 this is column
	// 2, and columns 0 to 4 are tested.
	const int someTileX = ToTileIndex(std::floor(aBox.x / TILE_SIZE));
	const int someTileY = ToTileIndex(std::floor(aBox.y / TILE_SIZE));
	const Norv::Vector2<float> someMoved{ aBox.x + aDisplacement.x, aBox.y + aDisplacement.y };

	TileContact someHorizontal[NEIGHBOURHOOD];
	TileContact someVertical[NEIGHBOURHOOD];
	int someHorizontalCount = 0;
	int someVerticalCount = 0;
	for (int someI = someTileX - SEARCH_RADIUS; someI <= someTileX + SEARCH_RADIUS; ++someI)
	{
		for (int someJ = someTileY - SEARCH_RADIUS; someJ <= someTileY + SEARCH_RADIUS; ++someJ)
		{
			if (!IsSolid(someI, someJ))
				continue;
			// The tile is grown by the box's size, so testing the box centre as a point matches a
			// test of the box against the tile. An 80 x 80 box meets a tile whose centre is within
			// 90 units on both axes.
			const TileBox someGrown{ TILE_SIZE * someI, TILE_SIZE * someJ, aBox.w + TILE_SIZE, aBox.h + TILE_SIZE };
			const TileContact someContact = PointContact(someMoved, someGrown);
			if (!someContact.hit)
				continue;
			// A face whose neighbour in the push direction is solid lies between two tiles. It is
			// skipped, so a box sliding along a row of floor tiles does not catch on the vertical
			// seams between them.
			if (someContact.sideX != 0)
			{
				if (!IsSolid(someI + someContact.sideX, someJ))
					someHorizontal[someHorizontalCount++] = someContact;
			}
			else if (!IsSolid(someI, someJ + someContact.sideY))
			{
				someVertical[someVerticalCount++] = someContact;
			}
		}
	}

	// With no contact the box simply moves, and hit stays false.
	if (someHorizontalCount == 0 && someVerticalCount == 0)
		return { false, someMoved, 0, 0 };

	// A contact changes only its own axis, so an axis without contacts keeps the moved coordinate
	// taken from whichever list has an entry.
	TileContact someResult{ true, someVerticalCount > 0 ? someVertical[0].point : someHorizontal[0].point, 0, 0 };
	if (someHorizontalCount > 0)
	{
		// The nearest to the start is the face reached first. From x = 100, contacts resolving to
		// 150 and 250 give 150.
		const TileContact& someNearest = Nearest(someHorizontal, someHorizontalCount, aBox.x, &Norv::Vector2<float>::x);
		someResult.point.x = someNearest.point.x;
		someResult.sideX = someNearest.sideX;
	}
	if (someVerticalCount > 0)
	{
		const TileContact& someNearest = Nearest(someVertical, someVerticalCount, aBox.y, &Norv::Vector2<float>::y);
		someResult.point.y = someNearest.point.y;
		someResult.sideY = someNearest.sideY;
	}
	return someResult;
}

bool TileCollisionGrid::OverlapsSolid(const TileBox& aBox) const
{
	// The box is scaled into tile units. Adding 1 to each size grows it by one tile, so
	// PointContact's closed test counts touching as overlap.
	const TileBox someBox{ aBox.x * TILE_UNITS_PER_WORLD_UNIT, aBox.y * TILE_UNITS_PER_WORLD_UNIT, aBox.w * TILE_UNITS_PER_WORLD_UNIT, aBox.h * TILE_UNITS_PER_WORLD_UNIT };
	const int someLastX = ToTileIndex(std::ceil(someBox.x));
	const int someLastY = ToTileIndex(std::ceil(someBox.y));
	// Columns are scanned from one below the floored centre to the ceiled centre; a centre at 2.5
	// scans columns 1 to 3.
	for (int someI = ToTileIndex(std::floor(someBox.x)) - 1; someI <= someLastX; ++someI)
		for (int someJ = ToTileIndex(std::floor(someBox.y)) - 1; someJ <= someLastY; ++someJ)
			if (IsSolid(someI, someJ) && PointContact({ someBox.x, someBox.y }, { static_cast<float>(someI), static_cast<float>(someJ), someBox.w + 1.0f, someBox.h + 1.0f }).hit)
				return true;
	return false;
}

BoxPenetration TileCollisionGrid::GetPenetration(const TileBox& aFirst, const TileBox& aSecond)
{
	if (!Overlaps(aFirst, aSecond))
		return {};
	const Norv::Vector2<float> someDelta{ aSecond.x - aFirst.x, aSecond.y - aFirst.y };
	// The push runs along the axis of smaller overlap and is signed like the offset from aFirst to
	// aSecond; a zero offset gives -1. For 100 x 100 boxes at (0, 0) and (80, 10), the overlaps
	// are 20 and 90, so the push is (20, 0).
	const float someOverlapX = aFirst.w / 2.0f + aSecond.w / 2.0f - std::abs(someDelta.x);
	const float someOverlapY = aFirst.h / 2.0f + aSecond.h / 2.0f - std::abs(someDelta.y);
	BoxPenetration someResult;
	someResult.hit = true;
	if (someOverlapY > someOverlapX)
	{
		someResult.sideX = someDelta.x > 0.0f ? 1 : -1;
		someResult.push = { someResult.sideX * someOverlapX, 0.0f };
	}
	else
	{
		someResult.sideY = someDelta.y > 0.0f ? 1 : -1;
		someResult.push = { 0.0f, someResult.sideY * someOverlapY };
	}
	return someResult;
}

TileRange TileCollisionGrid::GetOverlappedTiles(float aCentre, float aSize)
{
	const float someLow = (aCentre - aSize / 2.0f) / TILE_SIZE;
	const float someHigh = (aCentre + aSize / 2.0f) / TILE_SIZE;
	// Shifting by half a tile before rounding keeps tiles whose faces only touch the span out of
	// the range. A centre of 100 with size 100 spans 0.5 to 1.5 in tile units and gives the range
	// 1 to 1; tiles 0 and 2 only touch it.
	return { static_cast<int>(std::floor(someLow - 0.5f)) + 1, static_cast<int>(std::ceil(someHigh + 0.5f)) - 1 };
}

std::vector<DebugLine> TileCollisionGrid::GetDebugLines() const
{
	constexpr float HALF_TILE = TILE_SIZE / 2.0f;
	constexpr float CHUNK_SIDE = TILE_SIZE * CHUNK_SIZE;
	std::vector<DebugLine> someLines;
	for (const auto& [someKey, someChunk] : myChunks)
	{
		for (int someCell = 0; someCell < CHUNK_SIZE * CHUNK_SIZE; ++someCell)
		{
			if (!someChunk.cells[static_cast<std::size_t>(someCell)])
				continue;
			// The cell index is decoded the way CellOf builds it: x from cell / 16 and y from cell
			// % 16.
			const float someX = TILE_SIZE * static_cast<float>(someKey.cx * CHUNK_SIZE + someCell / CHUNK_SIZE);
			const float someY = TILE_SIZE * static_cast<float>(someKey.cy * CHUNK_SIZE + someCell % CHUNK_SIZE);
			if (!myGame || myGame->IsInView({ someX, someY }, { TILE_SIZE, TILE_SIZE }))
				AddSquare(someLines, someX - HALF_TILE, someY - HALF_TILE, TILE_SIZE, TILE_OUTLINE_COLOR);
		}
		// Tile 0 is centred at 0, so a chunk's outline starts half a tile below its first tile's
		// centre. Chunk (1, 0) runs in x from 1550 to 3150.
		AddSquare(someLines, CHUNK_SIDE * static_cast<float>(someKey.cx) - HALF_TILE, CHUNK_SIDE * static_cast<float>(someKey.cy) - HALF_TILE, CHUNK_SIDE, CHUNK_OUTLINE_COLOR);
	}
	return someLines;
}

void TileCollisionGrid::DebugDraw() const
{
	const Norv::Engine* someEngine = Norv::Engine::GetInstance();
	// Without an engine, graphics engine or line drawer, nothing is drawn.
	Norv::LineDrawer* someDrawer = someEngine && someEngine->GetGraphicsEngine() ? someEngine->GetGraphicsEngine()->GetLineDrawer() : nullptr;
	if (!someDrawer)
		return;
	const std::vector<DebugLine> someLines = GetDebugLines();
	std::vector<Norv::Vector3<float>> someFrom;
	std::vector<Norv::Vector3<float>> someTo;
	std::vector<Norv::Vector4<float>> someColors;
	for (const DebugLine& someLine : someLines)
	{
		// The drawer takes separate arrays of colours, starts and ends, so the lines are split
		// into three parallel vectors.
		someFrom.push_back(someLine.from);
		someTo.push_back(someLine.to);
		someColors.push_back(someLine.color);
	}
	// The drawer takes at most MAX_LINES lines a call.
	for (std::size_t someFirst = 0; someFirst < someLines.size(); someFirst += Norv::LineDrawer::MAX_LINES)
	{
		// The last batch takes whatever remains after the full batches.
		const std::size_t someCount = std::min<std::size_t>(someLines.size() - someFirst, Norv::LineDrawer::MAX_LINES);
		someDrawer->Draw({ someColors.data() + someFirst, someFrom.data() + someFirst, someTo.data() + someFirst, someCount });
	}
}
