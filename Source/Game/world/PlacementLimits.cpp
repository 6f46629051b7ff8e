/*
 * Checks one object's transform, then the float values of its merged property list, against
 * MAX_MAGNITUDE and stops at the first vector or value that fails. Each value is flattened to a
 * list of floats by Components, tested by IsInRange and, on failure, turned into a report fragment
 * by Describe.
 */
#include "world/PlacementLimits.h"

#include "loaders/JsonWords.h"
#include "properties/PlainPropertyTypes.h"

#include <cmath>
#include <sstream>

namespace PlacementLimits
{
	namespace
	{
		// An empty list passes, so a property whose value is not a float type is never refused.
		bool IsInRange(const std::vector<float>& someValues)
		{
			for (const float someValue : someValues)
				if (!(std::abs(someValue) <= MAX_MAGNITUDE)) // NaN fails too
					return false;
			return true;
		}

		std::string Describe(std::string_view aName, const std::vector<float>& someValues)
		{
			std::ostringstream someText;
			someText << aName << " (";
			// The separator starts empty so the first value has no leading comma: the values {3,
			// -1} under a name give "name (3, -1)".
			const char* someSeparator = "";
			for (const float someValue : someValues)
			{
				someText << someSeparator << someValue;
				someSeparator = ", ";
			}
			someText << ')';
			return someText.str();
		}

		std::vector<float> Components(const Norv::Vector3<float>& aVector)
		{
			return { aVector.x, aVector.y, aVector.z };
		}

		// The components of a float value of any width; none for other types.
		std::vector<float> Components(const Norv::Property& aValue)
		{
			if (const float* someFloat = aValue.TryGet<float>())
				return { *someFloat };
			if (const auto* someFloat2 = aValue.TryGet<Norv::Vector2<float>>())
				return { someFloat2->x, someFloat2->y };
			if (const auto* someFloat3 = aValue.TryGet<Norv::Vector3<float>>())
				return Components(*someFloat3);
			return {};
		}
	}

	std::string FindOutOfRange(const Norv::SceneObject& anObject, const std::vector<Norv::PropertyDefinition>& aProperties)
	{
		const Norv::SceneTransform& someTransform = anObject.transform;
		// The transform is checked before any property, so a bad translation is reported even when
		// a property is out of range too.
		const std::pair<const char*, const Norv::Vector3<float>*> someVectors[] = {
			{ "translation", &someTransform.translation }, { "rotation", &someTransform.rotation }, { "scale", &someTransform.scale } };
		for (const auto& [someName, someVector] : someVectors)
		{
			if (const std::vector<float> someValues = Components(*someVector); !IsInRange(someValues))
				return Describe(someName, someValues);
		}
		for (const Norv::PropertyDefinition& someProperty : aProperties)
		{
			if (const std::vector<float> someValues = Components(someProperty.value); !IsInRange(someValues))
				return Describe(Norv::impl::QuoteText(someProperty.name.View()), someValues);
		}
		return {};
	}
}
