/*
 * Turns json values and parse failures into short readable phrases. ParseJson first tries a normal
 * parse. Only when that throws does it read the same text again through FaultFinder, an event
 * reader that builds nothing and records the byte where parsing stopped and whether a too-large
 * number stopped it. PlaceOf turns that byte into a line and column, while QuoteText and
 * DescribeJsonValue render values for the same kind of line.
 */
#include "loaders/JsonWords.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace Norv::impl
{
	namespace
	{
		constexpr std::size_t SHOWN_TEXT_CHARACTERS = 40; // longer text is cut in a line
		constexpr int NUMBER_OVERFLOW_ID = 406; // the parser's id for a number no double holds

		// Reads a text again without building it, to learn where and why the parser stopped.
		class FaultFinder final : public nlohmann::json_sax<nlohmann::json>
		{
		public:
			// Every value event answers true, so the second read keeps going until it meets a
			// fault; nothing is stored.
			bool null() override { return true; }
			bool boolean(bool) override { return true; }
			bool number_integer(number_integer_t) override { return true; }
			bool number_unsigned(number_unsigned_t) override { return true; }
			bool number_float(number_float_t, const string_t&) override { return true; }
			bool string(string_t&) override { return true; }
			bool binary(binary_t&) override { return true; }
			bool start_object(std::size_t) override { return true; }
			bool key(string_t&) override { return true; }
			bool end_object() override { return true; }
			bool start_array(std::size_t) override { return true; }
			bool end_array() override { return true; }
			// Returning false ends the read at this first fault, so myByte and myIsNumberTooLarge
			// describe that fault alone; both keep their zero defaults when no fault is met.
			bool parse_error(std::size_t aByte, const std::string&, const nlohmann::detail::exception& anError) override
			{
				myByte = aByte;
				myIsNumberTooLarge = anError.id == NUMBER_OVERFLOW_ID;
				return false;
			}

			std::size_t myByte = 0;
			bool myIsNumberTooLarge = false;
		};

		// "line 3, column 19": where the byte aByte (counted from 1) of aText stands.
		std::string PlaceOf(std::string_view aText, std::size_t aByte)
		{
			const std::size_t someOffset = aByte == 0 ? 0 : aByte - 1;
			const std::size_t someLineStart = someOffset == 0 ? 0 : aText.rfind('\n', someOffset - 1) + 1; // npos + 1 is 0
			const auto someLine = 1 + std::count(aText.begin(), aText.begin() + static_cast<std::ptrdiff_t>(someOffset), '\n');
			return "line " + std::to_string(someLine) + ", column " + std::to_string(someOffset - someLineStart + 1);
		}
	}

	std::string QuoteText(std::string_view aText)
	{
		// A text of 50 characters keeps its first 40, quoted, with "..." after the quoted part; 40
		// or fewer are quoted whole.
		const bool someIsCut = aText.size() > SHOWN_TEXT_CHARACTERS;
		return QuotePath(someIsCut ? aText.substr(0, SHOWN_TEXT_CHARACTERS) : aText) + (someIsCut ? "..." : "");
	}

	std::string DescribeJsonValue(const nlohmann::json& aValue)
	{
		switch (aValue.type())
		{
		case nlohmann::json::value_t::string: return "the text " + QuoteText(aValue.get_ref<const std::string&>());
		case nlohmann::json::value_t::boolean: return aValue.get<bool>() ? "true" : "false";
		case nlohmann::json::value_t::object: return "an object";
		case nlohmann::json::value_t::array:
			// A one-element list reads "a list of 1 value", three elements read "a list of 3
			// values".
			return aValue.empty() ? "an empty list" : "a list of " + std::to_string(aValue.size()) + (aValue.size() == 1 ? " value" : " values");
		case nlohmann::json::value_t::null: return "null";
		// The integer, unsigned and float kinds all land here and are printed as dump writes the
		// json number.
		default: return "the number " + aValue.dump();
		}
	}

	std::optional<nlohmann::json> ParseJson(std::string_view aText, bool aWholeText, std::string& aFault)
	{
		try
		{
			// With aWholeText anything after the first value is a fault; the stream form reads one
			// complete value and leaves the rest unread.
			if (aWholeText)
				return nlohmann::json::parse(aText);
			std::istringstream someStream{ std::string(aText) };
			nlohmann::json someDocument;
			someStream >> someDocument;
			return someDocument;
		}
		catch (const nlohmann::json::exception&)
		{
			FaultFinder someFinder;
			// The second read uses the same strictness as the first, so it stops on the same
			// fault.
			nlohmann::json::sax_parse(aText, &someFinder, nlohmann::json::input_format_t::json, aWholeText);
			// Blank text (only spaces, tabs and line breaks) is said to be empty whatever the
			// parser reported; a fault position past the last byte means the text stopped inside a
			// value, and any other position is given as a line and column.
			if (aText.find_first_not_of(" \t\r\n") == std::string_view::npos)
				aFault = "it is empty";
			else if (someFinder.myByte > aText.size())
				aFault = "it ends too early";
			else
				aFault = (someFinder.myIsNumberTooLarge ? "it holds a number too large at " : "it goes wrong at ") + PlaceOf(aText, someFinder.myByte);
			return std::nullopt;
		}
	}
}
