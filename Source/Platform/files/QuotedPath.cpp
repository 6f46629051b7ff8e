/*
 * Quotes a path as a JSON string, replacing invalid UTF-8 rather than throwing.
 */
#include "files/QuotedPath.h"

#include <nlohmann/json.hpp>

namespace Platform
{
	std::string QuotePath(std::string_view aPath)
	{
		return nlohmann::json(std::string(aPath)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
	}
}
