#pragma once
// A path as every message line shows it: in double quotes, with quotes, backslashes
// and control characters escaped, so a name holding a line break keeps its line one
// line, and a broken UTF-8 character shown replaced rather than refused.
#include <string>
#include <string_view>

namespace Platform
{
	std::string QuotePath(std::string_view aPath);
}
