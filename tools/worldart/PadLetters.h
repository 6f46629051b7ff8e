#pragma once
// The pad's button names drawn in plain strokes, as a pad prints them, rather than
// lettered with the display face, whose rounded B reads as an 8 at a page's size.
#include "Canvas.h"

#include <string>

namespace NorvArt
{
	// The strokes of a name and how they are painted.
	struct PadLetterStyle
	{
		float height = 0.0f;  // texels from the top of a letter to its foot
		float stroke = 0.0f;  // texels across a stroke
		float outline = 0.0f; // texels of outline about each stroke
		NorvMedia::Rgba colour, outlineColour;
	};

	// Whether every letter of aName ("A", "B", "X", "Y", "LB", "RB") can be drawn.
	bool IsPadName(const std::string& aName);
	// The width of aName painted in aStyle, outline included.
	float PadNameWidth(const std::string& aName, const PadLetterStyle& aStyle);
	// aName centred on (cx, cy); throws std::invalid_argument for a letter it cannot draw.
	void PaintPadName(NorvMedia::Canvas& aCanvas, const std::string& aName, float cx, float cy, const PadLetterStyle& aStyle);
}
