#include "PadLetters.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace NorvArt
{
	namespace
	{
		// Letter widths and the gap between letters, in letter heights.
		constexpr float GAP = 0.22f;
		constexpr float BOWL_MIDDLE = 0.47f; // of the height: where B's bowls meet and R's bowl ends
		constexpr float R_BOWL_MIDDLE = 0.52f;
		constexpr float A_BAR = 0.64f;       // of the way down A's legs: its bar

		float WidthOf(char aLetter)
		{
			switch (aLetter)
			{
			case 'A': return 0.80f;
			case 'B': return 0.62f;
			case 'X': return 0.74f;
			case 'Y': return 0.74f;
			case 'L': return 0.56f;
			case 'R': return 0.66f;
			default: return 0.0f;
			}
		}

		// A straight stroke from (ax, ay) to (bx, by), or the right half of a circle about
		// (ax, ay) of radius bx.
		struct Stroke
		{
			bool isBowl;
			float ax, ay, bx, by;
		};

		float Distance(const Stroke& aStroke, float x, float y)
		{
			if (!aStroke.isBowl)
				return NorvMedia::CapsuleDistance(x, y, aStroke.ax, aStroke.ay, aStroke.bx, aStroke.by, 0.0f);
			const float cx = aStroke.ax, cy = aStroke.ay, r = aStroke.bx;
			if (x >= cx)
				return std::fabs(std::hypot(x - cx, y - cy) - r);
			return std::min(std::hypot(x - cx, y - cy + r), std::hypot(x - cx, y - cy - r));
		}

		// A bowl on the stem at x0 from y0 down to y1, its outer edge at x1.
		void Bowl(std::vector<Stroke>& someStrokes, float x0, float x1, float y0, float y1)
		{
			const float r = (y1 - y0) / 2.0f, cx = std::max(x0, x1 - r);
			someStrokes.push_back({ false, x0, y0, cx, y0 });
			someStrokes.push_back({ true, cx, y0 + r, r, 0.0f });
			someStrokes.push_back({ false, x0, y1, cx, y1 });
		}

		// The strokes' centre lines of aLetter in the box from (x0, y0) to (x1, y1), y down.
		std::vector<Stroke> Strokes(char aLetter, float x0, float y0, float x1, float y1)
		{
			std::vector<Stroke> s;
			const float xm = (x0 + x1) / 2.0f, h = y1 - y0;
			switch (aLetter)
			{
			case 'A':
			{
				s.push_back({ false, xm, y0, x0, y1 });
				s.push_back({ false, xm, y0, x1, y1 });
				const float someBarY = y0 + A_BAR * h, someHalf = (x1 - x0) / 2.0f * A_BAR;
				s.push_back({ false, xm - someHalf, someBarY, xm + someHalf, someBarY });
				break;
			}
			case 'B':
				s.push_back({ false, x0, y0, x0, y1 });
				Bowl(s, x0, x1 - 0.06f * h, y0, y0 + BOWL_MIDDLE * h);
				Bowl(s, x0, x1, y0 + BOWL_MIDDLE * h, y1);
				break;
			case 'X':
				s.push_back({ false, x0, y0, x1, y1 });
				s.push_back({ false, x1, y0, x0, y1 });
				break;
			case 'Y':
				s.push_back({ false, x0, y0, xm, y0 + h / 2.0f });
				s.push_back({ false, x1, y0, xm, y0 + h / 2.0f });
				s.push_back({ false, xm, y0 + h / 2.0f, xm, y1 });
				break;
			case 'L':
				s.push_back({ false, x0, y0, x0, y1 });
				s.push_back({ false, x0, y1, x1, y1 });
				break;
			case 'R':
				s.push_back({ false, x0, y0, x0, y1 });
				Bowl(s, x0, x1, y0, y0 + R_BOWL_MIDDLE * h);
				s.push_back({ false, xm - 0.05f * h, y0 + R_BOWL_MIDDLE * h, x1, y1 });
				break;
			default: throw std::invalid_argument(std::string("no pad letter \"") + aLetter + "\" to draw");
			}
			return s;
		}
	}

	bool IsPadName(const std::string& aName)
	{
		return !aName.empty() && std::all_of(aName.begin(), aName.end(), [](char aLetter) { return WidthOf(aLetter) > 0.0f; });
	}

	float PadNameWidth(const std::string& aName, const PadLetterStyle& aStyle)
	{
		float someWidth = 0.0f;
		for (char someLetter : aName)
			someWidth += WidthOf(someLetter) * aStyle.height;
		return someWidth + GAP * aStyle.height * static_cast<float>(std::max<size_t>(aName.size(), 1) - 1) + 2.0f * aStyle.outline;
	}

	void PaintPadName(NorvMedia::Canvas& aCanvas, const std::string& aName, float cx, float cy, const PadLetterStyle& aStyle)
	{
		// Each letter's box holds its strokes whole: the centre lines run half a stroke inside.
		const float someInset = aStyle.stroke / 2.0f, someTop = cy - aStyle.height / 2.0f;
		std::vector<Stroke> someStrokes;
		float x = cx - (PadNameWidth(aName, aStyle) - 2.0f * aStyle.outline) / 2.0f;
		for (char someLetter : aName)
		{
			const float someWidth = WidthOf(someLetter) * aStyle.height;
			const std::vector<Stroke> someLetterStrokes = Strokes(someLetter, x + someInset, someTop + someInset, x + someWidth - someInset, someTop + aStyle.height - someInset);
			someStrokes.insert(someStrokes.end(), someLetterStrokes.begin(), someLetterStrokes.end());
			x += someWidth + GAP * aStyle.height;
		}
		const auto Nearest = [&](float px, float py) {
			float someNearest = 1e9f;
			for (const Stroke& someStroke : someStrokes)
				someNearest = std::min(someNearest, Distance(someStroke, px, py));
			return someNearest;
		};
		const float someReach = PadNameWidth(aName, aStyle) / 2.0f + aStyle.stroke, someHalfHeight = aStyle.height / 2.0f + aStyle.outline + aStyle.stroke;
		for (const auto& [someWiden, someColour] : { std::pair{ someInset + aStyle.outline, aStyle.outlineColour }, std::pair{ someInset, aStyle.colour } })
			aCanvas.Fill(cx - someReach, cy - someHalfHeight, cx + someReach, cy + someHalfHeight, 1.0f,
				[&, someWiden = someWiden](float px, float py) { return Nearest(px, py) - someWiden; },
				[someColour = someColour](float, float) { return someColour; });
	}
}
